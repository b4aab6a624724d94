#include "app/main_window_model.h"

#include <gtest/gtest.h>

#include "session/session.h"

namespace mirubo {
namespace {

TEST(MainWindowModelTest, TogglingIconTwiceLeavesItOff) {
  Session session;
  MainWindowModel model(session);
  model.ToggleIconAtStartup();
  EXPECT_EQ(session.master.startMinimised, 1);
  EXPECT_TRUE(model.IconAtStartup());
  model.ToggleIconAtStartup();
  EXPECT_EQ(session.master.startMinimised, 0);
  EXPECT_FALSE(model.IconAtStartup());

  session.master.startMinimised = -1;  // any non-zero value counts as on, and toggles off
  EXPECT_TRUE(model.IconAtStartup());
  model.ToggleIconAtStartup();
  EXPECT_EQ(session.master.startMinimised, 0);
}

TEST(MainWindowModelTest, InitialScreenBySetting) {
  const std::pair<int, int> cases[] = {{0, kNoScreen},
                                       {1, kCashEditorScreen},
                                       {2, kCashViewerScreen},
                                       {3, kNoScreen},
                                       {-4, kNoScreen}};
  for (const auto& [setting, screen] : cases) {
    SCOPED_TRACE(setting);
    Session session;
    session.master.initialScreen = static_cast<int16_t>(setting);
    EXPECT_EQ(MainWindowModel(session).InitialScreen(), screen);
  }
}

TEST(MainWindowModelTest, CashEditorOpenedFromTheViewerGoesBackToIt) {
  Session session;
  MainWindowModel model(session);
  model.ScreenOpened(kCashViewerScreen);
  // The viewer opens the editor on a day: it closes and the editor takes its place.
  session.OpenedFromViewer = true;
  ASSERT_TRUE(model.ShouldOpen(kCashEditorScreen));
  EXPECT_EQ(model.ScreenClosed(CloseWay::kReplaced), kNoScreen);
  EXPECT_TRUE(session.OpenedFromViewer);
  model.ScreenOpened(kCashEditorScreen);
  EXPECT_EQ(session.CurrentScreen, kCashEditorScreen);

  EXPECT_EQ(model.ScreenClosed(CloseWay::kBackToMenu), kCashViewerScreen);
  EXPECT_TRUE(session.OpenedFromViewer) << "the viewer takes the flag to keep the editor's day";
  EXPECT_EQ(session.CurrentScreen, kNoScreen);
}

TEST(MainWindowModelTest, ReplacingOrEndingTheEditorForgetsTheViewer) {
  for (CloseWay way : {CloseWay::kReplaced, CloseWay::kExit}) {
    Session session;
    MainWindowModel model(session);
    model.ScreenOpened(kCashEditorScreen);
    session.OpenedFromViewer = true;
    EXPECT_EQ(model.ScreenClosed(way), kNoScreen);
    EXPECT_FALSE(session.OpenedFromViewer);
  }
}

TEST(MainWindowModelTest, OpeningTheOpenScreenKeepsIt) {
  Session session;
  MainWindowModel model(session);
  EXPECT_TRUE(model.ShouldOpen(kGraphScreen));
  model.ScreenOpened(kCashEditorScreen);
  session.OpenedFromViewer = true;
  EXPECT_FALSE(model.ShouldOpen(kCashEditorScreen));
  EXPECT_FALSE(session.OpenedFromViewer) << "toolbar button 0 closes the viewer behind it";
  EXPECT_TRUE(model.ShouldOpen(kCashViewerScreen));
}

}  // namespace
}  // namespace mirubo
