#pragma once

#include <QKeyCombination>
#include <functional>

#include "cash/cash_editor_model.h"
#include "session/grid_binding.h"
#include "session/ledger_screen.h"

class QAction;
class QGroupBox;
class QLabel;
class QTableWidget;

namespace mirubo {

class ClipboardWindow;
class MemoWindow;
struct ScreenContext;

// The cash ledger editor `Form1` "現金データの編集". Binds the grid, the pick lists, the
// minor-item box, the date controls and the menus to CashEditorModel and redraws from it.
class CashEditorScreen : public LedgerScreen, private CashEditorView {
  Q_OBJECT

 public:
  CashEditorScreen(ScreenContext& context, QWidget* parent);
  ~CashEditorScreen() override;

  QMenuBar* ScreenMenuBar() override { return menuBar_; }
  bool FinishScreen() override;
  void CategoriesChanged() override;

  const CashEditorModel& model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // CashEditorView
  void Redraw() override;
  void ShowDayMemo() override;
  void CloseDayMemo() override;
  void ShowClipboard() override;
  void RefreshClipboard() override;
  void CloseClipboard() override;

  void BuildMenus();
  void BuildControls();
  // `key` runs `run` while the keyboard is anywhere in the screen; the control's tip names the key.
  void AddKey(QWidget* control, const char* tip, QKeyCombination key, std::function<void()> run);
  void ChangeDay(int delta);
  void ChooseDisplayDate();
  int Px(double twips) const;

  ScreenContext& context_;
  CashEditorModel model_;
  GridBinding binding_;
  MemoWindow* memo_ = nullptr;  // a top-level window of its own, deleted with the screen
  ClipboardWindow* clipboard_ = nullptr;

  QMenuBar* menuBar_ = nullptr;
  QAction* alwaysShowMemo_ = nullptr;
  QTableWidget* entryGrid_ = nullptr;
  QTableWidget* dayTotalsGrid_ = nullptr;
  QLabel* dateLabel_ = nullptr;
  QGroupBox* monthTotalsFrame_ = nullptr;
  QLabel* monthIncomeLabel_ = nullptr;
  QLabel* monthExpenseLabel_ = nullptr;
  QLabel* monthBalanceLabel_ = nullptr;
  QGroupBox* balanceToDateFrame_ = nullptr;
  QLabel* balanceToDateLabel_ = nullptr;
  QLabel* carriedBalanceLabel_ = nullptr;
};

}  // namespace mirubo
