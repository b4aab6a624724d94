/*
 * Tests for the account file routines, run against a temporary directory: each test lays out a
 * file slot by slot with WriteFileBytes, calls the scan, load, save, append or end-marker
 * functions, and checks the raw bytes with FileBytes and SliceBytes or recounts the file with
 * Scan. The fixture's counts_ array stands in for the session's per-account entry counts, which
 * AppendAccountRecord raises and WriteAccountEndMarkers reads. Most tests finish by rescanning, so
 * they check what the next start-up would count, not just what the call returned.
 */
#include "accounts/account_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

#include "storage/journal.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// One 148-byte account slot whose major item is `major` (ASCII), everything else zero.
Bytes Slot(const char* major) {
  // The major item begins at byte 16 of the slot, as the append test below checks, so a major of
  // "EOF" makes an end-marker slot and any other text makes an entry.
  Bytes slot(kAccountSlotSize, 0);
  std::memcpy(slot.data() + 16, major, std::strlen(major));
  return slot;
}

// Joins slots in order; any run of bytes is accepted, so a prebuilt run of 1000 slots can be
// passed as one element.
Bytes Slots(std::initializer_list<Bytes> slots) {
  Bytes bytes;
  for (const Bytes& slot : slots) bytes.insert(bytes.end(), slot.begin(), slot.end());
  return bytes;
}

// Fixed item texts let the append test check their stored bytes at known offsets; the balance is
// left at its default.
AccountRecord Entry(const char* date, int32_t income, int32_t expense) {
  AccountRecord record;
  record.date = date;
  record.majorItem = "食費";
  record.middleItem = "外食";
  record.minorItem = "ランチ";
  record.income = income;
  record.expense = expense;
  return record;
}

class AccountFileTest : public ::testing::Test {
 protected:
  fs::path Account(int n) const { return dir_ / AccountFileName(n); }

  // A failing scan fails the test through EXPECT_TRUE but still returns scan.count, so the
  // caller's own check reports too.
  int Scan(int n, bool* marker = nullptr) {
    SlotScan scan;
    EXPECT_TRUE(ScanAccountCount(dir_.path(), n, &scan).ok());
    if (marker) *marker = scan.markerFound;
    return scan.count;
  }

  TempDir dir_;
  // Zero-initialised, so any account a test leaves alone has count 0 and gets its marker in slot 1
  // from WriteAccountEndMarkers.
  std::array<int16_t, kAccountCount> counts_{};  // account n at index n - 1
};

// Income 0x01020304 stored as 04 03 02 01 shows the amounts are little-endian; the balance set to
// 777 reads back as zero, so appending ignores it.
TEST_F(AccountFileTest, AppendedRecordLiesAtItsFieldOffsetsInA148ByteSlot) {
  WriteFileBytes(Account(1), Slots({Slot("X"), Slot("EOF")}));
  counts_[0] = 1;
  AccountRecord record = Entry("1997年3月5日", 0x01020304, 5);
  record.balance = 777;  // appended entries carry no balance
  ASSERT_TRUE(AppendAccountRecord(dir_.path(), 1, &counts_[0], record).ok());
  EXPECT_EQ(counts_[0], 2);

  const Bytes file = FileBytes(Account(1));
  // Three slots: the old entry, the new entry over the old marker, and the new marker.
  ASSERT_EQ(file.size(), 3 * kAccountSlotSize);
  const size_t slot2 = kAccountSlotSize;
  EXPECT_EQ(SliceBytes(file, slot2 + 0, 16), RawBytes("1997\x94\x4e"
                                                      "3\x8c\x8e"
                                                      "5\x93\xfa    "));
  EXPECT_EQ(SliceBytes(file, slot2 + 16, 12), RawBytes("\x90\x48\x94\xef        "));  // 食費
  EXPECT_EQ(SliceBytes(file, slot2 + 28, 4), RawBytes("\x8a\x4f\x90\x48"));           // 外食
  // The middle item's field is blank-padded through byte 47, just before the minor item at byte
  // 48.
  EXPECT_EQ(file[slot2 + 47], ' ');
  EXPECT_EQ(SliceBytes(file, slot2 + 48, 6), RawBytes("\x83\x89\x83\x93\x83\x60"));  // ランチ
  EXPECT_EQ(SliceBytes(file, slot2 + 68, 4), (Bytes{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(SliceBytes(file, slot2 + 72, 4), (Bytes{5, 0, 0, 0}));
  EXPECT_EQ(SliceBytes(file, slot2 + 76, 4), (Bytes{0, 0, 0, 0}));
  // The end marker follows at once, so the file counts right even if shut-down never comes.
  EXPECT_EQ(SliceBytes(file, 2 * kAccountSlotSize + 16, 3), RawBytes("EOF"));
  EXPECT_EQ(Scan(1), 2);
}

// Fields that are entirely NUL, or blank-filled and then NUL, decode as empty or trimmed text
// without reporting damage.
TEST_F(AccountFileTest, DecodesHandMadeSlotWithNulFilledFields) {
  Bytes slot(kAccountSlotSize, 0);
  const Bytes date = RawBytes("1997\x94\x4e 3\x8c\x8e 5\x93\xfa  ");
  std::copy(date.begin(), date.end(), slot.begin());
  const Bytes major = RawBytes("\x8c\xbb\x8b\xe0    ");  // 現金, blank-filled
  std::copy(major.begin(), major.end(), slot.begin() + 16);
  slot[68] = 0x10;
  // 0x2710 little-endian is 10000; the four 0xff bytes below read as -1 because the expense is a
  // signed 32-bit value.
  slot[69] = 0x27;  // 10000
  slot[72] = 0xff;
  slot[73] = 0xff;
  slot[74] = 0xff;
  slot[75] = 0xff;  // -1
  std::vector<Damage> damage;
  const AccountRecord record = DecodeAccountRecord(slot, RecordPlace{&damage, "kouza1.dat", 1});
  EXPECT_TRUE(damage.empty());
  EXPECT_EQ(record.date, "1997年 3月 5日");
  EXPECT_EQ(record.majorItem, "現金");
  EXPECT_EQ(record.middleItem, "");
  EXPECT_EQ(record.minorItem, "");
  EXPECT_EQ(record.income, 10000);
  EXPECT_EQ(record.expense, -1);
}

// A count ends at the first whole slot holding the marker, at the file's end, or at kScanSlotLimit
// slots, whichever comes first.
TEST_F(AccountFileTest, ScanCountsEntriesBeforeTheMarkerOrTheFileEnd) {
  Bytes partial_sixth;
  for (int i = 0; i < 5; ++i) partial_sixth = Slots({partial_sixth, Slot("X")});
  // Five whole slots plus 100 bytes: the cut-short sixth slot is not counted.
  partial_sixth.resize(partial_sixth.size() + 100, 'X');
  Bytes thousand_without_marker;
  for (int i = 0; i < kScanSlotLimit; ++i) {
    thousand_without_marker.insert(thousand_without_marker.end(), kAccountSlotSize, 'X');
  }
  // In the cut-short case, 200 bytes are one whole 148-byte slot plus 52 bytes; those 52 bytes
  // reach the "EOF" text at 16..18, yet the slot is not whole, so the count is 1 with no marker.
  // With 1001 slots the scan stops at the limit before the marker.
  const struct {
    const char* name;
    Bytes file;
    int count;
    bool marker;
  } cases[] = {
      {"empty file", {}, 0, false},
      {"marker in slot 1", Slot("EOF"), 0, true},
      {"five whole slots and a partial sixth", partial_sixth, 5, false},
      {"stale records after the marker", Slots({Slot("A"), Slot("B"), Slot("EOF"), Slot("C")}), 2,
       true},
      {"marker cut short by the file end", SliceBytes(Slots({Slot("A"), Slot("EOF")}), 0, 200), 1,
       false},
      {"1000 whole slots without marker", thousand_without_marker, 1000, false},
      // The old program appended past 999 entries and wrote its marker after them.
      {"1000 entries, the marker in slot 1001", Slots({thousand_without_marker, Slot("EOF")}),
       1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(Account(3), c.file);
    // Starts at the opposite of the expected value, so a scan that never sets markerFound fails.
    bool marker = !c.marker;
    EXPECT_EQ(Scan(3, &marker), c.count);
    EXPECT_EQ(marker, c.marker);
  }
  SlotScan scan;
  EXPECT_EQ(ScanAccountCount(dir_.path(), 4, &scan).code(), Status::Code::kNotFound);
  // Account 16 lies outside 1..15; account 4 has no file.
  EXPECT_EQ(ScanAccountCount(dir_.path(), 16, &scan).code(), Status::Code::kInvalidArgument);
}

TEST_F(AccountFileTest, AppendFillsSlot999ThenRefusesWithoutWriting) {
  Bytes file;
  // 998 entries plus the marker make 999 slots, one append short of the limit.
  for (int i = 0; i < 998; ++i) {
    const Bytes slot = Slot("X");
    file.insert(file.end(), slot.begin(), slot.end());
  }
  WriteFileBytes(Account(2), Slots({file, Slot("EOF")}));
  counts_[1] = 998;

  ASSERT_TRUE(AppendAccountRecord(dir_.path(), 2, &counts_[1], Entry("1997年3月5日", 0, 100)).ok());
  EXPECT_EQ(counts_[1], 999);
  const Bytes full = FileBytes(Account(2));
  // The entry goes into slot 999 and its marker into slot 1000, filling the file to exactly 1000
  // slots.
  ASSERT_EQ(full.size(), 1000 * kAccountSlotSize);
  EXPECT_EQ(SliceBytes(full, 998 * kAccountSlotSize + 16, 4), RawBytes("\x90\x48\x94\xef"));
  EXPECT_EQ(SliceBytes(full, 999 * kAccountSlotSize + 16, 3), RawBytes("EOF"));
  bool marker = false;
  EXPECT_EQ(Scan(2, &marker), 999);
  EXPECT_TRUE(marker);

  const Status refused =
      AppendAccountRecord(dir_.path(), 2, &counts_[1], Entry("1997年3月6日", 0, 100));
  EXPECT_EQ(refused.code(), Status::Code::kRefused);
  EXPECT_EQ(counts_[1], 999);
  // The refusal leaves both the count and every byte of the file unchanged.
  EXPECT_EQ(FileBytes(Account(2)), full);

  // Shut-down puts the marker into slot 1000 as well; the next scan still counts 999.
  FileChange change(dir_.path());
  ASSERT_TRUE(WriteAccountEndMarkers(counts_, &change).ok());
  ASSERT_TRUE(CommitFileChange(change).ok());
  // The marker goes into slot 1000 again, where it already was, so the count is still 999.
  EXPECT_EQ(Scan(2), 999);
}

TEST_F(AccountFileTest, SaveStoresRunningBalancesAndEndsRightAfterTheLastEntry) {
  const AccountLedger ledger = {Entry("1997年 3月 1日", 10000, 0), Entry("1997年 3月 2日", 0, 3000),
                                Entry("1997年 3月 3日", 500, 0)};
  ASSERT_TRUE(SaveAccountLedger(dir_.path(), 5, ledger).ok());
  const Bytes file = FileBytes(Account(5));
  // Trace: 0 + 10000 = 10000, then 10000 - 3000 = 7000, then 7000 + 500 = 7500.
  const int32_t expected[] = {10000, 7000, 7500};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* balance = file.data() + i * kAccountSlotSize + 76;
    // Rebuilds the little-endian balance at offset 76 of slot i.
    EXPECT_EQ(balance[0] | balance[1] << 8 | balance[2] << 16 | balance[3] << 24, expected[i]);
  }
  EXPECT_EQ(SliceBytes(file, 3 * kAccountSlotSize + 16, 3), RawBytes("EOF"));

  AccountLedger loaded;
  ASSERT_TRUE(LoadAccountLedger(dir_.path(), 5, Scan(5), &loaded).ok());
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[1].date, "1997年 3月 2日");
  EXPECT_EQ(loaded[1].expense, 3000);
  EXPECT_EQ(loaded[2].balance, 7500);

  // Deleting an entry and saving: a crash before shut-down must not bring it back.
  ASSERT_TRUE(SaveAccountLedger(dir_.path(), 5, AccountLedger{ledger[0], ledger[2]}).ok());
  // The two-entry save writes its marker into slot 3, so the old third entry and marker beyond it
  // are not counted again.
  EXPECT_EQ(Scan(5), 2);
}

// The old program filled all 1000 slots and wrote no marker: entry 1000 is read and kept.
TEST_F(AccountFileTest, AFileOf1000EntriesWithoutMarkerKeepsItsLastEntry) {
  Bytes full;
  // Income i makes each entry distinct, so the last one having income 1000 proves entry 1000 was
  // read rather than replaced by a marker.
  for (int i = 1; i <= kScanSlotLimit; ++i) {
    std::vector<uint8_t> slot(kAccountSlotSize, 0);
    EncodeAccountRecord(Entry("1997年3月5日", i, 0), slot.data());
    full.insert(full.end(), slot.begin(), slot.end());
  }
  WriteFileBytes(Account(4), full);
  counts_[3] = static_cast<int16_t>(Scan(4));

  AccountLedger ledger;
  ASSERT_TRUE(LoadAccountLedger(dir_.path(), 4, counts_[3], &ledger).ok());
  ASSERT_EQ(ledger.size(), 1000u);
  EXPECT_EQ(ledger.back().income, 1000);

  const Status refused =
      AppendAccountRecord(dir_.path(), 4, &counts_[3], Entry("1997年3月6日", 0, 100));
  EXPECT_EQ(refused.code(), Status::Code::kRefused);
  EXPECT_NE(refused.message().find("999件"), std::string::npos);
  FileChange change(dir_.path());
  ASSERT_TRUE(WriteAccountEndMarkers(counts_, &change).ok());
  ASSERT_TRUE(CommitFileChange(change).ok());
  // Committing the end markers leaves the 1000-slot file byte for byte as it was.
  EXPECT_EQ(FileBytes(Account(4)), full);
}

// A count raised for an entry that never reached the file runs onto the end marker: the ledger
// stops there, so the marker is neither shown nor saved back as an entry.
TEST_F(AccountFileTest, ALedgerEndsAtAnEndMarkerInsideItsCount) {
  WriteFileBytes(Account(8), Slots({Slot("A"), Slot("B"), Slot("EOF"), Slot("C"), Slot("EOF")}));
  AccountLedger ledger;
  // Count 4 runs past the marker in slot 3, but the load stops there, giving only A and B.
  ASSERT_TRUE(LoadAccountLedger(dir_.path(), 8, 4, &ledger).ok());
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[1].majorItem, "B");
  ASSERT_TRUE(SaveAccountLedger(dir_.path(), 8, ledger).ok());
  EXPECT_EQ(Scan(8), 2);
}

// Read into a buffer holding other bytes: the slots before the marker are the file's, and slots
// the file lacks are zero, whatever the buffer held.
TEST_F(AccountFileTest, SlotsReadIntoAFilledBufferStopAtTheMarkerOrReadZeroPastTheEnd) {
  WriteFileBytes(Account(8), Slots({Slot("A"), Slot("B"), Slot("EOF")}));
  WriteFileBytes(Account(9), Slots({Slot("A"), Slot("B")}));
  struct Case {
    int account;
    size_t entries;
  };
  for (const Case c : {Case{8, 2}, Case{9, 4}}) {
    SCOPED_TRACE(c.account);
    // 0xAA filling shows which bytes the read writes; account 8 yields 2 entries before its
    // marker, while account 9 has no marker and yields all 4, its missing slots 3 and 4 zeroed.
    Bytes buffer(4 * kAccountSlotSize, 0xAA);
    size_t entries = 0;
    ASSERT_TRUE(ReadAccountSlots(dir_.path(), c.account, buffer, &entries).ok());
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 2 * kAccountSlotSize),
              Slots({Slot("A"), Slot("B")}));
    if (c.account == 9) {
      EXPECT_EQ(Bytes(buffer.begin() + 2 * kAccountSlotSize, buffer.end()),
                Bytes(2 * kAccountSlotSize, 0));
    }
  }
}

TEST_F(AccountFileTest, SaveOfMoreThan999EntriesIsRefused) {
  // A 1000-entry ledger is refused, and the file keeps its lone marker untouched.
  WriteFileBytes(Account(6), Slot("EOF"));
  const AccountLedger too_long(1000, Entry("1997年3月5日", 1, 0));
  EXPECT_EQ(SaveAccountLedger(dir_.path(), 6, too_long).code(), Status::Code::kRefused);
  EXPECT_EQ(FileBytes(Account(6)), Slot("EOF"));
}

TEST_F(AccountFileTest, CountsThatMakeNoSenseReadNothing) {
  WriteFileBytes(Account(7), Slots({Slot("X"), Slot("EOF")}));
  // Counts outside 0..1000 read nothing: the ledger prefilled with a stale entry is left empty,
  // and a balance prefilled with 1 becomes 0.
  for (int count : {-1, 1001, 32767}) {
    SCOPED_TRACE(count);
    AccountLedger ledger{Entry("stale", 1, 1)};
    ASSERT_TRUE(LoadAccountLedger(dir_.path(), 7, count, &ledger).ok());
    EXPECT_TRUE(ledger.empty());
    int64_t balance = 1;
    ASSERT_TRUE(AccountBalance(dir_.path(), 7, count, &balance).ok());
    EXPECT_EQ(balance, 0);
  }
  // Appending with such a count would overwrite entries: it writes nothing.
  counts_[6] = -3;
  EXPECT_FALSE(AppendAccountRecord(dir_.path(), 7, &counts_[6], Entry("1997年3月5日", 0, 1)).ok());
  EXPECT_EQ(FileBytes(Account(7)), Slots({Slot("X"), Slot("EOF")}));
}

TEST(RunningBalanceTest, StepsLeavingThe32BitRangeAreSkipped) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // Trace: kMax; +1 would overflow, so it stays kMax; -5 gives kMax - 5; -kMax gives -5; a further
  // -kMax would fall below kMin, so it stays -5; -10 gives -15.
  const AccountLedger ledger = {Entry("", kMax, 0), Entry("", 1, 0),    Entry("", 0, 5),
                                Entry("", 0, kMax), Entry("", 0, kMax), Entry("", 0, 10)};
  EXPECT_EQ(RecomputeRunningBalances(ledger),
            (std::vector<int32_t>{kMax, kMax, kMax - 5, -5, -5, -15}));
  // -kMax, then -1 reaches exactly kMin, then a further -1 is skipped.
  EXPECT_EQ(RecomputeRunningBalances({Entry("", 0, kMax), Entry("", 0, 1), Entry("", 0, 1)}),
            (std::vector<int32_t>{-kMax, kMin, kMin}));
}

TEST_F(AccountFileTest, BalanceSumsBeyondThe32BitRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  ASSERT_TRUE(
      SaveAccountLedger(dir_.path(), 8, {Entry("", kMax, 0), Entry("", kMax, 0), Entry("", 0, 3)})
          .ok());
  int64_t balance = 0;
  ASSERT_TRUE(AccountBalance(dir_.path(), 8, 3, &balance).ok());
  // AccountBalance sums in 64 bits, so 2 * kMax - 3 is exact, even though running balances would
  // skip the second kMax.
  EXPECT_EQ(balance, int64_t{kMax} * 2 - 3);
}

TEST_F(AccountFileTest, EndMarkersFollowEveryCountAndSkipCountsThatMakeNoSense) {
  // Account 1 has four entries and no marker, but count 2 puts the marker over C in slot 3;
  // account 2's count of -4 is reported Corrupt and its file is left alone, while the other
  // markers are still committed.
  WriteFileBytes(Account(1), Slots({Slot("A"), Slot("B"), Slot("C"), Slot("D")}));
  WriteFileBytes(Account(2), Slots({Slot("A"), Slot("B")}));
  counts_[0] = 2;
  counts_[1] = -4;

  FileChange change(dir_.path());
  EXPECT_EQ(WriteAccountEndMarkers(counts_, &change).code(), Status::Code::kCorrupt);
  ASSERT_TRUE(CommitFileChange(change).ok());
  EXPECT_EQ(Scan(1), 2);
  EXPECT_EQ(FileBytes(Account(2)), Slots({Slot("A"), Slot("B")}));
  // Files of accounts with count 0 now hold a marker in slot 1.
  bool marker = false;
  EXPECT_EQ(Scan(15, &marker), 0);
  EXPECT_TRUE(marker);
}

// Names at indices 2, 5 and 7 are accounts 3, 6 and 8; the first match wins, trailing blanks
// compare equal within the 12-byte field, and a blank target never matches the many unnamed
// accounts.
TEST(FindAccountNamedTest, MatchesTheFirstNameAndNeverABlankOne) {
  MasterRecord master;
  master.accountNames[2] = "みずほ";
  master.accountNames[5] = "みずほ";
  master.accountNames[7] = "ゆうちょ";
  EXPECT_EQ(FindAccountNamed(master, "みずほ"), 3);
  EXPECT_EQ(FindAccountNamed(master, "みずほ  "), 3);
  EXPECT_EQ(FindAccountNamed(master, "ゆうちょ"), 8);
  EXPECT_EQ(FindAccountNamed(master, "みずほ銀行"), 0);
  EXPECT_EQ(FindAccountNamed(master, ""), 0);
  EXPECT_EQ(FindAccountNamed(master, "   "), 0);
}

}  // namespace
}  // namespace mirubo
