#include "storage/csv_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/temp_dir_for_test.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

TEST(CsvFileTest, FieldsAreQuotedAndGuardedAsSpreadsheetsNeed) {
  struct Case {
    CsvCell cell;
    std::string field;
  };
  const std::vector<Case> cases = {
      {CsvCell::Text("食費"), "食費"},
      {CsvCell::Text(""), ""},
      {CsvCell::Text("ランチ, 2人"), "\"ランチ, 2人\""},
      {CsvCell::Text("15\"型"), "\"15\"\"型\""},
      {CsvCell::Text("二行\r\nの\n文"), "\"二行\r\nの\n文\""},
      {CsvCell::Text("=SUM(A1:A9)"), "'=SUM(A1:A9)"},
      {CsvCell::Text("+81"), "'+81"},
      {CsvCell::Text("-返金"), "'-返金"},
      {CsvCell::Text("@home"), "'@home"},
      {CsvCell::Text("\tタブ"), "'\tタブ"},
      {CsvCell::Text("\r改行"), "\"'\r改行\""},
      {CsvCell::Text("=1,2"), "\"'=1,2\""},
      {CsvCell::Text("a=b"), "a=b"},
      {CsvCell::Text("＝全角"), "＝全角"},
      {CsvCell::Number(-1500), "-1500"},
      {CsvCell::Number(0), "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell.text);
    EXPECT_EQ(CsvField(c.cell), c.field);
  }
}

TEST(CsvFileTest, RowsEndInCrLfInEitherEncoding) {
  const std::vector<CsvRow> rows = {{CsvCell::Text("日付"), CsvCell::Text("収入")},
                                    {CsvCell::Text("A"), CsvCell::Number(12)}};
  EXPECT_EQ(CsvBytes(rows, CsvEncoding::kUtf8Bom), "\xEF\xBB\xBF日付,収入\r\nA,12\r\n");
  EXPECT_EQ(CsvBytes(rows, CsvEncoding::kCp932), "\x93\xfa\x95\x74,\x8e\xfb\x93\xfc\r\nA,12\r\n");
}

TEST(CsvFileTest, EncodingNames) {
  EXPECT_EQ(CsvEncodingNamed("utf-8"), CsvEncoding::kUtf8Bom);
  EXPECT_EQ(CsvEncodingNamed("UTF-8"), CsvEncoding::kUtf8Bom);
  EXPECT_EQ(CsvEncodingNamed("cp932"), CsvEncoding::kCp932);
  EXPECT_EQ(CsvEncodingNamed("latin1"), std::nullopt);
  EXPECT_EQ(CsvEncodingNamed(""), std::nullopt);
}

TEST(CsvFileTest, WritesTheFileOrReportsWhyNot) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "out.csv";
  ASSERT_TRUE(WriteCsvFile(path, {{CsvCell::Text("前")}}, CsvEncoding::kCp932).ok());
  const auto bytes = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(), "\x91\x4f\r\n");
  // A file in a folder that does not exist cannot be written; nothing of it appears.
  EXPECT_FALSE(
      WriteCsvFile(dir.path() / "none" / "out.csv", {{CsvCell::Text("後")}}, CsvEncoding::kCp932)
          .ok());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none"));
}

// A stored text field goes into the table as the text read from it, trimmed, goes in through
// Text, wherever it is quoted or guarded, in either encoding, among cells of both kinds.
TEST(CsvFileTest, StoredFieldsAreWrittenAsTheirTextIs) {
  const std::vector<std::string> fields = {
      "\x90\x48\x94\xEF    ",                         // 食費, blank-filled
      std::string("  \x8A\x4F\x90\x48\0\0junk", 12),  // leading blanks, NULs after the text
      "",
      "      ",
      "\x83\x89\x83\x93\x83\x60, 2",  // a comma
      "15\"\x8C\x5E",                 // a quote
      "a\r\nb",
      "  =SUM(A1)",  // a formula once the blanks go
      "-\x95\xD4\x8B\xE0",
      "@\x40\x81\x40",
      "\xB6\xC5 \x87\x90\x81\xE0",  // half-width kana, both codes of one character
      "\x80\xA0\xFD x\x81",         // bytes no table maps, a lead byte at the end
      "\x81,\x81\"",                // lead bytes before a comma and a quote
  };
  for (const CsvEncoding encoding : {CsvEncoding::kUtf8Bom, CsvEncoding::kCp932}) {
    for (const std::string& field : fields) {
      SCOPED_TRACE(::testing::PrintToString(field));
      const auto table = [&](auto put_field) {
        std::string bytes;
        CsvPieceWriter writer(encoding, [&](std::string_view piece) {
          bytes += piece;
          return Status::Ok();
        });
        writer.Text("日付");
        put_field(writer);
        writer.Number(-12);
        put_field(writer);
        EXPECT_TRUE(writer.EndRow().ok());
        put_field(writer);
        EXPECT_TRUE(writer.Finish().ok());
        return bytes;
      };
      const auto* stored = reinterpret_cast<const uint8_t*>(field.data());
      EXPECT_EQ(table([&](CsvPieceWriter& w) { w.StoredText(stored, field.size()); }),
                table([&](CsvPieceWriter& w) {
                  w.Text(TrimmedView(DecodeTextField(stored, field.size())));
                }));
    }
  }
}

// A CP932 table is its UTF-8 table (without the mark) encoded whole, whatever its cells: names
// repeated row after row, stored fields, and text that is not well-formed UTF-8, which the
// encoder reads in one run with what follows it.
TEST(CsvFileTest, ACp932TableIsItsUtf8TableEncoded) {
  const std::string stored = "\x90\x48\x94\xEF \x87\x90  ";
  const auto* field = reinterpret_cast<const uint8_t*>(stored.data());
  const std::vector<std::vector<std::string>> tables = {
      {"現金", "現金", "a\xE3\x81", "現金"},
      {"\xF0\x9F", "現金"},
      {"現金", "\xE9\xA3\x9F\xE9", "x"},
  };
  for (const auto& texts : tables) {
    const auto table = [&](CsvEncoding encoding) {
      std::string bytes;
      CsvPieceWriter writer(encoding, [&](std::string_view piece) {
        bytes += piece;
        return Status::Ok();
      });
      for (const std::string& text : texts) {
        writer.Text(text);
        writer.StoredText(field, stored.size());
        writer.Number(7);
        EXPECT_TRUE(writer.EndRow().ok());
      }
      EXPECT_TRUE(writer.Finish().ok());
      return bytes;
    };
    EXPECT_EQ(table(CsvEncoding::kCp932), EncodeCp932(table(CsvEncoding::kUtf8Bom).substr(3)));
  }
}

// A long table goes out in pieces of about kPieceSize bytes, each ended by a whole row, that join
// to the bytes of the whole table in either encoding; a piece that cannot be written stops the
// writing, and a file made that way keeps the file it would have replaced.
TEST(CsvFileTest, ALongTableGoesOutInWholeRowsPieceByPiece) {
  std::vector<CsvRow> rows;
  for (int i = 0; i < 20000; ++i) {
    rows.push_back({CsvCell::Text("弁当, " + std::to_string(i)), CsvCell::Number(-i)});
  }
  for (const CsvEncoding encoding : {CsvEncoding::kUtf8Bom, CsvEncoding::kCp932}) {
    SCOPED_TRACE(encoding == CsvEncoding::kCp932 ? "cp932" : "utf-8");
    std::vector<std::string> pieces;
    CsvPieceWriter writer(encoding, [&](std::string_view piece) {
      pieces.emplace_back(piece);
      return Status::Ok();
    });
    ASSERT_TRUE(WriteCsvRows(rows, &writer).ok());
    ASSERT_GT(pieces.size(), 2u);
    std::string joined;
    for (const std::string& piece : pieces) {
      EXPECT_LT(piece.size(), CsvPieceWriter::kPieceSize + 64);
      EXPECT_EQ(piece.substr(piece.size() - 2), "\r\n");
      joined += piece;
    }
    EXPECT_EQ(joined, CsvBytes(rows, encoding));
  }
  int handed = 0;
  CsvPieceWriter failing(CsvEncoding::kUtf8Bom, [&](std::string_view) {
    ++handed;
    return Status::IoError("ディスクがいっぱいです");
  });
  EXPECT_EQ(WriteCsvRows(rows, &failing).code(), Status::Code::kIoError);
  EXPECT_EQ(handed, 1);

  TempDir dir;
  const std::filesystem::path path = dir.path() / "out.csv";
  ASSERT_TRUE(WriteCsvFile(path, {{CsvCell::Text("前")}}, CsvEncoding::kUtf8Bom).ok());
  const Status stopped = WriteCsvFile(path, CsvEncoding::kUtf8Bom, [&](CsvPieceWriter* out) {
    if (Status s = WriteCsvRows(rows, out); !s.ok()) return s;
    return Status::IoError("読めないファイルがあります");
  });
  EXPECT_EQ(stopped.code(), Status::Code::kIoError);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\xEF\xBB\xBF前\r\n");
}

}  // namespace
}  // namespace mirubo
