#include "settings/display_scale.h"
#include "settings/display_scale_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

TEST(DisplayScaleTest, FirstStartCoversAboutHalfOfTheScreen) {
  struct Case {
    int width, height, percent;
  };
  const Case cases[] = {
      {800, 600, 100},    // smaller than the window's own size: never below 100 %
      {1366, 768, 125},   // a common laptop
      {1920, 1080, 175},  // 785 × 417 would cover a sixth of it
      {2560, 1440, 225},
      {3840, 2160, 300},  // a 4K screen without the desktop's own scaling: capped
      {1080, 1920, 100},  // a screen turned upright: 125 % would leave no room at the sides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(ChooseDisplayScale(c.width, c.height), c.percent);
  }
}

TEST(DisplayScaleTest, StoredPrivatelyAndReadBack) {
  TempDir home;
  const std::filesystem::path config = home.path() / "config" / "mirubo";
  EXPECT_FALSE(ReadDisplayScale(config).has_value());

  ASSERT_TRUE(WriteDisplayScale(config, 150).ok());
  EXPECT_EQ(ReadDisplayScale(config), 150);
  struct stat folder {}, file {};
  ASSERT_EQ(::stat(config.c_str(), &folder), 0);
  ASSERT_EQ(::stat((config / kDisplaySettingsFileName).c_str(), &file), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(file.st_mode & 0777, 0600u);

  ASSERT_TRUE(WriteDisplayScale(config, 200).ok());
  EXPECT_EQ(ReadDisplayScale(config), 200);
}

TEST(DisplayScaleTest, HandEditedValues) {
  TempDir config;
  struct Case {
    const char* text;
    std::optional<int> percent;
  };
  const Case cases[] = {
      {"scale=180\n", 175},  // the nearest offered scale
      {"scale=90\n", 100},   {"scale=1000\n", 300}, {"# mine\nscale=250", 250},
      {"scale=abc\n", std::nullopt}, {"scale=0\n", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(config.path() / kDisplaySettingsFileName, std::ios::trunc) << c.text;
    EXPECT_EQ(ReadDisplayScale(config.path()), c.percent);
  }
}

TEST(DisplayScaleTest, ConfigFolderFollowsTheBaseDirectoryRules) {
  struct SavedEnv {
    const char* name;
    std::optional<std::string> value;
    explicit SavedEnv(const char* n) : name(n) {
      if (const char* v = std::getenv(n)) value = v;
    }
    ~SavedEnv() { value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name); }
  } xdg("XDG_CONFIG_HOME"), home("HOME");
  ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(ResolveConfigDir(), std::filesystem::path("/somewhere/config/mirubo"));
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // invalid: ignored
  ::setenv("HOME", "/home/kakei", 1);
  EXPECT_EQ(ResolveConfigDir(), std::filesystem::path("/home/kakei/.config/mirubo"));
}

TEST(DisplayScaleModelTest, OffersTheScalesAndStoresOnlyAChange) {
  DisplayScaleModel model(/*applied=*/175, /*stored=*/175);
  ASSERT_EQ(model.Choices().size(), 9u);  // 100 to 300 in steps of 25
  EXPECT_EQ(model.ChoiceText(model.SelectedIndex()), "175 % (現在)");
  EXPECT_EQ(model.ChoiceText(0), "100 %");
  EXPECT_FALSE(model.PressOk().has_value());  // the same scale stores nothing

  model.Select(4);
  EXPECT_EQ(model.PressOk(), 200);
  EXPECT_NE(model.StoredMessage(200).find("次にミルボを起動したときから"), std::string::npos);
  model.Select(99);  // outside the choices: ignored
  EXPECT_EQ(model.PressOk(), 200);

  // A screen with room up to 200 % offers no more (and keeps the scale being drawn at).
  DisplayScaleModel small(/*applied=*/250, /*stored=*/250, /*largest=*/200);
  EXPECT_EQ(small.Choices(), (std::vector<int>{100, 125, 150, 175, 200, 250}));
  EXPECT_EQ(LargestFittingDisplayScale(1920, 1080), 200);
  EXPECT_EQ(LargestFittingDisplayScale(1366, 768), 125);
  EXPECT_EQ(LargestFittingDisplayScale(800, 600), 100);

  // Changed earlier in this run, then taken back to the scale being drawn at.
  DisplayScaleModel again(/*applied=*/175, /*stored=*/200);
  EXPECT_EQ(again.ChoiceText(again.SelectedIndex()), "200 %");
  again.Select(3);
  EXPECT_EQ(again.PressOk(), 175);
  EXPECT_EQ(again.StoredMessage(175), "表示倍率を 175 % に戻しました。");
}

}  // namespace
}  // namespace mirubo
