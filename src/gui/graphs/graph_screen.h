#pragma once

#include <QPointer>
#include <array>

#include "graphs/graph_window_model.h"
#include "session/ledger_screen.h"

class QAction;
class QMenu;

namespace mirubo {

class ChartView;
class GraphSettingsDialog;
struct ScreenContext;

// "グラフ" (Form2): binds the year, month, graph, settings and output menus to GraphWindowModel
// and draws the model's ChartSpec in the chart view (Graph1).
class GraphScreen : public LedgerScreen {
  Q_OBJECT

 public:
  GraphScreen(ScreenContext& context, QWidget* parent);
  ~GraphScreen() override;

  QMenuBar* ScreenMenuBar() override;
  bool FinishScreen() override;

  ChartView* View() const { return view_; }
  const GraphWindowModel& Model() const { return model_; }

 private:
  void BuildMenus();
  // Runs a model operation under the hourglass, then redraws from the model.
  template <typename Operation>
  void Run(Operation operation);
  void Redraw();
  void OpenSettings();
  void OpenBudget();
  void WriteBitmap();

  ScreenContext& context_;
  GraphWindowModel model_;
  ChartView* view_ = nullptr;
  QPointer<QMenuBar> menuBar_;
  QPointer<GraphSettingsDialog> settings_;
  int drawnRevision_ = -1;
  std::array<QMenu*, GraphWindowModel::kYearMenus> yearMenus_{};
  std::array<QAction*, 12> monthActions_{};
  std::array<QAction*, kMajorCount> shareActions_{};
  std::array<QAction*, kMajorCount> comparisonActions_{};
  std::array<QAction*, 3> rangeActions_{};
};

}  // namespace mirubo
