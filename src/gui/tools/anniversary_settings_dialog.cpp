/*
 * Builds a Qt dialog over an AnniversarySettingsModel and keeps its widgets as a view of that
 * model. Each user action calls one model method and then Redraw, which copies the start-up
 * option, the chosen table, the grid and the open input frame back into the widgets. Redraw sets
 * redrawing_ while it writes, so handlers that would call back into the model ignore the changes
 * it makes itself. The grid is driven through a GridBinding, which also sees every event the
 * dialog filters. When the model reports it is no longer open, Redraw ends the dialog with accept,
 * so the model decides when the dialog closes.
 */
#include "tools/anniversary_settings_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/dialog_frame.h"
#include "session/entry_keys.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"

namespace mirubo {

namespace {

// Grid row height in twips; like the column widths, it is turned into pixels for this dialog by
// TwipsToPixels.
constexpr int kRowHeightTwips = 240;
// CreateGrid and ShowGridTexts are both given kRows − 1 data rows, so the two calls must keep
// using this same count.
constexpr int kDataRows = AnniversarySettingsModel::kRows - 1;

// A frame's enumerator value is used both as its page in frames_ and as its slot in inputFrames_.
// This relies on kNone being 0 and the other frames following in the order BuildFrames adds them.
int FrameIndex(AnniversarySettingsModel::Frame frame) { return static_cast<int>(frame); }

}  // namespace

// model_ is declared before binding_, so binding_ receives a model that is already constructed.
// The widgets are all built before model_.Open() and the first Redraw, which touches each of them.
AnniversarySettingsDialog::AnniversarySettingsDialog(ScreenContext& context, QWidget* parent)
    : QDialog(parent),
      model_(context.session, context.dialogs),
      binding_(this, model_, [this] { Redraw(); }) {
  setObjectName("today_setutei");
  setWindowTitle(AnniversarySettingsModel::kCaption);

  auto* display = new QGroupBox(this);
  auto* displayColumn = new QVBoxLayout(display);
  const char* optionCaptions[] = {"起動時に今日は何の日を表示する", "起動時に今日は何の日を表示しない"};
  for (int index = 0; index < 2; ++index) {
    options_[index] = new QRadioButton(optionCaptions[index], display);
    options_[index]->setObjectName(QString("opt_display_%1").arg(index));
    displayColumn->addWidget(options_[index]);
    // Of a pair of radio buttons, only the one that becomes checked calls the model, so one click
    // gives one SelectDisplayOption. Redraw's own changes are ignored.
    connect(options_[index], &QRadioButton::toggled, this, [this, index](bool checked) {
      if (checked && !redrawing_) model_.SelectDisplayOption(index);
    });
  }

  tableList_ = new QListWidget(this);
  tableList_->setObjectName("List1");
  for (const char* item : AnniversarySettingsModel::ListItems()) tableList_->addItem(item);
  // Sizes the list to exactly three rows plus both frame borders and 4 pixels. For example, a row
  // hint of 16 and a frame of 1 give 48 + 2 + 4 = 54.
  tableList_->setFixedHeight(tableList_->sizeHintForRow(0) * 3 + 2 * tableList_->frameWidth() + 4);
  // The row is −1 when the list is cleared. Otherwise it is cast straight to AnniversaryTable, so
  // ListItems must stay in the enum's order.
  connect(tableList_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (redrawing_ || row < 0) return;
    model_.ChooseTable(static_cast<AnniversaryTable>(row));
    Redraw();
  });

  add_ = new QPushButton("追加(&A)", this);
  add_->setObjectName("cmd_add");
  // No button becomes an automatic default, so Enter in a frame's text box goes to its
  // returnPressed handler instead of clicking Add or OK.
  add_->setAutoDefault(false);
  connect(add_, &QPushButton::clicked, this, [this] {
    model_.Add();
    Redraw();
  });
  ok_ = new QPushButton("OK(&O)", this);
  ok_->setObjectName("cmd_ok");
  ok_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // If Ok leaves the model closed, the Redraw that follows accepts the dialog.
    model_.Ok();
    Redraw();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add_);
  buttons->addWidget(ok_);
  auto* left = new QVBoxLayout;
  left->addWidget(display);
  left->addWidget(tableList_);
  left->addWidget(BuildFrames());
  left->addStretch(1);
  left->addLayout(buttons);
  auto* row = new QHBoxLayout(this);
  row->addLayout(left);
  row->addWidget(BuildGrid(), 0, Qt::AlignTop);
  UseFixedDialogFrame(this);

  // Tab goes from the grid, where the keys start, to the table list, the start-up option and the
  // buttons; the arrows then choose a table or an option.
  setTabOrder(entryGrid_, tableList_);
  setTabOrder(tableList_, options_[0]);
  setTabOrder(options_[0], options_[1]);
  setTabOrder(options_[1], add_);
  setTabOrder(add_, ok_);

  // Open runs only after every widget exists. The grid takes the initial focus after the first
  // Redraw.
  model_.Open();
  Redraw();
  entryGrid_->setFocus();
}

// Fixes the grid's size. The width is kGridWidthTwips in pixels plus two frame borders plus the
// scroll bar's extent. The height is two borders plus the header plus kVisibleRows rows. For
// example, with a frame of 1, a header of 20, rows of 16 and 10 visible rows, the height is 2 + 20
// + 160 = 182.
QWidget* AnniversarySettingsDialog::BuildGrid() {
  std::vector<int> widths;
  for (int c = 0; c < AnniversarySettingsModel::kColumns; ++c) {
    widths.push_back(TwipsToPixels(this, model_.ColumnWidthTwips(c)));
  }
  entryGrid_ = binding_.CreateGrid(kDataRows, widths, {}, TwipsToPixels(this, kRowHeightTwips));
  // The scroll bar is kept always on, so the width counted for it in the fixed size is always
  // taken.
  entryGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Clicking a column heading does not select that column.
  entryGrid_->horizontalHeader()->setSectionsClickable(false);
  binding_.ShowGridTexts(kDataRows);
  const int width = TwipsToPixels(this, AnniversarySettingsModel::kGridWidthTwips) +
                    2 * entryGrid_->frameWidth() +
                    entryGrid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, entryGrid_);
  const int height = 2 * entryGrid_->frameWidth() + binding_.HeaderHeight() +
                     AnniversarySettingsModel::kVisibleRows * binding_.RowHeight();
  entryGrid_->setFixedSize(width, height);
  return entryGrid_;
}

// Builds one group box with its labels, a line edit and an OK and a cancel button. frame decides
// only which model method OK calls and whether focus-in on OK is filtered.
AnniversarySettingsDialog::InputFrame AnniversarySettingsDialog::MakeFrame(
    Frame frame, const char* name, const char* caption, const std::vector<const char*>& labels,
    const char* textName, const char* buttonName) {
  InputFrame input;
  input.box = new QGroupBox(caption);
  input.box->setObjectName(name);
  auto* column = new QVBoxLayout(input.box);
  for (const char* label : labels) column->addWidget(new QLabel(label, input.box));
  input.text = new QLineEdit(input.box);
  input.text->setObjectName(textName);
  column->addWidget(input.text);
  input.ok = new QPushButton("OK(&O)", input.box);
  input.ok->setObjectName(QString("%1_0").arg(buttonName));
  input.cancel = new QPushButton("ｷｬﾝｾﾙ(&C)", input.box);
  input.cancel->setObjectName(QString("%1_1").arg(buttonName));
  for (QPushButton* button : {input.ok, input.cancel}) button->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(input.ok);
  buttons->addWidget(input.cancel);
  column->addLayout(buttons);

  QLineEdit* text = input.text;
  // textEdited fires only on the user's typing, not on setText, so writing the model's fitted text
  // back cannot loop. The box shows the model's version whenever the model changed what was typed.
  connect(text, &QLineEdit::textEdited, this, [this, text](const QString& typed) {
    model_.SetFrameText(typed.toStdString());
    const QString fitted = QString::fromStdString(model_.frameText());
    if (fitted != typed) text->setText(fitted);
  });
  // The data frame confirms with DataOk; the three key frames all confirm with KeyOk.
  const auto accept = [this, frame] {
    if (frame == Frame::kData) {
      model_.DataOk();
    } else {
      model_.KeyOk();
    }
    Redraw();
  };
  // Enter in the box presses the frame's OK, its default button.
  connect(text, &QLineEdit::returnPressed, this, accept);
  connect(input.ok, &QPushButton::clicked, this, accept);
  connect(input.cancel, &QPushButton::clicked, this, [this] {
    model_.FrameCancel();
    Redraw();
  });
  // The text is also taken when the focus moves on to its OK button.
  if (frame == Frame::kData) input.ok->installEventFilter(this);
  return input;
}

// Page 0 is an empty widget shown for kNone. The loop starts at 1 because slot 0 of inputFrames_
// has no box. The parentless group boxes are reparented into frames_ by addWidget.
QWidget* AnniversarySettingsDialog::BuildFrames() {
  frames_ = new QStackedWidget(this);
  frames_->addWidget(new QWidget);  // no frame shown
  inputFrames_[FrameIndex(Frame::kDay)] =
      MakeFrame(Frame::kDay, "frm_day", "日の入力", {"日を入力して下さい。"}, "txt_day",
                "cmd_day_ok");
  inputFrames_[FrameIndex(Frame::kMonthDay)] =
      MakeFrame(Frame::kMonthDay, "frm_mmdd", "月日の入力",
                {"月日を入力して下さい。", "例． 1月1日：0101"}, "txt_mmdd", "cmd_mmdd_ok");
  inputFrames_[FrameIndex(Frame::kWeekday)] =
      MakeFrame(Frame::kWeekday, "frm_week", "曜日の入力",
                {"曜日を入力して下さい。(1～7)", "1:日 2:月 3:火 4:水 5:木 6:金 7:土"},
                "txt_week", "cmd_week_ok");
  inputFrames_[FrameIndex(Frame::kData)] = MakeFrame(
      Frame::kData, "frm_data", "何の日の入力", {"何の日ですか？"}, "txt_data", "cmd_data_ok");
  for (int i = 1; i < static_cast<int>(inputFrames_.size()); ++i) {
    frames_->addWidget(inputFrames_[i].box);
  }
  return frames_;
}

// Tells the model to close before the dialog hides. This is reached from the close box and from
// Escape with no frame open.
void AnniversarySettingsDialog::reject() {
  model_.Close();
  QDialog::reject();
}

// Escape is taken here so that QDialog's own handling cannot close the dialog while a frame is
// open.
void AnniversarySettingsDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Escape();
    return;
  }
  QDialog::keyPressEvent(event);
}

void AnniversarySettingsDialog::Escape() {
  // Escape cancels an open frame first, as its ｷｬﾝｾﾙ does; with none open it is the close box.
  if (model_.frame() != Frame::kNone) {
    model_.FrameCancel();
    Redraw();
  } else {
    reject();
  }
}

// Escape on the grid is handled before the binding can see it: the model first gets GridOtherKey,
// then Escape applies. If the binding returns a value, that value decides whether the event is
// consumed. Focus reaching the data frame's OK confirms the text but still lets the focus event
// through.
bool AnniversarySettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == entryGrid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    model_.GridOtherKey();
    Escape();
    return true;
  }
  if (std::optional<bool> handled = binding_.FilterEvent(watched, event)) return *handled;
  if (watched == inputFrames_[FrameIndex(Frame::kData)].ok && event->type() == QEvent::FocusIn &&
      model_.frame() == Frame::kData) {
    model_.DataOk();
    Redraw();
  }
  return QDialog::eventFilter(watched, event);
}

// When the model is closed, Redraw accepts and returns without touching any widget. Setting the
// list's row emits currentRowChanged, which redrawing_ makes the handler ignore. The grid updates
// are bracketed by BeginRedraw and EndRedraw.
void AnniversarySettingsDialog::Redraw() {
  if (!model_.isOpen()) {
    accept();
    return;
  }
  redrawing_ = true;
  for (int index = 0; index < 2; ++index) {
    const QSignalBlocker blocker(options_[index]);
    options_[index]->setChecked(model_.displayOption() == index);
  }
  tableList_->setCurrentRow(static_cast<int>(model_.shownTable()));

  binding_.BeginRedraw();
  for (int c = 0; c < AnniversarySettingsModel::kColumns; ++c) {
    // Column widths are read from the model again on every redraw instead of only once in
    // BuildGrid.
    entryGrid_->setColumnWidth(c, TwipsToPixels(this, model_.ColumnWidthTwips(c)));
  }
  binding_.ShowHeaderTexts();
  binding_.ShowGridTexts(kDataRows);
  binding_.ShowCurrentCellAndSelection();
  binding_.ShowScroll();
  binding_.EndRedraw();

  const Frame frame = model_.frame();
  frames_->setCurrentIndex(FrameIndex(frame));
  if (frame != Frame::kNone) {
    const InputFrame& input = inputFrames_[FrameIndex(frame)];
    const QString text = QString::fromStdString(model_.frameText());
    // The text is set only when it differs, so an ordinary redraw keeps the cursor and selection.
    if (input.text->text() != text) input.text->setText(text);
    input.text->setMaxLength(static_cast<int>(model_.frameTextBytes()));
    // Focus moves to the text only when a different frame opens or the model asks for selection.
    // For example, going from kDay to kData takes focus, but a redraw while typing does not.
    if (frame != shownFrame_ || model_.frameTextSelected()) input.text->setFocus();
    if (model_.frameTextSelected()) input.text->selectAll();
  } else if (shownFrame_ != Frame::kNone) {
    entryGrid_->setFocus();
  }
  // Remembered so the next redraw can tell whether a frame newly opened or closed.
  shownFrame_ = frame;
  redrawing_ = false;
}

// The dialog lives on the stack, and exec blocks until Redraw accepts or reject runs.
void RunAnniversarySettings(ScreenContext& context) {
  AnniversarySettingsDialog dialog(context, context.mainWindow);
  PlaceAtOffset(&dialog, context.mainWindow, 0, AnniversarySettingsModel::kLeftOffsetTwips);
  dialog.exec();
}

}  // namespace mirubo
