#pragma once

#include <QWidget>
#include <functional>

#include "session/grid_binding.h"
#include "storage/records.h"
#include "tools/clipboard_model.h"

class QTableWidget;

namespace mirubo {

struct ScreenContext;

// The key that moves the keyboard from the cash editor into the clipboard window and back.
inline constexpr int kClipboardKey = Qt::Key_F9;

// The ledger clipboard window `CLICP_FRM`: a floating window of the cash editor holding the grid
// `Grid1` of the clipboard's entries.
class ClipboardWindow : public QWidget {
  Q_OBJECT

 public:
  // `cashDay` gives the cash editor's day in memory, the target of a transfer; `cashDayChanged`
  // is called after a transfer so the editor redisplays and saves it. The window floats above
  // `owner` and is destroyed with it.
  ClipboardWindow(ScreenContext& context, std::function<DayRecord*()> cashDay,
                  std::function<void()> cashDayChanged, QWidget* owner);

  // Fills the grid from the session's clipboard and shows the window, placing it at Clip_Left,
  // Clip_Top when it was not showing.
  void ShowClipboard();
  // The keyboard's way in: shows the window as ShowClipboard does and gives its grid the keys.
  // Esc or kClipboardKey there hands them back to the owner.
  void ShowAndTakeKeyboard();
  // Stores the window's place in Clip_Top and Clip_Left and closes it.
  void CloseClipboard();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Redraw();
  void TakeKeyboard();
  void ReturnToOwner();

  ScreenContext& context_;
  ClipboardModel model_;
  std::function<void()> cashDayChanged_;
  GridBinding binding_;
  QTableWidget* clipGrid_ = nullptr;
};

}  // namespace mirubo
