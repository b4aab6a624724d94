#pragma once

#include <string>
#include <string_view>
#include <vector>

// The cells of a statement file as banks and card companies export them: CP932 or UTF-8 (with
// or without a byte-order mark), comma- or tab-separated, fields quoted with doubled quotes
// inside, lines ended by CR LF or LF.
namespace mirubo {

enum class StatementEncoding { kUtf8, kUtf8Bom, kCp932 };

// The encoding of `bytes`: UTF-8 after a byte-order mark or where every byte sequence is UTF-8,
// else CP932 (where a CP932 statement happens to be valid UTF-8 it holds ASCII only, which both
// read alike).
StatementEncoding DetectStatementEncoding(std::string_view bytes);

// The text of `bytes` as UTF-8, without the byte-order mark.
std::string StatementText(std::string_view bytes);

// The separator of `text`: a tab where the first line holds more tabs than commas, else a comma.
char DetectSeparator(std::string_view text);

using StatementCells = std::vector<std::string>;

// The rows of `text` split by `separator`, quotes removed. A quoted field may hold separators
// and line breaks; blanks around a cell are kept. A blank line is a row of one empty cell.
std::vector<StatementCells> SplitStatementRows(std::string_view text, char separator);

}  // namespace mirubo
