/*
 * Tests SearchDataDir on a small household with one cash row, one account row and one card
 * purchase, each holding a similar shop name written differently. One test checks the text layout,
 * and the CSV layout under ledger, major-item and amount filters. The other checks that each
 * unusable option gives one InvalidArgument line and no output.
 */
#include "app/data_search.h"

#include <gtest/gtest.h>

#include "storage/master_file.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

SearchOptionTexts Finding(const char* text) {
  SearchOptionTexts options;
  options.text = text;
  return options;
}

class DataSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One major item with two middle items, account 1 named A銀行, and card 2 named JCB linked to
    // A銀行.
    household_.Today({2007, 3, 20})
        .Major(1, "食費", false, {"外食", "米"})
        .Account(1, "A銀行")
        .Card(2, "JCB", 10, "A銀行", 1);
    ASSERT_TRUE(SaveMasterRecord(household_.path(), household_.session().master).ok());
    // The names differ in script: half-width katakana, full-width katakana, and upper-case Latin
    // with a leading '='.
    household_.StoreCashDay({2007, 1, 2}, {{"食費", "外食", "ｱﾏｿﾞﾝ, 本", 0, 2000}});
    household_.StoreAccount(1, {{"2007年 1月 5日", "食費", "米", "アマゾン", 0, 500, 0}});
    household_.StoreCardPurchases(2, {{"2007年2月10日", "食費", "外食", "=AMAZON", 3000,
                                       "2007年3月10日"}});
  }

  Status Run(const SearchOptionTexts& options, bool csv, std::string* output) {
    // The search runs with the household's own today.
    return SearchDataDir(household_.path(), options, csv, {2007, 3, 20}, output);
  }

  TestHousehold household_;
};

TEST_F(DataSearchTest, TextAndCsvListTheHitsByDate) {
  std::string text;
  ASSERT_TRUE(Run(Finding("アマゾン"), false, &text).ok());
  // "アマゾン" hits the cash and account rows but not the card's "=AMAZON". The hits are ordered by
  // date, and the expense total is 2000 + 500 = 2,500.
  EXPECT_EQ(text,
            "日付\t口座\t大項目\t中項目\t小項目\t収入\t支出\n"
            "2007-01-02\t現金\t食費\t外食\tｱﾏｿﾞﾝ, 本\t0\t2000\n"
            "2007-01-05\tA銀行\t食費\t米\tアマゾン\t0\t500\n"
            "2件\t収入 0\t支出 2,500\n");
  std::string csv;
  SearchOptionTexts card = Finding("amazon");
  card.ledger = "JCB";
  card.major = "食費/外食";
  card.min = "3000";
  // Only the card purchase passes ledger JCB, 食費/外食 and min 3000. It is listed by its purchase
  // date, with 3000 as expense.
  ASSERT_TRUE(Run(card, true, &csv).ok());
  EXPECT_EQ(csv,
            "\xEF\xBB\xBF日付,口座,大分類,中分類,小分類,収入,支出\r\n"
            "2007-02-10,JCB,食費,外食,'=AMAZON,0,3000\r\n");
}

TEST_F(DataSearchTest, OptionsThatCannotBeUsedAreRefusedWithOneLine) {
  struct Case {
    const char* name;
    SearchOptionTexts options;
  };
  // Each case breaks one option only: a day that does not exist, crossed dates, an amount with a
  // comma, min above max, an empty major name, and a ledger not in the master record.
  SearchOptionTexts bad_date = Finding("");
  bad_date.from = "2007-02-30";
  SearchOptionTexts crossed = Finding("");
  crossed.from = "2007-03-01";
  crossed.to = "2007-02-01";
  SearchOptionTexts bad_amount = Finding("");
  bad_amount.min = "1,000";
  SearchOptionTexts above = Finding("");
  above.min = "2000";
  above.max = "1000";
  SearchOptionTexts no_major = Finding("");
  no_major.major = "/外食";
  SearchOptionTexts no_ledger = Finding("");
  no_ledger.ledger = "B銀行";
  for (const Case& c : {Case{"date", bad_date}, Case{"crossed", crossed},
                        Case{"amount", bad_amount}, Case{"above", above},
                        Case{"major", no_major}, Case{"ledger", no_ledger}}) {
    SCOPED_TRACE(c.name);
    std::string output;
    const Status s = Run(c.options, false, &output);
    EXPECT_EQ(s.code(), Status::Code::kInvalidArgument);
    // Every refusal must be one line and leave the output empty.
    EXPECT_EQ(s.message().find('\n'), std::string::npos);
    EXPECT_TRUE(output.empty());
  }
}

}  // namespace
}  // namespace mirubo
