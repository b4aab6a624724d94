// A second start on the same data directory and display: the real program, started again, brings
// the first window forward and ends; a start that cannot reach the first program is refused by
// the directory's lock as before.
#include "app/running_instance.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <future>

#include "app/application.h"
#include "app/data_dir_open.h"
#include "app/main_window.h"
#include "app/screen_registry.h"
#include "session/clock.h"
#include "session/scripted_dialogs.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

TEST(RunningInstanceTest, EverySpellingOfOneDirectoryOnOneDisplayMeetsOnOneChannel) {
  TempDir temp;
  const fs::path dir = temp.path() / "data";
  fs::create_directories(dir / "sub");
  fs::create_directory_symlink(dir, temp.path() / "link");
  const QString channel = RunningInstance::ChannelName(dir, "xcb:1");

  struct Case {
    fs::path dir;
    QString display;
    bool same;
  };
  const Case cases[] = {
      {dir / "", "xcb:1", true},
      {dir / "." / "", "xcb:1", true},
      {dir / "sub" / "..", "xcb:1", true},
      {temp.path() / "link", "xcb:1", true},
      {dir / "sub", "xcb:1", false},
      {temp.path() / "other", "xcb:1", false},
      {dir, "xcb:2", false},
      {dir, "wayland-0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir.string() + " on " + c.display.toStdString());
    EXPECT_EQ(RunningInstance::ChannelName(c.dir, c.display) == channel, c.same);
  }
  // A directory a new installation has not made yet is named the same before and after.
  const fs::path fresh = temp.path() / "fresh";
  const QString before = RunningInstance::ChannelName(fresh, "xcb:1");
  fs::create_directory(fresh);
  EXPECT_EQ(RunningInstance::ChannelName(fresh, "xcb:1"), before);
}

class SecondStartTest : public ::testing::Test {
 protected:
  SecondStartTest() : clock_(Date{2024, 5, 10}) { RegisterBuiltScreens(registry_); }

  TempDir dir_;
  FixedClock clock_;
  ScriptedDialogs dialogs_;
  ScreenRegistry registry_;
};

TEST_F(SecondStartTest, ASecondStartOfTheProgramBringsTheFirstWindowForwardAndEnds) {
  Application first(dialogs_, registry_, clock_);
  ASSERT_TRUE(first.StartUp(dir_.path(), 10));
  MainWindow* window = first.Window();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
  window->showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMinimized(); }, 2000));
  QWidget elsewhere;  // another window has the focus
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));

  QProcess second;
  second.start(MIRUBO_PROGRAM, {"--data-dir", QString::fromStdString(dir_.path().string())});
  const bool ended = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 15000);
  if (!ended) second.kill();
  ASSERT_TRUE(ended) << "the second start did not end";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 2000));
  EXPECT_FALSE(window->isMinimized());
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(SecondStartTest, AStartThatCannotReachTheFirstProgramIsRefusedAsBefore) {
  Application first(dialogs_, registry_, clock_);
  ASSERT_TRUE(first.StartUp(dir_.path(), 10));
  // The first program answers on its own display only.
  EXPECT_FALSE(RunningInstance::AskToBringForward(
      RunningInstance::ChannelName(dir_.path(), RunningInstance::CurrentDisplay() + "-other")));

  ScriptedDialogs secondDialogs;
  Application second(secondDialogs, registry_, clock_);
  EXPECT_FALSE(second.StartUp(dir_.path(), 10));
  ASSERT_EQ(secondDialogs.messages.size(), 1u);
  EXPECT_NE(secondDialogs.messages[0].text.find("は別のミルボが使用中です"), std::string::npos)
      << secondDialogs.messages[0].text;

  // The refused start never took the channel over: the first program still answers. The answer
  // needs this test's event loop, so the question is asked from a thread of its own.
  std::future<bool> answered = std::async(std::launch::async, [this] {
    return RunningInstance::AskToBringForward(
        RunningInstance::ChannelName(dir_.path(), RunningInstance::CurrentDisplay()));
  });
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
      10000));
  EXPECT_TRUE(answered.get());
}

}  // namespace
}  // namespace mirubo
