/*
 * Tests for the search history file, the amount box and the search window model. The history tests
 * write queries and parse them back. The amount tests check ParseAmountCondition against a table
 * and round-trip each accepted case through AmountConditionText. The model tests use a
 * TestHousehold holding one shop written three ways (half-width katakana, katakana and hiragana)
 * in cash, account 2 and card 1, and they drive Open, Search, SearchAgain and Enter on the grid
 * through ScriptedDialogs.
 */
#include "search/search_model.h"

#include <gtest/gtest.h>

#include "search/search_history.h"
#include "session/scripted_dialogs.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

TEST(SearchHistoryTest, SearchesComeBackAsTheyWereWritten) {
  SearchQuery full;
  full.text = "ｱﾏｿﾞﾝ\tプライム";
  full.from = Date{2006, 12, 31};
  full.to = Date{2007, 1, 5};
  full.minAmount = -100;
  full.maxAmount = 2000;
  full.majorItem = "食費";
  full.middleItem = "外食";
  full.ledger = LedgerRef{LedgerKind::kCard, 15};
  full.order = SearchOrder::kByDate;
  SearchQuery cash;
  cash.ledger = LedgerRef{LedgerKind::kCash, 0};
  SearchQuery account;
  account.ledger = LedgerRef{LedgerKind::kAccount, 3};

  // Two unreadable lines follow the written ones: one with no search fields and one with the
  // impossible date 2007-02-30. Both are dropped, so three searches come back.
  const std::vector<SearchQuery> history = ParseSearchHistory(
      SearchHistoryText({full, cash, account}) + "a line\tnot a search\n" +
      "x\t2007-02-30\t\t\t\t\t\t\tnewest\n");
  ASSERT_EQ(history.size(), 3u);
  // A tab inside the text cannot survive a tab-separated line, so it returns as a blank.
  SearchQuery tab_as_blank = full;
  tab_as_blank.text = "ｱﾏｿﾞﾝ プライム";
  EXPECT_EQ(history[0], tab_as_blank);
  EXPECT_EQ(history[1], cash);
  EXPECT_EQ(history[2], account);
}

TEST(SearchHistoryTest, TheLatestComesFirstOnceAndTheOldestLeave) {
  std::vector<SearchQuery> history;
  // Twelve searches, "0" to "11", are remembered; the limit of ten keeps "11" down to "2", the
  // first two having left.
  for (int i = 0; i < 12; ++i) {
    SearchQuery query;
    query.text = std::to_string(i);
    RememberSearch(query, &history);
  }
  ASSERT_EQ(history.size(), kSearchHistoryLimit);
  EXPECT_EQ(history.front().text, "11");
  EXPECT_EQ(history.back().text, "2");
  SearchQuery again;
  again.text = "5";
  // "5" is already in the list, so it moves to the front and the size stays at ten.
  RememberSearch(again, &history);
  EXPECT_EQ(history.size(), kSearchHistoryLimit);
  EXPECT_EQ(history[0].text, "5");
  EXPECT_EQ(history[1].text, "11");
}

TEST(AmountConditionTest, AnAmountOrARange) {
  struct Case {
    const char* text;
    bool ok;
    std::optional<int64_t> min;
    std::optional<int64_t> max;
  };
  // "-500" keeps its leading minus as a sign, and the full-width "～" and "-" split ranges like
  // "〜". "〜" alone, a start above the end, and trailing letters all fail.
  const Case cases[] = {
      {"", true, std::nullopt, std::nullopt},  {"1500", true, 1500, 1500},
      {"1,500", true, 1500, 1500},             {"1000〜2000", true, 1000, 2000},
      {"1000～2000", true, 1000, 2000},        {"1000-2000", true, 1000, 2000},
      {"1000〜", true, 1000, std::nullopt},    {"〜2000", true, std::nullopt, 2000},
      {"-500", true, -500, -500},              {"2000〜1000", false, {}, {}},
      {"〜", false, {}, {}},                   {"12a", false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<int64_t> min;
    std::optional<int64_t> max;
    ASSERT_EQ(ParseAmountCondition(c.text, &min, &max), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(min, c.min);
    EXPECT_EQ(max, c.max);
    std::optional<int64_t> min_again;
    std::optional<int64_t> max_again;
    // Each accepted box, written back as text, parses to the same bounds.
    EXPECT_TRUE(ParseAmountCondition(AmountConditionText(min, max), &min_again, &max_again));
    EXPECT_EQ(min_again, min);
    EXPECT_EQ(max_again, max);
  }
}

class SearchModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    household_.Today({2007, 3, 20})
        .Major(0, "給料", true, {"本給"})
        .Major(1, "食費", false, {"外食", "米"})
        .Account(2, "B銀行")
        .Card(1, "VISA", 10, "B銀行", 2);
    // The shop is written three ways with expenses of 2000, 500 and 3000, on 2006-12-31,
    // 2007-01-05 and 2007-02-10; the cash line is the second of its day.
    household_.StoreCashDay({2006, 12, 31}, {{"食費", "米", "スーパー", 0, 980},
                                             {"食費", "外食", "ｱﾏｿﾞﾝ", 0, 2000}});
    household_.StoreAccount(2, {{"2007年 1月 5日", "食費", "外食", "アマゾン", 0, 500, 0}});
    household_.StoreCardPurchases(1, {{"2007年2月10日", "食費", "外食", "あまぞん", 3000,
                                       "2007年4月10日"}});
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  ScriptedDialogs dialogs_;
};

TEST_F(SearchModelTest, HitsFillTheGridWithTotalsAndTheSearchIsRemembered) {
  SearchModel model(session_, dialogs_);
  model.Open();
  EXPECT_EQ(model.TakeFocusRequest(), kFocusSearchText);
  EXPECT_EQ(model.MajorChoices(), (std::vector<std::string>{"（すべて）", "給料", "食費"}));
  // The list holds any, cash, fifteen accounts and the one card, so account 2 sits at index 3 and
  // the card at index 17.
  ASSERT_EQ(model.LedgerChoices().size(), 1u + 1u + 15u + 1u);
  EXPECT_EQ(model.LedgerChoices()[3], "B銀行");
  EXPECT_EQ(model.LedgerChoices()[17], "VISA");
  EXPECT_TRUE(model.HistoryCaptions().empty());

  SearchForm form;
  form.text = "アマゾン";
  // Major 2 is 食費 in MajorChoices, and ChooseMajor must run before middle 1 (外食) refers to its
  // list.
  form.major = 2;
  model.ChooseMajor(form);
  EXPECT_EQ(model.MiddleChoices(), (std::vector<std::string>{"（すべて）", "外食", "米"}));
  form.middle = 1;
  form.amount = "〜2000";
  // The amount "〜2000" keeps the 2000 cash line and the 500 account line and leaves out the 3000
  // card purchase. Newest first puts the account line of 2007-01-05 in row 1, and the expenses
  // total 2,500.
  model.Search(form);
  EXPECT_TRUE(dialogs_.AskedNothing());
  ASSERT_EQ(model.HitCount(), 2);
  EXPECT_EQ(model.GridText(0, 1), "日付");
  const std::vector<std::string> first = {"1", "2007年1月5日", "B銀行", "食費", "外食",
                                          "アマゾン", "", "500"};
  for (int c = 0; c < kSearchGridColumns; ++c) EXPECT_EQ(model.GridText(1, c), first[c]) << c;
  EXPECT_EQ(model.GridText(2, 1), "2006年12月31日");
  EXPECT_EQ(model.TotalsCaption(), "2件　収入 0　支出 2,500");
  EXPECT_EQ(model.TakeFocusRequest(), kFocusGrid);

  // Another window reads the search back from its file and runs it again.
  SearchModel again(session_, dialogs_);
  // A second model reads back the history file the first one wrote.
  again.Open();
  ASSERT_EQ(again.HistoryCaptions(),
            std::vector<std::string>{"「アマゾン」 〜2,000円 食費/外食"});
  // The restored form has the same combo indices and amount text, so the search finds the same two
  // hits.
  again.SearchAgain(0);
  EXPECT_EQ(again.Form().major, 2);
  EXPECT_EQ(again.Form().middle, 1);
  EXPECT_EQ(again.Form().amount, "〜2000");
  EXPECT_EQ(again.HitCount(), 2);
}

TEST_F(SearchModelTest, ABoxWithoutAConditionIsRefusedAndTakesTheFocus) {
  SearchModel model(session_, dialogs_);
  model.Open();
  static_cast<void>(model.TakeFocusRequest());
  struct Case {
    SearchForm form;
    FocusTarget box;
  };
  // Each form has one bad box: a day that does not exist, a date that is too short, a crossed
  // range (refused in the from box) and an amount that is not a number.
  SearchForm bad_from;
  bad_from.from = "20070230";
  SearchForm bad_to;
  bad_to.to = "2007";
  SearchForm crossed;
  crossed.from = "20070301";
  crossed.to = "20070201";
  SearchForm bad_amount;
  bad_amount.amount = "千円";
  for (const Case& c : {Case{bad_from, kFocusSearchFrom}, Case{bad_to, kFocusSearchTo},
                        Case{crossed, kFocusSearchFrom}, Case{bad_amount, kFocusSearchAmount}}) {
    SCOPED_TRACE(c.box.control);
    dialogs_.messages.clear();
    model.Search(c.form);
    EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{"入力エラー！"});
    EXPECT_EQ(model.TakeFocusRequest(), c.box);
  }
  // None of the refused searches reaches the history.
  EXPECT_TRUE(model.HistoryCaptions().empty());
}

TEST_F(SearchModelTest, AHitOpensItsEditorOnItsDayAndLine) {
  SearchModel model(session_, dialogs_);
  model.Open();
  SearchForm form;
  // ASCII "amazon" matches none of the kana texts, because folding changes width, case and
  // katakana to hiragana but does not transliterate.
  form.text = "amazon";
  form.order = SearchOrder::kByDate;
  model.Search(form);
  ASSERT_EQ(model.HitCount(), 0);
  // Half-width "ｱﾏｿﾞﾝ" matches all three spellings, and by date the cash line comes first, then
  // the account, then the card.
  form.text = "ｱﾏｿﾞﾝ";
  model.Search(form);
  ASSERT_EQ(model.HitCount(), 3);
  struct Case {
    int row;
    ScreenId screen;
    LedgerKind kind;
    int number;
    Date date;
    int line;
  };
  for (const Case& c : {Case{1, ScreenId::kCashEditor, LedgerKind::kCash, 0, {2006, 12, 31}, 2},
                        Case{2, ScreenId::kAccountEditor, LedgerKind::kAccount, 2, {2007, 1, 5}, 1},
                        Case{3, ScreenId::kCardPurchases, LedgerKind::kCard, 1, {2007, 2, 10}, 1}}) {
    SCOPED_TRACE(c.row);
    // Each row opens its editor once, and a second take is empty.
    model.GridEnter(c.row, 3);
    EXPECT_EQ(model.TakeScreenToOpen(), c.screen);
    EXPECT_EQ(model.TakeScreenToOpen(), std::nullopt);
    ASSERT_TRUE(session_.placeToOpen.has_value());
    EXPECT_EQ(session_.placeToOpen->kind, c.kind);
    EXPECT_EQ(session_.placeToOpen->number, c.number);
    EXPECT_EQ(session_.placeToOpen->date, c.date);
    EXPECT_EQ(session_.placeToOpen->row, c.line);
  }
  session_.placeToOpen.reset();
  // Row 4 lies past the three hits, so nothing opens and placeToOpen stays empty.
  model.GridEnter(4, 1);
  EXPECT_EQ(model.TakeScreenToOpen(), std::nullopt);
  EXPECT_FALSE(session_.placeToOpen.has_value());
}

}  // namespace
}  // namespace mirubo
