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
constexpr size_t k月度締切日Offset = 5040;
constexpr size_t kUnused5042 = 5042;  // 5 x I2
constexpr size_t kLegacyAccountNamesOffset = 5052;
constexpr size_t kDebitCountOffset = 5112;
constexpr size_t kDebitsOffset = 5114;
constexpr size_t kScheduledDebitSize = 56;
constexpr size_t k前回起動年Offset = 6234;
constexpr size_t k前回起動月Offset = 6236;
constexpr size_t k前回起動日Offset = 6238;
constexpr size_t kCardCountOffset = 6240;
constexpr size_t kLegacyCardsOffset = 6242;
constexpr size_t kCardDefinitionSize = 26;
constexpr size_t kUnused6372 = 6372;  // 10 bytes
constexpr size_t kIncomeFlagsOffset = 6382;
constexpr size_t kWindowsTopOffset = 6402;
constexpr size_t kWindowsLeftOffset = 6406;
constexpr size_t kメモフォーム表示有無Offset = 6410;
constexpr size_t kMemoTopOffset = 6412;
constexpr size_t kMemoLeftOffset = 6414;
constexpr size_t kMemoWidthOffset = 6416;
constexpr size_t kMemoHeightOffset = 6418;
constexpr size_t kDentakuTopOffset = 6420;
constexpr size_t kDentakuLeftOffset = 6422;
constexpr size_t kUnused6424 = 6424;  // I2, then S20
constexpr size_t k初期表示画面Offset = 6446;
constexpr size_t k円グラフデータ表示タイプOffset = 6448;
constexpr size_t k棒グラフデータ表示タイプOffset = 6450;
constexpr size_t k予算データ実装MAXOffset = 6452;
constexpr size_t k今日は何の日実装MAXOffset = 6454;
constexpr size_t k表示有無Offset = 6464;
constexpr size_t kVersionOffset = 6466;
constexpr size_t kClipTopOffset = 6468;
constexpr size_t kClipLeftOffset = 6470;
constexpr size_t kCardDebitMonthsOffset = 6472;
constexpr size_t k複数月指定開始年Offset = 6502;
constexpr size_t k複数月指定終了年Offset = 6504;
constexpr size_t k複数月指定開始月Offset = 6506;
constexpr size_t k複数月指定終了月Offset = 6508;
constexpr size_t kグラフ目盛りOffset = 6510;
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
constexpr size_t k予算表示有無Offset = 17232;
constexpr size_t kUnused17272 = 17272;  // 63 x S12
constexpr size_t kCardsOffset = 18028;
constexpr size_t kAccountNamesOffset = 18418;
constexpr size_t k大項目の割合表示対象有無Offset = 18598;
constexpr size_t kUnused18618 = 18618;  // 48 bytes
constexpr size_t kConsumptionTaxRateOffset = 18666;

// ScheduledDebit, offsets within the element.
constexpr size_t kDebit引落日 = 0;
constexpr size_t kDebit大項目 = 2;
constexpr size_t kDebit中項目 = 14;
constexpr size_t kDebit小項目 = 26;
constexpr size_t kDebit金額 = 38;
constexpr size_t kDebit引落先 = 42;
constexpr size_t kDebit回数 = 54;

// CardDefinition, offsets within the element.
constexpr size_t kCardカード名 = 0;
constexpr size_t kCard引落日 = 12;
constexpr size_t kCard口座名 = 14;

// Each area ends where the next begins.
static_assert(kMiddleNamesOffset == kMajorNamesOffset + kCategorySlots * kNameWidth);
static_assert(k月度締切日Offset ==
              kMiddleNamesOffset + kCategorySlots * kCategorySlots * kNameWidth);
static_assert(kUnused5042 == k月度締切日Offset + 2);
static_assert(kLegacyAccountNamesOffset == kUnused5042 + 5 * 2);
static_assert(kDebitCountOffset == kLegacyAccountNamesOffset + 5 * kNameWidth);
static_assert(kDebitsOffset == kDebitCountOffset + 2);
static_assert(k前回起動年Offset == kDebitsOffset + kDebitSlots * kScheduledDebitSize);
static_assert(kDebit回数 + 2 == kScheduledDebitSize);
static_assert(kLegacyCardsOffset == kCardCountOffset + 2);
static_assert(kUnused6372 == kLegacyCardsOffset + 5 * kCardDefinitionSize);
static_assert(kIncomeFlagsOffset == kUnused6372 + 10);
static_assert(kWindowsTopOffset == kIncomeFlagsOffset + kCategorySlots);
static_assert(k初期表示画面Offset == kUnused6424 + 2 + 20);
static_assert(k表示有無Offset == k今日は何の日実装MAXOffset + 5 * 2);
static_assert(k複数月指定開始年Offset == kCardDebitMonthsOffset + kCardCount * 2);
static_assert(kBudgetRowsOffset == kUnusedAfterCalculatorEntryOffset + 44 * 2);
static_assert(kDayAnniversariesOffset == kBudgetRowsOffset + kBudgetRows * kBudgetRowSize);
static_assert(kMonthDayAnniversariesOffset ==
              kDayAnniversariesOffset + kAnniversarySlots * kDayAnniversarySize);
static_assert(kWeekdayAnniversariesOffset ==
              kMonthDayAnniversariesOffset + kAnniversarySlots * kMonthDayAnniversarySize);
static_assert(k予算表示有無Offset ==
              kWeekdayAnniversariesOffset + kAnniversarySlots * kWeekdayAnniversarySize);
static_assert(kUnused17272 == k予算表示有無Offset + kBudgetRows * 2);
static_assert(kCardsOffset == kUnused17272 + 63 * kNameWidth);
static_assert(kAccountNamesOffset == kCardsOffset + kCardCount * kCardDefinitionSize);
static_assert(k大項目の割合表示対象有無Offset == kAccountNamesOffset + kAccountCount * kNameWidth);
static_assert(kUnused18618 == k大項目の割合表示対象有無Offset + kCategorySlots);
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
  d.引落日 = r.I16(at + kDebit引落日);
  d.大項目 = r.Text(at + kDebit大項目, kNameWidth);
  d.中項目 = r.Text(at + kDebit中項目, kNameWidth);
  d.小項目 = r.Text(at + kDebit小項目, kNameWidth);
  d.金額 = r.I32(at + kDebit金額);
  d.引落先 = r.Text(at + kDebit引落先, kNameWidth);
  d.回数 = r.I16(at + kDebit回数);
  return d;
}

void WriteDebit(FieldWriter& w, size_t at, const ScheduledDebit& d) {
  w.I16(at + kDebit引落日, d.引落日);
  w.Text(at + kDebit大項目, kNameWidth, d.大項目);
  w.Text(at + kDebit中項目, kNameWidth, d.中項目);
  w.Text(at + kDebit小項目, kNameWidth, d.小項目);
  w.I32(at + kDebit金額, d.金額);
  w.Text(at + kDebit引落先, kNameWidth, d.引落先);
  w.I16(at + kDebit回数, d.回数);
}

CardDefinition ReadCard(FieldReader& r, size_t at) {
  CardDefinition c;
  c.カード名 = r.Text(at + kCardカード名, kNameWidth);
  c.引落日 = r.I16(at + kCard引落日);
  c.口座名 = r.Text(at + kCard口座名, kNameWidth);
  return c;
}

void WriteCard(FieldWriter& w, size_t at, const CardDefinition& c) {
  w.Text(at + kCardカード名, kNameWidth, c.カード名);
  w.I16(at + kCard引落日, c.引落日);
  w.Text(at + kCard口座名, kNameWidth, c.口座名);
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
    m.大項目の割合_複数月_表示対象有無[i] = r.Text(k大項目の割合表示対象有無Offset + i, 1);
  }
  m.月度締切日 = r.I16(k月度締切日Offset);
  for (int i = 0; i < 5; ++i) {
    m.legacyAccountNames[i] = r.Text(kLegacyAccountNamesOffset + i * kNameWidth, kNameWidth);
    m.legacyCards[i] = ReadCard(r, kLegacyCardsOffset + i * kCardDefinitionSize);
    m.今日は何の日実装MAX[i] = r.I16(k今日は何の日実装MAXOffset + i * 2);
  }
  m.debitCount = r.I16(kDebitCountOffset);
  for (int i = 0; i < kDebitSlots; ++i) {
    m.debits[i] = ReadDebit(r, kDebitsOffset + i * kScheduledDebitSize);
  }
  m.前回起動年 = r.I16(k前回起動年Offset);
  m.前回起動月 = r.I16(k前回起動月Offset);
  m.前回起動日 = r.I16(k前回起動日Offset);
  m.cardCount = r.I16(kCardCountOffset);
  m.Windows_Top = r.I32(kWindowsTopOffset);
  m.Windows_Left = r.I32(kWindowsLeftOffset);
  m.メモフォーム表示有無 = r.I16(kメモフォーム表示有無Offset);
  m.Memo_Top = r.I16(kMemoTopOffset);
  m.Memo_Left = r.I16(kMemoLeftOffset);
  m.Memo_Width = r.I16(kMemoWidthOffset);
  m.Memo_Height = r.I16(kMemoHeightOffset);
  m.Dentaku_Top = r.I16(kDentakuTopOffset);
  m.Dentaku_Left = r.I16(kDentakuLeftOffset);
  m.初期表示画面 = r.I16(k初期表示画面Offset);
  m.円グラフデータ表示タイプ = r.I16(k円グラフデータ表示タイプOffset);
  m.棒グラフデータ表示タイプ = r.I16(k棒グラフデータ表示タイプOffset);
  m.予算データ実装MAX = r.I16(k予算データ実装MAXOffset);
  m.表示有無 = r.I16(k表示有無Offset);
  m.Version = r.I16(kVersionOffset);
  m.Clip_Top = r.I16(kClipTopOffset);
  m.Clip_Left = r.I16(kClipLeftOffset);
  for (int i = 0; i < kCardCount; ++i) {
    m.cardDebitMonths[i] = r.I16(kCardDebitMonthsOffset + i * 2);
    m.cards[i] = ReadCard(r, kCardsOffset + i * kCardDefinitionSize);
  }
  for (int i = 0; i < kAccountCount; ++i) {
    m.accountNames[i] = r.Text(kAccountNamesOffset + i * kNameWidth, kNameWidth);
  }
  m.複数月指定_開始年_ = r.I16(k複数月指定開始年Offset);
  m.複数月指定_終了年_ = r.I16(k複数月指定終了年Offset);
  m.複数月指定_開始月_ = r.I16(k複数月指定開始月Offset);
  m.複数月指定_終了月_ = r.I16(k複数月指定終了月Offset);
  m.グラフ目盛り = r.I16(kグラフ目盛りOffset);
  m.Icon = r.I16(kIconOffset);
  m.graphSettingsTop = r.I16(kGraphSettingsTopOffset);
  m.graphSettingsLeft = r.I16(kGraphSettingsLeftOffset);
  m.calculatorEntry = r.I16(kCalculatorEntryOffset);
  for (size_t i = 0; i < m.unusedAfterCalculatorEntry.size(); ++i) {
    m.unusedAfterCalculatorEntry[i] = r.I16(kUnusedAfterCalculatorEntryOffset + i * 2);
  }
  for (int i = 0; i < kBudgetRows; ++i) {
    const size_t at = kBudgetRowsOffset + i * kBudgetRowSize;
    m.budgetRows[i].予算_大項目 = r.Text(at, kNameWidth);
    m.budgetRows[i].予算_金額 = r.I32(at + kNameWidth);
    m.予算_表示有無[i] = r.I16(k予算表示有無Offset + i * 2);
  }
  for (int i = 0; i < kAnniversarySlots; ++i) {
    const size_t day_at = kDayAnniversariesOffset + i * kDayAnniversarySize;
    m.dayAnniversaries[i].日 = r.I16(day_at);
    m.dayAnniversaries[i].日_Data = r.Text(day_at + 2, kAnniversaryTextWidth);
    const size_t month_day_at = kMonthDayAnniversariesOffset + i * kMonthDayAnniversarySize;
    m.monthDayAnniversaries[i].月日 = r.Text(month_day_at, 8);
    m.monthDayAnniversaries[i].月日_Data = r.Text(month_day_at + 8, kAnniversaryTextWidth);
    const size_t weekday_at = kWeekdayAnniversariesOffset + i * kWeekdayAnniversarySize;
    m.weekdayAnniversaries[i].曜日 = r.Text(weekday_at, 2);
    m.weekdayAnniversaries[i].曜日_Data = r.Text(weekday_at + 2, kAnniversaryTextWidth);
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
    w.Text(k大項目の割合表示対象有無Offset + i, 1, m.大項目の割合_複数月_表示対象有無[i]);
  }
  w.I16(k月度締切日Offset, m.月度締切日);
  for (int i = 0; i < 5; ++i) {
    w.Text(kLegacyAccountNamesOffset + i * kNameWidth, kNameWidth, m.legacyAccountNames[i]);
    WriteCard(w, kLegacyCardsOffset + i * kCardDefinitionSize, m.legacyCards[i]);
    w.I16(k今日は何の日実装MAXOffset + i * 2, m.今日は何の日実装MAX[i]);
  }
  w.I16(kDebitCountOffset, m.debitCount);
  for (int i = 0; i < kDebitSlots; ++i) {
    WriteDebit(w, kDebitsOffset + i * kScheduledDebitSize, m.debits[i]);
  }
  w.I16(k前回起動年Offset, m.前回起動年);
  w.I16(k前回起動月Offset, m.前回起動月);
  w.I16(k前回起動日Offset, m.前回起動日);
  w.I16(kCardCountOffset, m.cardCount);
  w.I32(kWindowsTopOffset, m.Windows_Top);
  w.I32(kWindowsLeftOffset, m.Windows_Left);
  w.I16(kメモフォーム表示有無Offset, m.メモフォーム表示有無);
  w.I16(kMemoTopOffset, m.Memo_Top);
  w.I16(kMemoLeftOffset, m.Memo_Left);
  w.I16(kMemoWidthOffset, m.Memo_Width);
  w.I16(kMemoHeightOffset, m.Memo_Height);
  w.I16(kDentakuTopOffset, m.Dentaku_Top);
  w.I16(kDentakuLeftOffset, m.Dentaku_Left);
  w.I16(k初期表示画面Offset, m.初期表示画面);
  w.I16(k円グラフデータ表示タイプOffset, m.円グラフデータ表示タイプ);
  w.I16(k棒グラフデータ表示タイプOffset, m.棒グラフデータ表示タイプ);
  w.I16(k予算データ実装MAXOffset, m.予算データ実装MAX);
  w.I16(k表示有無Offset, m.表示有無);
  w.I16(kVersionOffset, m.Version);
  w.I16(kClipTopOffset, m.Clip_Top);
  w.I16(kClipLeftOffset, m.Clip_Left);
  for (int i = 0; i < kCardCount; ++i) {
    w.I16(kCardDebitMonthsOffset + i * 2, m.cardDebitMonths[i]);
    WriteCard(w, kCardsOffset + i * kCardDefinitionSize, m.cards[i]);
  }
  for (int i = 0; i < kAccountCount; ++i) {
    w.Text(kAccountNamesOffset + i * kNameWidth, kNameWidth, m.accountNames[i]);
  }
  w.I16(k複数月指定開始年Offset, m.複数月指定_開始年_);
  w.I16(k複数月指定終了年Offset, m.複数月指定_終了年_);
  w.I16(k複数月指定開始月Offset, m.複数月指定_開始月_);
  w.I16(k複数月指定終了月Offset, m.複数月指定_終了月_);
  w.I16(kグラフ目盛りOffset, m.グラフ目盛り);
  w.I16(kIconOffset, m.Icon);
  w.I16(kGraphSettingsTopOffset, m.graphSettingsTop);
  w.I16(kGraphSettingsLeftOffset, m.graphSettingsLeft);
  w.I16(kCalculatorEntryOffset, m.calculatorEntry);
  for (size_t i = 0; i < m.unusedAfterCalculatorEntry.size(); ++i) {
    w.I16(kUnusedAfterCalculatorEntryOffset + i * 2, m.unusedAfterCalculatorEntry[i]);
  }
  for (int i = 0; i < kBudgetRows; ++i) {
    const size_t at = kBudgetRowsOffset + i * kBudgetRowSize;
    w.Text(at, kNameWidth, m.budgetRows[i].予算_大項目);
    w.I32(at + kNameWidth, m.budgetRows[i].予算_金額);
    w.I16(k予算表示有無Offset + i * 2, m.予算_表示有無[i]);
  }
  for (int i = 0; i < kAnniversarySlots; ++i) {
    const size_t day_at = kDayAnniversariesOffset + i * kDayAnniversarySize;
    w.I16(day_at, m.dayAnniversaries[i].日);
    w.Text(day_at + 2, kAnniversaryTextWidth, m.dayAnniversaries[i].日_Data);
    const size_t month_day_at = kMonthDayAnniversariesOffset + i * kMonthDayAnniversarySize;
    w.Text(month_day_at, 8, m.monthDayAnniversaries[i].月日);
    w.Text(month_day_at + 8, kAnniversaryTextWidth, m.monthDayAnniversaries[i].月日_Data);
    const size_t weekday_at = kWeekdayAnniversariesOffset + i * kWeekdayAnniversarySize;
    w.Text(weekday_at, 2, m.weekdayAnniversaries[i].曜日);
    w.Text(weekday_at + 2, kAnniversaryTextWidth, m.weekdayAnniversaries[i].曜日_Data);
  }
  w.F32(kConsumptionTaxRateOffset, m.consumptionTaxRate);
  return bytes;
}

Status LoadMasterRecord(const std::filesystem::path& dir, MasterRecord* record) {
  std::vector<uint8_t> bytes;
  size_t got = 0;
  Status s = ReadAt(dir / kMasterFileName, 0, kMasterRecordSize, &bytes, &got);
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
Status SaveMasterRecord(const std::filesystem::path& dir, const MasterRecord& record) {
  return WriteLeadingRecord(dir / kMasterFileName, EncodeMasterRecord(record));
}

int ClampedDebitCount(const MasterRecord& record) { return Clamp(record.debitCount, kDebitSlots); }

int ClampedCardCount(const MasterRecord& record) { return Clamp(record.cardCount, kCardCount); }

int ClampedBudgetRowCount(const MasterRecord& record) {
  return Clamp(record.予算データ実装MAX, kBudgetRows);
}

int ClampedAnniversaryCount(const MasterRecord& record, int table) {
  if (table < 0 || table > 2) return 0;
  return Clamp(record.今日は何の日実装MAX[table], kAnniversarySlots);
}

}  // namespace mirubo
