/*
 * Reads and writes the preset table, a text of [name] sections with key=value lines.
 * ParseImportPresets sends each line through SetKey and checks each finished section with
 * CheckPreset; ImportPresetsText writes presets back in the same form. The shipped table is parsed
 * once into a static. LoadImportPresets puts the household file's presets first and appends each
 * shipped preset whose name is not taken, so FindImportPreset, which returns the first match,
 * prefers the household's. SaveImportPreset rereads the household file through a FileChange,
 * replaces or appends by name, and stages the whole file back into that change.
 */
#include "import/import_presets.h"

#include "import/import_preset_table.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// Splits on `separator`, trims each part and drops empty ones: "a, ,b" gives {"a","b"} and an
// empty text gives an empty list.
std::vector<std::string> SplitList(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    // When no separator remains, end is npos and substr takes the rest of the text.
    const std::string part = Trim(text.substr(start, end - start));
    if (!part.empty()) parts.push_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// Joins with no added blanks; an empty list gives an empty string, which ImportPresetsText's put()
// then leaves out.
std::string JoinList(const std::vector<std::string>& parts, char separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// `line` counts from 1; the message is prefixed "N行目: ".
Status LineError(int line, const std::string& what) {
  return Status::InvalidArgument(std::to_string(line) + "行目: " + what);
}

// Sets one key of `preset`; false for a key no preset has.
bool SetKey(ImportPreset* preset, const std::string& key, const std::string& value) {
  if (key == "header") {
    preset->header = SplitList(value, ',');
  } else if (key == "noheader") {
    // Only "1" sets the flag; any other value leaves it false without an error.
    preset->noHeader = value == "1";
  } else if (key == "detect") {
    // "3:ABC" gives column 3 and text "ABC"; a value without ':' or a column outside 1..999 is
    // refused.
    const size_t colon = value.find(':');
    if (colon == std::string::npos) return false;
    const std::optional<int> column = ParseNumberInRange(value.substr(0, colon), 1, 999);
    if (!column) return false;
    preset->detectColumn = *column;
    preset->detectText = value.substr(colon + 1);
  } else if (key == "date") {
    preset->date = SplitList(value, ',');
  } else if (key == "text") {
    // A '|' anywhere switches to first-non-empty mode and splits on '|' alone, so commas then stay
    // inside the names.
    preset->textFirstOnly = value.find('|') != std::string::npos;
    preset->text = SplitList(value, preset->textFirstOnly ? '|' : ',');
  } else if (key == "out") {
    preset->out = value;
  } else if (key == "in") {
    preset->in = value;
  } else if (key == "amount") {
    preset->amount = value;
  } else if (key == "sign") {
    if (value != "in" && value != "out") return false;
    preset->positiveIsIn = value == "in";
  } else if (key == "id") {
    preset->id = value;
  } else if (key == "major") {
    preset->major = value;
  } else if (key == "middle") {
    preset->middle = value;
  } else if (key == "paymonth") {
    preset->payMonth = value;
  } else if (key == "total") {
    preset->total = value;
  } else if (key == "skip") {
    const size_t colon = value.find(':');
    if (colon == std::string::npos) return false;
    // Each skip line adds one pair; the pairs accumulate in file order.
    preset->skip.emplace_back(Trim(value.substr(0, colon)), Trim(value.substr(colon + 1)));
  } else if (key == "order") {
    if (value != "newest" && value != "oldest") return false;
    preset->newestFirst = value == "newest";
  } else if (key == "kind") {
    if (value != "card" && value != "account") return false;
    preset->card = value == "card";
  } else if (key == "into") {
    preset->into = value;
  } else {
    return false;
  }
  return true;
}

// `line` is the section's [name] line, so every error points at the section rather than a key.
Status CheckPreset(const ImportPreset& preset, int line) {
  // Two date columns fail here too, under the same message as none: only one column or year, month
  // and day are read.
  if (preset.date.size() != 1 && preset.date.size() != 3) {
    return LineError(line, "[" + preset.name + "] に日付の列 (date=) がありません");
  }
  if (preset.amount.empty() && preset.out.empty() && preset.in.empty()) {
    return LineError(line, "[" + preset.name + "] に金額の列 (out=, in= か amount=) がありません");
  }
  if (!preset.noHeader && preset.header.empty()) {
    return LineError(line, "[" + preset.name + "] に見出し (header=) がありません");
  }
  if (preset.noHeader && preset.detectColumn == 0) {
    return LineError(line, "[" + preset.name + "] に見分ける列 (detect=) がありません");
  }
  return Status::Ok();
}

}  // namespace

Status ParseImportPresets(std::string_view table, std::vector<ImportPreset>* presets) {
  presets->clear();
  // The open section is held here and pushed only after it passes CheckPreset, when the next
  // [name] or the end of the table arrives.
  std::optional<ImportPreset> current;
  int current_line = 0;
  int line_number = 0;
  size_t start = 0;
  while (start < table.size()) {
    size_t end = table.find('\n', start);
    if (end == std::string_view::npos) end = table.size();
    std::string line = Trim(table.substr(start, end - start));
    // A CRLF line may still end in '\r' after Trim; it is cut and the rest trimmed again.
    if (!line.empty() && line.back() == '\r') line = Trim(line.substr(0, line.size() - 1));
    // On a last line without '\n', end is the table's size, so start passes it and the loop ends.
    start = end + 1;
    ++line_number;
    // Only a '#' at the start of the trimmed line makes a comment; a later '#' stays in the value.
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      if (current) {
        if (Status s = CheckPreset(*current, current_line); !s.ok()) return s;
        presets->push_back(std::move(*current));
      }
      current = ImportPreset{};
      current->name = Trim(line.substr(1, line.size() - 2));
      current_line = line_number;
      if (current->name.empty()) return LineError(line_number, "形式の名前がありません");
      continue;
    }
    const size_t equals = line.find('=');
    // A key line before any section, or a line without '=', stops the parse.
    if (!current || equals == std::string::npos) {
      return LineError(line_number, "読めない行です: " + line);
    }
    const std::string key = Trim(line.substr(0, equals));
    // An unknown key and a known key with a refused value give the same error.
    if (!SetKey(&*current, key, Trim(line.substr(equals + 1)))) {
      return LineError(line_number, "読めない項目です: " + line);
    }
  }
  // On any error return, `presets` still holds the sections pushed before it.
  if (current) {
    if (Status s = CheckPreset(*current, current_line); !s.ok()) return s;
    presets->push_back(std::move(*current));
  }
  return Status::Ok();
}

// put() skips empty values, so false flags (noheader, order=oldest, kind=account) are written as
// absent keys, which the parser reads as the same defaults.
std::string ImportPresetsText(const std::vector<ImportPreset>& presets) {
  std::string text;
  const auto put = [&text](const char* key, const std::string& value) {
    if (!value.empty()) text += std::string(key) + "=" + value + "\n";
  };
  for (const ImportPreset& preset : presets) {
    // A blank line separates sections; the parser skips it.
    if (!text.empty()) text += "\n";
    text += "[" + preset.name + "]\n";
    if (preset.card) put("kind", "card");
    if (preset.noHeader) put("noheader", "1");
    put("header", JoinList(preset.header, ','));
    if (preset.detectColumn > 0) {
      put("detect", std::to_string(preset.detectColumn) + ":" + preset.detectText);
    }
    put("date", JoinList(preset.date, ','));
    put("text", JoinList(preset.text, preset.textFirstOnly ? '|' : ','));
    put("out", preset.out);
    put("in", preset.in);
    put("amount", preset.amount);
    // sign= is written only with amount=, the only case where positiveIsIn is used.
    if (!preset.amount.empty()) put("sign", preset.positiveIsIn ? "in" : "out");
    put("id", preset.id);
    put("major", preset.major);
    put("middle", preset.middle);
    put("paymonth", preset.payMonth);
    put("total", preset.total);
    for (const auto& [column, value] : preset.skip) put("skip", column + ":" + value);
    if (preset.newestFirst) put("order", "newest");
    put("into", preset.into);
  }
  return text;
}

// The table is parsed on the first call only; the function-local static is initialised once under
// C++'s rules.
const std::vector<ImportPreset>& ShippedImportPresets() {
  static const std::vector<ImportPreset> presets = [] {
    std::vector<ImportPreset> parsed;
    // The shipped table is checked by the tests; a table that did not read offers no preset.
    if (!ParseImportPresets(kShippedImportPresets, &parsed).ok()) parsed.clear();
    return parsed;
  }();
  return presets;
}

namespace {

// A missing file gives an empty list and Ok; a parse error is returned with the file name put in
// front of its line.
Status ReadUserPresets(const FileChange& change, std::vector<ImportPreset>* presets) {
  presets->clear();
  if (!change.Exists(kUserImportPresetsFileName)) return Status::Ok();
  const std::vector<uint8_t>* bytes = nullptr;
  if (Status s = change.View(kUserImportPresetsFileName, &bytes); !s.ok()) return s;
  // The bytes are viewed as text without copying them into a string.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (Status s = ParseImportPresets(text, presets); !s.ok()) {
    return s.Prefixed(std::string(kUserImportPresetsFileName) + ": ");
  }
  return Status::Ok();
}

}  // namespace

Status LoadImportPresets(const std::filesystem::path& dir, std::vector<ImportPreset>* presets) {
  const FileChange reader(dir);
  if (Status s = ReadUserPresets(reader, presets); !s.ok()) return s;
  for (const ImportPreset& shipped : ShippedImportPresets()) {
    // A shipped preset is dropped when the household has one of that name, which shadows it.
    if (!FindImportPreset(*presets, shipped.name)) presets->push_back(shipped);
  }
  return Status::Ok();
}

// Only the household's own file is read and rewritten; shipped presets never enter it.
Status SaveImportPreset(FileChange* change, const ImportPreset& preset) {
  std::vector<ImportPreset> own;
  if (Status s = ReadUserPresets(*change, &own); !s.ok()) return s;
  bool replaced = false;
  for (ImportPreset& kept : own) {
    if (kept.name == preset.name) {
      kept = preset;
      replaced = true;
    }
  }
  if (!replaced) own.push_back(preset);
  const std::string text = ImportPresetsText(own);
  // The whole file is replaced within `change`; the caller decides when the change is written.
  change->Replace(kUserImportPresetsFileName, std::vector<uint8_t>(text.begin(), text.end()));
  return Status::Ok();
}

// Returns the first preset with that exact name, or nullptr; the pointer is into `presets` and
// lasts only while that vector is unchanged.
const ImportPreset* FindImportPreset(const std::vector<ImportPreset>& presets,
                                     std::string_view name) {
  for (const ImportPreset& preset : presets) {
    if (preset.name == name) return &preset;
  }
  return nullptr;
}

}  // namespace mirubo
