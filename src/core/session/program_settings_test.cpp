/*
 * Round-trips settings through a temporary directory. A missing file yields defaults and a saved
 * flag reads back. A hand-written file shows that unknown names are kept, lines without '=' are
 * dropped, CRLF becomes LF and an unreadable flag value falls back.
 */
#include "session/program_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "storage/journal.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

TEST(ProgramSettingsTest, AMissingFileHoldsNothingAndASavedFlagIsReadBack) {
  TempDir dir;
  ProgramSettings settings;
  ASSERT_TRUE(ProgramSettings::Load(dir.path(), &settings).ok());
  EXPECT_TRUE(settings.Flag(kUpcomingDebitsAtStartUpSetting, true));
  settings.SetFlag(kUpcomingDebitsAtStartUpSetting, false);
  ASSERT_TRUE(CommitFileChange(settings.Change(dir.path())).ok());

  ProgramSettings read;
  ASSERT_TRUE(ProgramSettings::Load(dir.path(), &read).ok());
  EXPECT_FALSE(read.Flag(kUpcomingDebitsAtStartUpSetting, true));
}

TEST(ProgramSettingsTest, LinesItDoesNotKnowAreKeptAndAValueItCannotReadFallsBack) {
  TempDir dir;
  std::ofstream(dir.path() / kProgramSettingsFileName, std::ios::binary)
      << "window_scale=1.5\r\nnot a setting\n" << kUpcomingDebitsAtStartUpSetting << "=maybe\n";
  ProgramSettings settings;
  ASSERT_TRUE(ProgramSettings::Load(dir.path(), &settings).ok());
  // "maybe" is neither "yes" nor "no", so each call returns the fallback it was given.
  EXPECT_TRUE(settings.Flag(kUpcomingDebitsAtStartUpSetting, true));
  EXPECT_FALSE(settings.Flag(kUpcomingDebitsAtStartUpSetting, false));
  EXPECT_EQ(settings.Get("window_scale", ""), "1.5");
  settings.SetFlag(kUpcomingDebitsAtStartUpSetting, true);
  ASSERT_TRUE(CommitFileChange(settings.Change(dir.path())).ok());
  std::ifstream in(dir.path() / kProgramSettingsFileName, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // "not a setting" has no '=' and is gone. The flag keeps its place after window_scale, now
  // "yes", and "\r\n" has become "\n".
  EXPECT_EQ(text, std::string("window_scale=1.5\n") + kUpcomingDebitsAtStartUpSetting + "=yes\n");
}

}  // namespace
}  // namespace mirubo
