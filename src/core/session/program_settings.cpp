/*
 * Keeps the settings as name/value pairs in the order they first appear. Load parses the file into
 * them, Get and Flag read them, Set updates a value in place or appends a new one, and Change
 * writes them back in the same order with "\n" line endings.
 */
#include "session/program_settings.h"

#include <algorithm>

#include "storage/slot_file.h"

namespace mirubo {
namespace {

// Far more than the settings need: a larger file is not this program's.
constexpr size_t kSettingsFileLimit = 64 * 1024;

}  // namespace

Status ProgramSettings::Load(const std::filesystem::path& dir, ProgramSettings* settings) {
  settings->values_.clear();
  std::vector<uint8_t> bytes;
  // The read is capped at kSettingsFileLimit bytes.
  const Status s = ReadWholeFile(dir / kProgramSettingsFileName, &bytes, kSettingsFileLimit);
  // A missing file is not an error: the settings stay empty and every Get returns its fallback.
  if (s.code() == Status::Code::kNotFound) return Status::Ok();
  if (!s.ok()) return s;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Strips the '\r' of CRLF endings, so the value never carries it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Lines without '=' or with an empty name are dropped. Only the first '=' splits, so "a=b=c"
    // gives name "a" and value "b=c". A repeated name keeps its first position but takes the later
    // value.
    if (const size_t equals = line.find('='); equals != std::string_view::npos && equals > 0) {
      settings->Set(line.substr(0, equals), line.substr(equals + 1));
    }
    // On a last line without a newline, end is text.size(), so start passes the end and the loop
    // stops.
    start = end + 1;
  }
  return Status::Ok();
}

std::string ProgramSettings::Get(std::string_view name, std::string_view fallback) const {
  const auto it = std::find_if(values_.begin(), values_.end(),
                               [name](const auto& value) { return value.first == name; });
  return std::string(it == values_.end() ? fallback : std::string_view(it->second));
}

bool ProgramSettings::Flag(std::string_view name, bool fallback) const {
  const std::string value = Get(name, "");
  if (value == "yes") return true;
  if (value == "no") return false;
  // Any other text, the empty string and "maybe" included, gives the fallback.
  return fallback;
}

void ProgramSettings::Set(std::string_view name, std::string_view value) {
  const auto it = std::find_if(values_.begin(), values_.end(),
                               [name](const auto& held) { return held.first == name; });
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace_back(name, value);
  }
}

FileChange ProgramSettings::Change(const std::filesystem::path& dir) const {
  std::string text;
  for (const auto& [name, value] : values_) text += name + "=" + value + "\n";
  FileChange change(dir);
  change.Replace(kProgramSettingsFileName, std::vector<uint8_t>(text.begin(), text.end()));
  return change;
}

}  // namespace mirubo
