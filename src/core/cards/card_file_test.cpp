/*
 * Tests the card file's byte layout, its write paths and ComputeDebitDate in a temporary folder.
 * The fixture keeps a per-card count array, card n at index n - 1, which is the shape
 * WriteCardEndMarkers takes. Tests write through CommitGathered or a FileChange and then compare
 * raw file bytes slice by slice, so a change to a field's offset or to where the end marker goes
 * shows up here.
 */
#include "cards/card_file.h"

#include <gtest/gtest.h>

#include <array>

#include "storage/journal.h"
#include "storage/ledger_date.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// Only the items, the amount and the debit date vary; the purchase date and the minor item are
// fixed.
CardRecord Purchase(const char* major, const char* middle, int32_t amount, const char* debit) {
  CardRecord record;
  record.purchaseDate = "1997年3月5日";
  record.majorItem = major;
  record.middleItem = middle;
  record.minorItem = "本";
  record.amount = amount;
  record.debitDate = debit;
  return record;
}

class CardFileTest : public ::testing::Test {
 protected:
  fs::path Card(int n) const { return dir_ / CardFileName(n); }

  // Saves card n, then records the count a fresh scan finds.
  void SaveCard(int n, const CardPurchases& purchases) {
    ASSERT_TRUE(SaveCardPurchases(dir_.path(), n, purchases).ok());
    SlotScan scan;
    ASSERT_TRUE(ScanCardCount(dir_.path(), n, &scan).ok());
    counts_[n - 1] = static_cast<int16_t>(scan.count);
  }

  TempDir dir_;
  std::array<int16_t, kCardCount> counts_{};  // card n at index n - 1
};

TEST_F(CardFileTest, PurchaseLiesAtItsFieldOffsetsInA72ByteSlot) {
  // Writing slot 2 alone makes a two-slot file whose slot 1 is all zero. The slices then check
  // each field at its offset: purchase date 0..15, major 16..27, middle 28..39, minor 40..51, the
  // amount little-endian at 52..55 and the debit date 56..71, with text padded by spaces.
  ASSERT_TRUE(CommitGathered(dir_.path(), [](FileChange* change) {
                return WriteCardRecord(change, 1, 2,
                                       Purchase("食費", "外食", 0x01020304, "1997年4月27日"));
              }).ok());
  const Bytes file = FileBytes(Card(1));
  ASSERT_EQ(file.size(), 2 * kCardSlotSize);
  EXPECT_EQ(SliceBytes(file, 0, kCardSlotSize), Bytes(kCardSlotSize, 0));
  const size_t slot = kCardSlotSize;
  EXPECT_EQ(SliceBytes(file, slot + 0, 16), RawBytes("1997\x94\x4e"
                                                     "3\x8c\x8e"
                                                     "5\x93\xfa    "));
  EXPECT_EQ(SliceBytes(file, slot + 16, 12), RawBytes("\x90\x48\x94\xef        "));
  EXPECT_EQ(SliceBytes(file, slot + 28, 12), RawBytes("\x8a\x4f\x90\x48        "));
  EXPECT_EQ(SliceBytes(file, slot + 40, 12), RawBytes("\x96\x7b          "));  // 本
  EXPECT_EQ(SliceBytes(file, slot + 52, 4), (Bytes{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(SliceBytes(file, slot + 56, 16), RawBytes("1997\x94\x4e"
                                                      "4\x8c\x8e"
                                                      "27\x93\xfa   "));

  CardPurchases loaded;
  ASSERT_TRUE(LoadCardPurchases(dir_.path(), 1, 2, &loaded).ok());
  EXPECT_EQ(loaded[0], CardRecord{});  // a never-written slot reads as an empty purchase
  EXPECT_EQ(loaded[1], Purchase("食費", "外食", 0x01020304, "1997年4月27日"));
}

TEST_F(CardFileTest, SaveEndsRightAfterTheLastPurchaseAndRefusesBeyond999) {
  const CardRecord purchase = Purchase("食費", "外食", 500, "1997年4月27日");
  // Saving five and then two purchases leaves the marker in slot 3, its major item at byte 16 of
  // that slot, and the scan stops there with a count of 2.
  ASSERT_TRUE(SaveCardPurchases(dir_.path(), 2, CardPurchases(5, purchase)).ok());
  ASSERT_TRUE(SaveCardPurchases(dir_.path(), 2, CardPurchases(2, purchase)).ok());
  const Bytes file = FileBytes(Card(2));
  EXPECT_EQ(SliceBytes(file, 2 * kCardSlotSize + 16, 3), RawBytes("EOF"));
  SlotScan scan;
  ASSERT_TRUE(ScanCardCount(dir_.path(), 2, &scan).ok());
  EXPECT_EQ(scan.count, 2);
  EXPECT_TRUE(scan.markerFound);

  // 1000 purchases are refused, and so is a write into slot 1000; the refused write gathers
  // nothing, and the file keeps its bytes.
  EXPECT_EQ(SaveCardPurchases(dir_.path(), 2, CardPurchases(1000, purchase)).code(),
            Status::Code::kRefused);
  FileChange change(dir_.path());
  EXPECT_EQ(WriteCardRecord(&change, 2, 1000, purchase).code(), Status::Code::kRefused);
  EXPECT_TRUE(change.empty());
  EXPECT_EQ(FileBytes(Card(2)), file);
}

TEST(ComputeDebitDateTest, MonthsAheadOnTheCardsDebitDay) {
  const struct {
    int debitDay;
    int months;
    Date purchase;
    Date debit;
  } cases[] = {
      {27, 1, {1997, 3, 5}, {1997, 4, 27}},
      {27, 2, {1997, 3, 5}, {1997, 5, 27}},
      {10, 2, {1997, 11, 20}, {1998, 1, 10}},
      {10, 2, {1997, 12, 1}, {1998, 2, 10}},
      {10, 1, {1997, 12, 31}, {1998, 1, 10}},
      {31, 1, {1997, 1, 15}, {1997, 2, 28}},
      {31, 1, {1996, 1, 15}, {1996, 2, 29}},
      {31, 2, {1997, 2, 1}, {1997, 4, 30}},
      // A 29th or 30th the debit month lacks falls on its last day, like the 31st.
      {30, 1, {1997, 1, 31}, {1997, 2, 28}},
      {29, 2, {1999, 12, 10}, {2000, 2, 29}},
      {29, 2, {2000, 12, 10}, {2001, 2, 28}},
      // Any setting other than one month means two, as the card settings store them.
      {15, 0, {1997, 3, 5}, {1997, 5, 15}},
  };
  // Each case puts its settings on card index 4 of an otherwise default master record; the rows
  // cover the turn of the year, leap and common Februaries, and months set to 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(PlainDateText(c.purchase) + " day " + std::to_string(c.debitDay) + " +" +
                 std::to_string(c.months));
    MasterRecord master;
    master.cards[4].debitDay = static_cast<int16_t>(c.debitDay);
    master.cardDebitMonths[4] = static_cast<int16_t>(c.months);
    EXPECT_EQ(ComputeDebitDate(c.purchase, master, 4), c.debit);
  }
}

TEST_F(CardFileTest, EndMarkersFollowEveryCountAndSkipCountsThatMakeNoSense) {
  // Card 3 has three filler slots but a count of 1, so its marker lands in slot 2; card 4's count
  // of 1001 makes no sense and leaves it untouched; card 5 at kScanSlotLimit is skipped; card 6's
  // 999 puts a marker in slot 1000 of a file that did not exist.
  WriteFileBytes(Card(3), Bytes(3 * kCardSlotSize, 'X'));
  WriteFileBytes(Card(4), Bytes(2 * kCardSlotSize, 'X'));
  const Bytes full(kScanSlotLimit * kCardSlotSize, 'X');
  WriteFileBytes(Card(5), full);
  counts_[2] = 1;
  counts_[3] = 1001;
  counts_[4] = kScanSlotLimit;
  counts_[5] = kMaxLedgerEntries;

  FileChange change(dir_.path());
  EXPECT_EQ(WriteCardEndMarkers(counts_, &change).code(), Status::Code::kCorrupt);
  // The Corrupt status does not stop the other gathered markers from being committed.
  ASSERT_TRUE(CommitFileChange(change).ok());
  SlotScan scan;
  ASSERT_TRUE(ScanCardCount(dir_.path(), 3, &scan).ok());
  EXPECT_EQ(scan.count, 1);
  EXPECT_EQ(FileBytes(Card(4)), Bytes(2 * kCardSlotSize, 'X'));
  // A file of 1000 purchases has no slot for a marker; one of 999 takes it in slot 1000.
  EXPECT_EQ(FileBytes(Card(5)), full);
  EXPECT_EQ(FileBytes(Card(6)).size(), kScanSlotLimit * kCardSlotSize);
  // Files of cards with count 0 now hold a marker in slot 1.
  ASSERT_TRUE(ScanCardCount(dir_.path(), 15, &scan).ok());
  EXPECT_EQ(scan.count, 0);
  EXPECT_TRUE(scan.markerFound);
}

}  // namespace
}  // namespace mirubo
