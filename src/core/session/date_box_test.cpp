/*
 * Tests how the date box opens and how it answers Accept, using a scripted dialog that records the
 * messages shown.
 */
#include "session/date_box.h"

#include <gtest/gtest.h>

#include "session/scripted_dialogs.h"

namespace mirubo {
namespace {

TEST(DateBoxTest, OpensOnTheStoredDateSelectedOrOnTheYearForANewEntry) {
  DateBox box;
  FocusRequest focus;
  box.OpenOn(Date{1997, 3, 5}, focus);
  EXPECT_TRUE(box.Visible());
  EXPECT_EQ(box.Text(), "19970305");
  EXPECT_TRUE(box.TextSelected());
  EXPECT_EQ(focus.Take(), kFocusDateText);

  // A missing date opens the box empty.
  box.OpenOn(std::nullopt, focus);  // a stored text that is no date
  EXPECT_EQ(box.Text(), "");

  box.OpenForNew(2026, focus);
  EXPECT_EQ(box.Text(), "2026");
  EXPECT_FALSE(box.TextSelected());
}

TEST(DateBoxTest, ANonDateStaysInTheBoxAfterTheMessage) {
  DateBox box;
  FocusRequest focus;
  ScriptedDialogs dialogs;
  // Accept on a box that was never opened gives nothing and shows no message.
  EXPECT_EQ(box.Accept("19970305", focus, dialogs), std::nullopt) << "closed: nothing";
  EXPECT_TRUE(dialogs.AskedNothing());

  box.OpenForNew(1997, focus);
  // Clears the focus request made by opening, so the later check sees only the request Accept
  // makes.
  focus.Take();
  // February 1997 has 28 days, so the 30th is rejected and the text stays in the box.
  EXPECT_EQ(box.Accept("19970230", focus, dialogs), std::nullopt);
  EXPECT_TRUE(box.Visible());
  EXPECT_EQ(box.Text(), "19970230");
  EXPECT_EQ(focus.Take(), kFocusDateText);
  EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{kDateBoxErrorMessage});

  // A real date closes the box, and the message count stays at one.
  EXPECT_EQ(box.Accept("19970228", focus, dialogs), (Date{1997, 2, 28}));
  EXPECT_FALSE(box.Visible());
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace mirubo
