#include "storage/text_field.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace mirubo {
namespace {

// Bytes the CP932 table does not map (0x80, 0xA0, 0xFD to 0xFF, NEC-selected row 13, a lead byte
// without its trail) decode to the private-use code point U+EF00 + byte, which the table never
// yields, and encode back to that very byte: a text nobody edited is saved as it was read.
constexpr unsigned kRawByteBase = 0xEF00;

// The byte a raw-byte code point at the start of `utf8` stands for, or -1.
int RawByteAt(std::string_view utf8) {
  if (utf8.size() < 3) return -1;
  const auto b0 = static_cast<unsigned char>(utf8[0]);
  const auto b1 = static_cast<unsigned char>(utf8[1]);
  const auto b2 = static_cast<unsigned char>(utf8[2]);
  if (b0 != 0xEE || b1 < 0xBC || b1 > 0xBF || (b2 & 0xC0) != 0x80) return -1;
  return static_cast<int>(((b1 - 0xBC) << 6) | (b2 & 0x3F));
}

// One converter from UTF-8 to CP932 per thread, opened at its first use and reset before each
// text: opening one costs far more than converting a field.
class Cp932Encoder {
 public:
  Cp932Encoder() : cd_(iconv_open("CP932", "UTF-8")) {}
  ~Cp932Encoder() {
    if (valid()) iconv_close(cd_);
  }
  Cp932Encoder(const Cp932Encoder&) = delete;
  Cp932Encoder& operator=(const Cp932Encoder&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return cd_;
  }

 private:
  iconv_t cd_;
};


// Encodes UTF-8 into CP932 through the converter; a character CP932 cannot hold becomes "?" and
// encoding goes on.
std::string ConvertRun(std::string_view in) {
  thread_local Cp932Encoder encoder;
  if (!encoder.valid()) return std::string();
  iconv_t cd = encoder.get();
  std::string out;
  std::vector<char> buffer(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  while (src_left > 0) {
    char* dst = buffer.data();
    size_t dst_left = buffer.size();
    const size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer.data(), static_cast<size_t>(dst - buffer.data()));
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: one unconvertible or incomplete character becomes "?".
    out.push_back('?');
    const auto lead = static_cast<unsigned char>(*src);
    size_t skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (skip > src_left) skip = src_left;
    src += skip;
    src_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

// The code point of the well-formed UTF-8 sequence of `length` bytes at text[i] (2 to 4 bytes),
// or -1 for a sequence that is not well formed.
int32_t CodePointAt(std::string_view text, size_t i, size_t length) {
  if (i + length > text.size()) return -1;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  uint32_t code = byte(0) & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return -1;
    code = (code << 6) | (byte(k) & 0x3F);
  }
  const uint32_t lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  return static_cast<int32_t>(code);
}

// What the converter makes of each character of the basic plane, asked once per character and
// kept: bit 31 set once known, bits 16-17 the number of CP932 bytes (0: "?"), the bytes below.
// Entries are filled by whichever thread asks first; two threads asking together store the same.
std::atomic<uint32_t> g_encoded[0x10000];

uint32_t EncodedChar(std::string_view utf8, uint32_t code) {
  uint32_t known = g_encoded[code].load(std::memory_order_relaxed);
  if (known != 0) return known;
  const std::string bytes = ConvertRun(utf8);
  known = 0x80000000u;
  if (bytes.size() == 1 && bytes != "?") {
    known |= (1u << 16) | static_cast<uint8_t>(bytes[0]);
  } else if (bytes.size() == 2) {
    known |= (2u << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(bytes[0])) << 8) |
             static_cast<uint8_t>(bytes[1]);
  }
  g_encoded[code].store(known, std::memory_order_relaxed);
  return known;
}

// The first raw-byte code point at or after `from`, or the text's end. Looked for byte by byte,
// so that one stands where it stands even inside text that is not well-formed UTF-8.
size_t NextRawByte(std::string_view utf8, size_t from) {
  for (size_t i = from; i < utf8.size(); ++i) {
    if (static_cast<unsigned char>(utf8[i]) == 0xEE && RawByteAt(utf8.substr(i)) >= 0) return i;
  }
  return utf8.size();
}

// Writes the CP932 of the character of `length` bytes at utf8[i] whose code point is `code` at
// `out` (one or two bytes) and returns the end of what it wrote.
char* PutEncodedChar(char* out, std::string_view utf8, size_t i, size_t length, int32_t code) {
  if (code > 0xFFFF) {
    *out++ = '?';  // beyond the basic plane: CP932 holds none of it
    return out;
  }
  const uint32_t known = EncodedChar(utf8.substr(i, length), static_cast<uint32_t>(code));
  const uint32_t count = (known >> 16) & 3;
  if (count == 0) *out++ = '?';
  if (count == 2) *out++ = static_cast<char>((known >> 8) & 0xFF);
  if (count >= 1) *out++ = static_cast<char>(known & 0xFF);
  return out;
}

}  // namespace

// One pass over the text, written straight into the result: no character takes more bytes in
// CP932 than in UTF-8. ASCII is the same in both (checked byte for byte by the tests), so it is
// copied; a raw-byte code point becomes its byte; every other character is looked up as the
// converter encoded it the first time. From a sequence that is not well-formed UTF-8 to the next
// raw-byte code point the text goes through the converter whole, which decides how much of it
// becomes "?"; a character CP932 cannot hold becomes "?" and encoding goes on.
void AppendCp932(std::string* out, std::string_view utf8) {
  const size_t base = out->size();
  out->resize(base + utf8.size());
  char* put = out->data() + base;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {  // a run of ASCII at once
      size_t end = i + 1;
      while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
      put = std::copy(utf8.data() + i, utf8.data() + end, put);
      i = end;
      continue;
    }
    // Most text beyond ASCII is kana and kanji: three bytes, the lead 0xE1 to 0xEF (0xE0 leads
    // some sequences that are not well formed, 0xEE the raw bytes), read here at once.
    if (lead > 0xE0 && lead < 0xF0 && lead != 0xEE && i + 2 < utf8.size()) {
      const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
      const auto b2 = static_cast<unsigned char>(utf8[i + 2]);
      const uint32_t code = (lead & 0x0Fu) << 12 | (b1 & 0x3Fu) << 6 | (b2 & 0x3Fu);
      if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80 && (code < 0xD800 || code > 0xDFFF)) {
        put = PutEncodedChar(put, utf8, i, 3, static_cast<int32_t>(code));
        i += 3;
        continue;
      }
    }
    if (const int raw = RawByteAt(utf8.substr(i)); raw >= 0) {
      *put++ = static_cast<char>(raw);
      i += 3;
      continue;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const int32_t code = length > 1 ? CodePointAt(utf8, i, length) : -1;
    if (code >= 0) {
      put = PutEncodedChar(put, utf8, i, length, code);
      i += length;
      continue;
    }
    // The converter's words need not fit where the text stood: the result grows for them.
    const size_t next = NextRawByte(utf8, i);
    const std::string converted = ConvertRun(utf8.substr(i, next - i));
    const size_t done = static_cast<size_t>(put - out->data());
    out->resize(done);
    *out += converted;
    out->resize(out->size() + (utf8.size() - next));
    put = out->data() + done + converted.size();
    i = next;
  }
  out->resize(static_cast<size_t>(put - out->data()));
}

bool WellFormedUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || CodePointAt(text, i, length) < 0) return false;
    i += length;
  }
  return true;
}

std::string EncodeCp932(std::string_view utf8) {
  std::string out;
  AppendCp932(&out, utf8);
  return out;
}

namespace {

// The UTF-8 of one CP932 character; length 0 where the table maps nothing.
struct Decoded {
  char bytes[7] = {};
  uint8_t length = 0;
};

// The end of the field without its trailing blanks, found eight bytes at a time where it can:
// in a word read from memory on a little-endian host the last byte is the highest, so the
// blanks at the end of the eight are the zero bytes at the top of the word XOR eight blanks.
size_t EndBeforeBlanks(const uint8_t* field, size_t width) {
  constexpr uint64_t kBlanks = 0x2020202020202020;
  size_t end = width;
  if constexpr (std::endian::native == std::endian::little) {
    for (uint64_t word; end >= 8; end -= 8) {
      std::memcpy(&word, field + end - 8, sizeof word);
      if (const uint64_t other = word ^ kBlanks; other != 0) {
        return end - static_cast<size_t>(std::countl_zero(other) / 8);
      }
    }
  }
  while (end > 0 && field[end - 1] == 0x20) --end;
  return end;
}

// The whole CP932 table of the system's converter, asked once per one-byte sequence and, a row
// of one lead byte at a time when a text first needs it, per two-byte sequence: decoding a field
// is then a lookup per character. A sequence the converter refuses
// stays unmapped, and a byte the table cannot start a character with is kept as a raw byte, as
// the converter's refusals always were.
class Cp932DecodeTable {
 public:
  Cp932DecodeTable() : cd_(iconv_open("UTF-8", "CP932")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return;
    lead_index_.fill(-1);
    size_t rows = 0;
    for (int b = 0; b < 256; ++b) {
      const char one[1] = {static_cast<char>(b)};
      errno = 0;
      if (ConvertOne(cd_, one, 1, &single_[b])) continue;
      if (errno != EINVAL) continue;  // a byte that starts no character
      lead_index_[b] = static_cast<int16_t>(rows++);
    }
    pairs_.resize(rows * 256);
    for (int b = 0x80; b < 256; ++b) {
      kind_[b] = single_[b].length > 0 ? kSingle : lead_index_[b] >= 0 ? kLead : kUnmapped;
    }
    ready_ = true;
  }
  ~Cp932DecodeTable() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Cp932DecodeTable(const Cp932DecodeTable&) = delete;
  Cp932DecodeTable& operator=(const Cp932DecodeTable&) = delete;

  bool ready() const { return ready_; }
  // Whether the byte (from 0x80 on) is a character of its own, or the first of two.
  bool IsSingle(uint8_t b) const { return kind_[b] == kSingle; }
  bool IsLead(uint8_t b) const { return kind_[b] == kLead; }

  // The bytes the character at bytes[i] takes as DecodeAt reads it (0: unmapped), told from the
  // bit tables of MapsField.
  size_t CharLength(std::string_view bytes, size_t i) const {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80 || kind_[b] == kSingle) return single_[b].length > 0 ? 1 : 0;
    if (kind_[b] != kLead || i + 1 >= bytes.size()) return 0;
    NeedRow(b);
    const size_t pair = size_t{b} << 8 | static_cast<unsigned char>(bytes[i + 1]);
    return (pair_mapped_[pair / 64] >> (pair % 64) & 1) != 0 ? 2 : 0;
  }

  // Writes the UTF-8 of the character at bytes[i] to `out` (room for 8 bytes), sets *written
  // and returns the bytes it took (0: unmapped, nothing written).
  size_t DecodeAt(std::string_view bytes, size_t i, char* out, size_t* written) const {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const Decoded* d = &single_[b];
    size_t taken = 1;
    if (d->length == 0) {
      if (lead_index_[b] < 0 || i + 1 >= bytes.size()) return 0;
      NeedRow(b);
      const auto t = static_cast<unsigned char>(bytes[i + 1]);
      d = &pairs_[static_cast<size_t>(lead_index_[b]) * 256 + t];
      if (d->length == 0) return 0;
      taken = 2;
    }
    std::memcpy(out, d, sizeof *d);  // its bytes first: one copy of eight bytes
    *written = d->length;
    return taken;
  }

  // Whether DecodeAt maps every character of the text DecodeTextField reads from the field, told
  // from two bit tables without decoding: a kind per byte, and one bit per two-byte sequence.
  // What lies after the first NUL byte and the trailing blanks is never looked at; a lead byte
  // before them is refused as it would be at the end of the text, as neither a blank nor a NUL
  // is the second byte of any character.
  bool MapsField(const uint8_t* field, size_t width) const {
    const size_t end = EndBeforeBlanks(field, width);
    for (size_t i = 0; i < end;) {
      const uint8_t b = field[i];
      if (b < 0x80) {
        if (b == 0) return true;
        ++i;
      } else if (kind_[b] == kSingle) {
        ++i;
      } else {
        if (kind_[b] != kLead || i + 1 >= width) return false;
        NeedRow(b);
        const size_t pair = static_cast<size_t>(b) << 8 | field[i + 1];
        if ((pair_mapped_[pair / 64] >> (pair % 64) & 1) == 0) return false;
        i += 2;
      }
    }
    return true;
  }

 private:
  enum Kind : uint8_t { kUnmapped, kSingle, kLead };

  // True when the converter turns exactly these bytes into one character.
  static bool ConvertOne(iconv_t cd, const char* in, size_t size, Decoded* d) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    size_t src_left = size;
    char* dst = d->bytes;
    size_t dst_left = sizeof d->bytes;
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1) || src_left != 0) {
      return false;
    }
    d->length = static_cast<uint8_t>(dst - d->bytes);
    // CP932 holds only characters of the basic plane: at most three bytes of UTF-8 per byte,
    // which is what the decoder makes room for.
    if (d->length > 3 * size) d->length = 0;
    // A character read from bytes beyond ASCII is written in bytes beyond ASCII, so that the
    // ASCII of a text can be told from its stored bytes.
    if (static_cast<unsigned char>(in[0]) >= 0x80 &&
        std::any_of(d->bytes, d->bytes + d->length,
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      d->length = 0;
    }
    return d->length > 0;
  }

  // The row of the lead byte `b` (every trail byte after it), asked of the converter at its
  // first use: most texts use few of the rows, and a start asks for few texts.
  void NeedRow(uint8_t b) const {
    if (!row_made_[b].load(std::memory_order_acquire)) MakeRow(b);
  }
  [[gnu::noinline, gnu::cold]] void MakeRow(uint8_t b) const {
    const std::lock_guard<std::mutex> lock(row_mutex_);
    if (row_made_[b].load(std::memory_order_relaxed)) return;
    Decoded* row = &pairs_[static_cast<size_t>(lead_index_[b]) * 256];
    for (int t = 0; t < 256; ++t) {
      const char two[2] = {static_cast<char>(b), static_cast<char>(t)};
      if (ConvertOne(cd_, two, 2, &row[t])) {
        const size_t pair = static_cast<size_t>(b) << 8 | static_cast<size_t>(t);
        pair_mapped_[pair / 64] |= uint64_t{1} << (pair % 64);
      }
    }
    row_made_[b].store(true, std::memory_order_release);
  }

  bool ready_ = false;
  iconv_t cd_;  // used for the rows, under row_mutex_
  std::array<Decoded, 256> single_{};
  std::array<int16_t, 256> lead_index_{};
  // The rows and their bits are written once each, under the lock, before row_made_ says so.
  mutable std::mutex row_mutex_;
  mutable std::array<std::atomic<bool>, 256> row_made_{};
  mutable std::vector<Decoded> pairs_;                      // 256 per lead byte
  std::array<Kind, 256> kind_{};                            // of the bytes from 0x80 on
  mutable std::array<uint64_t, 65536 / 64> pair_mapped_{};  // bit lead * 256 + trail
};

[[gnu::always_inline]] inline const Cp932DecodeTable& DecodeTable() {
  static const Cp932DecodeTable table;
  return table;
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Length of the longest prefix of CP932 `bytes` within `width` that ends on a character boundary.
size_t BoundaryWithin(std::string_view bytes, size_t width) {
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t step = IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i + step > width) break;
    i += step;
  }
  return i < bytes.size() ? i : bytes.size();
}

}  // namespace

namespace {
std::atomic<bool> g_converters_missing_for_test{false};
}  // namespace

void SetCp932ConvertersMissingForTest(bool missing) { g_converters_missing_for_test = missing; }

Status Cp932ConvertersReady() {
  static const bool ready = [] {
    for (const auto& [to, from] : {std::pair{"CP932", "UTF-8"}, std::pair{"UTF-8", "CP932"}}) {
      iconv_t cd = iconv_open(to, from);
      if (cd == reinterpret_cast<iconv_t>(-1)) return false;
      iconv_close(cd);
    }
    return true;
  }();
  if (ready && !g_converters_missing_for_test) return Status::Ok();
  return Status::Refused(
      "文字コード CP932 の変換がこのシステムで使えないため、何も書き込んでいません "
      "(glibc の変換モジュール gconv を確かめてください)");
}

char* DecodeCp932Into(std::string_view bytes, char* out, bool* ok) {
  const Cp932DecodeTable& table = DecodeTable();
  if (!table.ready()) {
    if (ok) *ok = false;
    return out;
  }
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {  // ASCII reads as itself (checked byte for byte by the tests)
      *out++ = static_cast<char>(b);
      ++i;
      continue;
    }
    size_t written = 0;
    const size_t taken = table.DecodeAt(bytes, i, out, &written);
    if (taken > 0) {
      out += written;
      i += taken;
      continue;
    }
    // Kept as a raw-byte code point; decoding goes on with the next byte.
    if (ok) *ok = false;
    const unsigned cp = kRawByteBase + b;
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    ++i;
  }
  return out;
}

namespace {

// EncodeCp932 of the text of the one character (`taken` bytes) at bytes[i], written at `out`.
char* RecodeChar(const Cp932DecodeTable& table, std::string_view bytes, size_t i, char* out) {
  char utf8[8];
  size_t written = 0;
  table.DecodeAt(bytes, i, utf8, &written);
  // One code point is looked up as EncodeCp932 looks it up; anything else goes through the
  // encoder whole.
  const std::string_view character(utf8, written);
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  const int32_t code = length == written ? CodePointAt(character, 0, length) : -1;
  if (code >= 0 && RawByteAt(character) < 0) return PutEncodedChar(out, character, 0, length, code);
  const std::string encoded = EncodeCp932(character);
  return std::copy(encoded.begin(), encoded.end(), out);
}

// What RecodeChar makes of each character, asked once per character and kept (index: a single
// byte, or lead * 256 + trail): bit 31 set once known, bit 30 for a lead byte whose pair is
// unmapped (the lead byte is kept as a raw byte), bits 16-17 the number of bytes (3: more than
// two, made anew each time), the bytes below. Filled as g_encoded is.
std::atomic<uint32_t> g_recoded[0x10000];
constexpr uint32_t kRecodedRaw = 1u << 30;

}  // namespace

char* RecodeCp932Into(std::string_view bytes, char* out) {
  const Cp932DecodeTable& table = DecodeTable();
  if (!table.ready()) return out;  // nothing decodes, so nothing is encoded
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // A single byte is its own key, a lead byte with the byte after it; the entry tells a lead
    // byte whose pair the table does not map.
    const bool lead = table.IsLead(b) && i + 1 < bytes.size();
    if (b < 0x80 || !(lead || table.IsSingle(b))) {
      *out++ = static_cast<char>(b);  // ASCII, and a raw byte, come back as they were
      ++i;
      continue;
    }
    const size_t key = lead ? size_t{b} << 8 | static_cast<unsigned char>(bytes[i + 1]) : b;
    uint32_t known = g_recoded[key].load(std::memory_order_relaxed);
    if (known == 0) {
      char made[16];
      const size_t taken = table.CharLength(bytes, i);
      const auto size =
          static_cast<uint32_t>(taken == 0 ? 0 : RecodeChar(table, bytes, i, made) - made);
      known = 0x80000000u | (taken == 0 ? kRecodedRaw : 0) | (size <= 2 ? size << 16 : 3u << 16);
      for (uint32_t k = 0; size <= 2 && k < size; ++k) {
        known |= uint32_t{static_cast<unsigned char>(made[k])} << (8 * (size - 1 - k));
      }
      g_recoded[key].store(known, std::memory_order_relaxed);
    }
    if ((known & kRecodedRaw) != 0) {
      *out++ = static_cast<char>(b);
      ++i;
      continue;
    }
    const uint32_t count = (known >> 16) & 3;
    if (count == 3) {
      out = RecodeChar(table, bytes, i, out);
    } else {
      if (count == 2) *out++ = static_cast<char>((known >> 8) & 0xFF);
      if (count >= 1) *out++ = static_cast<char>(known & 0xFF);
    }
    i += lead ? 2 : 1;
  }
  return out;
}

std::string DecodeCp932(std::string_view bytes, bool* ok) {
  // A field's text is built on the stack and copied out once.
  char stack[512];
  if (Cp932DecodeRoom(bytes.size()) <= sizeof stack) {
    return std::string(stack, DecodeCp932Into(bytes, stack, ok));
  }
  std::string heap(Cp932DecodeRoom(bytes.size()), '\0');
  heap.resize(static_cast<size_t>(DecodeCp932Into(bytes, heap.data(), ok) - heap.data()));
  return heap;
}

std::string VisibleText(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    if (RawByteAt(utf8.substr(i)) >= 0) {
      out.push_back('?');
      i += 3;
    } else {
      out.push_back(utf8[i++]);
    }
  }
  return out;
}

void EncodeTextField(uint8_t* field, size_t width, std::string_view utf8) {
  const std::string bytes = EncodeCp932(utf8);
  // A text that fits is written whole, even one ending in a lead byte read without its trail.
  const size_t used = bytes.size() <= width ? bytes.size() : BoundaryWithin(bytes, width);
  for (size_t i = 0; i < width; ++i) {
    field[i] = i < used ? static_cast<uint8_t>(bytes[i]) : 0x20;
  }
}

std::string DecodeTextField(const uint8_t* field, size_t width, bool* ok) {
  return DecodeCp932(
      std::string_view(reinterpret_cast<const char*>(field), TextFieldLength(field, width)), ok);
}

size_t TextFieldLength(const uint8_t* field, size_t width) {
  // Trailing blanks first: a NUL byte can only stand before them, in what is mostly a short text.
  const size_t end = EndBeforeBlanks(field, width);
  size_t nul = 0;
  while (nul < end && field[nul] != 0) ++nul;
  return nul == end ? end : EndBeforeBlanks(field, nul);
}

bool TextFieldDecodes(const uint8_t* field, size_t width) {
  const Cp932DecodeTable& table = DecodeTable();
  return table.ready() && table.MapsField(field, width);
}

bool TextFieldsDecode(const uint8_t* record, std::span<const TextFieldPlace> places) {
  const Cp932DecodeTable& table = DecodeTable();
  if (!table.ready()) return false;
  for (const TextFieldPlace& place : places) {
    if (!table.MapsField(record + place.offset, place.width)) return false;
  }
  return true;
}

size_t Cp932Length(std::string_view utf8) { return EncodeCp932(utf8).size(); }

std::string CutToCp932Width(std::string_view utf8, size_t width) {
  const std::string bytes = EncodeCp932(utf8);
  if (bytes.size() <= width) return std::string(utf8);
  return DecodeCp932(std::string_view(bytes).substr(0, BoundaryWithin(bytes, width)));
}

}  // namespace mirubo
