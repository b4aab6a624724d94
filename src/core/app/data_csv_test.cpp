/*
 * Checks the CSV export of a data directory end to end. SetUp builds a new installation with a few
 * cash days and two account ledgers. Export parses the options as user arguments, renders the
 * bytes for a fixed today and reads them back with an independent reader. Each test then compares
 * the resulting table. The cases cover both encodings, inclusive date ranges, a cash month file
 * read for two years, a file that cannot be read, and the refusal of bad options.
 */
#include "app/data_csv.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "app/new_installation.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

using Table = std::vector<std::vector<std::string>>;

// A plain RFC 4180 reader, independent of the writer: quoted fields with doubled quotes, rows
// ended by CR LF.
Table ReadCsv(const std::string& text) {
  Table table;
  std::vector<std::string> row;
  std::string field;
  // True between an opening quote and its closing quote; commas and CR LF inside a quoted field
  // are kept as field text.
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote inside quotes stands for one quote character, and i skips the second one.
      // So the quoted text a""b reads as a"b.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      // The opening quote itself is not stored. Text after the closing quote is appended to the
      // same field.
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row.push_back(field);
      field.clear();
      table.push_back(row);
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  // A row or field left over means the text did not end with CR LF. That partial row is not added
  // to the table.
  EXPECT_TRUE(row.empty() && field.empty()) << "the last row has no CR LF";
  return table;
}

// Only names are collected, not full paths, so two listings of the same directory compare equal as
// sets whatever the iteration order.
std::set<std::string> FileNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

CashEntry Cash(const char* major, const char* middle, const char* minor, int32_t income,
               int32_t expense) {
  return CashEntry{major, middle, minor, income, expense};
}

// One small household: a few cash days around March 1997, a transfer from cash into account 1
// with its mirror, a card-style debit from account 2, a minor item with a comma, one that a
// spreadsheet would take for a formula, and full-width text.
class DataCsvTest : public ::testing::Test {
 protected:
  // The installation starts at 1997-02-01. The names set for ledgers 1 and 2 are what the export
  // prints in the account column.
  void SetUp() override {
    ASSERT_TRUE(CreateNewInstallation(dir_.path(), Date{1997, 2, 1}).ok());
    MasterRecord master;
    ASSERT_TRUE(LoadMasterRecord(dir_.path(), &master).ok());
    master.accountNames[0] = "みずほ銀行";
    master.accountNames[1] = "ゆうちょ";
    ASSERT_TRUE(SaveMasterRecord(dir_.path(), master).ok());

    Day({1997, 2, 28}, {Cash("食費", "食料品", "牛乳", 0, 198)});
    // The formula-like minor item must come out with a leading apostrophe, as must the minor item
    // of account 2 that starts with a minus sign.
    Day({1997, 3, 1}, {Cash("収入", "給料", "=SUM(A1)", 250000, 0)});
    // The comma in the first minor item makes the writer quote that field.
    Day({1997, 3, 5}, {Cash("食費", "外食", "ランチ, 2人", 0, 1500),
                       Cash("資金移動", "みずほ銀行へ", "", 0, 20000)});
    Day({1997, 4, 1}, {Cash("住居費", "家賃", "４月分", 0, 60000)});

    // Ledger order is not date order: appended entries go to the end.
    ASSERT_TRUE(SaveAccountLedger(dir_.path(), 1,
                                  {{"1997年 3月10日", "公共料金", "電気", "３月分", 0, 4200, 0},
                                   {"1997年3月5日", "資金移動", "現金から", "", 20000, 0, 0}})
                    .ok());
    // Ledger dates are written with padding spaces or without them, as in 1997年 3月 1日 and
    // 1997年3月5日. The export must turn both into YYYY-MM-DD.
    ASSERT_TRUE(SaveAccountLedger(dir_.path(), 2,
                                  {{"1997年 3月 1日", "通信費", "電話", "-割引", 0, 3000, 0}})
                    .ok());
  }

  // Writes one day's record with entryCount equal to the number of entries copied. Callers must
  // pass no more entries than DayRecord::entries holds.
  void Day(const Date& date, const std::vector<CashEntry>& entries) {
    DayRecord day;
    day.entryCount = static_cast<int16_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) day.entries[i] = entries[i];
    ASSERT_TRUE(WriteDayRecord(dir_.path(), date, day).ok());
  }

  // The export as a table read back from its bytes.
  Table Export(const std::optional<std::string>& from, const std::optional<std::string>& to,
               const std::string& encoding) {
    // The options are parsed exactly as user arguments are, so an invalid range fails the EXPECT
    // here.
    CsvExportOptions options;
    EXPECT_TRUE(ParseCsvExportOptions(from, to, encoding, &options).ok());
    std::string bytes;
    // Today is passed as a fixed date so that the result does not depend on the clock.
    const Status s = DataDirCsvBytes(dir_.path(), options, Date{1997, 4, 15}, &bytes);
    EXPECT_TRUE(s.ok()) << s.message();
    // CP932 output is decoded to UTF-8 before reading. UTF-8 output must start with the byte order
    // mark EF BB BF, which is skipped.
    if (options.encoding == CsvEncoding::kCp932) return ReadCsv(DecodeCp932(bytes));
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    return ReadCsv(bytes.substr(3));
  }

  TempDir dir_;
};

const std::vector<std::string> kHeader = {"日付", "口座", "大分類", "中分類",
                                          "小分類", "収入", "支出"};

TEST_F(DataCsvTest, EveryLedgerInOneTableInBothEncodings) {
  // Rows are sorted by date. On the same day, cash comes before account rows. Account 1's 3月10日
  // entry is stored before its 3月5日 entry but still sorts after it.
  const Table expected = {
      kHeader,
      {"1997-02-28", "現金", "食費", "食料品", "牛乳", "0", "198"},
      {"1997-03-01", "現金", "収入", "給料", "'=SUM(A1)", "250000", "0"},
      {"1997-03-01", "ゆうちょ", "通信費", "電話", "'-割引", "0", "3000"},
      {"1997-03-05", "現金", "食費", "外食", "ランチ, 2人", "0", "1500"},
      {"1997-03-05", "現金", "資金移動", "みずほ銀行へ", "", "0", "20000"},
      {"1997-03-05", "みずほ銀行", "資金移動", "現金から", "", "20000", "0"},
      {"1997-03-10", "みずほ銀行", "公共料金", "電気", "３月分", "0", "4200"},
      {"1997-04-01", "現金", "住居費", "家賃", "４月分", "0", "60000"},
  };
  // The export must not create month files for the months it reads through but finds no file for.
  const std::set<std::string> files_before = FileNames(dir_.path());
  // Both encodings must give the same table once decoded.
  for (const char* encoding : {"utf-8", "cp932"}) {
    SCOPED_TRACE(encoding);
    EXPECT_EQ(Export(std::nullopt, std::nullopt, encoding), expected);
  }
  // Months without a file (every month but February to April 1997) stay without one.
  EXPECT_EQ(FileNames(dir_.path()), files_before);
}

// Both ends of a range are included, and a range that holds no day gives only the header. An open
// end reaches the first or the last record.
TEST_F(DataCsvTest, RangeEdgesAreIncluded) {
  struct Case {
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::vector<std::string> dates;
  };
  const std::vector<Case> cases = {
      {"1997-03-01", "1997-03-05",
       {"1997-03-01", "1997-03-01", "1997-03-05", "1997-03-05", "1997-03-05"}},
      {"1997-03-02", "1997-03-04", {}},
      {"1997-03-10", "1997-03-10", {"1997-03-10"}},
      {std::nullopt, "1997-02-28", {"1997-02-28"}},
      {"1997-04-01", std::nullopt, {"1997-04-01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.value_or("-") + " " + c.to.value_or("-"));
    const Table table = Export(c.from, c.to, "utf-8");
    // The ASSERT guards table[0]. The header is present even when no row falls in the range.
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0], kHeader);
    std::vector<std::string> dates;
    for (size_t i = 1; i < table.size(); ++i) dates.push_back(table[i][0]);
    EXPECT_EQ(dates, c.dates);
  }
}

TEST_F(DataCsvTest, ACashFileStandsForOneYearOnly) {
  // mirubo.703 holds March of 1997 and of 2007 alike: a range over both years lists its days
  // once, in the later year, as the last ten years of the range.
  const Table table = Export("1997-01-01", "2007-12-31", "utf-8");
  // Account rows carry their year in each entry, so only the cash rows show the year taken from
  // the range.
  std::vector<std::string> cash_dates;
  for (size_t i = 1; i < table.size(); ++i) {
    if (table[i][1] == "現金") cash_dates.push_back(table[i][0]);
  }
  EXPECT_EQ(cash_dates, (std::vector<std::string>{"2007-02-28", "2007-03-01", "2007-03-05",
                                                  "2007-03-05", "2007-04-01"}));
}

// A month file replaced by a directory cannot be read. The export must fail, name that file and
// leave the output empty rather than partial.
TEST_F(DataCsvTest, AnUnreadableFileFailsTheExport) {
  std::filesystem::remove(dir_.path() / MonthFileName(1997, 3));
  std::filesystem::create_directory(dir_.path() / MonthFileName(1997, 3));
  // Default options: no range and the default encoding.
  CsvExportOptions options;
  std::string bytes;
  const Status s = DataDirCsvBytes(dir_.path(), options, Date{1997, 4, 15}, &bytes);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("mirubo.703"), std::string::npos) << s.message();
  EXPECT_TRUE(bytes.empty());
}

// Each bad argument must give kInvalidArgument and a single-line message naming the option at
// fault, or the word after for a reversed range.
TEST(CsvExportOptionsTest, BadArgumentsAreRefusedWithOneLine) {
  struct Case {
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::optional<std::string> encoding;
    std::string word;  // what the message names
  };
  // 1997-02-29 is no date because 1997 is not a leap year. 1997-3-1 and 19970301 are not in
  // YYYY-MM-DD form. An empty --from is refused rather than treated as absent.
  const std::vector<Case> cases = {
      {"1997-03-02", "1997-03-01", std::nullopt, "after"},
      {"1997-02-29", std::nullopt, std::nullopt, "--from"},
      {std::nullopt, "1997-3-1", std::nullopt, "--to"},
      {std::nullopt, "19970301", std::nullopt, "--to"},
      {"", std::nullopt, std::nullopt, "--from"},
      {std::nullopt, std::nullopt, "shift-jis", "--encoding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    CsvExportOptions options;
    const Status s = ParseCsvExportOptions(c.from, c.to, c.encoding, &options);
    EXPECT_EQ(s.code(), Status::Code::kInvalidArgument);
    EXPECT_NE(s.message().find(c.word), std::string::npos) << s.message();
    EXPECT_EQ(s.message().find('\n'), std::string::npos);
  }
  CsvExportOptions options;
  // 1996-02-29 is a valid date, a one-day range is accepted, and the encoding name is accepted in
  // upper case as well as the lower case used above.
  EXPECT_TRUE(ParseCsvExportOptions("1996-02-29", "1996-02-29", "CP932", &options).ok());
  EXPECT_EQ(options.encoding, CsvEncoding::kCp932);
}

}  // namespace
}  // namespace mirubo
