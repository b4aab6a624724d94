/*
 * Tells the household's data files apart from every other name in a folder. A name qualifies by
 * being one of three fixed names, a prefix with a number and ".dat", or a prefix with one year
 * digit and a two-digit month. IsDataFileName tries each pattern in turn, and the checks share no
 * state.
 */
#include "storage/data_folder.h"

namespace mirubo {
namespace {

bool IsNumberIn(const std::string& text, int low, int high) {
  // Refuses empty text, more than two digits and a leading zero, so "07" and "100" fail before the
  // range is checked, while "15" passes and "16" fails only on the range.
  if (text.empty() || text.size() > 2 || text[0] == '0') return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high;
}

}  // namespace

bool IsNumberedFileName(const std::string& name, const std::string& prefix) {
  const std::string suffix = ".dat";
  // The strict comparison leaves room for at least one digit, so "kouza.dat" is refused here.
  if (name.size() <= prefix.size() + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  return IsNumberIn(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()), 1, 15);
}

bool IsMonthlyFileName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + 3 || name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  const char year = name[prefix.size()];
  const char tens = name[prefix.size() + 1];
  const char ones = name[prefix.size() + 2];
  // A tens digit above 1 fails at once; the range check below then drops "00" and "13" to "19", so
  // "mirubo.713" and "mirubo.700" are refused.
  if (year < '0' || year > '9' || tens < '0' || tens > '1' || ones < '0' || ones > '9') {
    return false;
  }
  const int month = (tens - '0') * 10 + (ones - '0');
  return month >= 1 && month <= 12;
}

bool IsDataFileName(const std::string& name) {
  return name == kMasterFileName || name == "money.dat" || name == "clicp.dat" ||
         IsNumberedFileName(name, "kouza") || IsNumberedFileName(name, "ginkou") ||
         IsNumberedFileName(name, "card") || IsMonthlyFileName(name, "mirubo.") ||
         IsMonthlyFileName(name, "memo.");
}

}  // namespace mirubo

