#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/session.h"
#include "storage/date.h"
#include "storage/file_change.h"
#include "storage/status.h"

namespace mirubo {

// No data set was kept before this year: a last start before it is damage or a clock that was
// wrong, and catching up from it would post decades of debits.
inline constexpr int kFirstLedgerYear = 1980;

// The minor item of a card debit entry: the card name blank-filled to 12 characters, its first
// six characters, then "引落" ("VISA  引落").
std::string CardDebitMinorItem(std::string_view cardName);

// What became of one debit that fell due on a day of a catch-up (or of the preview that runs the
// catch-up ahead, PreviewDueDebits).
struct DebitOutcome {
  enum class Source { kAutomatic, kCard };
  enum class Result {
    kPosted,      // 引落済: the cash line or account entry is made
    kRefused,     // not made: a full account, or no cash day with room
    kNoAccount,   // not made: no account has the name it is paid from
    kCountSpent,  // not made: an automatic debit whose postings ran out earlier in the same run
  };
  Source source = Source::kAutomatic;
  int number = 0;  // the automatic debit's slot (1..20), or the card (1..15)
  int row = 0;     // the card purchase's entry (1..999); 0 for an automatic debit
  Date due;        // the day it falls due
  Date entered;    // the day its line is dated: a cash debit passes over full days
  std::string majorItem;
  std::string middleItem;
  std::string cardName;  // the card's, for a card purchase
  int32_t amount = 0;
  int account = 0;     // the account it is paid from (1..15), 0 for the cash book or none
  bool cash = false;   // paid from the cash book
  std::string target;  // the target as the debit or the card names it
  Result result = Result::kPosted;
  std::string why;          // the reason it was not made
  bool lastPosting = false;  // an automatic debit's count runs out with it
};

// What a catch-up did: how many postings it made (cash lines and account entries), what became of
// each debit due (outcomes, in the order the days were processed) and, for the user, one line for
// each posting that was not made.
struct CatchUpReport {
  int posted = 0;
  std::vector<DebitOutcome> outcomes;
  std::vector<std::string> refused;
  // Whether the postings (and the new last start) are in the files: a failure after this was
  // set leaves them written.
  bool written = false;
};

// "1997年3月5日 自動引落 住居/家賃 80,000円 → みずほ: REASON": the line of a posting not made.
std::string RefusedLine(const DebitOutcome& outcome);
// "自動引落 住居/家賃" or "カード VISA 食費/外食": what the debit is.
std::string DebitOutcomeWhat(const DebitOutcome& outcome);
// What the target reads as to the user: "現金" for the cash book, else the name it is paid from.
std::string DebitOutcomeTarget(const DebitOutcome& outcome);

// Posts the automatic debits due on `date` (cash lines or account entries) into `change` and
// counts down their remaining postings. A posting a full account refuses is skipped and not
// counted down; the others still run and the result is Refused. Any other failure stops at that
// debit.
// `report`, when given, counts what was made and lists what was refused.
Status PostScheduledDebits(Session* session, FileChange* change, const Date& date,
                           CatchUpReport* report = nullptr);

// The first day the catch-up processes after the stored last start: the next day by the
// day-stepping rule, also for a stored date that is no real date (day 0 moves on to day 1, 31
// April to 1 May, a month outside 1 to 12 to January of its year or of the next).
Date FirstDayAfterLastStart(const Date& lastStart);

// The stored last start when it lies before kFirstLedgerYear (and is not the mark of a new
// installation): start-up asks the user before catching up from it.
std::optional<Date> EarlyLastStart(const MasterRecord& master);

// What the catch-up does with a last start before kFirstLedgerYear.
enum class EarlyLastStartChoice { kRefuse, kPostFromIt, kStartFromToday };

// The days a catch-up from the stored last start to `today` covers, first to last (the first may
// lie after today: nothing to catch up).
struct CatchUpDays {
  Date first;
  Date last;
};
CatchUpDays CatchUpDaysFor(const MasterRecord& master, const Date& today);

// The card purchases debited within a span of days, found from the card files' slots as they are
// read: start-up, which reads every card file to count its entries, hands each over here, so that
// a card file is read once per start. Only the slots of the purchases due are kept.
class DueCardPurchases {
 public:
  // A purchase due, in the order the day-by-day rule posts them: by debit date, within a day by
  // card, then by file order.
  struct Due {
    int32_t key;  // DateKey of its debit date
    int card;     // 1..15
    int slot;     // 0-based
    size_t kept;  // where its slot's bytes are kept
  };

  explicit DueCardPurchases(const CatchUpDays& days) : days_(days) {}
  const CatchUpDays& days() const { return days_; }

  // Looks through the first `count` purchase slots of card n (1..15), as stored. Cards are added
  // in ascending order, then put in posting order once.
  void AddCard(int n, const uint8_t* slots, int count);
  void PutInPostingOrder();
  // Reads and adds every card of the session, by its counts, and puts them in posting order.
  Status ReadCards(const Session& session);

  const std::vector<Due>& due() const { return due_; }
  // What posting a purchase takes from its stored line: its items and amount, decoded as the
  // card file reads them; the other fields are left as stored.
  struct Purchase {
    std::string majorItem;
    std::string middleItem;
    int32_t amount = 0;
  };
  Purchase Decode(const Due& purchase) const;

 private:
  CatchUpDays days_;
  std::vector<Due> due_;
  std::vector<uint8_t> kept_;
};

// The start-up catch-up: every day after the last start up to session->TodayDate, automatic then
// card debits, then the last-start date becomes today. Every write is gathered into `change`,
// the new master record included; nothing is written. *masterChanged tells whether the master
// record changed (last-start date, remaining counts). Ok: the change is complete. Refused: the
// change is complete but postings were not made (a full account, a cash book without room, a
// debit or card paid from no account by its name), or nothing was posted because today lies
// before the last start (the last start is kept); the message is for the user. Any other failure
// (a file that cannot be read) leaves *session as it was and *change empty.
// *report, when given, tells what the change posts and what was refused (empty on a failure).
// `cards`, when given and for the days this catch-up covers, are the purchases due as start-up
// found them; otherwise the card files are read here.
Status PostDueDebits(Session* session, FileChange* change, bool* masterChanged,
                     EarlyLastStartChoice early = EarlyLastStartChoice::kRefuse,
                     CatchUpReport* report = nullptr, const DueCardPurchases* cards = nullptr);

// What the catch-up will do with the days after the last start up to `until`, left unwritten: the
// very catch-up run on a copy of the session, its writes gathered and thrown away, so that dates,
// targets and refusals are decided by the one rule. A last start that marks a new installation or
// lies before kFirstLedgerYear previews from the day after today, as start-up then posts nothing
// before it. The outcomes also list the days an automatic debit falls due after its count ran out
// within the preview (kCountSpent). A file that cannot be read fails and leaves *report empty.
Status PreviewDueDebits(const Session& session, const Date& until, CatchUpReport* report);
// Whether `status`, as PostDueDebits returned it with `report`, says nothing beyond the postings
// it refused, which the report lists one by one.
bool SaysOnlyRefusals(const Status& status, const CatchUpReport& report);

// The first day PreviewDueDebits looks at.
Date PreviewFirstDay(const MasterRecord& master, const Date& today);

}  // namespace mirubo
