#pragma once

#include <QDialog>
#include <array>

#include "graphs/graph_settings_model.h"

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QRadioButton;

namespace mirubo {

struct ScreenContext;

// "ｸﾞﾗﾌ設定" (graph_setutei): the three tabs of SSTab1 and the buttons OK and "更新(&A)",
// bound to a GraphSettingsModel. Not modal: it stays open beside the graph window, which redraws
// when "更新(&A)" applies the settings.
class GraphSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  GraphSettingsDialog(ScreenContext& context, QWidget* parent);

  // The graph window closes: the dialog closes too, keeping its place and dropping choices that
  // were not applied.
  void CloseWithWindow();

 signals:
  void RedrawRequested();

 protected:
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Copies the widgets' choices into the model; false when the range was refused.
  bool Apply();
  void Finish();

  GraphSettingsModel model_;
  bool finished_ = false;
  std::array<QRadioButton*, 2> pieOptions_{};
  std::array<QRadioButton*, 2> barOptions_{};
  std::array<QRadioButton*, 2> scaleOptions_{};
  std::array<QCheckBox*, kMajorCount> majors_{};
  QLineEdit* startYear_ = nullptr;
  QLineEdit* startMonth_ = nullptr;
  QLineEdit* endYear_ = nullptr;
  QLineEdit* endMonth_ = nullptr;
};

}  // namespace mirubo
