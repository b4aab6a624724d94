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

// What a catch-up did: how many postings it made (cash lines and account entries) and one line
// for each posting a full account or a full run of cash days refused.
struct CatchUpReport {
  int posted = 0;
  std::vector<std::string> refused;
  // Whether the postings (and the new last start) are in the files: a failure after this was
  // set leaves them written.
  bool written = false;
};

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
  CardRecord Decode(const Due& purchase) const;

 private:
  CatchUpDays days_;
  std::vector<Due> due_;
  std::vector<uint8_t> kept_;
};

// The start-up catch-up: every day after the last start up to session->TodayDate, automatic then
// card debits, then the last-start date becomes today. Every write is gathered into `change`,
// the new master record included; nothing is written. *masterChanged tells whether the master
// record changed (last-start date, remaining counts). Ok: the change is complete. Refused: the
// change is complete but postings to full accounts were skipped, or nothing was posted because
// today lies before the last start (the last start is kept); the message is for the user. Any
// other failure (a file that cannot be read) leaves *session as it was and *change empty.
// *report, when given, tells what the change posts and what was refused (empty on a failure).
// `cards`, when given and for the days this catch-up covers, are the purchases due as start-up
// found them; otherwise the card files are read here.
Status PostDueDebits(Session* session, FileChange* change, bool* masterChanged,
                     EarlyLastStartChoice early = EarlyLastStartChoice::kRefuse,
                     CatchUpReport* report = nullptr, const DueCardPurchases* cards = nullptr);

}  // namespace mirubo
