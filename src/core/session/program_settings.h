#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/file_change.h"
#include "storage/status.h"

// The settings of this program that the old program's files have no place for, in a file of its
// own beside the data files: UTF-8 text, one "name=value" a line. Lines this version does not
// know are kept as they are, so that a newer version's settings survive an older one's save.
namespace mirubo {

inline constexpr const char* kProgramSettingsFileName = "mirubo_settings.txt";

// "引落予定" opens at start-up when something falls due within seven days: "yes" (the default) or
// "no".
inline constexpr const char* kUpcomingDebitsAtStartUpSetting = "upcoming_debits_at_start";

class ProgramSettings {
 public:
  // The settings of `dir`: none when the file is missing; a file that cannot be read fails.
  static Status Load(const std::filesystem::path& dir, ProgramSettings* settings);

  // The value of `name`, or `fallback` when it is not set.
  std::string Get(std::string_view name, std::string_view fallback) const;
  bool Flag(std::string_view name, bool fallback) const;
  void Set(std::string_view name, std::string_view value);
  void SetFlag(std::string_view name, bool value) { Set(name, value ? "yes" : "no"); }

  // The change that makes the file hold these settings.
  FileChange Change(const std::filesystem::path& dir) const;

 private:
  std::vector<std::pair<std::string, std::string>> values_;
};

}  // namespace mirubo
