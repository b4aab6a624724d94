#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The records of the data files, as the program holds them in memory. Texts are UTF-8 here and
// CP932 on disk; the byte layouts live beside the readers and writers of each file.
namespace mirubo {

inline constexpr int kMaxDayEntries = 30;
inline constexpr int kMajorCount = 19;   // major items in use (index 19 is never shown)
inline constexpr int kMiddleCount = 19;  // middle items in use per major item
inline constexpr int kCategorySlots = 20;
inline constexpr int kAccountCount = 15;
inline constexpr int kCardCount = 15;
inline constexpr int kDebitSlots = 20;
inline constexpr int kBudgetRows = 20;
inline constexpr int kAnniversarySlots = 101;
inline constexpr int kMaxLedgerEntries = 999;  // account entries or card purchases per file
inline constexpr int kClipboardCapacity = 100;
// Text fields that the screens edit, in CP932 bytes.
inline constexpr size_t kMinorItemFieldBytes =
    20;                                        // the minor item of a cash line or account entry
inline constexpr size_t kNameFieldBytes = 12;  // every item, account and card name

// One line of the cash ledger (60 bytes on disk).
struct CashEntry {
  std::string majorItem;
  std::string middleItem;
  std::string minorItem;
  int32_t income = 0;
  int32_t expense = 0;

  friend bool operator==(const CashEntry&, const CashEntry&) = default;
};

// The cash ledger of one day (1802 bytes on disk); entries beyond entryCount carry nothing.
struct DayRecord {
  int16_t entryCount = 0;
  std::array<CashEntry, kMaxDayEntries> entries;
};

// One automatic debit (56 bytes inside the master record).
struct ScheduledDebit {
  int16_t debitDay = 0;  // 引落日
  std::string majorItem;
  std::string middleItem;
  std::string minorItem;
  int32_t amount = 0;
  std::string destination;     // 引落先 ("ミルボ" or an account name)
  int16_t remainingCount = 0;  // 回数: postings left, 99 = unlimited

  friend bool operator==(const ScheduledDebit&, const ScheduledDebit&) = default;
};

// One credit card (26 bytes inside the master record).
struct CardDefinition {
  std::string name;
  int16_t debitDay = 0;  // 引落日
  std::string accountName;

  friend bool operator==(const CardDefinition&, const CardDefinition&) = default;
};

struct BudgetRow {
  std::string majorItem;
  int32_t amount = 0;
};

struct DayAnniversary {
  int16_t day = 0;
  std::string text;
};

struct MonthDayAnniversary {
  std::string monthDay;
  std::string text;
};

struct WeekdayAnniversary {
  std::string weekday;
  std::string text;
};

// Every setting and small table of the program: slot 1 of "mirubo.dat".
// Fields the program does not use are kept in `rawRecord`, the bytes as read, so that writing the
// record back leaves them as they were.
struct MasterRecord {
  std::array<std::string, kCategorySlots> majorNames;
  // middleNames[i][j]: middle item j of major item i.
  std::array<std::array<std::string, kCategorySlots>, kCategorySlots> middleNames;
  int16_t closingDay = 31;  // 月度締切日
  std::array<std::string, 5> legacyAccountNames;
  int16_t debitCount = 0;
  std::array<ScheduledDebit, kDebitSlots> debits;
  int16_t lastStartYear = 0;   // 前回起動年
  int16_t lastStartMonth = 0;  // 前回起動月
  int16_t lastStartDay = 0;    // 前回起動日
  int16_t cardCount = 0;
  std::array<CardDefinition, 5> legacyCards;
  std::array<std::string, kCategorySlots> incomeFlags;  // "1" = income item
  int32_t windowTop = 0;                                // Windows_Top (twips)
  int32_t windowLeft = 0;                               // Windows_Left (twips)
  int16_t memoShown = 0;                                // メモフォーム表示有無
  int16_t memoTop = 0;                                  // Memo_Top
  int16_t memoLeft = 0;                                 // Memo_Left
  int16_t memoWidth = 0;                                // Memo_Width
  int16_t memoHeight = 0;                               // Memo_Height
  int16_t calculatorTop = 0;                            // Dentaku_Top
  int16_t calculatorLeft = 0;                           // Dentaku_Left
  int16_t initialScreen = 0;                            // 初期表示画面
  int16_t pieDataStyle = 0;                             // 円グラフデータ表示タイプ
  int16_t barDataStyle = 0;                             // 棒グラフデータ表示タイプ
  int16_t budgetRowCount = 0;                           // 予算データ実装MAX
  std::array<int16_t, 5> anniversaryCounts{};           // 今日は何の日実装MAX
  int16_t showAnniversaries = 0;                        // 表示有無 (1 = reminders at start-up)
  int16_t version = 0;                                  // Version
  int16_t clipboardTop = 0;                             // Clip_Top
  int16_t clipboardLeft = 0;                            // Clip_Left
  std::array<int16_t, kCardCount> cardDebitMonths{};
  int16_t rangeStartYear = 0;   // 複数月指定（開始年）
  int16_t rangeEndYear = 0;     // 複数月指定（終了年）
  int16_t rangeStartMonth = 0;  // 複数月指定（開始月）
  int16_t rangeEndMonth = 0;    // 複数月指定（終了月）
  int16_t graphScale = 0;       // グラフ目盛り
  int16_t startMinimised = 0;   // Icon (non-zero = start minimised)
  int16_t graphSettingsTop = 0;
  int16_t graphSettingsLeft = 0;
  int16_t calculatorEntry = 0;
  std::array<int16_t, 44> unusedAfterCalculatorEntry{};  // cleared by the upgrade
  std::array<BudgetRow, kBudgetRows> budgetRows;
  std::array<DayAnniversary, kAnniversarySlots> dayAnniversaries;
  std::array<MonthDayAnniversary, kAnniversarySlots> monthDayAnniversaries;
  std::array<WeekdayAnniversary, kAnniversarySlots> weekdayAnniversaries;
  std::array<int16_t, kBudgetRows> budgetHidden{};  // 予算_表示有無 (0 = shown in the graph)
  std::array<CardDefinition, kCardCount> cards;
  std::array<std::string, kAccountCount> accountNames;
  std::array<std::string, kCategorySlots> rangeShareShown;  // 大項目の割合（複数月）表示対象有無
  float consumptionTaxRate = 0.0f;

  std::vector<uint8_t> rawRecord;  // the record's bytes as last read; empty for a new record
};

// The amount last entered for each major and middle item pair ("money.dat").
struct LastAmounts {
  std::array<int32_t, kCategorySlots * kCategorySlots> values{};  // element (i, j) at i + 20 * j

  int32_t& at(int major, int middle) { return values[major + kCategorySlots * middle]; }
  int32_t at(int major, int middle) const { return values[major + kCategorySlots * middle]; }
};

// One entry of an account ledger (80 bytes in a 148-byte slot).
struct AccountRecord {
  std::string date;
  std::string majorItem;
  std::string middleItem;
  std::string minorItem;
  int32_t income = 0;
  int32_t expense = 0;
  int32_t balance = 0;

  friend bool operator==(const AccountRecord&, const AccountRecord&) = default;
};

using AccountLedger = std::vector<AccountRecord>;

// One card purchase (72 bytes).
struct CardRecord {
  std::string purchaseDate;
  std::string majorItem;
  std::string middleItem;
  std::string minorItem;
  int32_t amount = 0;
  std::string debitDate;

  friend bool operator==(const CardRecord&, const CardRecord&) = default;
};

using CardPurchases = std::vector<CardRecord>;

// The ledger clipboard ("clicp.dat").
struct ClipboardRecord {
  int16_t clipCount = 0;
  std::array<CashEntry, kClipboardCapacity> clipEntries;
};

}  // namespace mirubo
