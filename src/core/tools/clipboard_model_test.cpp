/*
 * Checks CopyToClipboard's append-and-limit rule and ClipboardModel's grid behaviour, with
 * ScriptedDialogs recording every prompt and message and answering prompts from `promptAnswers`.
 * The helpers build clipboards and days whose entries show their order, so each test can check
 * both the records and the grid texts. Most tests drive the model as the grid would: PressCell,
 * DragToCell or ArrowKey set the current cell and the selection, then ClickCell or ClickHeader
 * acts on them. `whilePrompting` runs while the prompt is open, so a test can inspect the model in
 * that state.
 */
#include "tools/clipboard_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/scripted_dialogs.h"

namespace mirubo {
namespace {

// Entry n carries its number in the minor item and as expense, so order shows in both.
CashEntry Entry(int n) { return CashEntry{"食費", "外食", "line" + std::to_string(n), 0, n * 100}; }

// Slot i holds Entry(i + 1) and clipCount matches, so ClipboardWith(3) holds Entry(1), Entry(2)
// and Entry(3); later slots keep their defaults.
ClipboardRecord ClipboardWith(int count) {
  ClipboardRecord clipboard;
  for (int i = 0; i < count; ++i) clipboard.clipEntries[i] = Entry(i + 1);
  clipboard.clipCount = static_cast<int16_t>(count);
  return clipboard;
}

// Every filler line is the same entry, unlike any Entry(n), so lines copied into the day can be
// told apart from the lines it already held.
DayRecord DayWith(int count) {
  DayRecord day;
  for (int i = 0; i < count; ++i) day.entries[i] = CashEntry{"住居", "家賃", "", 0, 1};
  day.entryCount = static_cast<int16_t>(count);
  return day;
}

// The one question asked was the delete/transfer prompt.
void ExpectOnlyThePrompt(const ScriptedDialogs& dialogs) {
  // ASSERT rather than EXPECT, so the checks below never index an empty list.
  ASSERT_EQ(dialogs.prompts.size(), 1u);
  EXPECT_EQ(dialogs.prompts[0].title, "     データの削除・転送");
  EXPECT_EQ(dialogs.prompts[0].message, "指定されたデータを削除・転送します。");
  // The button order fixes what a scripted answer picks: 0 deletes, 1 transfers, 2 cancels.
  EXPECT_EQ(dialogs.prompts[0].buttons, (std::vector<std::string>{"削除", "転送", "ｷｬﾝｾﾙ"}));
  EXPECT_TRUE(dialogs.messages.empty());
}

// One entry plus two copied gives three, with the copies after the old entry in the order given
// and no dialog.
TEST(CopyToClipboardTest, AppendsAfterTheLastEntryInOrder) {
  ClipboardRecord clipboard = ClipboardWith(1);
  ScriptedDialogs dialogs;
  ASSERT_TRUE(CopyToClipboard(&clipboard, {Entry(7), Entry(8)}, dialogs).ok());
  EXPECT_TRUE(dialogs.AskedNothing());
  EXPECT_EQ(clipboard.clipCount, 3);
  EXPECT_EQ(clipboard.clipEntries[0], Entry(1));
  EXPECT_EQ(clipboard.clipEntries[1], Entry(7));
  EXPECT_EQ(clipboard.clipEntries[2], Entry(8));
}

// 98 + 2 reaches exactly 100, which is still accepted, and the last copy lands in index 99.
TEST(CopyToClipboardTest, FillsUpToExactlyOneHundred) {
  ClipboardRecord clipboard = ClipboardWith(98);
  ScriptedDialogs dialogs;
  ASSERT_TRUE(CopyToClipboard(&clipboard, {Entry(99), Entry(100)}, dialogs).ok());
  EXPECT_TRUE(dialogs.AskedNothing());
  EXPECT_EQ(clipboard.clipCount, 100);
  EXPECT_EQ(clipboard.clipEntries[99], Entry(100));
}

// 98 + 3 would give 101, so the whole copy is refused; comparing against `before` shows that not
// even the first two copies were written.
TEST(CopyToClipboardTest, RefusesTheWholeCopyBeyondOneHundred) {
  ClipboardRecord clipboard = ClipboardWith(98);
  const ClipboardRecord before = clipboard;
  ScriptedDialogs dialogs;
  Status status = CopyToClipboard(&clipboard, {Entry(1), Entry(2), Entry(3)}, dialogs);
  EXPECT_EQ(status.code(), Status::Code::kRefused);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "１００件までしか入力できません");
  EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::kOk);
  EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::kExclamation);
  EXPECT_EQ(clipboard.clipCount, 98);
  EXPECT_EQ(clipboard.clipEntries, before.clipEntries);
}

// The constructor alone sets the header texts and the widths; ShowClipboard is not needed for
// them.
TEST(ClipboardModelTest, HeadersAndColumnWidths) {
  ClipboardRecord clipboard;
  ClipboardModel model(clipboard);
  const char* headers[] = {"No.",          "　大　分　類", "　中　分　類",
                           "　小　分　類", "　収　入",     "　支　出"};
  const int widths[] = {500, 2000, 2000, 2000, 1260, 1260};
  for (int c = 0; c < ClipboardModel::kColumns; ++c) {
    EXPECT_EQ(model.GridText(0, c), headers[c]);
    EXPECT_EQ(model.columnWidth(c), widths[c]);
  }
}

// Entry 1 has a large income and no expense; entry 2 has no income and a negative expense, so this
// covers separators, sign and zero.
TEST(ClipboardModelTest, ShowsEntriesAsGridTexts) {
  ClipboardRecord clipboard = ClipboardWith(2);
  clipboard.clipEntries[0] = CashEntry{"給料", "本給", "三月分", 1234567, 0};
  clipboard.clipEntries[1] = CashEntry{"食費", "外食", "", 0, -500};
  ClipboardModel model(clipboard);
  model.ShowClipboard();

  // A zero amount shows as 13 blanks, the same width as the formatted amounts below, for example "
  // 1,234,567" (4 blanks and 9 characters).
  const std::string blanks13(13, ' ');
  EXPECT_EQ(model.GridText(1, 0), "  1");
  EXPECT_EQ(model.GridText(1, 1), "給料");
  EXPECT_EQ(model.GridText(1, 2), "本給");
  EXPECT_EQ(model.GridText(1, 3), "三月分");
  EXPECT_EQ(model.GridText(1, 4), "    1,234,567");
  EXPECT_EQ(model.GridText(1, 5), blanks13);
  EXPECT_EQ(model.GridText(2, 0), "  2");
  EXPECT_EQ(model.GridText(2, 4), blanks13);
  EXPECT_EQ(model.GridText(2, 5), "         -500");
  // Row 3 is the first row past the two entries and kDataRows is the last data row; both stay
  // empty.
  for (int c = 0; c < ClipboardModel::kColumns; ++c) {
    EXPECT_EQ(model.GridText(3, c), "");
    EXPECT_EQ(model.GridText(ClipboardModel::kDataRows, c), "");
  }
}

// One scroll case: the entry count, whether the scroll bar should show, and the expected first
// visible row.
struct ScrollCase {
  int count;
  bool scrollBar;
  int topRow;
};

// gtest calls this to describe the parameter when a case fails.
void PrintTo(const ScrollCase& c, std::ostream* os) {
  *os << c.count << " entries, " << (c.scrollBar ? "scroll bar" : "no scroll bar") << ", top row "
      << c.topRow;
}

class ClipboardScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ClipboardScrollTest, ScrollBarAndFirstVisibleRowFollowTheCount) {
  const ScrollCase& c = GetParam();
  ClipboardRecord clipboard = ClipboardWith(c.count);
  ClipboardModel model(clipboard);
  // Scrolling away first proves ShowClipboard sets the top row itself rather than keeping the old
  // one.
  model.GridScrolled(50);
  model.ShowClipboard();
  EXPECT_EQ(model.scrollBarVisible(), c.scrollBar);
  EXPECT_DOUBLE_EQ(model.gridWidth(), c.scrollBar ? 9220.688 : 9020.688);
  // The top row keeps the last ten entries in view: 100 entries give rows 91 to 100, 11 give rows
  // 2 to 11, and 0 or 10 entries give row 1.
  EXPECT_EQ(model.Cursor().FirstVisibleRow(), c.topRow);
  // The first visible row is selected across the grid.
  EXPECT_EQ(model.Cursor().Row(), c.topRow);
  EXPECT_TRUE(model.Cursor().IsSelected(c.topRow, 0));
  EXPECT_TRUE(model.Cursor().IsSelected(c.topRow, 5));
  // Only the first visible row is selected, across all six columns.
  EXPECT_FALSE(model.Cursor().IsSelected(c.topRow + 1, 0));
}

// Up to 10 entries fit without the scroll bar; from 11 on the bar shows and the grid is 200 twips
// wider. Each case is named after its count, for example Count11.
INSTANTIATE_TEST_SUITE_P(Counts, ClipboardScrollTest,
                         ::testing::Values(ScrollCase{0, false, 1}, ScrollCase{10, false, 1},
                                           ScrollCase{11, true, 2}, ScrollCase{100, true, 91}),
                         [](const auto& info) {
                           return "Count" + std::to_string(info.param.count);
                         });

TEST(ClipboardModelTest, DeletingEntryThreeOfFiveRenumbersTheRest) {
  ClipboardRecord clipboard = ClipboardWith(5);
  ClipboardModel model(clipboard);
  model.ShowClipboard();
  ScriptedDialogs dialogs;
  // Answer 0 picks the prompt's first button, delete.
  dialogs.promptAnswers = {0};

  model.PressCell(3, 0);
  EXPECT_EQ(model.ClickCell(nullptr, dialogs), ClipboardModel::ClickResult::kDeleted);
  ExpectOnlyThePrompt(dialogs);

  ASSERT_EQ(clipboard.clipCount, 4);
  EXPECT_EQ(clipboard.clipEntries[0], Entry(1));
  EXPECT_EQ(clipboard.clipEntries[1], Entry(2));
  EXPECT_EQ(clipboard.clipEntries[2], Entry(4));
  EXPECT_EQ(clipboard.clipEntries[3], Entry(5));
  // Entry 4 moved up into row 3, and its number is rewritten to match the row.
  EXPECT_EQ(model.GridText(3, 0), "  3");
  EXPECT_EQ(model.GridText(3, 3), "line4");
  EXPECT_EQ(model.GridText(4, 3), "line5");
  EXPECT_EQ(model.GridText(5, 0), "");
  // After the action the current cell goes back to row 1, column 0.
  EXPECT_EQ(model.Cursor().Row(), 1);
  EXPECT_EQ(model.Cursor().Column(), 0);
}

TEST(ClipboardModelTest, SelectionIsLimitedToTheEntriesWhileThePromptIsOpen) {
  ClipboardRecord clipboard = ClipboardWith(5);
  ClipboardModel model(clipboard);
  model.ShowClipboard();
  ScriptedDialogs dialogs;
  // Dragged upwards from an empty row is not an entry's number; from entry 4 down past the end
  // the selection stops at entry 5.
  model.PressCell(8, 0);
  model.DragToCell(2, 0);
  EXPECT_EQ(model.ClickCell(nullptr, dialogs), ClipboardModel::ClickResult::kNothing);
  EXPECT_TRUE(dialogs.AskedNothing());

  model.PressCell(4, 0);
  // The drag starts on entry 4's number and ends at row 9 and column 2.
  model.DragToCell(9, 2);
  dialogs.promptAnswers = {2};
  dialogs.whilePrompting = [&] {
    EXPECT_TRUE(model.promptOpen());
    EXPECT_EQ(model.Cursor().Row(), 4);
    // While the prompt is open, the selection runs from row 4 to row 5 (the last entry) and spans
    // every column, though the drag stopped at column 2.
    EXPECT_EQ(model.Cursor().FarRow(), 5);
    EXPECT_TRUE(model.Cursor().IsSelected(5, 5));
    EXPECT_FALSE(model.Cursor().IsSelected(6, 0));
    // A click reaching the grid while the prompt is open is ignored.
    EXPECT_EQ(model.ClickCell(nullptr, dialogs), ClipboardModel::ClickResult::kNothing);
  };
  // Answer 2 cancels: nothing is removed, yet the cursor and the selection still collapse to row
  // 1, column 0.
  EXPECT_EQ(model.ClickCell(nullptr, dialogs), ClipboardModel::ClickResult::kCancelled);
  ExpectOnlyThePrompt(dialogs);
  EXPECT_FALSE(model.promptOpen());
  EXPECT_EQ(clipboard.clipCount, 5);
  EXPECT_EQ(model.Cursor().Row(), 1);
  EXPECT_EQ(model.Cursor().FarRow(), 1);
  EXPECT_EQ(model.Cursor().Column(), 0);
}

TEST(ClipboardModelTest, DraggingUpwardsDeletesTheSameRange) {
  ClipboardRecord clipboard = ClipboardWith(6);
  ClipboardModel model(clipboard);
  model.ShowClipboard();
  ScriptedDialogs dialogs;
  dialogs.promptAnswers = {0};
  // Dragging from row 5 up to row 2 selects rows 2 to 5, as a downward drag would; 6 − 4 leaves
  // entries 1 and 6.
  model.PressCell(5, 0);
  model.DragToCell(2, 0);
  model.ClickCell(nullptr, dialogs);
  ExpectOnlyThePrompt(dialogs);
  ASSERT_EQ(clipboard.clipCount, 2);
  EXPECT_EQ(clipboard.clipEntries[0], Entry(1));
  EXPECT_EQ(clipboard.clipEntries[1], Entry(6));
}

// The keyboard's way to a range: Shift and the arrows move the selection's far corner, scrolling
// to it, and Enter on the number deletes the range.
TEST(ClipboardModelTest, ShiftAndArrowsSelectARangeThatEnterActsOn) {
  ClipboardRecord clipboard = ClipboardWith(15);
  ClipboardModel model(clipboard);
  // With 15 entries the grid scrolls so that the last ten (rows 6 to 15) show.
  model.ShowClipboard();  // rows 6 to 15 in view
  model.PressCell(2, 0);
  // Fifteen Shift+Down presses move only the far row, to 2 + 15 = 17, past the last entry. The
  // grid scrolls to rows 8 to 17 to show it, and the current row stays 2.
  for (int i = 0; i < 15; ++i) model.ArrowKey(1, 0, true);
  EXPECT_EQ(model.Cursor().Row(), 2);
  EXPECT_EQ(model.Cursor().FarRow(), 17);
  EXPECT_EQ(model.Cursor().FirstVisibleRow(), 8);
  EXPECT_TRUE(model.Cursor().IsSelected(7, 0));
  // Shift+Up by six brings the far row to 11, so rows 2 to 11 are selected: ten entries.
  model.ArrowKey(-6, 0, true);
  EXPECT_EQ(model.Cursor().FarRow(), 11);
  ScriptedDialogs dialogs;
  dialogs.promptAnswers = {0};
  // Deleting ten of fifteen leaves five, with entry 12 moved up behind entry 1.
  EXPECT_EQ(model.ClickCell(nullptr, dialogs), ClipboardModel::ClickResult::kDeleted);
  ASSERT_EQ(clipboard.clipCount, 5);
  EXPECT_EQ(clipboard.clipEntries[1], Entry(12));
}

TEST(ClipboardModelTest, ClicksOutsideAnEntrysNumberDoNothing) {
  ClipboardRecord clipboard = ClipboardWith(3);
  ClipboardModel model(clipboard);
  model.ShowClipboard();
  ScriptedDialogs dialogs;
  DayRecord day = DayWith(0);
  // On columns 1 to 5 neither a cell click nor a header click does anything, since neither reaches
  // the number column.
  for (int column = 1; column < ClipboardModel::kColumns; ++column) {
    SCOPED_TRACE(column);
    model.PressCell(2, column);
    EXPECT_EQ(model.ClickCell(&day, dialogs), ClipboardModel::ClickResult::kNothing);
    EXPECT_EQ(model.ClickHeader(column, &day, dialogs), ClipboardModel::ClickResult::kNothing);
  }
  // Row 4 is past the three entries, so its number cell does nothing either.
  model.PressCell(4, 0);
  EXPECT_EQ(model.ClickCell(&day, dialogs), ClipboardModel::ClickResult::kNothing);
  EXPECT_TRUE(dialogs.AskedNothing());
  EXPECT_EQ(clipboard.clipCount, 3);
  EXPECT_EQ(day.entryCount, 0);
}

// The "No." header selects rows 1 to 12, only the entries, not all 109 data rows.
TEST(ClipboardModelTest, HeaderNumberSelectsEveryEntry) {
  ClipboardRecord clipboard = ClipboardWith(12);
  ClipboardModel model(clipboard);
  model.ShowClipboard();
  ScriptedDialogs dialogs;
  dialogs.promptAnswers = {0};
  dialogs.whilePrompting = [&] {
    EXPECT_EQ(model.Cursor().Row(), 1);
    EXPECT_EQ(model.Cursor().FarRow(), 12);
  };
  EXPECT_EQ(model.ClickHeader(0, nullptr, dialogs), ClipboardModel::ClickResult::kDeleted);
  ExpectOnlyThePrompt(dialogs);
  // With every entry deleted the grid is empty, and the scroll bar that 12 entries needed is gone.
  EXPECT_EQ(clipboard.clipCount, 0);
  EXPECT_EQ(model.GridText(1, 0), "");
  EXPECT_FALSE(model.scrollBarVisible());
}

TEST(ClipboardModelTest, HeaderNumberOnAnEmptyClipboardDoesNothing) {
  ClipboardRecord clipboard;
  ClipboardModel model(clipboard);
  model.ShowClipboard();
  ScriptedDialogs dialogs;
  // With no entries there is nothing to select, so no prompt appears.
  EXPECT_EQ(model.ClickHeader(0, nullptr, dialogs), ClipboardModel::ClickResult::kNothing);
  EXPECT_TRUE(dialogs.AskedNothing());
}

// The day holds 27 lines and rows 2 to 6 (five entries) are selected, so only entries 2 to 4 fit
// before 30.
TEST(ClipboardModelTest, TransferStopsWhenTheDayHoldsThirtyLines) {
  ClipboardRecord clipboard = ClipboardWith(6);
  const ClipboardRecord before = clipboard;
  ClipboardModel model(clipboard);
  model.ShowClipboard();
  DayRecord day = DayWith(27);
  ScriptedDialogs dialogs;
  dialogs.promptAnswers = {1};
  // The limit is told after the prompt has chosen the transfer.
  dialogs.whilePrompting = [&] { EXPECT_TRUE(dialogs.messages.empty()); };
  model.PressCell(2, 0);
  model.DragToCell(6, 0);
  // Even though the limit was hit, the click still reports a transfer.
  EXPECT_EQ(model.ClickCell(&day, dialogs), ClipboardModel::ClickResult::kTransferred);
  EXPECT_EQ(dialogs.prompts.size(), 1u);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "３０件までしか入力できません");
  EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::kOk);

  ASSERT_EQ(day.entryCount, 30);
  // Index 26 is still the day's last own line; the copies start at index 27.
  EXPECT_EQ(day.entries[26], DayWith(1).entries[0]);
  EXPECT_EQ(day.entries[27], Entry(2));
  EXPECT_EQ(day.entries[28], Entry(3));
  EXPECT_EQ(day.entries[29], Entry(4));
  // A transfer copies; the clipboard keeps its count and entries.
  EXPECT_EQ(clipboard.clipCount, 6);
  EXPECT_EQ(clipboard.clipEntries, before.clipEntries);
}

TEST(ClipboardModelTest, TransferCopiesEveryFieldWithoutMessage) {
  ClipboardRecord clipboard = ClipboardWith(1);
  clipboard.clipEntries[0] = CashEntry{"資金移動", "他の口座へ", "普通預金", 0, 30000};
  ClipboardModel model(clipboard);
  model.ShowClipboard();
  DayRecord day = DayWith(0);
  ScriptedDialogs dialogs;
  model.PressCell(1, 0);
  // Called directly, without the prompt, the transfer uses the selection that PressCell set and
  // shows no message when the entries fit.
  ASSERT_TRUE(model.TransferClipEntries(&day, dialogs).ok());
  EXPECT_TRUE(dialogs.AskedNothing());
  ASSERT_EQ(day.entryCount, 1);
  // A whole entry is compared, so every field is copied.
  EXPECT_EQ(day.entries[0], clipboard.clipEntries[0]);
}

// The current cell moves through the empty rows past the entries as well.
TEST(ClipboardModelTest, ArrowKeysScrollTheCurrentRowIntoView) {
  ClipboardRecord clipboard = ClipboardWith(3);
  ClipboardModel model(clipboard);
  model.ShowClipboard();
  // Twelve downs from row 1 reach row 13, and the grid scrolls to rows 4 to 13 to show it.
  for (int i = 0; i < 12; ++i) model.ArrowKey(1, 0, false);
  EXPECT_EQ(model.Cursor().Row(), 13);
  EXPECT_EQ(model.Cursor().FirstVisibleRow(), 4);
  // Left from column 0 stays at column 0.
  model.ArrowKey(0, -1, false);
  EXPECT_EQ(model.Cursor().Column(), 0);
  // Up stops at row 1, never the header row, and scrolling follows back to the top.
  for (int i = 0; i < 20; ++i) model.ArrowKey(-1, 0, false);
  EXPECT_EQ(model.Cursor().Row(), 1);
  EXPECT_EQ(model.Cursor().FirstVisibleRow(), 1);
}

}  // namespace
}  // namespace mirubo
