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

// Writes the field of `text` at `out` (room for 2 * text.size() + 3 bytes) and returns its end.
char* PutCsvField(char* out, std::string_view text, bool number) {
  const bool guarded = !number && RunsAsFormula(text);
  const bool plain = Plain(text);
  if (!plain) *out++ = '"';
  if (guarded) *out++ = '\'';
  if (plain) {
    out = std::copy(text.begin(), text.end(), out);
  } else {
    for (const char c : text) {
      if (c == '"') *out++ = '"';
      *out++ = c;
    }
    *out++ = '"';
  }
  return out;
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
  const size_t at = out->size();
  out->resize(at + 2 * text.size() + 3);
  out->resize(static_cast<size_t>(PutCsvField(out->data() + at, text, number) - out->data()));
}

std::string CsvField(const CsvCell& cell) {
  std::string field;
  AppendCsvField(&field, cell.text, cell.number);
  return field;
}

void CsvPieceWriter::Buffer::Append(std::string_view text) {
  Keep(std::copy(text.begin(), text.end(), Room(text.size())));
}

CsvPieceWriter::CsvPieceWriter(CsvEncoding encoding, PieceWriter put)
    : encoding_(encoding), put_(std::move(put)) {
  text_.Room(kPieceSize + 1024);
  // The mark is no text to encode: it goes first as it is.
  if (encoding_ == CsvEncoding::kUtf8Bom) text_.Append(kUtf8ByteOrderMark);
  if (encoding_ == CsvEncoding::kCp932) encoded_.Room(kPieceSize + 1024);
}

char* CsvPieceWriter::CellRoom(Buffer* buffer, size_t size) {
  char* put = buffer->Room(size + 1);
  if (rowStarted_) *put++ = ',';
  rowStarted_ = true;
  return put;
}

CsvPieceWriter::Buffer& CsvPieceWriter::AsciiBuffer() {
  return encoding_ == CsvEncoding::kCp932 && text_.size() == 0 ? encoded_ : text_;
}

void CsvPieceWriter::AddField(std::string_view text, bool number) {
  // UTF-8 goes into the piece as it is; so does the rest of a CP932 piece after a text that
  // is not well-formed UTF-8, to be encoded in one run as such a text always was.
  if (encoding_ == CsvEncoding::kUtf8Bom || text_.size() > 0) {
    text_.Keep(PutCsvField(CellRoom(&text_, 2 * text.size() + 3), text, number));
    return;
  }
  // ASCII, quoted or not, is its own CP932.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0; })) {
    encoded_.Keep(PutCsvField(CellRoom(&encoded_, 2 * text.size() + 3), text, number));
    return;
  }
  // Well-formed UTF-8 encodes character by character, so each field is encoded on its own; the
  // last one is kept, as the same names come row after row.
  encoded_.Keep(CellRoom(&encoded_, 0));
  if (text == lastText_ && number == lastNumber_) {
    encoded_.Append(lastEncoded_);
    return;
  }
  field_.resize(2 * text.size() + 3);
  field_.resize(static_cast<size_t>(PutCsvField(field_.data(), text, number) - field_.data()));
  if (WellFormedUtf8(field_)) {
    lastText_ = text;
    lastNumber_ = number;
    lastEncoded_ = EncodeCp932(field_);
    encoded_.Append(lastEncoded_);
  } else {
    text_.Append(field_);
  }
}

void CsvPieceWriter::Text(std::string_view text) { AddField(text, false); }

void CsvPieceWriter::Number(int64_t value) {
  // Digits and a sign need neither quotes nor a guard.
  Buffer& buffer = AsciiBuffer();
  char* put = CellRoom(&buffer, 24);
  buffer.Keep(std::to_chars(put, put + 24, value).ptr);
}

void CsvPieceWriter::StoredText(const uint8_t* field, size_t width) {
  const char* stored = reinterpret_cast<const char*>(field);
  const size_t length = TextFieldLength(field, width);
  size_t first = 0;
  while (first < length && stored[first] == ' ') ++first;
  const std::string_view bytes(stored + first, length - first);
  // The bytes that make a field quoted or guarded are characters of their own in the stored
  // bytes as in the text (none is the second byte of a CP932 character), so the stored bytes
  // tell; such a field is written through its text, as is one that follows a text not yet
  // encoded.
  if (RunsAsFormula(bytes) || !Plain(bytes) ||
      (encoding_ == CsvEncoding::kCp932 && text_.size() > 0)) {
    Text(DecodeCp932(bytes));
    return;
  }
  const size_t room = Cp932DecodeRoom(bytes.size());
  if (encoding_ == CsvEncoding::kCp932) {
    encoded_.Keep(RecodeCp932Into(bytes, CellRoom(&encoded_, room)));
  } else {
    text_.Keep(DecodeCp932Into(bytes, CellRoom(&text_, room)));
  }
}

Status CsvPieceWriter::EndRow() {
  AsciiBuffer().Append("\r\n");
  rowStarted_ = false;
  if (text_.size() + encoded_.size() < kPieceSize) return failure_;
  return Hand();
}

Status CsvPieceWriter::Finish() { return Hand(); }

Status CsvPieceWriter::Hand() {
  if (encoding_ == CsvEncoding::kCp932 && text_.size() > 0) {
    field_.clear();
    AppendCp932(&field_, text_.view());
    encoded_.Append(field_);
    text_.clear();
  }
  Buffer& piece = encoding_ == CsvEncoding::kCp932 ? encoded_ : text_;
  if (failure_.ok() && piece.size() > 0) failure_ = put_(piece.view());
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
