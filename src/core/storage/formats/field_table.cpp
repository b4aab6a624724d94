/*
 * Holds the run-time half of the field tables: lookup by name, the wording of damage reports, and
 * the parts of FieldReader and FieldWriter that are not inline. A RecordPlace carries the file,
 * record, element and base offset down into nested elements, so Report can give each Damage an
 * offset from the start of the file. Each writer method encodes at field.At(index) with no bounds
 * check, so the buffer must reach the field's end().
 */
#include "storage/formats/field_table.h"

#include <algorithm>
#include <utility>

#include "storage/byte_coding.h"
#include "storage/text_field.h"

namespace mirubo {

// Scans in table order and returns the first entry whose name matches, so a repeated name only
// ever finds its first. Gives nullptr where FieldNamed would stop the build.
const FieldSpec* FindField(std::span<const FieldSpec> fields, std::string_view name) {
  for (const FieldSpec& field : fields) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

std::string Damage::Place() const {
  return "field " + field + " at byte " + std::to_string(offset);
}

std::string Damage::Text() const {
  std::string text = file;
  if (record > 0) text += " record " + std::to_string(record);
  if (element > 0) text += " element " + std::to_string(element);
  return text + " " + Place() + ": " + what;
}

// The copy keeps the same damage list, so an element's reports join the record's. A record at byte
// 1000 with its element at 62 gives an element place at 1062.
RecordPlace RecordPlace::Element(int element_number, size_t element_offset) const {
  RecordPlace place = *this;
  place.element = element_number;
  place.offset = offset + element_offset;
  return place;
}

void RecordPlace::Report(const FieldSpec& field, size_t index, std::string what) const {
  if (damage == nullptr) return;
  damage->push_back(Damage{std::string(file), record, element, field.name, offset + field.At(index),
                           std::move(what)});
}

// cut is taken before bytes_ is pointed at padded_. The report falls on the first missing byte:
// 1000 of 1802 bytes read from byte 5000 reports at 6000.
void FieldReader::MakeWhole(size_t size) {
  const std::span<const uint8_t> cut = bytes_;
  padded_.assign(size, 0);
  std::copy(cut.begin(), cut.end(), padded_.begin());
  bytes_ = padded_;
  if (place_.damage != nullptr) {
    place_.damage->push_back(Damage{std::string(place_.file), place_.record, place_.element,
                                    "(record)", place_.offset + cut.size(),
                                    "cut short after " + std::to_string(cut.size()) + " of " +
                                        std::to_string(size) + " bytes"});
  }
}

void FieldWriter::Text(const FieldSpec& field, size_t index, std::string_view utf8) {
  EncodeTextField(bytes_ + field.At(index), field.size, utf8);
}

bool FieldWriter::Holds(const FieldSpec& field, size_t index, std::string_view utf8) const {
  return DecodeTextField(bytes_ + field.At(index), field.size) == utf8;
}

void FieldWriter::I16(const FieldSpec& field, size_t index, int16_t value) {
  EncodeI16LE(bytes_ + field.At(index), value);
}

void FieldWriter::I32(const FieldSpec& field, size_t index, int32_t value) {
  EncodeI32LE(bytes_ + field.At(index), value);
}

void FieldWriter::F32(const FieldSpec& field, size_t index, float value) {
  EncodeF32LE(bytes_ + field.At(index), value);
}

}  // namespace mirubo
