/*
 * Holds the state of the day memo window: the day it is open for, its caption and its text in file
 * form with CR LF breaks. OpenDayMemo loads through the memo file functions, and first writes the
 * previously open day when the display date has moved. SaveDayMemo writes the memo, stores the
 * window geometry in the master record and closes the memo. Each write gathers a FileChange and
 * commits it as a session step. Failures are shown as message boxes and also returned.
 */
#include "tools/memo_model.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "session/dialogs.h"
#include "session/session.h"
#include "session/undo.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"
#include "tools/memo_file.h"

namespace mirubo {

namespace {

// The size the program gives the memo window when its settings are repaired.
constexpr int kDefaultMemoWidth = 9300;
constexpr int kDefaultMemoHeight = 1275;
// Below this a memo window has no room for a line of text.
constexpr int kMinimumMemoWidth = 1500;
constexpr int kMinimumMemoHeight = 600;

constexpr const char* kMemoSaveFailed = "メモを保存できませんでした。";
constexpr const char* kMemoReadFailed = "メモを読み込めませんでした。";

// "\r\n" and a lone "\r" (a CR LF pair cut at the 500th byte) become "\n".
std::string FromFileText(std::string_view stored) {
  std::string text;
  text.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\r') {
      text += '\n';
      if (i + 1 < stored.size() && stored[i + 1] == '\n') ++i;
    } else {
      text += stored[i];
    }
  }
  return text;
}

// Drops every CR and writes each LF as CR LF, so "a\r\nb" and "a\nb" both store as "a\r\nb". The
// reserve leaves slack for the added CRs.
std::string ToFileText(std::string_view text) {
  std::string stored;
  stored.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

// The settings are 16-bit, so values saturate instead of wrapping: -40000 becomes -32768 and 40000
// becomes 32767.
int16_t ToSetting(int twips) {
  return static_cast<int16_t>(std::clamp<int>(twips, std::numeric_limits<int16_t>::min(),
                                              std::numeric_limits<int16_t>::max()));
}

}  // namespace

std::string MemoCaption(const Date& date) {
  return "ミルボメモ[" + std::to_string(date.year) + "年" + std::to_string(date.month) + "月" +
         std::to_string(date.day) + "日]";
}

MemoModel::MemoModel(Session& session, Dialogs& dialogs) : session_(session), dialogs_(dialogs) {}

Status MemoModel::OpenDayMemo() {
  const Date date = session_.DisplayDate;
  // The same day is already open, so text_ is not reloaded and what is being typed survives.
  if (open_ && date == date_) return Status::Ok();
  if (open_) {
    // The old day's text goes to the old date_, which is only replaced below. A failed write is
    // shown but does not stop the switch to the new day.
    Status status = WriteMemo();
    if (!status.ok()) {
      dialogs_.Message(std::string(kMemoSaveFailed) + "\n" + status.message(), "",
                       Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    }
  }
  date_ = date;
  caption_ = MemoCaption(date);
  open_ = true;
  std::string stored;
  Status status = mirubo::OpenDayMemo(session_.dataDir, date, &stored);
  // On a read failure text_ is emptied, so the box does not keep the previous day's text.
  text_ = status.ok() ? stored : std::string();
  if (!status.ok()) {
    dialogs_.Message(std::string(kMemoReadFailed) + "\n" + status.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
  return status;
}

Status MemoModel::SaveDayMemo(const MemoGeometry& geometry) {
  if (!open_) return Status::Ok();
  // The write result is held while the geometry is stored and open_ cleared, so the memo closes
  // even when the write fails.
  Status status = WriteMemo();
  MasterRecord& master = session_.master;
  master.memoTop = ToSetting(geometry.top);
  master.memoLeft = ToSetting(geometry.left);
  master.memoWidth = ToSetting(geometry.width);
  master.memoHeight = ToSetting(geometry.height);
  open_ = false;
  if (!status.ok()) {
    dialogs_.Message(std::string(kMemoSaveFailed) + "\n" + status.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
  return status;
}

Status MemoModel::WriteMemo() {
  FileChange change(session_.dataDir);
  Status status = mirubo::SaveDayMemo(&change, date_, text_);
  bool written = false;
  // The commit runs only when gathering succeeded, under a step name built from date_ and "メモ".
  if (status.ok()) status = CommitSessionStep(session_, change, DayStepName(date_, "メモ"), &written);
  return status;
}

// TrimRight removes the slot's blank fill before line breaks are converted, so text appended by
// the user follows the last written character.
std::string MemoModel::text() const { return FromFileText(TrimRight(text_)); }

void MemoModel::SetText(std::string_view text) { text_ = ToFileText(text); }

bool MemoModel::Fits(std::string_view text) {
  // Converting first makes each "\n" count as two bytes. Cp932Length then measures the stored form
  // against kMemoSlotSize.
  return Cp932Length(ToFileText(text)) <= kMemoSlotSize;
}

MemoGeometry MemoModel::geometry() const {
  const MasterRecord& master = session_.master;
  MemoGeometry g{master.memoTop, master.memoLeft, master.memoWidth, master.memoHeight};
  // Stored sizes below the minimums, including a never-set 0, fall back to the default size. Top
  // and left are used exactly as stored.
  if (g.width < kMinimumMemoWidth) g.width = kDefaultMemoWidth;
  if (g.height < kMinimumMemoHeight) g.height = kDefaultMemoHeight;
  return g;
}

}  // namespace mirubo
