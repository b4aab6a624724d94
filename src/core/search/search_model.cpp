/*
 * The search window's model: Open fills the choice lists and reads the remembered searches, Search
 * turns the boxes into a SearchQuery or refuses the first bad box, and Run searches every ledger,
 * lists the first hits in rows_, builds the totals line and records the query in the history file.
 * The choice lists are indexed by the form's combo numbers, with index 0 standing for any. majors_
 * and ledgers_ are fixed by Open, while middles_ follows the chosen major, so Open must come
 * before Search, SearchAgain or ChooseMajor. EditCell hands a hit to the session, and
 * TakeScreenToOpen passes the editor screen out once.
 */
#include "search/search_model.h"

#include <algorithm>
#include <charconv>

#include "search/search_history.h"
#include "session/dialogs.h"
#include "session/session.h"
#include "storage/ledger_date.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

constexpr const char* kAnyChoice = "（すべて）";
constexpr const char* kInputError = "入力エラー！";
// The marks are tried in this order, so the wave dashes win over "-". For example, "-500〜-100"
// splits at "〜" into -500 and -100, and AmountConditionText writes ranges with "〜" so that
// negative ends read back.
constexpr std::string_view kRangeMarks[] = {"〜", "～", "-"};

// Only ASCII commas and blanks are dropped, so "1,500" gives 1500. from_chars takes a leading
// minus but no plus, and an empty text or any other character left over gives nothing.
std::optional<int64_t> ParseAmount(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c != ',' && c != ' ') digits += c;
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

std::string DateBoxText(const std::optional<Date>& date) {
  return date ? std::to_string(DateKey(*date)) : std::string();
}

std::string HitDateText(const Date& date) {
  // A default Date gives an empty cell; otherwise the parts are not zero-padded, so {2007, 1, 5}
  // gives "2007年1月5日".
  if (date == Date{}) return "";
  return std::to_string(date.year) + "年" + std::to_string(date.month) + "月" +
         std::to_string(date.day) + "日";
}

}  // namespace

bool ParseAmountCondition(const std::string& text, std::optional<int64_t>* min,
                          std::optional<int64_t>* max) {
  // Both bounds are cleared first, so an empty box yields true with no bound; on false, a bound
  // may already have been set.
  min->reset();
  max->reset();
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return true;
  for (std::string_view mark : kRangeMarks) {
    // A leading "-" is a minus sign when no other mark follows.
    const size_t at = trimmed.find(mark, mark == "-" ? 1 : 0);
    if (at == std::string::npos) continue;
    const std::string low = Trim(trimmed.substr(0, at));
    const std::string high = Trim(trimmed.substr(at + mark.size()));
    // "〜" alone leaves both ends empty and is refused, while "1000〜" sets only the minimum. For
    // "1,000〜2,000", the mark is found at byte 5, giving low "1,000" → 1000 and high "2,000" →
    // 2000.
    if (low.empty() && high.empty()) return false;
    if (!low.empty() && !(*min = ParseAmount(low))) return false;
    if (!high.empty() && !(*max = ParseAmount(high))) return false;
    // A start above the end fails, as "2000〜1000" does.
    return !(*min && *max && **min > **max);
  }
  *min = ParseAmount(trimmed);
  *max = *min;
  // With no mark, the whole text is one amount used as both min and max, so "-500" gives -500 for
  // each, and "12a" fails.
  return min->has_value();
}

std::string AmountConditionText(const std::optional<int64_t>& min,
                                const std::optional<int64_t>& max) {
  if (!min && !max) return "";
  // Equal ends come back as a single number and a missing end as an empty side, so (nullopt, 2000)
  // gives "〜2000" and ParseAmountCondition reads the text back to the same bounds.
  if (min && max && *min == *max) return std::to_string(*min);
  return (min ? std::to_string(*min) : "") + "〜" + (max ? std::to_string(*max) : "");
}

SearchModel::SearchModel(Session& session, Dialogs& dialogs)
    : ListGridModel(kSearchGridColumns), session_(session), dialogs_(dialogs) {}

const std::array<std::string, kSearchGridColumns>& SearchModel::HeaderTexts() {
  static const std::array<std::string, kSearchGridColumns> headers = {
      "", "日付", "口座", "大項目", "中項目", "小項目", "収入", "支出"};
  return headers;
}

void SearchModel::Open() {
  // Blank major names are skipped, so an index in majors_ need not match the master's index;
  // FillMiddles and FormOf therefore match by name.
  majors_ = {kAnyChoice};
  for (int i = 0; i < kMajorCount; ++i) {
    const std::string name = Trim(session_.master.majorNames[i]);
    if (!name.empty()) majors_.push_back(name);
  }
  FillMiddles(0);
  ledgerNames_ = {kAnyChoice};
  // ledgers_ runs beside ledgerNames_, with index 0 (nullopt) meaning any ledger. Then come cash,
  // every account number whether named or not, and the cards up to the master's card count clamped
  // to 0..kCardCount.
  ledgers_ = {std::nullopt};
  const auto add = [this](LedgerRef ledger) {
    ledgers_.push_back(ledger);
    ledgerNames_.push_back(LedgerNameOf(session_.master, ledger));
  };
  add({LedgerKind::kCash, 0});
  for (int n = 1; n <= kAccountCount; ++n) add({LedgerKind::kAccount, n});
  for (int n = 1; n <= std::clamp<int>(session_.master.cardCount, 0, kCardCount); ++n) {
    add({LedgerKind::kCard, n});
  }
  // A history that cannot be read is reported, and the window still opens.
  if (const Status s = LoadSearchHistory(session_.dataDir, &history_); !s.ok()) {
    dialogs_.Message("前回までの検索を読めませんでした。\n" + s.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
  historyCaptions_.clear();
  for (const SearchQuery& query : history_) {
    historyCaptions_.push_back(SearchCaption(query, session_.master));
  }
  focus_.Request(kFocusSearchText);
}

void SearchModel::FillMiddles(int major) {
  middles_ = {kAnyChoice};
  // Index 0, or one out of range, leaves only the any choice.
  if (major <= 0 || major >= static_cast<int>(majors_.size())) return;
  for (int i = 0; i < kMajorCount; ++i) {
    // The first master major whose trimmed name equals the chosen one supplies the middles; later
    // majors with the same name are not looked at.
    if (Trim(session_.master.majorNames[i]) != majors_[major]) continue;
    for (int j = 0; j < kMiddleCount; ++j) {
      const std::string name = Trim(session_.master.middleNames[i][j]);
      if (!name.empty()) middles_.push_back(name);
    }
    return;
  }
}

void SearchModel::ChooseMajor(const SearchForm& form) {
  form_ = form;
  // The middle choice goes back to any because its list is refilled for the new major.
  form_.middle = 0;
  FillMiddles(form.major);
}

void SearchModel::Refuse(FocusTarget box) {
  dialogs_.Message(kInputError, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  focus_.Request(box);
}

void SearchModel::Search(const SearchForm& form) {
  // The boxes are kept even when one is refused, so the window still shows what was typed.
  form_ = form;
  SearchQuery query;
  query.text = Trim(form.text);
  const auto date = [](const std::string& text, std::optional<Date>* out) {
    // A blank date box sets no bound; any other text must parse as a date or the box is refused.
    if (Trim(text).empty()) return true;
    *out = ParseDateBoxText(text);
    return out->has_value();
  };
  // The checks run in box order and stop at the first failure, whose box takes the focus; a
  // crossed range such as "20070301" to "20070201" goes back to the from box. A refused search is
  // neither run nor remembered.
  if (!date(form.from, &query.from)) return Refuse(kFocusSearchFrom);
  if (!date(form.to, &query.to)) return Refuse(kFocusSearchTo);
  if (query.from && query.to && *query.from > *query.to) return Refuse(kFocusSearchFrom);
  if (!ParseAmountCondition(form.amount, &query.minAmount, &query.maxAmount)) {
    return Refuse(kFocusSearchAmount);
  }
  // Out-of-range indices count as any, and a middle is only taken when a major is. Items are
  // stored by name, not by index.
  if (form.major > 0 && form.major < static_cast<int>(majors_.size())) {
    query.majorItem = majors_[form.major];
    if (form.middle > 0 && form.middle < static_cast<int>(middles_.size())) {
      query.middleItem = middles_[form.middle];
    }
  }
  if (form.ledger > 0 && form.ledger < static_cast<int>(ledgers_.size())) {
    query.ledger = ledgers_[form.ledger];
  }
  query.order = form.order;
  Run(query);
}

void SearchModel::SearchAgain(int index) {
  if (index < 0 || index >= static_cast<int>(history_.size())) return;
  // The query is copied, since Run's RememberSearch reorders history_ and would move the entry out
  // from under a reference.
  const SearchQuery query = history_[index];
  form_ = FormOf(query);
  Run(query);
}

SearchForm SearchModel::FormOf(const SearchQuery& query) {
  SearchForm form;
  form.text = query.text;
  form.from = DateBoxText(query.from);
  form.to = DateBoxText(query.to);
  form.amount = AmountConditionText(query.minAmount, query.maxAmount);
  // Items are found by name, and one no longer in the lists stays at 0, meaning any. With equal
  // names the last index wins, since the loop does not stop.
  for (size_t i = 1; i < majors_.size(); ++i) {
    if (majors_[i] == query.majorItem) form.major = static_cast<int>(i);
  }
  // Refilling middles_ here makes the middle index, and any later Search, refer to the restored
  // major's list.
  FillMiddles(form.major);
  for (size_t i = 1; i < middles_.size(); ++i) {
    if (middles_[i] == query.middleItem) form.middle = static_cast<int>(i);
  }
  for (size_t i = 1; i < ledgers_.size(); ++i) {
    if (ledgers_[i] == query.ledger) form.ledger = static_cast<int>(i);
  }
  form.order = query.order;
  return form;
}

void SearchModel::Run(const SearchQuery& query) {
  const Status searched = SearchLedgers(SearchSourceOf(session_), query, &result_);
  // On failure the grid and totals are emptied, and the query is still remembered below.
  if (!searched.ok()) {
    result_ = SearchResult{};
    dialogs_.Message("検索できませんでした。\n" + searched.message(), "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kCritical);
  }
  rows_.clear();
  // At most kSearchGridRowLimit rows are listed, numbered from 1, while the count and the totals
  // in totalText_ cover every hit.
  const size_t listed = std::min<size_t>(result_.hits.size(), kSearchGridRowLimit);
  rows_.reserve(listed);
  for (size_t i = 0; i < listed; ++i) {
    const SearchHit& hit = result_.hits[i];
    rows_.push_back({std::to_string(i + 1), HitDateText(hit.date), result_.LedgerName(hit),
                     result_.MajorItem(hit), result_.MiddleItem(hit), result_.MinorItem(hit),
                     AmountText(hit.income), AmountText(hit.expense)});
  }
  totalText_ = TotalText(HitCount()) + "件　収入 " + TotalText(result_.incomeTotal) +
               "　支出 " + TotalText(result_.expenseTotal);
  if (listed < result_.hits.size()) totalText_ += "（先頭の" + TotalText(listed) + "件を表示）";
  cursor_.SetRows(GridRows());
  cursor_.ShowCell(1, 1);
  // With no hit, the focus goes back to the text box so another search can be typed.
  focus_.Request(result_.hits.empty() ? kFocusSearchText : kFocusGrid);

  // The query is remembered after the results are listed, so a search that finds nothing or fails
  // still enters the history.
  RememberSearch(query, &history_);
  historyCaptions_.clear();
  for (const SearchQuery& remembered : history_) {
    historyCaptions_.push_back(SearchCaption(remembered, session_.master));
  }
  bool written = false;
  const Status saved =
      CommitSessionChange(session_, SearchHistoryChange(session_.dataDir, history_), &written);
  // A save failure is reported once per model; later failures stay silent while the hits are still
  // shown.
  if (!saved.ok() && !historyFailureSaid_) {
    historyFailureSaid_ = true;
    dialogs_.Message("検索を記録できませんでした。\n" + saved.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
}

const std::string& SearchModel::GridText(int row, int column) const {
  return KeptGridText(HeaderTexts(), rows_, row, column);
}

void SearchModel::EditCell(int row, int column) {
  cursor_.MoveTo(row, column);
  // The cursor moves for any cell, but only a listed hit row opens something; the header row, the
  // blank row shown when nothing was found, and rows past the list do nothing. Row r is hit r - 1,
  // since rows_ was built in hit order.
  if (row < 1 || row > static_cast<int>(rows_.size())) return;
  const SearchHit& hit = result_.hits[row - 1];
  session_.placeToOpen = LedgerPlace{hit.ledger.kind, hit.ledger.number, hit.date, hit.row};
  switch (hit.ledger.kind) {
    case LedgerKind::kCash:
      screenToOpen_ = ScreenId::kCashEditor;
      break;
    case LedgerKind::kAccount:
      screenToOpen_ = ScreenId::kAccountEditor;
      break;
    case LedgerKind::kCard:
      screenToOpen_ = ScreenId::kCardPurchases;
      break;
  }
}

std::optional<ScreenId> SearchModel::TakeScreenToOpen() {
  // The screen is cleared on taking, so one choice opens one editor.
  std::optional<ScreenId> screen = screenToOpen_;
  screenToOpen_.reset();
  return screen;
}

}  // namespace mirubo
