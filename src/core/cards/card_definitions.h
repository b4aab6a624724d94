#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card_closing_days.h"
#include "session/session.h"
#include "storage/date.h"
#include "storage/records.h"
#include "storage/status.h"

// The card definitions as "クレジットカード名の設定" (Form12) edits them: a working copy of the
// cards in use, one row per card, stored into the master record on OK.
namespace mirubo {

inline constexpr const char* kCardNamesCaption = "クレジットカード名の設定";
inline constexpr const char* kCardDebitDayErrorMessage = "入力エラー!!";
inline constexpr const char* kCardDebitMonthsErrorMessage = "１または２しか入力できません";
inline constexpr const char* kDebitMonthsSuffix = "ｹ月後引落";
// カード名 and 口座名 are 12-byte fields.
inline constexpr int kCardNameBytes = 12;
// The months box offers this for a card that has no months yet, and OK stores it for such a card.
inline constexpr int kDefaultDebitMonths = 2;

inline constexpr const char* kCardClosingDayErrorMessage =
    "締め日は1から31までの数、または「末」で入力して下さい。空欄は締め日なしです。";
inline constexpr const char* kMonthEndClosingText = "月末";

// Column 5, the closing day (締め日), stands after the old program's four columns.
inline constexpr int kCardGridColumns = 6;
inline constexpr int kCardClosingDayColumn = 5;
inline constexpr std::array<const char*, kCardGridColumns> kCardGridHeaders = {
    "No.", "　　カード名", "引落日", "　　口　座　名", "　　引　落　月", "締め日"};
inline constexpr std::array<int, kCardGridColumns> kCardColumnTwips = {500,  1500, 750,
                                                                       1500, 1500, 750};

// One row of the working copy.
struct CardDraft {
  int origin = 0;  // the card number (1..15) the row was read from; 0 for a card added since
  std::string name;
  std::optional<int> debitDay;  // nothing: the debit-day column is blank
  std::string account;
  std::optional<int> debitMonths;  // nothing: the months column is blank
  int closingDay = 0;  // 0: none (the old rule); 1..30, or kMonthEndClosingDay
};
using CardDrafts = std::vector<CardDraft>;

// The cards in use (1..cardCount), each row remembering its card number, with their closing days.
CardDrafts LoadCardDrafts(const MasterRecord& master, const CardClosingDays& closing = {});

// The text of column 0..5 of row `row` (1-based) of the card grid; blank beyond the cards.
std::string CardCellText(const CardDrafts& drafts, int row, int column);

// The debit-day box: a whole number 1..31 (31: the month's last day).
std::optional<int> ParseCardDebitDay(std::string_view text);
// The months box: 1 or 2.
std::optional<int> ParseCardDebitMonths(std::string_view text);
// The closing-day box: blank for none (0), 1..31 (31 and "末" or "月末": the month's end), full-width
// digits and a trailing "日" taken too; nothing for anything else.
std::optional<int> ParseCardClosingDay(std::string_view text);
// "15日", "月末", or blank for none.
std::string CardClosingDayText(int closingDay);

// Removes rows first..last (1-based, last clipped to the rows in use); the rows after them move
// up.
void DeleteCardDrafts(CardDrafts* drafts, int firstRow, int lastRow);

// The purchases of rows first..last (cards read from the master record) whose debit date lies
// after `today`: what deleting those cards takes with it before it was ever debited.
struct PendingPurchases {
  int count = 0;
  int64_t total = 0;
};
Status PendingPurchasesOf(const Session& session, const CardDrafts& drafts, int firstRow,
                          int lastRow, const Date& today, PendingPurchases* pending);

// The delete prompt's text for rows whose cards hold `pending` purchases: the plain prompt, and,
// when there are any, 「未引落の利用 N 件、合計 ¥…も削除されます。」.
std::string CardDeletePromptText(const PendingPurchases& pending);

// OK: stores row r as card r for r = 1..size and sets cardCount. A blank debit day keeps the
// day stored in that slot; blank months store 2. The closing days go with their rows into their
// own file (card_closing_days.txt), in the same change; a folder where no card has one keeps no
// such file. A closing-day file that cannot be read is refused, naming its line, before anything
// is written.
//
// Each card's purchases stay with it: when rows moved up over deleted cards, the purchase files
// move with their definitions (card3.dat's bytes become card2.dat), a number no card holds any
// more keeps an empty file, the entry counts and the shown card follow, and the master record is
// written with them, all or nothing (the session's change), so that the definitions on disk
// match the file numbers. A deleted card's purchases go with it, and the definitions freed at the
// end are cleared, so that no card without a row is listed or posted. A failure that wrote nothing
// leaves the files and the session as they were and is returned, naming the files.
Status StoreCardDefinitions(Session* session, const CardDrafts& drafts);

}  // namespace mirubo
