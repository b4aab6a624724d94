/*
 * Lets the user say which columns of an unrecognised statement hold the date, amount and texts,
 * using a ColumnMappingModel built from the statement's bytes as the one source of truth. Each
 * control change goes through Take, which copies every control into the model's mapping and then
 * calls Redraw. Redraw writes the model's mapping back into the controls and refreshes the sample
 * rows and the problem text. The redrawing_ flag stops that loop, since Redraw's own setters fire
 * the same change signals. Finish rechecks the problem, saves a named mapping, and stores the
 * preset before accepting; RunColumnMapping returns it.
 */
#include "import/column_mapping_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/dialogs.h"
#include "session/qt_text.h"
#include "session/screen_context.h"
#include "session/session.h"

namespace mirubo {

namespace {

// Only creates the combo and sets its object name so it can be found by name; BuildControls adds
// the items and signals.
QComboBox* Combo(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  return combo;
}

}  // namespace

ColumnMappingDialog::ColumnMappingDialog(ScreenContext& context, QWidget* parent,
                                         const std::string& bytes)
    : QDialog(parent), context_(context), model_(bytes) {
  setObjectName(QStringLiteral("Retsu"));
  setWindowTitle(QStringLiteral("列の指定"));
  // The controls must exist before Redraw writes the model's first mapping into them, and the name
  // field takes focus so a name can be typed at once.
  BuildControls();
  Redraw();
  name_->setFocus();
}

void ColumnMappingDialog::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral("どの銀行・カードの形式にも当たらない明細です。列を選んで下さい。"), this);
  layout->addWidget(intro);
  auto* form = new QFormLayout();
  layout->addLayout(form);

  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("txt_keisiki"));
  name_->setPlaceholderText(QStringLiteral("空欄: この取り込みだけに使う"));
  form->addRow(QStringLiteral("形式の名前(&N)"), name_);
  header_ = new QSpinBox(this);
  header_->setObjectName(QStringLiteral("spn_midasi"));
  // At 0 the spin box shows its special text instead of a number, meaning no header row; the upper
  // limit comes from the model.
  header_->setRange(0, model_.MaxHeaderRow());
  header_->setSpecialValueText(QStringLiteral("なし"));
  header_->setSuffix(QStringLiteral(" 行目"));
  form->addRow(QStringLiteral("見出しの行(&H)"), header_);

  // Index 0 is one date column and index 1 is separate year, month and day columns; Take and
  // Redraw both rely on this order.
  dateForm_ = Combo(this, "cmb_hizuke_kata");
  dateForm_->addItems({QStringLiteral("一つの列 (2026/12/14、R8.12.14 など)"),
                       QStringLiteral("年・月・日の三つの列")});
  form->addRow(QStringLiteral("日付の形(&F)"), dateForm_);
  date_ = Combo(this, "cmb_hizuke");
  form->addRow(QStringLiteral("日付・年(&D)"), date_);
  month_ = Combo(this, "cmb_tuki");
  form->addRow(QStringLiteral("月(&M)"), month_);
  day_ = Combo(this, "cmb_hi");
  form->addRow(QStringLiteral("日(&Y)"), day_);

  // The item order must follow MappingAmountForm's values, because Take casts the index straight
  // to that enum and Redraw casts it back.
  amountForm_ = Combo(this, "cmb_kingaku_kata");
  amountForm_->addItems({QStringLiteral("出金と入金の二つの列"),
                         QStringLiteral("一つの列 (正の数が入金)"),
                         QStringLiteral("一つの列 (正の数が出金・利用)")});
  form->addRow(QStringLiteral("金額の形(&A)"), amountForm_);
  amount_ = Combo(this, "cmb_kingaku");
  form->addRow(QStringLiteral("金額(&G)"), amount_);
  out_ = Combo(this, "cmb_syukkin");
  form->addRow(QStringLiteral("出金(&O)"), out_);
  in_ = Combo(this, "cmb_nyukin");
  form->addRow(QStringLiteral("入金(&I)"), in_);
  text_ = Combo(this, "cmb_naiyo");
  form->addRow(QStringLiteral("内容(&T)"), text_);
  text2_ = Combo(this, "cmb_naiyo2");
  form->addRow(QStringLiteral("内容2(&2)"), text2_);

  samples_ = new QTableWidget(kMappingSampleRows, 5, this);
  samples_->setObjectName(QStringLiteral("grd_mihon"));
  samples_->setHorizontalHeaderLabels({QStringLiteral("行"), QStringLiteral("日付"),
                                       QStringLiteral("内容"), QStringLiteral("入金"),
                                       QStringLiteral("出金")});
  samples_->verticalHeader()->hide();
  samples_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  samples_->setFocusPolicy(Qt::NoFocus);
  samples_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  samples_->setMinimumWidth(640);
  // The height fits the header plus exactly kMappingSampleRows rows of default height, plus 4
  // pixels, so every sample row shows without scrolling.
  samples_->setFixedHeight(samples_->horizontalHeader()->sizeHint().height() +
                           kMappingSampleRows * samples_->verticalHeader()->defaultSectionSize() +
                           4);
  layout->addWidget(samples_);
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("lbl_mondai"));
  layout->addWidget(problem_);

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QStringLiteral("次へ(&K)"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("cmd_ok"));
  ok->setDefault(true);
  auto* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cmd_cancel"));
  layout->addWidget(buttons);
  connect(ok, &QPushButton::clicked, this, &ColumnMappingDialog::Finish);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Item i of each column combo stands for column i-1, so the first item means -1 (no column) and
  // the fourth item means column 2.
  const QStringList columns = [this] {
    QStringList list;
    for (const std::string& choice : model_.ColumnChoices()) list << Q(choice);
    return list;
  }();
  // Items are added before the signals are connected, so filling a combo, which selects its first
  // item, does not call Take before the model's mapping is shown.
  for (QComboBox* combo : {date_, month_, day_, amount_, out_, in_, text_, text2_}) {
    combo->addItems(columns);
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { Take(); });
  }
  connect(dateForm_, &QComboBox::currentIndexChanged, this, [this] { Take(); });
  connect(amountForm_, &QComboBox::currentIndexChanged, this, [this] { Take(); });
  connect(header_, &QSpinBox::valueChanged, this, [this] { Take(); });
  connect(name_, &QLineEdit::textChanged, this, [this] { Take(); });
}

// Rebuilds the whole mapping from every control, starting from a copy of the model's mapping so
// any field no control sets is kept.
void ColumnMappingDialog::Take() {
  // Without this return, each setter Redraw calls would push half-updated controls back into the
  // model.
  if (redrawing_) return;
  ColumnMapping m = model_.Mapping();
  m.name = name_->text().toStdString();
  // Compared before headerRow is overwritten, so only a real change of header row renames the
  // column choices.
  const bool headerChanged = m.headerRow != header_->value();
  m.headerRow = header_->value();
  m.splitDate = dateForm_->currentIndex() == 1;
  m.date = date_->currentIndex() - 1;
  m.month = month_->currentIndex() - 1;
  m.day = day_->currentIndex() - 1;
  m.amountForm = static_cast<MappingAmountForm>(amountForm_->currentIndex());
  m.amount = amount_->currentIndex() - 1;
  m.out = out_->currentIndex() - 1;
  m.in = in_->currentIndex() - 1;
  m.text = text_->currentIndex() - 1;
  m.text2 = text2_->currentIndex() - 1;
  model_.SetMapping(m);
  if (headerChanged) {
    // The columns are named after the new header row.
    const std::vector<std::string> choices = model_.ColumnChoices();
    // setItemText renames items in place and keeps each combo's selected index. Only the indices
    // that exist in both the combo and the new choices are renamed, so the item count stays as it
    // was built.
    redrawing_ = true;
    for (QComboBox* combo : {date_, month_, day_, amount_, out_, in_, text_, text2_}) {
      for (int i = 0; i < combo->count() && i < static_cast<int>(choices.size()); ++i) {
        combo->setItemText(i, Q(choices[i]));
      }
    }
    redrawing_ = false;
  }
  // The controls are then rewritten from the model's mapping, not left as the user set them.
  Redraw();
}

void ColumnMappingDialog::Redraw() {
  redrawing_ = true;
  const ColumnMapping& m = model_.Mapping();
  // Set only when it differs, so the caret is not moved to the end on every keystroke while a name
  // is typed.
  if (name_->text().toStdString() != m.name) name_->setText(Q(m.name));
  header_->setValue(m.headerRow);
  dateForm_->setCurrentIndex(m.splitDate ? 1 : 0);
  // Each column combo with its mapped column and whether the current forms use it; for example,
  // with kOutIn the amount combo is disabled and the out and in combos are enabled.
  const struct {
    QComboBox* combo;
    int column;
    bool enabled;
  } combos[] = {
      {date_, m.date, true},
      {month_, m.month, m.splitDate},
      {day_, m.day, m.splitDate},
      {amount_, m.amount, m.amountForm != MappingAmountForm::kOutIn},
      {out_, m.out, m.amountForm == MappingAmountForm::kOutIn},
      {in_, m.in, m.amountForm == MappingAmountForm::kOutIn},
      {text_, m.text, true},
      {text2_, m.text2, true},
  };
  for (const auto& c : combos) {
    // Column -1 (none) maps back to index 0.
    c.combo->setCurrentIndex(c.column + 1);
    c.combo->setEnabled(c.enabled);
  }
  amountForm_->setCurrentIndex(static_cast<int>(m.amountForm));

  const std::vector<MappingSample> samples = model_.Samples();
  // Rows past the samples the model returned are blanked rather than left with old texts; setItem
  // replaces the cell's previous item.
  for (int r = 0; r < kMappingSampleRows; ++r) {
    const bool has = r < static_cast<int>(samples.size());
    const std::string texts[] = {has ? std::to_string(samples[r].fileRow) : "",
                                 has ? samples[r].date : "", has ? samples[r].text : "",
                                 has ? samples[r].in : "", has ? samples[r].out : ""};
    for (int c = 0; c < 5; ++c) {
      auto* item = new QTableWidgetItem(Q(texts[c]));
      // The row number and the in and out amounts are right-aligned.
      if (c == 0 || c >= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      samples_->setItem(r, c, item);
    }
  }
  // A named mapping is checked with SaveProblem and an unnamed one with Problem; Finish makes the
  // same choice, so the label and the check agree.
  const std::string problem =
      m.name.empty() ? model_.Problem() : model_.SaveProblem();
  problem_->setText(Q(problem));
  redrawing_ = false;
}

// Runs the same check as Redraw; if there is a problem, it is shown and the dialog stays open with
// chosen_ unset.
void ColumnMappingDialog::Finish() {
  const ColumnMapping& m = model_.Mapping();
  const std::string problem = m.name.empty() ? model_.Problem() : model_.SaveProblem();
  if (!problem.empty()) {
    problem_->setText(Q(problem));
    return;
  }
  const ImportPreset preset = model_.Preset();
  // Only a named mapping is saved. A failed save is reported and the dialog stays open, so the
  // user can change the mapping or cancel.
  if (!m.name.empty()) {
    if (const Status s = SaveMappedPreset(context_.session, preset); !s.ok()) {
      context_.dialogs.Message("明細の形式を保存できませんでした。\n" + s.message(), "列の指定",
                               Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
      return;
    }
  }
  // chosen_ is set before accept, so Chosen already holds the preset when exec returns.
  chosen_ = preset;
  accept();
}

// Returns nothing when the dialog is cancelled; otherwise Finish set Chosen before accepting, so
// it holds the preset.
std::optional<ImportPreset> RunColumnMapping(ScreenContext& context, QWidget* parent,
                                             const std::string& bytes) {
  ColumnMappingDialog dialog(context, parent, bytes);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

}  // namespace mirubo
