#pragma once

#include <QDialog>

#include "settings/initial_screen_model.h"

class QRadioButton;

namespace mirubo {

struct ScreenContext;

// `Form_Syoki` "初期表示画面の設定": the options `opt`(0 to 2) and `Cmd_Ok` bound to an
// InitialScreenModel.
class InitialScreenDialog : public QDialog {
  Q_OBJECT

 public:
  InitialScreenDialog(ScreenContext& context, QWidget* parent);

 private:
  InitialScreenModel model_;
};

// "初期表示画面の設定": shows Form_Syoki modally.
void RunInitialScreen(ScreenContext& context);

}  // namespace mirubo
