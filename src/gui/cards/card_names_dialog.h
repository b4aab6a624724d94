#pragma once

#include <QDialog>

#include "cards/card_names_model.h"
#include "session/grid_binding.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace mirubo {

struct ScreenContext;

// `Form12` "クレジットカード名の設定": the card grid with its name, debit-day, months and
// closing-day boxes and the account list, bound to CardNamesModel. OK stores the cards; closing it any other way
// discards what was changed.
class CardNamesDialog : public QDialog {
  Q_OBJECT

 public:
  CardNamesDialog(ScreenContext& context, QWidget* parent);

  const CardNamesModel& model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Redraw();
  void BuildControls();
  // A box over the grid with `text` (objectName `textName`, at most `chars` characters) and an
  // OK button, plus the labels given.
  QGroupBox* CreateBox(const QString& title, const QString& name, QLineEdit** text,
                       const QString& textName, int chars, const QString& okName,
                       const QString& okCaption, const QStringList& labels);
  void AcceptBox(QObject* box);
  int Px(int twips) const;

  CardNamesModel model_;
  GridBinding binding_;

  QTableWidget* cardGrid_ = nullptr;
  QGroupBox* nameBox_ = nullptr;  // frm_card_name
  QLineEdit* nameText_ = nullptr;
  QGroupBox* dayBox_ = nullptr;  // frm_yymmdd
  QLineEdit* dayText_ = nullptr;
  QGroupBox* monthsBox_ = nullptr;  // frm_month_name
  QLineEdit* monthsText_ = nullptr;
  QGroupBox* closingBox_ = nullptr;  // frm_closing_day
  QLineEdit* closingText_ = nullptr;
  QListWidget* list1_ = nullptr;
  bool redrawing_ = false;
};

// Runs the dialog; true when OK stored the cards.
bool RunCardNames(ScreenContext& context);

}  // namespace mirubo
