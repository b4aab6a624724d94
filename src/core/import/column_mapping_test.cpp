/*
 * Tests the column-mapping model on a bank statement that no preset recognises. It checks that the
 * first rows yield a guessed mapping, and that each incomplete mapping names its problem before it
 * can be used or saved. It checks that a saved mapping comes back through LoadImportPresets and
 * reads the next file of its kind, and that ImportPreviewModel calls the mapping step only for
 * tables no preset fits. All four tests share the kUnion fixture; the last also writes it into the
 * household folder and counts the step's calls.
 */
#include "import/column_mapping.h"

#include <gtest/gtest.h>

#include <fstream>

#include "import/import_preview_model.h"
#include "import/statement_reader.h"
#include "session/scripted_dialogs.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

// A credit union's export no preset knows: a title line, then the header; the amounts in two
// columns, a balance beside them, the text in two columns.
constexpr const char* kUnion =
    "普通預金 入出金明細\r\n"
    "取扱日,区分,お取引内容,備考,お支払い,お受取り,残高\r\n"
    "2026/12/01,振込,ｷｭｳﾖ,12月分,,250000,250000\r\n"
    "2026/12/03,カード,ｽｰﾊﾟｰ,,\"1,980\",,248020\r\n"
    "2026/12/05,口座振替,電気料金,,6400,,241620\r\n";

TEST(ColumnMappingTest, GuessesFromTheFirstRowsAndShowsThemAsRead) {
  ColumnMappingModel model(kUnion);
  const ColumnMapping& guess = model.Mapping();
  // Rows count from 1 and 0 means no header, as the headerless file below shows, so the title is
  // row 1 and the header row 2; columns count from 0.
  EXPECT_EQ(guess.headerRow, 2);  // the title line above it is skipped
  EXPECT_EQ(guess.date, 0);
  EXPECT_EQ(guess.amountForm, MappingAmountForm::kOutIn);
  EXPECT_EQ(guess.out, 4);
  EXPECT_EQ(guess.in, 5);
  EXPECT_EQ(guess.text, 2);  // お取引内容, not 区分 before it
  // The choice list is one entry longer at the front than the column numbers: column 2 is entry 3,
  // shown with its number and header.
  EXPECT_EQ(model.ColumnChoices()[3], "3: お取引内容");

  ColumnMapping mapping = guess;
  // Adding 備考 as a second text column joins it to the first with a blank, as samples[0].text
  // shows.
  mapping.text2 = 3;
  model.SetMapping(mapping);
  const std::vector<MappingSample> samples = model.Samples();
  ASSERT_EQ(samples.size(), 3u);
  // fileRow 3 is the first line after the title and the header; the date loses its zero padding,
  // the half-width text becomes full-width and the amount gains separators.
  EXPECT_EQ(samples[0].fileRow, 3);
  EXPECT_EQ(samples[0].date, "2026/12/1");
  EXPECT_EQ(samples[0].text, "キュウヨ 12月分");
  EXPECT_EQ(samples[0].in, "250,000");
  EXPECT_EQ(samples[1].out, "1,980");
  EXPECT_EQ(model.Problem(), "");
  // The guess carries no name, so it can be used at once but not kept.
  EXPECT_EQ(model.SaveProblem(), "形式の名前を入力して下さい。");
}

TEST(ColumnMappingTest, SaysWhatIsMissingBeforeTheChoiceCanBeUsedOrKept) {
  ColumnMappingModel model(kUnion);
  const ColumnMapping guess = model.Mapping();
  const struct {
    const char* what;
    void (*change)(ColumnMapping*);
    const char* problem;
    const char* saveProblem;
  } cases[] = {
      {"no date", [](ColumnMapping* m) { m->date = kNoColumn; }, "日付の列を選んで下さい。", ""},
      {"split without a day", [](ColumnMapping* m) { m->splitDate = true; m->month = 1; },
       "年・月・日の列を選んで下さい。", ""},
      {"no amount", [](ColumnMapping* m) { m->out = m->in = kNoColumn; },
       "出金か入金の列を選んで下さい。", ""},
      {"signed without its column",
       [](ColumnMapping* m) { m->amountForm = MappingAmountForm::kSignedOut; },
       "金額の列を選んで下さい。", ""},
      {"a text as the date", [](ColumnMapping* m) { m->date = 2; },
       "選んだ列からは日付が読めません。", ""},
      {"no header", [](ColumnMapping* m) { m->headerRow = 0; m->name = "組合"; }, "",
       "見出しの行がない明細は形式として残せません (この取り込みにだけ使います)。"},
      {"named", [](ColumnMapping* m) { m->name = "組合"; }, "", ""},
  };
  // Each case starts again from the unchanged guess, so one case's change never carries into the
  // next while the same model is reused.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ColumnMapping mapping = guess;
    c.change(&mapping);
    model.SetMapping(mapping);
    EXPECT_EQ(model.Problem(), c.problem);
    // SaveProblem repeats Problem when there is one and gives its own message only otherwise,
    // which the expectation encodes.
    EXPECT_EQ(model.SaveProblem(), *c.problem ? c.problem : c.saveProblem);
  }
}

// The choice kept as a preset reads the file as the samples showed it, and is found for the next
// file of that kind without being asked for.
TEST(ColumnMappingTest, AKeptChoiceReadsTheNextFileOfItsKind) {
  TestHousehold household;
  ColumnMappingModel model(kUnion);
  ColumnMapping mapping = model.Mapping();
  mapping.name = "信用組合";
  model.SetMapping(mapping);
  ASSERT_EQ(model.SaveProblem(), "");
  // The model's preset is saved only once SaveProblem is empty.
  ASSERT_TRUE(SaveMappedPreset(household.session(), model.Preset()).ok());

  std::vector<ImportPreset> presets;
  ASSERT_TRUE(LoadImportPresets(household.path(), &presets).ok());
  // The household's own presets come before the shipped ones, so the saved one is first.
  ASSERT_EQ(presets.front().name, "信用組合");
  Statement statement;
  // An empty preset name lets ReadStatement find the fitting preset by itself.
  ASSERT_TRUE(ReadStatement(kUnion, presets, "", &statement).ok());
  EXPECT_EQ(statement.presetName, "信用組合");
  ASSERT_EQ(statement.rows.size(), 3u);
  EXPECT_EQ(statement.rows[1].text, "スーパー");
  // A value in the withdrawal column becomes negative: 1,980 out is -1980, while 250,000 in stays
  // positive.
  EXPECT_EQ(statement.rows[1].amount, -1980);
  EXPECT_EQ(statement.rows[0].amount, 250000);

  // Without a header the columns go by number, for this file only.
  ColumnMappingModel bare("2026/12/01,ｶﾌｪ,-480\r\n2026/12/02,本屋,-1200\r\n");
  EXPECT_EQ(bare.Mapping().headerRow, 0);
  // With no header and one signed amount column, the guess is the signed form.
  EXPECT_EQ(bare.Mapping().amountForm, MappingAmountForm::kSignedIn);
  ASSERT_EQ(bare.Problem(), "");
  const ImportPreset once = bare.Preset();
  // The unkept preset is passed in and named explicitly, as Open does with a mapped preset.
  ASSERT_TRUE(ReadStatement("2026/12/01,ｶﾌｪ,-480\r\n2026/12/02,本屋,-1200\r\n", {once}, once.name,
                            &statement)
                  .ok());
  ASSERT_EQ(statement.rows.size(), 2u);
  EXPECT_EQ(statement.rows[0].amount, -480);
  EXPECT_EQ(statement.rows[1].text, "本屋");
}

TEST(ColumnMappingTest, ThePreviewAsksForTheColumnsOnlyWhereNoPresetKnowsTheTable) {
  TestHousehold household;
  household.Today({2026, 12, 14});
  ScriptedDialogs dialogs;
  ImportPreviewModel model(household.session(), dialogs);
  int asked = 0;
  std::optional<ImportPreset> answer;
  model.SetColumnMappingStep([&](const std::string& bytes) {
    ++asked;
    EXPECT_EQ(bytes, kUnion);
    // answer starts empty, so the first Open behaves as a cancelled mapping.
    return answer;
  });
  const auto write = [&](const char* name, const std::string& text) {
    std::ofstream(household.path() / name, std::ios::binary) << text;
    return household.path() / name;
  };
  // Cancelled: the window closes without a word.
  EXPECT_FALSE(model.Open(write("union.csv", kUnion)));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(dialogs.messages.empty());

  ColumnMappingModel mapping(kUnion);
  answer = mapping.Preset();
  ASSERT_TRUE(model.Open(write("union.csv", kUnion)));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(model.GridRows(), 3);
  // The caption is the file name, the preset name and the row count; the model's preset name shows
  // here as 列の指定.
  EXPECT_EQ(model.StatementCaption(), "union.csv　列の指定の明細　3行");

  // A file a preset knows, and one that is no table, never ask.
  EXPECT_TRUE(model.Open(write("r.csv", "取引日,入出金(円),残高(円),入出金先内容\r\n"
                                        "20261201,-480,1,ｶﾌｪ\r\n")));
  EXPECT_FALSE(model.Open(write("note.txt", "ただのメモです。\n")));
  EXPECT_EQ(asked, 2);
  // The single message comes from note.txt, which fails to read; neither the cancelled open nor
  // r.csv added one.
  ASSERT_EQ(dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace mirubo
