#include "storage/text_field.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace mirubo {
namespace {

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
    // EILSEQ or EINVAL: one unconvertible or incomplete character.
    if (ok) *ok = false;
    out.append(replacement);
    size_t skip = 1;
    if (from_utf8) {
      const auto lead = static_cast<unsigned char>(*src);
      skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    } else {
      const auto lead = static_cast<unsigned char>(*src);
      const bool double_byte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
      skip = double_byte && src_left >= 2 ? 2 : 1;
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
  return Convert("CP932", "UTF-8", utf8, true, "?", nullptr);
}

std::string DecodeCp932(std::string_view bytes, bool* ok) {
  return Convert("UTF-8", "CP932", bytes, false, "\xEF\xBF\xBD", ok);
}

void EncodeTextField(uint8_t* field, size_t width, std::string_view utf8) {
  const std::string bytes = EncodeCp932(utf8);
  const size_t used = BoundaryWithin(bytes, width);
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
