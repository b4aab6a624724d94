#include "app/json_out.h"

#include <algorithm>
#include <utility>

#include "storage/byte_coding.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

// Whether any of the eight bytes at `p` is one JSON escapes: below 0x20, '"' or '\\'. A word
// holds a byte below n (at most 0x80) exactly when (word - n in every byte) & ~word has the top
// bit of some byte set; '"' and '\\' are the bytes below 1 once the word is XORed with them.
bool HasEscapedByte(const uint8_t* p) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kTops = 0x8080808080808080;
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  const auto below = [](uint64_t w, uint64_t n) { return (w - kOnes * n) & ~w & kTops; };
  return (below(word, 0x20) | below(word ^ (kOnes * '"'), 1) | below(word ^ (kOnes * '\\'), 1)) !=
         0;
}

// Whether the first `length` bytes of a field of `width` bytes may hold a byte JSON escapes,
// looked at eight bytes at a time: a word that reaches past them into the field's blanks, or
// into what follows a NUL byte, may answer yes for nothing, but never no for something. The
// second byte of a double-byte character may be a '\\' too: yes again, for nothing.
bool MayHoldEscapedByte(const uint8_t* field, size_t length, size_t width) {
  size_t at = 0;
  for (; at < length && at + 8 <= width; at += 8) {
    if (HasEscapedByte(field + at)) return true;
  }
  if (at >= length) return false;
  if (width >= 8) return HasEscapedByte(field + width - 8);
  for (; at < length; ++at) {
    if (field[at] < 0x20 || field[at] == '"' || field[at] == '\\') return true;
  }
  return false;
}

// WriteJsonString(DecodeTextField(field, width)), with no string made. The decoder writes
// well-formed UTF-8 only, and a byte below 0x80 only where the field holds that ASCII byte by
// itself: unless the field holds a byte JSON escapes, the decoded text goes over as it is.
void WriteTextField(const uint8_t* field, size_t width, JsonBuffer* out) {
  const size_t length = TextFieldLength(field, width);
  const std::string_view bytes(reinterpret_cast<const char*>(field), length);
  if (MayHoldEscapedByte(field, length, width)) {
    WriteJsonString(DecodeCp932(bytes), out);
    return;
  }
  char* const quote = out->Room(Cp932DecodeRoom(length) + 2);
  char* const end = DecodeCp932Into(bytes, quote + 1);
  *quote = '"';
  *end = '"';
  out->Commit(end + 1);
}

// A stored number or text of a record, by its kind.
void WriteStoredValue(const FieldSpec& field, const uint8_t* bytes, size_t index, JsonOut& out) {
  switch (field.kind) {
    case FieldKind::kText:
    case FieldKind::kDate:
      out.TextField(bytes + field.At(index), field.size);
      return;
    case FieldKind::kInt16:
    case FieldKind::kInt32:
      out.Int(StoredNumber(field, bytes, index));
      return;
    case FieldKind::kFloat32:
      out.Number(DecodeF32LE(bytes + field.At(index)));
      return;
    case FieldKind::kRecords:
    case FieldKind::kUnused:
      return;
  }
}

void WriteElement(const FieldSpec& field, std::span<const uint8_t> bytes, size_t index,
                  JsonOut& out) {
  if (field.kind == FieldKind::kRecords) {
    WriteStoredRecord(field.elements, bytes.subspan(field.At(index), field.size), out);
  } else {
    WriteStoredValue(field, bytes.data(), index, out);
  }
}

}  // namespace

int64_t StoredNumber(const FieldSpec& field, const uint8_t* bytes, size_t index) {
  const uint8_t* at = bytes + field.At(index);
  return field.kind == FieldKind::kInt16 ? DecodeI16LE(at) : DecodeI32LE(at);
}

void WriteStoredField(std::span<const FieldSpec> fields, const FieldSpec& field,
                      std::span<const uint8_t> bytes, JsonOut& out) {
  if (field.count == 1 && field.kind != FieldKind::kRecords) {
    WriteStoredValue(field, bytes.data(), 0, out);
    return;
  }
  size_t shown = field.count;
  if (const FieldSpec* count = field.countedBy ? FindField(fields, field.countedBy) : nullptr) {
    const int64_t stored = StoredNumber(*count, bytes.data(), field.countedByIndex);
    shown = static_cast<size_t>(std::clamp<int64_t>(stored, 0, static_cast<int64_t>(field.count)));
  }
  out.BeginArray();
  if (field.rows > 0) {
    // Element (i, j) at i + rows * j, shown as row i.
    const size_t columns = field.count / field.rows;
    for (size_t i = 0; i < field.rows; ++i) {
      out.BeginArray();
      for (size_t j = 0; j < columns; ++j) WriteElement(field, bytes, i + field.rows * j, out);
      out.End();
    }
  } else {
    for (size_t i = 0; i < shown; ++i) WriteElement(field, bytes, i, out);
  }
  out.End();
}

void WriteStoredRecord(std::span<const FieldSpec> fields, std::span<const uint8_t> bytes,
                       JsonOut& out) {
  out.BeginObject();
  for (const FieldSpec& field : fields) {
    if (field.kind == FieldKind::kUnused || !field.dumped) continue;
    out.Key(field.name);
    WriteStoredField(fields, field, bytes, out);
  }
  out.End();
}

void JsonOut::TextField(const uint8_t* field, size_t width) {
  String(DecodeTextField(field, width));
}

void JsonOut::Record(std::span<const FieldSpec> fields, const uint8_t* bytes) {
  BeginObject();
  for (const FieldSpec& field : fields) {
    Key(field.name);
    WriteStoredValue(field, bytes, 0, *this);
  }
  End();
}

JsonValue& ValueOut::Add(JsonValue value) {
  if (open_.empty()) {
    root_ = std::move(value);
    return root_;
  }
  JsonValue& into = *open_.back();
  return into.kind() == JsonValue::Kind::kObject ? into.Set(std::move(key_), std::move(value))
                                                 : into.Append(std::move(value));
}

void TextOut::End() {
  const Container closed = open_.back();
  open_.pop_back();
  if (closed.items > 0) out_->NewLine(Depth());
  out_->Append(closed.object ? '}' : ']');
}

void TextOut::Key(std::string_view key) {
  Container& in = open_.back();
  if (in.items++ > 0) out_->Append(',');
  out_->NewLine(Depth());
  WriteJsonString(key, out_);
  out_->Append(": ");
}

void TextOut::TextField(const uint8_t* field, size_t width) {
  BeforeValue();
  WriteTextField(field, width, out_);
}

void TextOut::Record(std::span<const FieldSpec> fields, const uint8_t* bytes) {
  BeforeValue();
  const std::vector<Piece>& between = Between(fields);
  for (size_t i = 0; i < fields.size(); ++i) {
    Append(between[i]);
    const FieldSpec& field = fields[i];
    if (field.kind == FieldKind::kInt32) {
      WriteJsonInt(DecodeI32LE(bytes + field.offset), out_);
    } else if (field.IsText()) {
      WriteTextField(bytes + field.offset, field.size, out_);
    } else if (field.kind == FieldKind::kFloat32) {
      WriteJsonNumber(DecodeF32LE(bytes + field.offset), out_);
    } else {
      WriteJsonInt(StoredNumber(field, bytes), out_);
    }
  }
  Append(between.back());
}

void TextOut::BeforeValue() {
  if (open_.empty()) return;
  Container& in = open_.back();
  if (in.object) return;
  if (in.items++ > 0) out_->Append(',');
  out_->NewLine(Depth());
}

void TextOut::Open(char bracket) {
  BeforeValue();
  out_->Append(bracket);
  open_.push_back(Container{bracket == '{', 0});
}

void TextOut::Append(const Piece& piece) {
  if (piece.text.size() > Piece::kRoom) {
    out_->Append(piece.text);
    return;
  }
  char* at = out_->Room(Piece::kRoom);
  std::memcpy(at, piece.padded.data(), Piece::kRoom);
  out_->Commit(at + piece.text.size());
}

const std::vector<TextOut::Piece>& TextOut::Between(std::span<const FieldSpec> fields) {
  const int depth = Depth();
  if (between_fields_ == fields.data() && between_depth_ == depth) return between_;
  between_fields_ = fields.data();
  between_depth_ = depth;
  between_.clear();
  JsonBuffer text;
  for (size_t i = 0; i < fields.size(); ++i) {
    text.Clear();
    text.Append(i == 0 ? '{' : ',');
    text.NewLine(depth + 1);
    WriteJsonString(fields[i].name, &text);
    text.Append(": ");
    AddPiece(text.view());
  }
  text.Clear();
  text.NewLine(depth);
  text.Append('}');
  AddPiece(text.view());
  return between_;
}

void TextOut::AddPiece(std::string_view text) {
  Piece& piece = between_.emplace_back();
  piece.text = text;
  std::copy_n(text.begin(), std::min(text.size(), Piece::kRoom), piece.padded.begin());
}

}  // namespace mirubo
