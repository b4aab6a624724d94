#include "storage/text_field.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace mirubo {
namespace {

// Bytes the CP932 table does not map (0x80, 0xA0, 0xFD to 0xFF, NEC-selected row 13, a lead byte
// without its trail) decode to the private-use code point U+EF00 + byte, which the table never
// yields, and encode back to that very byte: a text nobody edited is saved as it was read.
constexpr unsigned kRawByteBase = 0xEF00;

void AppendRawByte(std::string* out, unsigned char byte) {
  const unsigned cp = kRawByteBase + byte;
  out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
  out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

// The byte a raw-byte code point at the start of `utf8` stands for, or -1.
int RawByteAt(std::string_view utf8) {
  if (utf8.size() < 3) return -1;
  const auto b0 = static_cast<unsigned char>(utf8[0]);
  const auto b1 = static_cast<unsigned char>(utf8[1]);
  const auto b2 = static_cast<unsigned char>(utf8[2]);
  if (b0 != 0xEE || b1 < 0xBC || b1 > 0xBF || (b2 & 0xC0) != 0x80) return -1;
  return static_cast<int>(((b1 - 0xBC) << 6) | (b2 & 0x3F));
}

// Runs iconv over the whole input; on a character it cannot convert it appends `replacement`,
// skips `skip` input bytes (or one UTF-8 character) and goes on.
std::string Convert(const char* to, const char* from, std::string_view in, bool from_utf8,
                    std::string_view replacement, bool* ok) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    if (ok) *ok = false;
    return std::string();
  }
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
    // EILSEQ or EINVAL: one unconvertible or incomplete character. Decoding keeps the byte as a
    // raw-byte code point and goes on with the next byte; encoding writes the replacement.
    if (ok) *ok = false;
    size_t skip = 1;
    if (from_utf8) {
      out.append(replacement);
      const auto lead = static_cast<unsigned char>(*src);
      skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    } else {
      AppendRawByte(&out, static_cast<unsigned char>(*src));
    }
    if (skip > src_left) skip = src_left;
    src += skip;
    src_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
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

std::string EncodeCp932(std::string_view utf8) {
  std::string out;
  size_t start = 0;
  for (size_t i = 0; i < utf8.size();) {
    const int raw = RawByteAt(utf8.substr(i));
    if (raw < 0) {
      ++i;
      continue;
    }
    out += Convert("CP932", "UTF-8", utf8.substr(start, i - start), true, "?", nullptr);
    out.push_back(static_cast<char>(raw));
    i += 3;
    start = i;
  }
  out += Convert("CP932", "UTF-8", utf8.substr(start), true, "?", nullptr);
  return out;
}

std::string DecodeCp932(std::string_view bytes, bool* ok) {
  return Convert("UTF-8", "CP932", bytes, false, "", ok);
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
  size_t end = 0;
  while (end < width && field[end] != 0) ++end;
  while (end > 0 && field[end - 1] == 0x20) --end;
  return DecodeCp932(std::string_view(reinterpret_cast<const char*>(field), end), ok);
}

size_t Cp932Length(std::string_view utf8) { return EncodeCp932(utf8).size(); }

std::string CutToCp932Width(std::string_view utf8, size_t width) {
  const std::string bytes = EncodeCp932(utf8);
  if (bytes.size() <= width) return std::string(utf8);
  return DecodeCp932(std::string_view(bytes).substr(0, BoundaryWithin(bytes, width)));
}

}  // namespace mirubo
