/*
 * Tests the card-definitions editor's grid text, its box parsers, and StoreCardDefinitions, which
 * writes the master record, the card purchase files and the closing-day file together. The fixture
 * builds three cards in which card n holds n copies of a purchase whose minor item is that card's
 * name. After a store renumbers cards, each file's length and contents therefore show which card
 * it came from. Most tests load drafts from the session's master record, edit or delete rows,
 * store them, and read back the session, the master file and the purchase files. The last test
 * runs one deletion through ExpectAllOrNothing over a test FileWriter.
 */
#include "cards/card_definitions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cards/card_file.h"
#include "storage/faulty_writer_for_test.h"
#include "storage/journal.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

// Every purchase is the same apart from its minor item, which the fixture sets to the card's name,
// so a loaded purchase tells whose file it was read from.
CardRecord Purchase(const char* minor) {
  CardRecord record;
  record.purchaseDate = "1997年3月5日";
  record.majorItem = "食費";
  record.middleItem = "外食";
  record.minorItem = minor;
  record.amount = 1000;
  record.debitDate = "1997年4月27日";
  return record;
}

class CardDefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* names[] = {"VISA", "JCB", "AMEX"};
    for (int n = 1; n <= 3; ++n) {
      // Going by the expectations below, the third argument is the debit day (card 2 shows 20) and
      // the last is the months: (n - 1) % 2 + 1 gives 1, 2, 1 for cards 1 to 3.
      household_.Card(n, names[n - 1], 10 * n, "銀行", (n - 1) % 2 + 1);
      // Card n holds n purchases, so the files tell which card they belong to.
      household_.StoreCardPurchases(n,
                                    CardPurchases(static_cast<size_t>(n), Purchase(names[n - 1])));
    }
  }

  // Uses the session's current entry count for card n, so after a store the file is read under its
  // renumbered count; a failed load fails the test but still returns what was read.
  CardPurchases Load(int n) {
    CardPurchases purchases;
    EXPECT_TRUE(LoadCardPurchases(dir_.path(), n, session_.cardCounts[n - 1], &purchases).ok());
    return purchases;
  }

  TestHousehold household_;
  // These bind into household_, which is declared first and so is built before them, since members
  // initialize in declaration order.
  Session& session_ = household_.session();
  const TempDir& dir_ = household_.dir();
};

TEST_F(CardDefinitionsTest, GridShowsEachCardAsItsRow) {
  const CardDrafts drafts = LoadCardDrafts(session_.master);
  ASSERT_EQ(drafts.size(), 3u);
  // Number and debit-day cells come padded with leading spaces; row 4, past the three cards, is
  // blank.
  EXPECT_EQ(CardCellText(drafts, 2, 0), "  2");
  EXPECT_EQ(CardCellText(drafts, 2, 1), "JCB");
  EXPECT_EQ(CardCellText(drafts, 2, 2), "  20");
  EXPECT_EQ(CardCellText(drafts, 2, 3), "銀行");
  EXPECT_EQ(CardCellText(drafts, 2, 4), "2ｹ月後引落");
  EXPECT_EQ(CardCellText(drafts, 4, 1), "");
}

TEST_F(CardDefinitionsTest, BoxesTakeOnlyTheirRanges) {
  // Blank is refused here, unlike in the closing-day box, where blank means no closing day.
  for (const char* bad : {"0", "32", "a", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseCardDebitDay(bad));
  }
  EXPECT_EQ(ParseCardDebitDay("31"), 31);
  EXPECT_FALSE(ParseCardDebitMonths("3"));
  EXPECT_FALSE(ParseCardDebitMonths("0"));
  EXPECT_EQ(ParseCardDebitMonths("1"), 1);
}

TEST_F(CardDefinitionsTest, ClosingDayBoxTakesADayTheMonthEndOrNothing) {
  const struct {
    const char* text;
    std::optional<int> day;
  } cases[] = {
      {"", 0},           {"  ", 0},           {"15", 15},           {"１５", 15},
      {"15日", 15},      {"1", 1},            {"31", kMonthEndClosingDay},
      {"末", kMonthEndClosingDay},            {"月末", kMonthEndClosingDay},
      {"0", std::nullopt}, {"32", std::nullopt}, {"日", std::nullopt}, {"x", std::nullopt},
  };
  // Blank or spaces give 0, full-width digits and a trailing 日 are taken, and 31, 末 and 月末 all
  // give kMonthEndClosingDay; 0, 32, a lone 日 and other text are refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseCardClosingDay(c.text), c.day);
  }
  // The cell shows 15 as 15日 and the month end as 月末; card 3, left at 0, shows blank.
  CardDrafts drafts = LoadCardDrafts(session_.master);
  drafts[0].closingDay = 15;
  drafts[1].closingDay = kMonthEndClosingDay;
  EXPECT_EQ(CardCellText(drafts, 1, kCardClosingDayColumn), "15日");
  EXPECT_EQ(CardCellText(drafts, 2, kCardClosingDayColumn), "月末");
  EXPECT_EQ(CardCellText(drafts, 3, kCardClosingDayColumn), "");
}

// The closing days stand in a file of their own, and follow their cards when a card before them
// is deleted; a folder where no card has one keeps no such file, so the old program's folder is
// left as it was.
TEST_F(CardDefinitionsTest, ClosingDaysGoWithTheirCardsIntoTheirOwnFile) {
  CardDrafts drafts = LoadCardDrafts(session_.master);
  // Drafts in which no card has a closing day create no closing-day file.
  ASSERT_TRUE(StoreCardDefinitions(&session_, drafts).ok());
  EXPECT_FALSE(fs::exists(dir_ / kCardClosingDaysFileName));

  // With days on cards 2 and 3 the file holds one line per card, in card order.
  drafts[1].closingDay = 20;
  drafts[2].closingDay = 15;
  ASSERT_TRUE(StoreCardDefinitions(&session_, drafts).ok());
  EXPECT_EQ(FileText(dir_ / kCardClosingDaysFileName), "card2=20\ncard3=15\n");

  // The drafts are reloaded with the closing days read back from the file, so the deletion below
  // starts from what was stored.
  drafts = LoadCardDrafts(session_.master, [&] {
    CardClosingDays closing{};
    EXPECT_TRUE(ReadCardClosingDays(dir_.path(), &closing).ok());
    return closing;
  }());
  EXPECT_EQ(drafts[2].closingDay, 15);
  // Deleting row 2 moves card 3 up to card 2: its 15 follows it as card2=15, and no card3 line is
  // left.
  DeleteCardDrafts(&drafts, 2, 2);
  ASSERT_TRUE(StoreCardDefinitions(&session_, drafts).ok());
  EXPECT_EQ(FileText(dir_ / kCardClosingDaysFileName), "card2=15\n");

  // Clearing the one remaining day removes the file again.
  drafts[1].closingDay = 0;
  ASSERT_TRUE(StoreCardDefinitions(&session_, drafts).ok());
  EXPECT_FALSE(fs::exists(dir_ / kCardClosingDaysFileName));
}

TEST_F(CardDefinitionsTest, AnUnreadableClosingDayFileIsRefusedAndLeftAsItIs) {
  // The second line repeats card2 with a value that is not a number: the store is refused as
  // Corrupt naming that line, card 1 keeps its old name, and the file's bytes stay as they were
  // written.
  WriteFileBytes(dir_ / kCardClosingDaysFileName, RawBytes("card2=20\ncard2=abc\n"));
  const MasterRecord before = session_.master;
  CardDrafts drafts = LoadCardDrafts(session_.master);
  drafts[0].name = "NEW";
  const Status s = StoreCardDefinitions(&session_, drafts);
  EXPECT_EQ(s.code(), Status::Code::kCorrupt);
  EXPECT_NE(s.message().find("card_closing_days.txt: 2行目"), std::string::npos) << s.message();
  EXPECT_EQ(session_.master.cards[0], before.cards[0]);
  EXPECT_EQ(FileText(dir_ / kCardClosingDaysFileName), "card2=20\ncard2=abc\n");
}

TEST_F(CardDefinitionsTest, OkStoresRowsAndWritesTheMasterFile) {
  CardDrafts drafts = LoadCardDrafts(session_.master);
  // A new row (origin 0) whose name is longer than kCardNameBytes and whose months are blank.
  drafts.push_back({0, "ダイナースクラブカード", 31, "郵便局", std::nullopt});
  drafts[0].debitDay.reset();  // a blank day keeps the stored one
  ASSERT_TRUE(StoreCardDefinitions(&session_, drafts).ok());

  // Card 1's blank day kept its stored 10, the new card took kDefaultDebitMonths, the file on disk
  // agrees on the count, and card 1's one purchase stayed in place.
  EXPECT_EQ(session_.master.cardCount, 4);
  EXPECT_EQ(session_.master.cards[0].debitDay, 10);
  EXPECT_EQ(session_.master.cards[3].name, "ダイナースク");  // cut to its 12 bytes
  EXPECT_EQ(session_.master.cards[3].debitDay, 31);
  EXPECT_EQ(session_.master.cardDebitMonths[3], kDefaultDebitMonths);
  MasterRecord onDisk;
  ASSERT_TRUE(LoadMasterRecord(dir_.path(), &onDisk).ok());
  EXPECT_EQ(onDisk.cardCount, 4);
  EXPECT_EQ(onDisk.cards[3].accountName, "郵便局");
  EXPECT_EQ(Load(1).size(), 1u);
}

TEST_F(CardDefinitionsTest, ACardDeletedFromTheMiddleKeepsEachCardsPurchasesWithIt) {
  // Card 3 is shown, so after card 2 is deleted the session should show card 2, which now holds
  // the same purchases.
  session_.shownCard = 3;
  CardDrafts drafts = LoadCardDrafts(session_.master);
  DeleteCardDrafts(&drafts, 2, 2);
  ASSERT_EQ(drafts.size(), 2u);
  ASSERT_TRUE(StoreCardDefinitions(&session_, drafts).ok());

  // Old row 3, with debit day 30 and months 1, now stands as card 2.
  EXPECT_EQ(session_.master.cardCount, 2);
  EXPECT_EQ(session_.master.cards[0].name, "VISA");
  EXPECT_EQ(session_.master.cards[1].name, "AMEX");
  EXPECT_EQ(session_.master.cards[1].debitDay, 30);
  EXPECT_EQ(session_.master.cardDebitMonths[1], 1);
  // AMEX's three purchases are now card 2's; card 3 holds nothing and JCB's purchases are gone.
  EXPECT_EQ(session_.cardCounts[1], 3);
  EXPECT_EQ(session_.cardCounts[2], 0);
  const CardPurchases amex = Load(2);
  ASSERT_EQ(amex.size(), 3u);
  EXPECT_EQ(amex[0].minorItem, "AMEX");
  // Card 3's file stays, empty, so that the next start finds every card file it needs.
  EXPECT_EQ(FileBytes(dir_ / "card3.dat"), std::vector<uint8_t>{});
  EXPECT_TRUE(fs::exists(dir_ / "card3.dat"));
  EXPECT_EQ(session_.shownCard, 2);
  EXPECT_EQ(DirectoryFiles(dir_.path()).size(), 4u);  // card1 to card3 and mirubo.dat
}

TEST_F(CardDefinitionsTest, ACardAddedAfterADeletedLastCardStartsWithoutItsPurchases) {
  CardDrafts drafts = LoadCardDrafts(session_.master);
  // Rows 3 to 15 are clipped to the three in use, so only card 3 goes; the new card stored into
  // slot 3 must start with none of card 3's three purchases, while card 2 keeps its two.
  DeleteCardDrafts(&drafts, 3, 15);
  drafts.push_back({0, "DC", 5, "銀行", 1});
  ASSERT_TRUE(StoreCardDefinitions(&session_, drafts).ok());
  EXPECT_EQ(session_.master.cards[2].name, "DC");
  EXPECT_EQ(session_.cardCounts[2], 0);
  EXPECT_EQ(fs::file_size(dir_ / "card3.dat"), 0u);
  EXPECT_EQ(Load(2).size(), 2u);
}

TEST_F(CardDefinitionsTest, AFailedWriteMovesNoFileAndStoresNothing) {
  // A directory where the master file should be makes its write fail.
  fs::create_directory(dir_ / "mirubo.dat");
  const MasterRecord before = session_.master;
  CardDrafts drafts = LoadCardDrafts(session_.master);
  DeleteCardDrafts(&drafts, 1, 1);
  // Deleting row 1 would move cards 2 and 3 down; because the master write fails, nothing moves:
  // the count, card 1 and the entry counts are unchanged, each file still holds its own n
  // purchases, and no journal file is left.
  EXPECT_FALSE(StoreCardDefinitions(&session_, drafts).ok());

  EXPECT_EQ(session_.master.cardCount, 3);
  EXPECT_EQ(session_.master.cards[0], before.cards[0]);
  EXPECT_EQ(session_.cardCounts[0], 1);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const CardPurchases purchases = Load(n);
    ASSERT_EQ(purchases.size(), static_cast<size_t>(n));
    EXPECT_EQ(purchases[0].minorItem, before.cards[n - 1].name);
  }
  EXPECT_FALSE(fs::exists(dir_ / kJournalFileName));
}

// Deleting a card from the middle moves the later cards' purchase files and writes the master
// record together: whichever write fails and wherever the process stops, the files are as before
// or as after, and a failure names them.
TEST(CardDeletionFaultTest, TheFilesAndTheMasterRecordMoveAllOrNothing) {
  // Card i + 1 holds 4 - i purchases, so every file has a different length; deleteSecond sets the
  // session's counts to the same 4, 3, 2, 1.
  const auto setUp = [](const fs::path& dir) {
    MasterRecord master;
    const char* names[] = {"VISA", "JCB", "AMEX", "DC"};
    for (int i = 0; i < 4; ++i) {
      master.cards[i] = {names[i], static_cast<int16_t>(10 + i), "銀行"};
      CardPurchases purchases(static_cast<size_t>(4 - i), Purchase(names[i]));
      ASSERT_TRUE(SaveCardPurchases(dir, i + 1, purchases).ok());
    }
    master.cardCount = 4;
    ASSERT_TRUE(SaveMasterRecord(dir, master).ok());
  };
  // Deletes card 2 in a fresh session over the given writer and returns the status message;
  // ExpectAllOrNothing gets it together with the four files this deletion rewrites.
  const auto deleteSecond = [](const fs::path& dir, FileWriter& writer) {
    Session session;
    session.dataDir = dir;
    session.writer = &writer;
    EXPECT_TRUE(LoadMasterRecord(dir, &session.master).ok());
    session.cardCounts = {4, 3, 2, 1};
    CardDrafts drafts = LoadCardDrafts(session.master);
    DeleteCardDrafts(&drafts, 2, 2);
    const Status s = StoreCardDefinitions(&session, drafts);
    if (s.ok()) {
      EXPECT_EQ(session.master.cardCount, 3);
    }
    return s.message();
  };
  ExpectAllOrNothing(setUp, deleteSecond,
                     {"card2.dat", "card3.dat", "card4.dat", kMasterFileName});
}

}  // namespace
}  // namespace mirubo
