#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// JSON values and the JSON text the data tools write.
namespace mirubo {

// A JSON value: built by the dump, read back by whoever wants to look inside it. Objects keep
// their keys in insertion order.
class JsonValue {
 public:
  enum class Kind { kNull, kBool, kInt, kNumber, kString, kArray, kObject };

  JsonValue() = default;  // null
  static JsonValue Bool(bool value);
  static JsonValue Int(int64_t value);
  static JsonValue Number(double value);  // not finite: written as null
  static JsonValue String(std::string utf8);
  static JsonValue Array();
  static JsonValue Object();

  // Building. Append is for arrays, Set for objects; both return the value as stored.
  JsonValue& Append(JsonValue value);
  JsonValue& Set(std::string key, JsonValue value);

  // Reading. A missing key or index gives a null value.
  Kind kind() const { return kind_; }
  bool AsBool() const { return bool_; }
  int64_t AsInt() const { return int_; }
  double AsNumber() const { return kind_ == Kind::kInt ? static_cast<double>(int_) : number_; }
  const std::string& AsString() const { return string_; }
  size_t size() const { return items_.size(); }
  bool Has(std::string_view key) const;
  const JsonValue& operator[](std::string_view key) const;
  const JsonValue& operator[](size_t index) const;
  const JsonValue& operator[](int index) const { return (*this)[static_cast<size_t>(index)]; }
  const std::vector<std::string>& keys() const { return keys_; }

 private:
  Kind kind_ = Kind::kNull;
  bool bool_ = false;
  int64_t int_ = 0;
  double number_ = 0;
  std::string string_;
  std::vector<JsonValue> items_;  // array items, or object values beside keys_
  std::vector<std::string> keys_;
};

// The JSON text of `value`, indented by two blanks; an array of plain values stays on one line.
// Strings are escaped as JSON requires; bytes that are not UTF-8 become U+FFFD.
std::string ToJson(const JsonValue& value);

// JSON text as it grows: written through a pointer into room reserved ahead, with no
// character appended one by one and nothing filled in before it is written.
class JsonBuffer {
 public:
  // Room for `size` more bytes at the end; what is written there counts once Commit is told
  // where it ends.
  char* Room(size_t size) {
    if (capacity_ - size_ < size || data_ == nullptr) Grow(size);
    return data_.get() + size_;
  }
  void Commit(char* end) { size_ = static_cast<size_t>(end - data_.get()); }

  void Append(std::string_view text) {
    char* at = Room(text.size());
    std::memcpy(at, text.data(), text.size());
    Commit(at + text.size());
  }
  void Append(char c) {
    char* at = Room(1);
    *at = c;
    Commit(at + 1);
  }
  // A line break, then the blanks of `depth` levels.
  void NewLine(int depth) {
    const size_t blanks = static_cast<size_t>(depth) * 2;
    char* at = Room(1 + blanks);
    *at = '\n';
    std::memset(at + 1, ' ', blanks);
    Commit(at + 1 + blanks);
  }

  std::string_view view() const { return std::string_view(data_.get(), size_); }
  void Clear() { size_ = 0; }

 private:
  void Grow(size_t size) {
    const size_t capacity = std::max({size_ + size, capacity_ * 2, size_t{4096}});
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Appends `text` as a JSON string: escaped as JSON requires, bytes that are not UTF-8 as U+FFFD.
void WriteJsonString(std::string_view text, JsonBuffer* out);
void WriteJsonInt(int64_t value, JsonBuffer* out);
// A number as ToJson writes it; not finite: null.
void WriteJsonNumber(double value, JsonBuffer* out);
// `value` as ToJson lays it out at `depth` levels of indentation.
void WriteJsonValue(const JsonValue& value, int depth, JsonBuffer* out);

}  // namespace mirubo
