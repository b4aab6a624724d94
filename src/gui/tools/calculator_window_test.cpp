/*
 * Tests the calculator window, the amount entry run through RunAmountEntry, and the calculator
 * settings dialog, using GoogleTest and QTest. Since RunAmountEntry blocks in exec, each modal
 * step is queued beforehand through WhenModal. AmountEntryTest deletes the calculator window that
 * the session keeps between entries.
 */
#include "tools/calculator_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "tools/amount_windows.h"
#include "tools/calculator_settings_dialog.h"

namespace mirubo {
namespace {

// Finds any button by object name, radio buttons included. ASSERT_NE only returns from this helper
// on failure.
void Click(QWidget* window, const char* name) {
  auto* button = window->findChild<QAbstractButton*>(name);
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

QString ReadoutOf(QWidget* window) { return window->findChild<QLabel*>("Readout")->text(); }

// Runs `steps` on the modal window as soon as the event loop of its exec() turns.
void WhenModal(std::function<void(QWidget*)> steps) {
  // A zero-delay timer runs only once exec's event loop turns, when the modal window is active.
  QTimer::singleShot(0, [steps] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    steps(modal);
    // A step that failed before finishing the entry must not leave the test waiting.
    if (modal->isVisible()) modal->close();
  });
}

class AmountEntryTest : public ::testing::Test {
 protected:
  ~AmountEntryTest() override {
    // The session's calculator outlives each entry by design; this session ends here.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<CalculatorWindow*>(widget) != nullptr) delete widget;
    }
  }

  Session session;
  ScriptedDialogs dialogs;
  // The context has no main window, so the windows are placed without one.
  ScreenContext context{session, dialogs, nullptr, {}, {}};
};

TEST(CalculatorWindowTest, ButtonsAndKeysReachTheModel) {
  MasterRecord master;
  master.consumptionTaxRate = 5.0f;
  ScriptedDialogs dialogs;
  CalculatorWindow window(master, dialogs);
  EXPECT_EQ(window.objectName(), "Calculator");
  EXPECT_EQ(window.windowTitle(), "電卓");
  EXPECT_EQ(ReadoutOf(&window), "0.");

  for (const char* name : {"Number_2", "Operator_1", "Number_3", "Operator_4"}) {
    Click(&window, name);
  }
  EXPECT_EQ(ReadoutOf(&window), "5");

  auto* input = window.findChild<QPushButton*>("cmd_input");
  QTest::keyClicks(input, "1000%");
  // With a rate of 5.0, typing 1000 then % must give 1050, which is 1000 plus 5 percent.
  EXPECT_EQ(ReadoutOf(&window), "1050");
  QTest::keyClick(input, Qt::Key_Escape);
  EXPECT_EQ(ReadoutOf(&window), "0.");
  EXPECT_TRUE(window.findChild<QPushButton*>("Operator_2")->text() == "X");

  // Keys sent to Number_7 still reach the model through the window's filter. Dividing by zero
  // gives exactly one message, and the readout stays 10.
  QTest::keyClicks(window.findChild<QPushButton*>("Number_7"), "10/0=");
  EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"ゼロで割れません。"});
  EXPECT_EQ(ReadoutOf(&window), "10");
}

TEST_F(AmountEntryTest, CalculatorEntersAndKeepsItsStateWhileHidden) {
  session.master.calculatorLeft = 1500;
  session.master.calculatorTop = 3000;
  QPoint shown_at;
  WhenModal([&](QWidget* window) {
    EXPECT_EQ(window->objectName(), "Calculator");
    EXPECT_EQ(ReadoutOf(window), "700");
    shown_at = window->frameGeometry().topLeft();  // the stored place is the frame's
    Click(window, "Number_1");
    EXPECT_EQ(window->focusWidget(), window->findChild<QPushButton*>("cmd_input"));
    Click(window, "Number_2");
    Click(window, "cmd_input");
  });
  // The shown 700 is replaced by typing 1 and 2, so 入力 hands over 12.
  EXPECT_EQ(RunAmountEntry(context, true, 700), 12);
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
  // The stored place is in twips at 1440 per inch, so at 96 dpi 1500 and 3000 become (100, 200)
  // pixels.
  EXPECT_EQ(shown_at, QPoint(qRound(1500 * dpi / 1440), qRound(3000 * dpi / 1440)));

  QWidget* first_window = nullptr;
  WhenModal([&](QWidget* window) {
    first_window = window;
    EXPECT_EQ(ReadoutOf(window), "300");
    QTest::keyClicks(window->findChild<QPushButton*>("cmd_input"), "+5=");
    EXPECT_EQ(ReadoutOf(window), "305");
    QTest::keyClick(window->findChild<QPushButton*>("cmd_input"), Qt::Key_Return);
  });
  // The second entry shows its own 300, reuses the same window and leaves it hidden afterwards.
  EXPECT_EQ(RunAmountEntry(context, true, 300), 305);
  ASSERT_NE(first_window, nullptr);
  EXPECT_FALSE(first_window->isVisible());

  WhenModal([&](QWidget* window) {
    EXPECT_EQ(window, first_window);
    window->move(qRound(2000 * dpi / 1440), qRound(1000 * dpi / 1440));
    window->close();
  });
  EXPECT_EQ(RunAmountEntry(context, true, 300), std::nullopt);
  // At 96 dpi one pixel is 15 twips, so storing a pixel place may be off by that much.
  EXPECT_NEAR(session.master.calculatorLeft, 2000, 15);
  EXPECT_NEAR(session.master.calculatorTop, 1000, 15);

  // Used again without being moved, it stays where it stood: nothing creeps by a title bar.
  const int16_t left = session.master.calculatorLeft;
  const int16_t top = session.master.calculatorTop;
  // Alternates the calculator (true) and the amount box (false) three times each, closing both
  // every time.
  for (int use = 0; use < 3; ++use) {
    WhenModal([](QWidget* window) { window->close(); });
    EXPECT_EQ(RunAmountEntry(context, true, 300), std::nullopt);
    WhenModal([](QWidget* window) { window->close(); });
    EXPECT_EQ(RunAmountEntry(context, false, 300), std::nullopt);
  }
  EXPECT_EQ(session.master.calculatorLeft, left);
  EXPECT_EQ(session.master.calculatorTop, top);
}

TEST_F(AmountEntryTest, AmountBoxEntersGroupedAmountsAndRefusesOtherText) {
  WhenModal([](QWidget* window) {
    EXPECT_EQ(window->objectName(), "Calculator2");
    auto* text = window->findChild<QLineEdit*>("txt_input");
    EXPECT_EQ(text->text(), "500");
    EXPECT_EQ(text->selectedText(), "500");
    QTest::keyClicks(text, "3,980");
    QTest::keyClick(text, Qt::Key_Return);
  });
  // The box opens with 500 fully selected, so typing 3,980 replaces it.
  EXPECT_EQ(RunAmountEntry(context, false, 500), 3980);

  // "3,98" is refused with the box's message; the box stays open for the user to mend it.
  WhenModal([](QWidget* window) {
    auto* text = window->findChild<QLineEdit*>("txt_input");
    text->selectAll();
    QTest::keyClicks(text, "3,98");
    Click(window, "cmd_input");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(text->selectedText(), "3,98");
    QTest::keyClicks(text, "3,980");
    Click(window, "cmd_input");
  });
  EXPECT_EQ(RunAmountEntry(context, false, 500), 3980);
  // The refusal names what it could not read and what it reads.
  EXPECT_EQ(dialogs.MessageTexts(),
            std::vector<std::string>{"金額を入力して下さい\n「3,98」は金額として読めません。"
                                     "数字だけで入力して下さい（例：3980、3,980円）。"});

  WhenModal([](QWidget* window) { window->close(); });
  EXPECT_EQ(RunAmountEntry(context, false, 500), std::nullopt);
  // Esc in the text box closes the box without an amount, whatever was typed.
  WhenModal([](QWidget* window) {
    auto* text = window->findChild<QLineEdit*>("txt_input");
    QTest::keyClicks(text, "abc");
    QTest::keyClick(text, Qt::Key_Escape);
  });
  EXPECT_EQ(RunAmountEntry(context, false, 500), std::nullopt);
}

// A stored calculatorEntry of 1 shows as opt_display_0 checked, and choosing opt_display_1 stores
// 0. Rate text that cannot be read restores 8, leaves the master untouched and keeps the dialog
// open.
TEST(CalculatorSettingsDialogTest, OkStoresTheChosenSettings) {
  MasterRecord master;
  master.calculatorEntry = 1;
  master.consumptionTaxRate = 8.0f;
  CalculatorSettingsDialog dialog(master);
  EXPECT_EQ(dialog.objectName(), "Form16");
  auto* rate = dialog.findChild<QLineEdit*>("txt_syohi_zei");
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("opt_display_0")->isChecked());
  EXPECT_EQ(rate->text(), "8");

  QTest::mouseClick(rate, Qt::LeftButton);
  EXPECT_EQ(rate->selectedText(), "8");
  Click(&dialog, "opt_display_1");
  rate->selectAll();
  QTest::keyClicks(rate, "abc");
  Click(&dialog, "cmd_ok");
  EXPECT_EQ(rate->text(), "8");
  EXPECT_EQ(master.consumptionTaxRate, 8.0f);
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  rate->selectAll();
  QTest::keyClicks(rate, "10");
  Click(&dialog, "cmd_ok");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(master.calculatorEntry, 0);
  EXPECT_EQ(master.consumptionTaxRate, 10.0f);
}

}  // namespace
}  // namespace mirubo
