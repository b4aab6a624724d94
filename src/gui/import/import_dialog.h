#pragma once

#include <QDialog>
#include <QString>

#include "import/import_preview_model.h"
#include "session/grid_binding.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace mirubo {

struct ScreenContext;

// "明細の取り込み" (`Meisai`): the statement's name and total `lbl_meisai`, the target
// `Combo1`, the rows' grid `Grid1` with the pick lists and the minor-item box of the ledger
// screens, the totals `lbl_total`, `chk_hikiotosi` for a card statement's own debit dates, and
// 取り込む `cmd_torikomi`, bound to ImportPreviewModel.
class ImportDialog : public QDialog {
  Q_OBJECT

 public:
  ImportDialog(ScreenContext& context, QWidget* parent);

  // Opens the preview of `file`; false when the file is no statement (already said).
  bool Open(const QString& file);
  const ImportPreviewModel& model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Redraw();
  int Px(int twips) const;

  ImportPreviewModel model_;
  GridBinding binding_;
  QLabel* statement_ = nullptr;
  QComboBox* target_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLabel* total_ = nullptr;
  QCheckBox* statementDates_ = nullptr;
  QPushButton* import_ = nullptr;
  bool redrawing_ = false;
};

// "明細の取り込み…": asks for a statement file, then runs the preview on it.
void RunImport(ScreenContext& context);
// The preview of `file` (a file dropped on the main window).
void RunImportFile(ScreenContext& context, const QString& file);

}  // namespace mirubo
