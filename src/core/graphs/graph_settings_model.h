#pragma once

#include <array>
#include <string>

#include "storage/records.h"

// The graph settings "ｸﾞﾗﾌ設定" (graph_setutei): pie texts, the comparison bars' arrangement,
// scale lines, the major items of the multi-month expense charts and the multi-month range.
// Choices take effect only through OK or "更新(&A)".
namespace mirubo {

class Dialogs;
struct Session;

// The range check of both buttons: four whole numbers, years 0 to 9999, months 1 to 12, the end
// year not before the start year and, in the same year, the end month after the start month.
bool ValidateGraphRange(const std::string& startYear, const std::string& endYear,
                        const std::string& startMonth, const std::string& endMonth);

class GraphSettingsModel {
 public:
  GraphSettingsModel(Session& session, Dialogs& dialogs);

  // Loading: the options, the check boxes and the range texts from the settings.
  void Load();

  // What both buttons do first: the range checked ("入力エラー！" and false when it does not
  // hold), then the choices applied to the settings. After it, "OK" closes the dialog and
  // "更新(&A)" has the graph window redraw its chart.
  bool ValidateAndApply();

  // The dialog's place when it closes, in twips.
  void StorePosition(int top, int left);

  // The choices on the tabs.
  int pieOption = 0;    // opt_en_graph: 0 texts beside the slices, 1 a legend
  int barOption = 0;    // opt_kikaku_graph: 0 縦表示, 1 横表示
  int scaleOption = 1;  // opt_memori_graph: 0 目盛有り, 1 目盛無し
  std::array<bool, kMajorCount> ticked{};
  std::string startYear, startMonth, endYear, endMonth;

  // What the check boxes show.
  const std::array<std::string, kMajorCount>& MajorCaptions() const { return captions_; }
  const std::array<bool, kMajorCount>& MajorEnabled() const { return enabled_; }

 private:
  void ApplyGraphSettings();

  Session& session_;
  Dialogs& dialogs_;
  std::array<std::string, kMajorCount> captions_;
  std::array<bool, kMajorCount> enabled_{};
};

}  // namespace mirubo
