/*
 * Searches the household's records by text, date range, amount, items and ledger, and lists the
 * matches in a grid with totals beside a list of earlier searches. The condition controls are read
 * into a SearchForm only when a search runs, and the model keeps the results, each combo's choices
 * and the history. Redraw copies all of these back into the controls under the redrawing_ guard,
 * filling the combos only when their items change. A model request to open another screen ends the
 * dialog, and RunSearch opens that screen once the dialog is gone.
 */
#include "search/search_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "session/dialog_frame.h"
#include "session/qt_text.h"
#include "session/row_box.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"

namespace mirubo {

namespace {

constexpr int kPlaceDownTwips = 510;
constexpr int kPlaceRightTwips = 300;
constexpr int kMargin = 120;
constexpr int kRowTwips = 270;
constexpr int kVisibleRows = 18;
constexpr int kHistoryWidthTwips = 3600;
constexpr int kScrollBarTwips = 300;  // room for the grid's scroll bar beside its columns
// Grid column widths in twips, 9900 in all; with kScrollBarTwips the grid is 10200 twips wide.
constexpr int kColumnTwips[kSearchGridColumns] = {600, 1500, 1300, 1200, 1200, 1900, 1100, 1100};

// Leaves the combo alone when its texts already match the items, because clear would drop the
// user's current choice; otherwise it rebuilds the combo. For example, items {a, b} on a combo
// already showing a, b keep the selection.
void Fill(QComboBox* combo, const std::vector<std::string>& items) {
  if (combo->count() == static_cast<int>(items.size())) {
    bool same = true;
    for (int i = 0; i < combo->count() && same; ++i) same = combo->itemText(i) == Q(items[i]);
    if (same) return;
  }
  combo->clear();
  for (const std::string& item : items) combo->addItem(Q(item));
}

}  // namespace

SearchDialog::SearchDialog(ScreenContext& context, QWidget* parent)
    : QDialog(parent),
      model_(context.session, context.dialogs),
      binding_(this, model_, [this] { Redraw(); }) {
  setObjectName(QStringLiteral("Kensaku"));
  setWindowTitle(QStringLiteral("検索"));
  BuildControls();
  UseFixedDialogFrame(this);
  PlaceAtOffset(this, context.mainWindow, kPlaceDownTwips, kPlaceRightTwips);
  // The model is opened only after the controls exist, and Redraw then shows its first state.
  model_.Open();
  Redraw();
}

int SearchDialog::Px(int twips) const { return TwipsToPixels(this, twips); }

void SearchDialog::BuildControls() {
  auto* conditions = new QWidget(this);
  auto* layout = new QGridLayout(conditions);
  layout->setContentsMargins(0, 0, 0, 0);
  // Each condition edit and combo sends its keys to eventFilter, where Enter runs the search;
  // setMaxLength caps the input, for example at 8 characters for a YYYYMMDD date.
  const auto line = [this, conditions](const char* name, int chars) {
    auto* edit = new QLineEdit(conditions);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setMaxLength(chars);
    edit->installEventFilter(this);
    return edit;
  };
  const auto label = [conditions](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text), conditions);
    l->setBuddy(buddy);
    return l;
  };
  const auto combo = [this, conditions](const char* name) {
    auto* c = new QComboBox(conditions);
    c->setObjectName(QString::fromUtf8(name));
    c->setMaxVisibleItems(20);
    c->installEventFilter(this);
    return c;
  };
  text_ = line("txt_kensaku", 40);
  from_ = line("txt_from", 8);
  to_ = line("txt_to", 8);
  amount_ = line("txt_kingaku", 30);
  from_->setPlaceholderText(QStringLiteral("YYYYMMDD"));
  to_->setPlaceholderText(QStringLiteral("YYYYMMDD"));
  amount_->setPlaceholderText(QStringLiteral("1500 / 1000〜2000"));
  major_ = combo("Combo1");
  middle_ = combo("Combo2");
  ledger_ = combo("Combo3");
  newest_ = new QRadioButton(QStringLiteral("新しい順(&N)"), conditions);
  newest_->setObjectName(QStringLiteral("opt_new"));
  byDate_ = new QRadioButton(QStringLiteral("日付順(&D)"), conditions);
  byDate_->setObjectName(QStringLiteral("opt_date"));
  newest_->setChecked(true);
  auto* search = new QPushButton(QStringLiteral("検索(&S)"), conditions);
  search->setObjectName(QStringLiteral("cmd_kensaku"));
  search->setAutoDefault(false);
  // Each search reads the whole form afresh from the controls.
  connect(search, &QPushButton::clicked, this, [this] {
    model_.Search(ReadForm());
    Redraw();
  });
  connect(major_, &QComboBox::activated, this, [this] {
    if (redrawing_) return;
    // The model is given the whole form, not only the new major index.
    model_.ChooseMajor(ReadForm());
    Redraw();
  });

  layout->addWidget(label("文字(&T)", text_), 0, 0);
  layout->addWidget(text_, 0, 1, 1, 3);
  layout->addWidget(label("口座(&L)", ledger_), 0, 4);
  layout->addWidget(ledger_, 0, 5);
  layout->addWidget(label("日付(&F)", from_), 1, 0);
  layout->addWidget(from_, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("〜"), conditions), 1, 2, Qt::AlignCenter);
  layout->addWidget(to_, 1, 3);
  layout->addWidget(label("金額(&A)", amount_), 1, 4);
  layout->addWidget(amount_, 1, 5);
  layout->addWidget(label("大項目(&J)", major_), 2, 0);
  layout->addWidget(major_, 2, 1);
  layout->addWidget(label("中項目(&M)", middle_), 2, 2);
  layout->addWidget(middle_, 2, 3);
  auto* order = new QHBoxLayout;
  order->addWidget(newest_);
  order->addWidget(byDate_);
  order->addStretch();
  order->addWidget(search);
  layout->addLayout(order, 2, 4, 1, 2);
  conditions->move(Px(kMargin), Px(kMargin));

  std::vector<int> widths;
  int gridTwips = 0;
  for (int twips : kColumnTwips) {
    widths.push_back(Px(twips));
    gridTwips += twips;
  }
  grid_ = binding_.CreateGrid(1, widths, {true, false, false, false, false, false, true, true},
                              Px(kRowTwips),
                              {QString(), QStringLiteral("2000年12月31日"), QString(), QString(),
                               QString(), QString(), QString::fromUtf8(kWidestGridAmount),
                               QString::fromUtf8(kWidestGridAmount)});
  // The conditions block is as wide as the grid plus its scroll bar and the binding's growth, so
  // it lines up with the grid below.
  conditions->setFixedWidth(Px(gridTwips + kScrollBarTwips) + binding_.WidthGrowth());
  conditions->adjustSize();
  const int gridTop = conditions->y() + conditions->height() + Px(kMargin);
  binding_.PlaceGrid(Px(kMargin), gridTop, Px(gridTwips + kScrollBarTwips), kVisibleRows);

  total_ = new QLabel(this);
  total_->setObjectName(QStringLiteral("lbl_total"));
  total_->move(grid_->x(), grid_->y() + grid_->height() + Px(kMargin / 2));
  total_->resize(grid_->width(), Px(kRowTwips));

  const int right = grid_->x() + grid_->width() + Px(kMargin);
  auto* historyLabel = new QLabel(QStringLiteral("前回までの検索(&H)"), this);
  historyLabel->move(right, Px(kMargin));
  historyLabel->adjustSize();
  history_ = new QListWidget(this);
  history_->setObjectName(QStringLiteral("List1"));
  historyLabel->setBuddy(history_);
  history_->installEventFilter(this);
  history_->move(right, historyLabel->y() + historyLabel->height() + Px(kMargin / 2));
  // The history list reaches down to the grid's bottom edge.
  history_->resize(Px(kHistoryWidthTwips), grid_->y() + grid_->height() - history_->y());
  connect(history_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // A click reruns the earlier search at the clicked row.
    model_.SearchAgain(history_->row(item));
    Redraw();
  });

  auto* close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
  close->setObjectName(QStringLiteral("cmd_close"));
  close->setAutoDefault(false);
  close->adjustSize();
  // Close sits at the history list's right edge, level with the totals.
  close->move(history_->x() + history_->width() - close->width(), total_->y());
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(history_->x() + history_->width() + Px(kMargin),
               close->y() + close->height() + Px(kMargin));
}

// Reads the conditions as typed. A combo with no items has index -1, which is clamped to 0.
SearchForm SearchDialog::ReadForm() const {
  SearchForm form;
  form.text = text_->text().toStdString();
  form.from = from_->text().toStdString();
  form.to = to_->text().toStdString();
  form.amount = amount_->text().toStdString();
  form.major = std::max(0, major_->currentIndex());
  form.middle = std::max(0, middle_->currentIndex());
  form.ledger = std::max(0, ledger_->currentIndex());
  form.order = byDate_->isChecked() ? SearchOrder::kByDate : SearchOrder::kNewestFirst;
  return form;
}

// Writes a form back into the controls. The combo indices must already exist, so Redraw fills the
// combos first.
void SearchDialog::ShowForm(const SearchForm& form) {
  text_->setText(Q(form.text));
  from_->setText(Q(form.from));
  to_->setText(Q(form.to));
  amount_->setText(Q(form.amount));
  major_->setCurrentIndex(form.major);
  middle_->setCurrentIndex(form.middle);
  ledger_->setCurrentIndex(form.ledger);
  (form.order == SearchOrder::kByDate ? byDate_ : newest_)->setChecked(true);
}

// The grid binding handles its own events first. After that only Enter is taken: on the history
// list it reruns the current row's search, and on a condition it searches; every other event goes
// to QDialog.
bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (std::optional<bool> handled = binding_.FilterEvent(watched, event)) return *handled;
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (!IsEnterKey(key)) return QDialog::eventFilter(watched, event);
  if (watched == history_) {
    model_.SearchAgain(history_->currentRow());
    Redraw();
    return true;
  }
  // Enter in any condition runs the search.
  if (watched == text_ || watched == from_ || watched == to_ || watched == amount_ ||
      watched == major_ || watched == middle_ || watched == ledger_) {
    model_.Search(ReadForm());
    Redraw();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void SearchDialog::Redraw() {
  // Stops Redraw callbacks from the binding from re-entering a redraw in progress.
  if (redrawing_) return;
  redrawing_ = true;
  // A pending screen request ends the dialog instead of redrawing it; the guard is cleared first
  // because this early return skips the reset at the end.
  if (std::optional<ScreenId> screen = model_.TakeScreenToOpen()) {
    screenToOpen_ = screen;
    redrawing_ = false;
    accept();
    return;
  }
  binding_.BeginRedraw();
  // Choices are filled before the form is shown, so the indices ShowForm sets exist.
  Fill(major_, model_.MajorChoices());
  Fill(middle_, model_.MiddleChoices());
  Fill(ledger_, model_.LedgerChoices());
  // The model's form is shown only when it differs from the controls and is not the default form.
  // For example, with "abc" typed and a default model form, the typed text stays.
  if (ReadForm() != model_.Form() && model_.Form() != SearchForm{}) ShowForm(model_.Form());
  binding_.ShowGridTexts(model_.GridRows());
  binding_.ShowCurrentCellAndSelection();
  binding_.ShowScroll();
  total_->setText(Q(model_.TotalsCaption()));
  std::vector<std::string> captions = model_.HistoryCaptions();
  // The history list is rebuilt only when its count or first caption changes, because a rebuild
  // clears its current row.
  if (history_->count() != static_cast<int>(captions.size()) ||
      (history_->count() > 0 && history_->item(0)->text() != Q(captions[0]))) {
    history_->clear();
    for (const std::string& caption : captions) history_->addItem(Q(caption));
  }
  binding_.EndRedraw();
  redrawing_ = false;
}

// The dialog lives in its own block, so it is destroyed before the chosen screen is opened.
void RunSearch(ScreenContext& context) {
  std::optional<ScreenId> screen;
  {
    SearchDialog dialog(context, context.mainWindow);
    dialog.exec();
    screen = dialog.ScreenToOpen();
  }
  if (screen) OpenScreenLater(context, *screen);
}

}  // namespace mirubo
