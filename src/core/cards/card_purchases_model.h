#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cards/card_purchase_list.h"
#include "session/date_box.h"
#include "session/ledger_editor_model.h"

// The card purchase screen "クレジットカード引落の設定" (Form13): the purchases of one card in a
// grid, entered through the date box, the major and middle lists, the minor-item box and the
// calculator, each with the debit date its card gives it; the card is chosen in the menu.
//
// Every change to the list is written to the card file at once (not only when the card changes
// or the screen closes), so the file always holds what the screen shows and the card settings
// may renumber the files while the screen is open.
namespace mirubo {

inline constexpr const char* kCardPurchasesCaption = "クレジットカード引落の設定";
inline constexpr const char* kCardFullMessage = "９９９件までしか入力できません";
inline constexpr const char* kPurchaseDateCaption = "購入日の入力";
inline constexpr const char* kDebitDateCaption = "引落日の入力";
inline constexpr int kPurchaseGridVisibleRows = 19;
inline constexpr const char* kCardSaveFailedMessage = "のデータを保存できませんでした。";
inline constexpr const char* kCardSaveRetry =
    "「ﾒﾆｭｰへ戻る」、カードの切り替えまたは「終了」でもう一度保存してください。";

class CardPurchasesModel : public LedgerEditorModel {
 public:
  // `redraw` shows what the model holds before a modal step; it may be empty (no screen).
  CardPurchasesModel(Session& session, Dialogs& dialogs, std::function<void()> redraw = {});

  // Opens on the card shown last in this run (card 1 at first), the focus in the grid.
  void OpenCardPurchases();
  // Keeps what the open minor-item box holds (KeepTypedMinorItem), saves the shown card's
  // purchases and marks no screen open; later calls do nothing. When they cannot be saved, the
  // user is told how to go on and the screen stays open on them (false).
  bool CloseCardPurchases();
  // mnu_card_sel(index), 0..14: saves the shown card, then shows that one. When the shown list
  // cannot be saved, the user is told and the card stays.
  void SelectCard(int index);
  // The card settings were stored: the menu and the label follow, and the shown card is read
  // again under the number it has now.
  void CardsChanged();
  // The category tables have changed: List1 is filled again and any entry in progress ends.
  void CategoriesChanged();

  void GridOtherKey() override;
  void ChooseAccount() override {}  // the screen has no List3
  void AcceptMinorItem(const std::string& text) override;
  void ReceiveAmount(const AmountRequest& request, int32_t amount) override;

  // ---- what the screen shows ----
  int Card() const { return card_; }  // 1..15
  const CardPurchases& Purchases() const { return purchases_; }
  int EntryCount() const override { return static_cast<int>(purchases_.size()); }
  // Data rows: at least the visible ones and always one blank row after the purchases.
  int GridRows() const;
  // The grid shows `rows` rows at once (never fewer than the 19 it is laid out with): the screen
  // has grown with the main window.
  void SetVisibleRows(int rows);
  const std::string& GridText(int row, int column) const override;
  const std::string& CardLabelText() const { return label_; }  // lbl_card_name
  // Captions of mnu_card_sel(0..14); CheckedCardItem() carries the check mark.
  const std::array<std::string, kCardCount>& CardMenu() const { return menu_; }
  int CheckedCardItem() const { return card_ - 1; }
  // frm_yymmdd's caption: the purchase date or the debit date.
  const char* DateBoxCaption() const;

 protected:
  void CellStep(int row, int column) override;
  void MiddleChosen(int row, const std::optional<std::string>& major,
                    const std::string& middle) override;
  void DateAccepted(const Date& date) override;
  void DeleteRows(int firstRow, int lastRow) override;
  void Redraw() override;

 private:
  int visibleRows_ = kPurchaseGridVisibleRows;
  void LoadShownCard();
  // Writes the list into the card file; a failure is shown. Nothing is written over a file that
  // could not be read.
  Status SaveShownList();
  void SyncRows();
  void StartNewPurchase();
  void OpenDateBox(bool debitDate);
  void ShowMajorList();
  void OpenMinorBoxOfRow();
  void AmountStepOfRow();

  std::function<void()> redraw_;
  bool open_ = false;
  int card_ = 1;
  CardPurchases purchases_;
  bool loadFailed_ = false;
  mutable std::vector<std::string> cells_;
  std::string label_;
  std::array<std::string, kCardCount> menu_;

  int closingDay_ = 0;  // the shown card's closing day (0: none)
  bool debitDateBox_ = false;
};

}  // namespace mirubo
