/*
 * Checks the viewer's report output: the line builders and PrintReport directly, and the model's
 * file, printer and CSV exports through ScriptedDialogs. These dialogs hand out scripted file
 * names and answers, and record save dialogs, messages, printed calls and PDF paths. Most tests
 * list 1月度 1997 under closing day 25. File output is compared with hand-made fixture files, and
 * printing with the log of a RecordingPrintJob.
 */
#include "viewer/viewer_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"
#include "viewer/cash_viewer_model.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

std::string Blanks(int n) { return std::string(n, ' '); }

// The viewer on accounting month 1月度 1997 (closing day 25), with its data in a fresh directory.
class ViewerExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    household_.ClosingDay(25)
        .Today({1997, 3, 10})
        .Major(0, "食費")
        .Major(1, "給料", true)
        .Major(2, "交際費");
  }

  void Add(const Date& date, const CashEntry& entry) { household_.AddCash(date, entry); }

  // Entries at both ends of 1月度 (26 December and 25 January), mixing full-width texts such as the
  // twelve-column 日用品雑貨類 with half-width ones.
  void AddFullWidthMonth() {
    Add({1996, 12, 26}, {"食費", "日用品雑貨類", "ﾊﾟﾝ", 0, 1200});
    Add({1996, 12, 31}, {"給料", "臨時", "12月分", 10000, 0});
    Add({1997, 1, 5}, {"食費", "外食", "ABC Cafe", 0, 980});
    Add({1997, 1, 25}, {"交際費", "冠婚葬祭", "", 0, 30000});
  }

  // Open lists 3月度 because today is 1997-03-10; ChooseMonth(1) then moves to 1月度 of 1997,
  // 1996-12-26 to 1997-01-25.
  void ShowJanuary() {
    model_.Open();
    model_.ChooseMonth(1);
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  const TempDir& dir_ = household_.dir();
  ScriptedDialogs dialogs_;
  CashViewerModel model_{session_, dialogs_};
};

TEST_F(ViewerExportTest, FileOfAMonthMatchesTheHandMadeFile) {
  struct Case {
    const char* fixture;
    bool withEntries;
  };
  // The empty case runs first and nothing is cleared between cases, so the second case sees only
  // AddFullWidthMonth's entries. Each case scripts one file name and writes out.txt anew.
  for (const Case& c : {Case{"empty_month.txt", false}, Case{"full_width_month.txt", true}}) {
    SCOPED_TRACE(c.fixture);
    if (c.withEntries) AddFullWidthMonth();
    ShowJanuary();
    const fs::path out = dir_ / "out.txt";
    dialogs_.fileNames.push_back(out.string());
    ASSERT_TRUE(model_.ExportToFile().ok());
    EXPECT_EQ(FileText(out), FileText(fs::path(MIRUBO_FIXTURE_DIR) / "viewer" / c.fixture));
  }
  // There is one save dialog per export; the first is checked for its title, filters, preselected
  // filter and default extension.
  ASSERT_EQ(dialogs_.saveCalls.size(), 2u);
  const auto& call = dialogs_.saveCalls[0];
  EXPECT_EQ(call.title, "ファイル出力");
  EXPECT_EQ(call.filters, (std::vector<std::string>{"All Files (*.*)", "Text File (*.TXT)"}));
  EXPECT_EQ(call.preselected, 1);
  EXPECT_EQ(call.extension, "TXT");
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ViewerExportTest, FilteredRowsAndTotalsAreWhatTheViewerShows) {
  AddFullWidthMonth();
  ShowJanuary();
  model_.ChooseFilter(1);  // 食費
  // Only 食費's rows of 26 December and 5 January remain, with four lines before them and four
  // after, nine in all. The totals line starts after 7 blanks at column 8, with expense 1,200 +
  // 980 = 2,180 and a negative balance.
  const std::vector<std::string> lines = ExportFileLines(model_.Report());
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[4].rfind("  1 12月26日  食費", 0), 0u);
  EXPECT_EQ(lines[5].rfind("  2  1月 5日  食費", 0), 0u);
  EXPECT_EQ(lines[7],
            Blanks(7) + "TOTAL 　収入：" + Blanks(8) + "0  支出：    2,180  残高：   -2,180");
}

TEST_F(ViewerExportTest, CancelledOrFailedFileExportWritesNothing) {
  ShowJanuary();
  // No file name is scripted, so the save dialog returns nothing: the result is Refused and no
  // message is shown.
  EXPECT_EQ(model_.ExportToFile().code(), Status::Code::kRefused);
  EXPECT_TRUE(dialogs_.messages.empty());

  // The parent directory does not exist, so the write fails. This fixture writes no month files,
  // so an empty dir_ shows that the failed export created nothing there.
  const fs::path out = dir_ / "missing" / "out.txt";
  dialogs_.fileNames.push_back(out.string());
  EXPECT_FALSE(model_.ExportToFile().ok());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.rfind("ファイルに書き込めませんでした。", 0), 0u);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 0);
}

// Checks the exact call sequence: the caption at column 30 in 16 point bold, the header and rows
// at column 20, and one move of 50 twips before each row. It also checks the totals at column 25
// and the return value taken from EndDocument.
TEST(PrintReportTest, PrintsFontsColumnsAndRowSpacing) {
  const ViewerRow row = {"  1", " 3月 5日", "食費", "外食", "", Blanks(10), "      980"};
  const ViewerReport report = {
      "3月度(1997年2月26日～3月25日)", {row}, {Blanks(8) + "0", "      980", "     -980"}};
  std::vector<std::string> log;
  RecordingPrintJob job(&log, true);
  EXPECT_TRUE(PrintReport(job, report));
  const std::string row_line = "  1  3月 5日  食費" + Blanks(8) + " 外食" + Blanks(12) + " " +
                               Blanks(20) + " " + Blanks(10) + "       980 ";
  const std::vector<std::string> expected = {
      "font Terminal 10 underline",
      "line 0 ",
      "font Terminal 16 bold underline",
      "line 30 3月度(1997年2月26日～3月25日)",
      "font Terminal 10 underline",
      "line 0 ",
      std::string("line 20 ") + kExportHeaderLine,
      "move 50",
      "line 20 " + row_line,
      "line 0 ",
      "font Terminal 12 bold underline",
      "line 25 TOTAL 　収入：        0  支出：      980  残高：     -980",
      "font Terminal 10 underline",
      "line 0 ",
      "end",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(ViewerExportTest, PrinterExportPrintsTheShownMonth) {
  AddFullWidthMonth();
  ShowJanuary();
  EXPECT_TRUE(model_.ExportToPrinter().ok());
  EXPECT_TRUE(dialogs_.messages.empty());
  std::vector<std::string> direct;
  RecordingPrintJob job(&direct, true);
  PrintReport(job, model_.Report());
  EXPECT_EQ(dialogs_.printed, direct);
  // The four rows of the shown month give four row moves.
  EXPECT_EQ(std::count(direct.begin(), direct.end(), "move 50"), 4);
}

TEST_F(ViewerExportTest, PrinterThatFailsIsReported) {
  ShowJanuary();
  // The job's EndDocument returns false, which the model reports with the printer message.
  dialogs_.jobsSucceed = false;
  EXPECT_FALSE(model_.ExportToPrinter().ok());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "プリンタが異常です.");
}

TEST_F(ViewerExportTest, WithoutAPrinterAPdfFileIsOffered) {
  struct Case {
    const char* name;
    Dialogs::Answer answer;
    bool givesPath;
    bool pdfAvailable;
    Status::Code result;
    size_t messages;
    bool printed;
  };
  // Without a printer, the first message offers a PDF with OK and Cancel, and Cancel stops there.
  // OK opens a PDF save dialog, where a cancelled dialog gives Refused. A PDF job that cannot
  // start adds a second message and gives IoError.
  const Case cases[] = {
      {"declined", Dialogs::Answer::kCancel, false, true, Status::Code::kRefused, 1, false},
      {"pdf written", Dialogs::Answer::kOk, true, true, Status::Code::kOk, 1, true},
      {"save dialog cancelled", Dialogs::Answer::kOk, false, true, Status::Code::kRefused, 1,
       false},
      {"pdf cannot be written", Dialogs::Answer::kOk, true, false, Status::Code::kIoError, 2,
       false},
  };
  ShowJanuary();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The model holds a reference to dialogs_, so assigning a fresh ScriptedDialogs clears every
    // count and script between cases.
    dialogs_ = ScriptedDialogs();
    dialogs_.printerAvailable = false;
    dialogs_.pdfAvailable = c.pdfAvailable;
    dialogs_.messageAnswers.push_back(c.answer);
    if (c.givesPath) dialogs_.fileNames.push_back("report.pdf");

    EXPECT_EQ(model_.ExportToPrinter().code(), c.result);
    ASSERT_EQ(dialogs_.messages.size(), c.messages);
    EXPECT_EQ(dialogs_.messages[0].text.rfind("プリンタが異常です.", 0), 0u);
    EXPECT_EQ(dialogs_.messages[0].buttons, Dialogs::Buttons::kOkCancel);
    const bool asked_file = c.answer == Dialogs::Answer::kOk;
    ASSERT_EQ(dialogs_.saveCalls.size(), asked_file ? 1u : 0u);
    if (asked_file) {
      EXPECT_EQ(dialogs_.saveCalls[0].extension, "PDF");
    }
    EXPECT_EQ(dialogs_.pdfPaths.size(), c.givesPath ? 1u : 0u);
    EXPECT_EQ(!dialogs_.printed.empty(), c.printed);
  }
}

// "CSV出力" of the viewer: every ledger, over the month shown or a range.
class ViewerCsvTest : public ViewerExportTest {
 protected:
  // Adds an account ledger beside the cash: its 25 January entry falls inside 1月度, its 26 January
  // entry outside.
  void SetUp() override {
    ViewerExportTest::SetUp();
    AddFullWidthMonth();
    household_.Account(1, "みずほ");
    household_.StoreAccount(1, {{"1997年 1月25日", "公共料金", "電気", "", 0, 4200, 0},
                                {"1997年 1月26日", "公共料金", "ガス", "", 0, 3100, 0}});
    ShowJanuary();
  }

  // Read in binary so the CR LF line ends and the leading bytes come back unchanged.
  std::string Written() {
    std::ifstream in(dir_.path() / "out.csv", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ViewerCsvTest, TheMonthShownIsOfferedAndExported) {
  model_.OpenCsvRange();
  EXPECT_TRUE(model_.CsvBoxVisible());
  EXPECT_EQ(model_.CsvStartText(), "19961226");
  EXPECT_EQ(model_.CsvEndText(), "19970125");
  EXPECT_EQ(model_.TakeCsvFocus(), 0);
  dialogs_.fileNames.push_back((dir_.path() / "out.csv").string());
  ASSERT_TRUE(model_.CsvExportRange(model_.CsvStartText(), model_.CsvEndText()).ok());
  EXPECT_FALSE(model_.CsvBoxVisible());
  ASSERT_EQ(dialogs_.saveCalls.size(), 1u);
  EXPECT_EQ(dialogs_.saveCalls[0].suggestedName, "家計簿_19961226-19970125.csv");
  // Rows come in date order here, with the cash entry of 25 January before the account's. Amounts
  // are plain integers, and the account's 26 January entry is left out by the end date.
  EXPECT_EQ(Written(),
            "\xEF\xBB\xBF日付,口座,大分類,中分類,小分類,収入,支出\r\n"
            "1996-12-26,現金,食費,日用品雑貨類,ﾊﾟﾝ,0,1200\r\n"
            "1996-12-31,現金,給料,臨時,12月分,10000,0\r\n"
            "1997-01-05,現金,食費,外食,ABC Cafe,0,980\r\n"
            "1997-01-25,現金,交際費,冠婚葬祭,,0,30000\r\n"
            "1997-01-25,みずほ,公共料金,電気,,0,4200\r\n");
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ViewerCsvTest, ARangeThatIsNoRangeIsRefusedAndTheBoxStays) {
  struct Case {
    const char* start;
    const char* end;
    const char* message;
    int focus;
  };
  // 19970229 is no date, since 1997 is not a leap year, and 199701 has only six digits. The third
  // start lies after its end, which is blamed on the end text.
  for (const Case& c : {Case{"19970229", "19970301", "開始年月日入力エラー！！", 0},
                        Case{"19970101", "199701", "終了年月日入力エラー！！", 1},
                        Case{"19970102", "19970101", "終了年月日入力エラー！！", 1}}) {
    SCOPED_TRACE(c.start + std::string(" ") + c.end);
    dialogs_.messages.clear();
    model_.OpenCsvRange();
    // Takes the focus that OpenCsvRange set, so the one checked below comes from the refusal.
    model_.TakeCsvFocus();
    EXPECT_EQ(model_.CsvExportRange(c.start, c.end).code(), Status::Code::kInvalidArgument);
    EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(model_.CsvBoxVisible());
    EXPECT_EQ(model_.CsvStartText(), c.start);
    EXPECT_EQ(model_.TakeCsvFocus(), c.focus);
  }
  EXPECT_TRUE(dialogs_.saveCalls.empty());
}

TEST_F(ViewerCsvTest, AnUnreadableMonthIsReportedAndNothingIsWritten) {
  // A directory in place of January's month file makes reading fail before any save dialog is
  // shown.
  fs::remove(dir_.path() / MonthFileName(1997, 1));
  fs::create_directory(dir_.path() / MonthFileName(1997, 1));
  model_.OpenCsvRange();
  EXPECT_EQ(model_.CsvExportAll().code(), Status::Code::kIoError);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.rfind("データを読み込めませんでした。", 0), 0u);
  EXPECT_TRUE(dialogs_.saveCalls.empty());
}

TEST_F(ViewerCsvTest, ACancelledSaveDialogWritesNothing) {
  // No file name is scripted, so the one save dialog returns nothing and no file is written.
  model_.OpenCsvRange();
  EXPECT_EQ(model_.CsvExportAll().code(), Status::Code::kRefused);
  EXPECT_EQ(dialogs_.saveCalls.size(), 1u);
  EXPECT_FALSE(fs::exists(dir_.path() / "out.csv"));
  EXPECT_TRUE(dialogs_.messages.empty());
}

}  // namespace
}  // namespace mirubo
