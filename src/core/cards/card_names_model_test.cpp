/*
 * Drives CardNamesModel through the calls a dialog would make. ScriptedDialogs records each
 * message and supplies answers, and a temporary data directory holds the files Ok writes. The
 * fixture starts with one card, VISA debiting on day 27 from A銀行, and two named accounts, so a new
 * card lands on row 2. The tests cover the keyboard-only entry sequence, discarding on close,
 * single-field edits, the closing-day column, deletion with and without pending purchases, and a
 * failed store.
 */
#include "cards/card_names_model.h"

#include <gtest/gtest.h>

#include "cards/card_file.h"
#include "session/scripted_dialogs.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

class CardNamesModelTest : public ::testing::Test {
 protected:
  // One stored card and two named accounts; every test builds its model on this session.
  void SetUp() override {
    session_.dataDir = dir_.path();
    session_.master.accountNames[0] = "A銀行";
    session_.master.accountNames[1] = "B銀行";
    session_.master.cards[0] = {"VISA", 27, "A銀行"};
    session_.master.cardDebitMonths[0] = 1;
    session_.master.cardCount = 1;
  }

  TempDir dir_;
  Session session_;
  ScriptedDialogs dialogs_;
};

TEST_F(CardNamesModelTest, ACardIsEnteredFromTheKeyboardAloneAndStoredOnOk) {
  CardNamesModel model(session_, dialogs_);
  EXPECT_EQ(model.TakeFocusRequest(), kFocusGrid);
  EXPECT_EQ(model.GridText(0, 1), "　　カード名");
  EXPECT_EQ(model.GridText(1, 4), "1ｹ月後引落");

  // Column 3 is ignored: a new card always starts at the name box.
  model.GridEnter(9, 3);  // any blank row: the new card takes row 2
  ASSERT_TRUE(model.NameBoxVisible());
  EXPECT_TRUE(model.EntrySequenceActive());
  EXPECT_EQ(model.NameText(), "");
  EXPECT_EQ(model.Cursor().Row(), 2);
  EXPECT_EQ(model.TakeFocusRequest(), kFocusCardNameText);
  model.AcceptName("ＪＣＢカード");
  EXPECT_EQ(model.GridText(2, 0), "  2");
  ASSERT_TRUE(model.DayBoxVisible());
  EXPECT_EQ(model.DayText(), "");

  // 32 is refused, its message is recorded, and the box stays open for another try.
  model.AcceptDay("32");
  EXPECT_TRUE(model.DayBoxVisible());
  model.AcceptDay("31");
  EXPECT_EQ(model.GridText(2, 2), "  31");
  ASSERT_TRUE(model.AccountList().visible);
  EXPECT_EQ(model.TakeFocusRequest(), kFocusCardAccountList);
  // A銀行, the first named account, is already highlighted, so this call keeps it; Down then moves
  // the highlight to B銀行.
  model.AccountFocused();
  model.AccountKeyPressed(ListKey::kRight);  // keeps the highlight
  model.AccountKeyPressed(ListKey::kDown);
  model.AccountKeyPressed(ListKey::kEnter);
  EXPECT_EQ(model.GridText(2, 3), "B銀行");

  ASSERT_TRUE(model.MonthsBoxVisible());
  // The new draft's months box opens at 2; 3 is refused in the next step.
  EXPECT_EQ(model.MonthsText(), "2");
  model.AcceptMonths("3");
  EXPECT_TRUE(model.MonthsBoxVisible());
  model.AcceptMonths("1");
  EXPECT_EQ(model.GridText(2, 4), "1ｹ月後引落");
  EXPECT_FALSE(model.EntrySequenceActive());
  // One message for each refused entry, in the order they were refused.
  EXPECT_EQ(dialogs_.MessageTexts(),
            (std::vector<std::string>{"入力エラー!!", "１または２しか入力できません"}));

  // Ok writes the new card after VISA both into session_.master and into the master file in the
  // data directory.
  ASSERT_TRUE(model.Ok());
  EXPECT_EQ(session_.master.cardCount, 2);
  EXPECT_EQ(session_.master.cards[1], (CardDefinition{"ＪＣＢカード", 31, "B銀行"}));
  EXPECT_EQ(session_.master.cardDebitMonths[1], 1);
  MasterRecord onDisk;
  ASSERT_TRUE(LoadMasterRecord(dir_.path(), &onDisk).ok());
  EXPECT_EQ(onDisk.cardCount, 2);
}

TEST_F(CardNamesModelTest, ClosingWithoutOkDiscardsANewCard) {
  {
    // The model goes out of scope without Ok, so its second draft never reaches the session.
    CardNamesModel model(session_, dialogs_);
    model.EditCell(2, 1);
    model.AcceptName("DC");
    // Esc after the name ends the sequence but keeps the half-filled draft in the model.
    model.BoxEscape();
    EXPECT_EQ(model.Drafts().size(), 2u);
  }
  EXPECT_EQ(session_.master.cardCount, 1);
}

TEST_F(CardNamesModelTest, AnExistingCardOpensEachBoxWithItsValue) {
  CardNamesModel model(session_, dialogs_);
  // On an existing card the sequence is off, so accepting the name opens no further box.
  model.EditCell(1, 1);
  EXPECT_EQ(model.NameText(), "VISA");
  EXPECT_FALSE(model.EntrySequenceActive());
  model.AcceptName("VISA2");
  EXPECT_FALSE(model.DayBoxVisible());  // outside the sequence one field only
  model.EditCell(1, 2);
  EXPECT_EQ(model.DayText(), "27");
  model.EditCell(1, 4);
  EXPECT_EQ(model.MonthsText(), "1");
  // A key other than Enter on the grid closes the open months box.
  model.GridOtherKey();
  EXPECT_FALSE(model.MonthsBoxVisible());
}

// The closing day has a column of its own, reached by Enter on it and left out of a new card's
// sequence; a wrong entry is named and stays in the box.
TEST_F(CardNamesModelTest, TheClosingDayIsSetOnItsOwnColumnAndStoredOnOk) {
  CardNamesModel model(session_, dialogs_);
  EXPECT_EQ(model.GridText(0, kCardClosingDayColumn), "締め日");
  model.GridEnter(1, kCardClosingDayColumn);
  ASSERT_TRUE(model.ClosingBoxVisible());
  EXPECT_EQ(model.ClosingText(), "");
  EXPECT_EQ(model.TakeFocusRequest(), kFocusCardClosingText);
  // 40 is refused with kCardClosingDayErrorMessage, and the box stays open with the typed 40.
  model.AcceptClosingDay("40");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, kCardClosingDayErrorMessage);
  EXPECT_TRUE(model.ClosingBoxVisible());
  EXPECT_EQ(model.ClosingText(), "40");
  model.AcceptClosingDay("15");
  EXPECT_FALSE(model.ClosingBoxVisible());
  EXPECT_EQ(model.TakeFocusRequest(), kFocusGrid);
  EXPECT_EQ(model.GridText(1, kCardClosingDayColumn), "15日");
  ASSERT_TRUE(model.Ok());
  // Ok also writes the closing-day file, where card 1's day appears as card1=15.
  EXPECT_EQ(FileText(dir_ / kCardClosingDaysFileName), "card1=15\n");

  // A second model reads the closing days back from that file, so the box opens with 15; 末 is
  // accepted and shown as 月末.
  CardNamesModel again(session_, dialogs_);
  again.GridEnter(1, kCardClosingDayColumn);
  EXPECT_EQ(again.ClosingText(), "15");
  again.AcceptClosingDay("末");
  EXPECT_EQ(again.GridText(1, kCardClosingDayColumn), "月末");
}

TEST_F(CardNamesModelTest, DeletingAsksAndMovesLaterCardsUp) {
  session_.master.cards[1] = {"JCB", 10, "A銀行"};
  session_.master.cards[2] = {"AMEX", 5, "B銀行"};
  session_.master.cardCount = 3;
  CardNamesModel model(session_, dialogs_);
  // Only row 2, JCB, is selected, and an OK answer is scripted for the prompt.
  model.SelectRows(2, 2);
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  model.EditCell(2, 0);
  EXPECT_EQ(dialogs_.messages[0].title, "データの削除");
  EXPECT_EQ(dialogs_.messages[0].text, "指定されたデータを削除します。");  // no purchases go
  ASSERT_EQ(model.Drafts().size(), 2u);
  EXPECT_EQ(model.GridText(2, 1), "AMEX");
  // After the delete, the cursor is back at row 1, column 0.
  EXPECT_EQ(model.Cursor().Row(), 1);
  EXPECT_EQ(model.Cursor().Column(), 0);
  ASSERT_TRUE(model.Ok());
  EXPECT_EQ(session_.master.cardCount, 2);
  EXPECT_EQ(session_.master.cards[1].name, "AMEX");
}

TEST_F(CardNamesModelTest, TheDeletePromptNamesThePurchasesNotYetDebited) {
  session_.master.cards[1] = {"JCB", 10, "A銀行"};
  session_.master.cardCount = 2;
  // With today at 1997-3-28, the prompt is expected to count the two purchases debited on 4月10日,
  // 5500 + 1200 = 6,700, and not the one debited on 3月10日.
  session_.TodayDate = {1997, 3, 28};
  ASSERT_TRUE(SaveCardPurchases(dir_.path(), 2,
                                {{"1997年3月1日", "食費", "外食", "", 300, "1997年3月10日"},
                                 {"1997年3月20日", "食費", "外食", "", 5500, "1997年4月10日"},
                                 {"1997年3月21日", "食費", "外食", "", 1200, "1997年4月10日"}})
                  .ok());
  // Card 2's entry count, as StoreCardPurchases records it after a write.
  session_.cardCounts[1] = 3;
  CardNamesModel model(session_, dialogs_);
  model.SelectRows(2, 2);
  model.EditCell(2, 0);  // answered Cancel
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text,
            "指定されたデータを削除します。\n未引落の利用 2 件、合計 ¥6,700も削除されます。");
  // Without an OK answer both cards remain.
  EXPECT_EQ(model.Drafts().size(), 2u);
}

TEST_F(CardNamesModelTest, AFailedWriteKeepsTheDialogAndItsRows) {
  // A directory at mirubo.dat in the data directory is expected to make Ok's write fail; the model
  // keeps its two drafts and the session keeps its one card.
  std::filesystem::create_directory(dir_ / "mirubo.dat");
  CardNamesModel model(session_, dialogs_);
  model.EditCell(2, 1);
  model.AcceptName("DC");
  EXPECT_FALSE(model.Ok());
  EXPECT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(model.Drafts().size(), 2u);
  EXPECT_EQ(session_.master.cardCount, 1);
}

}  // namespace
}  // namespace mirubo
