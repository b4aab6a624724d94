#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "session/amount_request.h"
#include "session/session.h"
#include "storage/date.h"
#include "storage/records.h"
#include "storage/status.h"

// The purchases of one card as "クレジットカード引落の設定" (Form13) edits them: kept in the
// order of their purchase dates, each with the debit date its card gives it.
namespace mirubo {

inline constexpr int kPurchaseGridColumns = 7;
inline constexpr std::array<const char*, kPurchaseGridColumns> kPurchaseGridHeaders = {
    "No.",      "　　購　入　日", "　　大　分　類", "　　中　分　類", "　　小　分　類",
    "　金　額", "　　引　落日"};
inline constexpr std::array<int, kPurchaseGridColumns> kPurchaseColumnTwips = {
    500, 1550, 1500, 1500, 1500, 1000, 1550};
inline constexpr int kPurchaseMinorColumn = 4;
inline constexpr int kPurchaseAmountColumn = 5;
inline constexpr int kPurchaseDebitDateColumn = 6;

// Where a purchase dated `date` goes (0-based), by LedgerInsertionIndex on the purchase dates.
size_t PurchaseInsertionIndex(const CardPurchases& purchases, const Date& date);

// A new purchase dated `date`, with the debit date card `card` (1..15) closing on `closingDay`
// (0 for none) gives it (ComputeClosingDebitDate) and no items or amount, at its place by date.
// Returns its row (1-based), or 0 (nothing added) when the card already holds 999 purchases.
int InsertPurchase(CardPurchases* purchases, const Date& date, const MasterRecord& master,
                   int card, int closingDay);

// Moves purchase `row` with its items and amount to the place of `date` and gives it the debit
// date of that purchase date, replacing one typed by hand. Returns its new row.
int RedatePurchase(CardPurchases* purchases, int row, const Date& date, const MasterRecord& master,
                   int card, int closingDay);

// Removes purchases first..last (1-based, last clipped to the list); later ones move up.
void DeletePurchases(CardPurchases* purchases, int firstRow, int lastRow);

// Writes the list into card `card`'s file (end marker after it) and records its entry count.
Status StoreCardPurchases(Session* session, int card, const CardPurchases& purchases);

// The card purchase screen's branch of the amount entry: purchase `request.row` takes the amount
// and is written into its slot of card `card`'s file at once. A row outside the list is
// InvalidArgument and changes nothing.
Status ApplyCardAmount(Session* session, int card, CardPurchases* purchases,
                       const AmountRequest& request, int32_t amount);

// The text of column 0..6 of row `row` (1-based) of the purchase grid; blank beyond the list.
std::string PurchaseCellText(const CardPurchases& purchases, int row, int column);

// lbl_card_name: the card's name cut to six characters, then "(引落日:", the day, "日)"; a card
// with a closing day says it first: "VISA(15日締め 引落日:10日)".
std::string CardLabel(const MasterRecord& master, int card, int closingDay = 0);

}  // namespace mirubo
