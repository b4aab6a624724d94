#pragma once

#include <string>
#include <string_view>

#include "storage/date.h"
#include "storage/status.h"

namespace mirubo {

class Dialogs;
struct Session;

// A window's place and size in twips (1/1440 inch), as the master record keeps it.
struct MemoGeometry {
  int top = 0;
  int left = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const MemoGeometry&, const MemoGeometry&) = default;
};

// "ミルボメモ[1997年3月5日]".
std::string MemoCaption(const Date& date);

// The day memo window `MEMO`: the memo of the day the cash editor shows, in the box `Text1`.
// The memo files keep line breaks as CR LF, as the Windows text box wrote them; the text box here
// works with "\n", so the model converts at both ends.
class MemoModel {
 public:
  MemoModel(Session& session, Dialogs& dialogs);

  // Loads the memo of the DisplayDate (creating the month's memo file with blank memos when it is
  // missing) and sets the caption. When a memo is already open for that day nothing changes, so
  // text being typed is kept; when it is open for another day, that day's memo is written first.
  // On a file failure the box shows an empty memo and the error is returned.
  Status OpenDayMemo();

  // Writes the text into the slot of the day the memo was opened for (cut or blank-filled to 500
  // bytes), stores `geometry` in Memo_Top, Memo_Left, Memo_Width and Memo_Height, and closes the
  // memo. A write failure is shown as a message; the geometry is stored and the memo closed all
  // the same. Nothing happens when no memo is open.
  Status SaveDayMemo(const MemoGeometry& geometry);

  bool isOpen() const { return open_; }
  const Date& memoDate() const { return date_; }
  const std::string& caption() const { return caption_; }

  // Text1's text, line breaks as "\n", without the blanks that fill the slot after it: text typed
  // at the end of the memo follows on straight after the last character written.
  std::string text() const;
  // The user changed Text1.
  void SetText(std::string_view text);
  // True when `text` (line breaks as "\n") fits the 500-byte slot, each line break taking two
  // bytes, as the file keeps it.
  static bool Fits(std::string_view text);

  // Where the window opens, from the four settings. A width or height that leaves no room to
  // type (never set) opens at the program's own default size instead.
  MemoGeometry geometry() const;

 private:
  Status WriteMemo();

  Session& session_;
  Dialogs& dialogs_;
  bool open_ = false;
  Date date_;
  std::string caption_;
  std::string text_;  // as the file keeps it: CR LF line breaks
};

}  // namespace mirubo
