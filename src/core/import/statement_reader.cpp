/*
 * Turns the bytes of a bank or card statement into a Statement of dated, signed rows.
 * ReadStatement hands OFX and QIF files to their own readers. Any other text is split into rows of
 * cells, and a preset is chosen: either the one named, or the first whose header shows in the
 * opening rows. ReadWith resolves the preset's column names to row indices through ColumnsOf and
 * ColumnFinder. It then walks the rows below the header: dated rows become StatementRow entries,
 * and undated rows add to the totals. Rows end stably sorted by date.
 */
#include "import/statement_reader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "import/statement_csv.h"
#include "import/statement_ofx.h"
#include "import/statement_qif.h"
#include "import/statement_values.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// Only this many leading rows are searched for a header, or for a noHeader preset's first
// non-blank row, so a longer preamble makes the preset not fit.
constexpr size_t kHeaderSearchRows = 30;

// A header cell as compared: NFKC, blanks around removed.
std::string HeaderName(std::string_view cell) { return Trim(NfkcText(cell)); }

// Whether `name` is the preset's column `pattern`, where "*" stands for one or more digits.
bool NameMatches(std::string_view pattern, std::string_view name) {
  // The pattern's star splits it into a fixed head and tail. For example, "*月支払金額" has an empty
  // head and the tail "月支払金額".
  const size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == name;
  const std::string_view before = pattern.substr(0, star);
  const std::string_view after = pattern.substr(star + 1);
  // At least one byte must stand where the star is, so "月支払金額" alone does not match.
  if (name.size() < before.size() + after.size() + 1) return false;
  if (name.substr(0, before.size()) != before) return false;
  if (name.substr(name.size() - after.size()) != after) return false;
  // The bytes between head and tail must all be ASCII digits: "1月支払金額" and "12月支払金額" match,
  // "翌月支払金額" does not.
  const std::string_view digits = name.substr(before.size(), name.size() - before.size() - after.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The columns of one preset in one file: index into the row, or -1.
struct Columns {
  // Holds one index or, for presets whose date is split into year, month and day cells, three.
  // RowDate reads three as parts and otherwise only the first.
  std::vector<int> date;
  std::vector<int> text;
  // -1 means the preset does not use the column; Cell then yields an empty string, which parses as
  // nothing.
  int out = -1, in = -1, amount = -1, id = -1, major = -1, middle = -1, total = -1;
  int payMonth = 0;  // from the payment column's name
  // Pairs of a column index and its normalized value; a row whose trimmed NFKC cell equals the
  // value is dropped.
  std::vector<std::pair<int, std::string>> skip;
};

class ColumnFinder {
 public:
  // Keeps references only, so the finder must not outlive the preset or header it was given;
  // ColumnsOf uses it locally.
  ColumnFinder(const ImportPreset& preset, const std::vector<std::string>& header)
      : preset_(preset), header_(header) {}

  int Find(const std::string& name) const {
    // An empty name means the column is not used.
    if (name.empty()) return -1;
    if (preset_.noHeader) {
      // Without a header, a column is named by its 1-based number, so "3" gives index 2; anything
      // outside 1..999 is not found.
      const std::optional<int> n = ParseNumberInRange(name, 1, 999);
      return n ? *n - 1 : -1;
    }
    // The header cells are normalized by the caller (ReadWith), so only the wanted name is
    // normalized here; the first matching cell wins.
    const std::string wanted = HeaderName(name);
    for (size_t i = 0; i < header_.size(); ++i) {
      if (NameMatches(wanted, header_[i])) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  const ImportPreset& preset_;
  const std::vector<std::string>& header_;
};

// The header row of `rows` for `preset` (its index), or nothing when the file does not show it.
std::optional<size_t> HeaderRow(const ImportPreset& preset,
                                 const std::vector<StatementCells>& rows) {
  // A noHeader preset is recognized by its first non-blank row: that row is returned as the first
  // data row when its detectColumn cell contains detectText, both NFKC-normalized.
  if (preset.noHeader) {
    for (size_t r = 0; r < std::min(rows.size(), kHeaderSearchRows); ++r) {
      const StatementCells& row = rows[r];
      // A row holding one blank cell is an empty line and is passed over.
      if (row.size() == 1 && Trim(row[0]).empty()) continue;
      // detectColumn is 1-based; a value below 1 becomes a huge index after the cast and never
      // matches.
      const size_t column = static_cast<size_t>(preset.detectColumn - 1);
      if (column < row.size() &&
          NfkcText(row[column]).find(NfkcText(preset.detectText)) != std::string::npos) {
        return r;
      }
      // Only the first non-blank row is tested; a mismatch there ends the search.
      return std::nullopt;
    }
    return std::nullopt;
  }
  // A header row is the first row in which every name of preset.header matches some cell; the
  // order of the cells and any extra cells do not matter.
  for (size_t r = 0; r < std::min(rows.size(), kHeaderSearchRows); ++r) {
    std::vector<std::string> names;
    for (const std::string& cell : rows[r]) names.push_back(HeaderName(cell));
    const bool all = std::all_of(preset.header.begin(), preset.header.end(),
                                 [&names](const std::string& wanted) {
                                   const std::string name = HeaderName(wanted);
                                   return std::any_of(names.begin(), names.end(),
                                                      [&name](const std::string& cell) {
                                                        return NameMatches(name, cell);
                                                      });
                                 });
    if (all) return r;
  }
  return std::nullopt;
}

// Reads the first run of digits in the column's name as the payment month. For example, "1月支払金額"
// gives 1 and "12月" gives 12. A run outside 1..12, or a name without digits, gives 0.
int PayMonthOfName(std::string_view name) {
  int month = 0;
  for (char c : name) {
    if (c >= '0' && c <= '9') {
      month = month * 10 + (c - '0');
    } else if (month != 0) {
      break;
    }
  }
  return month >= 1 && month <= 12 ? month : 0;
}

// Returns a reference to a static empty string when the column is absent or beyond a short row, so
// callers never index out of range.
const std::string& Cell(const StatementCells& row, int column) {
  static const std::string kEmpty;
  return column >= 0 && static_cast<size_t>(column) < row.size() ? row[column] : kEmpty;
}

std::string CellText(const StatementCells& row, int column) {
  return Trim(NfkcText(Cell(row, column)));
}

// Expects at least one date column, which ColumnsOf guarantees for each name in preset.date.
std::optional<Date> RowDate(const StatementCells& row, const Columns& columns) {
  if (columns.date.size() == 3) {
    return ParseStatementDateParts(Cell(row, columns.date[0]), Cell(row, columns.date[1]),
                                   Cell(row, columns.date[2]));
  }
  return ParseStatementDate(Cell(row, columns.date[0]));
}

// The row's amount (positive in, negative out); nothing when no amount cell holds a number.
std::optional<int64_t> RowAmount(const StatementCells& row, const Columns& columns,
                                 const ImportPreset& preset) {
  // A single signed column is flipped unless positiveIsIn. For example, a card's "3,280" becomes
  // -3280.
  if (columns.amount >= 0) {
    const std::optional<int64_t> value = ParseStatementAmount(Cell(row, columns.amount));
    if (!value) return std::nullopt;
    return preset.positiveIsIn ? *value : -*value;
  }
  const std::optional<int64_t> out = ParseStatementAmount(Cell(row, columns.out));
  const std::optional<int64_t> in = ParseStatementAmount(Cell(row, columns.in));
  if (!out && !in) return std::nullopt;
  // With separate columns the result is in minus out, and an unreadable side counts as 0. For
  // example, out 3000 with in empty gives -3000.
  return in.value_or(0) - out.value_or(0);
}

// Joins the non-empty text cells with one space, so "振替" and "ﾃﾞﾝｷﾀﾞｲ" give "振替 デンキダイ". With
// textFirstOnly, only the first non-empty cell is returned.
std::string RowText(const StatementCells& row, const Columns& columns,
                    const ImportPreset& preset) {
  std::string text;
  for (int column : columns.text) {
    const std::string cell = CellText(row, column);
    if (cell.empty()) continue;
    if (preset.textFirstOnly) return cell;
    if (!text.empty()) text += ' ';
    text += cell;
  }
  return text;
}

// True also for a row with no cells.
bool RowIsEmpty(const StatementCells& row) {
  return std::all_of(row.begin(), row.end(),
                     [](const std::string& cell) { return Trim(cell).empty(); });
}

Status ColumnsOf(const ImportPreset& preset, const std::vector<std::string>& header,
                 Columns* columns) {
  const ColumnFinder finder(preset, header);
  // A column the preset leaves unnamed is not required and stays -1; a named one that the file
  // lacks fails.
  const auto need = [&](const std::string& name, int* column) {
    if (name.empty()) return true;
    *column = finder.Find(name);
    return *column >= 0;
  };
  // Every date column the preset names must be found, and the error names the first missing one.
  for (const std::string& name : preset.date) {
    columns->date.push_back(finder.Find(name));
    if (columns->date.back() < 0) {
      return Status::InvalidArgument("明細に日付の列「" + name + "」がありません");
    }
  }
  // Text columns are optional one by one; missing ones are left out.
  for (const std::string& name : preset.text) {
    if (const int column = finder.Find(name); column >= 0) columns->text.push_back(column);
  }
  if (!need(preset.out, &columns->out) || !need(preset.in, &columns->in) ||
      !need(preset.amount, &columns->amount)) {
    return Status::InvalidArgument("明細に金額の列がありません");
  }
  // Optional columns: each stays -1 when absent.
  columns->id = finder.Find(preset.id);
  columns->major = finder.Find(preset.major);
  columns->middle = finder.Find(preset.middle);
  columns->total = finder.Find(preset.total);
  // The payment month is read from the header cell's own text, so a noHeader preset never gets
  // one.
  if (const int pay = finder.Find(preset.payMonth); pay >= 0 && !preset.noHeader) {
    columns->payMonth = PayMonthOfName(header[pay]);
  }
  // A skip rule whose column is missing is ignored; its value is normalized as CellText normalizes
  // cells, so the two compare alike.
  for (const auto& [name, value] : preset.skip) {
    if (const int column = finder.Find(name); column >= 0) {
      columns->skip.emplace_back(column, Trim(NfkcText(value)));
    }
  }
  return Status::Ok();
}

// Adds a total row's amounts to the statement's totals.
void AddTotal(const StatementCells& row, const Columns& columns, const ImportPreset& preset,
              Statement* statement) {
  // Totals are kept as positive sums: a negative amount adds its magnitude to totalOut. Two
  // out-side total rows of 2034 and 1000 give totalOut 3034.
  const auto add = [statement](int64_t amount) {
    if (amount < 0) {
      statement->totalOut = statement->totalOut.value_or(0) - amount;
    } else {
      statement->totalIn = statement->totalIn.value_or(0) + amount;
    }
  };
  // A total column, or else the single amount column, gives one signed value under the same sign
  // rule as RowAmount.
  if (columns.total >= 0 || columns.amount >= 0) {
    const int column = columns.total >= 0 ? columns.total : columns.amount;
    if (const std::optional<int64_t> value = ParseStatementAmount(Cell(row, column))) {
      add(preset.positiveIsIn ? *value : -*value);
    }
    return;
  }
  // Separate columns: each side's own total.
  if (const std::optional<int64_t> out = ParseStatementAmount(Cell(row, columns.out))) add(-*out);
  if (const std::optional<int64_t> in = ParseStatementAmount(Cell(row, columns.in))) add(*in);
}

Status ReadWith(const ImportPreset& preset, const std::vector<StatementCells>& rows,
                size_t header_row, Statement* statement) {
  std::vector<std::string> header;
  if (!preset.noHeader) {
    for (const std::string& cell : rows[header_row]) header.push_back(HeaderName(cell));
  }
  Columns columns;
  if (Status s = ColumnsOf(preset, header, &columns); !s.ok()) return s;
  *statement = Statement{};
  statement->presetName = preset.name;
  statement->card = preset.card;
  statement->into = preset.into;
  // For a noHeader preset, header_row is already the first data row.
  for (size_t r = preset.noHeader ? header_row : header_row + 1; r < rows.size(); ++r) {
    const StatementCells& row = rows[r];
    if (RowIsEmpty(row)) continue;
    const bool skipped = std::any_of(
        columns.skip.begin(), columns.skip.end(),
        [&row](const auto& rule) { return CellText(row, rule.first) == rule.second; });
    if (skipped) continue;
    // The 1-based row number that the user's messages show; with the header in row 0, the first
    // data row is 2.
    const int file_row = static_cast<int>(r) + 1;
    const std::optional<Date> date = RowDate(row, columns);
    if (!date) {
      // A row without a date is a section's heading or a total row.
      AddTotal(row, columns, preset, statement);
      continue;
    }
    const std::optional<int64_t> amount = RowAmount(row, columns, preset);
    // A dated row whose amount cannot be read is reported by its row number rather than dropped
    // silently.
    if (!amount) {
      statement->unreadable.push_back(std::to_string(file_row) + "行目: 金額が読めません");
      continue;
    }
    // A row whose in and out both read 0 nets to 0 and is not imported.
    if (*amount == 0) continue;
    StatementRow out;
    out.fileRow = file_row;
    out.date = *date;
    out.text = RowText(row, columns, preset);
    out.amount = *amount;
    out.id = CellText(row, columns.id);
    out.majorItem = CellText(row, columns.major);
    out.middleItem = CellText(row, columns.middle);
    out.payMonth = columns.payMonth;
    statement->rows.push_back(std::move(out));
  }
  // Reversing a newest-first file before the stable sort keeps rows of the same day in their real
  // order. For example, file rows 2, 3 and 4 (the last dated earliest) come out as 4, 3, 2.
  if (preset.newestFirst) std::reverse(statement->rows.begin(), statement->rows.end());
  std::stable_sort(statement->rows.begin(), statement->rows.end(),
                   [](const StatementRow& a, const StatementRow& b) { return a.date < b.date; });
  return Status::Ok();
}

}  // namespace

Status ReadStatementFile(const std::filesystem::path& file, std::string* bytes) {
  // A statement larger than this is no statement (a year of a busy account is well below 1 MB).
  constexpr std::uintmax_t kMaxStatementBytes = 32u << 20;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // file_size fails on a missing file, and is_regular_file refuses a directory; both get the same
  // message.
  if (ec || !std::filesystem::is_regular_file(file, ec)) {
    return Status::NotFound("ファイル " + file.string() + " を読めません");
  }
  if (size > kMaxStatementBytes) {
    return Status::InvalidArgument("ファイル " + file.string() +
                                   " は大きすぎて明細のファイルではありません");
  }
  std::ifstream in(file, std::ios::binary);
  // Binary mode keeps the bytes exactly as stored, with no line-ending translation.
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return Status::IoError("ファイル " + file.string() + " を読めません");
  return Status::Ok();
}

// Uses the same detection order as ReadStatement: OFX, then QIF, then a preset's header.
bool StatementPresetFits(std::string_view bytes, const std::vector<ImportPreset>& presets) {
  if (IsOfxBytes(bytes)) return true;
  const std::string text = StatementText(bytes);
  if (IsQifText(text)) return true;
  const std::vector<StatementCells> rows = SplitStatementRows(text, DetectSeparator(text));
  return std::any_of(presets.begin(), presets.end(), [&rows](const ImportPreset& preset) {
    return HeaderRow(preset, rows).has_value();
  });
}

Status ReadStatement(std::string_view bytes, const std::vector<ImportPreset>& presets,
                     std::string_view presetName, Statement* statement) {
  // QIF and OFX files name their own fields: no preset is needed, and none is looked at.
  if (IsOfxBytes(bytes)) return ReadOfxStatement(bytes, statement);
  const std::string text = StatementText(bytes);
  if (IsQifText(text)) {
    if (Status s = ReadQifStatement(text, statement); !s.ok()) return s;
    // A QIF file that yields no transaction is refused, as a preset file without rows is.
    if (statement->rows.empty()) {
      return Status::InvalidArgument("QIFのファイルですが、取り込める行がありません");
    }
    return Status::Ok();
  }
  const std::vector<StatementCells> rows = SplitStatementRows(text, DetectSeparator(text));
  // A named preset is the only one tried, and its header must show in the file.
  if (!presetName.empty()) {
    const ImportPreset* preset = FindImportPreset(presets, presetName);
    if (!preset) {
      return Status::InvalidArgument("明細の形式「" + std::string(presetName) + "」はありません");
    }
    const std::optional<size_t> header = HeaderRow(*preset, rows);
    if (!header) {
      return Status::InvalidArgument("このファイルは「" + preset->name +
                                     "」の明細ではありません (見出しの行がありません)");
    }
    if (Status s = ReadWith(*preset, rows, *header, statement); !s.ok()) return s;
  } else {
    bool found = false;
    // Presets are tried in order; the first whose header fits is used, and if it then fails, for
    // example on a missing column, its error is returned without trying later presets.
    for (const ImportPreset& preset : presets) {
      const std::optional<size_t> header = HeaderRow(preset, rows);
      if (!header) continue;
      if (Status s = ReadWith(preset, rows, *header, statement); !s.ok()) return s;
      found = true;
      break;
    }
    if (!found) {
      return Status::InvalidArgument(
          "明細のファイルではありません (どの銀行・カードの形式にも当たりません)");
    }
  }
  // Also reached when every row was blank, skipped, undated or zero, as for a file holding only
  // its header.
  if (statement->rows.empty()) {
    return Status::InvalidArgument("「" + statement->presetName +
                                   "」の明細ですが、取り込める行がありません");
  }
  return Status::Ok();
}

}  // namespace mirubo
