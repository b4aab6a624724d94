#include "storage/csv_file.h"

#include "storage/slot_file.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

bool RunsAsFormula(std::string_view text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<CsvEncoding> CsvEncodingNamed(std::string_view name) {
  std::string lower;
  for (const char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower == "utf-8" || lower == "utf8") return CsvEncoding::kUtf8Bom;
  if (lower == "cp932") return CsvEncoding::kCp932;
  return std::nullopt;
}

std::string CsvField(const CsvCell& cell) {
  std::string text = cell.text;
  if (!cell.number && RunsAsFormula(text)) text.insert(0, 1, '\'');
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string CsvBytes(const std::vector<CsvRow>& rows, CsvEncoding encoding) {
  std::string text;
  for (const CsvRow& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += ',';
      text += CsvField(row[i]);
    }
    text += "\r\n";
  }
  if (encoding == CsvEncoding::kCp932) return EncodeCp932(text);
  return kUtf8ByteOrderMark + text;
}

Status WriteCsvFile(const std::filesystem::path& path, const std::vector<CsvRow>& rows,
                    CsvEncoding encoding) {
  const std::string bytes = CsvBytes(rows, encoding);
  return WriteExportFile(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace mirubo
