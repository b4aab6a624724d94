/*
 * Holds the graph settings dialog's choices between the session's master record and the dialog.
 * Load copies the stored values into the public fields, and the dialog edits them.
 * ValidateAndApply then checks the range texts before ApplyGraphSettings writes everything back.
 * StorePosition records where the dialog was left. Income items (incomeFlags "1") are shown
 * disabled, and their shown flag is always stored as "0".
 */
#include "graphs/graph_settings_model.h"

#include <algorithm>
#include <optional>

#include "session/dialogs.h"
#include "session/session.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// A whole number written in decimal digits, blanks around it allowed; nothing for any other
// text and for numbers beyond what any of the range fields can hold.
std::optional<int> WholeNumber(const std::string& text) {
  // Nine digits at most keeps value within int: the largest, 999999999, is accepted, and a tenth
  // digit is refused before any multiplication could leave the range.
  const std::string digits = Trim(text);
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    // A sign, a decimal point or an inner blank ends the parse with nothing, so "-3" and "1 2" are
    // refused.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

bool ValidateGraphRange(const std::string& startYear, const std::string& endYear,
                        const std::string& startMonth, const std::string& endMonth) {
  const std::optional<int> ys = WholeNumber(startYear);
  const std::optional<int> ye = WholeNumber(endYear);
  const std::optional<int> ms = WholeNumber(startMonth);
  const std::optional<int> me = WholeNumber(endMonth);
  if (!ys || !ye || !ms || !me) return false;
  if (*ys > 9999 || *ye > 9999) return false;
  if (*ms < 1 || *ms > 12 || *me < 1 || *me > 12) return false;
  // With the years ordered, a later end year passes whatever the months are; in the same year the
  // end month must be later. So 2020/12 to 2021/1 passes, while 2020/3 to 2020/3 fails.
  if (*ye < *ys) return false;
  return *ye != *ys || *ms < *me;
}

GraphSettingsModel::GraphSettingsModel(Session& session, Dialogs& dialogs)
    : session_(session), dialogs_(dialogs) {}

void GraphSettingsModel::Load() {
  const MasterRecord& m = session_.master;
  // Any nonzero stored style reads as option 1.
  pieOption = m.pieDataStyle == 0 ? 0 : 1;
  barOption = m.barDataStyle == 0 ? 0 : 1;
  // The scale is inverted: stored 0 shows option 1 (no scale lines) and any other value shows
  // option 0. ApplyGraphSettings writes 3 for option 0, so a stored 5 comes back as 3.
  scaleOption = m.graphScale == 0 ? 1 : 0;
  for (int i = 0; i < kMajorCount; ++i) {
    captions_[i] = m.majorNames[i];
    // Income items are disabled, and their boxes stay unticked whatever is stored.
    enabled_[i] = m.incomeFlags[i] != "1";
    ticked[i] = enabled_[i] && m.rangeShareShown[i] == "1";
  }
  startYear = std::to_string(m.rangeStartYear);
  startMonth = std::to_string(m.rangeStartMonth);
  endYear = std::to_string(m.rangeEndYear);
  endMonth = std::to_string(m.rangeEndMonth);
}

bool GraphSettingsModel::ValidateAndApply() {
  if (!ValidateGraphRange(startYear, endYear, startMonth, endMonth)) {
    dialogs_.Message("入力エラー！", "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return false;
  }
  ApplyGraphSettings();
  return true;
}

void GraphSettingsModel::ApplyGraphSettings() {
  MasterRecord& m = session_.master;
  m.pieDataStyle = static_cast<int16_t>(pieOption == 0 ? 0 : 1);
  m.barDataStyle = static_cast<int16_t>(barOption == 0 ? 0 : 1);
  m.graphScale = static_cast<int16_t>(scaleOption == 0 ? 3 : 0);
  for (int i = 0; i < kMajorCount; ++i) {
    // A disabled item is stored as "0" even if ticked was set on it directly.
    m.rangeShareShown[i] = std::string(enabled_[i] && ticked[i] ? "1" : "0");
  }
  // Reached only after ValidateGraphRange has accepted all four texts, so each parse holds a
  // value, and years up to 9999 and months up to 12 fit int16_t.
  m.rangeStartYear = static_cast<int16_t>(*WholeNumber(startYear));
  m.rangeStartMonth = static_cast<int16_t>(*WholeNumber(startMonth));
  m.rangeEndYear = static_cast<int16_t>(*WholeNumber(endYear));
  m.rangeEndMonth = static_cast<int16_t>(*WholeNumber(endMonth));
}

void GraphSettingsModel::StorePosition(int top, int left) {
  // The fields hold 16 bits: a place beyond them is kept at their edge.
  session_.master.graphSettingsTop = static_cast<int16_t>(std::clamp(top, -32768, 32767));
  session_.master.graphSettingsLeft = static_cast<int16_t>(std::clamp(left, -32768, 32767));
}

}  // namespace mirubo
