/*
 * Checks MainWindowModel against a bare Session. The tests cover the icon toggle and its reading
 * of any non-zero value, the mapping of the initial-screen setting, and how OpenedFromViewer
 * survives or is cleared as screens open, are replaced and close. Each test builds its own
 * Session, so no state passes between tests.
 */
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
  // The values 3 and -4 show that every setting except 1 and 2 maps to kNone.
  const std::pair<int, ScreenId> cases[] = {{0, ScreenId::kNone},
                                            {1, ScreenId::kCashEditor},
                                            {2, ScreenId::kCashViewer},
                                            {3, ScreenId::kNone},
                                            {-4, ScreenId::kNone}};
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
  // Marks the viewer as open directly, as the screen code does once a screen has opened.
  model.ScreenOpened(ScreenId::kCashViewer);
  // The viewer opens the editor on a day: it closes and the editor takes its place.
  session.OpenedFromViewer = true;
  // The editor is not the open viewer, so ShouldOpen is true; closing the viewer with kReplaced
  // leaves the flag alone, since only a closed cash editor reads it.
  ASSERT_TRUE(model.ShouldOpen(ScreenId::kCashEditor));
  EXPECT_EQ(model.ScreenClosed(CloseWay::kReplaced), ScreenId::kNone);
  EXPECT_TRUE(session.OpenedFromViewer);
  model.ScreenOpened(ScreenId::kCashEditor);
  EXPECT_EQ(session.CurrentScreen, ScreenId::kCashEditor);

  // An editor opened from the viewer names the viewer as the next screen when it goes back to the
  // menu.
  EXPECT_EQ(model.ScreenClosed(CloseWay::kBackToMenu), ScreenId::kCashViewer);
  EXPECT_TRUE(session.OpenedFromViewer) << "the viewer takes the flag to keep the editor's day";
  EXPECT_EQ(session.CurrentScreen, ScreenId::kNone);
}

TEST(MainWindowModelTest, ReplacingOrEndingTheEditorForgetsTheViewer) {
  for (CloseWay way : {CloseWay::kReplaced, CloseWay::kExit}) {
    Session session;
    MainWindowModel model(session);
    model.ScreenOpened(ScreenId::kCashEditor);
    session.OpenedFromViewer = true;
    EXPECT_EQ(model.ScreenClosed(way), ScreenId::kNone);
    EXPECT_FALSE(session.OpenedFromViewer);
  }
}

TEST(MainWindowModelTest, OpeningTheOpenScreenKeepsIt) {
  Session session;
  MainWindowModel model(session);
  // kGraph is not the current screen, so it opens.
  EXPECT_TRUE(model.ShouldOpen(ScreenId::kGraph));
  model.ScreenOpened(ScreenId::kCashEditor);
  session.OpenedFromViewer = true;
  // Opening the open screen with no place pending keeps it, and clears the editor's way back to
  // the viewer.
  EXPECT_FALSE(model.ShouldOpen(ScreenId::kCashEditor));
  EXPECT_FALSE(session.OpenedFromViewer) << "toolbar button 0 closes the viewer behind it";
  // A different screen always opens.
  EXPECT_TRUE(model.ShouldOpen(ScreenId::kCashViewer));
}

}  // namespace
}  // namespace mirubo
