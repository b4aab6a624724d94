#pragma once

#include <QDialog>
#include <optional>

#include "search/search_model.h"
#include "session/grid_binding.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableWidget;

namespace mirubo {

struct ScreenContext;

// "検索" (`Kensaku`): the condition boxes and lists, the hits' grid `Grid1` with its totals
// `lbl_total`, and the last searches in `List1`, bound to SearchModel. Enter in a box runs the
// search; Enter or a click on a hit closes the window and opens the hit's editor.
class SearchDialog : public QDialog {
  Q_OBJECT

 public:
  SearchDialog(ScreenContext& context, QWidget* parent);

  const SearchModel& model() const { return model_; }
  // The ledger screen the chosen hit opens in, once the window has closed on it.
  std::optional<ScreenId> ScreenToOpen() const { return screenToOpen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  SearchForm ReadForm() const;
  void ShowForm(const SearchForm& form);
  void Redraw();
  int Px(int twips) const;

  SearchModel model_;
  GridBinding binding_;
  QLineEdit* text_ = nullptr;    // txt_kensaku
  QLineEdit* from_ = nullptr;    // txt_from
  QLineEdit* to_ = nullptr;      // txt_to
  QLineEdit* amount_ = nullptr;  // txt_kingaku
  QComboBox* major_ = nullptr;   // Combo1
  QComboBox* middle_ = nullptr;  // Combo2
  QComboBox* ledger_ = nullptr;  // Combo3
  QRadioButton* newest_ = nullptr;  // opt_new
  QRadioButton* byDate_ = nullptr;  // opt_date
  QTableWidget* grid_ = nullptr;
  QLabel* total_ = nullptr;
  QListWidget* history_ = nullptr;  // List1
  std::optional<ScreenId> screenToOpen_;
  bool redrawing_ = false;
};

// Runs the window; when the user chose a hit, its editor opens through context.runCommand.
void RunSearch(ScreenContext& context);

}  // namespace mirubo
