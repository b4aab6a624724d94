/*
 * Builds the balance check screen. The constructor first opens the overview in its model, then
 * reads every caption and amount from it once, so the labels show the values as of opening. Cash,
 * each account and the total each get a group box: the amount sits on top, and the carried balance
 * is under it with its caption. The OK button asks to go back to the menu. Both FinishScreen and
 * the destructor close the overview in the model.
 */
#include "accounts/balance_overview_screen.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/japanese_font.h"
#include "session/qt_text.h"
#include "session/screen_context.h"

namespace mirubo {

namespace {

// Account panels fill a column of this many rows before the next column starts.
constexpr int kPanelRows = 3;  // the account panels fill five columns of three

// Builds a right-aligned amount label; its object name lets it be found with findChild.
QLabel* ValueLabel(const QString& name, const std::string& text, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setFont(JapaneseFont(12));
  return label;
}

// A value and, under it, the balance carried over from the first entry (累計残高).
void AddValues(QGroupBox* panel, QLabel* value, const QString& carriedName,
               const std::string& carried) {
  // Constructing the grid with the panel makes it the panel's layout. The value spans both columns
  // of row 0, and the caption and carried amount share row 1.
  auto* rows = new QGridLayout(panel);
  rows->addWidget(value, 0, 0, 1, 2);
  auto* caption = new QLabel(QStringLiteral("累計残高"), panel);
  rows->addWidget(caption, 1, 0);
  QLabel* carriedLabel = ValueLabel(carriedName, carried, panel);
  rows->addWidget(carriedLabel, 1, 1);
}

QGroupBox* Panel(const QString& name, const std::string& caption, QWidget* parent) {
  auto* panel = new QGroupBox(Q(caption), parent);
  panel->setObjectName(name);
  return panel;
}

}  // namespace

BalanceOverviewScreen::BalanceOverviewScreen(ScreenContext& context, QWidget* parent)
    : LedgerScreen(parent), model_(context.session, context.dialogs) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QString::fromUtf8(kBalanceOverviewCaption));
  // Must run before the text getters below, which read what opening computed.
  model_.OpenBalanceOverview();

  auto* outer = new QFrame(this);
  outer->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* layout = new QVBoxLayout(outer);

  auto* date = new QLabel(Q(model_.DateCaption()), outer);
  date->setObjectName(QStringLiteral("SSPanel1"));
  date->setFrameStyle(QFrame::Panel | QFrame::Raised);
  date->setAlignment(Qt::AlignCenter);
  layout->addWidget(date);

  QGroupBox* cash = Panel(QStringLiteral("SSPanel2"), "ミルボ残高", outer);
  AddValues(cash, ValueLabel(QStringLiteral("lbl_mirubo"), model_.CashText(), cash),
            QStringLiteral("lbl_mirubo_ruikei"), model_.CarriedCashText());
  layout->addWidget(cash);

  QGroupBox* accounts = Panel(QStringLiteral("SSPanel3"), "口座残高", outer);
  auto* grid = new QGridLayout(accounts);
  for (int i = 0; i < kAccountCount; ++i) {
    QGroupBox* panel = Panel(QStringLiteral("SSPanel4_%1").arg(i), model_.AccountName(i), accounts);
    AddValues(panel, ValueLabel(QStringLiteral("lbl_kouza_%1").arg(i), model_.AccountText(i), panel),
              QStringLiteral("lbl_kouza_ruikei_%1").arg(i), model_.CarriedAccountText(i));
    // Panels are placed column by column: panel i goes to row i % 3, column i / 3. So i = 4 lands
    // in row 1, column 1, and i = 6 starts the third column.
    grid->addWidget(panel, i % kPanelRows, i / kPanelRows);
  }
  layout->addWidget(accounts);

  QGroupBox* total = Panel(QStringLiteral("SSPanel5"), "残高合計", outer);
  AddValues(total, ValueLabel(QStringLiteral("lbl_goukei"), model_.TotalText(), total),
            QStringLiteral("lbl_goukei_ruikei"), model_.CarriedTotalText());
  layout->addWidget(total);

  auto* ok = new QPushButton(QStringLiteral("OK(&O)"), outer);
  ok->setObjectName(QStringLiteral("cmd_ok"));
  connect(ok, &QPushButton::clicked, this, &LedgerScreen::BackToMenuRequested);
  layout->addStretch();
  layout->addWidget(ok, 0, Qt::AlignRight);
  // The raised panel fills the screen, so its border follows the window's edges.
  auto* screenLayout = new QVBoxLayout(this);
  screenLayout->setContentsMargins(0, 0, 0, 0);
  screenLayout->addWidget(outer);

  menuBar_ = CreateScreenMenuBar(QStringLiteral("Form5_menu"));
  AddBackAndExit(menuBar_);
}

// Closing here as well covers a screen destroyed without FinishScreen having run.
BalanceOverviewScreen::~BalanceOverviewScreen() { model_.CloseBalanceOverview(); }

// Never refuses to finish: it closes the overview and returns true.
bool BalanceOverviewScreen::FinishScreen() {
  model_.CloseBalanceOverview();
  return true;
}

}  // namespace mirubo
