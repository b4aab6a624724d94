/*
 * Works out where the display scale is kept, which scales are offered and which one suits a
 * screen, and reads and writes the one-line scale file. Both choosers walk the offered scales
 * upward from 100 and keep the last one at which the main window passes their test; reading and
 * writing both pass the value through NearestOffered, so the file only yields a scale in the
 * offered list.
 */
#include "settings/display_scale.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cerrno>
#include <fstream>
#include <string>

#include "storage/os_error.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

// The main window's size at 100 %, in logical pixels.
constexpr double kMainWindowWidth = 785;
constexpr double kMainWindowHeight = 417;
// The key of the one line the file holds: "scale=175".
constexpr std::string_view kScaleKey = "scale=";

// XDG_CONFIG_HOME is used only when set, non-empty and absolute; then HOME, then the password
// entry's home, and last a path relative to the working directory.
std::filesystem::path ConfigBase() {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
      xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
    return xdg;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".config";
  }
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
    return std::filesystem::path(entry->pw_dir) / ".config";
  }
  return ".config";
}

int NearestOffered(double percent) {
  // Rounds to the nearest step and clamps: 180 gives 3.2 steps and so 175, 90 gives 100, 310 gives
  // 300.
  const double steps = std::round((percent - kMinDisplayScale) / kDisplayScaleStep);
  return std::clamp(kMinDisplayScale + static_cast<int>(steps) * kDisplayScaleStep,
                    kMinDisplayScale, kMaxDisplayScale);
}

}  // namespace

std::filesystem::path ResolveConfigDir() { return ConfigBase() / "mirubo"; }

std::vector<int> DisplayScaleChoices() {
  std::vector<int> choices;
  for (int p = kMinDisplayScale; p <= kMaxDisplayScale; p += kDisplayScaleStep) {
    choices.push_back(p);
  }
  return choices;
}

namespace {

// The largest offered scale whose main window passes `fits`.
template <typename Fits>
int LargestScaleWhere(Fits fits) {
  int chosen = kMinDisplayScale;
  for (int percent : DisplayScaleChoices()) {
    const double f = percent / 100.0;
    // The window only grows with the scale, so the first scale that fails ends the walk; the
    // result is never below 100.
    if (!fits(kMainWindowWidth * f, kMainWindowHeight * f)) break;
    chosen = percent;
  }
  return chosen;
}

}  // namespace

int ChooseDisplayScale(int width, int height) {
  // "About half": up to 55 % of the screen's area, with room left for the frame and a panel.
  return LargestScaleWhere([&](double w, double h) {
    // For 1920 × 1080, 175 % gives 1373.75 × 729.75, about 1.00 M px and within 55 % (about 1.14
    // M), while 200 % gives 1570 × 834, about 1.31 M, so 175 is chosen.
    return w * h <= 0.55 * width * height && w <= 0.9 * width && h <= 0.8 * height;
  });
}

int LargestFittingDisplayScale(int width, int height) {
  return LargestScaleWhere([&](double w, double h) { return w <= 0.9 * width && h <= 0.8 * height; });
}

std::optional<int> ReadDisplayScale(const std::filesystem::path& configDir) {
  std::ifstream in(configDir / kDisplaySettingsFileName);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with(kScaleKey)) continue;
    const std::string_view digits = std::string_view(line).substr(kScaleKey.size());
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The first scale= line decides; a value that does not start with digits, or is 0 or less,
    // gives nothing, while digits followed by other characters are still read.
    if (error != std::errc() || value <= 0) return std::nullopt;
    return NearestOffered(value);
  }
  return std::nullopt;
}

Status WriteDisplayScale(const std::filesystem::path& configDir, int percent) {
  std::error_code error;
  if (!std::filesystem::is_directory(configDir, error)) {
    std::filesystem::create_directories(configDir.parent_path(), error);
    // Parents are made with default permissions and only the last folder with the private mode; a
    // folder that appeared meanwhile is accepted.
    if (::mkdir(configDir.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
      return OsError(FileOperation::kCreate, configDir);
    }
  }
  // The value is taken to the nearest offered scale before it is written.
  const std::string text = std::string(kScaleKey) + std::to_string(NearestOffered(percent)) + "\n";
  return WriteExportFile(configDir / kDisplaySettingsFileName,
                         std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace mirubo
