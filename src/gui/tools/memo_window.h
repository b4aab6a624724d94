#pragma once

#include <QPointer>
#include <QWidget>
#include <utility>

#include "tools/memo_model.h"

class QPlainTextEdit;

namespace mirubo {

struct ScreenContext;

// The day memo window `MEMO`: a separate top-level window beside the cash editor holding only the
// multi-line box `Text1` with the memo of the displayed day.
class MemoWindow : public QWidget {
  Q_OBJECT

 public:
  // `focusTarget` (may be null) receives the focus whenever Text1 loses it: the cash editor's
  // key-receiving box.
  MemoWindow(ScreenContext& context, QWidget* focusTarget);

  // Loads the memo of the DisplayDate, places and sizes the window from the settings and shows
  // it. When the memo of that day is already open the window is only raised.
  void OpenDayMemo();
  // Writes the memo, stores the window's place and size, hides the window and emits closed().
  void SaveDayMemo();
  bool isOpen() const { return model_.isOpen(); }

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Cuts what was last inserted so that the memo fits its slot, and beeps.
  void KeepWithinSlot();

  MemoModel model_;
  QPlainTextEdit* text1_ = nullptr;
  QPointer<QWidget> focusTarget_;
  bool loading_ = false;
  std::pair<int, int> lastInsert_;  // position and length of the last change's inserted text
};

}  // namespace mirubo
