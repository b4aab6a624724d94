/*
 * Fills the two read-only debit lists from DebitOutcome values. One list is the upcoming debits
 * from ListUpcomingDebits with each ledger's balance after the debit; the other is a start-up
 * catch-up report, which has no balances. Both go through Fill, which builds the row texts, the
 * per-row warning flags, the summary line, the cursor and the focus request. EditCell turns a row
 * into a place or debit number in the session plus a screen for TakeScreenToOpen to hand out once.
 * The start-up check box is read from and written to the program settings file.
 */
#include "debits/debit_list_model.h"

#include "session/dialogs.h"
#include "session/program_settings.h"
#include "session/session.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

using Result = DebitOutcome::Result;

// Month and day are not zero-padded: March 5 gives "3月5日".
std::string MonthDayText(const Date& date) {
  return std::to_string(date.month) + "月" + std::to_string(date.day) + "日";
}

// "3月5日(水)": the year is the window's own.
std::string RowDateText(const Date& date) {
  return MonthDayText(date) + "(" + DayOfWeekName(date) + ")";
}

// Any result other than kPosted is shown as not debited.
std::string PostedResult(const DebitOutcome& outcome) {
  return outcome.result == Result::kPosted ? "引落済" : "引落できません";
}

}  // namespace

bool UpcomingDebitsAtStartUp(const Session& session) {
  ProgramSettings settings;
  // A settings file that fails to load counts as the setting on; a missing flag defaults to on as
  // well.
  if (!ProgramSettings::Load(session.dataDir, &settings).ok()) return true;
  return settings.Flag(kUpcomingDebitsAtStartUpSetting, true);
}

DebitListModel::DebitListModel(Session& session, Dialogs& dialogs, Kind kind)
    : ListGridModel(kDebitListColumns),
      session_(session),
      dialogs_(dialogs),
      kind_(kind),
      today_(session.TodayDate) {}

const std::string& DebitListModel::Title() const {
  static const std::string upcoming = kUpcomingDebitsCaption;
  static const std::string posted = kPostedDebitsCaption;
  return kind_ == Kind::kUpcoming ? upcoming : posted;
}

const std::array<std::string, kDebitListColumns>& DebitListModel::HeaderTexts() const {
  static const std::array<std::string, kDebitListColumns> upcoming = {
      "No.", "日付", "内容", "金額", "引落先", "引落後の残高", "注意"};
  static const std::array<std::string, kDebitListColumns> posted = {
      "No.", "日付", "内容", "金額", "引落先", "結果", "理由"};
  return kind_ == Kind::kUpcoming ? upcoming : posted;
}

void DebitListModel::OpenUpcoming() {
  showAtStartUp_ = UpcomingDebitsAtStartUp(session_);
  UpcomingDebits list;
  // On failure the message is shown and the list is left empty, but its period still runs from
  // tomorrow to UpcomingDebitsEnd so that the summary has dates.
  if (const Status s = ListUpcomingDebits(session_, &list); !s.ok()) {
    dialogs_.Message("引落予定を調べられませんでした。\n" + s.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kCritical);
    list = UpcomingDebits{};
    list.first = NextDay(today_);
    list.last = UpcomingDebitsEnd(today_, session_.master.closingDay);
  }
  std::vector<DebitOutcome> outcomes;
  std::vector<std::optional<int64_t>> balances;
  // The local list is moved from; balances and outcomes stay parallel by index for Fill.
  for (UpcomingDebit& debit : list.debits) {
    balances.push_back(debit.balanceAfter);
    outcomes.push_back(std::move(debit.outcome));
  }
  Fill(outcomes, balances, PlainDateText(list.first) + "〜" + PlainDateText(list.last));
}

void DebitListModel::ShowPosted(const CatchUpReport& report) {
  // A catch-up report has no balances, so Fill gets one empty optional per outcome and can still
  // index balances[i].
  Fill(report.outcomes, std::vector<std::optional<int64_t>>(report.outcomes.size()),
       PlainDateText(today_) + "の起動");
}

void DebitListModel::Fill(const std::vector<DebitOutcome>& outcomes,
                          const std::vector<std::optional<int64_t>>& balances,
                          const std::string& period) {
  // The copy is kept so that EditCell and DueSoon can reach the outcome of grid row r at index
  // r-1.
  outcomes_ = outcomes;
  rows_.clear();
  warned_.clear();
  int64_t total = 0;
  int warnings = 0;
  for (size_t i = 0; i < outcomes_.size(); ++i) {
    const DebitOutcome& outcome = outcomes_[i];
    std::string last, note;
    bool warned = false;
    if (kind_ == Kind::kUpcoming) {
      // Any non-empty warning marks the row as warned; without a balance the balance column stays
      // blank.
      note = UpcomingWarning(UpcomingDebit{outcome, balances[i]});
      warned = !note.empty();
      if (balances[i]) last = TotalText(*balances[i]);
    } else {
      last = PostedResult(outcome);
      note = outcome.why;
      warned = outcome.result != Result::kPosted;
    }
    // Only kPosted outcomes count toward the total, in the upcoming list as well; for example
    // 300+5000+1200+1200+5000 gives 12,700, with a refused row left out.
    if (outcome.result == Result::kPosted) total += outcome.amount;
    if (warned) ++warnings;
    // The posted list shows the date the debit was entered, the upcoming list the date it falls
    // due.
    const Date& shown = kind_ == Kind::kPosted ? outcome.entered : outcome.due;
    rows_.push_back({std::to_string(i + 1), RowDateText(shown), DebitOutcomeWhat(outcome),
                     AmountText(outcome.amount), DebitOutcomeTarget(outcome), last, note});
    warned_.push_back(warned);
  }
  summary_ = period + "　" + TotalText(RowCount()) + "件　" +
             (kind_ == Kind::kUpcoming ? "引落予定 " : "引落済 ") + TotalText(total) + "円";
  if (warnings > 0) {
    summary_ += "　" + std::string(kind_ == Kind::kUpcoming ? "注意 " : "引落できません ") +
                TotalText(warnings) + "件";
  }
  // GridRows is at least 1, so an empty list still has a blank row for the cursor.
  cursor_.SetRows(GridRows());
  cursor_.ShowCell(1, 1);
  focus_.Request(kFocusGrid);
}

bool DebitListModel::DueSoon() const {
  // The limit is today plus kUpcomingDaysAtStartUp days and is inclusive: from March 1 it is March
  // 8, so a debit on the 9th is not due soon.
  Date limit = today_;
  for (int i = 0; i < kUpcomingDaysAtStartUp; ++i) limit = NextDay(limit);
  for (const DebitOutcome& outcome : outcomes_) {
    if (outcome.due <= limit) return true;
  }
  return false;
}

void DebitListModel::SetShowAtStartUp(bool on) {
  // An unchanged value returns before anything is loaded or written.
  if (on == showAtStartUp_) return;
  ProgramSettings settings;
  Status s = ProgramSettings::Load(session_.dataDir, &settings);
  if (s.ok()) {
    settings.SetFlag(kUpcomingDebitsAtStartUpSetting, on);
    bool written = false;
    s = CommitSessionChange(session_, settings.Change(session_.dataDir), &written);
  }
  // A failed load or commit shows the message and leaves showAtStartUp_ as it was, so the box goes
  // on showing the old setting.
  if (!s.ok()) {
    dialogs_.Message("設定を保存できませんでした。\n" + s.message(), "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kExclamation);
    return;
  }
  showAtStartUp_ = on;
}

bool DebitListModel::Warned(int row) const {
  // Row 0 (the header), the blank row and anything out of range give false.
  return row >= 1 && row <= RowCount() && warned_[static_cast<size_t>(row - 1)];
}

const std::string& DebitListModel::GridText(int row, int column) const {
  return KeptGridText(HeaderTexts(), rows_, row, column);
}

void DebitListModel::EditCell(int row, int column) {
  // The cursor moves even onto the blank row; only rows that hold data open a screen.
  cursor_.MoveTo(row, column);
  if (row < 1 || row > RowCount()) return;
  const DebitOutcome& outcome = outcomes_[static_cast<size_t>(row - 1)];
  // A card purchase opens the card screen at the purchase's number, due date and row; any other
  // outcome hands the debit's number to the debit editor.
  if (outcome.source == DebitOutcome::Source::kCard) {
    session_.placeToOpen = LedgerPlace{LedgerKind::kCard, outcome.number, outcome.due, outcome.row};
    screenToOpen_ = ScreenId::kCardPurchases;
  } else {
    session_.debitToOpen = outcome.number;
    screenToOpen_ = ScreenId::kDebits;
  }
}

std::optional<ScreenId> DebitListModel::TakeScreenToOpen() {
  // The screen is cleared as it is returned, so a second call gives nothing until EditCell runs
  // again.
  std::optional<ScreenId> screen = screenToOpen_;
  screenToOpen_.reset();
  return screen;
}

}  // namespace mirubo
