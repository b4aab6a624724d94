#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/slot_file.h"
#include "storage/status.h"

// CSV files for spreadsheets: fields separated by commas, every row ended by CR LF, a field
// quoted (its quotes doubled) when it holds a comma, a quote or a line break. A text cell that a
// spreadsheet would run as a formula (one beginning with "=", "+", "-", "@", a tab or a carriage
// return) gets a leading "'" first. UTF-8 with a byte-order mark, or CP932.
namespace mirubo {

enum class CsvEncoding { kUtf8Bom, kCp932 };

// "utf-8" or "cp932" (as the command line takes them, case-insensitive); nothing otherwise.
std::optional<CsvEncoding> CsvEncodingNamed(std::string_view name);

// One cell: a text, or a number written as plain digits (never guarded as a formula).
struct CsvCell {
  std::string text;
  bool number = false;

  static CsvCell Text(std::string text) { return {std::move(text), false}; }
  static CsvCell Number(int64_t value) { return {std::to_string(value), true}; }
};

using CsvRow = std::vector<CsvCell>;

// The cell as it stands in the file (UTF-8, before the encoding).
std::string CsvField(const CsvCell& cell);

// Appends the cell as CsvField gives it.
void AppendCsvField(std::string* out, std::string_view text, bool number);

// Writes a table row by row, cell by cell, in the chosen encoding (UTF-8 with its byte-order mark
// first, or CP932, where a character CP932 cannot hold becomes "?"): the rows are gathered into
// pieces of about kPieceSize bytes, each handed to `put` once it is full, so a table of any
// length is never held whole. The first failure of `put` is kept and stops the writing.
class CsvPieceWriter {
 public:
  static constexpr size_t kPieceSize = 64 * 1024;

  CsvPieceWriter(CsvEncoding encoding, PieceWriter put);

  void Text(std::string_view text);
  void Number(int64_t value);
  // The text field a file stores in the `width` bytes at `field` (CP932), written as Text writes
  // the text DecodeTextField reads from it without leading and trailing blanks: decoded straight
  // into the piece, or for CP932 recoded (RecodeCp932Into) with no text between.
  void StoredText(const uint8_t* field, size_t width);
  void Cell(const CsvCell& cell) { cell.number ? AddField(cell.text, true) : Text(cell.text); }
  // Ends the row; hands over a full piece.
  Status EndRow();
  // Hands over what is left; the status of the whole writing.
  Status Finish();

 private:
  // Bytes gathered in a buffer that grows only when a row needs it: a cell is written through
  // a pointer into room asked for first, not appended piece by piece.
  class Buffer {
   public:
    // Room for `size` more bytes, at the end of what the buffer holds.
    char* Room(size_t size) {
      if (size_ + size > bytes_.size()) bytes_.resize(std::max(2 * bytes_.size(), size_ + size));
      return bytes_.data() + size_;
    }
    // What was written into the room, up to `end`, is held.
    void Keep(const char* end) { size_ = static_cast<size_t>(end - bytes_.data()); }
    void Append(std::string_view text);
    std::string_view view() const { return {bytes_.data(), size_}; }
    size_t size() const { return size_; }
    void clear() { size_ = 0; }

   private:
    std::string bytes_;
    size_t size_ = 0;
  };

  void AddField(std::string_view text, bool number);
  // Where the next cell goes in `buffer`, with room for `size` bytes after its comma.
  char* CellRoom(Buffer* buffer, size_t size);
  // Where ASCII goes next: the piece, or for CP932 after the text not yet encoded.
  Buffer& AsciiBuffer();
  Status Hand();

  CsvEncoding encoding_;
  PieceWriter put_;
  // The piece as UTF-8; for CP932, text not yet encoded (from one that is not well-formed UTF-8
  // to the piece's end), which follows encoded_.
  Buffer text_;
  Buffer encoded_;
  // For CP932: a field's UTF-8, and the last text beyond ASCII written with its field encoded.
  std::string field_;
  std::string lastText_;
  bool lastNumber_ = false;
  std::string lastEncoded_;
  bool rowStarted_ = false;
  Status failure_;
};

// The whole file in the chosen encoding. A character CP932 cannot hold becomes "?".
std::string CsvBytes(const std::vector<CsvRow>& rows, CsvEncoding encoding);

// Writes the rows and finishes the writer.
Status WriteCsvRows(const std::vector<CsvRow>& rows, CsvPieceWriter* writer);

// Writes the file whole: a temporary beside `path` renamed over it, so a failed write leaves an
// earlier file as it was and never half a file.
Status WriteCsvFile(const std::filesystem::path& path, const std::vector<CsvRow>& rows,
                    CsvEncoding encoding);
// The same for a table `write` makes row by row into the writer it is given (and finishes).
Status WriteCsvFile(const std::filesystem::path& path, CsvEncoding encoding,
                    const std::function<Status(CsvPieceWriter*)>& write);

}  // namespace mirubo
