/*
 * Tests that the model starts from the shown date and calls accept only for a real date. Each case
 * gets its own model and ScriptedDialogs. An accepted date must show no message, and a refused one
 * must show exactly one exclamation message.
 */
#include "cash/display_date_model.h"

#include <gtest/gtest.h>

#include <optional>

#include "session/scripted_dialogs.h"

namespace mirubo {
namespace {

TEST(DisplayDateModelTest, StartsFromTheShownDate) {
  ScriptedDialogs dialogs;
  DisplayDateModel model(dialogs, {1997, 3, 5}, [](const Date&) {});
  EXPECT_EQ(model.Text(DisplayDateModel::kYear), "1997");
  EXPECT_EQ(model.Text(DisplayDateModel::kMonth), "3");
  EXPECT_EQ(model.Text(DisplayDateModel::kDay), "5");
}

TEST(DisplayDateModelTest, AcceptsOnlyARealDate) {
  struct Case {
    const char* year;
    const char* month;
    const char* day;
    std::optional<Date> accepted;
  };
  // The cases cover a leap day that does and does not exist, month 13, day 0, a non-ASCII month,
  // an empty year and a leading zero ("02" parses to 2).
  const Case cases[] = {
      {"1996", "2", "29", Date{1996, 2, 29}},  {"1997", "2", "29", std::nullopt},
      {"1997", "13", "1", std::nullopt},       {"1997", "3", "0", std::nullopt},
      {"1997", "三", "1", std::nullopt},       {"", "3", "1", std::nullopt},
      {"2000", "02", "29", Date{2000, 2, 29}},
  };
  for (const Case& c : cases) {
    // Puts the failing case's year/month/day in the test output.
    SCOPED_TRACE(std::string(c.year) + "/" + c.month + "/" + c.day);
    ScriptedDialogs dialogs;
    std::optional<Date> accepted;
    DisplayDateModel model(dialogs, {1997, 3, 5}, [&](const Date& d) { accepted = d; });
    model.SetText(DisplayDateModel::kYear, c.year);
    model.SetText(DisplayDateModel::kMonth, c.month);
    model.SetText(DisplayDateModel::kDay, c.day);
    EXPECT_EQ(model.Ok(), c.accepted.has_value());
    EXPECT_EQ(accepted, c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(dialogs.messages.empty());
    } else {
      ASSERT_EQ(dialogs.messages.size(), 1u);
      EXPECT_EQ(dialogs.messages[0].text, "入力エラー！");
      EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::kExclamation);
      // On refusal the typed month text must survive, so the user can correct it.
      EXPECT_EQ(model.Text(DisplayDateModel::kMonth), c.month);  // the texts stay for correcting
    }
  }
}

}  // namespace
}  // namespace mirubo
