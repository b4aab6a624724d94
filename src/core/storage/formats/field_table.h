#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "storage/byte_coding.h"
#include "storage/text_field.h"

// How a stored record is laid out, stated once as a table of its fields: the encoder, the
// decoder, the dump and the data check all read their offsets, sizes and kinds from it.
namespace mirubo {

enum class FieldKind : uint8_t {
  kText,     // CP932, blank-filled when written; a NUL ends it early
  kDate,     // a text field that holds a ledger date
  kInt16,    // little-endian
  kInt32,    // little-endian
  kFloat32,  // IEEE single, little-endian
  kRecords,  // `count` records laid out by `elements`, one after the other
  kUnused,   // bytes the program keeps as they are and never reads
};

struct FieldSpec {
  const char* name;   // its name in the dump, and in a damage report
  const char* words;  // how the data check names it in a finding
  size_t offset;      // of its first element, from the start of the record
  size_t size;        // of one element
  FieldKind kind;
  size_t count = 1;                          // elements, each `size` bytes, one after the other
  std::span<const FieldSpec> elements = {};  // the layout of one element of kRecords
  // The field of the same record whose element `countedByIndex` tells how many of these elements
  // are in use (limited to 0..count); none: all of them are.
  const char* countedBy = nullptr;
  size_t countedByIndex = 0;
  // Elements shown as this many rows of count / rows, element (i, j) at i + rows * j; 0: one row.
  size_t rows = 0;
  bool dumped = true;  // false for an area the program reads but the dump leaves out

  constexpr size_t end() const { return offset + size * count; }
  // Where the (first) element stands, as the text readers take it.
  constexpr TextFieldPlace place() const { return {offset, size}; }
  constexpr size_t At(size_t index) const { return offset + size * index; }
  constexpr bool IsText() const { return kind == FieldKind::kText || kind == FieldKind::kDate; }
};

// The field named `name` of `fields`; a name the table lacks does not compile.
consteval FieldSpec FieldNamed(std::span<const FieldSpec> fields, std::string_view name) {
  for (const FieldSpec& field : fields) {
    if (name == field.name) return field;
  }
  throw "no field of that name";
}

// The same at run time: nullptr for a name the table lacks.
const FieldSpec* FindField(std::span<const FieldSpec> fields, std::string_view name);

// Whether `fields` cover a record of `size` bytes exactly, each beginning where the one before
// ends, and every kRecords element is as large as its own table says.
constexpr bool FieldsTile(std::span<const FieldSpec> fields, size_t size) {
  size_t at = 0;
  for (const FieldSpec& field : fields) {
    if (field.offset != at || field.count == 0) return false;
    if (field.kind == FieldKind::kInt16 && field.size != 2) return false;
    if ((field.kind == FieldKind::kInt32 || field.kind == FieldKind::kFloat32) && field.size != 4) {
      return false;
    }
    if (field.kind == FieldKind::kRecords && !FieldsTile(field.elements, field.size)) return false;
    at = field.end();
  }
  return at == size;
}

// Damage found in stored bytes, with its place.
struct Damage {
  std::string file;
  int record = 0;       // 1-based record of the file (a day, an entry); 0 for the file's one record
  int element = 0;      // 1-based element within the record (a line of a day); 0 for none
  std::string field;    // its name in the format's table
  uint64_t offset = 0;  // of the field's first byte in the file
  std::string what;     // what is wrong: "text that is not Shift-JIS", "count 31 outside 0 to 30"

  // "field majorItem at byte 1234".
  std::string Place() const;
  // "mirubo.703 record 5 element 3 field majorItem at byte 1234: text that is not Shift-JIS".
  std::string Text() const;
};

// Where a record being decoded lies, and where damage found in it goes. A decoder given no list
// reads damage as it always has (a bad count as 0, an undecodable byte kept) and reports nothing.
struct RecordPlace {
  std::vector<Damage>* damage = nullptr;
  std::string_view file;
  int record = 0;
  int element = 0;
  uint64_t offset = 0;  // of the record's first byte in the file

  // The place of element `element` (1-based) of this record, lying at `offset` within it.
  RecordPlace Element(int element, size_t offset) const;
  void Report(const FieldSpec& field, size_t index, std::string what) const;
};

inline constexpr const char* kNotShiftJis = "text that is not Shift-JIS";

// Reads the fields of one record from its bytes. A record cut short is reported once and read
// with the missing bytes as NUL; an undecodable text is reported with its field.
class FieldReader {
 public:
  FieldReader(std::span<const uint8_t> bytes, size_t size, const RecordPlace& place)
      : bytes_(bytes), place_(place) {
    if (bytes.size() < size) MakeWhole(size);
  }

  std::string Text(const FieldSpec& field, size_t index = 0) {
    bool ok = true;
    std::string text = DecodeTextField(bytes_.data() + field.At(index), field.size, &ok);
    if (!ok) place_.Report(field, index, kNotShiftJis);
    return text;
  }
  int16_t I16(const FieldSpec& field, size_t index = 0) const {
    return DecodeI16LE(bytes_.data() + field.At(index));
  }
  int32_t I32(const FieldSpec& field, size_t index = 0) const {
    return DecodeI32LE(bytes_.data() + field.At(index));
  }
  float F32(const FieldSpec& field, size_t index = 0) const {
    return DecodeF32LE(bytes_.data() + field.At(index));
  }
  // The bytes of element `index` of a kRecords field, and its place.
  std::span<const uint8_t> Element(const FieldSpec& field, size_t index) const {
    return bytes_.subspan(field.At(index), field.size);
  }
  RecordPlace ElementPlace(const FieldSpec& field, size_t index) const {
    return place_.Element(static_cast<int>(index) + 1, field.At(index));
  }
  std::span<const uint8_t> bytes() const { return bytes_; }
  const RecordPlace& place() const { return place_; }

 private:
  // Copies the record cut short into padded_, the missing bytes NUL, and reports it.
  void MakeWhole(size_t size);

  std::span<const uint8_t> bytes_;
  std::vector<uint8_t> padded_;  // the record made whole when it is cut short
  RecordPlace place_;
};

// Writes fields into a record's bytes.
class FieldWriter {
 public:
  explicit FieldWriter(uint8_t* bytes) : bytes_(bytes) {}
  void Text(const FieldSpec& field, size_t index, std::string_view utf8);
  // Whether the text field there already reads as `utf8`.
  bool Holds(const FieldSpec& field, size_t index, std::string_view utf8) const;
  void I16(const FieldSpec& field, size_t index, int16_t value);
  void I32(const FieldSpec& field, size_t index, int32_t value);
  void F32(const FieldSpec& field, size_t index, float value);
  uint8_t* Element(const FieldSpec& field, size_t index) { return bytes_ + field.At(index); }

 private:
  uint8_t* bytes_;
};

// A field of a table bound to the member of the in-memory record that holds it, so that one list
// encodes and decodes a whole record.
template <typename Record>
struct MemberField {
  FieldSpec field;
  std::variant<std::string Record::*, int32_t Record::*, int16_t Record::*> member;
};

// Reads every bound field of the record `r` reads into *record.
template <typename Record>
void DecodeFields(std::span<const MemberField<Record>> fields, FieldReader& r, Record* record) {
  for (const MemberField<Record>& bound : fields) {
    if (const auto* text = std::get_if<std::string Record::*>(&bound.member)) {
      record->*(*text) = r.Text(bound.field);
    } else if (const auto* i32 = std::get_if<int32_t Record::*>(&bound.member)) {
      record->*(*i32) = r.I32(bound.field);
    } else {
      record->*std::get<int16_t Record::*>(bound.member) = r.I16(bound.field);
    }
  }
}

// Writes every bound field of `record` into its bytes at `out`. With `keepStored`, a text that
// still reads as the bytes there read keeps those bytes (NUL fill, bytes after a NUL, bytes CP932
// cannot decode), so that a record written back unchanged goes to disk as it came.
template <typename Record>
void EncodeFields(std::span<const MemberField<Record>> fields, const Record& record, uint8_t* out,
                  bool keepStored = false) {
  FieldWriter w(out);
  for (const MemberField<Record>& bound : fields) {
    if (const auto* text = std::get_if<std::string Record::*>(&bound.member)) {
      if (!keepStored || !w.Holds(bound.field, 0, record.*(*text))) {
        w.Text(bound.field, 0, record.*(*text));
      }
    } else if (const auto* i32 = std::get_if<int32_t Record::*>(&bound.member)) {
      w.I32(bound.field, 0, record.*(*i32));
    } else {
      w.I16(bound.field, 0, record.*std::get<int16_t Record::*>(bound.member));
    }
  }
}

}  // namespace mirubo
