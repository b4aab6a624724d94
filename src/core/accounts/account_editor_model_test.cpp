/*
 * Tests drive the account editor model over a temporary household directory and check what it
 * shows, what it asks and what it writes. The fixture gives the session a fixed today, two majors
 * with their middles, two named accounts, and an empty stored ledger for every account. Each test
 * builds a model over that session and ScriptedDialogs, calls OpenAccountEditor, then steps
 * through grid, date box, list and amount calls. ScriptedDialogs answers from queues (amounts,
 * message answers, file names, file types), so each value must be pushed before the call that asks
 * for it. Checks cover grid texts, the recorded dialog calls, stored ledgers, counts and exported
 * bytes.
 */
#include "accounts/account_editor_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "session/scripted_dialogs.h"
#include "storage/faulty_writer_for_test.h"
#include "storage/ledger_date.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"
#include "storage/temp_dir_for_test.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

// Every record made here sits under 食費/外食 with balance 0. Running balances come from the editor,
// so tests comparing stored ledgers either give the balance the editor computes or zero it first.
AccountRecord Entry(std::string date, std::string minor = "", int32_t income = 0,
                    int32_t expense = 0) {
  return {std::move(date), "食費", "外食", std::move(minor), income, expense, 0};
}

// Reads a reference file from the accounts folder under MIRUBO_FIXTURE_DIR. A failed read fails
// the test through EXPECT_TRUE and returns empty bytes, so the comparison that follows fails as
// well.
std::vector<uint8_t> Fixture(const std::string& name) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(
      ReadWholeFile(std::filesystem::path(MIRUBO_FIXTURE_DIR) / "accounts" / name, &bytes).ok());
  return bytes;
}

// The ledger holds two 3/5 entries whose date texts differ only in spacing, and both count as the
// same date. A new 3/5 therefore lands at 3, after both. A date before all entries lands at 0, one
// after all at 4, and 3/2 at 1, just after 3/1.
TEST(InsertionIndexTest, ANewEntryFollowsEveryEntryOfAnEarlierOrTheSameDate) {
  const AccountLedger ledger = {Entry("1997年 3月 1日"), Entry("1997年 3月 5日"),
                                Entry("1997年3月5日"), Entry("1997年 3月20日")};
  struct Case {
    Date date;
    size_t index;
  };
  const Case cases[] = {
      {{1997, 3, 5}, 3},  {{1997, 2, 28}, 0},  {{1997, 4, 1}, 4}, {{1997, 3, 1}, 1},
      {{1997, 3, 25}, 4}, {{1996, 12, 31}, 0}, {{1997, 3, 2}, 1},
  };
  for (const Case& c : cases) {
    // DateKey names the failing case in the trace, so a wrong index points to its date.
    SCOPED_TRACE(DateKey(c.date));
    EXPECT_EQ(InsertionIndex(ledger, c.date), c.index);
  }
  // An empty ledger takes any date at index 0.
  EXPECT_EQ(InsertionIndex({}, {1997, 3, 5}), 0u);
  // Appended entries out of date order: the scan from the end stops at the first earlier month.
  const AccountLedger appended = {Entry("1997年 4月 1日"), Entry("1997年3月10日")};
  // 3/31 lands at the end, after 3/10. 3/5 lands at 1, before 3/10 yet after the out-of-order 4/1,
  // which keeps its place at the front.
  EXPECT_EQ(InsertionIndex(appended, {1997, 3, 31}), 2u);
  EXPECT_EQ(InsertionIndex(appended, {1997, 3, 5}), 1u);
}

// Leap days are checked: 1996/2/29 passes and 1997/2/29 fails. Month 13 and day 00 fail.
// Surrounding spaces are tolerated, while short, empty, slashed or signed text gives nullopt.
TEST(ParseDateBoxTextTest, OnlyCalendarDaysOfEightDigitsPass) {
  struct Case {
    const char* text;
    std::optional<Date> date;
  };
  const Case cases[] = {
      {"19960229", Date{1996, 2, 29}},
      {" 19970305 ", Date{1997, 3, 5}},
      {"19970229", std::nullopt},
      {"19971301", std::nullopt},
      {"19970300", std::nullopt},
      {"1997", std::nullopt},
      {"", std::nullopt},
      {"1997/3/5", std::nullopt},
      {"-19970305", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDateBoxText(c.text), c.date);
  }
}

class AccountEditorModelTest : public ::testing::Test {
 protected:
  // Every account gets an empty stored ledger, so each account file exists before any model loads
  // one.
  void SetUp() override {
    household_.Today({1997, 3, 5})
        .Major(0, "食費", false, {"外食", "米"})
        .Major(1, "給料", true, {"本給"})
        .Account(1, "A銀行")
        .Account(2, "B銀行");
    for (int n = 1; n <= kAccountCount; ++n) Store(n, {});
  }

  void Store(int n, const AccountLedger& ledger) { household_.StoreAccount(n, ledger); }

  // Reads account n back from disk with the session's count for it, so the result is exactly what
  // the last successful save left, balances included.
  AccountLedger Stored(int n) {
    AccountLedger ledger;
    EXPECT_TRUE(LoadAccountLedger(dir_.path(), n, session_.accountCounts[n - 1], &ledger).ok());
    return ledger;
  }

  // Ten entries, one a day from 3/1, numbered by their minor items "1".."10", 100 yen income each.
  void StoreTen() {
    AccountLedger ledger;
    for (int i = 1; i <= 10; ++i) {
      ledger.push_back(
          Entry("1997年 3月" + PadLeft(std::to_string(i), 2) + "日", std::to_string(i), 100));
    }
    Store(1, ledger);
  }

  // Column 4 of rows 1..EntryCount, the minor items, serves as a compact fingerprint of the entry
  // order.
  std::vector<std::string> Minors(const AccountEditorModel& model) {
    std::vector<std::string> minors;
    for (int r = 1; r <= model.EntryCount(); ++r) minors.push_back(model.GridText(r, 4));
    return minors;
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  const TempDir& dir_ = household_.dir();
  ScriptedDialogs dialogs_;
};

TEST_F(AccountEditorModelTest, AnEntryIsMadeWithTheKeyboardAlone) {
  // A last amount of 1500 for major 0, middle 1 (食費/米) lets the test see that the amount dialog
  // starts from it.
  session_.lastAmounts.at(0, 1) = 1500;
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kAccountEditor);
  EXPECT_EQ(model.AccountLabel(), "A銀行");

  // On an empty ledger, row 1 is a blank row; entering it starts a new entry at the date box, with
  // the focus request on the date text.
  model.GridEnter(1, 3);  // any blank row starts a new entry with its date
  ASSERT_TRUE(model.DateBoxVisible());
  EXPECT_TRUE(model.EntrySequenceActive());
  EXPECT_EQ(model.DateText(), "1997");
  EXPECT_FALSE(model.DateTextSelected());
  EXPECT_EQ(model.TakeFocusRequest(), kFocusDateText);

  // Eight digits accepted: the major list opens with 20 items, the last being 資金移動, with the first
  // highlighted.
  model.AcceptDate("19970305");
  ASSERT_TRUE(model.List(CashList::kMajor).visible);
  EXPECT_EQ(model.List(CashList::kMajor).items.size(), 20u);
  EXPECT_EQ(model.List(CashList::kMajor).items[19], "資金移動");
  EXPECT_EQ(model.List(CashList::kMajor).highlighted, 0);
  EXPECT_EQ(model.TakeFocusRequest(), kFocusMajorList);

  // Enter takes the highlighted 食費. Down then Enter takes middle 1, 米, and the minor box opens.
  model.ListKeyPressed(CashList::kMajor, ListKey::kEnter);
  EXPECT_EQ(model.TakeFocusRequest(), kFocusMiddleList);
  model.ListKeyPressed(CashList::kMiddle, ListKey::kDown);
  model.ListKeyPressed(CashList::kMiddle, ListKey::kEnter);
  ASSERT_TRUE(model.MinorBoxVisible());

  // The amount is queued before AcceptMinorItem because the amount dialog is asked within that
  // call.
  dialogs_.amounts.push_back(1980);
  model.AcceptMinorItem("スーパー");
  // Only the expense side of an expense item asks, starting from the last amount of 食費/米.
  EXPECT_EQ(dialogs_.InitialAmounts(), std::vector<int64_t>{1500});
  EXPECT_EQ(session_.lastAmounts.at(0, 1), 1980);
  ASSERT_EQ(model.EntryCount(), 1);
  EXPECT_EQ(model.Ledger()[0],
            (AccountRecord{"1997年 3月 5日", "食費", "米", "スーパー", 0, 1980, 0}));
  // The entry number is padded to three characters. The balance column shows the expense as a
  // negative running balance.
  EXPECT_EQ(model.GridText(1, 0), "  1");
  EXPECT_EQ(model.GridText(1, 6), "      1,980");
  EXPECT_EQ(model.GridText(1, 7), "    -1,980");
  // The entry is written once its amount is given, and the count follows the file.
  EXPECT_EQ(session_.accountCounts[0], 1);

  // The next entry waits in the date box; cancelling it ends the sequence.
  EXPECT_TRUE(model.DateBoxVisible());
  // The cursor has moved to row 2, the blank row after the new entry, where the next entry's date
  // box waits.
  EXPECT_EQ(model.Cursor().Row(), 2);
  model.CancelDate();
  EXPECT_FALSE(model.EntrySequenceActive());
  // Closing saves again. The stored record now carries the balance -1980 that the editor computed.
  model.CloseAccountEditor();
  EXPECT_EQ(session_.accountCounts[0], 1);
  EXPECT_EQ(Stored(1),
            (AccountLedger{{"1997年 3月 5日", "食費", "米", "スーパー", 0, 1980, -1980}}));
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
}

// Closing with the date box open: a date typed there is taken as Enter takes it, an untouched box
// takes nothing, and a text that is no date keeps the editor open on it.
TEST_F(AccountEditorModelTest, ADateHalfTypedIsKeptOnClosing) {
  // Each case opens the date box on a row, passes typed text to KeepTypedDate, and states whether
  // the editor may close and what the file then holds.
  struct Case {
    const char* name;
    int row;           // the row the box opens on: 1 an entry, 3 a new one
    const char* typed; // nullptr: the box as it opened
    bool closes;
    AccountLedger stored;
  };
  const AccountRecord salary{"1997年 3月 1日", "収入", "給料", "", 300000, 0, 0};
  const AccountRecord redated{"1997年 3月 9日", "収入", "給料", "", 300000, 0, 0};
  // With one salary entry stored, row 2 is the first blank row (a new entry) and row 1 is the
  // entry itself (redating). nullptr passes the box's own opening text, which counts as untouched.
  // "1997031" has seven digits and is refused.
  const Case cases[] = {
      {"a new entry's date", 2, "19970307", true, {salary, {"1997年 3月 7日", "", "", "", 0, 0, 0}}},
      {"an entry's new date", 1, "19970309", true, {redated}},
      {"the box untouched", 2, nullptr, true, {salary}},
      {"no date", 2, "1997031", false, {salary}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(1, {salary});
    dialogs_.messages.clear();
    AccountEditorModel model(session_, dialogs_);
    model.OpenAccountEditor();
    model.GridEnter(c.row, 1);
    ASSERT_TRUE(model.DateBoxVisible());
    // The typed text, or the box's current text for the untouched case, goes through the same path
    // as Enter.
    const bool closes = model.KeepTypedDate(c.typed ? c.typed : model.DateText());
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(dialogs_.MessageTexts().size(), c.closes ? 0u : 1u);  // 入力エラー！！
    // A refused text leaves the box open. CancelDate clears it so the following CloseAccountEditor
    // can succeed.
    if (!closes) {
      EXPECT_TRUE(model.DateBoxVisible());
      model.CancelDate();
    }
    ASSERT_TRUE(model.CloseAccountEditor());
    AccountLedger stored = Stored(1);
    for (AccountRecord& entry : stored) entry.balance = 0;  // running balances are not the point
    EXPECT_EQ(stored, c.stored);
  }
}

// Major 19 is 資金移動. Middle 2, 他の口座へ, opens the account list. Clicking account 1, B銀行, asks the
// amount and completes the entry.
TEST_F(AccountEditorModelTest, AMoveToAnotherAccountIsPickedAndMirrored) {
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  model.EditCell(1, 1);
  model.AcceptDate("19970305");
  model.ListHighlighted(CashList::kMajor, 19);
  EXPECT_EQ(model.List(CashList::kMiddle).items,
            (std::vector<std::string>{"現金へ", "現金から", "他の口座へ", "他の口座から"}));
  model.ListClicked(CashList::kMiddle, 2);
  ASSERT_TRUE(model.List(CashList::kAccount).visible);
  dialogs_.amounts.push_back(20000);
  model.ListClicked(CashList::kAccount, 1);

  EXPECT_EQ(model.Ledger()[0],
            (AccountRecord{"1997年 3月 5日", "資金移動", "口座移動", "B銀行へ", 0, 20000, 0}));
  // Transfers keep no last amount, so the dialog starts at 0.
  EXPECT_EQ(dialogs_.InitialAmounts(), std::vector<int64_t>{0});  // no last amount for transfers
  // The mirror is in account 2's file already, without closing: income, named by the source
  // account.
  EXPECT_EQ(Stored(2),
            (AccountLedger{{"1997年 3月 5日", "資金移動", "口座移動", "A銀行から", 20000, 0, 0}}));
  EXPECT_TRUE(model.DateBoxVisible());  // straight on to the next entry
}

TEST_F(AccountEditorModelTest, AFullCashDayIsReportedOnceAndTheAmountStays) {
  // A 3/5 day record filled to kMaxDayEntries leaves no room in the cash day for the mirror of a
  // 現金へ transfer.
  DayRecord full;
  full.entryCount = kMaxDayEntries;
  ASSERT_TRUE(WriteDayRecord(dir_.path(), {1997, 3, 5}, full).ok());
  Store(1, {{"1997年 3月 5日", "資金移動", "現金へ", "", 0, 0, 0}});
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  dialogs_.amounts.push_back(3000);
  // Editing the expense cell asks the queued 3000. The mirror cannot go into the full day, so one
  // 入力エラー！！ is shown, yet the grid keeps 3000.
  model.EditCell(1, kAccountExpenseColumn);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "入力エラー！！");
  EXPECT_EQ(model.GridText(1, 6), "      3,000");
}

// The entry is an expense of 500. Its income cell asks nothing, while its expense cell starts the
// dialog from 500.
TEST_F(AccountEditorModelTest, ARowTakesAnAmountOnlyOnItsOwnSide) {
  Store(1, {Entry("1997年 3月 5日", "", 0, 500)});
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  model.EditCell(1, kAccountIncomeColumn);
  EXPECT_TRUE(dialogs_.amountCalls.empty());
  dialogs_.amounts.push_back(0);
  model.EditCell(1, kAccountExpenseColumn);
  EXPECT_EQ(dialogs_.InitialAmounts(), std::vector<int64_t>{500});  // an entry starts from its cell
  // An answer of 0 leaves the expense cell empty and the balance at 0.
  EXPECT_EQ(model.GridText(1, 6), "");
  EXPECT_EQ(model.GridText(1, 7), "         0");
}

// Three entries (income 10000, expense 3000, income 500) let the test follow the running balances
// through a move.
TEST_F(AccountEditorModelTest, RedatingMovesTheEntryWithItsItemsAndAmounts) {
  Store(1, {Entry("1997年 3月 1日", "a", 10000), Entry("1997年 3月 5日", "b", 0, 3000),
            Entry("1997年 3月20日", "c", 500)});
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  // Opening an existing entry's date shows its date as eight digits, selected so typing replaces
  // it.
  model.EditCell(3, 1);
  EXPECT_EQ(model.DateText(), "19970320");
  EXPECT_TRUE(model.DateTextSelected());
  // 3/20 redated to 3/1 goes after the existing 3/1 entry, to row 2. Balances become 10000,
  // 10000+500=10500 and 10500-3000=7500, and rows are renumbered 1 to 3.
  model.AcceptDate("19970301");

  EXPECT_EQ(model.Cursor().Row(), 2);
  EXPECT_EQ(Minors(model), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(model.GridText(2, 1), "1997年 3月 1日");
  EXPECT_EQ(model.GridText(2, 5), "        500");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(model.GridText(r, 0), PadLeft(std::to_string(r), 3));
  EXPECT_EQ(model.GridText(1, 7), "    10,000");
  EXPECT_EQ(model.GridText(2, 7), "    10,500");
  EXPECT_EQ(model.GridText(3, 7), "     7,500");
  EXPECT_FALSE(model.List(CashList::kMajor).visible);  // no sequence: nothing more opens
}

// 1997/2/29 is no calendar day: one exclamation message, the box stays open and no entry is added.
TEST_F(AccountEditorModelTest, AnImpossibleDateIsRefusedAndTheBoxStays) {
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  model.EditCell(1, 1);
  model.AcceptDate("19970229");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "入力エラー！！");
  EXPECT_EQ(dialogs_.messages[0].icon, Dialogs::Icon::kExclamation);
  EXPECT_TRUE(model.DateBoxVisible());
  EXPECT_EQ(model.EntryCount(), 0);
}

TEST_F(AccountEditorModelTest, DeletingAsksFirstAndMovesTheLaterEntriesUp) {
  StoreTen();
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();

  // No answer is queued, so ScriptedDialogs answers Cancel and the ten entries stay. Column 0 of a
  // selection asks before deleting.
  model.SelectRows(3, 5);
  model.EditCell(3, 0);  // answered Cancel
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "指定されたデータを削除します。");
  EXPECT_EQ(dialogs_.messages[0].title, "データの削除");
  EXPECT_EQ(dialogs_.messages[0].buttons, Dialogs::Buttons::kOkCancelSafe);  // Enter keeps them
  EXPECT_EQ(model.EntryCount(), 10);

  // With OK queued, rows 3..5 go. Seven entries of 100 leave a balance of 700 on row 7, the file
  // is written at once with count 7, and the cursor returns to row 1, column 0.
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  model.SelectRows(3, 5);
  model.EditCell(3, 0);
  EXPECT_EQ(Minors(model), (std::vector<std::string>{"1", "2", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(model.GridText(7, 0), "  7");
  EXPECT_EQ(model.GridText(7, 7), "       700");
  EXPECT_EQ(session_.accountCounts[0], 7);  // written at once
  EXPECT_EQ(model.Cursor().Row(), 1);
  EXPECT_EQ(model.Cursor().Column(), 0);

  // A selection running past the last entry deletes up to the last entry only.
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  // Only entries 6 and 7 exist in 6..12, so minors "9" and "10" go and five entries remain.
  model.SelectRows(6, 12);
  model.EditCell(6, 0);
  EXPECT_EQ(Minors(model), (std::vector<std::string>{"1", "2", "6", "7", "8"}));
}

TEST_F(AccountEditorModelTest, TheGridKeepsTheLastEntryInView) {
  // 20 entries with 15 visible rows: the first visible row is 20-15+1=6, and GridRows is 20
  // entries plus one blank row, giving 21.
  AccountLedger ledger;
  for (int i = 0; i < 20; ++i) ledger.push_back(Entry("1997年 3月 1日"));
  Store(1, ledger);
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  EXPECT_EQ(model.Cursor().FirstVisibleRow(), 6);
  EXPECT_EQ(model.GridRows(), 21);
  model.EditCell(20, 1);
  // The redated entry moves to row 1, yet the first visible row stays 6.
  model.AcceptDate("19970101");  // moved to row 1, yet the last entry stays in view
  EXPECT_EQ(model.Cursor().Row(), 1);
  EXPECT_EQ(model.Cursor().FirstVisibleRow(), 6);
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  // Deleting 10 entries leaves 10. GridRows falls to the 15 visible rows, and the view starts at
  // row 1.
  model.SelectRows(1, 10);
  model.EditCell(1, 0);
  EXPECT_EQ(model.Cursor().FirstVisibleRow(), 1);
  EXPECT_EQ(model.GridRows(), 15);
}

TEST_F(AccountEditorModelTest, SwitchingAccountsSavesTheShownOne) {
  Store(2, {Entry("1997年 3月 9日", "B")});
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  // A new entry on 3/5 is dated, then the sequence is cancelled, leaving a dated entry with empty
  // items in account 1.
  model.EditCell(1, 1);
  model.AcceptDate("19970305");
  model.CancelDate();

  // SelectAccount takes a 0-based menu index: index 1 shows account 2, and index 0 brings back
  // account 1 with its saved entry.
  model.SelectAccount(1);
  EXPECT_EQ(model.Account(), 2);
  EXPECT_EQ(model.CheckedAccountItem(), 1);
  EXPECT_EQ(model.AccountLabel(), "B銀行");
  EXPECT_EQ(Minors(model), std::vector<std::string>{"B"});
  model.SelectAccount(0);
  ASSERT_EQ(model.EntryCount(), 1);
  EXPECT_EQ(model.GridText(1, 1), "1997年 3月 5日");
  model.CloseAccountEditor();

  // The editor reopens on the account last shown.
  AccountEditorModel reopened(session_, dialogs_);
  // shownAccount is set before opening, and the reopened model shows account 2.
  session_.shownAccount = 2;
  reopened.OpenAccountEditor();
  EXPECT_EQ(reopened.AccountLabel(), "B銀行");
}

TEST_F(AccountEditorModelTest, AFullAccountTakesNoNewEntry) {
  // A ledger at kMaxLedgerEntries (999). GridRows' last row is the blank row after it.
  Store(1, AccountLedger(kMaxLedgerEntries, Entry("1997年 3月 1日")));
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  // Entering the blank row refuses with one message, and neither the date box nor a sequence
  // starts.
  model.EditCell(model.GridRows(), 1);
  EXPECT_FALSE(model.DateBoxVisible());
  EXPECT_FALSE(model.EntrySequenceActive());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "９９９件までしか入力できません");
  // InsertEntry reports the refusal as row 0 and leaves the count at 999.
  EXPECT_EQ(model.InsertEntry({1997, 3, 2}), 0);
  EXPECT_EQ(model.EntryCount(), kMaxLedgerEntries);
  // Opened, the last entry is the bottom visible row.
  EXPECT_EQ(model.Cursor().FirstVisibleRow(), kMaxLedgerEntries - kAccountGridVisibleRows + 1);
}

// A full disk: the editor keeps the new entry and stays open, the files and the count stay as
// they were, and with room again the entry is saved where the next start finds it.
TEST_F(AccountEditorModelTest, AnEntryThatCannotBeSavedStaysOnTheOpenEditor) {
  // The directory listing taken here is compared after each failed leave, to show no file was
  // added, removed or changed.
  Store(1, {Entry("1997年 3月 1日", "1"), Entry("1997年 3月 2日", "2"), Entry("1997年 3月 3日", "3")});
  const auto files = DirectoryFiles(dir_.path());
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  // Row 4 is the blank row after three entries. Enter twice takes the highlighted major and
  // middle, then the minor item finishes the entry, and CancelDate ends the sequence.
  model.EditCell(4, 1);
  model.AcceptDate("19970314");
  model.ListKeyPressed(CashList::kMajor, ListKey::kEnter);
  model.ListKeyPressed(CashList::kMiddle, ListKey::kEnter);
  model.AcceptMinorItem("スーパー");
  model.CancelDate();

  // Each way of leaving returns whether the editor let go. Switching counts as leaving only if
  // account 2 is now shown.
  struct Way {
    const char* name;
    std::function<bool(AccountEditorModel&)> leave;
  };
  const Way ways[] = {
      {"closing", [](AccountEditorModel& m) { return m.CloseAccountEditor(); }},
      {"switching",
       [](AccountEditorModel& m) {
         m.SelectAccount(1);
         return m.Account() == 2;
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // A FaultyWriter set to fail is installed for each way and removed afterwards, so the next way
    // and the final close write through the normal path.
    FaultyWriter full(1, FaultyWriter::Fault::kFail);
    session_.writer = &full;
    const size_t before = dialogs_.messages.size();
    EXPECT_FALSE(way.leave(model));
    EXPECT_EQ(session_.CurrentScreen, ScreenId::kAccountEditor);
    EXPECT_EQ(model.Account(), 1);
    ASSERT_EQ(dialogs_.messages.size(), before + 1);
    const std::string& told = dialogs_.messages.back().text;
    // The message starts with the quoted account name and the save-failed text, and contains
    // kUnsavedKeptMessage. The new entry stays on screen, while the session count and the files
    // stay as before.
    EXPECT_EQ(told.rfind("「A銀行」のデータを保存できませんでした。", 0), 0u) << told;
    EXPECT_NE(told.find(kUnsavedKeptMessage), std::string::npos) << told;
    EXPECT_EQ(Minors(model), (std::vector<std::string>{"1", "2", "3", "スーパー"}));
    EXPECT_EQ(session_.accountCounts[0], 3);
    EXPECT_EQ(DirectoryFiles(dir_.path()), files);
    session_.writer = nullptr;
  }

  // With the normal writer back, closing saves: the session count and the count scanned from disk
  // both become 4, with the new entry last.
  EXPECT_TRUE(model.CloseAccountEditor());
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
  EXPECT_EQ(session_.accountCounts[0], 4);
  SlotScan scan;
  ASSERT_TRUE(ScanAccountCount(dir_.path(), 1, &scan).ok());
  EXPECT_EQ(scan.count, 4);
  EXPECT_EQ(Stored(1)[3].minorItem, "スーパー");
}

// A count that ran onto the end marker (an entry counted but never written) shows no "EOF" row:
// the ledger ends at the marker and the count follows it.
TEST_F(AccountEditorModelTest, AnEndMarkerIsNeverShownAsAnEntry) {
  Store(1, {Entry("1997年 3月 1日", "1"), Entry("1997年 3月 2日", "2"), Entry("1997年 3月 3日", "3")});
  // A session count of 4 over a file holding three entries and its end marker.
  session_.accountCounts[0] = 4;
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  // The load stops at the marker: three entries, a blank row 4, and the session count corrected to
  // 3.
  EXPECT_EQ(model.EntryCount(), 3);
  EXPECT_EQ(model.GridText(4, 2), "");
  EXPECT_EQ(session_.accountCounts[0], 3);
}

TEST_F(AccountEditorModelTest, RenamedAccountsReachTheLabelMenuAndList) {
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  // Renaming account 1 in the master names, then AccountNamesChanged, refreshes the label, menu
  // item 0 and item 0 of the account list.
  session_.master.accountNames[0] = "C信金";
  model.AccountNamesChanged();
  EXPECT_EQ(model.AccountLabel(), "C信金");
  EXPECT_EQ(model.AccountMenu()[0], "C信金");
  EXPECT_EQ(model.List(CashList::kAccount).items[0], "C信金");
}

// ---- export ----

class AccountExportTest : public AccountEditorModelTest {
 protected:
  // Two March entries (the second with unspaced date text) and one April entry give range tests
  // something to include and to leave out.
  void StoreMixed() {
    Store(1, {{"1997年 3月 1日", "給料", "本給", "", 250000, 0, 0},
              {"1997年3月5日", "資金移動", "現金へ", "", 0, 30000, 0},
              {"1997年 4月10日", "車両費", "燃料", "ガソリン", 0, 300000, 0}});
  }
  // Reads out.txt back as raw bytes in a string, so the encoding is compared exactly.
  std::string Written() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(dir_.path() / "out.txt", &bytes).ok());
    return {bytes.begin(), bytes.end()};
  }
  static std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
  }
};

TEST_F(AccountExportTest, TheWholeLedgerIsWrittenAsTheFixture) {
  StoreMixed();
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  // Opening the range box asks for focus on its start box.
  model.OpenExportRange(ExportDestination::kFile);
  EXPECT_EQ(model.TakeFocusRequest(), kFocusRangeStart);
  dialogs_.fileNames.push_back((dir_.path() / "out.txt").string());
  // ExportAll closes the box and asks one save dialog with two filters, Text File preselected at
  // index 1, and extension TXT. The bytes must match the reference file, with no message.
  model.ExportAll();
  EXPECT_FALSE(model.RangeBoxVisible());
  ASSERT_EQ(dialogs_.saveCalls.size(), 1u);
  EXPECT_EQ(dialogs_.saveCalls[0].title, "ファイル出力");
  EXPECT_EQ(dialogs_.saveCalls[0].filters,
            (std::vector<std::string>{"All Files (*.*)", "Text File (*.TXT)"}));
  EXPECT_EQ(dialogs_.saveCalls[0].preselected, 1);
  EXPECT_EQ(dialogs_.saveCalls[0].extension, "TXT");
  EXPECT_EQ(Written(), Text(Fixture("ledger_all.txt")));
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(AccountExportTest, AnEmptyLedgerWritesItsFrameOnly) {
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  model.OpenExportRange(ExportDestination::kFile);
  dialogs_.fileNames.push_back((dir_.path() / "out.txt").string());
  // An empty ledger still writes the report's frame, as the reference file holds it.
  model.ExportAll();
  EXPECT_EQ(Written(), Text(Fixture("empty_ledger.txt")));
}

TEST_F(AccountExportTest, ARangeTakesItsDatesInGridOrder) {
  StoreMixed();
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  // March covers two rows. The second keeps the stored text "1997年3月5日" as the grid shows it. A
  // start after the end gives no rows.
  const AccountReport march = model.Report(19970301, 19970331);
  ASSERT_EQ(march.rows.size(), 2u);
  EXPECT_EQ(march.rows[1][1], "1997年3月5日");
  EXPECT_TRUE(model.Report(19970401, 19970301).rows.empty());

  model.OpenExportRange(ExportDestination::kFile);
  dialogs_.fileNames.push_back((dir_.path() / "out.txt").string());
  // The April range holds one entry, giving six file lines. The written bytes equal
  // AccountExportFileBytes of the same report.
  model.ExportRange("19970401", "19970430");
  const std::vector<std::string> lines = AccountExportFileLines(model.Report(19970401, 19970430));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(Written(), AccountExportFileBytes(model.Report(19970401, 19970430)));
}

TEST_F(AccountExportTest, AnImpossibleRangeIsRefusedAndTheBoxStays) {
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  model.OpenExportRange(ExportDestination::kFile);
  struct Case {
    const char* start;
    const char* end;
    const char* message;
    FocusTarget focus;
  };
  // 2/30 fails the start, month 13 fails the end, and an empty start fails the start. Each case
  // shows its own message and sends the focus to the box at fault.
  const Case cases[] = {
      {"19970230", "19970331", "開始年月日入力エラー！！", kFocusRangeStart},
      {"19970301", "19971301", "終了年月日入力エラー！！", kFocusRangeEnd},
      {"", "19970331", "開始年月日入力エラー！！", kFocusRangeStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dialogs_.messages.clear();
    model.ExportRange(c.start, c.end);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, c.message);
    EXPECT_EQ(dialogs_.messages[0].icon, Dialogs::Icon::kExclamation);
    EXPECT_EQ(model.TakeFocusRequest(), c.focus);
    // After each refusal the box stays open, and no save dialog has been asked by the end.
    EXPECT_TRUE(model.RangeBoxVisible());
  }
  EXPECT_TRUE(dialogs_.saveCalls.empty());
  model.CancelExport();
  EXPECT_FALSE(model.RangeBoxVisible());
}

TEST_F(AccountExportTest, AFileThatCannotBeWrittenIsReported) {
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  model.OpenExportRange(ExportDestination::kFile);
  // The chosen path is in a folder that does not exist, so writing fails and the message starts
  // with ファイルに書き込めませんでした。.
  dialogs_.fileNames.push_back((dir_.path() / "no-such-folder" / "out.txt").string());
  model.ExportAll();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.rfind("ファイルに書き込めませんでした。", 0), 0u);
}

TEST_F(AccountExportTest, ThePrintoutUsesTheReportFontsAndColumns) {
  Store(1, {Entry("1997年 3月 1日", "", 100)});
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  model.OpenExportRange(ExportDestination::kPrinter);
  model.ExportAll();
  // The entry row as the grid shows it. Its balance is 100, the single income.
  const AccountGridRow row = {"  1", "1997年 3月 1日", "食費", "外食",
                              "",    "        100",    "",     "       100"};
  // ScriptedDialogs records printing as text commands. The expected run is: a frame line, the
  // account name in the large bold font, the header, a gap, one entry line, the closing lines, and
  // "end".
  const std::vector<std::string> expected = {"font Terminal 10 underline",
                                             "line 0 ",
                                             "font Terminal 16 bold underline",
                                             "line 30 A銀行         ",
                                             "font Terminal 10 underline",
                                             "line 0 ",
                                             std::string("line 15 ") + kAccountPrintHeader,
                                             "move 50",
                                             "line 15 " + AccountExportLine(row) + " ",
                                             "line 0 ",
                                             "font Terminal 12 bold underline",
                                             "font Terminal 10 underline",
                                             "line 0 ",
                                             "end"};
  EXPECT_EQ(dialogs_.printed, expected);
}

TEST_F(AccountExportTest, WithoutAPrinterThePrintoutCanBecomeAPdf) {
  // With no printer, the printer-error message is answered OK and a file name is queued. The
  // printout goes to ledger.pdf and still ends with "end".
  dialogs_.printerAvailable = false;
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  model.OpenExportRange(ExportDestination::kPrinter);
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  dialogs_.fileNames.push_back("ledger.pdf");
  model.ExportAll();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.rfind("プリンタが異常です.", 0), 0u);
  EXPECT_EQ(dialogs_.pdfPaths, std::vector<std::string>{"ledger.pdf"});
  EXPECT_EQ(dialogs_.printed.back(), "end");
}

TEST_F(AccountExportTest, CsvHoldsTheShownAccountInTheChosenEncoding) {
  StoreMixed();
  session_.master.accountNames[0] = "三井住友";
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  model.OpenExportRange(ExportDestination::kCsv);
  EXPECT_TRUE(model.RangeBoxVisible());
  dialogs_.fileNames.push_back((dir_.path() / "out.txt").string());
  // File type 1 picks the second filter, Shift-JIS. The March range is written as CP932 with dates
  // as yyyy-mm-dd and the account name in every row.
  dialogs_.fileTypes.push_back(1);
  model.ExportRange("19970301", "19970331");
  EXPECT_FALSE(model.RangeBoxVisible());
  ASSERT_EQ(dialogs_.saveCalls.size(), 1u);
  EXPECT_EQ(dialogs_.saveCalls[0].title, "CSV出力");
  EXPECT_EQ(dialogs_.saveCalls[0].filters,
            (std::vector<std::string>{"CSV UTF-8 BOM付き (*.csv)", "CSV Shift-JIS (*.csv)"}));
  EXPECT_EQ(dialogs_.saveCalls[0].preselected, 0);
  EXPECT_EQ(dialogs_.saveCalls[0].extension, "csv");
  // A range suggests the name account_start-end.csv. ExportAll below suggests the account name
  // alone.
  EXPECT_EQ(dialogs_.saveCalls[0].suggestedName, "三井住友_19970301-19970331.csv");
  EXPECT_EQ(Written(), EncodeCp932("日付,口座,大分類,中分類,小分類,収入,支出\r\n"
                                   "1997-03-01,三井住友,給料,本給,,250000,0\r\n"
                                   "1997-03-05,三井住友,資金移動,現金へ,,0,30000\r\n"));

  model.OpenExportRange(ExportDestination::kCsv);
  dialogs_.fileNames.push_back((dir_.path() / "out.txt").string());
  // No file type is queued, and the output is UTF-8 with a BOM, the preselected index 0. All three
  // entries appear, the 4/10 row included.
  model.ExportAll();
  EXPECT_EQ(dialogs_.saveCalls.back().suggestedName, "三井住友.csv");
  EXPECT_EQ(Written(), "\xEF\xBB\xBF日付,口座,大分類,中分類,小分類,収入,支出\r\n"
                       "1997-03-01,三井住友,給料,本給,,250000,0\r\n"
                       "1997-03-05,三井住友,資金移動,現金へ,,0,30000\r\n"
                       "1997-04-10,三井住友,車両費,燃料,ガソリン,0,300000\r\n");
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(AccountExportTest, CsvRefusesAStartAfterTheEnd) {
  StoreMixed();
  AccountEditorModel model(session_, dialogs_);
  model.OpenAccountEditor();
  model.OpenExportRange(ExportDestination::kCsv);
  // The open request from the range box is taken first, so the next request seen is the one the
  // refusal makes.
  model.TakeFocusRequest();
  // A start after the end is refused as an end-date error, with the focus on the end box and no
  // save dialog.
  model.ExportRange("19970331", "19970301");
  EXPECT_EQ(dialogs_.MessageTexts(), (std::vector<std::string>{"終了年月日入力エラー！！"}));
  EXPECT_TRUE(model.RangeBoxVisible());
  EXPECT_EQ(model.TakeFocusRequest(), kFocusRangeEnd);
  EXPECT_TRUE(dialogs_.saveCalls.empty());
}

// A transfer row and its mirror, in the cash day or in the other account, reach the files
// together or not at all, whichever write fails and wherever the process stops; a failure names
// the files and takes the amount back.
TEST(AccountTransferFaultTest, TheRowAndItsMirrorAreWrittenAllOrNothing) {
  // Each case names the row whose amount is entered and the files that must change together.
  struct Case {
    const char* name;
    int row;
    std::vector<std::string> files;
  };
  // Row 1 is a 現金へ transfer mirrored into the March 1997 month file. Row 2 is a transfer to B銀行
  // mirrored into account 2.
  const Case cases[] = {
      {"cash", 1, {AccountFileName(1), MonthFileName(1997, 3)}},
      {"account", 2, {AccountFileName(1), AccountFileName(2)}},
  };
  const AccountLedger stored = {{"1997年 3月 5日", "資金移動", "現金へ", "", 0, 0, 0},
                                {"1997年 3月 6日", "資金移動", "口座移動", "B銀行へ", 0, 0, 0},
                                {"1997年 3月 7日", "食費", "外食", "", 0, 800, 0}};
  // One entry already in the 3/5 day, so the month file exists with content before the run.
  const DayRecord day = [] {
    DayRecord d;
    d.entryCount = 1;
    d.entries[0] = {"食費", "外食", "", 0, 500};
    return d;
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes fresh files into each directory ExpectAllOrNothing gives, matching the counts the
    // session below is built with.
    const auto setUp = [&](const std::filesystem::path& dir) {
      ASSERT_TRUE(SaveAccountLedger(dir, 1, stored).ok());
      ASSERT_TRUE(SaveAccountLedger(dir, 2, {stored[2]}).ok());
      ASSERT_TRUE(WriteDayRecord(dir, {1997, 3, 5}, day).ok());
    };
    // A new session per run, with counts 3 and 1 as setUp stores. It returns the last message
    // shown, or an empty string when the transfer went through without one.
    const auto enter = [&](const std::filesystem::path& dir, FileWriter& writer) {
      Session session;
      session.dataDir = dir;
      session.writer = &writer;
      session.master.accountNames[0] = "A銀行";
      session.master.accountNames[1] = "B銀行";
      session.accountCounts[0] = 3;
      session.accountCounts[1] = 1;
      ScriptedDialogs dialogs;
      AccountEditorModel model(session, dialogs);
      model.OpenAccountEditor();
      // 7000 is entered for the case's row. When the transfer-not-written message appears, the
      // row's expense is back to 0 and account 2's count is unchanged.
      model.ReceiveAmount({c.row, false, 0}, 7000);
      if (dialogs.messages.empty()) return std::string();
      const std::string shown = dialogs.messages.back().text;
      if (shown.find(kTransferNotWrittenMessage) != std::string::npos) {
        EXPECT_EQ(model.Ledger()[c.row - 1].expense, 0);
        EXPECT_EQ(session.accountCounts[1], 1);
      }
      return shown;
    };
    // ExpectAllOrNothing runs setUp and enter under failing writes and stops, and checks that the
    // named files change together or not at all.
    ExpectAllOrNothing(setUp, enter, c.files);
  }
}

}  // namespace
}  // namespace mirubo
