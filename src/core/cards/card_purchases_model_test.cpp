/*
 * Drives CardPurchasesModel through its public calls against a TestHousehold in a temporary
 * folder. ScriptedDialogs records the messages and supplies the scripted answers and amounts. Each
 * test opens the model on a card, steps through dates, lists, boxes and amounts, and compares the
 * grid text with what Stored reads back from the card file. This checks that each change is
 * written as soon as it is accepted. Further tests cover moving a purchase by redating it,
 * switching cards, deleting rows, renumbered cards, and a write that fails.
 */
#include "cards/card_purchases_model.h"

#include <gtest/gtest.h>

#include "cards/card_closing_days.h"
#include "cards/card_definitions.h"
#include "cards/card_file.h"
#include "session/scripted_dialogs.h"
#include "storage/journal.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

class CardPurchasesModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Today is 1997-11-20. Card 1 is debited on the 10th and card 2 on the 31st, as the labels
    // checked below show. Of the two majors, only 食費 has middle items.
    household_.Today({1997, 11, 20})
        .Major(0, "給料", true)
        .Major(1, "食費", false, {"外食", "米"})
        .Card(1, "VISAゴールド", 10, "A銀行", 2)
        .Card(2, "JCB", 31, "A銀行", 1);
  }

  CardPurchases Stored(int n) {
    CardPurchases purchases;
    // Reads a card file the way the model does, with the session's stored count for that card.
    EXPECT_TRUE(LoadCardPurchases(dir_.path(), n, session_.cardCounts[n - 1], &purchases).ok());
    return purchases;
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  const TempDir& dir_ = household_.dir();
  ScriptedDialogs dialogs_;
};

// A card with a closing day: a purchase after it is debited a month later, and the label says so.
TEST_F(CardPurchasesModelTest, APurchaseAfterTheCardsClosingDayIsDebitedAMonthLater) {
  CardClosingDays closing{};
  // Index 1 is card 2.
  closing[1] = 15;  // JCB: 15日締め、翌月末払い
  FileChange change(dir_.path());
  WriteCardClosingDays(&change, closing);
  bool written = false;
  ASSERT_TRUE(CommitSessionChange(session_, change, &written).ok());
  session_.shownCard = 2;
  CardPurchasesModel model(session_, dialogs_);
  model.OpenCardPurchases();
  EXPECT_EQ(model.CardLabelText(), "JCB(15日締め 引落日:31日)");
  const struct {
    const char* typed;
    const char* debit;
  } cases[] = {{"19971115", "1997年12月31日"}, {"19971116", "1998年1月31日"},
               {"19971216", "1998年2月28日"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Row 1 starts a new purchase in the first case; in later cases it redates that same purchase,
    // so the debit date is read from the row where the cursor lands.
    model.GridEnter(1, 1);
    ASSERT_TRUE(model.DateBoxVisible());
    model.AcceptDate(c.typed);
    EXPECT_EQ(model.GridText(model.Cursor().Row(), kPurchaseDebitDateColumn), c.debit);
    // Hides the date box and passes the key to the base class before the next case.
    model.GridOtherKey();
  }
}

TEST_F(CardPurchasesModelTest, APurchaseIsEnteredFromTheKeyboardAloneAndStoredAtOnce) {
  CardPurchasesModel model(session_, dialogs_);
  model.OpenCardPurchases();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kCardPurchases);
  EXPECT_EQ(model.TakeFocusRequest(), kFocusGrid);
  // The label shows the name shortened and, with no closing day, only the debit day.
  EXPECT_EQ(model.CardLabelText(), "VISAゴー(引落日:10日)");
  EXPECT_EQ(model.CardMenu()[1], "JCB");
  EXPECT_EQ(model.CheckedCardItem(), 0);

  // Any cell past the entries of the empty card starts a purchase on row 1 at its purchase date.
  model.GridEnter(7, 4);
  ASSERT_TRUE(model.DateBoxVisible());
  EXPECT_STREQ(model.DateBoxCaption(), "購入日の入力");
  EXPECT_EQ(model.DateText(), "1997");
  EXPECT_FALSE(model.DateTextSelected());
  model.AcceptDate("19971120");
  // With no closing day, a purchase made on 11/20 is debited on 1998-01-10.
  EXPECT_EQ(model.GridText(1, 6), "1998年1月10日");
  ASSERT_TRUE(model.List(CashList::kMajor).visible);
  // FillExpenseMajors leaves out 給料, which was set up with the flag true.
  EXPECT_EQ(model.List(CashList::kMajor).items, std::vector<std::string>{"食費"});
  EXPECT_EQ(model.TakeFocusRequest(), kFocusMajorList);
  model.ListKeyPressed(CashList::kMajor, ListKey::kEnter);
  // Down, then Enter, picks the second middle item, 米.
  model.ListKeyPressed(CashList::kMiddle, ListKey::kDown);
  model.ListKeyPressed(CashList::kMiddle, ListKey::kEnter);
  ASSERT_TRUE(model.MinorBoxVisible());

  dialogs_.amounts.push_back(5400);
  model.AcceptMinorItem("スーパー");
  // The calculator started from the new purchase's amount of 0 and received the scripted 5400.
  EXPECT_EQ(dialogs_.InitialAmounts(), std::vector<int64_t>{0});
  // The debit date is offered as computed, to be confirmed or changed.
  ASSERT_TRUE(model.DateBoxVisible());
  EXPECT_STREQ(model.DateBoxCaption(), "引落日の入力");
  EXPECT_EQ(model.DateText(), "19980110");
  EXPECT_TRUE(model.DateTextSelected());
  // The amount went into its slot at once.
  EXPECT_EQ(Stored(1)[0].amount, 5400);
  // The offered debit date is replaced by a typed one, which is the date stored.
  model.AcceptDate("19980112");

  // The next purchase waits in the date box.
  ASSERT_TRUE(model.DateBoxVisible());
  EXPECT_EQ(model.Cursor().Row(), 2);
  // Cancelling the next purchase's date box ends the chain without adding a row.
  model.CancelDate();
  EXPECT_FALSE(model.EntrySequenceActive());
  EXPECT_EQ(Stored(1),
            (CardPurchases{{"1997年11月20日", "食費", "米", "スーパー", 5400, "1998年1月12日"}}));
  // The amount is right-aligned with a thousands separator.
  EXPECT_EQ(model.GridText(1, 5), "     5,400");
  model.CloseCardPurchases();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
}

TEST_F(CardPurchasesModelTest, RedatingMovesThePurchaseAndRecomputesItsDebitDate) {
  ASSERT_TRUE(StoreCardPurchases(&session_, 2,
                                 {{"1997年1月15日", "食費", "米", "", 100, "1997年2月28日"},
                                  {"1997年3月1日", "食費", "米", "", 200, "1999年1月1日"}})
                  .ok());
  session_.shownCard = 2;
  CardPurchasesModel model(session_, dialogs_);
  model.OpenCardPurchases();
  EXPECT_EQ(model.CheckedCardItem(), 1);

  model.EditCell(1, 1);
  EXPECT_EQ(model.DateText(), "19970115");
  EXPECT_TRUE(model.DateTextSelected());
  // April 1 sorts after March 1, so the purchase moves to row 2 and its debit date becomes the end
  // of the next month. Editing an existing cell starts no chain, so no list follows.
  model.AcceptDate("19970401");
  EXPECT_EQ(model.Cursor().Row(), 2);
  EXPECT_FALSE(model.List(CashList::kMajor).visible);
  EXPECT_EQ(Stored(2)[1], (CardRecord{"1997年4月1日", "食費", "米", "", 100, "1997年5月31日"}));

  model.EditCell(1, 1);
  // February 30 is rejected with a message, and the box stays open for another try.
  model.AcceptDate("19970230");
  EXPECT_TRUE(model.DateBoxVisible());
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{"入力エラー！！"});
}

TEST_F(CardPurchasesModelTest, SwitchingCardsSavesTheListAndDeletingMovesLaterOnesUp) {
  CardPurchasesModel model(session_, dialogs_);
  model.OpenCardPurchases();
  for (const char* date : {"19970301", "19970302", "19970303"}) {
    model.GridEnter(model.EntryCount() + 1, 1);
    model.AcceptDate(date);
    // Escape leaves the major list, so each purchase keeps only its date.
    model.ListKeyPressed(CashList::kMajor, ListKey::kEscape);
  }
  model.SelectCard(1);
  EXPECT_EQ(model.EntryCount(), 0);
  EXPECT_EQ(model.CardLabelText(), "JCB(引落日:31日)");
  model.SelectCard(0);
  ASSERT_EQ(model.EntryCount(), 3);

  model.SelectRows(1, 2);
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  // Column 0 with rows 1–2 selected asks to delete them. The scripted OK deletes them, leaving the
  // March 3 purchase.
  model.EditCell(1, 0);
  EXPECT_EQ(dialogs_.messages.back().text, "指定されたデータを削除します。");
  ASSERT_EQ(model.EntryCount(), 1);
  EXPECT_EQ(model.GridText(1, 1), "1997年3月3日");
  EXPECT_EQ(Stored(1).size(), 1u);
}

TEST_F(CardPurchasesModelTest, TheShownCardFollowsItsFileWhenTheCardSettingsRenumberThem) {
  ASSERT_TRUE(StoreCardPurchases(&session_, 2,
                                 {{"1997年1月15日", "食費", "米", "JCB", 100, "1997年2月28日"}})
                  .ok());
  session_.shownCard = 2;
  CardPurchasesModel model(session_, dialogs_);
  model.OpenCardPurchases();

  CardDrafts drafts = LoadCardDrafts(session_.master);
  // Deleting definition 1 makes JCB card 1, and its file moves with it. The minor item "JCB"
  // identifies the row after the move.
  DeleteCardDrafts(&drafts, 1, 1);
  ASSERT_TRUE(StoreCardDefinitions(&session_, drafts).ok());
  model.CardsChanged();
  EXPECT_EQ(model.Card(), 1);
  EXPECT_EQ(model.CardLabelText(), "JCB(引落日:31日)");
  ASSERT_EQ(model.EntryCount(), 1);
  EXPECT_EQ(model.GridText(1, 4), "JCB");
}

TEST_F(CardPurchasesModelTest, AListThatCannotBeSavedKeepsTheCardShown) {
  CardPurchasesModel model(session_, dialogs_);
  model.OpenCardPurchases();
  model.GridEnter(1, 1);
  // The replacing write fails: a folder stands where the new file is written.
  std::filesystem::create_directory(dir_ / kReplacementFileName);
  model.AcceptDate("19970301");
  // The failed save after the purchase date gives exactly one message.
  EXPECT_EQ(dialogs_.messages.size(), 1u);
  model.ListKeyPressed(CashList::kMajor, ListKey::kEscape);
  // The list cannot be written, so the switch does not happen and the unsaved purchase stays
  // shown.
  model.SelectCard(1);
  EXPECT_EQ(model.Card(), 1);
  EXPECT_EQ(model.EntryCount(), 1);
  // Closing waits for the list too, and says how to go on.
  EXPECT_FALSE(model.CloseCardPurchases());
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kCardPurchases);
  EXPECT_NE(dialogs_.messages.back().text.find(kUnsavedKeptMessage), std::string::npos);
  std::filesystem::remove(dir_ / kReplacementFileName);
  // With the folder gone, the switch writes card 1 and moves on to card 2.
  model.SelectCard(1);
  EXPECT_EQ(model.Card(), 2);
  EXPECT_EQ(Stored(1).size(), 1u);
  EXPECT_TRUE(model.CloseCardPurchases());
}

}  // namespace
}  // namespace mirubo
