/*
 * Reads QIF text line by line into statement rows. Field lines, keyed by their first letter,
 * gather into one Record. A '^' line, a '!' header or the end of the text calls finish, which
 * makes the record a row only inside a section of transactions and always clears it. QifDate and
 * QifAmount bring dates and amounts to forms the shared statement parsers read. The rows are then
 * stable-sorted by date.
 */
#include "import/statement_qif.h"

#include <algorithm>
#include <cctype>

#include "import/statement_values.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// Lowers the letters so that header words match in any case.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The numbers of a date as written, in order: "12/ 1'26" gives 12, 1, 26.
std::vector<std::string> DateParts(std::string_view text) {
  // Starts with one empty part. A non-digit closes a part only if it holds digits, so runs of
  // separators make no empty parts.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      parts.back() += c;
    } else if (!parts.back().empty()) {
      parts.emplace_back();
    }
  }
  if (parts.back().empty()) parts.pop_back();
  return parts;
}

std::optional<Date> QifDate(std::string_view text) {
  const std::string plain = Trim(NfkcText(text));
  const std::vector<std::string> parts = DateParts(plain);
  // Anything other than three groups, such as "20261201", goes whole to the general date parser.
  if (parts.size() != 3) return ParseStatementDate(plain);
  // A four-digit first group reads as year, month, day; otherwise the order is month, day, year.
  if (parts[0].size() == 4) return ParseStatementDateParts(parts[0], parts[1], parts[2]);
  std::string year = parts[2];
  if (year.size() <= 2) {
    // Quicken's "'26" is 2026; a plain two-digit year below 50 is this century, else the last.
    const int two = std::stoi(year);
    const bool apostrophe = plain.find('\'') != std::string::npos;
    // "12/1/99" gives 1999 and "12/1/26" 2026; a one-digit year such as "5" gives 2005.
    year = std::to_string((apostrophe || two < 50 ? 2000 : 1900) + two);
  }
  return ParseStatementDateParts(year, parts[0], parts[1]);
}

// "-1,234.00" in whole yen; a fraction of a yen is not read.
std::optional<int64_t> QifAmount(std::string_view text) {
  std::string plain = Trim(NfkcText(text));
  if (const size_t dot = plain.find('.'); dot != std::string::npos) {
    const std::string fraction = plain.substr(dot + 1);
    // Only zeros may follow the point: "12.00" and "12." read as 12, and "12.50" reads as nothing.
    if (!std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; })) {
      return std::nullopt;
    }
    plain.resize(dot);
  }
  return ParseStatementAmount(plain);
}

struct Record {
  int line = 0;
  std::string date, amount, payee, memo, category;
  // line is the file line of the record's first field and is used in unreadable notes. any keeps
  // consecutive '^' lines from making empty records.
  bool any = false;
};

}  // namespace

bool IsQifText(std::string_view text) {
  const std::string head = Lower(TrimmedView(text.substr(0, text.find('\n'))));
  // Only the first line is checked, trimmed and in any case, so "!Type:Bank" qualifies.
  return StartsWith(head, "!type:") || StartsWith(head, "!account");
}

Status ReadQifStatement(std::string_view text, Statement* statement) {
  *statement = Statement{};
  statement->presetName = "QIF";
  bool transactions = false;  // within a section of transactions (not a list of categories)
  Record record;
  const auto finish = [&] {
    // Records outside a transaction section, such as a category list, are discarded.
    if (transactions && record.any) {
      const std::optional<Date> date = QifDate(record.date);
      const std::optional<int64_t> amount = QifAmount(record.amount);
      if (!date || !amount) {
        statement->unreadable.push_back(std::to_string(record.line) + "行目: " +
                                        (date ? "金額が読めません" : "日付が読めません"));
      } else if (*amount != 0) {
        StatementRow row;
        row.fileRow = record.line;
        row.date = *date;
        row.amount = *amount;
        row.text = Trim(NfkcText(record.payee));
        const std::string memo = Trim(NfkcText(record.memo));
        if (!memo.empty() && memo != row.text) row.text += (row.text.empty() ? "" : " ") + memo;
        // "食費:外食" (a transfer "[口座]" gives no items).
        const std::string category = Trim(NfkcText(record.category));
        if (!category.empty() && category.front() != '[') {
          // Splits at the first colon: "a:b:c" gives major a and middle "b:c", and no colon gives
          // a major only.
          const size_t colon = category.find(':');
          row.majorItem = Trim(category.substr(0, colon));
          if (colon != std::string::npos) row.middleItem = Trim(category.substr(colon + 1));
        }
        statement->rows.push_back(std::move(row));
      }
    }
    record = Record{};
  };
  int line_number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    // Handles CRLF line ends. line_number also counts blank lines, so it stays equal to the file's
    // line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.front() == '!') {
      // The pending record is finished before the section changes, so it is judged by the section
      // it was written in.
      finish();
      const std::string header = Lower(line);
      if (StartsWith(header, "!type:")) {
        const std::string type = Trim(header.substr(6));
        transactions = type == "bank" || type == "cash" || type == "ccard" || type == "oth a" ||
                       type == "oth l";
        // card is set by any ccard section and never cleared.
        if (type == "ccard") statement->card = true;
      } else if (StartsWith(header, "!account")) {
        transactions = false;  // the account list that may stand before a section
      }
      continue;
    }
    if (line.front() == '^') {
      finish();
      continue;
    }
    if (!record.any) record.line = line_number;
    record.any = true;
    const std::string_view value = line.substr(1);
    switch (line.front()) {
      case 'D':
        record.date = value;
        break;
      case 'T':
      case 'U':
        // T always sets the amount. U fills it only while none is set, so a U before T is replaced
        // and a U after T is ignored.
        if (record.amount.empty() || line.front() == 'T') record.amount = value;
        break;
      case 'P':
        record.payee = value;
        break;
      case 'M':
        record.memo = value;
        break;
      case 'L':
        record.category = value;
        break;
      default:  // N (number), C (cleared), A (address), S/E/$ (splits): not taken
        break;
    }
  }
  // Catches a last record that has no closing '^'.
  finish();
  std::stable_sort(statement->rows.begin(), statement->rows.end(),
                   [](const StatementRow& a, const StatementRow& b) { return a.date < b.date; });
  return Status::Ok();
}

}  // namespace mirubo
