#include "storage/formats/field_table.h"

#include <algorithm>
#include <utility>

#include "storage/byte_coding.h"
#include "storage/text_field.h"

namespace mirubo {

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

FieldReader::FieldReader(std::span<const uint8_t> bytes, size_t size, const RecordPlace& place)
    : bytes_(bytes), place_(place) {
  if (bytes.size() >= size) return;
  padded_.assign(size, 0);
  std::copy(bytes.begin(), bytes.end(), padded_.begin());
  bytes_ = padded_;
  if (place_.damage != nullptr) {
    place_.damage->push_back(Damage{std::string(place_.file), place_.record, place_.element,
                                    "(record)", place_.offset + bytes.size(),
                                    "cut short after " + std::to_string(bytes.size()) + " of " +
                                        std::to_string(size) + " bytes"});
  }
}

std::string FieldReader::Text(const FieldSpec& field, size_t index) {
  bool ok = true;
  std::string text = DecodeTextField(bytes_.data() + field.At(index), field.size, &ok);
  if (!ok) place_.Report(field, index, kNotShiftJis);
  return text;
}

int16_t FieldReader::I16(const FieldSpec& field, size_t index) const {
  return DecodeI16LE(bytes_.data() + field.At(index));
}

int32_t FieldReader::I32(const FieldSpec& field, size_t index) const {
  return DecodeI32LE(bytes_.data() + field.At(index));
}

float FieldReader::F32(const FieldSpec& field, size_t index) const {
  return DecodeF32LE(bytes_.data() + field.At(index));
}

std::span<const uint8_t> FieldReader::Element(const FieldSpec& field, size_t index) const {
  return bytes_.subspan(field.At(index), field.size);
}

RecordPlace FieldReader::ElementPlace(const FieldSpec& field, size_t index) const {
  return place_.Element(static_cast<int>(index) + 1, field.At(index));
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
