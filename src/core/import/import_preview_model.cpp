/*
 * Drives the statement-import window. Open reads the file and the folder's presets, offers the
 * column-mapping step only for a table no preset fits, reads the statement and picks a starting
 * target. Rebuild makes the preview for the chosen target, and SyncRows turns the preview's rows
 * into the grid's text rows and the two captions. Each edit here (item picks, minor text, ticks,
 * deleted rows) changes preview_.rows and then calls SyncRows, so rows_ and the captions follow
 * preview_. Import commits the ticked rows and sets close_, which TakeClose hands out once.
 */
#include "import/import_preview_model.h"

#include <cstdio>

#include "import/column_mapping.h"
#include "search/ledger_search.h"
#include "session/dialogs.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

constexpr const char* kImportTitle = "明細の取り込み";

// The year is padded to four digits but the month and day are not: {2026,12,1} gives "2026/12/1".
std::string SlashDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%d/%d", date.year, date.month, date.day);
  return text;
}

// Marks are joined with a full-width blank in a fixed order; on a card target every row carries
// its debit date.
std::string Marks(const ImportRow& row, bool card) {
  std::string marks;
  const auto add = [&marks](const std::string& mark) {
    if (!marks.empty()) marks += "　";
    marks += mark;
  };
  if (row.duplicate) add("重複");
  if (row.source == ItemSource::kNone) add("項目なし");
  if (row.source == ItemSource::kSameWords) add("似た内容から");
  if (card) add("引落 " + SlashDate(row.debitDate));
  if (row.statementDebitDate) add("明細では " + SlashDate(*row.statementDebitDate));
  return marks;
}

}  // namespace

ImportPreviewModel::ImportPreviewModel(Session& session, Dialogs& dialogs,
                                       std::function<void()> redraw)
    : LedgerEditorModel(session, dialogs, {1, kImportGridColumns, {}, RowsPrompt::kDelete}),
      redraw_(std::move(redraw)) {}

// Column 0 is the number column and has no header; the order matches the arrays that SyncRows
// builds.
const std::array<std::string, kImportGridColumns>& ImportPreviewModel::HeaderTexts() {
  static const std::array<std::string, kImportGridColumns> texts = {
      "", "日付", "明細の内容", "入金", "出金", "大項目", "中項目", "小項目", "取込", "印"};
  return texts;
}

void ImportPreviewModel::FillTargetChoices() {
  // The cash book is always entry 0, the target Open falls back to.
  targets_ = {ImportTarget{LedgerKind::kCash, 0}};
  for (int n = 1; n <= kAccountCount; ++n) {
    // Accounts and cards are offered only when their name is not blank after trimming; numbers run
    // from 1 and index the master from 0.
    if (!Trim(session_.master.accountNames[n - 1]).empty()) {
      targets_.push_back({LedgerKind::kAccount, n});
    }
  }
  for (int n = 1; n <= kCardCount; ++n) {
    if (!Trim(session_.master.cards[n - 1].name).empty()) targets_.push_back({LedgerKind::kCard, n});
  }
  // targetNames_ runs parallel to targets_, so a Combo1 index picks both.
  targetNames_.clear();
  for (const ImportTarget& target : targets_) {
    const std::string name = LedgerNameOf(session_.master, {target.kind, target.number});
    targetNames_.push_back(target.kind == LedgerKind::kAccount ? "口座: " + name
                           : target.kind == LedgerKind::kCard  ? "カード: " + name
                                                               : name);
  }
}

bool ImportPreviewModel::Open(const std::filesystem::path& file) {
  std::string bytes;
  std::vector<ImportPreset> presets;
  Status s = ReadStatementFile(file, &bytes);
  if (s.ok()) s = LoadImportPresets(session_.dataDir, &presets);
  // The mapping is asked for only when a step is set, no preset fits and the bytes look like a
  // table; anything else, such as a plain note, goes to ReadStatement, whose error becomes the
  // message.
  if (s.ok() && mappingStep_ && !StatementPresetFits(bytes, presets) && LooksLikeTable(bytes)) {
    const std::optional<ImportPreset> mapped = mappingStep_(bytes);
    // Cancelling closes the window without any message.
    if (!mapped) return false;
    // The mapped preset is put first and named, so it is the one ReadStatement uses.
    presets.insert(presets.begin(), *mapped);
    s = ReadStatement(bytes, presets, mapped->name, &statement_);
  } else if (s.ok()) {
    s = ReadStatement(bytes, presets, "", &statement_);
  }
  if (!s.ok()) {
    dialogs_.Message(s.message(), kImportTitle, Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return false;
  }
  // The file name is kept only after a successful read, for the caption.
  fileName_ = file.filename().string();
  FillTargetChoices();
  targetIndex_ = 0;
  // A target the statement names wins. Failing that, a card statement starts on the first card. A
  // named ledger that is not offered, or a statement with neither, leaves the cash book.
  const std::optional<ImportTarget> named = ParseImportTarget(statement_.into);
  for (size_t i = 0; i < targets_.size(); ++i) {
    const bool wanted = named ? targets_[i] == *named
                              : statement_.card && targets_[i].kind == LedgerKind::kCard;
    if (wanted) {
      targetIndex_ = static_cast<int>(i);
      break;
    }
  }
  Rebuild();
  return true;
}

void ImportPreviewModel::ChooseTarget(int index) {
  // An index out of range, or the current one, changes nothing.
  if (index < 0 || index >= static_cast<int>(targets_.size()) || index == targetIndex_) return;
  // Open pick lists are hidden first, because Rebuild refills them for the new target's kind.
  HidePickers();
  targetIndex_ = index;
  Rebuild();
}

void ImportPreviewModel::Rebuild() {
  // BuildImportPreview replaces preview_, so the debit-date choice is saved before it and put back
  // after.
  const bool use_statement_dates = preview_.useStatementDebitDates;
  const Status s =
      BuildImportPreview(SearchSourceOf(session_), statement_, targets_[targetIndex_], &preview_);
  if (!s.ok()) {
    // On failure the preview is emptied but keeps the target, so the grid shows its single blank
    // row and the lists still match the ledger.
    preview_ = ImportPreview{};
    preview_.target = targets_[targetIndex_];
    dialogs_.Message(s.message(), kImportTitle, Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
  preview_.useStatementDebitDates = use_statement_dates;
  // A card target offers only the expense majors.
  if (preview_.target.kind == LedgerKind::kCard) {
    lists_.FillExpenseMajors(session_.master);
  } else {
    lists_.FillMajor(session_.master);
  }
  cursor_.SetRows(GridRows());
  cursor_.MoveTo(1, kImportMajorColumn);
  cursor_.SelectCurrentCell();
  SyncRows();
  focus_.Request(kFocusGrid);
}

void ImportPreviewModel::UseStatementDebitDates(bool use) {
  // Only the display changes; the preview is not rebuilt.
  preview_.useStatementDebitDates = use;
  SyncRows();
}

bool ImportPreviewModel::StatementDebitDatesShown() const {
  for (const ImportRow& row : preview_.rows) {
    if (row.statementDebitDate) return true;
  }
  return false;
}

void ImportPreviewModel::SyncRows() {
  const bool card = preview_.target.kind == LedgerKind::kCard;
  rows_.clear();
  rows_.reserve(preview_.rows.size());
  int duplicates = 0, unsorted = 0;
  for (size_t i = 0; i < preview_.rows.size(); ++i) {
    const ImportRow& row = preview_.rows[i];
    // Duplicates are counted over every row, unsorted rows only over ticked rows without items.
    duplicates += row.duplicate;
    unsorted += row.ticked && row.source == ItemSource::kNone;
    // A positive amount fills 入金 and a negative one fills 出金 without its sign, so -1980 shows
    // "1,980" under 出金; zero fills neither.
    rows_.push_back({std::to_string(i + 1), SlashDate(row.date), row.text,
                     row.amount > 0 ? AmountText(row.amount) : std::string(),
                     row.amount < 0 ? AmountText(-row.amount) : std::string(), row.majorItem,
                     row.middleItem, VisibleText(row.minorItem),
                     row.ticked ? kImportTickMark : "", Marks(row, card)});
  }
  const ImportTotals totals = TickedTotals(preview_);
  totalText_ = "取り込む " + std::to_string(totals.rows) + "件　入金 " + TotalText(totals.in) +
               "　出金 " + TotalText(totals.out);
  if (duplicates > 0) totalText_ += "　重複 " + std::to_string(duplicates) + "件";
  if (unsorted > 0) totalText_ += "　項目なし " + std::to_string(unsorted) + "件";
  statementText_ = fileName_ + "　" + statement_.presetName + "の明細　" +
                   std::to_string(preview_.rows.size()) + "行";
  // The statement's own totals are added when either is present, with the missing side shown as 0.
  if (preview_.statementTotalOut || preview_.statementTotalIn) {
    statementText_ += "　明細の合計: 入金 " + TotalText(preview_.statementTotalIn.value_or(0)) +
                      "　出金 " + TotalText(preview_.statementTotalOut.value_or(0));
  }
}

const std::string& ImportPreviewModel::GridText(int row, int column) const {
  return KeptGridText(HeaderTexts(), rows_, row, column);
}

void ImportPreviewModel::CellStep(int row, int column) {
  cursor_.MoveTo(row, column);
  // A row past the entries, the blank row of an empty grid, only returns focus.
  if (cursor_.Row() > EntryCount()) {
    focus_.Request(kFocusGrid);
    return;
  }
  ImportRow& line = preview_.rows[cursor_.Row() - 1];
  switch (cursor_.Column()) {
    case 0:
      RowsPromptStep();
      return;
    case kImportMajorColumn:
    case kImportMiddleColumn:
      // The major and middle columns both open the major list, from the major column.
      cursor_.MoveTo(cursor_.Row(), kImportMajorColumn);
      if (const int first = lists_.FirstChoosable(CashList::kMajor);
          Trim(line.majorItem).empty() && first >= 0) {
        // A row without items starts on the first item: an unnamed slot would read as its match.
        OpenMajorList(lists_.major.items[first]);
      } else {
        OpenMajorList(line.majorItem);
      }
      return;
    case kImportMinorColumn:
      OpenMinorBox(line.minorItem);
      return;
    case kImportTickColumn:
      // Toggling a tick changes the totals, hence SyncRows.
      line.ticked = !line.ticked;
      SyncRows();
      focus_.Request(kFocusGrid);
      return;
    default:
      focus_.Request(kFocusGrid);
      return;
  }
}

void ImportPreviewModel::ChooseMiddle() {
  // A middle item highlighted on an entry row may be refused by RefusedBlankItem before the base
  // class takes the choice.
  const bool onRow =
      lists_.middle.visible && lists_.middle.highlighted >= 0 && cursor_.Row() <= EntryCount();
  if (onRow && RefusedBlankItem(CashList::kMiddle)) return;
  LedgerEditorModel::ChooseMiddle();
}

void ImportPreviewModel::MiddleChosen(int row, const std::optional<std::string>& major,
                                      const std::string& middle) {
  ImportRow& line = preview_.rows[row - 1];
  // Without a major the row keeps its own; the source becomes kChosen, so the 項目なし and 似た内容から
  // marks go.
  if (major) line.majorItem = *major;
  line.middleItem = middle;
  line.source = ItemSource::kChosen;
  SyncRows();
  focus_.Request(kFocusGrid);
}

void ImportPreviewModel::AcceptMinorItem(const std::string& text) {
  const int row = cursor_.Row();
  // Text is taken only while the box is open and the cursor is on an entry row.
  if (!minorBoxVisible_ || row < 1 || row > EntryCount()) return;
  // Card rows allow kNameFieldBytes and other ledgers kMinorItemFieldBytes; the text is cut to
  // that width in CP932 bytes.
  const size_t width =
      preview_.target.kind == LedgerKind::kCard ? kNameFieldBytes : kMinorItemFieldBytes;
  preview_.rows[row - 1].minorItem = CutToCp932Width(KeptMinorText(text), width);
  minorBoxVisible_ = false;
  SyncRows();
  focus_.Request(kFocusGrid);
}

void ImportPreviewModel::DeleteRows(int firstRow, int lastRow) {
  // The rows are 1-based and inclusive: rows 2 to 3 erase indices 1 and 2.
  preview_.rows.erase(preview_.rows.begin() + (firstRow - 1), preview_.rows.begin() + lastRow);
  cursor_.SetRows(GridRows());
  SyncRows();
}

void ImportPreviewModel::Import() {
  // Text still typed in the minor box is kept before the commit reads the rows.
  KeepTypedMinorItem();
  ImportOutcome outcome;
  const Status s = CommitImport(&session_, preview_, &outcome);
  std::string refused;
  for (const std::string& line : outcome.refused) refused += "\n" + line;
  // A failure that wrote nothing shows the reason and any refused lines, and keeps the window and
  // its choices.
  if (!s.ok() && !outcome.written) {
    std::string text = s.message();
    if (!refused.empty()) text += "\n取り込めない行:" + refused;
    dialogs_.Message(text, kImportTitle, Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    focus_.Request(kFocusGrid);
    return;
  }
  std::string text = std::to_string(outcome.imported) + "件を" +
                     LedgerNameOf(session_.master, {preview_.target.kind, preview_.target.number}) +
                     "に取り込みました。";
  // Rows were written, yet CommitImport still reported a problem; it is added to the report.
  if (!s.ok()) text += "\n" + s.message();
  if (!refused.empty()) text += "\n次の行は取り込めませんでした:" + refused;
  // The report carries the warning icon when any row was refused.
  dialogs_.Message(text, kImportTitle, Dialogs::Buttons::kOk,
                   refused.empty() ? Dialogs::Icon::kInformation : Dialogs::Icon::kExclamation);
  close_ = true;
}

bool ImportPreviewModel::TakeClose() {
  const bool close = close_;
  // Reset, so each import closes the window once.
  close_ = false;
  return close;
}

}  // namespace mirubo
