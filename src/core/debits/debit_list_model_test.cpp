/*
 * Tests for DebitListModel in both its kinds. The fixture puts today and the last start on
 * 1997-03-01 with closing day 31, one account 3 with no entries, and card 2 drawing on that
 * account on the 27th with two identical purchases debited on March 27. The tests check the
 * upcoming rows, balances, warnings and summary, the navigation from a row to its editing screen,
 * the start-up setting in the settings file, and the list built from a catch-up report.
 */
#include "debits/debit_list_model.h"

#include <gtest/gtest.h>

#include "debits/debit_editor_model.h"
#include "session/program_settings.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/ledger_date.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

class DebitListModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the last start today and closing day 31, the upcoming window runs from 1997-03-02 to
    // 1997-04-30, as the summary shows.
    home_.Today({1997, 3, 1}).LastStart({1997, 3, 1}).ClosingDay(31).Account(3, "みずほ");
    home_.Card(2, "VISA", 27, "みずほ", 1);
    // Account 3 starts with no entries, so each debit drawn on it takes its balance lower.
    home_.StoreAccount(3, {});
    CardRecord purchase;
    purchase.purchaseDate = "1997年2月3日";
    purchase.majorItem = "食費";
    purchase.middleItem = "外食";
    purchase.amount = 1200;
    purchase.debitDate = "1997年3月27日";
    // Two identical purchases give two rows on March 27.
    home_.StoreCardPurchases(2, {purchase, purchase});
  }

  void SetDebits(const std::vector<ScheduledDebit>& debits) { home_.Debits(debits); }

  TestHousehold home_;
  ScriptedDialogs dialogs_;
};

TEST_F(DebitListModelTest, UpcomingRowsShowTheDebitTheBalanceAfterAndTheWarning) {
  // The day-5 debit has a count of 1, so March 5 is its last posting and April 5 appears as a
  // refused row.
  SetDebits({TestDebit(20, "みずほ", 99, 5000), TestDebit(5, "ミルボ", 1, 300)});
  DebitListModel model(home_.session(), dialogs_, DebitListModel::Kind::kUpcoming);
  model.OpenUpcoming();
  ASSERT_EQ(model.RowCount(), 6);  // 3/5, 3/20, 3/27 twice, 4/5 (its count spent), 4/20
  // Balances build up on the same account: -5,000 after March 20, then -6,200 after the first card
  // purchase.
  const std::vector<std::array<std::string, kDebitListColumns>> expected = {
      {"1", "3月5日(水)", "自動引落 住居/家賃", "300", "現金", "-300",
       "残高がマイナスになります　最後の引落です (回数が0になります)"},
      {"2", "3月20日(木)", "自動引落 住居/家賃", "5,000", "みずほ", "-5,000",
       "残高がマイナスになります"},
      {"3", "3月27日(木)", "カード VISA 食費/外食", "1,200", "みずほ", "-6,200",
       "残高がマイナスになります"},
  };
  for (size_t r = 0; r < expected.size(); ++r) {
    for (int c = 0; c < kDebitListColumns; ++c) {
      SCOPED_TRACE(testing::Message() << r << "," << c);
      EXPECT_EQ(model.GridText(static_cast<int>(r) + 1, c), expected[r][c]);
    }
  }
  // Row 5 is April 5: not debited because no count is left, and with no balance shown.
  EXPECT_EQ(model.GridText(5, 6), "引落されません: 回数が残っていません");
  EXPECT_EQ(model.GridText(5, 5), "");
  // Row 0 gives the header text of the column.
  EXPECT_EQ(model.GridText(0, 5), "引落後の残高");
  EXPECT_TRUE(model.Warned(1));
  // The total leaves out the refused April 5 row: 300+5,000+1,200+1,200+5,000 = 12,700; all six
  // rows carry a warning.
  EXPECT_EQ(model.Summary(),
            "1997年3月2日〜1997年4月30日　6件　引落予定 12,700円　注意 6件");
  EXPECT_TRUE(model.DueSoon());
  EXPECT_EQ(model.TakeFocusRequest(), kFocusGrid);
}

TEST_F(DebitListModelTest, EnterOnARowOpensTheDebitOrTheCardPurchaseOnIt) {
  SetDebits({TestDebit(25, "ミルボ", 99, 100), TestDebit(20, "みずほ", 99, 5000)});
  DebitListModel model(home_.session(), dialogs_, DebitListModel::Kind::kUpcoming);
  model.OpenUpcoming();
  Session& session = home_.session();

  // Row 1 is March 20, the table's second debit; the editor opens with its cursor on row 2 and
  // uses up debitToOpen.
  model.GridEnter(1, 2);  // 3/20: the second debit
  EXPECT_EQ(model.TakeScreenToOpen(), ScreenId::kDebits);
  EXPECT_FALSE(model.TakeScreenToOpen());
  DebitEditorModel editor(session, dialogs_);
  editor.OpenDebitEditor();
  EXPECT_EQ(editor.Cursor().Row(), 2);
  EXPECT_FALSE(session.debitToOpen);
  editor.CloseDebitEditor();

  // Rows run 3/20, 3/25, 3/27, 3/27, so row 4 is the card's second purchase and the place is row
  // 2.
  model.GridEnter(4, 1);  // 3/27: the card's second purchase
  EXPECT_EQ(model.TakeScreenToOpen(), ScreenId::kCardPurchases);
  ASSERT_TRUE(session.placeToOpen);
  EXPECT_EQ(session.placeToOpen->kind, LedgerKind::kCard);
  EXPECT_EQ(session.placeToOpen->number, 2);
  EXPECT_EQ(session.placeToOpen->row, 2);
}

TEST_F(DebitListModelTest, TheStartUpSettingIsStoredInTheProgramsOwnFile) {
  SetDebits({TestDebit(9, "ミルボ", 99, 100)});
  EXPECT_TRUE(UpcomingDebitsAtStartUp(home_.session()));
  DebitListModel model(home_.session(), dialogs_, DebitListModel::Kind::kUpcoming);
  model.OpenUpcoming();
  // From March 1 the limit is March 8, so the 9th is not due soon.
  EXPECT_FALSE(model.DueSoon());  // the 9th is eight days away
  model.SetShowAtStartUp(false);
  EXPECT_FALSE(model.ShowAtStartUp());
  EXPECT_FALSE(UpcomingDebitsAtStartUp(home_.session()));

  // Read-only, nothing is written: the user is told and the box shows the setting as it was.
  home_.session().readOnlyReason = "別のパソコンが使用中";
  model.SetShowAtStartUp(true);
  EXPECT_FALSE(model.ShowAtStartUp());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_FALSE(UpcomingDebitsAtStartUp(home_.session()));
}

TEST_F(DebitListModelTest, TheStartUpListSaysWhatWasPostedAndWhatWasNotAndWhy) {
  SetDebits({TestDebit(1, "みずほ", 99, 5000), TestDebit(1, "閉じた口座", 99, 700)});
  Session& session = home_.session();
  session.master.lastStartDay = 0;  // the last start was the day before
  session.master.lastStartMonth = 3;
  FileChange change(session.dataDir);
  bool changed = false;
  CatchUpReport report;
  // The call returns kRefused, yet the report it filled is still listed below.
  EXPECT_EQ(PostDueDebits(&session, &change, &changed, EarlyLastStartChoice::kRefuse, &report)
                .code(),
            Status::Code::kRefused);
  DebitListModel model(session, dialogs_, DebitListModel::Kind::kPosted);
  model.ShowPosted(report);
  ASSERT_EQ(model.RowCount(), 2);
  EXPECT_EQ(model.GridText(1, 5), "引落済");
  EXPECT_EQ(model.GridText(1, 6), "");
  EXPECT_FALSE(model.Warned(1));
  // The refused debit shows its destination name as stored, although no account has that name.
  EXPECT_EQ(model.GridText(2, 4), "閉じた口座");
  EXPECT_EQ(model.GridText(2, 5), "引落できません");
  EXPECT_EQ(model.GridText(2, 6), "「閉じた口座」という名前の口座がありません");
  EXPECT_TRUE(model.Warned(2));
  // Only the debit that was posted counts toward the 5,000 total; the refusal is counted
  // separately.
  EXPECT_EQ(model.Summary(), "1997年3月1日の起動　2件　引落済 5,000円　引落できません 1件");
}

}  // namespace
}  // namespace mirubo
