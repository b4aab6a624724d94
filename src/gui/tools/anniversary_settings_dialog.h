#pragma once

#include <QDialog>
#include <array>

#include "session/grid_binding.h"
#include "tools/anniversary_settings_model.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace mirubo {

struct ScreenContext;

// The dialog `today_setutei` "今日は何の日の設定", bound to an AnniversarySettingsModel: the
// start-up option, the table list `List1`, the grid `Grid1` and the four input frames, of which
// at most one shows at a time.
class AnniversarySettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AnniversarySettingsDialog(ScreenContext& context, QWidget* parent = nullptr);

  AnniversarySettingsModel& model() { return model_; }

  // The close box: nothing is stored.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  using Frame = AnniversarySettingsModel::Frame;
  struct InputFrame {
    QGroupBox* box = nullptr;
    QLineEdit* text = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
  };

  QWidget* BuildGrid();
  QWidget* BuildFrames();
  InputFrame MakeFrame(Frame frame, const char* name, const char* caption,
                       const std::vector<const char*>& labels, const char* textName,
                       const char* buttonName);
  void Escape();
  void Redraw();

  AnniversarySettingsModel model_;
  GridBinding binding_;
  std::array<QRadioButton*, 2> options_{};
  QListWidget* tableList_ = nullptr;
  QTableWidget* entryGrid_ = nullptr;
  QStackedWidget* frames_ = nullptr;
  std::array<InputFrame, 5> inputFrames_{};  // by Frame; kNone has none
  QPushButton* add_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool redrawing_ = false;
  Frame shownFrame_ = Frame::kNone;
};

// The command "今日は何の日の設定": the dialog, modal, at the main window's top and 885 twips right
// of its left edge.
void RunAnniversarySettings(ScreenContext& context);

}  // namespace mirubo
