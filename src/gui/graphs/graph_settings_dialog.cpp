/*
 * Builds the non-modal graph settings dialog: option pairs, major-item check boxes and a start/end
 * range on three tabs. The widgets are filled from a GraphSettingsModel loaded at construction and
 * copied back into it by Apply, which both OK and Update run. OK closes only when Apply succeeds;
 * Update emits RedrawRequested instead and stays open. Each way of closing goes through Finish:
 * OK, reject from the window system and CloseWithWindow from the graph window. Finish runs once,
 * stores the dialog's place and ends with done(), which deletes the dialog.
 */
#include "graphs/graph_settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "session/dialog_frame.h"
#include "session/qt_text.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"

namespace mirubo {
namespace {

// A frame of two option buttons named `name`(0) and `name`(1).
QGroupBox* OptionFrame(const QString& frameName, const QString& title, const QString& name,
                       const char* first, const char* second,
                       std::array<QRadioButton*, 2>& buttons) {
  auto* frame = new QGroupBox(title);
  frame->setObjectName(frameName);
  auto* layout = new QVBoxLayout(frame);
  // The button group, owned by the frame, makes the two buttons exclusive. Each button's id equals
  // its index in `buttons`.
  auto* group = new QButtonGroup(frame);
  const char* captions[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    buttons[i] = new QRadioButton(captions[i]);
    buttons[i]->setObjectName(QString("%1(%2)").arg(name).arg(i));
    group->addButton(buttons[i], i);
    layout->addWidget(buttons[i]);
  }
  return frame;
}

// A year or month box: a click selects its first `chars` characters, so that typing replaces
// the value.
QLineEdit* NumberBox(const QString& name, int chars) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  box->setMaxLength(chars);
  // The box is as wide as chars + 2 zeros, so a four-character year box fits "000000".
  box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(chars + 2, '0')));
  SelectAllOnClick(box);
  return box;
}

}  // namespace

GraphSettingsDialog::GraphSettingsDialog(ScreenContext& context, QWidget* parent)
    : QDialog(parent), model_(context.session, context.dialogs) {
  setObjectName("graph_setutei");
  setWindowTitle("ｸﾞﾗﾌ設定");
  // Closing deletes the dialog, so a QPointer held by the graph window turns null and the next
  // opening builds a new dialog.
  setAttribute(Qt::WA_DeleteOnClose);
  // The model is loaded before any widget is built, because the captions, ticks, enabled flags and
  // first choices all come from it.
  model_.Load();

  auto* tabs = new QTabWidget;
  tabs->setObjectName("SSTab1");

  auto* common = new QWidget;
  auto* common_layout = new QVBoxLayout(common);
  common_layout->addWidget(OptionFrame("SSFrame1(0)", "円ｸﾞﾗﾌ設定", "opt_en_graph",
                                       "円ｸﾞﾗﾌに説明を付ける", "円ｸﾞﾗﾌに説明を付け無い",
                                       pieOptions_));
  common_layout->addWidget(OptionFrame("SSFrame1(1)", "前月度設定", "opt_kikaku_graph", "縦表示",
                                       "横表示", barOptions_));
  common_layout->addWidget(OptionFrame("SSFrame1(2)", "ｸﾞﾗﾌ目盛の設定", "opt_memori_graph",
                                       "目盛有り", "目盛無し", scaleOptions_));
  tabs->addTab(common, "共通");

  auto* majors_page = new QWidget;
  auto* majors_frame = new QGroupBox("各月の支出表示対象大項目");
  majors_frame->setObjectName("SSFrame2");
  auto* majors_layout = new QGridLayout(majors_frame);
  for (int m = 0; m < kMajorCount; ++m) {
    majors_[m] = new QCheckBox(Q(model_.MajorCaptions()[m]));
    majors_[m]->setObjectName(QString("chk_dai(%1)").arg(m));
    majors_[m]->setChecked(model_.ticked[m]);
    majors_[m]->setEnabled(model_.MajorEnabled()[m]);
    // Four check boxes to a row: major m goes to row m / 4, column m % 4, so major 13 lands at row
    // 3, column 1.
    majors_layout->addWidget(majors_[m], m / 4, m % 4);
  }
  (new QVBoxLayout(majors_page))->addWidget(majors_frame);
  tabs->addTab(majors_page, "各月表示設定1");

  auto* range_page = new QWidget;
  auto* range_frame = new QGroupBox;
  range_frame->setObjectName("SSFrame3");
  auto* range_layout = new QHBoxLayout(range_frame);
  startYear_ = NumberBox("txt_y_st", 4);
  startMonth_ = NumberBox("txt_m_st", 2);
  endYear_ = NumberBox("txt_y_ed", 4);
  endMonth_ = NumberBox("txt_m_ed", 2);
  const auto range_part = [](const QString& name, const QString& title, const QString& yearLabel,
                             QLineEdit* year, const QString& monthLabel, QLineEdit* month) {
    auto* frame = new QGroupBox(title);
    frame->setObjectName(name);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(yearLabel), 0, 0);
    grid->addWidget(year, 0, 1);
    grid->addWidget(new QLabel(monthLabel), 1, 0);
    grid->addWidget(month, 1, 1);
    return frame;
  };
  range_layout->addWidget(
      range_part("Frame1(0)", "開始", "開始年", startYear_, "開始月度", startMonth_));
  range_layout->addWidget(
      range_part("Frame1(1)", "終了", "終了年", endYear_, "終了月度", endMonth_));
  (new QVBoxLayout(range_page))->addWidget(range_frame);
  tabs->addTab(range_page, "各月表示設定2");

  auto* ok = new QPushButton("OK");
  ok->setObjectName("cmd_graph_setutei(0)");
  // As the default button, OK takes Enter.
  ok->setDefault(true);
  auto* update = new QPushButton("更新(&A)");
  update->setObjectName("cmd_graph_setutei(1)");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(update);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addLayout(buttons);
  UseFixedDialogFrame(this);
  // It closes by OK, or with the graph window.
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setWindowFlag(Qt::WindowSystemMenuHint, false);

  // Each option is used as an index into a two-button array, so the model must hold 0 or 1 for
  // each.
  pieOptions_[model_.pieOption]->setChecked(true);
  barOptions_[model_.barOption]->setChecked(true);
  scaleOptions_[model_.scaleOption]->setChecked(true);
  startYear_->setText(Q(model_.startYear));
  startMonth_->setText(Q(model_.startMonth));
  endYear_->setText(Q(model_.endYear));
  endMonth_->setText(Q(model_.endMonth));

  // A refused range keeps the dialog open with the choices as typed.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (Apply()) Finish();
  });
  connect(update, &QPushButton::clicked, this, [this] {
    if (Apply()) emit RedrawRequested();
  });

  // The stored place is read as top, then left, matching the y-then-x order Finish stores it in.
  MoveToTwips(this, context.session.master.graphSettingsTop,
              context.session.master.graphSettingsLeft);
  pieOptions_[model_.pieOption]->setFocus();
}

bool GraphSettingsDialog::Apply() {
  // For each pair, the first button checked gives 0 and the second gives 1.
  model_.pieOption = pieOptions_[0]->isChecked() ? 0 : 1;
  model_.barOption = barOptions_[0]->isChecked() ? 0 : 1;
  model_.scaleOption = scaleOptions_[0]->isChecked() ? 0 : 1;
  for (int m = 0; m < kMajorCount; ++m) model_.ticked[m] = majors_[m]->isChecked();
  // The range texts go over as typed; only the model's ValidateAndApply judges them.
  model_.startYear = startYear_->text().toStdString();
  model_.startMonth = startMonth_->text().toStdString();
  model_.endYear = endYear_->text().toStdString();
  model_.endMonth = endMonth_->text().toStdString();
  return model_.ValidateAndApply();
}

void GraphSettingsDialog::Finish() {
  // Finish can be reached more than once, for example through reject and CloseWithWindow. The flag
  // stores the place and calls done() only once.
  if (finished_) return;
  finished_ = true;
  // The place is read while the dialog is still shown, before done() hides and deletes it.
  const QPoint place = FramePositionTwips(this);
  model_.StorePosition(place.y(), place.x());
  // done() hides the dialog and, as it is deleted on close, deletes it.
  QDialog::done(QDialog::Accepted);
}

void GraphSettingsDialog::CloseWithWindow() { Finish(); }

void GraphSettingsDialog::reject() {
  // The window system's close (the title bar's ×, Alt+F4, the program quitting) closes it as the
  // graph window's closing does, dropping choices that were not applied.
  Finish();
}

void GraphSettingsDialog::keyPressEvent(QKeyEvent* event) {
  // Escape is no way out: the dialog closes by OK or with the graph window.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace mirubo
