#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/status.h"

// A readable picture of a whole data directory as JSON, for `mirubo-data dump`.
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

// A field of a stored record as the data tools read it, straight from the record's bytes; the
// tests hold each table against the record's own encoder.
struct StoredField {
  // A date is a text field that holds a ledger date.
  enum class Kind { kText, kDate, kInt32 };
  const char* key;    // its name in the dump
  const char* words;  // how the data check names it in a finding
  size_t offset;
  size_t width;  // 4 for kInt32
  Kind kind;
};

// A line of a month file (60 bytes), in the order the dump shows its fields.
inline constexpr std::array<StoredField, 5> kCashEntryFields = {{
    {"majorItem", "major item", 0, 12, StoredField::Kind::kText},
    {"middleItem", "middle item", 12, 20, StoredField::Kind::kText},
    {"minorItem", "minor item", 32, 20, StoredField::Kind::kText},
    {"income", "income", 52, 4, StoredField::Kind::kInt32},
    {"expense", "expense", 56, 4, StoredField::Kind::kInt32},
}};

// An account entry (the first 80 bytes of its slot).
inline constexpr std::array<StoredField, 7> kAccountEntryFields = {{
    {"date", "date", 0, 16, StoredField::Kind::kDate},
    {"majorItem", "major item", 16, 12, StoredField::Kind::kText},
    {"middleItem", "middle item", 28, 20, StoredField::Kind::kText},
    {"minorItem", "minor item", 48, 20, StoredField::Kind::kText},
    {"income", "income", 68, 4, StoredField::Kind::kInt32},
    {"expense", "expense", 72, 4, StoredField::Kind::kInt32},
    {"balance", "balance", 76, 4, StoredField::Kind::kInt32},
}};

// A card purchase (72 bytes).
inline constexpr std::array<StoredField, 6> kCardEntryFields = {{
    {"purchaseDate", "purchase date", 0, 16, StoredField::Kind::kDate},
    {"majorItem", "major item", 16, 12, StoredField::Kind::kText},
    {"middleItem", "middle item", 28, 12, StoredField::Kind::kText},
    {"minorItem", "minor item", 40, 12, StoredField::Kind::kText},
    {"amount", "amount", 52, 4, StoredField::Kind::kInt32},
    {"debitDate", "debit date", 56, 16, StoredField::Kind::kDate},
}};

// Where the field named `key` of `fields` lies in its record.
constexpr size_t FieldOffset(std::span<const StoredField> fields, std::string_view key) {
  for (const StoredField& field : fields) {
    if (key == field.key) return field.offset;
  }
  return 0;
}

// The JSON text of `value`, indented by two blanks; an array of plain values stays on one line.
// Strings are escaped as JSON requires; bytes that are not UTF-8 become U+FFFD.
std::string ToJson(const JsonValue& value);

// The whole data directory `dir`: "master" (every field under its own name), "lastAmounts"
// ([major][middle]), "clipboard" (entries 1..clipCount), "cash" (month file, then day, days with
// entries only), "accounts" and "cardFiles" (number, file, scanned count, entries in file order),
// "memos" (memo file, then day, non-blank memos only). Texts as the program reads them. Reads
// only. NotFound when `dir` or its master file is missing; a missing account or card file shows
// as "exists": false.
Status DumpDataDir(const std::filesystem::path& dir, JsonValue* dump);

// Takes the next piece of a streamed dump; false when it cannot be written.
using JsonSink = std::function<bool(std::string_view)>;

// The same dump written piece by piece to `sink`: exactly the text ToJson(DumpDataDir) gives,
// holding no more than one file's part in memory. On a failure the pieces already written are
// not taken back: the text then ends early and is no complete JSON.
Status WriteDataDirJson(const std::filesystem::path& dir, const JsonSink& sink);

}  // namespace mirubo
