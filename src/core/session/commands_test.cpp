#include "session/commands.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace mirubo {
namespace {

TEST(CommandsTest, EveryCommandIsNamedOnce) {
  std::set<std::string> names;
  std::set<std::string> captions;
  for (const CommandInfo& info : AllCommands()) {
    SCOPED_TRACE(info.caption);
    EXPECT_EQ(&InfoOf(info.command), &info);
    EXPECT_TRUE(names.insert(info.name).second);
    EXPECT_TRUE(captions.insert(info.caption).second);
  }
}

// The open ledger screen shows afresh what a confirmed settings command stored, and nothing else
// makes it reread: a refresh of the card purchases reads the card file again.
TEST(CommandsTest, OnlyTheSettingsOfWhatScreensShowRefreshThem) {
  const std::map<Command, SessionChange> changing = {
      {Command::kMajorItems, SessionChange::kCategories},
      {Command::kMiddleItems, SessionChange::kCategories},
      {Command::kAccountNames, SessionChange::kAccountNames},
      {Command::kCardNames, SessionChange::kCards},
  };
  for (const CommandInfo& info : AllCommands()) {
    SCOPED_TRACE(info.caption);
    const auto it = changing.find(info.command);
    if (it == changing.end()) {
      EXPECT_EQ(ChangeMadeBy(info.command), std::nullopt);
    } else {
      EXPECT_EQ(ChangeMadeBy(info.command), it->second);
    }
  }
}

}  // namespace
}  // namespace mirubo
