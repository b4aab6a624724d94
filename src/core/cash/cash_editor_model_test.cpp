#include "cash/cash_editor_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "session/scripted_dialogs.h"
#include "session/undo.h"
#include "storage/byte_coding.h"
#include "storage/faulty_writer_for_test.h"
#include "storage/full_disk_for_test.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"
#include "storage/text_helpers.h"
#include "tools/clipboard_model.h"

namespace mirubo {
namespace {

using ::testing::ElementsAre;

class RecordingView : public CashEditorView {
 public:
  std::vector<std::string> calls;
  void Redraw() override {}
  void ShowDayMemo() override { calls.push_back("ShowDayMemo"); }
  void CloseDayMemo() override { calls.push_back("CloseDayMemo"); }
  void ShowClipboard() override { calls.push_back("ShowClipboard"); }
  void RefreshClipboard() override { calls.push_back("RefreshClipboard"); }
  void CloseClipboard() override { calls.push_back("CloseClipboard"); }
};

constexpr int kFood = 0;    // expense item
constexpr int kSalary = 1;  // income item
constexpr int kTransfer = 19;

class CashEditorModelTest : public ::testing::Test {
 protected:
  CashEditorModelTest() {
    session_.dataDir = dir_.path();
    session_.TodayDate = {1997, 3, 5};
    MasterRecord& m = session_.master;
    m.closingDay = 31;
    m.calculatorEntry = 1;
    m.majorNames[kFood] = "食費";
    m.middleNames[kFood][0] = "外食";
    m.middleNames[kFood][1] = "米";
    m.majorNames[kSalary] = "給料";
    m.incomeFlags[kSalary] = "1";
    m.middleNames[kSalary][0] = "本給";
    m.majorNames[2] = "住居費";
    m.middleNames[2][0] = "家賃";
    m.accountNames[0] = "郵便局";
    m.accountNames[1] = "A銀行";
  }

  void Open() { model_.OpenCashEditor(); }

  static DayRecord DayOf(int lines) {
    DayRecord day;
    day.entryCount = static_cast<int16_t>(lines);
    for (int i = 0; i < lines; ++i) {
      day.entries[i] = {"食費", "外食", "line " + std::to_string(i + 1), 0, 100 * (i + 1)};
    }
    return day;
  }

  void WriteDay(const Date& date, const DayRecord& day) {
    ASSERT_TRUE(WriteDayRecord(dir_.path(), date, day).ok());
  }

  DayRecord StoredDay(const Date& date) {
    DayRecord day;
    EXPECT_TRUE(ReadDayRecord(dir_.path(), date, &day).ok());
    return day;
  }

  void Press(CashList list, ListKey key, int times = 1) {
    for (int i = 0; i < times; ++i) model_.ListKeyPressed(list, key);
  }

  // The keys of one line from the major list on: the major and middle items by position, then
  // the minor item typed and confirmed.
  void KeyLine(int major, int middle, const std::string& minor) {
    Press(CashList::kMajor, ListKey::kDown, major);
    Press(CashList::kMajor, ListKey::kEnter);
    Press(CashList::kMiddle, ListKey::kDown, middle);
    Press(CashList::kMiddle, ListKey::kRight);
    model_.AcceptMinorItem(minor);
  }

  TempDir dir_;
  Session session_;
  ScriptedDialogs dialogs_;
  RecordingView view_;
  CashEditorModel model_{session_, dialogs_, &view_};
  const Date today_{1997, 3, 5};
};

TEST_F(CashEditorModelTest, TheCarriedBalanceIsEveryLineUpToTheShownDayAsEdited) {
  // Lines across the year end and the month end; DayOf(n) spends 100, 200, ... on lines 1..n.
  WriteDay({1996, 12, 31}, DayOf(2));
  WriteDay({1997, 1, 1}, DayOf(1));
  WriteDay({1997, 2, 28}, DayOf(1));
  WriteDay(today_, DayOf(3));
  std::vector<std::pair<Date, int64_t>> lines = {
      {{1996, 12, 31}, -300}, {{1997, 1, 1}, -100}, {{1997, 2, 28}, -100}, {today_, -600}};
  const auto sumThrough = [&](const Date& day) {
    int64_t sum = 0;
    for (const auto& [date, net] : lines) sum += date <= day ? net : 0;
    return PadLeft(TotalText(sum), 11);
  };
  Open();
  EXPECT_EQ(model_.CarriedBalanceText(), sumThrough(today_));

  model_.DeleteLines(1, 1);  // the day's 100 goes
  lines.back().second = -500;
  EXPECT_EQ(model_.CarriedBalanceText(), sumThrough(today_));
  const Date shownDays[] = {
      {1997, 3, 1}, {1997, 2, 28}, {1997, 1, 1}, {1996, 12, 31}, {1996, 12, 30}};
  for (const Date& day : shownDays) {
    SCOPED_TRACE(day.day);
    model_.ShowDisplayDate(day);
    EXPECT_EQ(model_.CarriedBalanceText(), sumThrough(day));
  }
  model_.DeleteLines(1, 1);  // nothing to delete on 12/30
  model_.ShowDisplayDate({1997, 1, 1});
  model_.DeleteLines(1, 1);
  lines[1].second = 0;
  model_.ShowDisplayDate(today_);
  EXPECT_EQ(model_.CarriedBalanceText(), sumThrough(today_));
}

TEST_F(CashEditorModelTest, AnExpenseLineIsEnteredWithTheKeyboardAlone) {
  session_.lastAmounts.at(kFood, 1) = 800;
  Open();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kCashEditor);
  EXPECT_EQ(model_.DateLabel(), "1997年3月5日(水)");

  model_.GridEnter(1, 1);
  EXPECT_TRUE(session_.EntrySequenceActive);
  const PickList& majors = model_.List(CashList::kMajor);
  EXPECT_TRUE(majors.visible);
  ASSERT_EQ(majors.items.size(), 20u);
  EXPECT_EQ(majors.items[19], "資金移動");
  EXPECT_EQ(majors.highlighted, 0);
  EXPECT_EQ(model_.TakeFocusRequest(), kFocusMajorList);

  Press(CashList::kMajor, ListKey::kEnter);
  EXPECT_EQ(model_.TakeFocusRequest(), kFocusMiddleList);
  EXPECT_EQ(model_.List(CashList::kMiddle).items[1], "米");
  Press(CashList::kMiddle, ListKey::kDown);
  Press(CashList::kMiddle, ListKey::kEnter);
  // The line is counted before its minor item is asked for.
  EXPECT_EQ(model_.Day().entryCount, 1);
  EXPECT_EQ(model_.GridText(1, 0), "  1");
  EXPECT_TRUE(model_.MinorBoxVisible());
  EXPECT_FALSE(model_.List(CashList::kMajor).visible);
  EXPECT_EQ(model_.TakeFocusRequest(), kFocusMinorText);

  dialogs_.amounts.push_back(1234.5);
  model_.AcceptMinorItem("スーパー");

  ASSERT_EQ(dialogs_.amountCalls.size(), 1u);  // the income side does not fit a 食費 line
  EXPECT_TRUE(dialogs_.amountCalls[0].fullCalculator);
  EXPECT_EQ(dialogs_.amountCalls[0].initialAmount, 800);
  const CashEntry expected{"食費", "米", "スーパー", 0, 1234};
  EXPECT_EQ(model_.Day().entries[0], expected);
  EXPECT_EQ(StoredDay(today_).entries[0], expected);
  // Written at once, as one step named for the line.
  EXPECT_EQ(UndoNamesOf(dir_.path()).undo, std::optional<std::string>("3月5日 食費 の入力"));
  EXPECT_EQ(model_.GridText(1, 5), "      1,234");
  EXPECT_EQ(model_.GridText(1, 4), std::string(12, ' '));
  EXPECT_EQ(model_.DayExpenseText(), PadLeft("1,234", 11));
  EXPECT_EQ(model_.MonthExpenseText(), PadLeft("1,234", 9));
  EXPECT_EQ(model_.MonthIncomeText(), PadLeft("0", 9));
  EXPECT_EQ(model_.BalanceToDateText(), PadLeft("-1,234", 9));

  // The sequence goes on with the next new line until Esc.
  EXPECT_EQ(model_.Cursor().Row(), 2);
  EXPECT_TRUE(model_.List(CashList::kMajor).visible);
  Press(CashList::kMajor, ListKey::kEscape);
  EXPECT_FALSE(session_.EntrySequenceActive);
  EXPECT_FALSE(model_.List(CashList::kMajor).visible);
  EXPECT_FALSE(model_.List(CashList::kMiddle).visible);
  EXPECT_EQ(model_.TakeFocusRequest(), kFocusGrid);
  EXPECT_EQ(model_.Day().entryCount, 1);
}

TEST_F(CashEditorModelTest, AnIncomeLineOpensOnlyTheIncomeSide) {
  session_.master.calculatorEntry = 0;
  Open();
  model_.GridEnter(1, 3);  // any cell of a new row starts with the major item
  EXPECT_EQ(model_.Cursor().Column(), 1);
  dialogs_.amounts.push_back(250000);
  KeyLine(kSalary, 0, "");
  ASSERT_EQ(dialogs_.amountCalls.size(), 1u);
  EXPECT_FALSE(dialogs_.amountCalls[0].fullCalculator);
  EXPECT_EQ(model_.Day().entries[0], (CashEntry{"給料", "本給", "", 250000, 0}));
  EXPECT_EQ(model_.GridText(1, 4), PadLeft("250,000", 12));
  EXPECT_EQ(model_.DayIncomeText(), PadLeft("250,000", 13));
  EXPECT_EQ(model_.DayExpenseText(), std::string(11, ' '));
  EXPECT_EQ(session_.lastAmounts.at(kSalary, 0), 250000);
}

TEST_F(CashEditorModelTest, ATransferLinePicksItsAccountAndWritesTheMirror) {
  Open();
  model_.GridEnter(1, 1);
  Press(CashList::kMajor, ListKey::kDown, kTransfer);
  Press(CashList::kMajor, ListKey::kEnter);
  EXPECT_THAT(model_.List(CashList::kMiddle).items, ElementsAre("他の口座へ", "他の口座から"));
  Press(CashList::kMiddle, ListKey::kEnter);
  EXPECT_EQ(model_.Day().entryCount, 0);  // not counted before the account is chosen
  EXPECT_TRUE(model_.List(CashList::kAccount).visible);
  EXPECT_EQ(model_.TakeFocusRequest(), kFocusAccountList);
  // Left goes back to the middle list, Right takes it again.
  Press(CashList::kAccount, ListKey::kLeft);
  EXPECT_FALSE(model_.List(CashList::kAccount).visible);
  Press(CashList::kMiddle, ListKey::kRight);
  Press(CashList::kAccount, ListKey::kDown);
  Press(CashList::kAccount, ListKey::kEnter);
  EXPECT_EQ(model_.Day().entryCount, 1);
  EXPECT_EQ(model_.GridText(1, 1), "資金移動");
  EXPECT_EQ(model_.GridText(1, 2), "A銀行へ");

  dialogs_.amounts.push_back(10000);
  model_.AcceptMinorItem("預け入れ");
  ASSERT_EQ(dialogs_.amountCalls.size(), 1u);  // only the expense side takes "…へ"
  EXPECT_EQ(dialogs_.amountCalls[0].initialAmount, 0);
  EXPECT_EQ(model_.Day().entries[0], (CashEntry{"資金移動", "A銀行へ", "預け入れ", 0, 10000}));

  AccountLedger ledger;
  ASSERT_EQ(session_.accountCounts[1], 1);
  ASSERT_TRUE(LoadAccountLedger(dir_.path(), 2, 1, &ledger).ok());
  EXPECT_EQ(ledger[0], (AccountRecord{"1997年3月5日", "資金移動", "現金から", "", 10000, 0, 0}));
  EXPECT_EQ(session_.lastAmounts.values, LastAmounts{}.values);
}

// The path: a day, a new line of 食費, Down far past the last middle name and Enter. The
// highlight stops on the last named item, and an unnamed slot reached by a click is refused with
// a message while its list stays open, in each of the three lists.
TEST_F(CashEditorModelTest, UnnamedItemsOfTheListsAreNeverChosen) {
  Open();
  model_.GridEnter(1, 1);
  Press(CashList::kMajor, ListKey::kEnter);
  Press(CashList::kMiddle, ListKey::kDown, 12);
  EXPECT_EQ(model_.List(CashList::kMiddle).highlighted, 1);
  Press(CashList::kMiddle, ListKey::kEnter);
  model_.MinorItemEscape();
  EXPECT_EQ(model_.Day().entries[0].middleItem, "米");
  EXPECT_TRUE(dialogs_.AskedNothing());

  struct Case {
    const char* name;
    int column;
    CashList list;
    int index;
    FocusTarget focus;
  };
  const Case cases[] = {
      {"major", 1, CashList::kMajor, 7, kFocusMajorList},
      {"middle", 2, CashList::kMiddle, 5, kFocusMiddleList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_.messages.clear();
    model_.GridEnter(1, c.column);
    static_cast<void>(model_.TakeFocusRequest());
    model_.ListClicked(c.list, c.index);
    EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{BlankItemMessage(c.list)});
    EXPECT_TRUE(model_.List(c.list).visible);
    EXPECT_EQ(model_.TakeFocusRequest(), c.focus);
    EXPECT_EQ(model_.Day().entries[0], (CashEntry{"食費", "米", "", 0, 0}));
    Press(c.list, ListKey::kEscape);
  }

  // The account list of a transfer: accounts 3 to 15 have no name.
  dialogs_.messages.clear();
  model_.GridEnter(2, 1);
  Press(CashList::kMajor, ListKey::kDown, kTransfer);
  EXPECT_EQ(model_.List(CashList::kMajor).highlighted, kTransfer)
      << "blank majors are stepped over";
  Press(CashList::kMajor, ListKey::kEnter);
  Press(CashList::kMiddle, ListKey::kEnter);
  Press(CashList::kAccount, ListKey::kDown, 5);
  EXPECT_EQ(model_.List(CashList::kAccount).highlighted, 1);
  model_.ListClicked(CashList::kAccount, 4);
  EXPECT_EQ(dialogs_.MessageTexts(),
            std::vector<std::string>{BlankItemMessage(CashList::kAccount)});
  EXPECT_EQ(model_.Day().entryCount, 1);
  EXPECT_TRUE(model_.List(CashList::kAccount).visible);
}

// Closing the editor (or the program) with the minor-item box open keeps what was typed in its
// line; no amount is asked on the way out.
TEST_F(CashEditorModelTest, ClosingMidEntryKeepsTheTypedMinorItem) {
  Open();
  model_.GridEnter(1, 1);
  Press(CashList::kMajor, ListKey::kEnter);
  Press(CashList::kMiddle, ListKey::kEnter);
  ASSERT_TRUE(model_.MinorBoxVisible());
  model_.MinorItemTyped("おやつ");
  model_.CloseCashEditor();
  EXPECT_TRUE(dialogs_.AskedNothing());
  EXPECT_FALSE(session_.EntrySequenceActive);
  const DayRecord stored = StoredDay(today_);
  ASSERT_EQ(stored.entryCount, 1);
  EXPECT_EQ(stored.entries[0], (CashEntry{"食費", "外食", "おやつ", 0, 0}));
}

TEST_F(CashEditorModelTest, TheDayHoldsThirtyLines) {
  WriteDay(today_, DayOf(29));
  Open();
  model_.GridEnter(30, 1);
  dialogs_.amounts.push_back(50);
  KeyLine(kFood, 0, "");
  EXPECT_EQ(model_.Day().entryCount, 30);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "３０件までしか入力できません");
  EXPECT_EQ(dialogs_.messages[0].buttons, Dialogs::Buttons::kOk);
  EXPECT_FALSE(session_.EntrySequenceActive);
  EXPECT_FALSE(model_.List(CashList::kMajor).visible);

  model_.EditCell(35, 4);
  EXPECT_EQ(dialogs_.messages.size(), 2u);
  EXPECT_FALSE(session_.EntrySequenceActive);
  EXPECT_EQ(StoredDay(today_).entryCount, 30);
}

TEST_F(CashEditorModelTest, ANewLineAlwaysFollowsTheLastOne) {
  WriteDay(today_, DayOf(2));
  Open();
  model_.EditCell(17, 5);
  EXPECT_EQ(model_.Cursor().Row(), 3);
  EXPECT_EQ(model_.Cursor().Column(), 1);
  EXPECT_TRUE(session_.EntrySequenceActive);
  EXPECT_TRUE(model_.List(CashList::kMajor).visible);
}

TEST_F(CashEditorModelTest, DeletingLinesMovesTheLaterOnesUp) {
  struct Case {
    int first, last;  // as dragged; the last row is limited to the day's lines
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {2, 2, {"line 1", "line 3", "line 4", "line 5"}},
      {4, 2, {"line 1", "line 5"}},
      {4, 12, {"line 1", "line 2", "line 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
    WriteDay(today_, DayOf(5));
    CashEditorModel model(session_, dialogs_, &view_);
    model.OpenCashEditor();
    dialogs_.promptAnswers.push_back(0);
    model.SelectRows(c.first, c.last);
    model.EditCell(c.first, 0);
    ASSERT_FALSE(dialogs_.prompts.empty());
    EXPECT_EQ(dialogs_.prompts.back().title, "データの削除・転送");
    EXPECT_EQ(dialogs_.prompts.back().message, "指定されたデータを削除・転送します。");
    EXPECT_THAT(dialogs_.prompts.back().buttons, ElementsAre("削除", "転送", "ｷｬﾝｾﾙ"));
    std::vector<std::string> left;
    for (int i = 0; i < model.Day().entryCount; ++i)
      left.push_back(model.Day().entries[i].minorItem);
    EXPECT_EQ(left, c.left);
    const int count = static_cast<int>(c.left.size());
    EXPECT_EQ(model.GridText(count, 0), PadLeft(std::to_string(count), 3));
    EXPECT_EQ(model.GridText(count + 1, 3), "");
    EXPECT_EQ(StoredDay(today_).entryCount, count);
    EXPECT_EQ(model.Cursor().Row(), 1);
    EXPECT_EQ(model.Cursor().Column(), 0);
    model.CloseCashEditor();
  }
}

TEST_F(CashEditorModelTest, CopyingLinesToTheClipboardStopsAtAHundred) {
  WriteDay(today_, DayOf(5));
  session_.clipboard.clipCount = 96;
  Open();
  dialogs_.promptAnswers = {1, 1, 2};
  model_.SelectRows(2, 4);
  model_.EditCell(2, 0);
  EXPECT_EQ(session_.clipboard.clipCount, 99);
  EXPECT_EQ(session_.clipboard.clipEntries[96].minorItem, "line 2");
  EXPECT_EQ(session_.clipboard.clipEntries[98].minorItem, "line 4");
  EXPECT_THAT(view_.calls, ::testing::Contains("RefreshClipboard"));

  model_.SelectRows(1, 2);
  model_.EditCell(1, 0);
  EXPECT_EQ(session_.clipboard.clipCount, 99);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "１００件までしか入力できません");
  EXPECT_EQ(dialogs_.messages[0].icon, Dialogs::Icon::kExclamation);

  // ｷｬﾝｾﾙ leaves both alone.
  model_.HeaderClicked(0);
  EXPECT_EQ(model_.Day().entryCount, 5);
  EXPECT_EQ(dialogs_.prompts.size(), 3u);
}

TEST_F(CashEditorModelTest, MonthTotalsCoverTheAccountingMonthAcrossItsClosingDay) {
  session_.master.closingDay = 24;
  auto line = [](int32_t income, int32_t expense) {
    DayRecord day;
    day.entryCount = 1;
    day.entries[0] = {"食費", "外食", "", income, expense};
    return day;
  };
  WriteDay({1997, 3, 24}, line(1000, 0));  // the accounting month before
  WriteDay({1997, 3, 25}, line(0, 300));
  WriteDay({1997, 3, 28}, line(0, 200));
  WriteDay({1997, 4, 10}, line(5000, 0));
  WriteDay({1997, 4, 24}, line(0, 50));
  WriteDay({1997, 4, 25}, line(0, 9999));  // the accounting month after
  session_.OpenedFromViewer = true;
  session_.DisplayDate = {1997, 3, 28};
  Open();
  EXPECT_TRUE(session_.OpenedFromViewer);
  EXPECT_EQ(model_.MonthCaption(), "4月度の合計");
  EXPECT_EQ(model_.MonthIncomeText(), "    5,000");
  EXPECT_EQ(model_.MonthExpenseText(), "      550");
  EXPECT_EQ(model_.MonthBalanceText(), "    4,450");
  EXPECT_EQ(model_.BalanceToDateText(), "     -500");
  EXPECT_EQ(model_.BalanceCaption(), "3月28日までの残高");
  EXPECT_EQ(model_.DayExpenseText(), PadLeft("200", 11));
  EXPECT_EQ(model_.DayIncomeText(), std::string(13, ' '));
}

TEST_F(CashEditorModelTest, LastAmountsStartNewLinesOnly) {
  session_.lastAmounts.at(kFood, 0) = 500;
  Open();
  model_.GridEnter(1, 1);
  dialogs_.amounts = {3000, 4000};
  KeyLine(kFood, 0, "");
  KeyLine(kFood, 0, "");
  Press(CashList::kMajor, ListKey::kEscape);
  ASSERT_EQ(dialogs_.amountCalls.size(), 2u);
  EXPECT_EQ(dialogs_.amountCalls[0].initialAmount, 500);
  EXPECT_EQ(dialogs_.amountCalls[1].initialAmount, 3000);
  EXPECT_EQ(session_.lastAmounts.at(kFood, 0), 4000);

  // The calculator left without 入力 keeps its starting amount for the next new line.
  model_.GridEnter(3, 1);
  KeyLine(kFood, 0, "");
  EXPECT_EQ(session_.lastAmounts.at(kFood, 0), 4000);
  EXPECT_EQ(model_.Day().entries[2].expense, 0);

  // An existing line starts from its own amount and leaves LastAmounts alone, also when a new
  // line's lists were still open when its cell was clicked.
  dialogs_.amounts = {7000};
  model_.EditCell(1, 5);
  EXPECT_EQ(dialogs_.amountCalls.back().initialAmount, 3000);
  EXPECT_EQ(model_.Day().entries[0].expense, 7000);
  EXPECT_EQ(session_.lastAmounts.at(kFood, 0), 4000);
  EXPECT_FALSE(session_.EntrySequenceActive);

  // The income cell of an expense line opens nothing.
  const size_t calls = dialogs_.amountCalls.size();
  model_.EditCell(1, 4);
  EXPECT_EQ(dialogs_.amountCalls.size(), calls);
}

TEST_F(CashEditorModelTest, AnUnusableAmountIsReportedAndTakenAsZero) {
  Open();
  model_.GridEnter(1, 1);
  dialogs_.amounts.push_back(1e12);
  KeyLine(kFood, 0, "");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "入力エラー！！");
  EXPECT_EQ(model_.Day().entries[0].expense, 0);
  EXPECT_EQ(session_.lastAmounts.at(kFood, 0), 0);
}

TEST_F(CashEditorModelTest, ExistingLinesOpenTheirOwnItems) {
  DayRecord day = DayOf(2);
  day.entries[0] = {"住居費", "家賃", "", 0, 60000};
  day.entries[1] = {"資金移動", "A銀行から", "", 2000, 0};
  WriteDay(today_, day);
  Open();

  model_.EditCell(1, 1);
  EXPECT_FALSE(session_.EntrySequenceActive);
  EXPECT_EQ(model_.List(CashList::kMajor).highlighted, 2);
  EXPECT_TRUE(model_.List(CashList::kMiddle).visible);
  EXPECT_EQ(model_.List(CashList::kMiddle).items[0], "家賃");

  model_.EditCell(2, 1);  // a transfer matches no major item
  EXPECT_FALSE(model_.List(CashList::kMiddle).visible);
  EXPECT_EQ(model_.List(CashList::kMajor).highlighted, 0);  // highlighted on taking the focus

  model_.EditCell(2, 2);
  EXPECT_FALSE(model_.List(CashList::kMiddle).visible);
  model_.EditCell(1, 2);
  ASSERT_TRUE(model_.List(CashList::kMiddle).visible);
  model_.ListClicked(CashList::kMiddle, 0);
  EXPECT_EQ(model_.Day().entries[0].middleItem, "家賃");
  EXPECT_EQ(model_.Day().entryCount, 2);

  model_.EditCell(1, 3);
  EXPECT_TRUE(model_.MinorBoxVisible());
  model_.AcceptMinorItem("４月分");
  EXPECT_EQ(model_.GridText(1, 3), "４月分");
  EXPECT_TRUE(dialogs_.amountCalls.empty());

  dialogs_.amounts.push_back(2500);
  model_.EditCell(2, 5);  // "…から" takes only an income
  EXPECT_TRUE(dialogs_.amountCalls.empty());
  model_.EditCell(2, 4);
  ASSERT_EQ(dialogs_.amountCalls.size(), 1u);
  EXPECT_EQ(dialogs_.amountCalls[0].initialAmount, 2000);
  EXPECT_EQ(model_.Day().entries[1].income, 2500);
  EXPECT_EQ(session_.accountCounts[1], 1);  // another mirror for the second entry
}

TEST_F(CashEditorModelTest, TheMiddleListBesideTheMajorListFollowsItsHighlight) {
  Open();
  model_.GridEnter(1, 1);
  Press(CashList::kMajor, ListKey::kDown);
  EXPECT_EQ(model_.List(CashList::kMiddle).items[0], "本給");
  model_.ListClicked(CashList::kMiddle, 0);
  EXPECT_EQ(model_.Day().entries[0].majorItem, "給料");
  EXPECT_EQ(model_.Day().entries[0].middleItem, "本給");

  // Left in the middle list goes back to the major list.
  model_.CancelEntry();
  model_.GridEnter(2, 1);
  Press(CashList::kMajor, ListKey::kEnter);
  Press(CashList::kMiddle, ListKey::kDown);
  Press(CashList::kMiddle, ListKey::kLeft);
  EXPECT_EQ(model_.TakeFocusRequest(), kFocusMajorList);
  EXPECT_EQ(model_.List(CashList::kMiddle).highlighted, 0);
  EXPECT_TRUE(session_.EntrySequenceActive);
}

TEST_F(CashEditorModelTest, TheGridScrollsOnlyWithMoreThanTenLines) {
  for (int lines : {10, 11, 30}) {
    SCOPED_TRACE(lines);
    WriteDay(today_, DayOf(lines));
    CashEditorModel model(session_, dialogs_, &view_);
    model.OpenCashEditor();
    const bool scrolls = lines > 10;
    EXPECT_EQ(model.GridScrollBar(), scrolls);
    EXPECT_EQ(model.Cursor().FirstVisibleRow(), scrolls ? lines - 9 : 1);
    EXPECT_DOUBLE_EQ(model.GridWidthTwips(), scrolls ? 9320.688 : 9020.688);
    EXPECT_EQ(model.GridText(lines, 0), PadLeft(std::to_string(lines), 3));
    EXPECT_EQ(model.GridText(lines + 1, 0), "");
    model.CloseCashEditor();
  }
}

TEST_F(CashEditorModelTest, TheMemoFollowsTheDayAndTheSetting) {
  session_.master.memoShown = 1;
  WriteDay({1997, 3, 6}, DayOf(3));
  Open();
  EXPECT_THAT(view_.calls, ElementsAre("ShowDayMemo"));
  // The memo shown beside the editor leaves the keys in the grid, at the opening and after every
  // change of day; the memo asked for takes them.
  EXPECT_EQ(model_.TakeFocusRequest(), kFocusGrid);
  model_.GridEnter(1, 1);
  model_.ChangeDay(+1);
  EXPECT_EQ(model_.TakeFocusRequest(), kFocusGrid);
  EXPECT_FALSE(session_.EntrySequenceActive);
  EXPECT_EQ(session_.DisplayDate, (Date{1997, 3, 6}));
  EXPECT_EQ(model_.Day().entryCount, 3);
  EXPECT_EQ(model_.DateLabel(), "1997年3月6日(木)");
  EXPECT_THAT(view_.calls, ElementsAre("ShowDayMemo", "CloseDayMemo", "ShowDayMemo"));

  model_.ToggleAlwaysShowMemo();
  EXPECT_EQ(session_.master.memoShown, 0);
  model_.ChangeDay(-1);
  EXPECT_EQ(view_.calls.back(), "CloseDayMemo");

  // A right-button press shows the memo, and the click it makes edits nothing.
  view_.calls.clear();
  model_.GridMouseDown(true);
  EXPECT_EQ(model_.TakeFocusRequest(), kFocusDayMemo);
  model_.EditCell(1, 1);
  EXPECT_FALSE(model_.List(CashList::kMajor).visible);
  model_.GridMouseDown(false);
  model_.EditCell(1, 1);
  EXPECT_TRUE(model_.List(CashList::kMajor).visible);

  model_.CloseCashEditor();
  model_.CloseCashEditor();
  EXPECT_THAT(view_.calls, ElementsAre("ShowDayMemo", "CloseDayMemo", "CloseClipboard"));
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
  EXPECT_FALSE(session_.EntrySequenceActive);
}

TEST_F(CashEditorModelTest, TheDisplayDateDialogMovesTheDayAndSavesTheOldOne) {
  WriteDay({1996, 2, 29}, DayOf(4));
  Open();
  model_.GridEnter(1, 1);
  KeyLine(kFood, 0, "");  // the calculator is left without 入力
  EXPECT_EQ(model_.ChooseDisplayDate(), today_);
  EXPECT_FALSE(model_.List(CashList::kMajor).visible);
  model_.ShowDisplayDate({1996, 2, 29});
  model_.DisplayDateDialogClosed();
  EXPECT_EQ(model_.TakeFocusRequest(), kFocusGrid);
  EXPECT_EQ(model_.Day().entryCount, 4);
  EXPECT_EQ(model_.DateLabel(), "1996年2月29日(木)");
  EXPECT_EQ(StoredDay(today_).entryCount, 1);
}

}  // namespace
}  // namespace mirubo

namespace mirubo {
namespace {

// The cash editor's failures: what cannot be read is reported and never written over; what
// cannot be written is reported and stays in memory.
// A line whose minor item holds bytes CP932 cannot map shows them as "?"; the minor-item box
// opens on what the grid shows, and confirming it unedited keeps the stored bytes.
TEST_F(CashEditorModelTest, BytesThatCannotBeShownAreShownAsQuestionMarksAndKept) {
  std::vector<uint8_t> month(kMonthFileSlots * kDayRecordSize, 0);
  const size_t slot = 4 * kDayRecordSize;
  month[slot] = 1;
  const std::vector<uint8_t> minor = RawBytes(
      "A\x80"
      "B\xFD                ");
  std::copy(minor.begin(), minor.end(), month.begin() + slot + 2 + 32);
  WriteFileBytes(dir_ / MonthFileName(1997, 3), month);
  Open();
  EXPECT_EQ(model_.GridText(1, 3), "A?B?");
  model_.EditCell(1, 3);
  EXPECT_EQ(model_.MinorText(), "A?B?");
  model_.AcceptMinorItem("A?B?");
  EXPECT_EQ(model_.GridText(1, 3), "A?B?");
  model_.CloseCashEditor();
  const std::vector<uint8_t> saved = FileBytes(dir_ / MonthFileName(1997, 3));
  ASSERT_EQ(saved.size(), month.size());
  EXPECT_TRUE(std::equal(minor.begin(), minor.end(), saved.begin() + slot + 2 + 32));

  // Typed over, the text is what was typed.
  Open();
  model_.EditCell(1, 3);
  model_.AcceptMinorItem("A?B");
  model_.CloseCashEditor();
  EXPECT_EQ(StoredDay(today_).entries[0].minorItem, "A?B");
}

class CashEditorFailureTest : public CashEditorModelTest {
 protected:
  std::filesystem::path MonthPath(const Date& date) {
    return dir_ / MonthFileName(date.year, date.month);
  }
};

TEST_F(CashEditorFailureTest, AnUnreadableDayIsReportedNotEditableAndNeverWrittenOver) {
  // The month file was replaced by a directory.
  std::filesystem::create_directory(MonthPath(today_));
  Open();
  ASSERT_FALSE(dialogs_.messages.empty());
  EXPECT_EQ(dialogs_.messages[0].text.rfind(kDayReadFailedMessage, 0), 0u);
  EXPECT_TRUE(model_.DayUnreadable());
  EXPECT_EQ(model_.MutableDay(), nullptr);  // the clipboard cannot append to it either

  const size_t before = dialogs_.messages.size();
  model_.EditCell(1, 1);  // would start a new line
  ASSERT_EQ(dialogs_.messages.size(), before + 1);
  EXPECT_EQ(dialogs_.messages.back().text, kDayNotEditableMessage);
  EXPECT_FALSE(model_.EntrySequenceActive());
  EXPECT_FALSE(model_.List(CashList::kMajor).visible);

  EXPECT_TRUE(model_.SaveDisplayedDay().ok());
  model_.CloseCashEditor();
  EXPECT_TRUE(std::filesystem::is_directory(MonthPath(today_)));
}

// A day whose stored count is damaged holds lines nobody can count: it is named, shown empty and
// never written, so typing cannot overwrite its first slots.
TEST_F(CashEditorFailureTest, ADayWithADamagedCountIsNamedAndNeverWrittenOver) {
  WriteDay(today_, DayOf(2));
  std::vector<uint8_t> month = FileBytes(MonthPath(today_));
  const size_t slot = static_cast<size_t>(today_.day - 1) * kDayRecordSize;
  EncodeI16LE(&month[slot], 31);
  WriteFileBytes(MonthPath(today_), month);
  Open();
  ASSERT_FALSE(dialogs_.messages.empty());
  EXPECT_NE(dialogs_.messages[0].text.find("の現金データの件数が壊れています (31 件"), std::string::npos);
  EXPECT_TRUE(model_.DayUnreadable());
  model_.EditCell(1, 1);
  EXPECT_EQ(dialogs_.messages.back().text, kDayNotEditableMessage);
  model_.CloseCashEditor();
  EXPECT_EQ(FileBytes(MonthPath(today_)), month);
}

TEST_F(CashEditorFailureTest, AReadOnlyMonthFileKeepsTheDayInMemoryAndTheEditorOnIt) {
  DayRecord day = DayOf(2);
  WriteDay(today_, day);
  std::filesystem::permissions(MonthPath(today_), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
  if (std::ofstream(MonthPath(today_), std::ios::binary | std::ios::app)) {
    GTEST_SKIP() << "file permissions do not bind this user";
  }
  Open();  // the day as it stands needs no write
  EXPECT_TRUE(dialogs_.messages.empty());
  model_.DeleteLines(1, 1);  // written at once: refused and reported
  ASSERT_FALSE(dialogs_.messages.empty());
  EXPECT_NE(dialogs_.messages.back().text.find(kDaySaveFailedMessage), std::string::npos);
  model_.ChangeDay(+1);
  EXPECT_EQ(session_.DisplayDate, today_);  // the editor stays on the unsaved day
  EXPECT_EQ(model_.Day().entryCount, 1);
  EXPECT_EQ(StoredDay(today_).entryCount, 2);
}

TEST_F(CashEditorFailureTest, AFullDiskIsReportedAtEverySaveAndTheDayStaysInMemory) {
  const Date day10{1997, 3, 10};
  session_.TodayDate = day10;  // its slot lies beyond the first kilobyte of the file
  ASSERT_TRUE(EnsureMonthFile(dir_.path(), 1997, 3).ok());
  ASSERT_TRUE(EnsureMonthFile(dir_.path(), 1997, 4).ok());
  const std::vector<uint8_t> stored = FileBytes(MonthPath(day10));
  {
    FullDisk disk(1024);
    Open();
    ASSERT_FALSE(dialogs_.messages.empty());
    EXPECT_NE(dialogs_.messages.back().text.find(kDaySaveFailedMessage), std::string::npos);
    EXPECT_FALSE(model_.DayUnreadable());

    // A line entered while the disk is full stays in memory.
    model_.EditCell(1, 1);
    KeyLine(kFood, 0, "full");
    model_.CancelEntry();
    EXPECT_EQ(model_.Day().entryCount, 1);

    // Neither the day change nor the display-date dialog leaves the unsaved day.
    const size_t before = dialogs_.messages.size();
    model_.ChangeDay(+1);
    model_.ShowDisplayDate({1997, 4, 1});
    EXPECT_EQ(session_.DisplayDate, day10);
    EXPECT_EQ(model_.Day().entryCount, 1);
    EXPECT_EQ(dialogs_.messages.size(), before + 2);
    EXPECT_EQ(FileBytes(MonthPath(day10)), stored);

    // Nor does closing the editor: the message names the day and says how to go on.
    EXPECT_FALSE(model_.CloseCashEditor());
    EXPECT_EQ(session_.CurrentScreen, ScreenId::kCashEditor);
    ASSERT_EQ(dialogs_.messages.size(), before + 3);
    const std::string& told = dialogs_.messages.back().text;
    EXPECT_EQ(told.rfind("1997年3月10日の現金データを保存できませんでした。", 0), 0u) << told;
    EXPECT_NE(told.find("ディスクの空きを増やしてから"), std::string::npos) << told;
    EXPECT_EQ(model_.Day().entryCount, 1);
  }
  // With room again the day is saved and the editor moves on.
  model_.ChangeDay(+1);
  EXPECT_EQ(session_.DisplayDate, (Date{1997, 3, 11}));
  EXPECT_EQ(StoredDay(day10).entryCount, 1);
  EXPECT_EQ(StoredDay(day10).entries[0].minorItem, "full");
  EXPECT_TRUE(model_.CloseCashEditor());
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
}

// A month without a file on a full disk: the line typed there is kept on the screen until the
// file can be made, and closing waits for it.
TEST_F(CashEditorFailureTest, ALineOfAMonthWithoutFileWaitsOnTheScreenForRoom) {
  std::optional<FullDisk> disk(std::in_place, 0);
  Open();
  model_.EditCell(1, 1);
  KeyLine(kFood, 0, "nofile");
  model_.CancelEntry();
  const size_t before = dialogs_.messages.size();
  EXPECT_FALSE(model_.CloseCashEditor());
  EXPECT_EQ(dialogs_.messages.size(), before + 1);
  EXPECT_EQ(model_.Day().entryCount, 1);
  EXPECT_FALSE(std::filesystem::exists(MonthPath(today_)));
  disk.reset();
  EXPECT_TRUE(model_.CloseCashEditor());
  EXPECT_EQ(StoredDay(today_).entries[0].minorItem, "nofile");
}

// A month file cut short after its tenth day: the month is named, with the days it lost, once as
// the editor comes to it.
TEST_F(CashEditorFailureTest, ACutShortMonthFileIsNamedOnceWhenItsMonthIsShown) {
  WriteDay(today_, DayOf(2));
  std::filesystem::resize_file(MonthPath(today_), 10 * kDayRecordSize);
  Open();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(
      dialogs_.messages[0].text,
      "1997年3月の現金データ（mirubo.703）は途中で切れています。11日から後の明細は読めないため、"
      "空の日として表示されます。");
  EXPECT_EQ(model_.Day().entryCount, 2);
  model_.ChangeDay(+1);
  model_.ChangeDay(-1);
  EXPECT_EQ(dialogs_.messages.size(), 1u);
}

TEST_F(CashEditorFailureTest, TheMonthTotalsReportAnUnreadableMonthFileOnce) {
  session_.master.closingDay = 20;  // the accounting month of 5 March runs from 21 February
  WriteDay(today_, DayOf(1));
  std::filesystem::create_directory(dir_ / MonthFileName(1997, 2));
  Open();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.rfind(kMonthReadFailedMessage, 0), 0u);
  EXPECT_NE(dialogs_.messages[0].text.find(MonthFileName(1997, 2)), std::string::npos);
  model_.RefreshCashGrid();
  EXPECT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(model_.MonthExpenseText(), PadLeft("100", 9));
  EXPECT_EQ(model_.CarriedBalanceText(), "");
  // Viewing created nothing in place of the unreadable file.
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / MonthFileName(1997, 2)));
}

// A day holding `lines`.
DayRecord DayWith(std::initializer_list<CashEntry> lines) {
  DayRecord day;
  for (const CashEntry& line : lines) day.entries[day.entryCount++] = line;
  return day;
}

// A session on `dir` whose changes of several files go through `writer`.
Session SessionWriting(const std::filesystem::path& dir, const Date& today, FileWriter& writer) {
  Session session;
  session.dataDir = dir;
  session.TodayDate = today;
  session.writer = &writer;
  return session;
}

// A transfer line and its mirror in the account reach the files together or not at all, whichever
// write fails and wherever the process stops; a failure names both files and takes the amount
// back, so that what the editor shows is what the files hold.
TEST(CashTransferFaultTest, TheLineAndItsMirrorAreWrittenAllOrNothing) {
  const Date date{1997, 3, 5};
  const auto setUp = [&](const std::filesystem::path& dir) {
    ASSERT_TRUE(WriteDayRecord(dir, date,
                               DayWith({{"食費", "外食", "", 0, 500},
                                        {"資金移動", "A銀行へ", "預け入れ", 0, 0}}))
                    .ok());
    const AccountLedger ledger(3, AccountRecord{"1997年3月1日", "食費", "外食", "", 0, 100, 0});
    ASSERT_TRUE(SaveAccountLedger(dir, 2, ledger).ok());
  };
  const auto enter = [&](const std::filesystem::path& dir, FileWriter& writer) {
    Session session = SessionWriting(dir, date, writer);
    session.master.accountNames[1] = "A銀行";
    session.accountCounts[1] = 3;
    ScriptedDialogs dialogs;
    CashEditorModel model(session, dialogs);
    model.OpenCashEditor();
    model.ReceiveAmount({2, false, 0}, 10000);
    if (dialogs.messages.empty()) return std::string();
    const std::string shown = dialogs.messages.back().text;
    if (shown.find(kTransferNotWrittenMessage) != std::string::npos) {
      EXPECT_EQ(model.Day().entries[1].expense, 0);
      EXPECT_EQ(session.accountCounts[1], 3);
    }
    return shown;
  };
  ExpectAllOrNothing(setUp, enter, {MonthFileName(1997, 3), AccountFileName(2)});
}

// Lines transferred from the clipboard are written into the day at once: whichever write fails
// and wherever the process stops, the month file is as before or as after, and a failure names it
// and takes the lines back out of the day.
TEST(ClipboardTransferFaultTest, TheTransferredLinesReachTheDayAllOrNothing) {
  const Date date{1997, 3, 5};
  const auto setUp = [&](const std::filesystem::path& dir) {
    ASSERT_TRUE(WriteDayRecord(dir, date, DayWith({{"食費", "外食", "", 0, 500}})).ok());
  };
  const auto transfer = [&](const std::filesystem::path& dir, FileWriter& writer) {
    Session session = SessionWriting(dir, date, writer);
    session.clipboard.clipCount = 3;
    for (int i = 0; i < 3; ++i) {
      session.clipboard.clipEntries[i] = {"食費", "米", "clip " + std::to_string(i + 1), 0, 2000};
    }
    ScriptedDialogs dialogs;
    CashEditorModel model(session, dialogs);
    model.OpenCashEditor();
    ClipboardModel clipboard(session.clipboard);
    clipboard.ShowClipboard();
    clipboard.PressCell(1, 0);
    clipboard.DragToCell(3, 0);
    dialogs.promptAnswers.push_back(1);  // 転送
    EXPECT_EQ(clipboard.ClickCell(model.MutableDay(), dialogs),
              ClipboardModel::ClickResult::kTransferred);
    model.ClipboardTransferred();
    if (dialogs.messages.empty()) {
      EXPECT_EQ(model.Day().entryCount, 4);
      return std::string();
    }
    const std::string shown = dialogs.messages.back().text;
    if (shown.starts_with(kClipboardTransferFailedMessage)) {
      EXPECT_EQ(model.Day().entryCount, 1);
    }
    return shown;
  };
  ExpectAllOrNothing(setUp, transfer, {MonthFileName(1997, 3)});
}

// A read-only folder lets the editor show and leave a day, a month without a file too, writing
// nothing; a line entered there is refused with the reason and not written.
TEST_F(CashEditorModelTest, ReadOnlyShowsDaysAndRefusesOnlyARealChange) {
  session_.readOnlyReason = "別のコンピュータ (pc-b) が使用中です";
  Open();
  EXPECT_TRUE(model_.CloseCashEditor());
  EXPECT_TRUE(DirectoryFiles(dir_.path()).empty());
  EXPECT_TRUE(dialogs_.messages.empty());

  WriteDay(today_, DayOf(1));
  const auto before = DirectoryFiles(dir_.path());
  Open();
  EXPECT_TRUE(model_.CloseCashEditor());  // the day as it stands: no write to refuse
  EXPECT_TRUE(dialogs_.messages.empty());

  Open();
  model_.GridEnter(2, 1);
  Press(CashList::kMajor, ListKey::kEnter);
  Press(CashList::kMiddle, ListKey::kEnter);
  dialogs_.amounts.push_back(500);
  model_.AcceptMinorItem("パン");
  ASSERT_FALSE(dialogs_.messages.empty());
  EXPECT_NE(dialogs_.messages.back().text.find(ReadOnlyRefusal(session_)), std::string::npos)
      << dialogs_.messages.back().text;
  EXPECT_EQ(DirectoryFiles(dir_.path()), before);
}

}  // namespace
}  // namespace mirubo
