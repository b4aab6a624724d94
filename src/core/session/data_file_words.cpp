/*
 * Names a data file in the household's words, taking account and card names from the master
 * record. Words recognises each kind of file name and returns an empty string for an unknown one.
 * DataFileWords then appends the file name in brackets, or shows the bare name when Words found
 * nothing.
 */
#include "session/data_file_words.h"

#include "storage/data_folder.h"

namespace mirubo {
namespace {

// The number of "kouza7.dat" and the like (1..15).
int FileNumber(const std::string& name, const std::string& prefix) {
  // Drops the prefix and the four characters of ".dat": for "kouza12.dat" that is substr(5, 11 - 5
  // - 4), which gives "12".
  return std::stoi(name.substr(prefix.size(), name.size() - prefix.size() - 4));
}

// The month of "mirubo.703" and the like.
int FileMonth(const std::string& name) { return std::stoi(name.substr(name.size() - 2)); }

std::string Words(const MasterRecord& master, const std::string& name) {
  if (name == kMasterFileName) return "基本データ";
  if (name == "money.dat") return "前回の金額";
  if (name == "clicp.dat") return "クリップボード";
  if (IsNumberedFileName(name, "kouza")) {
    const int n = FileNumber(name, "kouza");
    // Numbers start at 1, so kouza3.dat reads accountNames[2].
    const std::string& named = master.accountNames[n - 1];
    return named.empty() ? "口座" + std::to_string(n) : named;
  }
  if (IsNumberedFileName(name, "card")) {
    const int n = FileNumber(name, "card");
    const std::string& named = master.cards[n - 1].name;
    return named.empty() ? "カード" + std::to_string(n) : named;
  }
  if (IsNumberedFileName(name, "ginkou")) {
    return "旧形式の口座" + std::to_string(FileNumber(name, "ginkou"));
  }
  // The month is the name's last two characters: "mirubo.703" gives "03", read as 3, so the result
  // is "3月の現金".
  if (IsMonthlyFileName(name, "mirubo.")) return std::to_string(FileMonth(name)) + "月の現金";
  if (IsMonthlyFileName(name, "memo.")) return std::to_string(FileMonth(name)) + "月のメモ";
  // Empty marks an unrecognised name; DataFileWords then shows the name alone.
  return "";
}

}  // namespace

std::string DataFileWords(const MasterRecord& master, const std::string& name) {
  const std::string words = Words(master, name);
  return words.empty() ? name : words + " (" + name + ")";
}

std::string DataFilesWords(const MasterRecord& master, const std::vector<std::string>& names) {
  std::string text;
  // The separator goes before every name except the first.
  for (const std::string& name : names) text += (text.empty() ? "" : "、") + DataFileWords(master, name);
  return text;
}

}  // namespace mirubo
