/*
 * Backs the card-definition dialog with a working list of card drafts that the grid shows and
 * edits and that only Ok stores. The drafts are loaded from the master record and the closing-day
 * file. EditCell routes a click by column to the delete prompt, to one of four entry boxes or to
 * the account list. A click on a blank row appends a draft and starts a sequence in which each
 * accepted field opens the next: name, day, account, months. Every opener first calls HideBoxes,
 * so at most one box or the list is visible. Each Accept method does nothing while its box is
 * hidden or the cursor is past the last draft.
 */
#include "cards/card_names_model.h"

#include <algorithm>
#include <utility>

#include "session/dialogs.h"
#include "session/rows_prompt.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

// Grid columns after the row-number column 0, which opens the delete prompt; the closing day uses
// kCardClosingDayColumn, and EditCell sends any column it does not name to the months box.
constexpr int kNameColumn = 1;
constexpr int kDayColumn = 2;
constexpr int kAccountColumn = 3;
constexpr int kMonthsColumn = 4;

// Called only from the constructor, so the closing days in the drafts are those on disk when the
// dialog opened.
CardDrafts DraftsOf(const Session& session) {
  // A closing-day file that cannot be read shows no closing day; OK then refuses, naming it.
  CardClosingDays closing{};
  if (!ReadCardClosingDays(session.dataDir, &closing).ok()) closing.fill(0);
  return LoadCardDrafts(session.master, closing);
}

}  // namespace

// drafts_ is filled before the body runs, so Row and OnCard work at once.
CardNamesModel::CardNamesModel(Session& session, Dialogs& dialogs, std::function<void()> redraw)
    : GridModel(kCardGridRows, kCardGridColumns),
      session_(session),
      dialogs_(dialogs),
      redraw_(std::move(redraw)),
      drafts_(DraftsOf(session)) {
  // Every slot of accountNames is copied, unnamed ones included; IsNamedAccount skips those later.
  accounts_.items.assign(session.master.accountNames.begin(), session.master.accountNames.end());
  focus_.Request(kFocusGrid);
}

// ---- the grid ----

const std::string& CardNamesModel::GridText(int row, int column) const {
  // Out-of-range cells return this empty string; row kCardGridRows is still in range because row 0
  // is the header and cells_ holds kCardGridRows + 1 rows.
  static const std::string kNone;
  if (row < 0 || row > kCardGridRows || column < 0 || column >= kCardGridColumns) return kNone;
  // The cell is rebuilt from drafts_ on every call and kept in the mutable cells_ so a reference
  // can be returned; its text changes when the same cell is next read.
  std::string& cell = cells_[row][column];
  cell = row == 0 ? kCardGridHeaders[column] : CardCellText(drafts_, row, column);
  return cell;
}

void CardNamesModel::EditCell(int row, int column) {
  // Any click hides the account list; the boxes are hidden by whichever opener runs below.
  accounts_.visible = false;
  // Row 0 is the header and edits nothing.
  if (row < 1) return;
  cursor_.MoveTo(row, column);
  // Whatever blank row was clicked, the new draft is appended: with one card, a click on row 9,
  // column 3 puts the cursor on row 2, column 1, and the switch then opens the name box.
  if (!OnCard()) {
    // The new card takes the row after the last one and counts as a card from then on.
    drafts_.push_back(CardDraft{});
    cursor_.MoveTo(static_cast<int>(drafts_.size()), kNameColumn);
    sequenceActive_ = true;
  } else {
    // On an existing card only the clicked field is edited, and its Accept returns focus to the
    // grid.
    sequenceActive_ = false;
  }
  switch (cursor_.Column()) {
    case 0:
      DeletePrompt();
      return;
    case kNameColumn:
      OpenNameBox();
      return;
    case kDayColumn:
      OpenDayBox();
      return;
    case kAccountColumn:
      ShowAccountList();
      return;
    case kCardClosingDayColumn:
      OpenClosingBox();
      return;
    default:
      OpenMonthsBox();
      return;
  }
}

void CardNamesModel::GridEnter(int row, int column) {
  // Closing any open box and stopping the sequence first means Enter on another cell never
  // continues an old sequence.
  GridOtherKey();
  EditCell(row, column);
}

void CardNamesModel::GridOtherKey() {
  HideBoxes();
  sequenceActive_ = false;
}

void CardNamesModel::HideBoxes() {
  nameBoxVisible_ = dayBoxVisible_ = monthsBoxVisible_ = closingBoxVisible_ = false;
  accounts_.visible = false;
}

// Runs when a sequence finishes or is abandoned: months or closing day accepted, or Esc in a box
// or the list.
void CardNamesModel::EndSequence() {
  HideBoxes();
  sequenceActive_ = false;
  focus_.Request(kFocusGrid);
}

void CardNamesModel::DeletePrompt() {
  HideBoxes();
  // Selection rows are 1-based; rows past the last draft are clipped, so a selection of blank rows
  // only leaves first > last and nothing is asked.
  const int first = cursor_.SelectionFirstRow();
  const int last = std::min(cursor_.SelectionLastRow(), static_cast<int>(drafts_.size()));
  focus_.Request(kFocusGrid);
  if (first <= last) {
    cursor_.SelectWholeRows(first, last);
    // The whole-row selection is drawn before the modal message so the screen shows which cards
    // the prompt means.
    if (redraw_) redraw_();
    // The prompt names what goes with the cards: purchases not yet debited are never posted.
    PendingPurchases pending;
    // Pending purchases are read for the selected cards as of session_.TodayDate; a failed read
    // still lets the prompt appear, with the read error appended.
    const Status read =
        PendingPurchasesOf(session_, drafts_, first, last, session_.TodayDate, &pending);
    std::string text = CardDeletePromptText(pending);
    if (!read.ok()) text += std::string("\n") + kPendingUnknownMessage + "\n" + read.message();
    // Only an OK answer deletes; DeleteCardDrafts moves later drafts up, so in the delete test
    // AMEX moves from row 3 to row 2.
    if (dialogs_.Message(text, kEntryDeleteTitle, Dialogs::Buttons::kOkCancelSafe,
                         Dialogs::Icon::kQuestion) == Dialogs::Answer::kOk) {
      DeleteCardDrafts(&drafts_, first, last);
    }
  }
  // Whatever the answer, and even when nothing was asked, the cursor returns to row 1, column 0
  // with a single-cell selection.
  cursor_.MoveTo(1, 0);
  cursor_.SelectCurrentCell();
}

// ---- the boxes ----

void CardNamesModel::OpenNameBox() {
  HideBoxes();
  cursor_.MoveTo(cursor_.Row(), kNameColumn);
  nameBoxVisible_ = true;
  nameText_ = Row().name;
  focus_.Request(kFocusCardNameText);
}

void CardNamesModel::AcceptName(const std::string& text) {
  if (!nameBoxVisible_ || !OnCard()) return;
  // The name is cut to kCardNameBytes by CP932 width; ChooseAccount cuts the account name to the
  // same limit.
  Row().name = CutToCp932Width(text, kCardNameBytes);
  nameBoxVisible_ = false;
  // In a sequence the next field opens; otherwise focus returns to the grid after this one field.
  if (sequenceActive_) {
    OpenDayBox();
  } else {
    focus_.Request(kFocusGrid);
  }
}

void CardNamesModel::OpenDayBox() {
  HideBoxes();
  cursor_.MoveTo(cursor_.Row(), kDayColumn);
  dayBoxVisible_ = true;
  const std::optional<int>& day = Row().debitDay;
  // A draft without a debit day opens an empty box.
  dayText_ = day ? std::to_string(*day) : std::string();
  focus_.Request(kFocusCardDayText);
}

void CardNamesModel::AcceptDay(const std::string& text) {
  if (!dayBoxVisible_ || !OnCard()) return;
  // Text that ParseCardDebitDay rejects, such as 32 in the tests, keeps the box open with what was
  // typed; 31 is accepted.
  const std::optional<int> day = ParseCardDebitDay(text);
  if (!day) {
    RefuseBoxText(&dayText_, text, kFocusCardDayText, kCardDebitDayErrorMessage);
    return;
  }
  Row().debitDay = *day;
  dayBoxVisible_ = false;
  if (sequenceActive_) {
    ShowAccountList();
  } else {
    focus_.Request(kFocusGrid);
  }
}

void CardNamesModel::OpenMonthsBox() {
  HideBoxes();
  cursor_.MoveTo(cursor_.Row(), kMonthsColumn);
  monthsBoxVisible_ = true;
  const std::optional<int>& months = Row().debitMonths;
  // A draft without months opens with kDefaultDebitMonths rather than a blank; a new card in the
  // tests opens with 2.
  monthsText_ = std::to_string(months ? *months : kDefaultDebitMonths);
  focus_.Request(kFocusCardMonthsText);
}

void CardNamesModel::AcceptMonths(const std::string& text) {
  if (!monthsBoxVisible_ || !OnCard()) return;
  const std::optional<int> months = ParseCardDebitMonths(text);
  if (!months) {
    RefuseBoxText(&monthsText_, text, kFocusCardMonthsText, kCardDebitMonthsErrorMessage);
    return;
  }
  Row().debitMonths = *months;
  // The months end a card's sequence.
  EndSequence();
}

void CardNamesModel::OpenClosingBox() {
  HideBoxes();
  cursor_.MoveTo(cursor_.Row(), kCardClosingDayColumn);
  closingBoxVisible_ = true;
  const int day = Row().closingDay;
  // kMonthEndClosingDay and above show as 末, a positive day as its number, and 0 (no closing day)
  // as blank; a stored 15 opens as 15.
  closingText_ = day >= kMonthEndClosingDay ? "末" : day > 0 ? std::to_string(day) : "";
  focus_.Request(kFocusCardClosingText);
}

void CardNamesModel::AcceptClosingDay(const std::string& text) {
  if (!closingBoxVisible_ || !OnCard()) return;
  // ParseCardClosingDay takes 末 as well as a day number; 40 is refused in the tests.
  const std::optional<int> day = ParseCardClosingDay(text);
  if (!day) {
    RefuseBoxText(&closingText_, text, kFocusCardClosingText, kCardClosingDayErrorMessage);
    return;
  }
  Row().closingDay = *day;
  // The closing day is outside the entry sequence, so accepting it always returns focus to the
  // grid.
  EndSequence();
}

void CardNamesModel::RefuseBoxText(std::string* boxText, const std::string& text,
                                   const FocusTarget& box, const char* message) {
  *boxText = text;
  focus_.Request(box);
  dialogs_.Message(message, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
}

void CardNamesModel::BoxEscape() { EndSequence(); }

// ---- List1, the accounts ----

void CardNamesModel::ShowAccountList() {
  HideBoxes();
  cursor_.MoveTo(cursor_.Row(), kAccountColumn);
  accounts_.visible = true;
  // Clearing the highlight to -1 makes AccountFocused pick the first named account afresh each
  // time the list opens.
  accounts_.highlighted = -1;
  // The list takes the focus, which highlights its first item without choosing it.
  AccountFocused();
  focus_.Request(kFocusCardAccountList);
}

void CardNamesModel::AccountHighlighted(int index) {
  // An index outside the list is ignored and the old highlight is kept.
  if (index >= 0 && index < static_cast<int>(accounts_.items.size())) accounts_.highlighted = index;
}

void CardNamesModel::AccountFocused() {
  // A highlight already set by a click or a key is kept; if no account is named, the highlight
  // stays -1 and ChooseAccount does nothing.
  if (accounts_.highlighted >= 0) return;
  for (int i = 0; i < static_cast<int>(accounts_.items.size()) && accounts_.highlighted < 0; ++i) {
    if (IsNamedAccount(i)) accounts_.highlighted = i;
  }
}

bool CardNamesModel::IsNamedAccount(int index) const {
  // An item that is empty after Trim is an unnamed slot.
  return index >= 0 && index < static_cast<int>(accounts_.items.size()) &&
         !Trim(accounts_.items[index]).empty();
}

void CardNamesModel::AccountClicked(int index) {
  // A click both highlights and chooses; an index outside the list leaves the old highlight, which
  // is then chosen.
  AccountHighlighted(index);
  ChooseAccount();
}

void CardNamesModel::AccountKeyPressed(ListKey key) {
  switch (key) {
    case ListKey::kEnter:
      ChooseAccount();
      return;
    case ListKey::kUp:
    case ListKey::kDown: {
      // Only named accounts are stepped onto; at the last one the highlight stays.
      const int step = key == ListKey::kUp ? -1 : 1;
      // From -1 (no highlight) Down starts at index 0, while Up from -1 finds nothing and returns.
      for (int i = accounts_.highlighted + step;
           i >= 0 && i < static_cast<int>(accounts_.items.size()); i += step) {
        if (!IsNamedAccount(i)) continue;
        AccountHighlighted(i);
        return;
      }
      return;
    }
    case ListKey::kEscape:
      // Esc leaves the account unchanged and ends the sequence.
      EndSequence();
      return;
    case ListKey::kRight:  // keeps the highlight where it is
    case ListKey::kLeft:
      return;
  }
}

void CardNamesModel::ChooseAccount() {
  const int choice = accounts_.highlighted;
  // Needs a visible list, a highlight and a cursor on a draft; otherwise nothing happens.
  if (!accounts_.visible || choice < 0 || !OnCard()) return;
  // An unnamed slot is refused with a message and the list keeps the focus.
  if (!IsNamedAccount(choice)) {
    dialogs_.Message(BlankItemMessage(CashList::kAccount), "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kExclamation);
    focus_.Request(kFocusCardAccountList);
    return;
  }
  Row().account = CutToCp932Width(accounts_.items[choice], kCardNameBytes);
  accounts_.visible = false;
  // In a sequence the months box comes next, so a new card goes from its account straight to
  // months.
  if (sequenceActive_) {
    OpenMonthsBox();
  } else {
    focus_.Request(kFocusGrid);
  }
}

// ---- OK ----

bool CardNamesModel::Ok() {
  HideBoxes();
  sequenceActive_ = false;
  // StoreCardDefinitions receives the whole draft list, so new, edited and deleted cards reach the
  // session only here.
  const Status status = StoreCardDefinitions(&session_, drafts_);
  if (status.ok()) return true;
  // On failure drafts_ stays as it is, so a later Ok can try again with the same rows.
  focus_.Request(kFocusGrid);
  dialogs_.Message("カードの設定を保存できませんでした。\n" + status.message(), "",
                   Dialogs::Buttons::kOk, Dialogs::Icon::kCritical);
  return false;
}

}  // namespace mirubo
