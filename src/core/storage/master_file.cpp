/*
 * Decodes the fixed-layout master record into a MasterRecord and encodes it back, one named field
 * at a time. Each scalar or text field is a FieldSpec looked up by name in the master field table,
 * and each array of nested records is bound to struct members through a MemberField list. Decoding
 * keeps the raw record bytes. Encoding writes the fields over a copy of those bytes, so bytes no
 * field covers, and texts that still read the same, return to disk unchanged. LoadMasterRecord
 * refuses a file shorter than one record, SaveMasterRecord writes the record at offset 0, and the
 * Clamped helpers bound the stored counts to the table sizes.
 */
#include "storage/master_file.h"

#include <algorithm>
#include <span>
#include <string>

#include "storage/formats/field_table.h"
#include "storage/record_file.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

// Each name is a key into the master field table and must match the stored name exactly, Japanese
// text included. These are constexpr variables, so the lookup is done at compile time.
constexpr FieldSpec kMajorNames = MasterField("majorNames");
constexpr FieldSpec kMiddleNames = MasterField("middleNames");
constexpr FieldSpec kClosingDay = MasterField("月度締切日");
constexpr FieldSpec kLegacyAccountNames = MasterField("legacyAccountNames");
constexpr FieldSpec kDebitCount = MasterField("debitCount");
constexpr FieldSpec kDebits = MasterField("debits");
constexpr FieldSpec kLastStartYear = MasterField("前回起動年");
constexpr FieldSpec kLastStartMonth = MasterField("前回起動月");
constexpr FieldSpec kLastStartDay = MasterField("前回起動日");
constexpr FieldSpec kCardCountField = MasterField("cardCount");
constexpr FieldSpec kLegacyCards = MasterField("legacyCards");
constexpr FieldSpec kIncomeFlags = MasterField("incomeFlags");
constexpr FieldSpec kWindowsTop = MasterField("Windows_Top");
constexpr FieldSpec kWindowsLeft = MasterField("Windows_Left");
constexpr FieldSpec kMemoShown = MasterField("メモフォーム表示有無");
constexpr FieldSpec kMemoTop = MasterField("Memo_Top");
constexpr FieldSpec kMemoLeft = MasterField("Memo_Left");
constexpr FieldSpec kMemoWidth = MasterField("Memo_Width");
constexpr FieldSpec kMemoHeight = MasterField("Memo_Height");
constexpr FieldSpec kDentakuTop = MasterField("Dentaku_Top");
constexpr FieldSpec kDentakuLeft = MasterField("Dentaku_Left");
constexpr FieldSpec kInitialScreen = MasterField("初期表示画面");
constexpr FieldSpec kPieDataStyle = MasterField("円グラフデータ表示タイプ");
constexpr FieldSpec kBarDataStyle = MasterField("棒グラフデータ表示タイプ");
constexpr FieldSpec kBudgetRowCount = MasterField("予算データ実装MAX");
constexpr FieldSpec kAnniversaryCounts = MasterField("今日は何の日実装MAX");
constexpr FieldSpec kShowAnniversaries = MasterField("表示有無");
constexpr FieldSpec kVersion = MasterField("Version");
constexpr FieldSpec kClipTop = MasterField("Clip_Top");
constexpr FieldSpec kClipLeft = MasterField("Clip_Left");
constexpr FieldSpec kCardDebitMonths = MasterField("cardDebitMonths");
constexpr FieldSpec kRangeStartYear = MasterField("複数月指定（開始年）");
constexpr FieldSpec kRangeEndYear = MasterField("複数月指定（終了年）");
constexpr FieldSpec kRangeStartMonth = MasterField("複数月指定（開始月）");
constexpr FieldSpec kRangeEndMonth = MasterField("複数月指定（終了月）");
constexpr FieldSpec kGraphScale = MasterField("グラフ目盛り");
constexpr FieldSpec kIcon = MasterField("Icon");
constexpr FieldSpec kGraphSettingsTop = MasterField("graphSettingsTop");
constexpr FieldSpec kGraphSettingsLeft = MasterField("graphSettingsLeft");
constexpr FieldSpec kCalculatorEntry = MasterField("calculatorEntry");
constexpr FieldSpec kUnusedAfterCalculatorEntry = MasterField("unusedAfterCalculatorEntry");
constexpr FieldSpec kBudgetRowsField = MasterField("budgetRows");
constexpr FieldSpec kDayAnniversaries = MasterField("dayAnniversaries");
constexpr FieldSpec kMonthDayAnniversaries = MasterField("monthDayAnniversaries");
constexpr FieldSpec kWeekdayAnniversaries = MasterField("weekdayAnniversaries");
constexpr FieldSpec kBudgetHidden = MasterField("予算_表示有無");
constexpr FieldSpec kCards = MasterField("cards");
constexpr FieldSpec kAccountNames = MasterField("accountNames");
constexpr FieldSpec kRangeShareShown = MasterField("大項目の割合（複数月）表示対象有無");
constexpr FieldSpec kConsumptionTaxRate = MasterField("consumptionTaxRate");

// The records inside the master record, bound to their members.
constexpr MemberField<ScheduledDebit> kDebitMembers[] = {
    {FieldNamed(kScheduledDebitFields, "引落日"), &ScheduledDebit::debitDay},
    {FieldNamed(kScheduledDebitFields, "大項目"), &ScheduledDebit::majorItem},
    {FieldNamed(kScheduledDebitFields, "中項目"), &ScheduledDebit::middleItem},
    {FieldNamed(kScheduledDebitFields, "小項目"), &ScheduledDebit::minorItem},
    {FieldNamed(kScheduledDebitFields, "金額"), &ScheduledDebit::amount},
    {FieldNamed(kScheduledDebitFields, "引落先"), &ScheduledDebit::destination},
    {FieldNamed(kScheduledDebitFields, "回数"), &ScheduledDebit::remainingCount},
};
// Each member list must bind every field of its table; a field added to the table without a member
// here stops the build.
static_assert(std::size(kDebitMembers) == kScheduledDebitFields.size());
// Both the legacy card slots and the current card table use this list, as they share one layout.
constexpr MemberField<CardDefinition> kCardMembers[] = {
    {FieldNamed(kCardDefinitionFields, "カード名"), &CardDefinition::name},
    {FieldNamed(kCardDefinitionFields, "引落日"), &CardDefinition::debitDay},
    {FieldNamed(kCardDefinitionFields, "口座名"), &CardDefinition::accountName},
};
static_assert(std::size(kCardMembers) == kCardDefinitionFields.size());
constexpr MemberField<BudgetRow> kBudgetMembers[] = {
    {FieldNamed(kBudgetRowFields, "予算_大項目"), &BudgetRow::majorItem},
    {FieldNamed(kBudgetRowFields, "予算_金額"), &BudgetRow::amount},
};
static_assert(std::size(kBudgetMembers) == kBudgetRowFields.size());
constexpr MemberField<DayAnniversary> kDayMembers[] = {
    {FieldNamed(kDayAnniversaryFields, "日"), &DayAnniversary::day},
    {FieldNamed(kDayAnniversaryFields, "日_Data"), &DayAnniversary::text},
};
static_assert(std::size(kDayMembers) == kDayAnniversaryFields.size());
constexpr MemberField<MonthDayAnniversary> kMonthDayMembers[] = {
    {FieldNamed(kMonthDayAnniversaryFields, "月日"), &MonthDayAnniversary::monthDay},
    {FieldNamed(kMonthDayAnniversaryFields, "月日_Data"), &MonthDayAnniversary::text},
};
static_assert(std::size(kMonthDayMembers) == kMonthDayAnniversaryFields.size());
constexpr MemberField<WeekdayAnniversary> kWeekdayMembers[] = {
    {FieldNamed(kWeekdayAnniversaryFields, "曜日"), &WeekdayAnniversary::weekday},
    {FieldNamed(kWeekdayAnniversaryFields, "曜日_Data"), &WeekdayAnniversary::text},
};
static_assert(std::size(kWeekdayMembers) == kWeekdayAnniversaryFields.size());

// Element major + rows * middle: for major 2 and middle 1 this is element rows + 2. Decoding and
// encoding both index through here, so the two agree.
size_t MiddleIndex(int major, int middle) {
  return static_cast<size_t>(major + kMiddleNames.rows * middle);
}

// Writes fields over a copy of the record as read. A text that still reads as it did keeps its
// stored bytes (NUL fill, bytes after a NUL, bytes CP932 cannot decode), so an unchanged record
// goes back to disk as it came.
class MasterWriter {
 public:
  // over_stored says whether `base` holds the record as it was read; only then may a text be left
  // alone.
  MasterWriter(uint8_t* base, bool over_stored)
      : w_(base), base_(base), over_stored_(over_stored) {}
  void Text(const FieldSpec& field, size_t index, const std::string& text) {
    // When the stored bytes already read as `text`, they are kept, NUL fill and undecodable bytes
    // included, so a record loaded and saved unchanged keeps its bytes. Without a stored record,
    // every text is written.
    if (!over_stored_ || !w_.Holds(field, index, text)) w_.Text(field, index, text);
  }
  // Numbers are written every time, without the Holds check that texts get.
  void I16(const FieldSpec& field, size_t index, int16_t value) { w_.I16(field, index, value); }
  void I32(const FieldSpec& field, size_t index, int32_t value) { w_.I32(field, index, value); }
  // A float field here is a single value, so it always sits at element 0.
  void F32(const FieldSpec& field, float value) { w_.F32(field, 0, value); }
  // Element `index` of a kRecords field, laid out by `members`.
  template <typename Record>
  void Element(const FieldSpec& field, size_t index, std::span<const MemberField<Record>> members,
               const Record& record) {
    // Nested records are addressed from the record start through field.At(index), which is why
    // base_ is kept beside the writer. over_stored_ is handed on, so their texts follow the same
    // keep-if-unchanged rule.
    EncodeFields(members, record, base_ + field.At(index), over_stored_);
  }

 private:
  FieldWriter w_;
  uint8_t* base_;
  bool over_stored_;
};

// Element `index` of a kRecords field of the master record, laid out by `members`.
template <typename Record>
Record ReadElement(const FieldReader& master, const FieldSpec& field, size_t index,
                   std::span<const MemberField<Record>> members) {
  // A reader over this element alone, field.size bytes, carrying ElementPlace for its position.
  FieldReader r(master.Element(field, index), field.size, master.ElementPlace(field, index));
  Record record;
  DecodeFields(members, r, &record);
  return record;
}

// Negative counts become 0 and counts past the limit become the limit: with a limit of 20, -3
// gives 0 and 25 gives 20.
int Clamp(int value, int limit) { return std::clamp(value, 0, limit); }

}  // namespace

// `bytes` must hold at least kMasterRecordSize bytes, because the raw copy at the end takes that
// many from the reader. LoadMasterRecord refuses anything shorter before calling here.
MasterRecord DecodeMasterRecord(std::span<const uint8_t> bytes, const RecordPlace& place) {
  FieldReader r(bytes, kMasterRecordSize, place);
  MasterRecord m;
  // Every array is read in full, whatever the stored counts say, so slots past a count keep their
  // contents through a save.
  for (int i = 0; i < kCategorySlots; ++i) {
    m.majorNames[i] = r.Text(kMajorNames, i);
    for (int j = 0; j < kCategorySlots; ++j) {
      m.middleNames[i][j] = r.Text(kMiddleNames, MiddleIndex(i, j));
    }
    m.incomeFlags[i] = r.Text(kIncomeFlags, i);
    m.rangeShareShown[i] = r.Text(kRangeShareShown, i);
  }
  m.closingDay = r.I16(kClosingDay);
  // Five slots each for legacy account names, legacy cards and anniversary counts, though
  // ClampedAnniversaryCount looks at only the first three counts.
  for (int i = 0; i < 5; ++i) {
    m.legacyAccountNames[i] = r.Text(kLegacyAccountNames, i);
    m.legacyCards[i] = ReadElement<CardDefinition>(r, kLegacyCards, i, kCardMembers);
    m.anniversaryCounts[i] = r.I16(kAnniversaryCounts, i);
  }
  m.debitCount = r.I16(kDebitCount);
  for (int i = 0; i < kDebitSlots; ++i) {
    m.debits[i] = ReadElement<ScheduledDebit>(r, kDebits, i, kDebitMembers);
  }
  m.lastStartYear = r.I16(kLastStartYear);
  m.lastStartMonth = r.I16(kLastStartMonth);
  m.lastStartDay = r.I16(kLastStartDay);
  // Counts are kept as stored, out-of-range values included; the Clamped helpers bound them for
  // callers.
  m.cardCount = r.I16(kCardCountField);
  m.windowTop = r.I32(kWindowsTop);
  m.windowLeft = r.I32(kWindowsLeft);
  m.memoShown = r.I16(kMemoShown);
  m.memoTop = r.I16(kMemoTop);
  m.memoLeft = r.I16(kMemoLeft);
  m.memoWidth = r.I16(kMemoWidth);
  m.memoHeight = r.I16(kMemoHeight);
  m.calculatorTop = r.I16(kDentakuTop);
  m.calculatorLeft = r.I16(kDentakuLeft);
  m.initialScreen = r.I16(kInitialScreen);
  m.pieDataStyle = r.I16(kPieDataStyle);
  m.barDataStyle = r.I16(kBarDataStyle);
  m.budgetRowCount = r.I16(kBudgetRowCount);
  m.showAnniversaries = r.I16(kShowAnniversaries);
  m.version = r.I16(kVersion);
  m.clipboardTop = r.I16(kClipTop);
  m.clipboardLeft = r.I16(kClipLeft);
  for (int i = 0; i < kCardCount; ++i) {
    m.cardDebitMonths[i] = r.I16(kCardDebitMonths, i);
    m.cards[i] = ReadElement<CardDefinition>(r, kCards, i, kCardMembers);
  }
  for (int i = 0; i < kAccountCount; ++i) m.accountNames[i] = r.Text(kAccountNames, i);
  m.rangeStartYear = r.I16(kRangeStartYear);
  m.rangeEndYear = r.I16(kRangeEndYear);
  m.rangeStartMonth = r.I16(kRangeStartMonth);
  m.rangeEndMonth = r.I16(kRangeEndMonth);
  m.graphScale = r.I16(kGraphScale);
  m.startMinimised = r.I16(kIcon);
  m.graphSettingsTop = r.I16(kGraphSettingsTop);
  m.graphSettingsLeft = r.I16(kGraphSettingsLeft);
  m.calculatorEntry = r.I16(kCalculatorEntry);
  // Kept element by element, so even a save without rawRecord writes them back as they were read.
  for (size_t i = 0; i < m.unusedAfterCalculatorEntry.size(); ++i) {
    m.unusedAfterCalculatorEntry[i] = r.I16(kUnusedAfterCalculatorEntry, i);
  }
  for (int i = 0; i < kBudgetRows; ++i) {
    m.budgetRows[i] = ReadElement<BudgetRow>(r, kBudgetRowsField, i, kBudgetMembers);
    m.budgetHidden[i] = r.I16(kBudgetHidden, i);
  }
  for (int i = 0; i < kAnniversarySlots; ++i) {
    m.dayAnniversaries[i] = ReadElement<DayAnniversary>(r, kDayAnniversaries, i, kDayMembers);
    m.monthDayAnniversaries[i] =
        ReadElement<MonthDayAnniversary>(r, kMonthDayAnniversaries, i, kMonthDayMembers);
    m.weekdayAnniversaries[i] =
        ReadElement<WeekdayAnniversary>(r, kWeekdayAnniversaries, i, kWeekdayMembers);
  }
  m.consumptionTaxRate = r.F32(kConsumptionTaxRate);
  // rawRecord keeps exactly the record and not the rest of the slot, so EncodeMasterRecord can
  // recognise it by its size and write over it.
  const std::span<const uint8_t> record = r.bytes();
  m.rawRecord.assign(record.begin(), record.begin() + kMasterRecordSize);
  return m;
}

std::vector<uint8_t> EncodeMasterRecord(const MasterRecord& m) {
  // Only a raw copy of exactly the record's size is written over. A MasterRecord built in code,
  // with no raw copy, starts from zero bytes, and then every text is written.
  const bool over_stored = m.rawRecord.size() == kMasterRecordSize;
  std::vector<uint8_t> bytes = over_stored ? m.rawRecord : std::vector<uint8_t>(kMasterRecordSize);
  MasterWriter w(bytes.data(), over_stored);
  for (int i = 0; i < kCategorySlots; ++i) {
    w.Text(kMajorNames, i, m.majorNames[i]);
    for (int j = 0; j < kCategorySlots; ++j) {
      w.Text(kMiddleNames, MiddleIndex(i, j), m.middleNames[i][j]);
    }
    w.Text(kIncomeFlags, i, m.incomeFlags[i]);
    w.Text(kRangeShareShown, i, m.rangeShareShown[i]);
  }
  // Scalar fields are element 0 of their FieldSpec.
  w.I16(kClosingDay, 0, m.closingDay);
  for (int i = 0; i < 5; ++i) {
    w.Text(kLegacyAccountNames, i, m.legacyAccountNames[i]);
    w.Element<CardDefinition>(kLegacyCards, i, kCardMembers, m.legacyCards[i]);
    w.I16(kAnniversaryCounts, i, m.anniversaryCounts[i]);
  }
  w.I16(kDebitCount, 0, m.debitCount);
  for (int i = 0; i < kDebitSlots; ++i) {
    w.Element<ScheduledDebit>(kDebits, i, kDebitMembers, m.debits[i]);
  }
  w.I16(kLastStartYear, 0, m.lastStartYear);
  w.I16(kLastStartMonth, 0, m.lastStartMonth);
  w.I16(kLastStartDay, 0, m.lastStartDay);
  w.I16(kCardCountField, 0, m.cardCount);
  w.I32(kWindowsTop, 0, m.windowTop);
  w.I32(kWindowsLeft, 0, m.windowLeft);
  w.I16(kMemoShown, 0, m.memoShown);
  w.I16(kMemoTop, 0, m.memoTop);
  w.I16(kMemoLeft, 0, m.memoLeft);
  w.I16(kMemoWidth, 0, m.memoWidth);
  w.I16(kMemoHeight, 0, m.memoHeight);
  w.I16(kDentakuTop, 0, m.calculatorTop);
  w.I16(kDentakuLeft, 0, m.calculatorLeft);
  w.I16(kInitialScreen, 0, m.initialScreen);
  w.I16(kPieDataStyle, 0, m.pieDataStyle);
  w.I16(kBarDataStyle, 0, m.barDataStyle);
  w.I16(kBudgetRowCount, 0, m.budgetRowCount);
  w.I16(kShowAnniversaries, 0, m.showAnniversaries);
  w.I16(kVersion, 0, m.version);
  w.I16(kClipTop, 0, m.clipboardTop);
  w.I16(kClipLeft, 0, m.clipboardLeft);
  for (int i = 0; i < kCardCount; ++i) {
    w.I16(kCardDebitMonths, i, m.cardDebitMonths[i]);
    w.Element<CardDefinition>(kCards, i, kCardMembers, m.cards[i]);
  }
  for (int i = 0; i < kAccountCount; ++i) w.Text(kAccountNames, i, m.accountNames[i]);
  w.I16(kRangeStartYear, 0, m.rangeStartYear);
  w.I16(kRangeEndYear, 0, m.rangeEndYear);
  w.I16(kRangeStartMonth, 0, m.rangeStartMonth);
  w.I16(kRangeEndMonth, 0, m.rangeEndMonth);
  w.I16(kGraphScale, 0, m.graphScale);
  w.I16(kIcon, 0, m.startMinimised);
  w.I16(kGraphSettingsTop, 0, m.graphSettingsTop);
  w.I16(kGraphSettingsLeft, 0, m.graphSettingsLeft);
  w.I16(kCalculatorEntry, 0, m.calculatorEntry);
  for (size_t i = 0; i < m.unusedAfterCalculatorEntry.size(); ++i) {
    w.I16(kUnusedAfterCalculatorEntry, i, m.unusedAfterCalculatorEntry[i]);
  }
  for (int i = 0; i < kBudgetRows; ++i) {
    w.Element<BudgetRow>(kBudgetRowsField, i, kBudgetMembers, m.budgetRows[i]);
    w.I16(kBudgetHidden, i, m.budgetHidden[i]);
  }
  for (int i = 0; i < kAnniversarySlots; ++i) {
    w.Element<DayAnniversary>(kDayAnniversaries, i, kDayMembers, m.dayAnniversaries[i]);
    w.Element<MonthDayAnniversary>(kMonthDayAnniversaries, i, kMonthDayMembers,
                                   m.monthDayAnniversaries[i]);
    w.Element<WeekdayAnniversary>(kWeekdayAnniversaries, i, kWeekdayMembers,
                                  m.weekdayAnniversaries[i]);
  }
  w.F32(kConsumptionTaxRate, m.consumptionTaxRate);
  // The result is always kMasterRecordSize bytes, whichever start was taken, because the raw copy
  // is used only at that size.
  return bytes;
}

Status LoadMasterRecord(const std::filesystem::path& dir, MasterRecord* record) {
  ReadableFile file;
  // A failure to open, a missing file included, is returned as Open gave it.
  if (Status s = file.Open(dir / kMasterFileName); !s.ok()) return s;
  return LoadMasterRecord(file, record);
}

Status LoadMasterRecord(const ReadableFile& file, MasterRecord* record) {
  std::vector<uint8_t> bytes;
  size_t got = 0;
  // Asks for one record's worth from offset 0. `got` reports how many bytes the file held there,
  // so a short file is caught below rather than by the read.
  Status s = file.ReadAt(0, kMasterRecordSize, &bytes, &got, kMasterSlotSize);
  if (!s.ok()) return s;
  // With the record at 18670 bytes, a file of 10000 bytes gives got 10000 and a Corrupt status
  // naming both counts; nothing is decoded.
  if (got < kMasterRecordSize) {
    return Status::Corrupt(std::string(kMasterFileName) + " が短すぎます（" + std::to_string(got) +
                           " バイト、必要なのは " + std::to_string(kMasterRecordSize) +
                           " バイト）");
  }
  *record = DecodeMasterRecord(bytes, RecordPlace{nullptr, kMasterFileName});
  return Status::Ok();
}

// The record replaces the first 18670 bytes of the file; a longer file (the full 32000-byte slot
// or more) keeps the rest, and a new file is the record alone.
void SaveMasterRecord(FileChange* change, const MasterRecord& record) {
  // The write is only gathered into the change. It reaches the disk, and the manifest, when the
  // change is committed.
  change->WriteAt(kMasterFileName, 0, EncodeMasterRecord(record));
}

// The same bytes, written straight to the master file through WriteLeadingRecord outside any
// FileChange.
Status SaveMasterRecord(const std::filesystem::path& dir, const MasterRecord& record) {
  return WriteLeadingRecord(dir / kMasterFileName, EncodeMasterRecord(record));
}

// A debit count of -1 gives 0, and one above kDebitSlots gives kDebitSlots, so a loop up to the
// result stays inside the debits array.
int ClampedDebitCount(const MasterRecord& record) { return Clamp(record.debitCount, kDebitSlots); }

int ClampedCardCount(const MasterRecord& record) { return Clamp(record.cardCount, kCardCount); }

int ClampedBudgetRowCount(const MasterRecord& record) {
  return Clamp(record.budgetRowCount, kBudgetRows);
}

// Only tables 0, 1 and 2 have a count here; any other table number gives 0.
int ClampedAnniversaryCount(const MasterRecord& record, int table) {
  if (table < 0 || table > 2) return 0;
  return Clamp(record.anniversaryCounts[table], kAnniversarySlots);
}

}  // namespace mirubo
