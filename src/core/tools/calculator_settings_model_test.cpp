/*
 * Tests the settings dialog model against a bare MasterRecord. They check how Open turns the
 * stored entry value and rate into an option and a text, and that OK writes both back. They also
 * check that a refused rate changes nothing, and that the close box throws the edits away.
 */
#include "tools/calculator_settings_model.h"

#include <gtest/gtest.h>

namespace mirubo {
namespace {

TEST(CalculatorSettingsTest, OpensWithStoredSettings) {
  struct Case {
    int16_t calculatorEntry;
    float rate;
    int selected;
    const char* rateText;
  };
  // Entry 2 shows option 1, because only an entry of 1 maps to option 0. The rate 8.1f shows as
  // "8.1", not as its longer float digits.
  for (const Case& c : {Case{1, 8.0f, 0, "8"}, Case{0, 5.0f, 1, "5"}, Case{2, 8.1f, 1, "8.1"},
                        Case{1, 0.0f, 0, "0"}}) {
    SCOPED_TRACE(c.rateText);
    MasterRecord master;
    master.calculatorEntry = c.calculatorEntry;
    master.consumptionTaxRate = c.rate;
    CalculatorSettingsModel settings(master);
    settings.Open();
    EXPECT_EQ(settings.selectedDisplay(), c.selected);
    EXPECT_EQ(settings.rateText(), c.rateText);
    EXPECT_TRUE(settings.isOpen());
  }
}

TEST(CalculatorSettingsTest, OkStoresBothSettings) {
  MasterRecord master;
  master.calculatorEntry = 1;
  master.consumptionTaxRate = 5.0f;
  CalculatorSettingsModel settings(master);
  settings.Open();
  settings.SelectDisplay(1);
  // Spaces around the number are accepted and stored as 8.
  settings.SetRateText(" 8 ");
  settings.PressOk();
  EXPECT_FALSE(settings.isOpen());
  EXPECT_EQ(master.calculatorEntry, 0);
  EXPECT_EQ(master.consumptionTaxRate, 8.0f);

  // Reopening shows the stored rate as "8", and OK with that text unchanged stores it again.
  settings.Open();
  EXPECT_EQ(settings.rateText(), "8");
  settings.SelectDisplay(0);
  settings.PressOk();
  EXPECT_EQ(master.calculatorEntry, 1);
  EXPECT_EQ(master.consumptionTaxRate, 8.0f);
}

TEST(CalculatorSettingsTest, RateThatIsNoNumberIsNotStored) {
  // Each text is refused, "-3" among them. The option chosen in the same dialog is not stored
  // either, so entry stays 1.
  for (const char* text : {"abc", "", "8%", "-3", "1e999"}) {
    SCOPED_TRACE(text);
    MasterRecord master;
    master.calculatorEntry = 1;
    master.consumptionTaxRate = 5.0f;
    CalculatorSettingsModel settings(master);
    settings.Open();
    settings.SelectDisplay(1);
    settings.SetRateText(text);
    settings.PressOk();
    EXPECT_TRUE(settings.isOpen());
    EXPECT_EQ(settings.rateText(), "5");
    EXPECT_TRUE(settings.rateSelected());
    EXPECT_EQ(master.consumptionTaxRate, 5.0f);
    EXPECT_EQ(master.calculatorEntry, 1);
  }
}

TEST(CalculatorSettingsTest, CloseBoxChangesNothing) {
  MasterRecord master;
  master.calculatorEntry = 1;
  master.consumptionTaxRate = 5.0f;
  CalculatorSettingsModel settings(master);
  settings.Open();
  settings.SelectDisplay(1);
  settings.SetRateText("10");
  settings.Close();
  EXPECT_FALSE(settings.isOpen());
  EXPECT_EQ(master.calculatorEntry, 1);
  EXPECT_EQ(master.consumptionTaxRate, 5.0f);
}

}  // namespace
}  // namespace mirubo
