#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "import/column_mapping.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace mirubo {

struct ScreenContext;

// "列の指定" (`Retsu`): the name the choice is kept by `txt_keisiki`, the header row
// `spn_midasi`, the date's form and columns (`cmb_hizuke_kata`, `cmb_hizuke`, `cmb_tuki`,
// `cmb_hi`), the amount's form and columns (`cmb_kingaku_kata`, `cmb_kingaku`, `cmb_syukkin`,
// `cmb_nyukin`), the texts (`cmb_naiyo`, `cmb_naiyo2`), the first rows as read `grd_mihon`,
// what is missing `lbl_mondai`, and 次へ `cmd_ok`, bound to ColumnMappingModel.
class ColumnMappingDialog : public QDialog {
  Q_OBJECT

 public:
  ColumnMappingDialog(ScreenContext& context, QWidget* parent, const std::string& bytes);

  const ColumnMappingModel& model() const { return model_; }
  // The preset chosen, once the dialog was accepted.
  const std::optional<ImportPreset>& Chosen() const { return chosen_; }

 private:
  void BuildControls();
  void Take();  // the controls into the model
  void Redraw();
  void Finish();

  ScreenContext& context_;
  ColumnMappingModel model_;
  std::optional<ImportPreset> chosen_;
  QLineEdit* name_ = nullptr;
  QSpinBox* header_ = nullptr;
  QComboBox* dateForm_ = nullptr;
  QComboBox* date_ = nullptr;
  QComboBox* month_ = nullptr;
  QComboBox* day_ = nullptr;
  QComboBox* amountForm_ = nullptr;
  QComboBox* amount_ = nullptr;
  QComboBox* out_ = nullptr;
  QComboBox* in_ = nullptr;
  QComboBox* text_ = nullptr;
  QComboBox* text2_ = nullptr;
  QTableWidget* samples_ = nullptr;
  QLabel* problem_ = nullptr;
  bool redrawing_ = false;
};

// Runs the dialog on a statement's bytes: the preset chosen (kept in import_presets.txt when it
// was named), or nothing when cancelled.
std::optional<ImportPreset> RunColumnMapping(ScreenContext& context, QWidget* parent,
                                             const std::string& bytes);

}  // namespace mirubo
