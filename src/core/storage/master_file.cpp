#include "storage/master_file.h"

#include <algorithm>
#include <string>

#include "storage/byte_coding.h"
#include "storage/record_file.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

// Field offsets of the MasterRecord, from the start of the file. Areas the program does not use
// are listed too, so that the table accounts for every byte of the record.
constexpr size_t kNameWidth = 12;  // every item, account and card name is S12
constexpr size_t kMajorNamesOffset = 0;
constexpr size_t kMiddleNamesOffset = 240;  // element (i, j) at 240 + 12 * (i + 20 * j)
constexpr size_t kClosingDayOffset = 5040;
constexpr size_t kUnused5042 = 5042;  // 5 x I2
constexpr size_t kLegacyAccountNamesOffset = 5052;
constexpr size_t kDebitCountOffset = 5112;
constexpr size_t kDebitsOffset = 5114;
constexpr size_t kScheduledDebitSize = 56;
constexpr size_t kLastStartYearOffset = 6234;
constexpr size_t kLastStartMonthOffset = 6236;
constexpr size_t kLastStartDayOffset = 6238;
constexpr size_t kCardCountOffset = 6240;
constexpr size_t kLegacyCardsOffset = 6242;
constexpr size_t kCardDefinitionSize = 26;
constexpr size_t kUnused6372 = 6372;  // 10 bytes
constexpr size_t kIncomeFlagsOffset = 6382;
constexpr size_t kWindowsTopOffset = 6402;
constexpr size_t kWindowsLeftOffset = 6406;
constexpr size_t kMemoShownOffset = 6410;
constexpr size_t kMemoTopOffset = 6412;
constexpr size_t kMemoLeftOffset = 6414;
constexpr size_t kMemoWidthOffset = 6416;
constexpr size_t kMemoHeightOffset = 6418;
constexpr size_t kDentakuTopOffset = 6420;
constexpr size_t kDentakuLeftOffset = 6422;
constexpr size_t kUnused6424 = 6424;  // I2, then S20
constexpr size_t kInitialScreenOffset = 6446;
constexpr size_t kPieDataStyleOffset = 6448;
constexpr size_t kBarDataStyleOffset = 6450;
constexpr size_t kBudgetRowCountOffset = 6452;
constexpr size_t kAnniversaryCountsOffset = 6454;
constexpr size_t kShowAnniversariesOffset = 6464;
constexpr size_t kVersionOffset = 6466;
constexpr size_t kClipTopOffset = 6468;
constexpr size_t kClipLeftOffset = 6470;
constexpr size_t kCardDebitMonthsOffset = 6472;
constexpr size_t kRangeStartYearOffset = 6502;
constexpr size_t kRangeEndYearOffset = 6504;
constexpr size_t kRangeStartMonthOffset = 6506;
constexpr size_t kRangeEndMonthOffset = 6508;
constexpr size_t kGraphScaleOffset = 6510;
constexpr size_t kIconOffset = 6512;
constexpr size_t kUnused6514 = 6514;  // I2
constexpr size_t kGraphSettingsTopOffset = 6516;
constexpr size_t kGraphSettingsLeftOffset = 6518;
constexpr size_t kCalculatorEntryOffset = 6520;
constexpr size_t kUnusedAfterCalculatorEntryOffset = 6522;  // 44 x I2
constexpr size_t kBudgetRowsOffset = 6610;
constexpr size_t kBudgetRowSize = 16;  // S12 name, I4 amount
constexpr size_t kDayAnniversariesOffset = 6930;
constexpr size_t kDayAnniversarySize = 32;  // I2 day, S30 text
constexpr size_t kMonthDayAnniversariesOffset = 10162;
constexpr size_t kMonthDayAnniversarySize = 38;  // S8 month and day, S30 text
constexpr size_t kWeekdayAnniversariesOffset = 14000;
constexpr size_t kWeekdayAnniversarySize = 32;  // S2 weekday, S30 text
constexpr size_t kAnniversaryTextWidth = 30;
constexpr size_t kBudgetHiddenOffset = 17232;
constexpr size_t kUnused17272 = 17272;  // 63 x S12
constexpr size_t kCardsOffset = 18028;
constexpr size_t kAccountNamesOffset = 18418;
constexpr size_t kRangeShareShownOffset = 18598;
constexpr size_t kUnused18618 = 18618;  // 48 bytes
constexpr size_t kConsumptionTaxRateOffset = 18666;

// ScheduledDebit, offsets within the element.
constexpr size_t kDebitDebitDay = 0;
constexpr size_t kDebitMajorItem = 2;
constexpr size_t kDebitMiddleItem = 14;
constexpr size_t kDebitMinorItem = 26;
constexpr size_t kDebitAmount = 38;
constexpr size_t kDebitDestination = 42;
constexpr size_t kDebitRemainingCount = 54;

// CardDefinition, offsets within the element.
constexpr size_t kCardName = 0;
constexpr size_t kCardDebitDay = 12;
constexpr size_t kCardAccountName = 14;

// Each area ends where the next begins.
static_assert(kMiddleNamesOffset == kMajorNamesOffset + kCategorySlots * kNameWidth);
static_assert(kClosingDayOffset ==
              kMiddleNamesOffset + kCategorySlots * kCategorySlots * kNameWidth);
static_assert(kUnused5042 == kClosingDayOffset + 2);
static_assert(kLegacyAccountNamesOffset == kUnused5042 + 5 * 2);
static_assert(kDebitCountOffset == kLegacyAccountNamesOffset + 5 * kNameWidth);
static_assert(kDebitsOffset == kDebitCountOffset + 2);
static_assert(kLastStartYearOffset == kDebitsOffset + kDebitSlots * kScheduledDebitSize);
static_assert(kDebitRemainingCount + 2 == kScheduledDebitSize);
static_assert(kLegacyCardsOffset == kCardCountOffset + 2);
static_assert(kUnused6372 == kLegacyCardsOffset + 5 * kCardDefinitionSize);
static_assert(kIncomeFlagsOffset == kUnused6372 + 10);
static_assert(kWindowsTopOffset == kIncomeFlagsOffset + kCategorySlots);
static_assert(kInitialScreenOffset == kUnused6424 + 2 + 20);
static_assert(kShowAnniversariesOffset == kAnniversaryCountsOffset + 5 * 2);
static_assert(kRangeStartYearOffset == kCardDebitMonthsOffset + kCardCount * 2);
static_assert(kBudgetRowsOffset == kUnusedAfterCalculatorEntryOffset + 44 * 2);
static_assert(kDayAnniversariesOffset == kBudgetRowsOffset + kBudgetRows * kBudgetRowSize);
static_assert(kMonthDayAnniversariesOffset ==
              kDayAnniversariesOffset + kAnniversarySlots * kDayAnniversarySize);
static_assert(kWeekdayAnniversariesOffset ==
              kMonthDayAnniversariesOffset + kAnniversarySlots * kMonthDayAnniversarySize);
static_assert(kBudgetHiddenOffset ==
              kWeekdayAnniversariesOffset + kAnniversarySlots * kWeekdayAnniversarySize);
static_assert(kUnused17272 == kBudgetHiddenOffset + kBudgetRows * 2);
static_assert(kCardsOffset == kUnused17272 + 63 * kNameWidth);
static_assert(kAccountNamesOffset == kCardsOffset + kCardCount * kCardDefinitionSize);
static_assert(kRangeShareShownOffset == kAccountNamesOffset + kAccountCount * kNameWidth);
static_assert(kUnused18618 == kRangeShareShownOffset + kCategorySlots);
static_assert(kConsumptionTaxRateOffset == kUnused18618 + 48);
static_assert(kConsumptionTaxRateOffset + 4 == kMasterRecordSize);

size_t MiddleNameOffset(int major, int middle) {
  return kMiddleNamesOffset + kNameWidth * (major + kCategorySlots * middle);
}

class FieldReader {
 public:
  explicit FieldReader(const uint8_t* base) : base_(base) {}
  std::string Text(size_t offset, size_t width) {
    return DecodeTextField(base_ + offset, width, &text_ok_);
  }
  int16_t I16(size_t offset) const { return DecodeI16LE(base_ + offset); }
  int32_t I32(size_t offset) const { return DecodeI32LE(base_ + offset); }
  float F32(size_t offset) const { return DecodeF32LE(base_ + offset); }
  bool text_ok() const { return text_ok_; }

 private:
  const uint8_t* base_;
  bool text_ok_ = true;
};

// Writes fields over a copy of the record as read. A text that still reads as it did keeps its
// stored bytes (NUL fill, bytes after a NUL, bytes CP932 cannot decode), so an unchanged record
// goes back to disk as it came.
class FieldWriter {
 public:
  FieldWriter(uint8_t* base, bool over_stored) : base_(base), over_stored_(over_stored) {}
  void Text(size_t offset, size_t width, const std::string& text) {
    if (over_stored_ && DecodeTextField(base_ + offset, width) == text) return;
    EncodeTextField(base_ + offset, width, text);
  }
  void I16(size_t offset, int16_t value) { EncodeI16LE(base_ + offset, value); }
  void I32(size_t offset, int32_t value) { EncodeI32LE(base_ + offset, value); }
  void F32(size_t offset, float value) { EncodeF32LE(base_ + offset, value); }

 private:
  uint8_t* base_;
  bool over_stored_;
};

ScheduledDebit ReadDebit(FieldReader& r, size_t at) {
  ScheduledDebit d;
  d.debitDay = r.I16(at + kDebitDebitDay);
  d.majorItem = r.Text(at + kDebitMajorItem, kNameWidth);
  d.middleItem = r.Text(at + kDebitMiddleItem, kNameWidth);
  d.minorItem = r.Text(at + kDebitMinorItem, kNameWidth);
  d.amount = r.I32(at + kDebitAmount);
  d.destination = r.Text(at + kDebitDestination, kNameWidth);
  d.remainingCount = r.I16(at + kDebitRemainingCount);
  return d;
}

void WriteDebit(FieldWriter& w, size_t at, const ScheduledDebit& d) {
  w.I16(at + kDebitDebitDay, d.debitDay);
  w.Text(at + kDebitMajorItem, kNameWidth, d.majorItem);
  w.Text(at + kDebitMiddleItem, kNameWidth, d.middleItem);
  w.Text(at + kDebitMinorItem, kNameWidth, d.minorItem);
  w.I32(at + kDebitAmount, d.amount);
  w.Text(at + kDebitDestination, kNameWidth, d.destination);
  w.I16(at + kDebitRemainingCount, d.remainingCount);
}

CardDefinition ReadCard(FieldReader& r, size_t at) {
  CardDefinition c;
  c.name = r.Text(at + kCardName, kNameWidth);
  c.debitDay = r.I16(at + kCardDebitDay);
  c.accountName = r.Text(at + kCardAccountName, kNameWidth);
  return c;
}

void WriteCard(FieldWriter& w, size_t at, const CardDefinition& c) {
  w.Text(at + kCardName, kNameWidth, c.name);
  w.I16(at + kCardDebitDay, c.debitDay);
  w.Text(at + kCardAccountName, kNameWidth, c.accountName);
}

int Clamp(int value, int limit) { return std::clamp(value, 0, limit); }

}  // namespace

MasterRecord DecodeMasterRecord(const uint8_t* bytes, bool* text_ok) {
  FieldReader r(bytes);
  MasterRecord m;
  for (int i = 0; i < kCategorySlots; ++i) {
    m.majorNames[i] = r.Text(kMajorNamesOffset + i * kNameWidth, kNameWidth);
    for (int j = 0; j < kCategorySlots; ++j) {
      m.middleNames[i][j] = r.Text(MiddleNameOffset(i, j), kNameWidth);
    }
    m.incomeFlags[i] = r.Text(kIncomeFlagsOffset + i, 1);
    m.rangeShareShown[i] = r.Text(kRangeShareShownOffset + i, 1);
  }
  m.closingDay = r.I16(kClosingDayOffset);
  for (int i = 0; i < 5; ++i) {
    m.legacyAccountNames[i] = r.Text(kLegacyAccountNamesOffset + i * kNameWidth, kNameWidth);
    m.legacyCards[i] = ReadCard(r, kLegacyCardsOffset + i * kCardDefinitionSize);
    m.anniversaryCounts[i] = r.I16(kAnniversaryCountsOffset + i * 2);
  }
  m.debitCount = r.I16(kDebitCountOffset);
  for (int i = 0; i < kDebitSlots; ++i) {
    m.debits[i] = ReadDebit(r, kDebitsOffset + i * kScheduledDebitSize);
  }
  m.lastStartYear = r.I16(kLastStartYearOffset);
  m.lastStartMonth = r.I16(kLastStartMonthOffset);
  m.lastStartDay = r.I16(kLastStartDayOffset);
  m.cardCount = r.I16(kCardCountOffset);
  m.windowTop = r.I32(kWindowsTopOffset);
  m.windowLeft = r.I32(kWindowsLeftOffset);
  m.memoShown = r.I16(kMemoShownOffset);
  m.memoTop = r.I16(kMemoTopOffset);
  m.memoLeft = r.I16(kMemoLeftOffset);
  m.memoWidth = r.I16(kMemoWidthOffset);
  m.memoHeight = r.I16(kMemoHeightOffset);
  m.calculatorTop = r.I16(kDentakuTopOffset);
  m.calculatorLeft = r.I16(kDentakuLeftOffset);
  m.initialScreen = r.I16(kInitialScreenOffset);
  m.pieDataStyle = r.I16(kPieDataStyleOffset);
  m.barDataStyle = r.I16(kBarDataStyleOffset);
  m.budgetRowCount = r.I16(kBudgetRowCountOffset);
  m.showAnniversaries = r.I16(kShowAnniversariesOffset);
  m.version = r.I16(kVersionOffset);
  m.clipboardTop = r.I16(kClipTopOffset);
  m.clipboardLeft = r.I16(kClipLeftOffset);
  for (int i = 0; i < kCardCount; ++i) {
    m.cardDebitMonths[i] = r.I16(kCardDebitMonthsOffset + i * 2);
    m.cards[i] = ReadCard(r, kCardsOffset + i * kCardDefinitionSize);
  }
  for (int i = 0; i < kAccountCount; ++i) {
    m.accountNames[i] = r.Text(kAccountNamesOffset + i * kNameWidth, kNameWidth);
  }
  m.rangeStartYear = r.I16(kRangeStartYearOffset);
  m.rangeEndYear = r.I16(kRangeEndYearOffset);
  m.rangeStartMonth = r.I16(kRangeStartMonthOffset);
  m.rangeEndMonth = r.I16(kRangeEndMonthOffset);
  m.graphScale = r.I16(kGraphScaleOffset);
  m.startMinimised = r.I16(kIconOffset);
  m.graphSettingsTop = r.I16(kGraphSettingsTopOffset);
  m.graphSettingsLeft = r.I16(kGraphSettingsLeftOffset);
  m.calculatorEntry = r.I16(kCalculatorEntryOffset);
  for (size_t i = 0; i < m.unusedAfterCalculatorEntry.size(); ++i) {
    m.unusedAfterCalculatorEntry[i] = r.I16(kUnusedAfterCalculatorEntryOffset + i * 2);
  }
  for (int i = 0; i < kBudgetRows; ++i) {
    const size_t at = kBudgetRowsOffset + i * kBudgetRowSize;
    m.budgetRows[i].majorItem = r.Text(at, kNameWidth);
    m.budgetRows[i].amount = r.I32(at + kNameWidth);
    m.budgetHidden[i] = r.I16(kBudgetHiddenOffset + i * 2);
  }
  for (int i = 0; i < kAnniversarySlots; ++i) {
    const size_t day_at = kDayAnniversariesOffset + i * kDayAnniversarySize;
    m.dayAnniversaries[i].day = r.I16(day_at);
    m.dayAnniversaries[i].text = r.Text(day_at + 2, kAnniversaryTextWidth);
    const size_t month_day_at = kMonthDayAnniversariesOffset + i * kMonthDayAnniversarySize;
    m.monthDayAnniversaries[i].monthDay = r.Text(month_day_at, 8);
    m.monthDayAnniversaries[i].text = r.Text(month_day_at + 8, kAnniversaryTextWidth);
    const size_t weekday_at = kWeekdayAnniversariesOffset + i * kWeekdayAnniversarySize;
    m.weekdayAnniversaries[i].weekday = r.Text(weekday_at, 2);
    m.weekdayAnniversaries[i].text = r.Text(weekday_at + 2, kAnniversaryTextWidth);
  }
  m.consumptionTaxRate = r.F32(kConsumptionTaxRateOffset);
  m.rawRecord.assign(bytes, bytes + kMasterRecordSize);
  if (text_ok && !r.text_ok()) *text_ok = false;
  return m;
}

std::vector<uint8_t> EncodeMasterRecord(const MasterRecord& m) {
  const bool over_stored = m.rawRecord.size() == kMasterRecordSize;
  std::vector<uint8_t> bytes = over_stored ? m.rawRecord : std::vector<uint8_t>(kMasterRecordSize);
  FieldWriter w(bytes.data(), over_stored);
  for (int i = 0; i < kCategorySlots; ++i) {
    w.Text(kMajorNamesOffset + i * kNameWidth, kNameWidth, m.majorNames[i]);
    for (int j = 0; j < kCategorySlots; ++j) {
      w.Text(MiddleNameOffset(i, j), kNameWidth, m.middleNames[i][j]);
    }
    w.Text(kIncomeFlagsOffset + i, 1, m.incomeFlags[i]);
    w.Text(kRangeShareShownOffset + i, 1, m.rangeShareShown[i]);
  }
  w.I16(kClosingDayOffset, m.closingDay);
  for (int i = 0; i < 5; ++i) {
    w.Text(kLegacyAccountNamesOffset + i * kNameWidth, kNameWidth, m.legacyAccountNames[i]);
    WriteCard(w, kLegacyCardsOffset + i * kCardDefinitionSize, m.legacyCards[i]);
    w.I16(kAnniversaryCountsOffset + i * 2, m.anniversaryCounts[i]);
  }
  w.I16(kDebitCountOffset, m.debitCount);
  for (int i = 0; i < kDebitSlots; ++i) {
    WriteDebit(w, kDebitsOffset + i * kScheduledDebitSize, m.debits[i]);
  }
  w.I16(kLastStartYearOffset, m.lastStartYear);
  w.I16(kLastStartMonthOffset, m.lastStartMonth);
  w.I16(kLastStartDayOffset, m.lastStartDay);
  w.I16(kCardCountOffset, m.cardCount);
  w.I32(kWindowsTopOffset, m.windowTop);
  w.I32(kWindowsLeftOffset, m.windowLeft);
  w.I16(kMemoShownOffset, m.memoShown);
  w.I16(kMemoTopOffset, m.memoTop);
  w.I16(kMemoLeftOffset, m.memoLeft);
  w.I16(kMemoWidthOffset, m.memoWidth);
  w.I16(kMemoHeightOffset, m.memoHeight);
  w.I16(kDentakuTopOffset, m.calculatorTop);
  w.I16(kDentakuLeftOffset, m.calculatorLeft);
  w.I16(kInitialScreenOffset, m.initialScreen);
  w.I16(kPieDataStyleOffset, m.pieDataStyle);
  w.I16(kBarDataStyleOffset, m.barDataStyle);
  w.I16(kBudgetRowCountOffset, m.budgetRowCount);
  w.I16(kShowAnniversariesOffset, m.showAnniversaries);
  w.I16(kVersionOffset, m.version);
  w.I16(kClipTopOffset, m.clipboardTop);
  w.I16(kClipLeftOffset, m.clipboardLeft);
  for (int i = 0; i < kCardCount; ++i) {
    w.I16(kCardDebitMonthsOffset + i * 2, m.cardDebitMonths[i]);
    WriteCard(w, kCardsOffset + i * kCardDefinitionSize, m.cards[i]);
  }
  for (int i = 0; i < kAccountCount; ++i) {
    w.Text(kAccountNamesOffset + i * kNameWidth, kNameWidth, m.accountNames[i]);
  }
  w.I16(kRangeStartYearOffset, m.rangeStartYear);
  w.I16(kRangeEndYearOffset, m.rangeEndYear);
  w.I16(kRangeStartMonthOffset, m.rangeStartMonth);
  w.I16(kRangeEndMonthOffset, m.rangeEndMonth);
  w.I16(kGraphScaleOffset, m.graphScale);
  w.I16(kIconOffset, m.startMinimised);
  w.I16(kGraphSettingsTopOffset, m.graphSettingsTop);
  w.I16(kGraphSettingsLeftOffset, m.graphSettingsLeft);
  w.I16(kCalculatorEntryOffset, m.calculatorEntry);
  for (size_t i = 0; i < m.unusedAfterCalculatorEntry.size(); ++i) {
    w.I16(kUnusedAfterCalculatorEntryOffset + i * 2, m.unusedAfterCalculatorEntry[i]);
  }
  for (int i = 0; i < kBudgetRows; ++i) {
    const size_t at = kBudgetRowsOffset + i * kBudgetRowSize;
    w.Text(at, kNameWidth, m.budgetRows[i].majorItem);
    w.I32(at + kNameWidth, m.budgetRows[i].amount);
    w.I16(kBudgetHiddenOffset + i * 2, m.budgetHidden[i]);
  }
  for (int i = 0; i < kAnniversarySlots; ++i) {
    const size_t day_at = kDayAnniversariesOffset + i * kDayAnniversarySize;
    w.I16(day_at, m.dayAnniversaries[i].day);
    w.Text(day_at + 2, kAnniversaryTextWidth, m.dayAnniversaries[i].text);
    const size_t month_day_at = kMonthDayAnniversariesOffset + i * kMonthDayAnniversarySize;
    w.Text(month_day_at, 8, m.monthDayAnniversaries[i].monthDay);
    w.Text(month_day_at + 8, kAnniversaryTextWidth, m.monthDayAnniversaries[i].text);
    const size_t weekday_at = kWeekdayAnniversariesOffset + i * kWeekdayAnniversarySize;
    w.Text(weekday_at, 2, m.weekdayAnniversaries[i].weekday);
    w.Text(weekday_at + 2, kAnniversaryTextWidth, m.weekdayAnniversaries[i].text);
  }
  w.F32(kConsumptionTaxRateOffset, m.consumptionTaxRate);
  return bytes;
}

Status LoadMasterRecord(const std::filesystem::path& dir, MasterRecord* record) {
  ReadableFile file;
  if (Status s = file.Open(dir / kMasterFileName); !s.ok()) return s;
  return LoadMasterRecord(file, record);
}

Status LoadMasterRecord(const ReadableFile& file, MasterRecord* record) {
  std::vector<uint8_t> bytes;
  size_t got = 0;
  Status s = file.ReadAt(0, kMasterRecordSize, &bytes, &got, kMasterSlotSize);
  if (!s.ok()) return s;
  if (got < kMasterRecordSize) {
    return Status::Corrupt(std::string(kMasterFileName) + " が短すぎます（" + std::to_string(got) +
                           " バイト、必要なのは " + std::to_string(kMasterRecordSize) +
                           " バイト）");
  }
  *record = DecodeMasterRecord(bytes.data());
  return Status::Ok();
}

// The record replaces the first 18670 bytes of the file; a longer file (the full 32000-byte slot
// or more) keeps the rest, and a new file is the record alone.
void SaveMasterRecord(FileChange* change, const MasterRecord& record) {
  change->WriteAt(kMasterFileName, 0, EncodeMasterRecord(record));
}

Status SaveMasterRecord(const std::filesystem::path& dir, const MasterRecord& record) {
  return WriteLeadingRecord(dir / kMasterFileName, EncodeMasterRecord(record));
}

int ClampedDebitCount(const MasterRecord& record) { return Clamp(record.debitCount, kDebitSlots); }

int ClampedCardCount(const MasterRecord& record) { return Clamp(record.cardCount, kCardCount); }

int ClampedBudgetRowCount(const MasterRecord& record) {
  return Clamp(record.budgetRowCount, kBudgetRows);
}

int ClampedAnniversaryCount(const MasterRecord& record, int table) {
  if (table < 0 || table > 2) return 0;
  return Clamp(record.anniversaryCounts[table], kAnniversarySlots);
}

}  // namespace mirubo
