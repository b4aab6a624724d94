/*
 * Checks the JSON dump of a data directory. ToJson's escaping and layout come first. A fixture
 * then writes a small directory byte by byte, and each test compares DumpDataDir's document with
 * what the record decoders read back. Most dump tests also hold WriteDataDirJson's streamed text
 * to ToJson of the built document, so the building walk and the streaming walk must give the same
 * text. The listing of damage and the rule that the dump never writes use the same fixture, whose
 * files the tests add to or remove.
 */
#include "app/data_dump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "storage/byte_coding.h"
#include "storage/journal.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"
#include "storage/temp_dir_for_test.h"
#include "storage/text_field.h"
#include "tools/clipboard_file.h"
#include "tools/memo_file.h"

namespace mirubo {
namespace {

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(ReplaceFile(path, bytes).ok());
}

TEST(ToJsonTest, EscapesStrings) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
      {"a\nb\r\tc\b\f", R"("a\nb\r\tc\b\f")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {std::string("nul\0end", 7), R"("nul\u0000end")"},
      {"食費／１２", "\"食費／１２\""},
      {"bad \xff byte", "\"bad \xEF\xBF\xBD byte\""},                // not UTF-8: U+FFFD
      {"cut \xE9\xA3", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},          // truncated sequence
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Every ToJson text ends in a newline, so one is added to each expected case.
    EXPECT_EQ(ToJson(JsonValue::String(c.text)), c.json + "\n");
  }
}

TEST(ToJsonTest, LaysOutNestedValues) {
  JsonValue root = JsonValue::Object();
  // As the expected text shows, a float 10 prints as 10 and a NaN as null. Arrays of scalars stay
  // on one line, an array of objects breaks over lines, and an empty array prints as [].
  root.Set("rate", JsonValue::Number(10.0f));
  root.Set("half", JsonValue::Number(5.5));
  root.Set("broken", JsonValue::Number(std::nan("")));
  // Set returns a reference to the stored value, so row and list are filled in place inside root.
  JsonValue& row = root.Set("row", JsonValue::Array());
  row.Append(JsonValue::Int(-3));
  row.Append(JsonValue::Bool(true));
  row.Append(JsonValue());
  JsonValue& list = root.Set("list", JsonValue::Array());
  list.Append(JsonValue::Object()).Set("k", JsonValue::String("v"));
  root.Set("none", JsonValue::Array());
  EXPECT_EQ(ToJson(root),
            "{\n"
            "  \"rate\": 10,\n"
            "  \"half\": 5.5,\n"
            "  \"broken\": null,\n"
            "  \"row\": [-3, true, null],\n"
            "  \"list\": [\n"
            "    {\n"
            "      \"k\": \"v\"\n"
            "    }\n"
            "  ],\n"
            "  \"none\": []\n"
            "}\n");
}

// A tiny data directory made by hand: a master record, last amounts, one cash month with one
// line, one account with one entry, a memo month.
class DataDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path dir = temp_.path();
    MasterRecord m;
    m.closingDay = 25;
    m.majorNames[2] = "住居費";
    m.middleNames[2][3] = "家賃";
    m.debitCount = 1;
    m.debits[0].debitDay = 27;
    m.debits[0].destination = "ミルボ";
    // A debit past debitCount, which the dump must leave out.
    m.debits[1].majorItem = "beyond the count";
    // One month-day anniversary and no other, so only that list has an entry.
    m.anniversaryCounts = {0, 1, 0, 0, 0};
    m.monthDayAnniversaries[0].monthDay = "0505";
    m.monthDayAnniversaries[0].text = "こどもの日";
    m.rangeStartYear = 2023;
    m.accountNames[0] = "普通預金";
    m.consumptionTaxRate = 8.0f;
    m.version = 1080;
    WriteBytes(dir / kMasterFileName, EncodeMasterRecord(m));

    std::vector<uint8_t> amounts(1600, 0);
    // Last amounts are 4-byte integers at index major + 20 × middle, 20 × 20 of them in 1600
    // bytes. Major 2 and middle 3 give index 62, which is byte 248, and the value reads back as
    // lastAmounts[2][3].
    EncodeI32LE(&amounts[4 * (2 + 20 * 3)], 4321);
    WriteBytes(dir / "money.dat", amounts);

    // mirubo.703: day 5 holds 食費/外食/lunch 850; day 6 has stale text but no count; day 7 a
    // count no day can hold.
    std::vector<uint8_t> month(31 * 1802, 0);
    // Day d's record starts at (d − 1) × 1802, so day 5 is at 4 × 1802. Its first bytes hold the
    // entry count, and the entries start 2 bytes in.
    uint8_t* day5 = &month[4 * 1802];
    day5[0] = 1;
    const uint8_t entry[] = {0x90, 0x48, 0x94, 0xEF, ' ', ' ', ' ', ' ', ' ',  ' ',  ' ', ' ',
                             0x8A, 0x4F, 0x90, 0x48, ' ', ' ', ' ', ' ', ' ',  ' ',  ' ', ' ',
                             ' ',  ' ',  ' ',  ' ',  ' ', ' ', ' ', ' ', 'l',  'u',  'n', 'c',
                             'h',  ' ',  ' ',  ' ',  ' ', ' ', ' ', ' ', ' ',  ' ',  ' ', ' ',
                             ' ',  ' ',  ' ',  ' ',  0,   0,   0,   0,   0x52, 0x03, 0,   0};
    static_assert(sizeof entry == 60);
    std::copy(std::begin(entry), std::end(entry), day5 + 2);
    // Day 6 gets the same entry but keeps a zero count, so the dump must skip it and only day 5
    // appears.
    std::copy(std::begin(entry), std::end(entry), &month[5 * 1802 + 2]);
    // Day 7's count of 40 is beyond the limit, and it shows up in the damage list of the damage
    // test.
    month[6 * 1802] = 40;
    WriteBytes(dir / "mirubo.703", month);

    std::vector<uint8_t> account(2 * kAccountSlotSize, 0);
    AccountRecord record;
    record.date = "1997年3月5日";
    record.majorItem = "資金移動";
    record.middleItem = "現金から";
    record.income = 10000;
    record.balance = 10000;
    EncodeAccountRecord(record, &account[0]);
    // The end marker in the second slot stops the scan after one entry, which gives count 1 and
    // endMarker true.
    EncodeAccountRecord(EndMarkerRecord(), &account[kAccountSlotSize]);
    WriteBytes(dir / AccountFileName(1), account);

    // Memo slots start as blanks and only day 2 (slot 1) gets text, so only the key "2" appears.
    std::vector<uint8_t> memo(31 * kMemoSlotSize, ' ');
    EncodeTextField(&memo[1 * kMemoSlotSize], kMemoSlotSize, "買い物\r\nメモ");
    WriteBytes(dir / "memo.703", memo);
    // Neither the "mirubo." nor the "memo." prefix matches this file, so the monthly walk must
    // pass over it.
    WriteBytes(dir / "notes.txt", {'x'});
  }

  TempDir temp_;
};

TEST_F(DataDumpTest, HoldsEveryPartOfTheDirectory) {
  JsonValue dump;
  // One built document is read back part by part against the values SetUp wrote.
  ASSERT_TRUE(DumpDataDir(temp_.path(), &dump).ok());

  const JsonValue& master = dump["master"];
  EXPECT_EQ(master["月度締切日"].AsInt(), 25);
  EXPECT_EQ(master["複数月指定（開始年）"].AsInt(), 2023);
  EXPECT_TRUE(master.Has("大項目の割合（複数月）表示対象有無"));
  EXPECT_EQ(master["middleNames"][2][3].AsString(), "家賃");
  EXPECT_EQ(master["majorNames"].size(), 20u);
  EXPECT_EQ(master["debits"].size(), 1u);  // 1..debitCount only
  EXPECT_EQ(master["debits"][0]["引落先"].AsString(), "ミルボ");
  EXPECT_EQ(master["dayAnniversaries"].size(), 0u);
  ASSERT_EQ(master["monthDayAnniversaries"].size(), 1u);
  EXPECT_EQ(master["monthDayAnniversaries"][0]["月日_Data"].AsString(), "こどもの日");
  EXPECT_EQ(master["budgetRows"].size(), 0u);
  // The cards list shows all 15 entries, while the debits and anniversaries show only up to their
  // counts.
  EXPECT_EQ(master["cards"].size(), 15u);
  EXPECT_EQ(master["accountNames"][0].AsString(), "普通預金");
  EXPECT_EQ(master["accountNames"][1].AsString(), "");
  EXPECT_DOUBLE_EQ(master["consumptionTaxRate"].AsNumber(), 8.0);

  EXPECT_EQ(dump["lastAmounts"][2][3].AsInt(), 4321);
  EXPECT_EQ(dump["lastAmounts"][3][2].AsInt(), 0);
  EXPECT_EQ(dump["clipboard"].size(), 0u);  // no clicp.dat: an empty clipboard

  const JsonValue& month = dump["cash"]["mirubo.703"];
  EXPECT_EQ(month.keys(), std::vector<std::string>{"5"});
  const JsonValue& line = month["5"][0];
  EXPECT_EQ(line["majorItem"].AsString(), "食費");
  EXPECT_EQ(line["middleItem"].AsString(), "外食");
  EXPECT_EQ(line["minorItem"].AsString(), "lunch");
  EXPECT_EQ(line["income"].AsInt(), 0);
  EXPECT_EQ(line["expense"].AsInt(), 850);

  // All 15 account files appear, and those missing on disk show exists false.
  ASSERT_EQ(dump["accounts"].size(), 15u);
  const JsonValue& account = dump["accounts"][0];
  EXPECT_EQ(account["file"].AsString(), "kouza1.dat");
  EXPECT_EQ(account["count"].AsInt(), 1);
  EXPECT_TRUE(account["endMarker"].AsBool());
  EXPECT_EQ(account["entries"][0]["date"].AsString(), "1997年3月5日");
  EXPECT_EQ(account["entries"][0]["income"].AsInt(), 10000);
  EXPECT_FALSE(dump["accounts"][1]["exists"].AsBool());
  EXPECT_FALSE(dump["cardFiles"][2]["exists"].AsBool());

  EXPECT_EQ(dump["memos"]["memo.703"].keys(), std::vector<std::string>{"2"});
  EXPECT_EQ(dump["memos"]["memo.703"]["2"].AsString(), "買い物\r\nメモ");

  // Fields left at zero still appear in the text, and the memo's CR LF is escaped.
  const std::string json = ToJson(dump);
  EXPECT_NE(json.find("\"複数月指定（終了月）\": 0"), std::string::npos);
  EXPECT_NE(json.find("\"2\": \"買い物\\r\\nメモ\""), std::string::npos);
}

// The streamed dump is the built document's text, with files and without any month file.
TEST_F(DataDumpTest, StreamedDumpIsTheTextOfTheBuiltDocument) {
  // The second pass removes both month files. Cash and memos then become empty objects, and the
  // stream must write them as {} just as the built text does.
  for (const bool with_month_files : {true, false}) {
    SCOPED_TRACE(with_month_files);
    if (!with_month_files) {
      std::filesystem::remove(temp_.path() / "mirubo.703");
      std::filesystem::remove(temp_.path() / "memo.703");
    }
    JsonValue dump;
    ASSERT_TRUE(DumpDataDir(temp_.path(), &dump).ok());
    std::string streamed;
    int pieces = 0;
    ASSERT_TRUE(WriteDataDirJson(temp_.path(), [&](std::string_view piece) {
                  streamed += piece;
                  ++pieces;
                  return true;
                }).ok());
    EXPECT_EQ(streamed, ToJson(dump));
    EXPECT_GT(pieces, 30);  // one piece per file at least, never the whole text at once
  }
  // A sink that refuses its first piece makes the walk stop with kIoError.
  const Status refused = WriteDataDirJson(temp_.path(), [](std::string_view) { return false; });
  EXPECT_EQ(refused.code(), Status::Code::kIoError);
}

// The members of an object of texts and numbers, in order: "key value".
std::vector<std::string> Members(const JsonValue& object) {
  std::vector<std::string> members;
  for (const std::string& key : object.keys()) {
    const JsonValue& value = object[key];
    // Strings are kept as they are and every other value is read as an integer, which covers the
    // text and integer fields these records hold.
    members.push_back(key + " " +
                      (value.kind() == JsonValue::Kind::kString ? value.AsString()
                                                                : std::to_string(value.AsInt())));
  }
  return members;
}

// The text streamed for the whole directory, piece by piece.
std::string StreamedJson(const std::filesystem::path& dir) {
  std::string streamed;
  // ASSERT cannot return from a function that returns a value, so a failed stream is reported with
  // EXPECT and the text streamed so far is still returned for comparison.
  EXPECT_TRUE(WriteDataDirJson(dir, [&](std::string_view piece) {
                streamed += piece;
                return true;
              }).ok());
  return streamed;
}

// Every field of a line, an account entry and a card purchase, each at the full width of its
// field, reads back as the record's own decoder reads it; the stream writes the same text.
TEST_F(DataDumpTest, ReadsEveryFieldOfEachRecordKindAsItsDecoderDoes) {
  const std::filesystem::path dir = temp_.path();
  std::vector<uint8_t> month(kMonthFileSize, 0);
  // Day 1 of mirubo.001 holds one entry, written at byte 2 after the count.
  month[0] = 1;
  // Income -7 and expense 2147483647, the int32 maximum, test the sign and the range of the stored
  // numbers.
  EncodeCashEntry(
      CashEntry{"大項目大項目", "中項目の名前が十文字", "小項目の名前が十文字", -7, 2147483647},
      &month[2]);
  WriteBytes(dir / "mirubo.001", month);
  std::vector<uint8_t> account(2 * kAccountSlotSize, 0);
  // -2147483647 - 1 spells the int32 minimum, because the literal 2147483648 does not fit an int.
  // The dump must show -2147483648.
  EncodeAccountRecord({"2001年12月31日", "資金移動資金", "中項目の名前が十文字",
                       "小項目の名前が十文字", 1, -2147483647 - 1, 3},
                      &account[0]);
  EncodeAccountRecord(EndMarkerRecord(), &account[kAccountSlotSize]);
  // The entry goes into account file 15, the last one, which sits at index 14 of the accounts
  // array.
  WriteBytes(dir / AccountFileName(15), account);
  std::vector<uint8_t> card(2 * kCardSlotSize, 0);
  EncodeCardRecord(
      {"1999年 1月 2日", "大項目大項目", "中項目中項目", "小項目小項目", 98765, "1999年 2月27日"},
      &card[0]);
  // The second card slot gets EOF at byte 16 written by hand instead of an encoded end marker. The
  // expected count of 1 shows that the scan stops there.
  card[kCardSlotSize + 16] = 'E';
  card[kCardSlotSize + 17] = 'O';
  card[kCardSlotSize + 18] = 'F';
  WriteBytes(dir / CardFileName(1), card);

  JsonValue dump;
  ASSERT_TRUE(DumpDataDir(dir, &dump).ok());
  const CashEntry line = DecodeCashEntry(std::span(month).subspan(2));
  EXPECT_EQ(
      Members(dump["cash"]["mirubo.001"]["1"][0]),
      (std::vector<std::string>{"majorItem " + line.majorItem, "middleItem " + line.middleItem,
                                "minorItem " + line.minorItem, "income -7", "expense 2147483647"}));
  // DecodeAccountRecord reads the first slot of the buffer, which holds the one entry.
  const AccountRecord entry = DecodeAccountRecord(account);
  EXPECT_EQ(
      Members(dump["accounts"][14]["entries"][0]),
      (std::vector<std::string>{"date " + entry.date, "majorItem " + entry.majorItem,
                                "middleItem " + entry.middleItem, "minorItem " + entry.minorItem,
                                "income 1", "expense -2147483648", "balance 3"}));
  const CardRecord purchase = DecodeCardRecord(card);
  EXPECT_EQ(dump["cardFiles"][0]["count"].AsInt(), 1);
  EXPECT_EQ(Members(dump["cardFiles"][0]["entries"][0]),
            (std::vector<std::string>{
                "purchaseDate " + purchase.purchaseDate, "majorItem " + purchase.majorItem,
                "middleItem " + purchase.middleItem, "minorItem " + purchase.minorItem,
                "amount 98765", "debitDate " + purchase.debitDate}));
  EXPECT_EQ(StreamedJson(dir), ToJson(dump));
}

// The stream writes stored texts without decoding them into strings first; it must give the
// text of the decoded strings for any bytes. Memo slots hold every byte from 0x80 on followed by
// every possible second byte, and texts of escapes, unmapped bytes, lone lead bytes and cuts;
// the lines of a month file hold a character JSON escapes at every place of every field.
TEST_F(DataDumpTest, StreamsEveryStoredTextAsTheDecodedTextReads) {
  std::vector<uint8_t> month(kMonthFileSize, 0);
  // A cash entry's three text fields are 12, 20 and 20 bytes wide, which matches the 60-byte entry
  // in SetUp once its two 4-byte numbers are added.
  const size_t widths[] = {12, 20, 20};
  // 6 × kMaxDayEntries lines fill six days. line / kMaxDayEntries picks the day, and line %
  // kMaxDayEntries picks the slot within it.
  for (int line = 0; line < 6 * kMaxDayEntries; ++line) {
    uint8_t* day = &month[static_cast<size_t>(line / kMaxDayEntries) * kDayRecordSize];
    // Each of these days claims the full count, so every slot is decoded.
    day[0] = kMaxDayEntries;
    uint8_t* field = day + 2 + (line % kMaxDayEntries) * kCashEntrySize;
    for (const size_t width : widths) {
      // The escaped character moves across each field. place is line % width, with 'a' before it
      // and 'b' or a blank after it for odd or even lines, and line / width % 3 picks a quote, a
      // backslash or 0x01. With line = 13 in the 12-byte field, there is one 'a', then a backslash
      // at place 1, then 'b's.
      const size_t place = static_cast<size_t>(line) % width;
      for (size_t i = 0; i < width; ++i) {
        field[i] = i < place ? 'a' : line % 2 ? 'b' : ' ';
      }
      field[place] = "\"\\\x01"[static_cast<size_t>(line) / width % 3];
      field += width;
    }
  }
  WriteBytes(temp_.path() / "mirubo.912", month);

  std::vector<std::string> texts = {
      "say \"hi\" \\ bye",
      "\x83\x5C\x95\x5C\x94\x5C",  // ソ表能: a second byte that is a backslash
      "\x81\"\x81\\",              // a lead byte before characters JSON escapes
      std::string("\x01\x1f\t\r\n\b\f\x7f", 8),
      "\x80\xA0\xFD\xFE\xFF\x87\x40\xF0\x40",  // bytes the table does not map
      "half \xB6\xDE\xBF\xD8\xDD",             // half-width katakana
      "ends in a lead byte \x88",
      "blanks inside   and after   ",
      std::string("cut\0\"after the NUL", 21),
      "    ",
  };
  std::string pairs;
  // Every lead byte from 0x80 to 0xFF meets every trail byte from 1 to 0xFF, and each pair is
  // followed by 'x'. The pairs are packed into texts that fit a memo slot, and a text is flushed
  // when the next three bytes would pass kMemoSlotSize.
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 1; trail <= 0xFF; ++trail) {
      if (pairs.size() + 3 > kMemoSlotSize) {
        texts.push_back(pairs);
        pairs.clear();
      }
      pairs += {static_cast<char>(lead), static_cast<char>(trail), 'x'};
    }
  }
  // The last, partly filled text is kept as well.
  texts.push_back(pairs);
  // Texts are placed 31 to a memo file, one per day slot.
  for (size_t file = 0; file * 31 < texts.size(); ++file) {
    std::vector<uint8_t> memo(kMemoFileSize, 0);
    for (size_t d = 0; d < 31 && file * 31 + d < texts.size(); ++d) {
      const std::string& text = texts[file * 31 + d];
      std::copy(text.begin(), text.end(), &memo[d * kMemoSlotSize]);
    }
    // Names count like month files: file 0 is memo.101, file 11 is memo.112, and file 12 is
    // memo.201 (100 + 100 + 0 + 1).
    const std::string name = "memo." + std::to_string(100 + file / 12 * 100 + file % 12 + 1);
    WriteBytes(temp_.path() / name, memo);
  }
  JsonValue dump;
  ASSERT_TRUE(DumpDataDir(temp_.path(), &dump).ok());
  // The first text lands on day 1 of memo.101 and reads back with its quotes and backslash intact.
  EXPECT_EQ(dump["memos"]["memo.101"]["1"].AsString(), "say \"hi\" \\ bye");
  EXPECT_EQ(StreamedJson(temp_.path()), ToJson(dump));
}

// What the program reads over (a day count out of range, a clipboard count out of range) is
// listed last with its place, in the built document and the stream alike; a directory without
// such damage has no such list.
TEST_F(DataDumpTest, ListsTheDamageItReadsOverWithItsPlace) {
  std::vector<uint8_t> month(kMonthFileSize, 0);
  // Day 3 of mirubo.001 claims 31 entries, one past the 0 to 30 that the message names. Day 3
  // starts at 2 × 1802 = 3604, the byte the damage text gives.
  EncodeI16LE(&month[2 * kDayRecordSize], 31);
  WriteBytes(temp_.path() / "mirubo.001", month);
  std::vector<uint8_t> clipboard(kClipboardRecordSize, 0);
  // A negative clipboard count, which is read as an empty clipboard.
  EncodeI16LE(&clipboard[0], -3);
  WriteBytes(temp_.path() / kClipboardFileName, clipboard);

  JsonValue dump;
  ASSERT_TRUE(DumpDataDir(temp_.path(), &dump).ok());
  EXPECT_EQ(dump["cash"]["mirubo.001"].keys(), std::vector<std::string>{});
  EXPECT_EQ(dump["clipboard"].size(), 0u);
  // The clipboard comes first because it is loaded before the month files are walked. The month
  // files follow in sorted name order, so the fixture's day 7 of mirubo.703 comes last.
  ASSERT_EQ(dump["damage"].size(), 3u);
  EXPECT_EQ(dump["damage"][0].AsString(),
            "clicp.dat field clipCount at byte 0: count -3 outside 0 to 100, read as 0");
  EXPECT_EQ(
      dump["damage"][1].AsString(),
      "mirubo.001 record 3 field entryCount at byte 3604: count 31 outside 0 to 30, read as 0");
  EXPECT_EQ(dump["damage"][2].AsString(),
            "mirubo.703 record 7 field entryCount at byte 10812: count 40 outside 0 to 30, read as "
            "0");
  EXPECT_EQ(dump.keys().back(), "damage");
  EXPECT_EQ(StreamedJson(temp_.path()), ToJson(dump));

  // Removing the three damaged files leaves nothing to report, so the damage key disappears.
  for (const char* name : {"mirubo.001", "mirubo.703", kClipboardFileName}) {
    std::filesystem::remove(temp_.path() / name);
  }
  ASSERT_TRUE(DumpDataDir(temp_.path(), &dump).ok());
  EXPECT_FALSE(dump.Has("damage"));
}

TEST_F(DataDumpTest, RefusesWhatCannotBeDumpedAndNeverWrites) {
  JsonValue dump;
  // A missing directory gives NotFound, and the dump does not create it.
  EXPECT_EQ(DumpDataDir(temp_.path() / "missing", &dump).code(), Status::Code::kNotFound);
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "missing"));

  // ReadSlots pads a month file to whole slots only in memory, so the file's size must not change.
  const auto before = std::filesystem::file_size(temp_.path() / "mirubo.703");
  ASSERT_TRUE(DumpDataDir(temp_.path(), &dump).ok());
  // Loading an absent clipboard or reading an absent account file creates no file.
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "clicp.dat"));
  EXPECT_EQ(std::filesystem::file_size(temp_.path() / "mirubo.703"), before);
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "kouza2.dat"));

  // Without the master file the dump is refused, and the message names mirubo.dat.
  std::filesystem::remove(temp_.path() / kMasterFileName);
  const Status s = DumpDataDir(temp_.path(), &dump);
  EXPECT_EQ(s.code(), Status::Code::kNotFound);
  EXPECT_NE(s.message().find("mirubo.dat"), std::string::npos);
}

}  // namespace
}  // namespace mirubo
