#include "storage/text_field.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

namespace mirubo {
namespace {

TEST(TextFieldTest, WavesDashAndFullwidthTildeStayApart) {
  // CP932 reads 0x81 0x60 as ～ (U+FF5E); plain Shift_JIS would read it as 〜 (U+301C).
  EXPECT_EQ(EncodeCp932("～"), "\x81\x60");
  EXPECT_EQ(DecodeCp932("\x81\x60"), "～");
}

TEST(TextFieldTest, RoundTripsFullAndHalfWidth) {
  const std::string text = "食費ｶﾞｿﾘﾝ代ABC";
  std::vector<uint8_t> field(20, 0);
  EncodeTextField(field.data(), field.size(), text);
  EXPECT_EQ(DecodeTextField(field.data(), field.size()), text);
  EXPECT_EQ(field[19], 0x20);
}

TEST(TextFieldTest, CutNeverSplitsADoubleByteCharacter) {
  std::vector<uint8_t> field(5, 0);
  EncodeTextField(field.data(), field.size(), "あいう");  // 6 bytes into 5
  EXPECT_EQ(DecodeTextField(field.data(), field.size()), "あい");
  EXPECT_EQ(field[4], 0x20);
  EXPECT_EQ(CutToCp932Width("あいう", 5), "あい");
}

TEST(TextFieldTest, ReaderStopsAtNulAndTrimsBlanks) {
  const uint8_t bytes[8] = {'A', 'B', ' ', ' ', 0, 'Z', 'Z', 'Z'};
  EXPECT_EQ(DecodeTextField(bytes, 8), "AB");
  const uint8_t nul[4] = {0, 0, 0, 0};
  EXPECT_EQ(DecodeTextField(nul, 4), "");
}

TEST(TextFieldTest, UndecodableBytesAreReported) {
  bool ok = true;
  const uint8_t bytes[2] = {0x81, 0x20};
  DecodeTextField(bytes, 2, &ok);
  EXPECT_FALSE(ok);
}

// Bytes the table does not map survive a read and an unedited write, and show as "?".
TEST(TextFieldTest, UnmappableBytesSurviveAnUneditedSaveAndShowAsQuestionMarks) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"0x80", "A\x80" "B"},
      {"0xA0", "\xA0\x8B\xE0"},  // then 金
      {"0xFD to 0xFF", "\xFD\xFE\xFFZ"},
      {"NEC-selected row 13 and a user-defined character", "\x87\x40\xF0\x40"},
      {"a lead byte without its trail at the field end", std::string("ABCDEFGHIJK\x88")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> field(12, 0x20);
    std::copy(c.bytes.begin(), c.bytes.end(), field.begin());
    bool ok = true;
    const std::string text = DecodeTextField(field.data(), field.size(), &ok);
    std::vector<uint8_t> saved(12, 0);
    EncodeTextField(saved.data(), saved.size(), text);
    EXPECT_EQ(saved, field);
    EXPECT_EQ(Cp932Length(text), c.bytes.size());
  }
  bool ok = true;
  const std::string text = DecodeCp932("A\x80" "B", &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(VisibleText(text), "A?B");
  EXPECT_EQ(VisibleText("食費"), "食費");
}

// The decoder as the system's converter reads a text run by run: an unmappable or incomplete byte
// becomes a raw-byte code point and reading goes on with the next byte.
class ConverterReference {
 public:
  ConverterReference() : cd_(iconv_open("UTF-8", "CP932")) {}
  ~ConverterReference() { iconv_close(cd_); }

  std::string Decode(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buffer[64];
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    while (src_left > 0) {
      char* dst = buffer;
      size_t dst_left = sizeof buffer;
      const size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (rc != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) continue;
      const unsigned cp = 0xEF00 + static_cast<unsigned char>(*src);
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
      ++src;
      --src_left;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

TEST(TextFieldTest, DecodesEveryOneAndTwoByteSequenceAsTheConverterDoes) {
  ConverterReference reference;
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    ASSERT_EQ(DecodeCp932(one), reference.Decode(one)) << "byte " << b;
    for (int t = 0; t < 256; ++t) {
      const std::string two{static_cast<char>(b), static_cast<char>(t)};
      ASSERT_EQ(DecodeCp932(two), reference.Decode(two)) << "bytes " << b << " " << t;
      // A byte below 0x80 in the text is one of the input's own.
      for (const char c : DecodeCp932(two)) {
        if (static_cast<unsigned char>(c) < 0x80) {
          ASSERT_TRUE(c == two[0] || c == two[1]) << "bytes " << b << " " << t;
        }
      }
      // The check without decoding agrees with the decoder on every two-byte field.
      const uint8_t field[2] = {static_cast<uint8_t>(b), static_cast<uint8_t>(t)};
      bool ok = true;
      DecodeTextField(field, 2, &ok);
      ASSERT_EQ(TextFieldDecodes(field, 2), ok) << "bytes " << b << " " << t;
    }
  }
  // Runs that mix single bytes, pairs and refusals.
  const std::string runs[] = {"\x88\x9F\x81", "\x81\x81\x40", "A\xE0\x7F\x82\xA0Z", "\xFC\xFC\x80\x82"};
  for (const std::string& run : runs) {
    EXPECT_EQ(DecodeCp932(run), reference.Decode(run));
    bool ok = true;
    DecodeCp932(run, &ok);
    EXPECT_EQ(TextFieldDecodes(reinterpret_cast<const uint8_t*>(run.data()), run.size()), ok);
  }
}

// Fields as wide as the stored ones, read eight bytes at a time where they end in blanks: the
// reader and the check agree with the plain reading (up to the first NUL, trailing blanks
// removed, then decoded) wherever blanks, NUL bytes, lead bytes and refusals fall.
TEST(TextFieldTest, WideFieldsReadAsThePlainReadingDoes) {
  const uint8_t alphabet[] = {0x00, 0x20, 0x20, 0x20, 'A',  '"',  0x5C, 0x01, 0x7F, 0x80,
                              0xA0, 0xB6, 0xDE, 0xFD, 0xFF, 0x81, 0x82, 0x88, 0x9F, 0xE0,
                              0xEA, 0xFC, 0x40, 0x7E, 0xA4, 0xFC, 0x87, 0xF0, 0x60, 0x8B};
  std::mt19937 random(12);
  for (int round = 0; round < 20000; ++round) {
    const size_t width = 1 + random() % 40;
    std::vector<uint8_t> field(width);
    // Mostly blanks towards the end, as stored texts are.
    const size_t text = random() % (width + 1);
    for (size_t i = 0; i < width; ++i) {
      field[i] = i < text ? alphabet[random() % sizeof alphabet] : (random() % 8 ? 0x20 : 0x00);
    }
    size_t length = 0;
    while (length < width && field[length] != 0) ++length;
    while (length > 0 && field[length - 1] == 0x20) --length;
    bool plain_ok = true;
    const std::string plain = DecodeCp932(
        std::string(field.begin(), field.begin() + static_cast<ptrdiff_t>(length)), &plain_ok);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(TextFieldLength(field.data(), width), length);
    bool ok = true;
    ASSERT_EQ(DecodeTextField(field.data(), width, &ok), plain);
    ASSERT_EQ(ok, plain_ok);
    ASSERT_EQ(TextFieldDecodes(field.data(), width), plain_ok);
  }
}

TEST(TextFieldTest, AsciiEncodesToItsOwnBytes) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  for (int b = 1; b < 0x80; ++b) {
    char in[1] = {static_cast<char>(b)};
    char out[4] = {};
    char* src = in;
    char* dst = out;
    size_t src_left = 1, dst_left = sizeof out;
    ASSERT_NE(iconv(cd, &src, &src_left, &dst, &dst_left), static_cast<size_t>(-1));
    EXPECT_EQ(std::string(out, static_cast<size_t>(dst - out)), std::string(in, 1)) << b;
    EXPECT_EQ(EncodeCp932(std::string(in, 1)), std::string(in, 1));
  }
  iconv_close(cd);
  EXPECT_EQ(EncodeCp932("食費A\xF0\x9F\x98\x80" "B"), "\x90\x48\x94\xEF" "A?B");
}

// The encoder as the system's converter writes a text: a character it cannot hold, or a byte
// that starts no well-formed character, becomes "?" and the sequence its lead byte announces is
// passed over.
std::string ConverterEncode(std::string_view in) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out;
  char buffer[64];
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    const size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    out.push_back('?');
    const auto lead = static_cast<unsigned char>(*src);
    size_t skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (skip > src_left) skip = src_left;
    src += skip;
    src_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

std::string Utf8Of(uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return out;
}

// Every character of the basic plane (but the code points that stand for raw bytes), alone and
// between others, and text that is not well-formed UTF-8, encode as the converter encodes them.
TEST(TextFieldTest, EncodesEveryCharacterOfTheBasicPlaneAsTheConverterDoes) {
  for (uint32_t code = 0x80; code <= 0xFFFF; ++code) {
    if ((code >= 0xD800 && code <= 0xDFFF) || (code >= 0xEF00 && code <= 0xEFFF)) continue;
    const std::string text = Utf8Of(code);
    ASSERT_EQ(EncodeCp932(text), ConverterEncode(text)) << "U+" << std::hex << code;
    const std::string between = "a" + text + "\xE9\xA3\x9F";  // a, the character, 食
    ASSERT_EQ(EncodeCp932(between), ConverterEncode(between)) << "U+" << std::hex << code;
  }
  for (const std::string text : {"\xE9\xA3", "\xC0\xAF!", "\x80\xE9\xA3\x9F", "\xED\xA0\x80x",
                                 "\xF4\x90\x80\x80y", "\xE9\xA3\x9F\xFF\xE9\xA3\x9F",
                                 "\xF0\x9F\x98\x80\xE9\xA3\x9F"}) {
    EXPECT_EQ(EncodeCp932(text), ConverterEncode(text));
  }
}

// Stored bytes recoded without the text between come out as a read and a save of the text make
// them, for every one- and two-byte sequence and for runs that mix them; appending encodes as
// EncodeCp932 does, after what the string holds.
TEST(TextFieldTest, RecodesEverySequenceAsDecodingAndEncodingDo) {
  const auto recoded = [](const std::string& bytes) {
    std::string out(Cp932DecodeRoom(bytes.size()), '\0');
    out.resize(static_cast<size_t>(RecodeCp932Into(bytes, out.data()) - out.data()));
    return out;
  };
  for (int b = 0; b < 256; ++b) {
    for (int t = -1; t < 256; ++t) {
      std::string bytes(1, static_cast<char>(b));
      if (t >= 0) bytes += static_cast<char>(t);
      ASSERT_EQ(recoded(bytes), EncodeCp932(DecodeCp932(bytes))) << "bytes " << b << " " << t;
    }
  }
  for (const std::string bytes : {"\x87\x90\x81\xE0", "\xED\x40\xFA\x5C", "A\xE0\x7F\x82\xA0Z",
                                  "\xFC\xFC\x80\x82", "\x81", "\xB1\xB2 \x88\x9F,"}) {
    EXPECT_EQ(recoded(bytes), EncodeCp932(DecodeCp932(bytes)));
  }
  std::string appended = "ab";
  AppendCp932(&appended, "\xE9\xA3\x9F\xE9\xA3");  // 食 and a cut character
  EXPECT_EQ(appended, "ab" + EncodeCp932("\xE9\xA3\x9F\xE9\xA3"));
}

}  // namespace
}  // namespace mirubo
