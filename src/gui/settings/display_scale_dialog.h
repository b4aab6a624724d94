#pragma once

#include <QDialog>
#include <optional>

#include "settings/display_scale_model.h"

class QComboBox;

namespace mirubo {

struct ScreenContext;

// The dialog "表示倍率の設定" (`frmDisplayScale`), bound to a DisplayScaleModel: the scales in
// `cmb_scale`, OK(&O) and ｷｬﾝｾﾙ; Esc closes it changing nothing.
class DisplayScaleDialog : public QDialog {
  Q_OBJECT

 public:
  DisplayScaleDialog(int applied, int stored, int largest, QWidget* parent = nullptr);

  DisplayScaleModel& model() { return model_; }

 private:
  DisplayScaleModel model_;
  QComboBox* scales_ = nullptr;
};

// The main window's command "表示倍率の設定": the dialog, modal, over the main window; OK stores
// the chosen scale for this computer and says from when it shows. It offers scales up to
// `largest`, by default the largest at which the main window fits on its screen.
void RunDisplayScale(ScreenContext& context, std::optional<int> largest = std::nullopt);

}  // namespace mirubo
