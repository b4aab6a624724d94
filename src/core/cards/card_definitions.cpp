/*
 * Backs the card definitions table. Drafts are loaded from the master record and the closing days,
 * shown cell by cell, parsed from typed text and deleted by row range. Storing writes the
 * closing-day file, the master record and, when rows were reordered or deleted, the moved purchase
 * files, all in one committed step. The session's master, purchase counts and shown card change
 * only when that step was written. A draft's origin is the card number it came from, which is how
 * purchase files, counts and pending purchases follow a card to its new row.
 */
#include "cards/card_definitions.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "cards/card_file.h"
#include "session/rows_prompt.h"
#include "session/undo.h"
#include "storage/ledger_date.h"
#include "storage/ledger_slots.h"
#include "storage/master_file.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

// Left-padding widths for the row number and debit day cells.
constexpr int kRowNumberWidth = 3;
constexpr int kDebitDayWidth = 4;

// Full-width digits (as an input method types them) as ASCII; every other byte as it is.
std::string AsciiDigits(std::string_view text) {
  // A full-width digit takes 3 bytes in UTF-8, for example "１５" becomes "15". A match is tried
  // only at a byte with two more bytes after it.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // U+FF10..U+FF19 are EF BC 90..99.
    if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF &&
        static_cast<unsigned char>(text[i + 1]) == 0xBC &&
        static_cast<unsigned char>(text[i + 2]) >= 0x90 &&
        static_cast<unsigned char>(text[i + 2]) <= 0x99) {
      // The third byte's offset from 0x90 is the digit. i += 2 plus the loop's ++i moves past all
      // three bytes.
      out += static_cast<char>('0' + (static_cast<unsigned char>(text[i + 2]) - 0x90));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

CardDrafts LoadCardDrafts(const MasterRecord& master, const CardClosingDays& closing) {
  CardDrafts drafts;
  // Only the first ClampedCardCount cards become rows, and row i + 1 records origin i + 1.
  const int count = ClampedCardCount(master);
  for (int i = 0; i < count; ++i) {
    const CardDefinition& card = master.cards[i];
    drafts.push_back({i + 1, card.name, card.debitDay, card.accountName,
                      master.cardDebitMonths[i], closing[i]});
  }
  return drafts;
}

std::string CardCellText(const CardDrafts& drafts, int row, int column) {
  // Rows start at 1; a row out of range gives an empty cell.
  if (row < 1 || row > static_cast<int>(drafts.size())) return {};
  const CardDraft& draft = drafts[row - 1];
  switch (column) {
    case 0:
      return PadLeft(std::to_string(row), kRowNumberWidth);
    case 1:
      return draft.name;
    case 2:
      // An unset debit day or month count shows as an empty cell.
      return draft.debitDay ? PadLeft(std::to_string(*draft.debitDay), kDebitDayWidth) : "";
    case 3:
      return draft.account;
    case 4:
      return draft.debitMonths ? std::to_string(*draft.debitMonths) + kDebitMonthsSuffix : "";
    case kCardClosingDayColumn:
      return CardClosingDayText(draft.closingDay);
    default:
      return {};
  }
}

std::optional<int> ParseCardDebitDay(std::string_view text) {
  return ParseNumberInRange(text, 1, 31);
}

std::optional<int> ParseCardDebitMonths(std::string_view text) {
  return ParseNumberInRange(text, 1, 2);
}

std::optional<int> ParseCardClosingDay(std::string_view text) {
  std::string plain = Trim(AsciiDigits(text));
  // Empty input means no closing day. It returns 0 rather than nullopt, so clearing the cell is
  // valid input.
  if (plain.empty()) return 0;
  if (plain == "末" || plain == kMonthEndClosingText) return kMonthEndClosingDay;
  const std::string_view day = "日";
  // A trailing 日 is stripped, for example "１５日" becomes "15日" and then "15". A lone "日" is kept
  // and fails to parse.
  if (plain.size() > day.size() && plain.ends_with(day)) plain.resize(plain.size() - day.size());
  return ParseNumberInRange(plain, 1, kMonthEndClosingDay);
}

std::string CardClosingDayText(int closingDay) {
  if (closingDay <= 0) return {};
  // Any value of 31 or more shows as the month-end text.
  if (closingDay >= kMonthEndClosingDay) return kMonthEndClosingText;
  return std::to_string(closingDay) + "日";
}

void DeleteCardDrafts(CardDrafts* drafts, int firstRow, int lastRow) {
  // The range is clamped to 1..size; a range wholly outside it leaves the drafts unchanged.
  const int first = std::max(firstRow, 1);
  const int last = std::min(lastRow, static_cast<int>(drafts->size()));
  if (first > last) return;
  drafts->erase(drafts->begin() + (first - 1), drafts->begin() + last);
}

Status PendingPurchasesOf(const Session& session, const CardDrafts& drafts, int firstRow,
                          int lastRow, const Date& today, PendingPurchases* pending) {
  *pending = {};
  const int last = std::min(lastRow, static_cast<int>(drafts.size()));
  for (int r = std::max(firstRow, 1); r <= last; ++r) {
    // Purchases are looked up by origin, so only cards that existed before this edit can have any;
    // an origin outside 1..kCardCount is skipped.
    const int card = drafts[r - 1].origin;
    if (card < 1 || card > kCardCount) continue;
    CardPurchases purchases;
    Status s = LoadCardPurchases(session.dataDir, card, session.cardCounts[card - 1], &purchases);
    // A card with no purchase file adds nothing.
    if (s.code() == Status::Code::kNotFound) continue;
    if (!s.ok()) return s;
    for (const CardRecord& purchase : purchases) {
      const std::optional<Date> debit = ParseLedgerDate(purchase.debitDate);
      // Only purchases debited strictly after today count. One debited today, or one whose date
      // does not parse, is left out.
      if (!debit || !(today < *debit)) continue;
      ++pending->count;
      pending->total += purchase.amount;
    }
  }
  return Status::Ok();
}

std::string CardDeletePromptText(const PendingPurchases& pending) {
  std::string text = kEntryDeleteMessage;
  // The pending sentence is added only when at least one purchase is pending.
  if (pending.count > 0) {
    text += "\n未引落の利用 " + std::to_string(pending.count) + " 件、合計 ¥" +
            TotalText(pending.total) + "も削除されます。";
  }
  return text;
}

Status StoreCardDefinitions(Session* session, const CardDrafts& drafts) {
  // More than kCardCount rows are refused before anything is staged.
  if (drafts.size() > static_cast<size_t>(kCardCount)) {
    return Status::InvalidArgument("カードは15枚までです");
  }
  const int oldCount = ClampedCardCount(session->master);
  const int newCount = static_cast<int>(drafts.size());

  FileChange change(session->dataDir);
  // A closing-day file that cannot be read is never written over.
  CardClosingDays closing{};
  // Read only to check that the file parses; the values read are then thrown away and replaced by
  // the drafts' days.
  if (Status s = ReadCardClosingDays(change, &closing); !s.ok()) return s;
  closing.fill(0);
  for (int r = 1; r <= newCount; ++r) closing[r - 1] = drafts[r - 1].closingDay;
  WriteCardClosingDays(&change, closing);

  MasterRecord master = session->master;
  std::array<int16_t, kCardCount> counts = session->cardCounts;
  for (int r = 1; r <= newCount; ++r) {
    const CardDraft& draft = drafts[r - 1];
    CardDefinition& card = master.cards[r - 1];
    // Names and accounts are cut to kCardNameBytes by CP932 width.
    card.name = CutToCp932Width(draft.name, kCardNameBytes);
    // A draft without a debit day keeps whatever day master.cards[r - 1] held. A missing month
    // count falls back to kDefaultDebitMonths.
    if (draft.debitDay) card.debitDay = static_cast<int16_t>(*draft.debitDay);
    card.accountName = CutToCp932Width(draft.account, kCardNameBytes);
    master.cardDebitMonths[r - 1] =
        static_cast<int16_t>(draft.debitMonths.value_or(kDefaultDebitMonths));
  }
  // A definition no row holds any more would still be listed, and its purchases posted.
  for (int r = newCount + 1; r <= oldCount; ++r) {
    master.cards[r - 1] = CardDefinition{};
    master.cardDebitMonths[r - 1] = 0;
  }
  master.cardCount = static_cast<int16_t>(newCount);

  // Where each card that was in use goes: its new number, or 0 when it was deleted.
  std::array<int, kCardCount + 1> target{};
  // target is indexed from 1. For example, rows with origins 3 and 1 give target[3] = 1, target[1]
  // = 2 and target[2] = 0, meaning card 2 was deleted.
  for (int r = 1; r <= newCount; ++r) {
    const int origin = drafts[r - 1].origin;
    // A new row, whose origin lies outside 1..oldCount, maps nothing.
    if (origin >= 1 && origin <= oldCount) target[origin] = r;
  }
  bool renumbered = false;
  // A deleted or moved old card sets renumbered; adding new rows after the old ones does not.
  for (int card = 1; card <= oldCount; ++card) renumbered = renumbered || target[card] != card;

  // The purchase files move with their cards and the master record is written with them, all or
  // nothing, so that the definitions on disk always match the file numbers. Every number a card
  // left keeps an empty file, as a new installation has one for each of the fifteen.
  if (renumbered) {
    std::array<std::vector<uint8_t>, kCardCount + 1> contents;
    for (int card = 1; card <= oldCount; ++card) {
      // Only files that move are read, and they are read from disk. A missing file is accepted and
      // not treated as an error.
      if (target[card] == 0 || target[card] == card) continue;
      Status s = ReadWholeFile(session->dataDir / CardFileName(card), &contents[card],
                               LedgerFileLimit(kCardSlotSize));
      if (!s.ok() && s.code() != Status::Code::kNotFound) return s;
    }
    std::array<bool, kCardCount + 1> filled{};
    for (int card = 1; card <= oldCount; ++card) {
      if (target[card] == 0) continue;
      // filled marks every number that receives a card, including a card that stays in place.
      filled[target[card]] = true;
      // Moved files are written under their new numbers; a card that stays in place needs no
      // write.
      if (target[card] != card) change.Replace(CardFileName(target[card]), contents[card]);
    }
    for (int card = 1; card <= oldCount; ++card) {
      // A number that no card now holds gets an empty file; with origins 3 and 1, number 3 is
      // emptied.
      if (!filled[card]) change.Replace(CardFileName(card), {});
    }
    // Each count follows its card to target[card]. The counts of deleted cards are dropped, and
    // numbers above oldCount keep theirs.
    counts = {};
    for (int card = 1; card <= kCardCount; ++card) {
      if (card > oldCount) {
        counts[card - 1] = session->cardCounts[card - 1];
      } else if (target[card] != 0) {
        counts[target[card] - 1] = session->cardCounts[card - 1];
      }
    }
  }
  // The master goes into the same change, so it commits together with the closing-day and purchase
  // files.
  change.WriteAt(kMasterFileName, 0, EncodeMasterRecord(master));
  bool written = false;
  const Status status =
      CommitSessionStep(*session, change, "クレジットカード名の設定", &written, &session->master);
  // If the step was not written, the session is left as it was and the status is returned.
  if (!written) return status;

  session->master = std::move(master);
  session->cardCounts = counts;
  if (renumbered) {
    // The shown card follows its card to its new number; if that card was deleted, card 1 is
    // shown.
    const int shown = session->shownCard;
    if (shown >= 1 && shown <= oldCount)
      session->shownCard = target[shown] != 0 ? target[shown] : 1;
  }
  return status;
}

}  // namespace mirubo
