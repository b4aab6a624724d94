/*
 * Checks ReadStatement against one small sample file per shipped preset, each found by its header
 * with no preset named. Expected rows are given in output order, with totals, and with a flag that
 * has the sample encoded as CP932 before reading. Further tests check the one-line message for
 * files that are no statement, the listing of an unreadable amount, and that the preset table text
 * reads back equal and refuses malformed tables with numbered messages.
 */
#include "import/statement_reader.h"

#include <gtest/gtest.h>

#include "storage/text_field.h"

namespace mirubo {
namespace {

// One small statement per shipped format, written from the format's published column layout
// with made-up rows, each showing the quirks of its format.
struct PresetCase {
  // Both the preset the file must be detected as and the label PrintTo shows.
  const char* preset;
  // When set, the sample is encoded with EncodeCp932 before it is read.
  bool cp932;
  std::string file;
  // The expected rows in output order, which is date order and not file order.
  std::vector<StatementRow> rows;  // fileRow, date, text, amount, id, items, payMonth
  std::optional<int64_t> totalOut;
  std::optional<int64_t> totalIn;
};

// Lets gtest name a failing case by its preset rather than by raw bytes.
void PrintTo(const PresetCase& c, std::ostream* out) { *out << c.preset; }

std::vector<PresetCase> PresetCases() {
  // The samples cover full-width and half-width text normalized by NFKC ("１，２３４" reads -1234), a
  // byte-order mark, a newest-first file reordered by date, a date split over three cells, undated
  // total rows feeding totalOut and totalIn, and rows that are dropped, such as the Zaim transfer
  // and a マネーフォワード row outside the calculation.
  return {
      {"三菱UFJ銀行", true,
       "日付,摘要,摘要内容,支払い金額,預かり金額,差引残高,メモ,未資金化区分,入払区分\r\n"
       "\"2026/12/1\",\"カード\",\"ｱﾏｿﾞﾝ\",\"1,980\",\"\",\"98,020\",\"\",\"\",\"支払い\"\r\n"
       "\"2026/12/10\",\"振込１\",\"\",\"\",\"250,000\",\"348,020\",\"\",\"\",\"預かり\"\r\n",
       {{2, {2026, 12, 1}, "アマゾン", -1980, "", "", "", 0},
        {3, {2026, 12, 10}, "振込1", 250000, "", "", "", 0}},
       std::nullopt, std::nullopt},
      {"三井住友銀行", true,
       "年月日,お引出し,お預入れ,お取り扱い内容,残高\r\n"
       "2026/12/3,3000,,ATM,97000\r\n"
       "2026/12/5,,500,利息,97500\r\n"
       "合計,3000,500,,\r\n",
       {{2, {2026, 12, 3}, "ATM", -3000, "", "", "", 0},
        {3, {2026, 12, 5}, "利息", 500, "", "", "", 0}},
       3000, 500},
      {"ゆうちょ銀行", true,
       "日付,入出金明細ID,詳細1,詳細2,払出し金額,預入れ金額,払出し預入れ金額,現在（貸付）高\r\n"
       "20261202,ＡＢ００１,振替,ﾃﾞﾝｷﾀﾞｲ,\"6,543\",,,\"93,457\"\r\n",
       {{2, {2026, 12, 2}, "振替 デンキダイ", -6543, "AB001", "", "", 0}},
       std::nullopt, std::nullopt},
      {"楽天銀行", true,
       "取引日,入出金(円),残高(円),入出金先内容\r\n"
       "20261204,-1200,88800,ﾃﾞﾋﾞｯﾄ ｺﾝﾋﾞﾆ\r\n"
       "20261225,3000,91800,ﾗｸﾃﾝｷﾞﾝｺｳ ﾎﾟｲﾝﾄ\r\n",
       {{2, {2026, 12, 4}, "デビット コンビニ", -1200, "", "", "", 0},
        {3, {2026, 12, 25}, "ラクテンギンコウ ポイント", 3000, "", "", "", 0}},
       std::nullopt, std::nullopt},
      {"住信SBIネット銀行", false,
       "\"日付\",\"内容\",\"出金金額(円)\",\"入金金額(円)\",\"残高(円)\",\"メモ\"\n"
       "\"2026/12/09\",\"カード 2\",\"800\",\"\",\"10,000\",\"-\"\n"
       "\"2026/12/09\",\"カード 1\",\"200\",\"\",\"10,800\",\"-\"\n"
       "\"2026/12/01\",\"給与\",\"\",\"11,000\",\"11,000\",\"-\"\n",
       {{4, {2026, 12, 1}, "給与", 11000, "", "", "", 0},
        {3, {2026, 12, 9}, "カード 1", -200, "", "", "", 0},
        {2, {2026, 12, 9}, "カード 2", -800, "", "", "", 0}},
       std::nullopt, std::nullopt},
      {"PayPay銀行", true,
       "操作日(年),操作日(月),操作日(日),操作時刻(時),操作時刻(分),操作時刻(秒),取引順番号,摘要,"
       "お支払金額,お預り金額,残高,メモ\r\n"
       "2026,12,7,10,5,0,1,ﾍﾟｲﾍﾟｲ ﾁｬｰｼﾞ,5000,,45000,\r\n",
       {{2, {2026, 12, 7}, "ペイペイ チャージ", -5000, "1", "", "", 0}},
       std::nullopt, std::nullopt},
      {"楽天カード", false,
       "\xEF\xBB\xBF\"利用日\",\"利用店名・商品名\",\"利用者\",\"支払方法\",\"利用金額\","
       "\"支払手数料\",\"支払総額\",\"1月支払金額\",\"2月繰越残高\",\"新規サイン\"\n"
       "\"2026/11/20\",\"ＡＭＡＺＯＮ．ＣＯ．ＪＰ\",\"本人\",\"1回払い\",\"3,280\",\"0\","
       "\"3,280\",\"3,280\",\"0\",\"*\"\n"
       "\"2026/11/21\",\"ローソン　返品\",\"本人\",\"1回払い\",\"-150\",\"0\",\"-150\","
       "\"-150\",\"0\",\"\"\n",
       {{2, {2026, 11, 20}, "AMAZON.CO.JP", -3280, "", "", "", 1},
        {3, {2026, 11, 21}, "ローソン 返品", 150, "", "", "", 1}},
       std::nullopt, std::nullopt},
      {"三井住友カード", true,
       "山田　花子　様,4980-****-****-1234,三井住友カード\r\n"
       "2026/11/02,セブン－イレブン,１，２３４,１回,,１，２３４,\r\n"
       "2026/11/03,ＥＴＣ,800,１回,,800,\r\n"
       ",,,,,2034,\r\n"
       "山田　花子　様,4980-****-****-5678,三井住友カード　家族\r\n"
       "2026/11/05,スーパー,1000,１回,,1000,\r\n"
       ",,,,,1000,\r\n",
       {{2, {2026, 11, 2}, "セブン-イレブン", -1234, "", "", "", 0},
        {3, {2026, 11, 3}, "ETC", -800, "", "", "", 0},
        {6, {2026, 11, 5}, "スーパー", -1000, "", "", "", 0}},
       3034, std::nullopt},
      {"Zaim", false,
       "日付,方法,カテゴリ,カテゴリの内訳,支払元,入金先,品目,メモ,お店,通貨,収入,支出,振替,"
       "残高調整,通貨変換前の金額,集計の設定\n"
       "2026-12-01,payment,食費,食料品,財布,-,,,スーパー,JPY,0,2480,0,0,0,常に含める\n"
       "2026-12-02,transfer,-,-,財布,銀行,,,-,JPY,0,0,10000,0,0,常に含める\n"
       "2026-12-25,income,給与,給料,-,銀行,,ボーナス,,JPY,300000,0,0,0,0,常に含める\n",
       {{2, {2026, 12, 1}, "スーパー", -2480, "", "食費", "食料品", 0},
        {4, {2026, 12, 25}, "ボーナス", 300000, "", "給与", "給料", 0}},
       std::nullopt, std::nullopt},
      {"マネーフォワード ME", true,
       "\"計算対象\",\"日付\",\"内容\",\"金額（円）\",\"保有金融機関\",\"大項目\",\"中項目\","
       "\"メモ\",\"振替\",\"ID\"\r\n"
       "\"1\",\"2026/12/03\",\"ドラッグストア\",\"-1280\",\"財布\",\"日用品\",\"ドラッグストア\","
       "\"\",\"0\",\"mf-1\"\r\n"
       "\"0\",\"2026/12/04\",\"計算対象外\",\"-999\",\"財布\",\"未分類\",\"未分類\",\"\",\"0\","
       "\"mf-2\"\r\n"
       "\"1\",\"2026/12/05\",\"口座へ\",\"-5000\",\"財布\",\"未分類\",\"未分類\",\"\",\"1\","
       "\"mf-3\"\r\n",
       {{2, {2026, 12, 3}, "ドラッグストア", -1280, "mf-1", "日用品", "ドラッグストア", 0}},
       std::nullopt, std::nullopt},
  };
}

class PresetTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetTest, ReadsItsStatementFoundByItsHeader) {
  const PresetCase& c = GetParam();
  const std::string bytes = c.cp932 ? EncodeCp932(c.file) : c.file;
  Statement statement;
  // An empty preset name makes ReadStatement pick the preset by header, which is what each case
  // verifies through presetName.
  const Status s = ReadStatement(bytes, ShippedImportPresets(), "", &statement);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(statement.presetName, c.preset);
  ASSERT_EQ(statement.rows.size(), c.rows.size());
  for (size_t i = 0; i < c.rows.size(); ++i) {
    SCOPED_TRACE(i);
    const StatementRow& got = statement.rows[i];
    const StatementRow& want = c.rows[i];
    EXPECT_EQ(got.fileRow, want.fileRow);
    EXPECT_EQ(got.date, want.date);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.amount, want.amount);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.majorItem, want.majorItem);
    EXPECT_EQ(got.middleItem, want.middleItem);
    EXPECT_EQ(got.payMonth, want.payMonth);
  }
  EXPECT_EQ(statement.totalOut, c.totalOut);
  EXPECT_EQ(statement.totalIn, c.totalIn);
  // Every sample row must read cleanly.
  EXPECT_TRUE(statement.unreadable.empty());
}

// gtest test names must be ASCII identifiers, so cases are numbered instead of named by preset.
INSTANTIATE_TEST_SUITE_P(Shipped, PresetTest, ::testing::ValuesIn(PresetCases()),
                         [](const ::testing::TestParamInfo<PresetCase>& info) {
                           return "Preset" + std::to_string(info.index);
                         });

// Vector equality also compares order, so the table must list every shipped preset in shipped
// order; a new preset needs a new case.
TEST(StatementReaderTest, EveryShippedPresetIsInTheTable) {
  std::vector<std::string> names;
  for (const ImportPreset& preset : ShippedImportPresets()) names.push_back(preset.name);
  std::vector<std::string> tested;
  for (const PresetCase& c : PresetCases()) tested.push_back(c.preset);
  EXPECT_EQ(names, tested);
}

TEST(StatementReaderTest, AFileThatIsNoStatementGetsOneLine) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* preset;
    const char* message;
  };
  // Each case pairs the input with the exact user-facing message expected.
  const Case cases[] = {
      {"no known header", "a,b,c\n1,2,3\n", "",
       "明細のファイルではありません (どの銀行・カードの形式にも当たりません)"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "",
       "明細のファイルではありません (どの銀行・カードの形式にも当たりません)"},
      {"header only", "取引日,入出金(円),残高(円),入出金先内容\n", "",
       "「楽天銀行」の明細ですが、取り込める行がありません"},
      {"other preset named", "取引日,入出金(円),残高(円),入出金先内容\n20261204,-1,1,x\n",
       "三菱UFJ銀行", "このファイルは「三菱UFJ銀行」の明細ではありません (見出しの行がありません)"},
      {"unknown preset", "a\n", "どこか銀行", "明細の形式「どこか銀行」はありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Statement statement;
    const Status s = ReadStatement(c.bytes, ShippedImportPresets(), c.preset, &statement);
    EXPECT_EQ(s.code(), Status::Code::kInvalidArgument);
    EXPECT_EQ(s.message(), c.message);
  }
}

// The first data row's amount "12x" is refused and listed as row 2, while the next row is still
// imported.
TEST(StatementReaderTest, ARowWithAnUnreadableAmountIsListedNotGuessed) {
  Statement statement;
  const Status s = ReadStatement(
      "取引日,入出金(円),残高(円),入出金先内容\n20261204,12x,1,x\n20261205,-5,1,y\n",
      ShippedImportPresets(), "", &statement);
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_EQ(statement.rows.size(), 1u);
  EXPECT_EQ(statement.unreadable, std::vector<std::string>{"2行目: 金額が読めません"});
}

TEST(ImportPresetsTest, TableReadsBackAndRefusesWhatItCannotRead) {
  std::vector<ImportPreset> again;
  // The shipped presets written as table text must parse back to an equal list.
  ASSERT_TRUE(ParseImportPresets(ImportPresetsText(ShippedImportPresets()), &again).ok());
  EXPECT_EQ(again, ShippedImportPresets());
  const struct {
    const char* table;
    const char* message;
  } cases[] = {
      {"date=1\n", "1行目: 読めない行です: date=1"},
      {"[x]\nheader=a\ndate=a\ncolour=red\n", "4行目: 読めない項目です: colour=red"},
      {"[x]\nheader=a\nin=a\n", "1行目: [x] に日付の列 (date=) がありません"},
      {"[x]\nheader=a\ndate=a\n", "1行目: [x] に金額の列 (out=, in= か amount=) がありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    std::vector<ImportPreset> presets;
    const Status s = ParseImportPresets(c.table, &presets);
    EXPECT_EQ(s.message(), c.message);
  }
}

}  // namespace
}  // namespace mirubo
