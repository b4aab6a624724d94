/*
 * Keeps the calculator settings dialog's edits apart from the master record until OK. Open copies
 * the stored entry choice and tax rate in, and the setters change only this model. PressOk checks
 * the rate text first: when it passes, both values are written back and the dialog closes. A
 * refused rate brings back the stored text, marks it selected and leaves the dialog open.
 */
#include "tools/calculator_settings_model.h"

#include <limits>
#include <optional>
#include <utility>

#include "tools/amount_box.h"
#include "tools/calculator.h"

namespace mirubo {

CalculatorSettingsModel::CalculatorSettingsModel(MasterRecord& master) : master_(master) {}

void CalculatorSettingsModel::Open() {
  selectedDisplay_ = master_.calculatorEntry == 1 ? 0 : 1;
  rateText_ = TaxRateText(master_.consumptionTaxRate);
  rateSelected_ = false;
  open_ = true;
}

void CalculatorSettingsModel::SelectDisplay(int index) {
  if (index == 0 || index == 1) selectedDisplay_ = index;
}

void CalculatorSettingsModel::SetRateText(std::string text) {
  rateText_ = std::move(text);
  rateSelected_ = false;
}

void CalculatorSettingsModel::ClickRateBox() { rateSelected_ = true; }

void CalculatorSettingsModel::PressOk() {
  if (!open_) return;
  const std::optional<double> rate = WholeTextNumber(rateText_);
  // The upper bound keeps the later cast to float in range; a negative rate fails the lower bound.
  if (!rate || *rate < 0 || *rate > std::numeric_limits<float>::max()) {
    rateText_ = TaxRateText(master_.consumptionTaxRate);
    rateSelected_ = true;
    return;
  }
  // Option 0 maps back to calculatorEntry 1 and option 1 to 0, the reverse of Open's mapping.
  master_.calculatorEntry = selectedDisplay_ == 0 ? 1 : 0;
  master_.consumptionTaxRate = static_cast<float>(*rate);
  open_ = false;
}

void CalculatorSettingsModel::Close() { open_ = false; }

}  // namespace mirubo
