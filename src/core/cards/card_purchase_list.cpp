/*
 * Keeps one card's purchases in purchase-date order and formats them for the purchase grid.
 * InsertPurchase and RedatePurchase both set the purchase and debit dates through SetDates, then
 * place the record at PurchaseInsertionIndex, so a redated purchase is recomputed and moved like a
 * new one. StoreCardPurchases writes the whole list and ApplyCardAmount writes one record. Each
 * goes through a FileChange committed with CommitSessionStep, and each changes memory (the entry
 * count or the row) only when the commit reports the change written.
 */
#include "cards/card_purchase_list.h"

#include <algorithm>
#include <utility>

#include "cards/card_closing_days.h"
#include "cards/card_file.h"
#include "session/undo.h"
#include "storage/ledger_date.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

// Row numbers are padded to 3 columns and amounts to 10, as in "       100"; the label keeps the
// first 6 characters of the card name.
constexpr int kRowNumberWidth = 3;
constexpr int kAmountWidth = 10;
constexpr size_t kLabelNameChars = 6;

Date PurchaseDateOf(const CardRecord& purchase) {
  // A purchase date that does not parse counts as Date{} when new purchases are placed.
  return ParseLedgerDate(purchase.purchaseDate).value_or(Date{});
}

void SetDates(CardRecord* purchase, const Date& date, const MasterRecord& master, int card,
              int closingDay) {
  purchase->purchaseDate = PlainDateText(date);
  purchase->debitDate = PlainDateText(ComputeClosingDebitDate(date, master, card - 1, closingDay));
}

}  // namespace

size_t PurchaseInsertionIndex(const CardPurchases& purchases, const Date& date) {
  // Purchases already on the same date stay ahead of the new one; a second 1997-11-20 purchase
  // goes to row 3.
  return LedgerInsertionIndex(purchases.size(), date,
                              [&purchases](size_t i) { return PurchaseDateOf(purchases[i]); });
}

int InsertPurchase(CardPurchases* purchases, const Date& date, const MasterRecord& master,
                   int card, int closingDay) {
  // A list already holding kMaxLedgerEntries records gets nothing, and the caller sees row 0.
  if (purchases->size() >= static_cast<size_t>(kMaxLedgerEntries)) return 0;
  CardRecord purchase;
  SetDates(&purchase, date, master, card, closingDay);
  const size_t index = PurchaseInsertionIndex(*purchases, date);
  purchases->insert(purchases->begin() + static_cast<std::ptrdiff_t>(index), std::move(purchase));
  return static_cast<int>(index) + 1;
}

int RedatePurchase(CardPurchases* purchases, int row, const Date& date, const MasterRecord& master,
                   int card, int closingDay) {
  // A row outside 1..size is returned as it is, and the list is untouched.
  if (row < 1 || row > static_cast<int>(purchases->size())) return row;
  CardRecord purchase = std::move((*purchases)[row - 1]);
  // The purchase leaves the list before its new place is found, so its old date does not count:
  // with rows 3/1, 3/2 and 3/3, redating row 1 to 4/30 gives index 2, which is row 3.
  purchases->erase(purchases->begin() + (row - 1));
  SetDates(&purchase, date, master, card, closingDay);
  const size_t index = PurchaseInsertionIndex(*purchases, date);
  purchases->insert(purchases->begin() + static_cast<std::ptrdiff_t>(index), std::move(purchase));
  return static_cast<int>(index) + 1;
}

void DeletePurchases(CardPurchases* purchases, int firstRow, int lastRow) {
  // Both ends are clipped to 1..size, and a range that clips to nothing changes nothing; erase
  // stops at begin() + last because last is 1-based and inclusive.
  const int first = std::max(firstRow, 1);
  const int last = std::min(lastRow, static_cast<int>(purchases->size()));
  if (first > last) return;
  purchases->erase(purchases->begin() + (first - 1), purchases->begin() + last);
}

Status StoreCardPurchases(Session* session, int card, const CardPurchases& purchases) {
  FileChange change(session->dataDir);
  Status status = SaveCardPurchases(&change, card, purchases);
  bool written = false;
  if (status.ok()) {
    status = CommitSessionStep(*session, change, CardStepName(session->master, card, "の記入"),
                               &written);
  }
  // The entry count follows the list only when CommitSessionStep reports the step written; a
  // failed save leaves the count as it was.
  if (written) session->cardCounts[card - 1] = static_cast<int16_t>(purchases.size());
  return status;
}

Status ApplyCardAmount(Session* session, int card, CardPurchases* purchases,
                       const AmountRequest& request, int32_t amount) {
  if (request.row < 1 || request.row > static_cast<int>(purchases->size())) {
    return Status::InvalidArgument("購入 " + std::to_string(request.row));
  }
  CardRecord purchase = (*purchases)[request.row - 1];
  purchase.amount = amount;
  FileChange change(session->dataDir);
  // Only this one record is written, into slot request.row; the rest of the file and its entry
  // count stay as they are.
  Status status = WriteCardRecord(&change, card, request.row, purchase);
  bool written = false;
  if (status.ok()) {
    status = CommitSessionStep(*session, change,
                               CardStepName(session->master, card, "の金額の入力"), &written);
  }
  // The list shows what the file holds: a purchase whose amount could not be written keeps the
  // amount it had.
  if (written) (*purchases)[request.row - 1] = purchase;
  return status;
}

std::string PurchaseCellText(const CardPurchases& purchases, int row, int column) {
  if (row < 1 || row > static_cast<int>(purchases.size())) return {};
  const CardRecord& purchase = purchases[row - 1];
  switch (column) {
    case 0:
      return PadLeft(std::to_string(row), kRowNumberWidth);
    case 1:
      return purchase.purchaseDate;
    case 2:
      return purchase.majorItem;
    case 3:
      return purchase.middleItem;
    case 4:
      return purchase.minorItem;
    case kPurchaseAmountColumn:
      // An amount of 0 shows as a blank cell.
      return purchase.amount == 0 ? std::string()
                                  : PadLeft(AmountText(purchase.amount), kAmountWidth);
    case kPurchaseDebitDateColumn:
      return purchase.debitDate;
    default:
      return {};
  }
}

std::string CardLabel(const MasterRecord& master, int card, int closingDay) {
  // A card number outside 1..kCardCount gives an empty label.
  if (card < 1 || card > kCardCount) return {};
  const CardDefinition& definition = master.cards[card - 1];
  // 0 or less means no closing day, and kMonthEndClosingDay and above read 月末締め; 15 gives "15日締め
  // ".
  const std::string closing =
      closingDay <= 0                    ? std::string()
      : closingDay >= kMonthEndClosingDay ? std::string("月末締め ")
                                          : std::to_string(closingDay) + "日締め ";
  // FirstChars counts characters, not bytes: VISAゴールドカード becomes VISAゴー.
  return FirstChars(definition.name, kLabelNameChars) + "(" + closing + "引落日:" +
         std::to_string(definition.debitDay) + "日)";
}

}  // namespace mirubo
