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
#include "session/screen_context.h"

namespace mirubo {

namespace {

constexpr int kPanelRows = 3;  // the account panels fill five columns of three

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* ValueLabel(const QString& name, const std::string& text, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setFont(JapaneseFont(12));
  return label;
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
  (new QHBoxLayout(cash))
      ->addWidget(ValueLabel(QStringLiteral("lbl_mirubo"), model_.CashText(), cash));
  layout->addWidget(cash);

  QGroupBox* accounts = Panel(QStringLiteral("SSPanel3"), "口座残高", outer);
  auto* grid = new QGridLayout(accounts);
  for (int i = 0; i < kAccountCount; ++i) {
    QGroupBox* panel = Panel(QStringLiteral("SSPanel4_%1").arg(i), model_.AccountName(i), accounts);
    (new QHBoxLayout(panel))
        ->addWidget(
            ValueLabel(QStringLiteral("lbl_kouza_%1").arg(i), model_.AccountText(i), panel));
    grid->addWidget(panel, i % kPanelRows, i / kPanelRows);
  }
  layout->addWidget(accounts);

  QGroupBox* total = Panel(QStringLiteral("SSPanel5"), "残高合計", outer);
  (new QHBoxLayout(total))
      ->addWidget(ValueLabel(QStringLiteral("lbl_goukei"), model_.TotalText(), total));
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

BalanceOverviewScreen::~BalanceOverviewScreen() { model_.CloseBalanceOverview(); }

bool BalanceOverviewScreen::FinishScreen() {
  model_.CloseBalanceOverview();
  return true;
}

}  // namespace mirubo
