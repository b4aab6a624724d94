#pragma once

#include <QDialog>
#include <array>

#include "session/three_button_prompt_model.h"

class QPushButton;

namespace mirubo {

// `MSGBOX_FRM`: the three-button prompt. `Label1` shows the message, `cmd1`(0 to 2) the answers;
// the answer is read from Model() after exec().
class ThreeButtonPromptDialog : public QDialog {
  Q_OBJECT

 public:
  ThreeButtonPromptDialog(ThreeButtonPromptModel model, QWidget* mainWindow);

  const ThreeButtonPromptModel& Model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Answer(int index);

  ThreeButtonPromptModel model_;
  std::array<QPushButton*, 3> buttons_{};
};

}  // namespace mirubo
