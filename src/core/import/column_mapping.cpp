/*
 * Turns the user's column choice for an unknown CSV statement into previews, checks and a preset.
 * The constructor splits the bytes into rows, finds the first row within the first 30 that holds a
 * date, takes the row above it as the header, and guesses the date, amount and text columns from
 * that data row and the header names. SetMapping replaces the guess with the user's choice.
 * Samples, Problem and SaveProblem read the rows through that choice, and Preset turns the choice
 * into an ImportPreset. SaveMappedPreset writes that preset as one undoable session step.
 */
#include "import/column_mapping.h"

#include <algorithm>
#include <cstdio>

#include "import/statement_values.h"
#include "session/undo.h"
#include "storage/file_change.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// Only this many leading rows are searched for a date, used as header choices, and checked by
// LooksLikeTable.
constexpr size_t kGuessRows = 30;
constexpr const char* kUnreadableDate = "日付が読めません";
constexpr const char* kUnreadableAmount = "金額が読めません";

// Column names are NFKC-normalised and trimmed before they are matched or shown, so full-width and
// half-width forms compare alike.
std::string Plain(std::string_view cell) { return Trim(NfkcText(cell)); }

// A substring match: any listed word anywhere in the name counts.
bool HasAny(const std::string& name, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&name](const char* word) { return name.find(word) != std::string::npos; });
}

std::vector<StatementCells> RowsOf(std::string_view bytes) {
  const std::string text = StatementText(bytes);
  return SplitStatementRows(text, DetectSeparator(text));
}

std::optional<int> FirstDateColumn(const StatementCells& row) {
  for (size_t c = 0; c < row.size(); ++c) {
    if (ParseStatementDate(row[c])) return static_cast<int>(c);
  }
  return std::nullopt;
}

// For example, {1997, 3, 5} gives "1997/3/5": the year is zero-padded to four digits, and the
// month and day are not padded.
std::string SlashDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%d/%d", date.year, date.month, date.day);
  return text;
}

}  // namespace

// columns_ is the widest row, so short rows still offer every column to pick.
ColumnMappingModel::ColumnMappingModel(std::string_view bytes) : rows_(RowsOf(bytes)) {
  for (const StatementCells& row : rows_) columns_ = std::max(columns_, static_cast<int>(row.size()));
  // The header is the row above the first one holding a date.
  size_t first = 0;
  std::optional<int> date;
  // When row r holds a date, the loop still increments first once more before it stops. That is
  // why it is stepped back below.
  for (; first < std::min(rows_.size(), kGuessRows) && !date; ++first) {
    date = FirstDateColumn(rows_[first]);
  }
  // When no date appears in the first 30 rows, the mapping stays at its defaults: no header and no
  // column chosen.
  if (!date) return;
  --first;
  // The 1-based number of the header equals the 0-based index of the first dated row. A date in
  // row 0 therefore means no header, and a date in row 3 makes row 3 (1-based) the header.
  mapping_.headerRow = static_cast<int>(first);
  mapping_.date = *date;
  const StatementCells& data = rows_[first];
  // A text column named as statements name the text is taken before any other.
  bool textNamed = false;
  for (int c = 0; c < static_cast<int>(data.size()); ++c) {
    if (c == *date) continue;
    const std::string name = ColumnName(c);
    const bool amount = ParseStatementAmount(data[c]).has_value();
    // Branches go in order: out words, in words, then an unnamed amount, then text. A second 出金
    // column falls through to the later tests.
    if (HasAny(name, {"出金", "支払", "支出", "引出", "払出"}) && mapping_.out == kNoColumn) {
      mapping_.out = c;
    } else if (HasAny(name, {"入金", "預入", "預かり", "預り", "受取", "受入", "収入"}) && mapping_.in == kNoColumn) {
      mapping_.in = c;
    } else if (amount && !HasAny(name, {"残高"}) && mapping_.amount == kNoColumn) {
      mapping_.amount = c;
    } else if (!amount && !Trim(data[c]).empty() && !textNamed) {
      // Once a column named like a description has been taken, no later column replaces it. Until
      // then, only the first non-amount, non-blank column is kept.
      textNamed = HasAny(name, {"内容", "摘要", "取引", "店", "明細", "品目"});
      if (textNamed || mapping_.text == kNoColumn) mapping_.text = c;
    }
  }
  // With no out or in column, the one amount column is read as signed, positive meaning money in.
  // Otherwise a guessed amount column is dropped.
  if (mapping_.out == kNoColumn && mapping_.in == kNoColumn) {
    mapping_.amountForm = MappingAmountForm::kSignedIn;
  } else {
    mapping_.amount = kNoColumn;
  }
}

void ColumnMappingModel::SetMapping(const ColumnMapping& mapping) {
  mapping_ = mapping;
  // The header row is kept between 0 and the number of guessed rows, at most 30.
  mapping_.headerRow = std::clamp(mapping_.headerRow, 0, MaxHeaderRow());
}

int ColumnMappingModel::MaxHeaderRow() const {
  return static_cast<int>(std::min(rows_.size(), kGuessRows));
}

const StatementCells& ColumnMappingModel::Row(int index) const {
  static const StatementCells kNone;
  // Out-of-range indexes return one shared empty row, so callers never check the bounds
  // themselves.
  return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[index] : kNone;
}

std::string ColumnMappingModel::ColumnName(int column) const {
  // Without a header, names come from the file's first row.
  const StatementCells& row = Row(mapping_.headerRow > 0 ? mapping_.headerRow - 1 : 0);
  return column >= 0 && column < static_cast<int>(row.size()) ? Plain(row[column]) : std::string();
}

std::vector<std::string> ColumnMappingModel::ColumnChoices() const {
  std::vector<std::string> choices = {"なし"};
  for (int c = 0; c < columns_; ++c) {
    // Names are cut to 16 characters; a column without a name is offered by its number alone.
    const std::string name = FirstChars(ColumnName(c), 16);
    choices.push_back(std::to_string(c + 1) + (name.empty() ? "" : ": " + name));
  }
  return choices;
}

std::vector<MappingSample> ColumnMappingModel::Samples() const {
  std::vector<MappingSample> samples;
  const ColumnMapping& m = mapping_;
  const auto cell = [](const StatementCells& row, int column) -> const std::string& {
    static const std::string kEmpty;
    return column >= 0 && column < static_cast<int>(row.size()) ? row[column] : kEmpty;
  };
  // Data starts right after the header: the 1-based header number is the 0-based first data row.
  for (int r = FirstDataRow();
       r < static_cast<int>(rows_.size()) && static_cast<int>(samples.size()) < kMappingSampleRows;
       ++r) {
    const StatementCells& row = rows_[r];
    // Rows whose cells are all blank are skipped and do not count toward the five samples.
    if (std::all_of(row.begin(), row.end(), [](const std::string& c) { return Trim(c).empty(); })) {
      continue;
    }
    MappingSample sample;
    // The row number is 1-based, as the file shows it.
    sample.fileRow = r + 1;
    const std::optional<Date> date =
        m.splitDate ? ParseStatementDateParts(cell(row, m.date), cell(row, m.month), cell(row, m.day))
                    : ParseStatementDate(cell(row, m.date));
    sample.date = date ? SlashDate(*date) : kUnreadableDate;
    // The two text columns are joined by one blank; empty cells add nothing.
    for (int column : {m.text, m.text2}) {
      const std::string text = Plain(cell(row, column));
      if (text.empty()) continue;
      if (!sample.text.empty()) sample.text += ' ';
      sample.text += text;
    }
    std::optional<int64_t> in;
    std::optional<int64_t> out;
    if (m.amountForm == MappingAmountForm::kOutIn) {
      out = ParseStatementAmount(cell(row, m.out));
      in = ParseStatementAmount(cell(row, m.in));
    } else if (std::optional<int64_t> value = ParseStatementAmount(cell(row, m.amount))) {
      // A signed value goes to one side by its sign. Under kSignedOut a parsed 1200 becomes −1200,
      // so out shows 1200. A zero is read, but shown on neither side.
      const int64_t signedIn = m.amountForm == MappingAmountForm::kSignedIn ? *value : -*value;
      (signedIn < 0 ? out : in) = signedIn < 0 ? -signedIn : signedIn;
    }
    if (in && *in != 0) sample.in = AmountText(*in);
    if (out && *out != 0) sample.out = AmountText(*out);
    // Only when no amount could be parsed is the row marked unreadable; a row that parses to 0
    // stays blank.
    if (!in && !out) sample.out = kUnreadableAmount;
    samples.push_back(std::move(sample));
  }
  return samples;
}

std::string ColumnMappingModel::Problem() const {
  const ColumnMapping& m = mapping_;
  // The checks run in order, and the first failure is returned: date columns, amount columns, a
  // readable date, then header names.
  if (m.date == kNoColumn || (m.splitDate && (m.month == kNoColumn || m.day == kNoColumn))) {
    return m.splitDate ? "年・月・日の列を選んで下さい。" : "日付の列を選んで下さい。";
  }
  if (m.amountForm == MappingAmountForm::kOutIn ? m.out == kNoColumn && m.in == kNoColumn
                                                 : m.amount == kNoColumn) {
    return m.amountForm == MappingAmountForm::kOutIn ? "出金か入金の列を選んで下さい。"
                                                      : "金額の列を選んで下さい。";
  }
  const std::vector<MappingSample> samples = Samples();
  // A file without any data row also fails here, since no sample has a readable date.
  if (std::none_of(samples.begin(), samples.end(),
                   [](const MappingSample& s) { return s.date != kUnreadableDate; })) {
    return "選んだ列からは日付が読めません。";
  }
  if (m.headerRow > 0) {
    for (int column : {m.date, m.month, m.day, m.amount, m.out, m.in, m.text, m.text2}) {
      // A preset with a header refers to columns by name, so every chosen column must have one.
      if (column != kNoColumn && ColumnName(column).empty()) {
        return std::to_string(column + 1) + "列目には見出しの名前がありません。";
      }
    }
  }
  return {};
}

std::string ColumnMappingModel::SaveProblem() const {
  if (std::string problem = Problem(); !problem.empty()) return problem;
  if (Trim(mapping_.name).empty()) return "形式の名前を入力して下さい。";
  if (mapping_.name.find_first_of("[]\n\r") != std::string::npos) {
    return "形式の名前に [ ] は使えません。";
  }
  // Only a mapping with a header can be saved: without one, the preset refers to columns by
  // number.
  if (mapping_.headerRow == 0) {
    return "見出しの行がない明細は形式として残せません (この取り込みにだけ使います)。";
  }
  return {};
}

ImportPreset ColumnMappingModel::Preset() const {
  const ColumnMapping& m = mapping_;
  ImportPreset preset;
  // A blank name falls back to "列の指定".
  preset.name = Trim(m.name).empty() ? std::string("列の指定") : Trim(m.name);
  const bool named = m.headerRow > 0;
  const auto ref = [&](int column) {
    if (column == kNoColumn) return std::string();
    return named ? ColumnName(column) : std::to_string(column + 1);
  };
  if (named) {
    for (const std::string& cell : Row(m.headerRow - 1)) {
      // The preset's header list holds the non-empty names of the header row, in column order.
      if (std::string name = Plain(cell); !name.empty()) preset.header.push_back(std::move(name));
    }
  } else {
    // Without a header the rows start at the file's first; this preset is never looked for.
    preset.noHeader = true;
    // Without a header, columns are named by 1-based number, and the date column is recorded
    // 1-based.
    preset.detectColumn = m.date + 1;
  }
  // A split date refers to three columns, year, month and day, in that order; otherwise it refers
  // to one.
  preset.date = m.splitDate ? std::vector<std::string>{ref(m.date), ref(m.month), ref(m.day)}
                            : std::vector<std::string>{ref(m.date)};
  for (int column : {m.text, m.text2}) {
    if (column != kNoColumn) preset.text.push_back(ref(column));
  }
  if (m.amountForm == MappingAmountForm::kOutIn) {
    preset.out = ref(m.out);
    preset.in = ref(m.in);
  } else {
    preset.amount = ref(m.amount);
    preset.positiveIsIn = m.amountForm == MappingAmountForm::kSignedIn;
  }
  return preset;
}

bool LooksLikeTable(std::string_view bytes) {
  const std::vector<StatementCells> rows = RowsOf(bytes);
  int wide = 0;
  bool dated = false;
  for (size_t r = 0; r < std::min(rows.size(), kGuessRows); ++r) {
    if (rows[r].size() >= 2) ++wide;
    dated = dated || FirstDateColumn(rows[r]).has_value();
  }
  // A table needs at least two rows of two or more cells, and a date cell, among the first 30
  // rows.
  return wide >= 2 && dated;
}

Status SaveMappedPreset(const Session& session, const ImportPreset& preset) {
  // The preset is written into a FileChange first, then committed as one session step named after
  // the preset.
  FileChange change(session.dataDir);
  if (Status s = SaveImportPreset(&change, preset); !s.ok()) return s;
  bool written = false;
  return CommitSessionStep(session, change, "明細の形式「" + preset.name + "」の保存", &written);
}

}  // namespace mirubo
