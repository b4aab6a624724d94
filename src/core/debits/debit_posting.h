#pragma once

#include "shell/session.h"
#include "storage/date.h"
#include "storage/status.h"

namespace mirubo {

// Posts the automatic debits due on `date` (cash lines or account entries) and counts down their
// remaining postings. A posting a full account refuses is skipped and not counted down; the
// others still run and the result is Refused. Any other failure stops at that debit.
Status PostScheduledDebits(Session* session, const Date& date);

// The start-up catch-up: every day after the last start up to session->TodayDate, automatic then
// card debits, then the last-start date becomes today. *masterChanged tells whether the master
// record changed (last-start date, remaining counts); the caller writes it at once so a crash
// never posts a day twice, whatever the result. Refused: the walk finished but some postings to
// full accounts were skipped. Any other failure stops the walk, and the last-start date becomes
// the day before the failing day, so the next start resumes there.
Status PostDueDebits(Session* session, bool* masterChanged);

}  // namespace mirubo
