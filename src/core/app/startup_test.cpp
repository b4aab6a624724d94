/*
 * Tests for start-up, shut-down and the data-directory choice, each run on a fresh TempDir built
 * by CreateNewInstallation and then edited through the master, card, account and month-file calls.
 * Most tests snapshot the directory with DirectoryFiles before StartUpData and compare afterwards,
 * so a start that must write nothing is checked byte for byte. Postings are checked by reading the
 * day records and account ledgers back from disk, not from the Session. The later tests cover text
 * bytes CP932 does not map, the save-or-stay loop of shut-down, the windowless catch-up under the
 * directory lock, and the order in which ResolveDataDir consults the command line and the
 * environment.
 */
#include "app/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "app/data_dir_lock.h"
#include "app/new_installation.h"
#include "cards/card_definitions.h"
#include "cards/card_file.h"
#include "session/scripted_dialogs.h"
#include "storage/byte_coding.h"
#include "storage/journal.h"
#include "storage/last_amounts_file.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"
#include "storage/temp_dir_for_test.h"
#include "tools/clipboard_file.h"

namespace mirubo {
namespace {

using Snapshot = std::map<std::string, std::vector<uint8_t>>;

// EXPECT rather than ASSERT because gtest's fatal assertions cannot be used in a function that
// returns a value; a failed load is still reported, and the caller goes on with the record as
// loaded.
MasterRecord LoadMaster(const std::filesystem::path& dir) {
  MasterRecord master;
  EXPECT_TRUE(LoadMasterRecord(dir, &master).ok());
  return master;
}

// The int fields are narrowed to int16_t as the record stores them; callers pass small days and
// counts only.
ScheduledDebit Debit(int day, const char* major, const char* middle, int32_t amount,
                     const char* target, int count) {
  ScheduledDebit debit;
  debit.debitDay = static_cast<int16_t>(day);
  debit.majorItem = major;
  debit.middleItem = middle;
  debit.amount = amount;
  debit.destination = target;
  debit.remainingCount = static_cast<int16_t>(count);
  return debit;
}

// A new installation's master record, last started on 1997-03-28.
MasterRecord InstalledLastStartedOn28March(const std::filesystem::path& dir) {
  // The changed last start is returned, not saved: every caller edits the record further and then
  // calls SaveMasterRecord itself.
  EXPECT_TRUE(CreateNewInstallation(dir, Date{1997, 3, 1}).ok());
  MasterRecord master = LoadMaster(dir);
  master.lastStartYear = 1997;
  master.lastStartMonth = 3;
  master.lastStartDay = 28;
  return master;
}

// An installation last started on 1997-03-28 with a cash debit on the 31st and an account debit
// on the 1st: a start on 1997-04-02 posts one of each.
void InstallWithDueDebits(const std::filesystem::path& dir) {
  MasterRecord master = InstalledLastStartedOn28March(dir);
  // Traced for a start on 1997-04-02: the cash debit falls due on 1997-03-31 and the account debit
  // on 1997-04-01, both after the last start of 03-28, so each posts once and the rent's remaining
  // count goes from 2 to 1.
  master.debitCount = 2;
  master.debits[0] = Debit(31, "食費", "外食", 1200, "ミルボ", 99);
  master.debits[1] = Debit(1, "住居費", "家賃", 80000, "普通預金", 2);
  ASSERT_TRUE(SaveMasterRecord(dir, master).ok());
}

// The count of cash lines in that day's record; the tests use it to see whether a debit was posted
// on that date.
int CashLines(const std::filesystem::path& dir, const Date& date) {
  DayRecord day;
  EXPECT_TRUE(ReadDayRecord(dir, date, &day).ok());
  return day.entryCount;
}

// A start on the installation day itself finds no day after the last start, so a debit due that
// very day is left alone.
TEST(StartUpDataTest, NewInstallationPostsNothingAndCreatesNothing) {
  TempDir temp;
  const std::filesystem::path dir = temp.path();
  const Date today{2024, 5, 10};
  ASSERT_TRUE(CreateNewInstallation(dir, today).ok());
  // A debit due today would be posted by any start but the first.
  MasterRecord master = LoadMaster(dir);
  master.debitCount = 1;
  master.debits[0] = Debit(10, "食費", "外食", 500, "ミルボ", 99);
  ASSERT_TRUE(SaveMasterRecord(dir, master).ok());
  const Snapshot before = DirectoryFiles(dir);

  Session session;
  ASSERT_TRUE(StartUpData(dir, FixedClock(today), &session).ok());
  EXPECT_EQ(session.dataDir, dir);
  EXPECT_EQ(session.TodayDate, today);
  EXPECT_EQ(session.DisplayDate, today);
  // An unchanged remaining count shows the debit was not posted, not merely left out of a file.
  EXPECT_EQ(session.master.debits[0].remainingCount, 99);
  for (int16_t count : session.accountCounts) EXPECT_EQ(count, 0);
  for (int16_t count : session.cardCounts) EXPECT_EQ(count, 0);

  // Only the master record changed: the last start is today, written at once.
  Snapshot after = DirectoryFiles(dir);
  // Equal sizes mean no file was created; the rest of the comparison then shows that only the
  // master record's bytes differ.
  ASSERT_EQ(after.size(), before.size());  // no month file, no money.dat or clicp.dat yet
  after.erase(kMasterFileName);
  Snapshot before_rest = before;
  before_rest.erase(kMasterFileName);
  EXPECT_EQ(after, before_rest);
  const MasterRecord stored = LoadMaster(dir);
  EXPECT_EQ((Date{stored.lastStartYear, stored.lastStartMonth, stored.lastStartDay}), today);

  // Shut-down creates the last-amounts and clipboard files that start-up did not, but still no
  // month file, since nothing was posted.
  ASSERT_TRUE(SaveAllData(session).ok());
  EXPECT_EQ(std::filesystem::file_size(dir / kLastAmountsFileName), kLastAmountsSize);
  EXPECT_TRUE(std::filesystem::exists(dir / kClipboardFileName));
  EXPECT_FALSE(std::filesystem::exists(dir / MonthFileName(2024, 5)));
}

TEST(StartUpDataTest, LoadsUpgradesAndRepairsInOrder) {
  TempDir temp;
  const std::filesystem::path dir = temp.path();
  const Date today{2024, 5, 10};
  ASSERT_TRUE(CreateNewInstallation(dir, today).ok());
  MasterRecord master = LoadMaster(dir);
  // The expected values below come from two steps, the upgrade (version, calculator, tax rate) and
  // the window-settings repair (memoTop, memoLeft), so both have to run on the loaded record.
  master.version = 1000;  // the upgrade turns the calculator on and sets the old tax rate
  master.calculatorEntry = 0;
  master.memoTop = 29570;  // window settings an old record holds as text bytes
  master.memoLeft = 30850;
  ASSERT_TRUE(SaveMasterRecord(dir, master).ok());
  LastAmounts amounts;
  amounts.at(2, 3) = 777;
  ASSERT_TRUE(SaveLastAmounts(dir, amounts).ok());
  ClipboardRecord clipboard;
  clipboard.clipCount = 1;
  clipboard.clipEntries[0].majorItem = "食費";
  ASSERT_TRUE(SaveClipboard(dir, clipboard).ok());

  Session session;
  ASSERT_TRUE(StartUpData(dir, FixedClock(today), &session).ok());
  EXPECT_EQ(session.master.version, 1080);
  EXPECT_EQ(session.master.calculatorEntry, 1);
  EXPECT_FLOAT_EQ(session.master.consumptionTaxRate, 3.0f);
  EXPECT_EQ(session.master.memoTop, 4695);
  EXPECT_EQ(session.master.memoLeft, 120);
  // The last amounts and the clipboard reach the session as they were saved, untouched by the
  // upgrade.
  EXPECT_EQ(session.lastAmounts.at(2, 3), 777);
  EXPECT_EQ(session.clipboard.clipCount, 1);
  EXPECT_EQ(session.clipboard.clipEntries[0].majorItem, "食費");
}

TEST(StartUpDataTest, ATodayBeforeTheLastStartPostsNothingKeepsTheLastStartAndSaysSo) {
  TempDir temp;
  const std::filesystem::path dir = temp.path();
  InstallWithDueDebits(dir);  // last start 1997-03-28
  const Snapshot before = DirectoryFiles(dir);

  Session session;
  // Today 1997-02-03 lies before the last start of 1997-03-28: Refused, with both dates in the
  // message in the ledger's 年月日 form.
  const Status s = StartUpData(dir, FixedClock(Date{1997, 2, 3}), &session);
  EXPECT_EQ(s.code(), Status::Code::kRefused);
  EXPECT_NE(s.message().find("1997年2月3日"), std::string::npos) << s.message();
  EXPECT_NE(s.message().find("1997年3月28日"), std::string::npos) << s.message();
  // Nothing is written, not even the last-start date, so the next start still catches up from
  // 03-28.
  EXPECT_EQ(DirectoryFiles(dir), before);
  EXPECT_EQ(session.TodayDate, (Date{1997, 2, 3}));  // the session is usable

  // The next start with the clock put right posts the days after 1997-03-28, once.
  ASSERT_TRUE(StartUpData(dir, FixedClock(Date{1997, 4, 2}), &session).ok());
  EXPECT_EQ(CashLines(dir, Date{1997, 3, 31}), 1);
}

TEST(StartUpDataTest, ALastStartBefore1980IsPutToTheUser) {
  // Each answer is tried on a fresh installation, because the first successful start moves the
  // last start forward.
  for (const auto answer : {Dialogs::Answer::kOk, Dialogs::Answer::kCancel}) {
    SCOPED_TRACE(answer == Dialogs::Answer::kOk ? "post from it" : "start from today");
    TempDir temp;
    const std::filesystem::path dir = temp.path();
    InstallWithDueDebits(dir);
    MasterRecord master = LoadMaster(dir);
    master.lastStartYear = 1979;
    master.lastStartMonth = 12;
    master.lastStartDay = 30;
    ASSERT_TRUE(SaveMasterRecord(dir, master).ok());

    // Without anyone to ask, nothing is written.
    const Snapshot before = DirectoryFiles(dir);
    Session session;
    // With no dialogs, the default early choice (kRefuse) gives InvalidArgument, and the unchanged
    // snapshot shows nothing was written and nothing backed up.
    EXPECT_EQ(StartUpData(dir, FixedClock(Date{1980, 1, 2}), &session).code(),
              Status::Code::kInvalidArgument);
    EXPECT_EQ(DirectoryFiles(dir), before);

    ScriptedDialogs dialogs;
    dialogs.messageAnswers = {answer};
    StartUpOptions options;
    options.dialogs = &dialogs;
    // The same session is reused: the failed start left it untouched, and this start fills it.
    ASSERT_TRUE(StartUpData(dir, FixedClock(Date{1980, 1, 2}), &session, options).ok());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("1979年12月30日"), std::string::npos);
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::kOkCancel);
    // The cash debit on the 31st falls due on 1979-12-31; OK posts it, Cancel starts from today
    // and skips it, and either way the last start becomes 1980-01-02.
    EXPECT_EQ(CashLines(dir, Date{1979, 12, 31}), answer == Dialogs::Answer::kOk ? 1 : 0);
    const MasterRecord stored = LoadMaster(dir);
    EXPECT_EQ((Date{stored.lastStartYear, stored.lastStartMonth, stored.lastStartDay}),
              (Date{1980, 1, 2}));
  }
}

TEST(StartUpDataTest, StartingTwiceWithoutShutDownPostsEachDayOnce) {
  TempDir temp;
  const std::filesystem::path dir = temp.path();
  InstallWithDueDebits(dir);
  const FixedClock clock(Date{1997, 4, 2});

  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    // A new Session for each pass and no SaveAllData in between: only what StartUpData itself
    // wrote carries over to the second start.
    Session session;  // a crash after start-up: no SaveAllData between the starts
    ASSERT_TRUE(StartUpData(dir, clock, &session).ok());
    // The first start already stored 1997-04-02 as the last start, so the second finds nothing due
    // and the counts stay at one line, one account entry and one remaining payment.
    EXPECT_EQ(CashLines(dir, Date{1997, 3, 31}), 1);
    EXPECT_EQ(session.accountCounts[0], 1);
    const MasterRecord stored = LoadMaster(dir);
    EXPECT_EQ((Date{stored.lastStartYear, stored.lastStartMonth, stored.lastStartDay}),
              (Date{1997, 4, 2}));
    EXPECT_EQ(stored.debits[1].remainingCount, 1);
  }
  AccountLedger ledger;
  ASSERT_TRUE(LoadAccountLedger(dir, 1, 1, &ledger).ok());
  // The rent is dated on its due day, 1997-04-01, not on the day of the start.
  EXPECT_EQ(ledger[0].date, "1997年4月1日");
  EXPECT_EQ(ledger[0].expense, 80000);
}

// Each case damages a fresh installation in one way; the start must fail, name the file in its
// message, leave the directory byte for byte as it was and leave the session untouched (dataDir
// still empty).
TEST(StartUpDataTest, RefusesIncompleteDirectoriesBeforeWritingAnything) {
  struct Case {
    const char* name;
    void (*damage)(const std::filesystem::path& dir);
    const char* named;
  };
  const Case cases[] = {
      {"missing account file",
       [](const std::filesystem::path& dir) { std::filesystem::remove(dir / "kouza7.dat"); },
       "kouza7.dat"},
      {"missing card file",
       [](const std::filesystem::path& dir) { std::filesystem::remove(dir / "card15.dat"); },
       "card15.dat"},
      {"missing master file",
       [](const std::filesystem::path& dir) { std::filesystem::remove(dir / "mirubo.dat"); },
       "mirubo.dat"},
      {"master shorter than its record",
       [](const std::filesystem::path& dir) {
         // One byte short of a full record is enough to refuse the master file.
         std::filesystem::resize_file(dir / "mirubo.dat", kMasterRecordSize - 1);
       },
       "mirubo.dat"},
      // Something else in a file's place is named for what it is, not as missing.
      {"FIFO in place of an account file",
       [](const std::filesystem::path& dir) {
         std::filesystem::remove(dir / "kouza3.dat");
         // mkfifo is POSIX; the FIFO stands where the file was, so the message names the kind of
         // node rather than calling the file missing.
         ASSERT_EQ(::mkfifo((dir / "kouza3.dat").c_str(), 0600), 0);
       },
       "kouza3.dat は通常のファイルではありません (FIFO)"},
      {"folder in place of an account file",
       [](const std::filesystem::path& dir) {
         std::filesystem::remove(dir / "kouza3.dat");
         std::filesystem::create_directory(dir / "kouza3.dat");
       },
       "kouza3.dat は通常のファイルではありません (フォルダ)"},
      {"link in place of a card file",
       [](const std::filesystem::path& dir) {
         std::filesystem::rename(dir / "card2.dat", dir / "elsewhere");
         // The link points at a regular file that still holds the card's bytes, yet the link
         // itself is refused.
         std::filesystem::create_symlink(dir / "elsewhere", dir / "card2.dat");
       },
       "card2.dat は通常のファイルではありません (リンク)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    InstallWithDueDebits(temp.path());
    c.damage(temp.path());
    const Snapshot before = DirectoryFiles(temp.path());

    Session session;
    const Status s = StartUpData(temp.path(), FixedClock(Date{1997, 4, 2}), &session);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(c.named), std::string::npos) << s.message();
    EXPECT_EQ(DirectoryFiles(temp.path()), before);
    // The empty dataDir shows StartUpData did not begin to fill the session before refusing.
    EXPECT_TRUE(session.dataDir.empty());
  }
}

TEST(StartUpDataTest, FullAccountDoesNotStopTheStart) {
  TempDir temp;
  const std::filesystem::path dir = temp.path();
  InstallWithDueDebits(dir);
  // Account 1 holds 999 entries and its marker: the rent debit cannot be appended.
  std::vector<uint8_t> bytes(1000 * kAccountSlotSize, 0);
  AccountRecord entry;
  entry.date = "1997年3月1日";
  entry.majorItem = "食費";
  for (int i = 0; i < 999; ++i) EncodeAccountRecord(entry, &bytes[i * kAccountSlotSize]);
  EncodeAccountRecord(EndMarkerRecord(), &bytes[999 * kAccountSlotSize]);
  ASSERT_TRUE(ReplaceFile(dir / AccountFileName(1), bytes).ok());

  Session session;
  const Status s = StartUpData(dir, FixedClock(Date{1997, 4, 2}), &session);
  // Refused with a message for the user, but, unlike a failure, the session is filled and the
  // other postings and the last start are saved.
  EXPECT_EQ(s.code(), Status::Code::kRefused);
  EXPECT_FALSE(s.message().empty());
  EXPECT_EQ(session.DisplayDate, (Date{1997, 4, 2}));  // the start finished
  // The count stays at 999 because the rent was skipped, not half-written.
  EXPECT_EQ(session.accountCounts[0], 999);
  EXPECT_EQ(CashLines(dir, Date{1997, 3, 31}), 1);  // the other posting was made
  const MasterRecord stored = LoadMaster(dir);
  EXPECT_EQ(stored.lastStartMonth, 4);
}

// Card 2 of 3 is deleted with a purchase not yet debited: the prompt's figures name it, card 3's
// purchases move to card 2, and no definition is left behind card 2: a purchase put into the
// freed card file later is neither listed under a card name nor posted at the next start.
TEST(StartUpDataTest, ADeletedCardLeavesNoCardThatIsListedOrPosted) {
  TempDir temp;
  const std::filesystem::path dir = temp.path();
  MasterRecord master = InstalledLastStartedOn28March(dir);
  master.cardCount = 3;
  const char* names[] = {"VISA", "JCB", "楽天カード"};
  for (int n = 1; n <= 3; ++n) {
    master.cards[n - 1] = {names[n - 1], 27, "普通預金"};
    master.cardDebitMonths[n - 1] = 1;
  }
  ASSERT_TRUE(SaveMasterRecord(dir, master).ok());
  const auto purchase = [](int32_t amount, const char* debit) {
    return CardRecord{"1997年3月20日", "食費", "外食", "", amount, debit};
  };
  ASSERT_TRUE(SaveCardPurchases(dir, 2, {purchase(4000, "1997年3月27日"),
                                         purchase(5500, "1997年4月27日")}).ok());
  ASSERT_TRUE(SaveCardPurchases(dir, 3, {purchase(1000, "1997年4月27日")}).ok());

  Session session;
  // A start on the last-start day itself: the 1997-03-27 purchase of card 2 is already past, so
  // only the 04-27 one of 5,500 is still pending today.
  ASSERT_TRUE(StartUpData(dir, FixedClock(Date{1997, 3, 28}), &session).ok());
  CardDrafts drafts = LoadCardDrafts(session.master);
  PendingPurchases pending;
  ASSERT_TRUE(PendingPurchasesOf(session, drafts, 2, 2, session.TodayDate, &pending).ok());
  EXPECT_EQ(pending.count, 1);
  EXPECT_EQ(pending.total, 5500);
  EXPECT_EQ(CardDeletePromptText(pending),
            "指定されたデータを削除します。\n未引落の利用 1 件、合計 ¥5,500も削除されます。");
  // Removes card 2 from the drafts only; StoreCardDefinitions then writes the definitions to the
  // session and to the master file.
  DeleteCardDrafts(&drafts, 2, 2);
  ASSERT_TRUE(StoreCardDefinitions(&session, drafts).ok());
  // Index 2 is the third slot: after the move there are two cards, and the slot behind them is an
  // empty definition in memory and on disk.
  EXPECT_EQ(session.master.cards[2], CardDefinition{});
  EXPECT_EQ(LoadMaster(dir).cards[2], CardDefinition{});

  // A purchase keyed into the freed card file, as into a card that seemed to be listed.
  ASSERT_TRUE(SaveCardPurchases(dir, 3, {purchase(777, "1997年4月27日")}).ok());
  // Sets the count as the screen would after keying in the purchase, so the shut-down save treats
  // card file 3 as holding one purchase.
  session.cardCounts[2] = 1;
  ASSERT_TRUE(SaveAllData(session).ok());

  Session next;
  // By the start of 1997-04-28 the 04-27 debit date has passed; only the purchase moved from card
  // 3 is posted, and the 777 under no card definition is not.
  ASSERT_TRUE(StartUpData(dir, FixedClock(Date{1997, 4, 28}), &next).ok());
  AccountLedger ledger;
  ASSERT_TRUE(LoadAccountLedger(dir, 1, next.accountCounts[0], &ledger).ok());
  ASSERT_EQ(ledger.size(), 1u);  // 楽天カード, now card 2
  EXPECT_EQ(ledger[0].expense, 1000);
}

// Bytes CP932 does not map, in every record a screen reads and writes back: a save of the record
// with that text unedited writes the bytes that were read.
TEST(StoredTextTest, EveryWriterKeepsBytesItCannotShow) {
  // The literal is split so that B is not read into the \x80 escape: a hex escape takes every hex
  // digit that follows, and B is one.
  const std::string odd = "A\x80" "B\xA0\xFD\xFE\xFF";  // 7 bytes no table maps
  // Pads the odd bytes with spaces to the field's width, as a fixed-width text field is stored.
  const auto field = [&odd](size_t width) {
    std::vector<uint8_t> bytes(width, ' ');
    std::copy(odd.begin(), odd.end(), bytes.begin());
    return bytes;
  };
  TempDir dir;
  ASSERT_TRUE(CreateNewInstallation(dir.path(), Date{1997, 3, 1}).ok());

  // A cash day: the minor item of its line is at byte 2 + 32 of the slot.
  std::vector<uint8_t> month(kMonthFileSlots * kDayRecordSize, 0);
  // Slot 4 holds day 5 of the month; its first two bytes are the line count, set here to one line.
  EncodeI16LE(&month[4 * kDayRecordSize], 1);
  const std::vector<uint8_t> minor = field(20);
  std::copy(minor.begin(), minor.end(), month.begin() + 4 * kDayRecordSize + 2 + 32);
  ASSERT_TRUE(ReplaceFile(dir / MonthFileName(1997, 3), month).ok());
  DayRecord day;
  ASSERT_TRUE(ReadDayRecord(dir.path(), {1997, 3, 5}, &day).ok());
  // The screen shows each unmapped byte as ?, while the record keeps the bytes themselves.
  EXPECT_EQ(VisibleText(day.entries[0].minorItem), "A?B????");
  ASSERT_TRUE(WriteDayRecord(dir.path(), {1997, 3, 5}, day).ok());
  const std::vector<uint8_t> written = FileBytes(dir / MonthFileName(1997, 3));
  ASSERT_EQ(written.size(), month.size());
  // Byte 34 of the slot is the 2 + 32 offset used above; the write must give back exactly the
  // bytes read.
  EXPECT_TRUE(std::equal(minor.begin(), minor.end(), written.begin() + 4 * kDayRecordSize + 34));

  // An account entry: the minor item at byte 48, then its end marker.
  AccountRecord entry;
  entry.date = "1997年3月5日";
  entry.majorItem = "食費";
  std::vector<uint8_t> account(2 * kAccountSlotSize, 0);
  // The entry is encoded first and its minor item then overwritten with the raw field at byte 48,
  // bytes that no encoder would produce from text.
  EncodeAccountRecord(entry, account.data());
  std::copy(minor.begin(), minor.end(), account.begin() + 48);
  EncodeAccountRecord(EndMarkerRecord(), &account[kAccountSlotSize]);
  ASSERT_TRUE(ReplaceFile(dir / AccountFileName(1), account).ok());
  AccountLedger ledger;
  ASSERT_TRUE(LoadAccountLedger(dir.path(), 1, 1, &ledger).ok());
  ASSERT_TRUE(SaveAccountLedger(dir.path(), 1, ledger).ok());
  // Loading one entry and saving the ledger must reproduce the whole file, end marker included.
  EXPECT_EQ(FileBytes(dir / AccountFileName(1)), account);

  // A card purchase, written back whole.
  CardRecord purchase;
  purchase.purchaseDate = "1997年3月5日";
  purchase.majorItem = "食費";
  // Here the text starts as a decoded string rather than raw bytes; the search below shows the
  // save turns it back into the seven original bytes.
  purchase.minorItem = DecodeCp932(odd);
  purchase.debitDate = "1997年4月10日";
  ASSERT_TRUE(SaveCardPurchases(dir.path(), 1, {purchase}).ok());
  const std::vector<uint8_t> card = FileBytes(dir / CardFileName(1));
  CardPurchases purchases;
  ASSERT_TRUE(LoadCardPurchases(dir.path(), 1, 1, &purchases).ok());
  // A second load and save must give the same file as the first save.
  ASSERT_TRUE(SaveCardPurchases(dir.path(), 1, purchases).ok());
  EXPECT_EQ(FileBytes(dir / CardFileName(1)), card);
  const std::vector<uint8_t> oddBytes(odd.begin(), odd.end());
  EXPECT_NE(std::search(card.begin(), card.end(), oddBytes.begin(), oddBytes.end()), card.end());

  // The clipboard, written back by shut-down.
  std::vector<uint8_t> clip(kClipboardRecordSize, 0);
  // The clipboard's first two bytes are its entry count, then entries of 60 bytes, each with its
  // minor item 32 bytes in.
  EncodeI16LE(clip.data(), 1);
  std::copy(minor.begin(), minor.end(), clip.begin() + 2 + 32);
  ASSERT_TRUE(ReplaceFile(dir / kClipboardFileName, clip).ok());
  Session session;
  ASSERT_TRUE(StartUpData(dir.path(), FixedClock({1997, 3, 5}), &session).ok());
  session.clipboard.clipEntries[1] = session.clipboard.clipEntries[0];  // copied, unedited
  session.clipboard.clipCount = 2;
  ASSERT_TRUE(SaveAllData(session).ok());
  const std::vector<uint8_t> saved = FileBytes(dir / kClipboardFileName);
  ASSERT_EQ(saved.size(), clip.size());
  EXPECT_TRUE(std::equal(minor.begin(), minor.end(), saved.begin() + 2 + 32));
  // Both the original entry and its unedited copy in the second entry are saved with the bytes
  // that were read.
  EXPECT_TRUE(std::equal(minor.begin(), minor.end(), saved.begin() + 2 + 60 + 32));
}

TEST(SaveAllOrStayTest, AFailedSaveAsksToTryAgainOrToStayInsteadOfQuitting) {
  TempDir dir;
  Session session;
  // A directory that does not exist makes every save fail.
  session.dataDir = dir / "gone";  // nothing can be written there
  ScriptedDialogs dialogs;
  // Try again once, then stay.
  dialogs.messageAnswers = {Dialogs::Answer::kOk, Dialogs::Answer::kCancel};
  // OK retries and fails again, Cancel stays: two messages, and false, since nothing was saved.
  EXPECT_FALSE(SaveAllOrStay(session, dialogs));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  for (const auto& message : dialogs.messages) {
    // rfind with position 0 checks that the message begins with the failure text; the retry
    // question comes after the cause.
    EXPECT_EQ(message.text.rfind(kSaveAllFailedMessage, 0), 0u) << message.text;
    EXPECT_NE(message.text.find(kSaveAllRetryQuestion), std::string::npos);
    EXPECT_EQ(message.buttons, Dialogs::Buttons::kOkCancel);
  }

  // Once the directory is back, trying again saves everything and says nothing more.
  std::filesystem::create_directory(session.dataDir);
  dialogs.messageAnswers = {Dialogs::Answer::kOk};
  // The first try now succeeds, so the prepared answer is not used and no third message appears.
  EXPECT_TRUE(SaveAllOrStay(session, dialogs));
  EXPECT_EQ(dialogs.messages.size(), 2u);
  // The save writes the master record even from a default-constructed Session.
  EXPECT_TRUE(std::filesystem::exists(session.dataDir / "mirubo.dat"));
}

TEST(CatchUpDataDirTest, InstallsStartsAndShutsDownUnderTheLock) {
  TempDir temp;
  // A subdirectory that does not exist yet: the catch-up creates the installation before starting
  // and shutting down.
  const std::filesystem::path dir = temp.path() / "data";
  const FixedClock clock(Date{2024, 5, 10});
  ASSERT_TRUE(CatchUpDataDir(dir, clock).ok());
  const MasterRecord stored = LoadMaster(dir);
  EXPECT_EQ((Date{stored.lastStartYear, stored.lastStartMonth, stored.lastStartDay}),
            (Date{2024, 5, 10}));
  EXPECT_TRUE(std::filesystem::exists(dir / kLastAmountsFileName));
  EXPECT_TRUE(std::filesystem::exists(dir / kClipboardFileName));

  // While the program holds the directory, a catch-up is refused and touches nothing.
  DataDirLock program;
  // A second lock on the same directory stands for the running program; the catch-up must then
  // refuse rather than wait or write.
  ASSERT_TRUE(program.Acquire(dir).ok());
  const Snapshot before = DirectoryFiles(dir);
  const Status s = CatchUpDataDir(dir, FixedClock(Date{2024, 6, 1}));
  EXPECT_EQ(s.code(), Status::Code::kRefused);
  EXPECT_EQ(DirectoryFiles(dir), before);
}


// Without the system's CP932 converters no text reads or writes as the files hold it: the start
// refuses before anything is written, rather than count debits down with no entry made.
TEST(CatchUpDataDirTest, WithoutTheCp932ConvertersNothingIsWritten) {
  TempDir temp;
  const std::filesystem::path dir = temp.path();
  InstallWithDueDebits(dir);
  const Snapshot before = DirectoryFiles(dir);
  SetCp932ConvertersMissingForTest(true);
  const Status s = CatchUpDataDir(dir, FixedClock(Date{1997, 4, 2}));
  // The flag is reset right after the call, before any check, so a later test never runs without
  // the converters.
  SetCp932ConvertersMissingForTest(false);
  EXPECT_EQ(s.code(), Status::Code::kRefused);
  EXPECT_NE(s.message().find("CP932"), std::string::npos) << s.message();
  Snapshot after = DirectoryFiles(dir);
  // The lock file is left out of the comparison: the catch-up takes the lock before it refuses.
  after.erase(kLockFileName);
  EXPECT_EQ(after, before);
  // No backup folder either: the refusal comes before the day's backup.
  EXPECT_FALSE(std::filesystem::exists(dir / "backup"));
  // With them, the same start posts.
  ASSERT_TRUE(CatchUpDataDir(dir, FixedClock(Date{1997, 4, 2})).ok());
  EXPECT_EQ(CashLines(dir, Date{1997, 3, 31}), 1);
}

class ResolveDataDirTest : public ::testing::Test {
 protected:
  // The three variables are saved here and put back in TearDown, so the cases' settings do not
  // reach other tests.
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) Set(name.c_str(), value);
  }
  // setenv with 1 overwrites an existing value; no value unsets the variable, so the case sees it
  // as absent rather than empty.
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  static constexpr const char* kNames[] = {"MIRUBO_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(ResolveDataDirTest, CommandLineThenEnvironmentThenXdgThenHome) {
  struct Case {
    const char* name;
    std::optional<std::string> commandLine;
    std::optional<std::string> mirubo;
    std::optional<std::string> xdg;
    std::string expected;
  };
  const Case cases[] = {
      {"command line first", "cli", "env", "/xdg", "cli"},
      {"empty command line is no choice", "", "env", "/xdg", "env"},
      {"environment before XDG", std::nullopt, "env", "/xdg", "env"},
      {"XDG data home", std::nullopt, std::nullopt, "/xdg", "/xdg/mirubo"},
      {"relative XDG is ignored", std::nullopt, std::nullopt, "xdg", "/home/u/.local/share/mirubo"},
      {"home", std::nullopt, "", std::nullopt, "/home/u/.local/share/mirubo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set("MIRUBO_DATA_DIR", c.mirubo);
    Set("XDG_DATA_HOME", c.xdg);
    // HOME is pinned in every case so the expected fallback path does not depend on the machine
    // running the test.
    Set("HOME", "/home/u");
    EXPECT_EQ(ResolveDataDir(c.commandLine), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace mirubo
