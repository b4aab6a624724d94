#include "storage/csv_file.h"

#include <algorithm>
#include <array>
#include <charconv>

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

// Whether the text needs no quotes: one look at each byte, in a table of the four that need
// them (the library's find_first_of asks every byte of the set in turn).
bool Plain(std::string_view text) {
  static constexpr std::array<bool, 256> kQuoted = [] {
    std::array<bool, 256> quoted{};
    for (const unsigned char c : {',', '"', '\r', '\n'}) quoted[c] = true;
    return quoted;
  }();
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return kQuoted[static_cast<unsigned char>(c)]; });
}

}  // namespace

std::optional<CsvEncoding> CsvEncodingNamed(std::string_view name) {
  std::string lower;
  for (const char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower == "utf-8" || lower == "utf8") return CsvEncoding::kUtf8Bom;
  if (lower == "cp932") return CsvEncoding::kCp932;
  return std::nullopt;
}

void AppendCsvField(std::string* out, std::string_view text, bool number) {
  const bool guarded = !number && RunsAsFormula(text);
  if (Plain(text)) {
    if (guarded) *out += '\'';
    *out += text;
    return;
  }
  *out += '"';
  if (guarded) *out += '\'';
  for (const char c : text) {
    if (c == '"') *out += '"';
    *out += c;
  }
  *out += '"';
}

std::string CsvField(const CsvCell& cell) {
  std::string field;
  AppendCsvField(&field, cell.text, cell.number);
  return field;
}

CsvPieceWriter::CsvPieceWriter(CsvEncoding encoding, PieceWriter put)
    : encoding_(encoding), put_(std::move(put)) {
  text_.reserve(kPieceSize + 1024);
  // The mark is no text to encode: it goes first as it is.
  if (encoding_ == CsvEncoding::kUtf8Bom) text_ = kUtf8ByteOrderMark;
  if (encoding_ == CsvEncoding::kCp932) encoded_.reserve(kPieceSize + 1024);
}

void CsvPieceWriter::AddField(std::string_view text, bool number) {
  if (rowStarted_) text_ += ',';
  rowStarted_ = true;
  AppendCsvField(&text_, text, number);
}

void CsvPieceWriter::Text(std::string_view text) { AddField(text, false); }

void CsvPieceWriter::Number(int64_t value) {
  // Digits and a sign need neither quotes nor a guard.
  if (rowStarted_) text_ += ',';
  rowStarted_ = true;
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text_.append(digits, end);
}

void CsvPieceWriter::StoredText(const uint8_t* field, size_t width) {
  const char* stored = reinterpret_cast<const char*>(field);
  const size_t length = TextFieldLength(field, width);
  size_t first = 0;
  while (first < length && stored[first] == ' ') ++first;
  const std::string_view bytes(stored + first, length - first);
  // The bytes that make a field quoted or guarded are characters of their own in the stored
  // bytes as in the text (none is the second byte of a CP932 character), so the stored bytes
  // tell; such a field is written through its text.
  if (RunsAsFormula(bytes) || !Plain(bytes)) {
    Text(DecodeCp932(bytes));
    return;
  }
  if (rowStarted_) text_ += ',';
  rowStarted_ = true;
  const bool cp932 = encoding_ == CsvEncoding::kCp932;
  if (cp932) {
    AppendCp932(&encoded_, text_);
    text_.clear();
  }
  std::string& out = cp932 ? encoded_ : text_;
  const size_t at = out.size();
  out.resize(at + Cp932DecodeRoom(bytes.size()));
  char* const end = cp932 ? RecodeCp932Into(bytes, out.data() + at)
                          : DecodeCp932Into(bytes, out.data() + at);
  out.resize(static_cast<size_t>(end - out.data()));
}

Status CsvPieceWriter::EndRow() {
  text_ += "\r\n";
  rowStarted_ = false;
  if (text_.size() + encoded_.size() < kPieceSize) return failure_;
  return Hand();
}

Status CsvPieceWriter::Finish() { return Hand(); }

Status CsvPieceWriter::Hand() {
  if (encoding_ == CsvEncoding::kCp932) {
    AppendCp932(&encoded_, text_);
    text_.clear();
  }
  std::string& piece = encoding_ == CsvEncoding::kCp932 ? encoded_ : text_;
  if (failure_.ok() && !piece.empty()) failure_ = put_(piece);
  piece.clear();
  return failure_;
}

std::string CsvBytes(const std::vector<CsvRow>& rows, CsvEncoding encoding) {
  std::string bytes;
  CsvPieceWriter writer(encoding, [&bytes](std::string_view piece) {
    bytes += piece;
    return Status::Ok();
  });
  static_cast<void>(WriteCsvRows(rows, &writer));  // appending to a string does not fail
  return bytes;
}

Status WriteCsvRows(const std::vector<CsvRow>& rows, CsvPieceWriter* writer) {
  for (const CsvRow& row : rows) {
    for (const CsvCell& cell : row) writer->Cell(cell);
    if (Status s = writer->EndRow(); !s.ok()) return s;
  }
  return writer->Finish();
}

Status WriteCsvFile(const std::filesystem::path& path, const std::vector<CsvRow>& rows,
                    CsvEncoding encoding) {
  return WriteCsvFile(path, encoding,
                      [&rows](CsvPieceWriter* writer) { return WriteCsvRows(rows, writer); });
}

Status WriteCsvFile(const std::filesystem::path& path, CsvEncoding encoding,
                    const std::function<Status(CsvPieceWriter*)>& write) {
  return WriteExportFileInPieces(path, [&](const PieceWriter& put) {
    CsvPieceWriter writer(encoding, put);
    return write(&writer);
  });
}

}  // namespace mirubo
