/*
 * Tests for ImportPreviewModel that drive it the way a user would: opening a statement file,
 * choosing items from lists by key, ticking rows, switching the target ledger and importing. Each
 * test then checks the grid texts, the captions, the messages shown and the ledger files written.
 * The fixture builds a household with two major items, one account and one card, plus one earlier
 * cash line, カフェ under 食費/外食. Rakuten() writes a three-row CP932 CSV, and each test first opens it
 * through the model. ScriptedDialogs collects the messages shown and gives back the answers queued
 * in it.
 */
#include "import/import_preview_model.h"

#include <gtest/gtest.h>

#include <fstream>

#include "accounts/account_file.h"
#include "session/scripted_dialogs.h"
#include "storage/month_file.h"
#include "storage/text_field.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

class ImportPreviewModelTest : public ::testing::Test {
 protected:
  ImportPreviewModelTest() {
    household_.Today({2026, 12, 14})
        .Major(0, "食費", false, {"食料品", "外食"})
        .Major(1, "日用品", false, {"雑貨"})
        .Account(1, "みずほ")
        .Card(2, "VISA", 10, "みずほ", 1);
    // This is the only ledger history. Its minor item カフェ gives statement rows 1 and 3 the
    // proposal 食費/外食, while ホームセンター matches nothing and is marked 項目なし.
    household_.AddCash({2026, 11, 2}, {"食費", "外食", "カフェ", 0, 500});
  }

  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = household_.path() / name;
    // Binary mode keeps the CP932 bytes and the CR LF line ends exactly as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path Rakuten() {
    // The half-width ｶﾌｪ is expected back as カフェ, because statement rows keep their text in NFKC.
    return Write("statement.csv",
                 EncodeCp932("取引日,入出金(円),残高(円),入出金先内容\r\n"
                             "20261201,-480,1,ｶﾌｪ\r\n"
                             "20261202,-1200,1,ホームセンター\r\n"
                             "20261203,-300,1,ｶﾌｪ\r\n"));
  }

  TestHousehold household_;
  ScriptedDialogs dialogs_;
  // Members are built in declaration order, so the household and the dialogs exist before the
  // model takes them.
  ImportPreviewModel model_{household_.session(), dialogs_};
};

TEST_F(ImportPreviewModelTest, OpensOnTheRowsWithTheirProposalsAndTotals) {
  ASSERT_TRUE(model_.Open(Rakuten()));
  EXPECT_EQ(model_.TargetChoices(), (std::vector<std::string>{"現金", "口座: みずほ",
                                                              "カード: VISA"}));
  EXPECT_EQ(model_.TargetIndex(), 0);
  // Grid rows are addressed from 1: GridText(1, …) reads the first statement row.
  EXPECT_EQ(model_.GridRows(), 3);
  const std::vector<std::string> first = {"1", "2026/12/1", "カフェ", "", "480", "食費",
                                          "外食", "カフェ", "○", ""};
  for (int c = 0; c < kImportGridColumns; ++c) EXPECT_EQ(model_.GridText(1, c), first[c]) << c;
  EXPECT_EQ(model_.GridText(2, kImportMarkColumn), "項目なし");
  // Outgoing total: 480 + 1200 + 300 = 1,980. The one row without items is ホームセンター.
  EXPECT_EQ(model_.TotalsCaption(), "取り込む 3件　入金 0　出金 1,980　項目なし 1件");
  EXPECT_EQ(model_.StatementCaption(), "statement.csv　楽天銀行の明細　3行");
  EXPECT_EQ(model_.TakeFocusRequest(), kFocusGrid);
}

TEST_F(ImportPreviewModelTest, ANonStatementSaysOneLineAndCloses) {
  EXPECT_FALSE(model_.Open(Write("notes.txt", "hello\n")));
  EXPECT_EQ(dialogs_.MessageTexts(),
            std::vector<std::string>{
                "明細のファイルではありません (どの銀行・カードの形式にも当たりません)"});
}

TEST_F(ImportPreviewModelTest, ItemsAreChosenByKeysAndTheTickToggles) {
  ASSERT_TRUE(model_.Open(Rakuten()));
  // Row 2: Enter on the major item, the list's second item, then the middle item.
  model_.GridEnter(2, kImportMajorColumn);
  ASSERT_TRUE(model_.List(CashList::kMajor).visible);
  EXPECT_EQ(model_.List(CashList::kMajor).highlighted, 0);  // a row without items: the first
  model_.ListKeyPressed(CashList::kMajor, ListKey::kDown);
  model_.ListKeyPressed(CashList::kMajor, ListKey::kEnter);
  model_.ListKeyPressed(CashList::kMiddle, ListKey::kEnter);
  EXPECT_EQ(model_.GridText(2, kImportMajorColumn), "日用品");
  EXPECT_EQ(model_.GridText(2, kImportMiddleColumn), "雑貨");
  EXPECT_EQ(model_.GridText(2, kImportMarkColumn), "");
  // The minor item, cut to its field.
  model_.GridEnter(2, kImportMinorColumn);
  ASSERT_TRUE(model_.MinorBoxVisible());
  model_.AcceptMinorItem("ホームセンターで買った棚の板");
  // The kept text is ten full-width characters, 20 bytes in CP932.
  EXPECT_EQ(model_.GridText(2, kImportMinorColumn), "ホームセンターで買っ");
  // Row 3 left out.
  model_.GridEnter(3, kImportTickColumn);
  EXPECT_EQ(model_.GridText(3, kImportTickColumn), "");
  // Only rows 1 and 2 remain ticked: 480 + 1200 = 1,680. No 項目なし count is shown, because row 2 now
  // has items.
  EXPECT_EQ(model_.TotalsCaption(), "取り込む 2件　入金 0　出金 1,680");

  model_.Import();
  EXPECT_TRUE(model_.TakeClose());
  EXPECT_EQ(dialogs_.MessageTexts().back(), "2件を現金に取り込みました。");
  DayRecord day;
  ASSERT_TRUE(ReadDayRecord(household_.path(), {2026, 12, 2}, &day).ok());
  ASSERT_EQ(day.entryCount, 1);
  // The cash line holds income 0 and expense 1200, split from the signed amount -1200.
  EXPECT_EQ(day.entries[0], (CashEntry{"日用品", "雑貨", "ホームセンターで買っ", 0, 1200}));
  ASSERT_TRUE(ReadDayRecord(household_.path(), {2026, 12, 3}, &day).ok());
  // The unticked row writes nothing for its date.
  EXPECT_EQ(day.entryCount, 0);
}

TEST_F(ImportPreviewModelTest, AnotherTargetIsPreviewedAnewAndNothingTickedWritesNothing) {
  ASSERT_TRUE(model_.Open(Rakuten()));
  model_.ChooseTarget(2);
  EXPECT_EQ(model_.Preview().target, (ImportTarget{LedgerKind::kCard, 2}));
  // On a card target the mark column shows each row's debit date.
  EXPECT_EQ(model_.GridText(1, kImportMarkColumn), "引落 2027/1/10");
  model_.ChooseTarget(1);
  // Choosing another target builds the preview again with every row ticked, so one Enter per row
  // unticks all three.
  for (int row = 1; row <= 3; ++row) model_.GridEnter(row, kImportTickColumn);
  model_.Import();
  EXPECT_FALSE(model_.TakeClose());
  EXPECT_EQ(dialogs_.MessageTexts().back(), "取り込む行がありません。何も書いていません");
  // Account 1 still holds no lines, because a refused import writes nothing.
  EXPECT_EQ(household_.session().accountCounts[0], 0);
}

TEST_F(ImportPreviewModelTest, TheNumberColumnDropsRowsAfterAsking) {
  ASSERT_TRUE(model_.Open(Rakuten()));
  // Queue an OK answer for the confirmation that dropping rows asks for.
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  model_.SelectRows(1, 2);
  // Column 0 is the number column; editing it with rows 1 and 2 selected drops them and leaves the
  // 12/3 row.
  model_.EditCell(1, 0);
  EXPECT_EQ(model_.GridRows(), 1);
  EXPECT_EQ(model_.GridText(1, kImportDateColumn), "2026/12/3");
}

}  // namespace
}  // namespace mirubo
