/*
 * Runs statements end to end against a small test household. Each case writes a statement in a
 * shipped or saved preset's columns, builds a preview with BuildImportPreview, and, where it
 * imports, commits through CommitImport and reads the ledger files back. The fixture fixes today
 * in December 2026, names three majors, account 1 and card 1, and leaves account 2 unnamed. The
 * cases cover item proposals, cutting minor items, duplicates found by date, amount and row ID,
 * the limits per day and per file, card debit dates, target words and user presets.
 */
#include "import/statement_import.h"

#include <gtest/gtest.h>

#include "accounts/account_file.h"
#include "cards/card_closing_days.h"
#include "cards/card_file.h"
#include "session/undo.h"
#include "storage/month_file.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

// A Rakuten Bank statement (one signed amount column) of the given rows "date,amount,text".
std::string RakutenBank(const std::vector<std::string>& rows) {
  std::string file = "取引日,入出金(円),残高(円),入出金先内容\n";
  for (const std::string& row : rows) {
    // The second comma ends the amount, and a balance of 0 goes in there: "20261201,-480,x"
    // becomes "20261201,-480,0,x". Text after it, commas included, stays whole.
    const size_t comma = row.find(',', row.find(',') + 1);
    file += row.substr(0, comma) + ",0" + row.substr(comma) + "\n";
  }
  return file;
}

class StatementImportTest : public ::testing::Test {
 protected:
  StatementImportTest() {
    // Account 2 is given no name, and TargetsAndUnusedLedgers relies on that to be refused. Card
    // 1's purchases are debited on the 10th, as the debit dates in the card test show.
    household_.Today({2026, 12, 14})
        .Major(0, "食費", false, {"食料品", "外食"})
        .Major(1, "日用品", false, {"雑貨"})
        .Major(2, "収入", true, {"給与"})
        .Account(1, "みずほ")
        .Card(1, "VISA", 10, "みずほ", 1);
  }

  // EXPECT rather than ASSERT, so a failed read or build still returns whatever preview was made,
  // and the test then fails on its contents.
  ImportPreview Preview(const std::string& file, const ImportTarget& target) {
    Statement statement;
    const Status read = ReadStatement(file, ShippedImportPresets(), "", &statement);
    EXPECT_TRUE(read.ok()) << read.message();
    ImportPreview preview;
    const Status built =
        BuildImportPreview(SearchSourceOf(household_.session()), statement, target, &preview);
    EXPECT_TRUE(built.ok()) << built.message();
    return preview;
  }

  ImportOutcome Import(const ImportPreview& preview) {
    ImportOutcome outcome;
    const Status s = CommitImport(&household_.session(), preview, &outcome);
    EXPECT_TRUE(s.ok()) << s.message();
    return outcome;
  }

  TestHousehold household_;
};

TEST_F(StatementImportTest, ItemsComeFromTheSameStoreElseTheSameWords) {
  household_.AddCash({2026, 11, 2}, {"食費", "外食", "ｽﾀｰﾊﾞｯｸｽ", 0, 500});
  household_.AddCash({2026, 11, 3}, {"食費", "食料品", "スーパー ABC", 0, 900});
  household_.AddCash({2026, 11, 4}, {"日用品", "雑貨", "スーパー ABC", 0, 300});
  household_.AddCash({2026, 10, 1}, {"食費", "食料品", "ABC mart", 0, 300});
  // The first row matches the half-width line only after NFKC. The second becomes "SUPER スーパー
  // ABC", a store not seen before, but it shares words with three lines, and the 4 Nov line is the
  // latest. The third matches "スーパー ABC" exactly, and that store's last line (4 Nov) holds 日用品,
  // not the 食費 of 3 Nov.
  const ImportPreview preview = Preview(
      RakutenBank({"20261201,-480,スターバックス", "20261202,-700,ＳＵＰＥＲ スーパー ＡＢＣ",
                   "20261203,-100,ｽｰﾊﾟｰ ABC", "20261204,-100,どこでもない店"}),
      {LedgerKind::kCash, 0});
  ASSERT_EQ(preview.rows.size(), 4u);
  EXPECT_EQ(preview.rows[0].source, ItemSource::kSameStore);
  EXPECT_EQ(preview.rows[0].middleItem, "外食");
  EXPECT_EQ(preview.rows[1].source, ItemSource::kSameWords);
  EXPECT_EQ(preview.rows[1].middleItem, "雑貨");  // the latest line sharing a word
  EXPECT_EQ(preview.rows[2].source, ItemSource::kSameStore);
  EXPECT_EQ(preview.rows[2].majorItem, "日用品");  // the same store's last items
  EXPECT_EQ(preview.rows[3].source, ItemSource::kNone);
  EXPECT_TRUE(preview.rows[3].majorItem.empty());
}

TEST_F(StatementImportTest, MinorItemIsCutByBytesNeverMidCharacter) {
  // Lengths count two bytes a kana, not UTF-8's three. Ten kana fill the cash field's 20 bytes and
  // the eleventh is dropped. On the card's 12-byte field, A and five kana make 11 bytes, and a
  // sixth kana would make 13.
  const ImportPreview cash = Preview(RakutenBank({"20261201,-1,あいうえおかきくけこさ"}),
                                     {LedgerKind::kCash, 0});
  EXPECT_EQ(cash.rows[0].minorItem, "あいうえおかきくけこ");  // 20 bytes
  const ImportPreview card = Preview(RakutenBank({"20261201,-1,Aあいうえおかきくけ"}),
                                     {LedgerKind::kCard, 1});
  EXPECT_EQ(card.rows[0].minorItem, "Aあいうえお");  // 11 of 12 bytes: the next takes two
}

TEST_F(StatementImportTest, TheSameFileTwiceAddsNothingAndTwinPurchasesStay) {
  const std::string file = RakutenBank(
      {"20261205,-300,コンビニ", "20261205,-300,コンビニ", "20261206,2000,返金"});
  const ImportTarget account{LedgerKind::kAccount, 1};
  const ImportPreview first = Preview(file, account);
  // The two identical purchases do not mark each other. Only the ledger's lines count, so the
  // first preview ticks all three.
  for (const ImportRow& row : first.rows) EXPECT_FALSE(row.duplicate);
  EXPECT_EQ(Import(first).imported, 3);
  // Account N's count sits at index N-1.
  EXPECT_EQ(household_.session().accountCounts[0], 3);
  EXPECT_EQ(UndoNamesOf(household_.path()).undo, "明細の取り込み みずほ 3件");  // one step

  // Each row now finds its own stored line. Every row comes unticked, so the commit is refused and
  // nothing is written.
  const ImportPreview again = Preview(file, account);
  for (const ImportRow& row : again.rows) {
    EXPECT_TRUE(row.duplicate);
    EXPECT_FALSE(row.ticked);
  }
  ImportOutcome outcome;
  EXPECT_EQ(CommitImport(&household_.session(), again, &outcome).code(), Status::Code::kRefused);
  EXPECT_EQ(household_.session().accountCounts[0], 3);

  // A third purchase of the same kind, a day later, is one more than the ledger holds.
  const ImportPreview three = Preview(
      RakutenBank({"20261205,-300,コンビニ", "20261205,-300,コンビニ", "20261206,-300,コンビニ"}),
      account);
  // The two 5 Dec rows take the two stored lines. The 6 Dec row lies within kDuplicateDays of
  // them, but both lines are taken, and the stored 2000 refund has another amount.
  EXPECT_TRUE(three.rows[0].duplicate);
  EXPECT_TRUE(three.rows[1].duplicate);
  EXPECT_FALSE(three.rows[2].duplicate);

  AccountLedger ledger;
  ASSERT_TRUE(LoadAccountLedger(household_.path(), 1, 3, &ledger).ok());
  // Money out is stored as a positive 300 and the refund lands in income. Items are empty because
  // no earlier line proposed any.
  EXPECT_EQ(ledger[0], (AccountRecord{"2026年12月5日", "", "", "コンビニ", 0, 300, 0}));
  EXPECT_EQ(ledger[2].income, 2000);
}

TEST_F(StatementImportTest, DuplicatesNeedTheSameTargetAmountAndNearDate) {
  household_.AddCash({2026, 12, 1}, {"食費", "食料品", "パン屋", 0, 400});
  const ImportPreview preview = Preview(
      RakutenBank({"20261204,-400,ﾊﾟﾝ屋", "20261205,-400,パン屋", "20261201,-401,パン屋"}),
      {LedgerKind::kCash, 0});
  // By date: 1 Dec (another amount), 4 Dec (the line of 1 Dec), 5 Dec (the line is taken).
  EXPECT_FALSE(preview.rows[0].duplicate);
  // 4 Dec is three days after the 1 Dec line, as far as kDuplicateDays allows, and its half-width
  // text does not prevent the match.
  EXPECT_TRUE(preview.rows[1].duplicate);
  EXPECT_FALSE(preview.rows[2].duplicate);
  // The same date and amount into account 1 are no duplicate: only lines in the target's own
  // ledger count.
  const ImportPreview other = Preview(RakutenBank({"20261201,-400,パン屋"}),
                                      {LedgerKind::kAccount, 1});
  EXPECT_FALSE(other.rows[0].duplicate);
}

TEST_F(StatementImportTest, RowIdsSeenBeforeAreDuplicatesWhateverTheText) {
  const std::string first =
      "日付,入出金明細ID,詳細1,詳細2,払出し金額,預入れ金額\n20261202,A1,振替,電気,6543,\n";
  // This format carries its own row ID column, so A1 is kept in kImportedIdsFileName when
  // imported.
  const ImportPreview preview = Preview(first, {LedgerKind::kAccount, 1});
  Import(preview);
  const std::string renamed =
      "日付,入出金明細ID,詳細1,詳細2,払出し金額,預入れ金額\n20261202,A1,振替,でんき,6543,\n"
      "20261202,A2,振替,でんき,6543,\n";
  const ImportPreview again = Preview(renamed, {LedgerKind::kAccount, 1});
  // A1 is found by its ID though its text changed. A2 has the same date and amount but an unseen
  // ID, and it is not marked.
  EXPECT_TRUE(again.rows[0].duplicate);
  EXPECT_FALSE(again.rows[1].duplicate);
}

TEST_F(StatementImportTest, ThirtyCashLinesADayRefuseTheRestByRow) {
  std::vector<CashEntry> day(28, CashEntry{"食費", "食料品", "x", 0, 1});
  household_.StoreCashDay({2026, 12, 3}, day);
  const ImportPreview preview =
      Preview(RakutenBank({"20261203,-10,a", "20261203,-20,b", "20261203,-30,c",
                           "20261204,-40,d"}),
              {LedgerKind::kCash, 0});
  const ImportOutcome outcome = Import(preview);
  EXPECT_EQ(outcome.imported, 3);
  EXPECT_EQ(outcome.refused,
            std::vector<std::string>{"4行目: 2026-12-03 の現金は30件までしか入力できません"});
  DayRecord stored;
  ASSERT_TRUE(ReadDayRecord(household_.path(), {2026, 12, 3}, &stored).ok());
  EXPECT_EQ(stored.entryCount, 30);
  // b becomes the 30th line, index 29, with its 20 as the amount and no items, since no earlier
  // line shares its text.
  EXPECT_EQ(stored.entries[29], (CashEntry{"", "", "b", 0, 20}));
  ASSERT_TRUE(ReadDayRecord(household_.path(), {2026, 12, 4}, &stored).ok());
  EXPECT_EQ(stored.entryCount, 1);
}

TEST_F(StatementImportTest, NineHundredNinetyNineEntriesAFile) {
  household_.StoreAccount(1, AccountLedger(997, AccountRecord{"2026年1月1日", "食費", "", "", 0, 1,
                                                              0}));
  const ImportPreview preview = Preview(
      RakutenBank({"20261201,-1,a", "20261202,-2,b", "20261203,-3,c"}), {LedgerKind::kAccount, 1});
  const ImportOutcome outcome = Import(preview);
  EXPECT_EQ(outcome.imported, 2);
  EXPECT_EQ(outcome.refused, std::vector<std::string>{"4行目: kouza1.dat は999件までしか入力できません"});
  EXPECT_EQ(household_.session().accountCounts[0], 999);
  SlotScan scan;
  ASSERT_TRUE(ScanAccountCount(household_.path(), 1, &scan).ok());
  EXPECT_EQ(scan.count, 999);
}

TEST_F(StatementImportTest, CardPurchasesTakeTheCardsRuleAndShowTheStatementsDate) {
  CardClosingDays closing{};
  // Card 1 (index 0) closes on the 15th. The closing day is committed before the preview so that
  // the debit dates follow it.
  closing[0] = 15;
  FileChange change(household_.path());
  WriteCardClosingDays(&change, closing);
  bool written = false;
  ASSERT_TRUE(CommitSessionChange(household_.session(), change, &written).ok());
  const std::string file =
      "利用日,利用店名・商品名,利用者,支払方法,利用金額,支払手数料,支払総額,1月支払金額\n"
      "2026/11/14,本屋,本人,1回払い,1500,0,1500,1500\n"
      "2026/11/16,花屋,本人,1回払い,800,0,800,800\n";
  ImportPreview preview = Preview(file, {LedgerKind::kCard, 1});
  ASSERT_EQ(preview.rows.size(), 2u);
  // Bought on 14 Nov, on or before the closing day, the first purchase is debited on 10 Dec. The
  // 16 Nov purchase comes after closing and goes to 10 Jan. The statement's 1月支払金額 puts both in
  // January, so only the first gets a differing statementDebitDate.
  EXPECT_EQ(preview.rows[0].debitDate, (Date{2026, 12, 10}));
  EXPECT_EQ(preview.rows[0].statementDebitDate, (Date{2027, 1, 10}));
  EXPECT_EQ(preview.rows[1].debitDate, (Date{2027, 1, 10}));
  EXPECT_EQ(preview.rows[1].statementDebitDate, std::nullopt);
  // With the flag set, the first purchase is stored with the statement's 10 Jan instead of the
  // card's 10 Dec.
  preview.useStatementDebitDates = true;
  Import(preview);
  CardPurchases purchases;
  ASSERT_TRUE(LoadCardPurchases(household_.path(), 1, 2, &purchases).ok());
  EXPECT_EQ(purchases[0], (CardRecord{"2026年11月14日", "", "", "本屋", 1500, "2027年1月10日"}));
  EXPECT_EQ(purchases[1].debitDate, "2027年1月10日");
  SlotScan scan;
  ASSERT_TRUE(ScanCardCount(household_.path(), 1, &scan).ok());
  EXPECT_EQ(scan.count, 2);
}

TEST_F(StatementImportTest, TargetsAndUnusedLedgers) {
  EXPECT_EQ(ParseImportTarget("cash"), (ImportTarget{LedgerKind::kCash, 0}));
  EXPECT_EQ(ParseImportTarget("kouza15"), (ImportTarget{LedgerKind::kAccount, 15}));
  EXPECT_EQ(ParseImportTarget("card3"), (ImportTarget{LedgerKind::kCard, 3}));
  // Refused in turn: a number past 15, no number, zero, a space, cash with a number, and trailing
  // letters.
  for (const char* bad : {"kouza16", "kouza", "card0", "card 1", "cash1", "kouza1x"}) {
    EXPECT_EQ(ParseImportTarget(bad), std::nullopt) << bad;
  }
  Statement statement;
  ASSERT_TRUE(ReadStatement(RakutenBank({"20261201,-1,a"}), ShippedImportPresets(), "",
                            &statement)
                  .ok());
  ImportPreview preview;
  const Status s = BuildImportPreview(SearchSourceOf(household_.session()), statement,
                                      {LedgerKind::kAccount, 2}, &preview);
  // Account 2 has no name in the fixture, so the preview is refused with the account's label.
  EXPECT_EQ(s.code(), Status::Code::kRefused);
  EXPECT_EQ(s.message(), "口座2 は名前がなく、使われていません");
}

TEST_F(StatementImportTest, AUserPresetIsSavedBesideTheDataAndWins) {
  ImportPreset preset;
  preset.name = "楽天銀行";
  preset.header = {"when", "what", "yen"};
  preset.date = {"when"};
  preset.text = {"what"};
  preset.amount = "yen";
  preset.positiveIsIn = true;
  FileChange change(household_.path());
  ASSERT_TRUE(SaveImportPreset(&change, preset).ok());
  bool written = false;
  ASSERT_TRUE(CommitSessionChange(household_.session(), change, &written).ok());
  std::vector<ImportPreset> presets;
  ASSERT_TRUE(LoadImportPresets(household_.path(), &presets).ok());
  // The saved preset shares a shipped preset's name. After loading it stands first and the count
  // equals the shipped list's, so it takes that preset's place instead of being added.
  EXPECT_EQ(presets.front(), preset);
  EXPECT_EQ(presets.size(), ShippedImportPresets().size());
  Statement statement;
  ASSERT_TRUE(ReadStatement("when,what,yen\n2026/12/1,x,-5\n", presets, "", &statement).ok());
  // The user's three columns are read from the loaded list, and with positiveIsIn set the signed
  // -5 stays -5.
  EXPECT_EQ(statement.rows[0].amount, -5);
}

}  // namespace
}  // namespace mirubo
