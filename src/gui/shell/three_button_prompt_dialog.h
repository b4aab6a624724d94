#pragma once

#include <QDialog>

#include "shell/three_button_prompt_model.h"

namespace mirubo {

// `MSGBOX_FRM`: the three-button prompt. `Label1` shows the message, `cmd1`(0 to 2) the answers;
// the answer is read from Model() after exec().
class ThreeButtonPromptDialog : public QDialog {
  Q_OBJECT

 public:
  ThreeButtonPromptDialog(ThreeButtonPromptModel model, QWidget* mainWindow);

  const ThreeButtonPromptModel& Model() const { return model_; }

 private:
  ThreeButtonPromptModel model_;
};

}  // namespace mirubo
