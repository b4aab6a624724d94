#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "storage/status.h"

// The one place where CP932 (Shift-JIS as Windows writes it) meets the program's Unicode text.
// In memory every text is UTF-8; on disk a text field is a fixed number of CP932 bytes,
// blank-filled when written and NUL-filled where never written.
namespace mirubo {

// Whether the system's CP932 converters (both ways) can be used. Without them no text reads or
// writes as the files hold it: start-up and every save refuse rather than write anything.
Status Cp932ConvertersReady();
// Test support: Cp932ConvertersReady fails while `missing` is set, as on a system without them.
void SetCp932ConvertersMissingForTest(bool missing);

// CP932 bytes of `text`. A character CP932 cannot hold becomes "?" (one byte).
std::string EncodeCp932(std::string_view utf8);

// UTF-8 of CP932 `bytes`. A byte the CP932 table does not map clears *ok when given and becomes a
// private-use code point (U+EF00 + the byte) that EncodeCp932 turns back into that byte, so a text
// read and written unedited keeps its bytes.
std::string DecodeCp932(std::string_view bytes, bool* ok = nullptr);

// Room DecodeCp932Into needs for `size` CP932 bytes: three bytes of UTF-8 per byte at most, and a
// few bytes beyond that it may scribble on while copying a character.
constexpr size_t Cp932DecodeRoom(size_t size) { return 3 * size + 8; }

// The text DecodeCp932 gives, written to `out` (room for Cp932DecodeRoom(bytes.size()) bytes)
// with no string made; returns the end of what it wrote. The text is always well-formed UTF-8,
// and holds a byte below 0x80 only where `bytes` holds that ASCII byte as a character of its own:
// every other character is written in bytes from 0x80 on.
char* DecodeCp932Into(std::string_view bytes, char* out, bool* ok = nullptr);

// Whether `text` is well-formed UTF-8. EncodeCp932 encodes such a text character by character,
// so two parts of it split between characters encode as the whole does.
bool WellFormedUtf8(std::string_view text);

// Appends EncodeCp932(utf8) to *out.
void AppendCp932(std::string* out, std::string_view utf8);

// EncodeCp932(DecodeCp932(bytes)) written to `out` (room for Cp932DecodeRoom(bytes.size())
// bytes) without the text between: the bytes a text read and written again takes, mostly its own
// (CP932 has two codes for some characters, of which the encoder writes one). Returns the end of
// what it wrote.
char* RecodeCp932Into(std::string_view bytes, char* out);

// `utf8` as a screen shows it: every undecodable byte kept by DecodeCp932 becomes "?".
std::string VisibleText(std::string_view utf8);

// Writes `text` into the `width` bytes at `field`: left-aligned, cut to the width without
// splitting a double-byte character (the cut character's lead byte becomes a blank), the rest
// filled with blanks (0x20).
void EncodeTextField(uint8_t* field, size_t width, std::string_view utf8);

// Reads a text field as the program takes it: up to the first NUL byte, trailing blanks removed.
// Undecodable bytes clear *ok when given.
std::string DecodeTextField(const uint8_t* field, size_t width, bool* ok = nullptr);

// How many bytes of the field DecodeTextField reads: those before the first NUL byte, less the
// trailing blanks.
size_t TextFieldLength(const uint8_t* field, size_t width);

// Whether DecodeTextField reads the field without an undecodable byte; nothing is decoded.
bool TextFieldDecodes(const uint8_t* field, size_t width);

// Where a text field lies in its record.
struct TextFieldPlace {
  size_t offset;
  size_t width;
};

// Where a ledger line keeps its items and amounts within its record, for readers that look at many
// lines without decoding each (the search decodes only the lines it finds).
struct LineFields {
  static constexpr size_t kNone = static_cast<size_t>(-1);
  TextFieldPlace date;  // width 0 where the record's place gives the date (the cash days)
  TextFieldPlace majorItem;
  TextFieldPlace middleItem;
  TextFieldPlace minorItem;
  size_t income;  // offsets of 32-bit amounts; kNone where the line has none
  size_t expense;
};

// Whether TextFieldDecodes holds for every field of the record at `places`.
bool TextFieldsDecode(const uint8_t* record, std::span<const TextFieldPlace> places);

// Number of bytes `text` takes in CP932.
size_t Cp932Length(std::string_view utf8);

// `text` cut to at most `width` CP932 bytes without splitting a character.
std::string CutToCp932Width(std::string_view utf8, size_t width);

}  // namespace mirubo
