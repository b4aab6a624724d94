#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/file_change.h"
#include "storage/status.h"

// The formats of statement files as data: which columns hold the date, the text, the amounts and
// the rest. The formats shipped with the program come first from its own table; a household adds
// its own in the data folder's "import_presets.txt" (the same form), which are looked at before
// the shipped ones and win over a shipped one of the same name.
//
//   [name]
//   header=COLUMN,COLUMN,...   the names the header row holds ("*" stands for digits)
//   noheader=1                 no header row: columns by number from 1; detect=N:TEXT
//   date=COLUMN                or three: year, month, day
//   text=A,B  or  text=A|B     the texts joined by a blank, or the first that is not empty
//   out=, in=                  withdrawal and deposit; or amount= with sign=in or sign=out
//   id=, major=, middle=, paymonth=, total=, skip=COLUMN:VALUE (repeatable), order=newest,
//   kind=card, into=cash|kouzaN|cardN
namespace mirubo {

inline constexpr const char* kUserImportPresetsFileName = "import_presets.txt";

struct ImportPreset {
  std::string name;
  bool card = false;  // a card company's statement: amounts are purchases
  bool noHeader = false;
  std::vector<std::string> header;
  int detectColumn = 0;  // without a header: the first row's column (1..) holding detectText
  std::string detectText;
  std::vector<std::string> date;  // one column, or year, month and day
  std::vector<std::string> text;
  bool textFirstOnly = false;  // the first non-empty text column, rather than all joined
  std::string out;
  std::string in;
  std::string amount;
  bool positiveIsIn = false;  // with `amount`: a positive amount is a deposit
  std::string id;
  std::string major;
  std::string middle;
  std::string payMonth;
  std::string total;
  std::vector<std::pair<std::string, std::string>> skip;
  bool newestFirst = false;
  std::string into;

  friend bool operator==(const ImportPreset&, const ImportPreset&) = default;
};

// The presets of a table in the form above. InvalidArgument names the line of the first
// statement that cannot be read (an unknown key, a line outside a preset, a preset without a
// date or an amount).
Status ParseImportPresets(std::string_view table, std::vector<ImportPreset>* presets);

// The table text of `presets`, which ParseImportPresets reads back as they are.
std::string ImportPresetsText(const std::vector<ImportPreset>& presets);

// The shipped presets.
const std::vector<ImportPreset>& ShippedImportPresets();

// The presets a data folder offers: its own file's first (a missing file adds none), then the
// shipped ones not named alike. A damaged file of its own fails with its name and line.
Status LoadImportPresets(const std::filesystem::path& dir, std::vector<ImportPreset>* presets);

// Gathers into `change` the household's preset file with `preset` added, or put in place of
// its own preset of the same name.
Status SaveImportPreset(FileChange* change, const ImportPreset& preset);

const ImportPreset* FindImportPreset(const std::vector<ImportPreset>& presets,
                                     std::string_view name);

}  // namespace mirubo
