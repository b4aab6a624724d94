/*
 * Joins the lines, each followed by CR LF, converts the whole text to CP932 in one pass, and hands
 * the bytes to WriteExportFile.
 */
#include "storage/text_file.h"

#include <cstdint>

#include "storage/slot_file.h"
#include "storage/text_field.h"

namespace mirubo {

std::string Cp932TextBytes(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  // CR and LF are ASCII, so they encode to their own bytes; an empty list gives an empty file.
  return EncodeCp932(text);
}

Status WriteCp932TextFile(const std::filesystem::path& path,
                          const std::vector<std::string>& lines) {
  const std::string bytes = Cp932TextBytes(lines);
  return WriteExportFile(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace mirubo
