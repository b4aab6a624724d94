#pragma once

#include <QDialog>

#include "debits/debit_list_model.h"
#include "session/grid_binding.h"

class QCheckBox;
class QLabel;
class QTableWidget;

namespace mirubo {

struct CatchUpReport;
struct ScreenContext;

// The windows of DebitListModel, kept open beside the main window while the user works:
// "引落予定" (`HikiotosiYotei`) and "起動時の引落" (`KidouHikiotosi`). The grid `Grid1` lists the
// debits, `lbl_goukei` sums them up; 引落予定 has the check box `chk_kidou` for its opening at
// start-up. Enter on a row opens the debit's screen (引落予定 closes for it); Esc closes.
class DebitListWindow : public QDialog {
  Q_OBJECT

 public:
  DebitListWindow(ScreenContext& context, DebitListModel::Kind kind, QWidget* parent);

  DebitListModel& model() { return model_; }
  // Shows what the model holds.
  void Redraw();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  int Px(int twips) const;

  ScreenContext& context_;
  DebitListModel model_;
  GridBinding binding_;
  QTableWidget* grid_ = nullptr;
  QLabel* summary_ = nullptr;
  QCheckBox* atStartUp_ = nullptr;
  bool redrawing_ = false;
};

// 引落予定… (the menu command): opens the window, or brings the open one forward afresh.
void RunUpcomingDebits(ScreenContext& context);
// Start-up: opens 引落予定 when the setting allows it and something falls due within seven days.
void ShowUpcomingDebitsAtStartUp(ScreenContext& context);
// Start-up: lists what its catch-up posted and refused, when it made or refused anything.
void ShowPostedDebits(ScreenContext& context, const CatchUpReport& report);

}  // namespace mirubo
