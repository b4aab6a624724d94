#include "cards/card_definitions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "cards/card_file.h"
#include "storage/master_file.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

namespace fs = std::filesystem;

constexpr int kRowNumberWidth = 3;
constexpr int kDebitDayWidth = 4;

// Renames done so far, undone in reverse order when a later step fails.
class FileMoves {
 public:
  explicit FileMoves(fs::path dir) : dir_(std::move(dir)) {}

  // Renames `from` to `to` in the data directory when `from` exists.
  Status Move(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::exists(dir_ / from, ec)) return ec ? Failed("確認", from, ec) : Status::Ok();
    fs::rename(dir_ / from, dir_ / to, ec);
    if (ec) return Failed("名前の変更", from, ec);
    done_.emplace_back(from, to);
    return Status::Ok();
  }

  void Undo() {
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      std::error_code ec;
      fs::rename(dir_ / it->second, dir_ / it->first, ec);
    }
    done_.clear();
  }

 private:
  static Status Failed(const char* what, const std::string& name, const std::error_code& ec) {
    return Status::IoError(name + ": " + what + "できません (" + ec.message() + ")");
  }

  fs::path dir_;
  std::vector<std::pair<std::string, std::string>> done_;
};

std::string SetAsideName(int card) { return CardFileName(card) + ".deleted"; }

}  // namespace

CardDrafts LoadCardDrafts(const MasterRecord& master) {
  CardDrafts drafts;
  const int count = ClampedCardCount(master);
  for (int i = 0; i < count; ++i) {
    const CardDefinition& card = master.cards[i];
    drafts.push_back(
        {i + 1, card.name, card.debitDay, card.accountName, master.cardDebitMonths[i]});
  }
  return drafts;
}

std::string CardCellText(const CardDrafts& drafts, int row, int column) {
  if (row < 1 || row > static_cast<int>(drafts.size())) return {};
  const CardDraft& draft = drafts[row - 1];
  switch (column) {
    case 0:
      return PadLeft(std::to_string(row), kRowNumberWidth);
    case 1:
      return draft.name;
    case 2:
      return draft.debitDay ? PadLeft(std::to_string(*draft.debitDay), kDebitDayWidth) : "";
    case 3:
      return draft.account;
    case 4:
      return draft.debitMonths ? std::to_string(*draft.debitMonths) + kDebitMonthsSuffix : "";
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

void DeleteCardDrafts(CardDrafts* drafts, int firstRow, int lastRow) {
  const int first = std::max(firstRow, 1);
  const int last = std::min(lastRow, static_cast<int>(drafts->size()));
  if (first > last) return;
  drafts->erase(drafts->begin() + (first - 1), drafts->begin() + last);
}

Status StoreCardDefinitions(Session* session, const CardDrafts& drafts) {
  if (drafts.size() > static_cast<size_t>(kCardCount)) {
    return Status::InvalidArgument("カードは15枚までです");
  }
  const int oldCount = ClampedCardCount(session->master);
  const int newCount = static_cast<int>(drafts.size());

  MasterRecord master = session->master;
  std::array<int16_t, kCardCount> counts = session->cardCounts;
  for (int r = 1; r <= newCount; ++r) {
    const CardDraft& draft = drafts[r - 1];
    CardDefinition& card = master.cards[r - 1];
    card.name = CutToCp932Width(draft.name, kCardNameBytes);
    if (draft.debitDay) card.debitDay = static_cast<int16_t>(*draft.debitDay);
    card.accountName = CutToCp932Width(draft.account, kCardNameBytes);
    master.cardDebitMonths[r - 1] =
        static_cast<int16_t>(draft.debitMonths.value_or(kDefaultDebitMonths));
  }
  master.cardCount = static_cast<int16_t>(newCount);

  // Where each card that was in use goes: its new number, or 0 when it was deleted.
  std::array<int, kCardCount + 1> target{};
  for (int r = 1; r <= newCount; ++r) {
    const int origin = drafts[r - 1].origin;
    if (origin >= 1 && origin <= oldCount) target[origin] = r;
  }
  bool renumbered = false;
  for (int card = 1; card <= oldCount; ++card) renumbered = renumbered || target[card] != card;

  FileMoves moves(session->dataDir);
  if (renumbered) {
    // Deleted cards' files first go aside, so that no rename below replaces a file; then the
    // remaining cards move down to their new numbers in ascending order, each into a number
    // whose own file has already moved or gone aside.
    for (int card = 1; card <= oldCount; ++card) {
      if (target[card] != 0) continue;
      if (Status s = moves.Move(CardFileName(card), SetAsideName(card)); !s.ok()) {
        moves.Undo();
        return s;
      }
    }
    for (int card = 1; card <= oldCount; ++card) {
      if (target[card] == 0 || target[card] == card) continue;
      if (Status s = moves.Move(CardFileName(card), CardFileName(target[card])); !s.ok()) {
        moves.Undo();
        return s;
      }
    }
    counts = {};
    for (int card = 1; card <= kCardCount; ++card) {
      if (card > oldCount) {
        counts[card - 1] = session->cardCounts[card - 1];
      } else if (target[card] != 0) {
        counts[target[card] - 1] = session->cardCounts[card - 1];
      }
    }
  }

  if (Status s = SaveMasterRecord(session->dataDir, master); !s.ok()) {
    moves.Undo();
    return s;
  }

  session->master = std::move(master);
  session->cardCounts = counts;
  if (renumbered) {
    const int shown = session->shownCard;
    if (shown >= 1 && shown <= oldCount)
      session->shownCard = target[shown] != 0 ? target[shown] : 1;
    for (int card = 1; card <= oldCount; ++card) {
      std::error_code ec;
      if (target[card] == 0) fs::remove(session->dataDir / SetAsideName(card), ec);
    }
  }
  return Status::Ok();
}

}  // namespace mirubo
