#pragma once

#include <string>

#include "storage/records.h"

namespace mirubo {

// The dialog `Form16` ("電卓の設定"): which window amounts are typed in (`opt_display` 0 the
// calculator, 1 the amount box) and the consumption-tax rate. Changes reach the master record only
// with OK; it is written to disk with the next save of its owners.
class CalculatorSettingsModel {
 public:
  explicit CalculatorSettingsModel(MasterRecord& master);

  // Shows the settings: option 0 when `calculatorEntry` is 1, else option 1; the rate in plain
  // decimal form.
  void Open();
  void SelectDisplay(int index);
  void SetRateText(std::string text);
  // A click in the rate box selects its whole text.
  void ClickRateBox();
  // OK: stores both settings and closes. A rate that is not a number of at least 0 stores
  // nothing: the box shows the stored rate again, selected, and the dialog stays open.
  void PressOk();
  // The close box: nothing changes.
  void Close();

  int selectedDisplay() const { return selectedDisplay_; }
  const std::string& rateText() const { return rateText_; }
  // The rate box's whole text is to be selected (after opening, a click or a refused rate).
  bool rateSelected() const { return rateSelected_; }
  bool isOpen() const { return open_; }

 private:
  MasterRecord& master_;
  int selectedDisplay_ = 0;
  std::string rateText_;
  bool rateSelected_ = false;
  bool open_ = false;
};

}  // namespace mirubo
