#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "search/ledger_search.h"
#include "session/focus_request.h"
#include "session/grid_cursor.h"
#include "session/grid_model.h"

// "検索" (Kensaku): the search window over every ledger. The conditions are typed into boxes and
// chosen from lists; the hits fill the grid Grid1 (date, ledger, major, middle, minor, income,
// expense) with their totals below; Enter or a click on a hit opens it in its editor on its day
// and line. The last searches are remembered in their own file and can be run again from List1.
namespace mirubo {

class Dialogs;
struct Session;

inline constexpr int kSearchGridColumns = 8;  // the number column included
// The grid lists the first hits in the chosen order; the count and the totals cover them all.
inline constexpr int kSearchGridRowLimit = 1000;
inline constexpr FocusTarget kFocusSearchText{"txt_kensaku", true};
inline constexpr FocusTarget kFocusSearchFrom{"txt_from", true};
inline constexpr FocusTarget kFocusSearchTo{"txt_to", true};
inline constexpr FocusTarget kFocusSearchAmount{"txt_kingaku", true};

// The boxes as the user left them.
struct SearchForm {
  std::string text;     // txt_kensaku
  std::string from;     // txt_from: eight digits or empty
  std::string to;       // txt_to
  std::string amount;   // txt_kingaku: "1500", "1000〜2000", "1000〜", "〜2000" or empty
  int major = 0;        // Combo1: 0 any, else MajorChoices()[major]
  int middle = 0;       // Combo2: 0 any, else MiddleChoices()[middle]
  int ledger = 0;       // Combo3: 0 any, else LedgerChoices()[ledger]
  SearchOrder order = SearchOrder::kNewestFirst;  // opt_new / opt_date

  friend bool operator==(const SearchForm&, const SearchForm&) = default;
};

// The amount box: an amount, or a range with "〜" or "-" between its ends (an end left out is
// open); commas and blanks are ignored. False for anything else or a start above the end.
bool ParseAmountCondition(const std::string& text, std::optional<int64_t>* min,
                          std::optional<int64_t>* max);
std::string AmountConditionText(const std::optional<int64_t>& min,
                                const std::optional<int64_t>& max);

class SearchModel : public ListGridModel {
 public:
  SearchModel(Session& session, Dialogs& dialogs);

  // Opening the window: the remembered searches and the choice lists, the focus in the text box.
  void Open();

  // cmd_kensaku "検索(&S)" (or Enter in a box): runs the search of `form`. A box that holds no
  // condition is refused with "入力エラー！" and gets the focus. The search is remembered; a
  // history that cannot be written is said once, and the hits are still shown.
  void Search(const SearchForm& form);
  // List1: runs remembered search `index` again, its conditions shown in the boxes.
  void SearchAgain(int index);
  // Combo1 changed: Combo2 lists the chosen major item's middle items.
  void ChooseMajor(const SearchForm& form);

  // ---- the grid ----
  const std::string& GridText(int row, int column) const override;
  // A click or Enter on a hit opens it (PlaceToOpen).
  void EditCell(int row, int column) override;

  // The hit the user chose: the session's placeToOpen is set to it and the window is to close and
  // open the editor (the screen number), handed out once.
  std::optional<ScreenId> TakeScreenToOpen();

  // ---- what the window shows ----
  const SearchForm& Form() const { return form_; }
  const std::vector<std::string>& MajorChoices() const { return majors_; }
  const std::vector<std::string>& MiddleChoices() const { return middles_; }
  const std::vector<std::string>& LedgerChoices() const { return ledgerNames_; }
  const std::vector<std::string>& HistoryCaptions() const { return historyCaptions_; }
  int HitCount() const { return static_cast<int>(result_.hits.size()); }
  // Data rows of Grid1: the hits listed, at least one (blank) row.
  int GridRows() const { return std::max(1, static_cast<int>(rows_.size())); }
  const SearchResult& Result() const { return result_; }
  // lbl_total: "12件　収入 1,000　支出 23,400", empty before the first search; beyond
  // kSearchGridRowLimit hits it says that the grid lists the first of them.
  const std::string& TotalsCaption() const { return totalText_; }
  static const std::array<std::string, kSearchGridColumns>& HeaderTexts();

 private:
  void FillMiddles(int major);
  void Run(const SearchQuery& query);
  SearchForm FormOf(const SearchQuery& query);
  void Refuse(FocusTarget box);

  Session& session_;
  Dialogs& dialogs_;
  SearchForm form_;
  std::vector<std::string> majors_;
  std::vector<std::string> middles_;
  std::vector<std::string> ledgerNames_;
  std::vector<std::optional<LedgerRef>> ledgers_;
  std::vector<SearchQuery> history_;
  std::vector<std::string> historyCaptions_;
  SearchResult result_;
  std::vector<std::array<std::string, kSearchGridColumns>> rows_;
  std::string totalText_;
  std::optional<ScreenId> screenToOpen_;
  bool historyFailureSaid_ = false;
};

}  // namespace mirubo
