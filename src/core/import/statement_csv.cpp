/*
 * Turns the bytes of a statement file into rows of cells. The encoding is judged from a byte-order
 * mark or from a full UTF-8 validity scan, and only CP932 text goes through the decoder. The
 * separator is chosen by counting tabs and commas on the first line. A quote-aware scan then
 * splits the text into lines and cells, where a quoted field may span separators and line breaks.
 */
#include "import/statement_csv.h"

#include "storage/text_field.h"

namespace mirubo {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A lead byte C2..DF starts a two-byte sequence, E0..EF a three-byte one and F0..F4 a four-byte
// one. Any other non-ASCII lead byte fails, including a stray continuation byte.
bool IsUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    size_t follow = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      follow = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      follow = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      follow = 3;
    } else {
      return false;
    }
    // A sequence cut off by the end of the bytes fails. For example, an E3 with only one byte
    // after it fails.
    if (i + follow >= bytes.size()) return false;
    for (size_t k = 1; k <= follow; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += follow + 1;
  }
  return true;
}

}  // namespace

StatementEncoding DetectStatementEncoding(std::string_view bytes) {
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) return StatementEncoding::kUtf8Bom;
  return IsUtf8(bytes) ? StatementEncoding::kUtf8 : StatementEncoding::kCp932;
}

std::string StatementText(std::string_view bytes) {
  switch (DetectStatementEncoding(bytes)) {
    case StatementEncoding::kUtf8Bom:
      return std::string(bytes.substr(kUtf8Bom.size()));
    case StatementEncoding::kUtf8:
      return std::string(bytes);
    case StatementEncoding::kCp932:
      break;
  }
  return VisibleText(DecodeCp932(bytes));
}

char DetectSeparator(std::string_view text) {
  // Without any newline, find gives npos and the whole text counts as the first line.
  const std::string_view first = text.substr(0, text.find('\n'));
  size_t tabs = 0, commas = 0;
  for (char c : first) {
    tabs += c == '\t';
    commas += c == ',';
  }
  // Ties go to the comma, including a first line that holds neither character.
  return tabs > commas ? '\t' : ',';
}

std::vector<StatementCells> SplitStatementRows(std::string_view text, char separator) {
  std::vector<StatementCells> rows;
  StatementCells row;
  std::string cell;
  // `any` records whether the current line has begun. Text ending in a line break therefore adds
  // no trailing empty row, while a last line without a break is still kept.
  bool quoted = false;
  bool any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    any = true;
    if (quoted) {
      if (c == '"') {
        // A doubled quote inside quotes is one literal quote: "a""b" gives a"b.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cell += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      row.push_back(std::move(cell));
      cell.clear();
    } else if (c == '\r' || c == '\n') {
      // CR LF is consumed as one line end. A lone CR also ends a line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(std::move(cell));
      cell.clear();
      rows.push_back(std::move(row));
      row.clear();
      any = false;
    } else {
      cell += c;
    }
  }
  if (any) {
    row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace mirubo
