/*
 * Tests the search text fold and the search over every ledger. The fold is checked by example and
 * against ICU's NFKC case-fold normalizer with katakana moved to hiragana, over every ASCII, CJK
 * symbol and kana code point and a sample of kanji. LedgerSearchTest builds one household through
 * TestHousehold with cash days, one account and one card, and Found renders hits as "date ledger
 * row" strings so an expected order can be written out. The cases cover text, dates, amounts,
 * items, one ledger, undated entries, both orders, totals and ledger names looked up both ways.
 */
#include "search/ledger_search.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <string>
#include <vector>

#include "accounts/ledger_csv.h"
#include "search/search_text.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

// The three spellings must fold to one key, so a query in any kana width or script finds the
// others.
TEST(SearchTextTest, WidthCaseAndKanaFoldAlike) {
  const std::string amazon = FoldSearchText("アマゾン");
  for (const char* text : {"ｱﾏｿﾞﾝ", "あまぞん", "アマゾン"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FoldSearchText(text), amazon);
  }
  EXPECT_EQ(FoldSearchText("ＡＭＡＺＯＮ"), "amazon");
  EXPECT_EQ(FoldSearchText("Amazon"), "amazon");
  EXPECT_EQ(FoldSearchText("１，２３４"), "1,234");
  // A voiced kana stays apart from its plain one, in every width.
  EXPECT_NE(FoldSearchText("ｶﾞｽ"), FoldSearchText("カス"));
  // The half-width voiced mark after ｶ joins it, so ｶﾞ folds exactly as ガ does.
  EXPECT_EQ(FoldSearchText("ｶﾞｽ"), FoldSearchText("ガス"));
}

// The normalizer's fold, for comparison: NFKC with case folding, then katakana as hiragana.
std::string NormalizerFold(const std::u32string& text) {
  UErrorCode error = U_ZERO_ERROR;
  // Building the UnicodeString from UTF-32 lets the test name characters by code point; the
  // reinterpret_cast relies on char32_t and UChar32 having the same size.
  icu::UnicodeString folded = icu::Normalizer2::getNFKCCasefoldInstance(error)->normalize(
      icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                    static_cast<int32_t>(text.size())),
      error);
  for (int32_t i = 0; i < folded.length(); ++i) {
    const char16_t c = folded.charAt(i);
    // ァ to ヶ and the iteration marks ヽ and ヾ sit 0x60 above their hiragana, so subtracting 0x60
    // maps each one; ・ and ー lie outside these and stay as they are.
    if ((c >= u'ァ' && c <= u'ヶ') || c == u'ヽ' || c == u'ヾ') folded.setCharAt(i, c - 0x60);
  }
  std::string out;
  return folded.toUTF8String(out);
}

// Encodes the same code points to UTF-8 through ICU, so the fold under test gets exactly the text
// the normalizer gets.
std::string Utf8(const std::u32string& text) {
  icu::UnicodeString units = icu::UnicodeString::fromUTF32(
      reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
  std::string out;
  return units.toUTF8String(out);
}

// Texts of kana, kanji and ASCII alone are folded without the normalizer: every such character,
// alone and beside others, must come out as the normalizer has it.
TEST(SearchTextTest, PlainTextsFoldAsTheNormalizerFoldsThem) {
  std::vector<char32_t> characters;
  for (char32_t c = 0x20; c < 0x7F; ++c) characters.push_back(c);
  for (char32_t c = 0x3000; c <= 0x30FF; ++c) characters.push_back(c);
  // A step of 7 samples about one kanji in seven across the basic CJK block, keeping the run
  // short.
  for (char32_t c = 0x4E00; c <= 0x9FFF; c += 7) characters.push_back(c);
  characters.push_back(0xFF76);  // ｶ
  characters.push_back(0xFF21);  // Ａ
  for (const char32_t c : characters) {
    // Each character is tried alone, between ASCII and katakana, and followed by the combining
    // voiced mark U+3099 and the half-width one U+FF9E, where composition may join it with the
    // character before.
    for (const std::u32string& text : {std::u32string{c}, std::u32string{U'A', c, U'ア'},
                                       std::u32string{c, 0x3099}, std::u32string{c, 0xFF9E}}) {
      // ASSERT stops at the first mismatch, and the code point is printed because the character
      // itself may not show readably.
      ASSERT_EQ(FoldSearchText(Utf8(text)), NormalizerFold(text)) << static_cast<uint32_t>(c);
    }
  }
}

// A household over ten years: cash from the oldest month its files hold to the newest, two
// accounts and two cards.
class LedgerSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Today is set first because it decides which cash month files exist; each major item is given
    // with its middle items, and the card is tied to the account named A銀行.
    household_.Today({2007, 3, 20})
        .Major(0, "給料", true, {"本給"})
        .Major(1, "食費", false, {"外食", "米"})
        .Major(2, "光熱費", false, {"電気", "ガス"})
        .Account(1, "A銀行")
        .Card(1, "VISA", 10, "A銀行", 2);
    // April 1997 is the oldest month the files hold on 2007-03-20 (mirubo.704 is April 2007
    // from next month on).
    household_.AddCash({1997, 4, 1}, {"食費", "外食", "あまぞん", 0, 700});
    // Each line is major, middle and minor item, income and expense; the three lines of this day
    // become rows 1 to 3, as the expected hits name them.
    household_.StoreCashDay({2006, 12, 31}, {{"食費", "米", "スーパー", 0, 980},
                                             {"食費", "外食", "ｱﾏｿﾞﾝ", 0, 2000},
                                             {"光熱費", "ガス", "ガス代", 0, 4100}});
    household_.AddCash({2007, 1, 1}, {"給料", "本給", "", 300000, 0});
    household_.AddCash({2007, 3, 20}, {"食費", "米", "コメ", 0, 1999});
    // Account dates are stored as text, so the blanks in "2007年 1月 5日" must still read as a date,
    // while "日付なし" reads as none and leaves the third entry dated 0-0-0.
    household_.StoreAccount(1, {{"2007年 1月 5日", "光熱費", "電気", "ＡＭＡＺＯＮ ﾌﾟﾗｲﾑ", 0, 500, 0},
                                {"2007年2月1日", "給料", "本給", "", 250000, 0, 0},
                                {"日付なし", "食費", "米", "", 0, 2001, 0}});
    // The purchase's 3000 is its expense, and the hit carries the first date, 2007-02-10, not the
    // later one.
    household_.StoreCardPurchases(1, {{"2007年2月10日", "食費", "外食", "amazon.co.jp", 3000,
                                       "2007年4月10日"}});
  }

  std::vector<std::string> Found(const SearchQuery& query, SearchResult* result = nullptr) {
    SearchResult found;
    // result, when given, receives the whole SearchResult so a test can check totals and item
    // texts as well as places.
    const Status s = SearchLedgers(SearchSourceOf(household_.session()), query, &found);
    EXPECT_TRUE(s.ok()) << s.message();
    std::vector<std::string> places;
    for (const SearchHit& hit : found.hits) {
      places.push_back(IsoDateText(hit.date) + " " + found.LedgerName(hit) + " " +
                       std::to_string(hit.row));
    }
    if (result != nullptr) *result = std::move(found);
    return places;
  }

  TestHousehold household_;
};

TEST_F(LedgerSearchTest, QueriesFindTheirLinesInEveryLedger) {
  struct Case {
    const char* name;
    SearchQuery query;
    std::vector<std::string> found;  // newest first
  };
  const auto text = [](const char* t) {
    SearchQuery q;
    q.text = t;
    return q;
  };
  SearchQuery days = text("");
  // Both ends, 2007-01-01 and 2007-01-05, hold a line and both are found, which shows the range is
  // inclusive.
  days.from = Date{2007, 1, 1};
  days.to = Date{2007, 1, 5};
  SearchQuery exact = text("");
  // Equal ends make an exact amount: 2000 finds cash row 2 on 2006-12-31 and neither 1999 nor
  // 2001.
  exact.minAmount = exact.maxAmount = 2000;
  SearchQuery from_3000 = text("");
  from_3000.minAmount = 3000;
  SearchQuery under_2000 = text("");
  // The top end 1999 is found while 2000 and 2001 are not.
  under_2000.minAmount = 1;
  under_2000.maxAmount = 1999;
  SearchQuery salary = text("");
  salary.majorItem = "給料";
  SearchQuery eating_out = text("");
  eating_out.majorItem = "食費";
  eating_out.middleItem = "外食";
  SearchQuery card = text("");
  card.ledger = LedgerRef{LedgerKind::kCard, 1};
  // Latin text within cash finds nothing: the cash minor items are kana, and the fold keeps kana
  // and Latin letters apart.
  SearchQuery cash_amazon = text("amazon");
  cash_amazon.ledger = LedgerRef{LedgerKind::kCash, 0};
  SearchQuery undated = text("");
  // 2001 is the account entry with the unreadable date; with no date condition it is still found,
  // dated 0000-00-00.
  undated.minAmount = undated.maxAmount = 2001;

  // Expected lists are newest first; the 光熱 case matches through the major item alone, since no
  // minor item holds that text.
  const std::vector<Case> cases = {
      {"katakana finds half-width and hiragana",
       text("アマゾン"),
       {"2006-12-31 現金 2", "1997-04-01 現金 1"}},
      {"full-width latin finds any case",
       text("ＡＭＡＺＯＮ"),
       {"2007-02-10 VISA 1", "2007-01-05 A銀行 1"}},
      {"blanks around the text are ignored", text(" amazon "),
       {"2007-02-10 VISA 1", "2007-01-05 A銀行 1"}},
      {"the major item is searched too", text("光熱"), {"2007-01-05 A銀行 1", "2006-12-31 現金 3"}},
      {"a voiced kana is not its plain one", text("カス"), {}},
      {"half-width voiced kana", text("ｶﾞｽ"), {"2006-12-31 現金 3"}},
      {"both ends of the dates are included", days, {"2007-01-05 A銀行 1", "2007-01-01 現金 1"}},
      {"an exact amount", exact, {"2006-12-31 現金 2"}},
      {"an amount from", from_3000,
       {"2007-02-10 VISA 1", "2007-02-01 A銀行 2", "2007-01-01 現金 1", "2006-12-31 現金 3"}},
      {"an amount range, both ends included", under_2000,
       {"2007-03-20 現金 1", "2007-01-05 A銀行 1", "2006-12-31 現金 1", "1997-04-01 現金 1"}},
      {"a major item", salary, {"2007-02-01 A銀行 2", "2007-01-01 現金 1"}},
      {"a major and middle item", eating_out,
       {"2007-02-10 VISA 1", "2006-12-31 現金 2", "1997-04-01 現金 1"}},
      {"one ledger", card, {"2007-02-10 VISA 1"}},
      {"text within one ledger", cash_amazon, {}},
      {"an entry without a readable date is found without dates", undated,
       {"0000-00-00 A銀行 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Found(c.query), c.found);
  }
}

// Any date condition drops a line dated 0-0-0, even with a range that would cover every real date.
TEST_F(LedgerSearchTest, AnEntryWithoutADateIsLeftOutOfADateRange) {
  SearchQuery query;
  query.minAmount = query.maxAmount = 2001;
  query.to = Date{2100, 1, 1};
  EXPECT_TRUE(Found(query).empty());
}

// kByDate gives the three cash lines of 2006-12-31 in row order, then later dates across ledgers;
// the totals add only the hits, 300000 + 250000 income.
TEST_F(LedgerSearchTest, ByDateOrdersTheOtherWayAndTotalsAddUp) {
  SearchQuery query;
  query.from = Date{2006, 12, 31};
  query.to = Date{2007, 2, 1};
  query.order = SearchOrder::kByDate;
  SearchResult result;
  EXPECT_EQ(Found(query, &result),
            (std::vector<std::string>{"2006-12-31 現金 1", "2006-12-31 現金 2", "2006-12-31 現金 3",
                                      "2007-01-01 現金 1", "2007-01-05 A銀行 1",
                                      "2007-02-01 A銀行 2"}));
  EXPECT_EQ(result.incomeTotal, 550000);
  EXPECT_EQ(result.expenseTotal, 980 + 2000 + 4100 + 500);
  // hits[4] is the account line of 2007-01-05; its minor item comes back as stored, in its full
  // and half widths, because only the comparison is folded.
  EXPECT_EQ(result.MinorItem(result.hits[4]), "ＡＭＡＺＯＮ ﾌﾟﾗｲﾑ");
  EXPECT_EQ(result.hits[4].ledger, (LedgerRef{LedgerKind::kAccount, 1}));
}

// Every ledger's name must lead back to the same ledger, unnamed ones included, which get a kind
// word and their number; B銀行 names none.
TEST_F(LedgerSearchTest, LedgersAreNamedBothWays) {
  const MasterRecord& master = household_.session().master;
  for (const LedgerRef ledger : {LedgerRef{LedgerKind::kCash, 0}, LedgerRef{LedgerKind::kAccount, 1},
                                 LedgerRef{LedgerKind::kAccount, 2}, LedgerRef{LedgerKind::kCard, 1},
                                 LedgerRef{LedgerKind::kCard, 15}}) {
    SCOPED_TRACE(LedgerNameOf(master, ledger));
    EXPECT_EQ(LedgerNamed(master, LedgerNameOf(master, ledger)), ledger);
  }
  EXPECT_EQ(LedgerNameOf(master, {LedgerKind::kAccount, 2}), "口座2");
  EXPECT_EQ(LedgerNameOf(master, {LedgerKind::kCard, 15}), "カード15");
  EXPECT_EQ(LedgerNamed(master, "B銀行"), std::nullopt);
}

}  // namespace
}  // namespace mirubo
