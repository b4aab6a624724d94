#pragma once

// Test support: keys typed into the real program as a user types them, each sent to the widget
// that has the keyboard focus (or to an open menu), never to a widget picked by name. A step
// waits until the focus is where that step's typing starts; a focus that never gets there is a
// fault of the screen.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mirubo {

// Where the keys go: an open menu while it is shown, else the widget with the keyboard focus.
inline QWidget* Focus() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  return QApplication::focusWidget();
}

// The focus is on control `name` of window or screen `form`.
inline std::function<bool()> FocusOn(const char* form, const char* name) {
  return [form, name] {
    QWidget* focus = Focus();
    if (focus == nullptr || focus->objectName() != name) return false;
    for (QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
      if (w->objectName() == form) return true;
    }
    return false;
  };
}

inline void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(Focus(), static_cast<Qt::Key>(key), modifiers);
}

inline void Type(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) QTest::keyClick(Focus(), *c);
}

// A modifier or mode key pressed and released alone.
inline void Alone(Qt::Key key, Qt::KeyboardModifier modifier) {
  QTest::sendKeyEvent(QTest::Press, Focus(), key, QString(), modifier);
  QTest::sendKeyEvent(QTest::Release, Focus(), key, QString(), Qt::NoModifier);
}

// Types the steps one after another from a timer, so that typing goes on inside the modal windows
// a step opens (the calculator), as it does for a user.
class FocusTypist {
 public:
  // Gives up after `limitMs`, closing any modal window left open, so that a step waiting in
  // vain inside one is reported rather than hanging the test.
  explicit FocusTypist(int limitMs) {
    clock_.start();
    limitMs_ = limitMs;
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Next(); });
    timer_.start();
  }

  void Then(std::string what, std::function<bool()> ready, std::function<void()> keys) {
    steps_.push_back({std::move(what), std::move(ready), std::move(keys)});
  }
  bool Done() const { return next_ == steps_.size(); }
  bool GaveUp() const { return !waited_.empty(); }
  // The step waiting for its focus, and where the focus is.
  std::string Waiting() const {
    if (!waited_.empty()) return waited_;
    if (Done()) return "nothing";
    const QWidget* focus = Focus();
    return "step " + std::to_string(next_ + 1) + ", " + steps_[next_].what + "; the focus is on " +
           (focus == nullptr ? std::string("nothing")
                             : focus->objectName().toStdString() + " in " +
                                   focus->window()->objectName().toStdString());
  }

 private:
  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> keys;
  };

  void Next() {
    if (clock_.elapsed() > limitMs_) {
      timer_.stop();
      waited_ = Waiting();
      // A dialog that its close box does not close (its reject() does not) is ended all the same.
      for (int i = 0; i < 20; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
          dialog->done(QDialog::Rejected);
        } else {
          modal->close();
        }
      }
      return;
    }
    // Without a window manager (the offscreen platform) a closed dialog gives the activation
    // back to no window; a window manager gives it to the main window, as done here.
    const QWidget* active = QApplication::activeWindow();
    if ((active == nullptr || !active->isVisible()) &&
        QApplication::activeModalWidget() == nullptr) {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "MDIForm1" && window->isVisible()) window->activateWindow();
      }
    }
    if (Done() || !steps_[next_].ready()) return;
    // Counted first, and typed from a timer of their own: the keys may open a modal window,
    // inside which this timer, which does not fire again within its own call, goes on.
    const std::function<void()> keys = steps_[next_++].keys;
    QTimer::singleShot(0, keys);
  }

  QTimer timer_;
  QElapsedTimer clock_;
  int limitMs_ = 0;
  std::string waited_;
  std::vector<Step> steps_;
  size_t next_ = 0;
};

inline bool InCalculator() {
  return Focus() != nullptr && Focus()->window()->objectName() == "Calculator";
}

// Presses `keys` in turn.
inline std::function<void()> Press(std::vector<int> keys) {
  return [keys] {
    for (int key : keys) Key(key);
  };
}

// The steps of one line of ledger editor `form` from its major list on: `picks` are the keys of
// List1, List2 and (for a transfer) List3 in turn; then the minor item is typed and the amount
// given in the calculator.
inline void LineSteps(FocusTypist& typist, const char* form,
                      const std::vector<std::function<void()>>& picks, const char* minor,
                      const char* amount) {
  static const char* const kLists[] = {"List1", "List2", "List3"};
  for (size_t i = 0; i < picks.size() && i < 3; ++i) {
    typist.Then(std::string(form) + " " + kLists[i], FocusOn(form, kLists[i]), picks[i]);
  }
  typist.Then(std::string(form) + " minor item", FocusOn(form, "txt_syokmk"), [minor] {
    Type(minor);
    Key(Qt::Key_Return);
  });
  typist.Then(std::string(form) + " calculator", InCalculator, [amount] {
    Key('C');
    Type(amount);
    Key(Qt::Key_Return);
  });
}

}  // namespace mirubo
