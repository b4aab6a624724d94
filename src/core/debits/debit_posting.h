#pragma once

#include "shell/session.h"
#include "storage/date.h"
#include "storage/status.h"

namespace mirubo {

// Posts the automatic debits due on `date` (cash lines or account entries) and counts down their
// remaining postings.
Status PostScheduledDebits(Session* session, const Date& date);

// The start-up catch-up: every day after the last start up to session->TodayDate, automatic then
// card debits, then the last-start date becomes today. Returns whether anything changed the
// master record (the caller writes it at once so a crash never posts a day twice).
Status PostDueDebits(Session* session, bool* masterChanged);

}  // namespace mirubo
