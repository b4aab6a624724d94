#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/json.h"
#include "storage/formats/field_table.h"

// A JSON document written value by value, either into a JsonValue or straight into text, with
// the stored records of the data files read straight from their bytes through their field
// tables. What the data tools write is written through it once, so the built document and the
// streamed text cannot disagree.
namespace mirubo {

class JsonOut {
 public:
  virtual ~JsonOut() = default;
  virtual void BeginObject() = 0;
  virtual void BeginArray() = 0;
  virtual void End() = 0;
  virtual void Key(std::string_view key) = 0;  // before each value of an object
  virtual void String(std::string_view text) = 0;
  virtual void Int(int64_t value) = 0;
  virtual void Number(double value) = 0;
  virtual void Bool(bool value) = 0;

  // A text field of a stored record, read as DecodeTextField reads it.
  virtual void TextField(const uint8_t* field, size_t width);
  // A stored record of texts and numbers (no kRecords field), read straight from its bytes: an
  // object of `fields`.
  virtual void Record(std::span<const FieldSpec> fields, const uint8_t* bytes);

  // A member of an object: its key, then its value.
  void Field(std::string_view key, std::string_view text) {
    Key(key);
    String(text);
  }
  void Field(std::string_view key, int64_t value) {
    Key(key);
    Int(value);
  }
};

// Element `index` of a number field (kInt16 or kInt32) of the record at `bytes`.
int64_t StoredNumber(const FieldSpec& field, const uint8_t* bytes, size_t index = 0);

// The value of `field` of the record `bytes` laid out by `fields`: one value, or an array of its
// elements in use (as its count field tells), or rows of them; a kRecords element is an object
// of its own fields.
void WriteStoredField(std::span<const FieldSpec> fields, const FieldSpec& field,
                      std::span<const uint8_t> bytes, JsonOut& out);
// Every field of the record `bytes` that the dump shows, as an object in the table's order.
void WriteStoredRecord(std::span<const FieldSpec> fields, std::span<const uint8_t> bytes,
                       JsonOut& out);

// Builds the JsonValue.
class ValueOut : public JsonOut {
 public:
  JsonValue Take() { return std::move(root_); }

  void BeginObject() override { open_.push_back(&Add(JsonValue::Object())); }
  void BeginArray() override { open_.push_back(&Add(JsonValue::Array())); }
  void End() override { open_.pop_back(); }
  void Key(std::string_view key) override { key_ = key; }
  void String(std::string_view text) override { Add(JsonValue::String(std::string(text))); }
  void Int(int64_t value) override { Add(JsonValue::Int(value)); }
  void Number(double value) override { Add(JsonValue::Number(value)); }
  void Bool(bool value) override { Add(JsonValue::Bool(value)); }

 private:
  JsonValue& Add(JsonValue value);

  JsonValue root_;
  std::vector<JsonValue*> open_;
  std::string key_;
};

// Appends the text WriteJsonValue gives, for a value at `depth`. Its arrays hold objects or
// nothing (the one-line layout of arrays of plain values is not made here).
class TextOut : public JsonOut {
 public:
  TextOut(int depth, JsonBuffer* out) : depth_(depth), out_(out) {}

  void BeginObject() override { Open('{'); }
  void BeginArray() override { Open('['); }
  void End() override;
  // The key goes out at once, with what separates it from the member before.
  void Key(std::string_view key) override;
  void String(std::string_view text) override {
    BeforeValue();
    WriteJsonString(text, out_);
  }
  void Int(int64_t value) override {
    BeforeValue();
    WriteJsonInt(value, out_);
  }
  void Number(double value) override {
    BeforeValue();
    WriteJsonNumber(value, out_);
  }
  void Bool(bool value) override {
    BeforeValue();
    out_->Append(value ? "true" : "false");
  }
  void TextField(const uint8_t* field, size_t width) override;
  // The same text the members one by one give, with the text between the values made once for
  // the record's fields and depth.
  void Record(std::span<const FieldSpec> fields, const uint8_t* bytes) override;

 private:
  struct Container {
    bool object;
    int items;
  };
  int Depth() const { return depth_ + static_cast<int>(open_.size()); }
  // In an array, what separates a value from the one before; in an object, Key wrote it.
  void BeforeValue();
  void Open(char bracket);

  // A text between values, also kept in room that a copy of fixed size takes whole.
  struct Piece {
    static constexpr size_t kRoom = 48;
    std::string text;
    std::array<char, kRoom> padded{};
  };
  void Append(const Piece& piece);
  // The texts before each field's value of a record written at the present depth, then the
  // closing text after the last.
  const std::vector<Piece>& Between(std::span<const FieldSpec> fields);
  void AddPiece(std::string_view text);

  int depth_;
  JsonBuffer* out_;
  std::vector<Container> open_;
  const FieldSpec* between_fields_ = nullptr;
  int between_depth_ = -1;
  std::vector<Piece> between_;
};

}  // namespace mirubo
