/*
 * Turns a read statement into an import preview for one target ledger, then writes the preview's
 * ticked rows into that ledger. BuildImportPreview searches every ledger once, by date. From each
 * hit it learns the items last given to each folded minor-item text and to each word, and it
 * gathers the target's own lines by folded text and amount for the duplicate check. Each statement
 * row then takes items from the file, the same text or a shared word. PlanImport stages all writes
 * into a FileChange. CommitImport commits that change as one named session step and only then
 * updates the session's line counts. ImportPreviewText renders a preview as tab-separated text.
 */
#include "import/statement_import.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "accounts/account_file.h"
#include "cards/card_closing_days.h"
#include "cards/card_file.h"
#include "search/ledger_search.h"
#include "search/search_text.h"
#include "session/undo.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/month_file.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// Counts days since 1970-01-01 through chrono sys_days, so a subtraction counts days across month
// and year ends: 2026/11/30 and 2026/12/1 are 1 apart.
int DayNumber(const Date& date) {
  using namespace std::chrono;
  return static_cast<int>(
      sys_days{year{date.year} / month{static_cast<unsigned>(date.month)} /
               day{static_cast<unsigned>(date.day)}}
          .time_since_epoch()
          .count());
}

// Card lines keep their text in the name field, other ledgers in the minor-item field, so the cut
// width follows the target.
size_t MinorWidth(const ImportTarget& target) {
  return target.kind == LedgerKind::kCard ? kNameFieldBytes : kMinorItemFieldBytes;
}

std::string IsoDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// The words of a folded text: runs of characters between blanks and ASCII punctuation, of two
// characters or more.
std::vector<std::string> WordsOf(const std::string& folded) {
  // Non-ASCII bytes always join the current word, so Japanese text without blanks or ASCII
  // punctuation is a single word. CharCount measures the two-character minimum in characters, not
  // bytes.
  std::vector<std::string> words;
  std::string word;
  const auto flush = [&] {
    if (CharCount(word) >= 2) words.push_back(word);
    word.clear();
  };
  for (char c : folded) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80 && !std::isalnum(u)) {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  return words;
}

struct Items {
  Date date;
  std::string major;
  std::string middle;
};

// The items the household last gave each store text and each word, from its ledgers.
class ItemHistory {
 public:
  // Hits lacking a major or a minor item teach nothing. A hit is stored both under its whole
  // folded text and under each of its words.
  void Add(const SearchResult& result, const SearchHit& hit, SearchTextFolder* folder) {
    if (result.MajorItem(hit).empty() || result.MinorItem(hit).empty()) return;
    const std::string& folded = folder->Fold(result.MinorItem(hit));
    const Items items{hit.date, result.MajorItem(hit), result.MiddleItem(hit)};
    Keep(&byText_[folded], items);
    for (const std::string& word : WordsOf(folded)) Keep(&byWord_[word], items);
  }

  const Items* SameText(const std::string& folded) const {
    const auto it = byText_.find(folded);
    return it == byText_.end() ? nullptr : &it->second;
  }

  // Among the row's words, the stored entry with the latest date wins. On equal dates the first
  // word found stays, because the comparison is strict.
  const Items* SameWords(const std::string& folded) const {
    const Items* best = nullptr;
    for (const std::string& word : WordsOf(folded)) {
      const auto it = byWord_.find(word);
      if (it != byWord_.end() && (!best || it->second.date > best->date)) best = &it->second;
    }
    return best;
  }

 private:
  static void Keep(Items* kept, const Items& items) {
    // An empty major marks an unset slot, since Add never stores one. A new entry replaces the
    // kept one unless it is older, so on equal dates the one added later wins.
    if (kept->major.empty() || !(items.date < kept->date)) *kept = items;
  }
  std::unordered_map<std::string, Items> byText_;
  std::unordered_map<std::string, Items> byWord_;
};

// Whether the household's categories hold the major item and, when given, its middle item.
bool KnownItems(const MasterRecord& master, const std::string& major, const std::string& middle) {
  for (int i = 0; i < kMajorCount; ++i) {
    if (major.empty() || master.majorNames[i] != major) continue;
    if (middle.empty()) return true;
    for (int j = 0; j < kMiddleCount; ++j) {
      if (master.middleNames[i][j] == middle) return true;
    }
  }
  return false;
}

// The ledger lines of the target, by text and amount, for the duplicate check.
struct LedgerLine {
  // day is a DayNumber. used is set once a statement row has claimed this line.
  int day = 0;
  bool used = false;
};
using LineKey = std::pair<std::string, int64_t>;

int64_t SignedAmount(const SearchHit& hit) { return hit.income - hit.expense; }

// An ID counts as already imported only for the same target and the same date, so the same ID on
// another ledger or date is new. Keys are tab-separated, one per line in the imported-IDs file.
std::string IdKey(const ImportTarget& target, const Date& date, const std::string& id) {
  return ImportTargetWord(target) + '\t' + std::to_string(DateKey(date)) + '\t' + id;
}

// A missing file means no IDs. Empty lines are skipped, and the last line may lack its newline.
Status ReadImportedIds(const FileChange& files, std::vector<std::string>* keys) {
  keys->clear();
  if (!files.Exists(kImportedIdsFileName)) return Status::Ok();
  const std::vector<uint8_t>* bytes = nullptr;
  if (Status s = files.View(kImportedIdsFileName, &bytes); !s.ok()) return s;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) keys->emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return Status::Ok();
}

// A pay month after the purchase month falls in the same year, otherwise in the next year. The
// debit day is clamped to that month's length. Example: a purchase on 2026/12/1 with pay month 1
// and debit day 31 gives 2027/1/31; with pay month 2 it gives 2027/2/28.
Date StatementDebitDate(const Date& purchase, int payMonth, int debitDay) {
  const int year = payMonth > purchase.month ? purchase.year : purchase.year + 1;
  return Date{year, payMonth, std::clamp(debitDay, 1, DaysInMonth(year, payMonth))};
}

// Cash always counts as named. An account or card counts as named only when its name is not blank
// after trimming. target.number must be at least 1 for the index.
bool NamedLedger(const MasterRecord& master, const ImportTarget& target) {
  if (target.kind == LedgerKind::kCash) return true;
  const std::string& name = target.kind == LedgerKind::kAccount
                                ? master.accountNames[target.number - 1]
                                : master.cards[target.number - 1].name;
  return !Trim(name).empty();
}

}  // namespace

// Accepts "cash", or "kouza" or "card" followed only by decimal digits that ParseNumberInRange
// accepts between 1 and kAccountCount, a bound used for cards too. "card2" gives card 2, while
// "kouza", "kouza1a" and "cash1" give nullopt.
std::optional<ImportTarget> ParseImportTarget(std::string_view text) {
  if (text == "cash") return ImportTarget{LedgerKind::kCash, 0};
  for (const auto& [word, kind] : {std::pair{std::string_view("kouza"), LedgerKind::kAccount},
                                   std::pair{std::string_view("card"), LedgerKind::kCard}}) {
    if (text.substr(0, word.size()) != word) continue;
    const std::string_view digits = text.substr(word.size());
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
          return c >= '0' && c <= '9';
        })) {
      return std::nullopt;
    }
    const std::optional<int> n = ParseNumberInRange(digits, 1, kAccountCount);
    if (!n) return std::nullopt;
    return ImportTarget{kind, *n};
  }
  return std::nullopt;
}

// This word is also the first field of every IdKey, so changing it would make earlier imported IDs
// stop matching.
std::string ImportTargetWord(const ImportTarget& target) {
  switch (target.kind) {
    case LedgerKind::kCash:
      return "cash";
    case LedgerKind::kAccount:
      return "kouza" + std::to_string(target.number);
    case LedgerKind::kCard:
      break;
  }
  return "card" + std::to_string(target.number);
}

Status BuildImportPreview(const ImportSource& source, const Statement& statement,
                          const ImportTarget& target, ImportPreview* preview) {
  const MasterRecord& master = *source.master;
  // An unnamed account or card is refused before any file is read.
  if (!NamedLedger(master, target)) {
    return Status::Refused(std::string(target.kind == LedgerKind::kAccount ? "口座" : "カード") +
                           std::to_string(target.number) + " は名前がなく、使われていません");
  }
  SearchResult history;
  SearchQuery everything;
  // An empty query with date order returns every ledger line oldest first, which is the order
  // ItemHistory learns in.
  everything.order = SearchOrder::kByDate;
  if (Status s = SearchLedgers(source, everything, &history); !s.ok()) return s;
  const FileChange files(source.dir);
  CardClosingDays closing{};
  // Closing days are read only for a card target; for other targets closing stays zeroed and
  // unused.
  if (target.kind == LedgerKind::kCard) {
    if (Status s = ReadCardClosingDays(files, &closing); !s.ok()) return s;
  }
  std::vector<std::string> id_list;
  if (Status s = ReadImportedIds(files, &id_list); !s.ok()) return s;
  const std::unordered_set<std::string> ids(id_list.begin(), id_list.end());

  SearchTextFolder folder;
  ItemHistory items;
  std::map<LineKey, std::vector<LedgerLine>> lines;
  const LedgerRef target_ref{target.kind, target.number};
  for (const SearchHit& hit : history.hits) {
    items.Add(history, hit, &folder);
    // Only the target's own lines take part in the duplicate check, and lines without a date are
    // skipped.
    if (hit.ledger == target_ref && hit.date != Date{}) {
      lines[{folder.Fold(history.MinorItem(hit)), SignedAmount(hit)}].push_back(
          {DayNumber(hit.date)});
    }
  }

  *preview = ImportPreview{};
  preview->target = target;
  preview->targetName = LedgerNameOf(master, target_ref);
  preview->presetName = statement.presetName;
  preview->statementTotalOut = statement.totalOut;
  preview->statementTotalIn = statement.totalIn;
  preview->unreadable = statement.unreadable;
  preview->rows.reserve(statement.rows.size());
  const size_t width = MinorWidth(target);
  for (const StatementRow& in : statement.rows) {
    ImportRow row;
    row.fileRow = in.fileRow;
    row.date = in.date;
    row.text = in.text;
    row.amount = in.amount;
    row.id = in.id;
    // The text is cut to the field width before folding, so it compares as a written line would
    // read back.
    row.minorItem = CutToCp932Width(in.text, width);
    const std::string& folded = folder.Fold(row.minorItem);
    // Items come first from the file, when the household's categories know them; then from a line
    // with the same folded text; then from the newest line sharing a word. A row matching none
    // keeps ItemSource::kNone.
    if (KnownItems(master, in.majorItem, in.middleItem)) {
      row.majorItem = in.majorItem;
      row.middleItem = in.middleItem;
      row.source = ItemSource::kFile;
    } else if (const Items* same = items.SameText(folded)) {
      row.majorItem = same->major;
      row.middleItem = same->middle;
      row.source = ItemSource::kSameStore;
    } else if (const Items* near = items.SameWords(folded)) {
      row.majorItem = near->major;
      row.middleItem = near->middle;
      row.source = ItemSource::kSameWords;
    }
    // A kept ID marks the row at once. A row whose ID is not kept still goes through the
    // text-and-amount check.
    if (!row.id.empty() && ids.count(IdKey(target, row.date, row.id))) {
      row.duplicate = true;
    } else if (auto it = lines.find({folded, row.amount}); it != lines.end()) {
      // Each ledger line stands for one row only: two identical purchases in the file meet
      // two lines before both are taken as already there.
      const int day = DayNumber(row.date);
      for (LedgerLine& line : it->second) {
        // A line matches when it lies within kDuplicateDays of the row's date either way.
        if (!line.used && std::abs(line.day - day) <= kDuplicateDays) {
          line.used = true;
          row.duplicate = true;
          break;
        }
      }
    }
    // Duplicates start unticked, and every other row starts ticked.
    row.ticked = !row.duplicate;
    if (target.kind == LedgerKind::kCard) {
      const int index = target.number - 1;
      // The debit date comes from the card's closing rules. The statement's own pay month is kept
      // only where it gives a different date, for the preview to offer instead.
      row.debitDate = ComputeClosingDebitDate(row.date, master, index, closing[index]);
      if (in.payMonth != 0) {
        const Date stated = StatementDebitDate(row.date, in.payMonth, master.cards[index].debitDay);
        if (stated != row.debitDate) row.statementDebitDate = stated;
      }
    }
    preview->rows.push_back(std::move(row));
  }
  return Status::Ok();
}

ImportTotals TickedTotals(const ImportPreview& preview) {
  ImportTotals totals;
  for (const ImportRow& row : preview.rows) {
    if (!row.ticked) continue;
    ++totals.rows;
    (row.amount > 0 ? totals.in : totals.out) += std::abs(row.amount);
  }
  return totals;
}

Status PlanImport(const ImportSource& source, const ImportPreview& preview, FileChange* change,
                  ImportOutcome* outcome) {
  *outcome = ImportOutcome{};
  // The plan works on copies of the counts; the session's own counts change only in CommitImport
  // after the commit succeeds.
  outcome->accountCounts = source.accountCounts;
  outcome->cardCounts = source.cardCounts;
  const ImportTarget& target = preview.target;
  const auto refuse = [outcome](const ImportRow& row, const std::string& why) {
    outcome->refused.push_back(std::to_string(row.fileRow) + "行目: " + why);
  };
  std::string ids;
  const auto imported = [&](const ImportRow& row) {
    ++outcome->imported;
    if (!row.id.empty()) ids += IdKey(target, row.date, row.id) + '\n';
  };
  std::vector<const ImportRow*> rows;
  for (const ImportRow& row : preview.rows) {
    if (!row.ticked) continue;
    const int64_t magnitude = std::abs(row.amount);
    // Amounts are stored as int32, so a larger magnitude is refused for that row while the rest go
    // on.
    if (magnitude > std::numeric_limits<int32_t>::max()) {
      refuse(row, "金額が大きすぎます");
      continue;
    }
    rows.push_back(&row);
  }
  if (target.kind == LedgerKind::kCash) {
    // Day by day: the day's own lines first, then the rows of that date up to 30 lines.
    for (size_t i = 0; i < rows.size();) {
      const Date date = rows[i]->date;
      DayRecord day;
      if (Status s = ReadDayRecord(*change, date, &day); !s.ok()) return s;
      const int16_t before = day.entryCount;
      for (; i < rows.size() && rows[i]->date == date; ++i) {
        const ImportRow& row = *rows[i];
        // Existing lines count against kMaxDayEntries. A full day refuses each remaining row of
        // that date, but later dates still import.
        if (day.entryCount >= kMaxDayEntries) {
          refuse(row, IsoDate(date) + " の現金は30件までしか入力できません");
          continue;
        }
        CashEntry& entry = day.entries[day.entryCount++];
        entry = CashEntry{row.majorItem, row.middleItem, row.minorItem,
                          static_cast<int32_t>(row.amount > 0 ? row.amount : 0),
                          static_cast<int32_t>(row.amount < 0 ? -row.amount : 0)};
        imported(row);
      }
      // A day that gained no lines is not rewritten.
      if (day.entryCount != before) {
        if (Status s = WriteDayRecord(change, date, day); !s.ok()) return s;
      }
    }
  } else if (target.kind == LedgerKind::kAccount) {
    int16_t* count = &outcome->accountCounts[target.number - 1];
    for (const ImportRow* row : rows) {
      if (AccountIsFull(*count)) {
        refuse(*row, AccountFileName(target.number) + " は999件までしか入力できません");
        continue;
      }
      AccountRecord record{PlainDateText(row->date), row->majorItem, row->middleItem,
                           row->minorItem,
                           static_cast<int32_t>(row->amount > 0 ? row->amount : 0),
                           static_cast<int32_t>(row->amount < 0 ? -row->amount : 0), 0};
      if (Status s = AppendAccountRecord(change, target.number, count, std::move(record));
          !s.ok()) {
        return s;
      }
      imported(*row);
    }
  } else {
    int16_t* count = &outcome->cardCounts[target.number - 1];
    // A count outside 0..kMaxLedgerEntries is reported as corruption before any record number is
    // derived from it.
    if (*count < 0 || *count > kMaxLedgerEntries) {
      return Status::Corrupt(CardFileName(target.number) + ": 件数 " + std::to_string(*count));
    }
    for (const ImportRow* row : rows) {
      if (*count >= kMaxLedgerEntries) {
        refuse(*row, CardFileName(target.number) + " は999件までしか入力できません");
        continue;
      }
      // The statement's debit date is used only when the preview asks for it and the row has one;
      // otherwise the computed date is used.
      const Date debit = preview.useStatementDebitDates && row->statementDebitDate
                             ? *row->statementDebitDate
                             : row->debitDate;
      const CardRecord record{PlainDateText(row->date), row->majorItem, row->middleItem,
                              row->minorItem, static_cast<int32_t>(-row->amount),
                              PlainDateText(debit)};
      // Records are numbered from 1, so the next record after count lines is count + 1.
      if (Status s = WriteCardRecord(change, target.number, *count + 1, record); !s.ok()) return s;
      ++*count;
      imported(*row);
    }
    CardRecord end;
    end.majorItem = "EOF";
    // After the last record written, an EOF record ends the card file. It is written only when at
    // least one row went in.
    if (outcome->imported > 0) {
      if (Status s = WriteCardRecord(change, target.number, *count + 1, end); !s.ok()) return s;
    }
  }
  // New keys are appended at the file's current size, so earlier keys stay.
  if (!ids.empty()) {
    uint64_t size = 0;
    if (change->Exists(kImportedIdsFileName)) {
      if (Status s = change->FileSize(kImportedIdsFileName, &size); !s.ok()) return s;
    }
    change->WriteAt(kImportedIdsFileName, size, std::vector<uint8_t>(ids.begin(), ids.end()));
  }
  return Status::Ok();
}

Status CommitImport(Session* session, const ImportPreview& preview, ImportOutcome* outcome) {
  FileChange change(session->dataDir);
  if (Status s = PlanImport(SearchSourceOf(*session), preview, &change, outcome); !s.ok()) {
    return s;
  }
  // With nothing imported, the staged change is dropped unwritten. The outcome still lists any
  // refused rows.
  if (outcome->imported == 0) return Status::Refused("取り込む行がありません。何も書いていません");
  const std::string name =
      "明細の取り込み " + LedgerNameOf(session->master, {preview.target.kind, preview.target.number}) +
      " " + std::to_string(outcome->imported) + "件";
  if (Status s = CommitSessionStep(*session, change, name, &outcome->written); !s.ok()) return s;
  // The counts are updated only once the commit has succeeded, so a failed commit leaves the
  // session as it was.
  session->accountCounts = outcome->accountCounts;
  session->cardCounts = outcome->cardCounts;
  return Status::Ok();
}

std::string ImportPreviewText(const ImportPreview& preview) {
  // Builds a header line, a column line with a debit-date column only for cards, and one line per
  // row. Then come the ticked totals, the file's own totals when it has them (a missing side shown
  // as 0), counts of duplicates and rows without items, and the unreadable rows.
  std::string text = "明細: " + preview.presetName + "\t取り込み先: " + preview.targetName + "\n";
  const bool card = preview.target.kind == LedgerKind::kCard;
  text += std::string("行\t日付\t内容\t入金\t出金\t大項目\t中項目\t小項目\t") +
          (card ? "引落日\t" : "") + "印\n";
  int duplicates = 0, unsorted = 0;
  for (const ImportRow& row : preview.rows) {
    std::string marks;
    if (row.duplicate) {
      marks = "重複";
      ++duplicates;
    } else if (row.source == ItemSource::kNone) {
      marks = "項目なし";
      ++unsorted;
    }
    if (row.statementDebitDate) {
      if (!marks.empty()) marks += ' ';
      marks += "明細の引落日 " + IsoDate(*row.statementDebitDate);
    }
    text += std::to_string(row.fileRow) + '\t' + IsoDate(row.date) + '\t' + row.text + '\t' +
            (row.amount > 0 ? TotalText(row.amount) : "") + '\t' +
            (row.amount < 0 ? TotalText(-row.amount) : "") + '\t' + row.majorItem + '\t' +
            row.middleItem + '\t' + row.minorItem + '\t' +
            (card ? IsoDate(row.debitDate) + '\t' : "") + marks + '\n';
  }
  const ImportTotals totals = TickedTotals(preview);
  text += "取り込む " + std::to_string(totals.rows) + "件\t入金 " + TotalText(totals.in) +
          "\t出金 " + TotalText(totals.out) + '\n';
  if (preview.statementTotalOut || preview.statementTotalIn) {
    text += "明細の合計:\t入金 " + TotalText(preview.statementTotalIn.value_or(0)) + "\t出金 " +
            TotalText(preview.statementTotalOut.value_or(0)) + '\n';
  }
  if (duplicates > 0) text += "重複 " + std::to_string(duplicates) + "件は取り込みません\n";
  if (unsorted > 0) text += "項目なし " + std::to_string(unsorted) + "件は項目を選んでください\n";
  for (const std::string& line : preview.unreadable) text += line + '\n';
  return text;
}

}  // namespace mirubo
