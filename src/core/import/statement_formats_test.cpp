// QIF and OFX statements, from hand-made files: read into the same rows as a CSV statement, the
// OFX FITID as the row's own ID.
#include <gtest/gtest.h>

#include "import/import_presets.h"
#include "import/statement_import.h"
#include "import/statement_ofx.h"
#include "import/statement_qif.h"
#include "import/statement_reader.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

// The row fields the tests compare. The id is empty where the format has no row ID.
struct Expected {
  Date date;
  int64_t amount;
  const char* text;
  const char* id;
};

// The sizes are asserted first so that the loop indexes within both vectors. SCOPED_TRACE names
// the index of a failing row.
void ExpectRows(const Statement& statement, const std::vector<Expected>& rows) {
  ASSERT_EQ(statement.rows.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(statement.rows[i].date, rows[i].date);
    EXPECT_EQ(statement.rows[i].amount, rows[i].amount);
    EXPECT_EQ(statement.rows[i].text, rows[i].text);
    EXPECT_EQ(statement.rows[i].id, rows[i].id);
  }
}

// A failure is reported, but the statement is still returned, so the later expectations show
// whatever was read.
Statement Read(std::string_view bytes) {
  Statement statement;
  const Status s = ReadStatement(bytes, ShippedImportPresets(), "", &statement);
  EXPECT_TRUE(s.ok()) << s.message();
  return statement;
}

// A bank section after an account list and a category list; dates as Quicken and as year-first
// ledgers write them; a split's lines and a transfer's bracketed category give no items.
constexpr const char* kQif =
    "!Account\r\nN普通預金\r\nTBank\r\n^\r\n"
    "!Type:Cat\r\nN食費\r\nE\r\n^\r\n"
    "!Type:Bank\r\n"
    "D12/ 1'26\r\nT250,000.00\r\nP給与\r\nL給料:基本給\r\n^\r\n"
    "D2026/12/03\r\nT-1,980\r\nPｽｰﾊﾟｰ\r\nM食料品\r\nL食費:食料品\r\nSA\r\n$-1980\r\n^\r\n"
    "D12/05/2026\r\nU-6400\r\nT-6400\r\nP電気料金\r\nL[家計口座]\r\n^\r\n"
    "D13/40/2026\r\nT-1\r\n^\r\n"
    "D12/06/26\r\nT-12.50\r\n^\r\n";

TEST(QifStatementTest, ReadsTheTransactionsOfEachSection) {
  // IsQifText must also reject CSV text, so a CSV statement is not taken for QIF.
  ASSERT_TRUE(IsQifText(kQif));
  EXPECT_FALSE(IsQifText("日付,金額\n"));
  const Statement statement = Read(kQif);
  EXPECT_EQ(statement.presetName, "QIF");
  EXPECT_FALSE(statement.card);
  // Three of the five bank transactions are read. Thousands commas and a .00 fraction are
  // accepted, and the payee is joined to the memo by a blank. The transactions before !Type:Bank
  // give no rows.
  ExpectRows(statement, {{{2026, 12, 1}, 250000, "給与", ""},
                         {{2026, 12, 3}, -1980, "スーパー 食料品", ""},
                         {{2026, 12, 5}, -6400, "電気料金", ""}});
  // An L category is split at its colon into major and middle items. The bracketed transfer
  // category of the third row leaves both empty.
  EXPECT_EQ(statement.rows[0].majorItem, "給料");
  EXPECT_EQ(statement.rows[0].middleItem, "基本給");
  EXPECT_EQ(statement.rows[2].majorItem, "");
  // The impossible date 13/40 and the fractional amount -12.50 are refused. Each refusal names the
  // transaction's D line, even when the fault is in the amount.
  EXPECT_EQ(statement.unreadable,
            (std::vector<std::string>{"29行目: 日付が読めません", "32行目: 金額が読めません"}));

  Statement card;
  // !Type:CCard marks the statement as a card's, and LF-only line ends read the same as CR LF.
  ASSERT_TRUE(ReadQifStatement("!Type:CCard\nD2026/12/10\nT-3000\nPBOOKS\n^\n", &card).ok());
  EXPECT_TRUE(card.card);
  ExpectRows(card, {{{2026, 12, 10}, -3000, "BOOKS", ""}});

  Statement none;
  // A QIF file with only a category list is refused with its own message instead of yielding an
  // empty statement.
  EXPECT_EQ(ReadStatement("!Type:Cat\nN食費\n^\n", ShippedImportPresets(), "", &none).message(),
            "QIFのファイルですが、取り込める行がありません");
}

// OFX 1 in SGML form: tags are left unclosed, and the transactions are listed out of date order.
constexpr const char* kOfx1 =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
    "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
    "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
    "<DTSERVER>20261214<LANGUAGE>JPN</SONRS></SIGNONMSGSRSV1>\r\n"
    "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
    "<STMTRS><CURDEF>JPY<BANKACCTFROM><BANKID>0001<ACCTID>1234567<ACCTTYPE>CHECKING"
    "</BANKACCTFROM>\r\n<BANKTRANLIST><DTSTART>20261201<DTEND>20261214\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261205<TRNAMT>-6400<FITID>B0002<NAME>DENKI</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20261201<TRNAMT>250000<FITID>B0001<NAME>KYUYO"
    "<MEMO>DECEMBER</STMTTRN>\r\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>243600<DTASOF>20261214</LEDGERBAL></STMTRS>"
    "</STMTTRNRS></BANKMSGSRSV1>\r\n</OFX>\r\n";

constexpr const char* kOfx2 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
    "NEWFILEUID=\"NONE\"?>\n"
    "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
    "<DTSERVER>20261214</DTSERVER><LANGUAGE>JPN</LANGUAGE></SONRS></SIGNONMSGSRSV1>\n"
    "<CREDITCARDMSGSRSV1><CCSTMTTRNRS><TRNUID>1</TRNUID><STATUS><CODE>0</CODE>"
    "<SEVERITY>INFO</SEVERITY></STATUS><CCSTMTRS><CURDEF>JPY</CURDEF>"
    "<CCACCTFROM><ACCTID>4980000000000000</ACCTID></CCACCTFROM>\n"
    "<BANKTRANLIST><DTSTART>20261201</DTSTART><DTEND>20261214</DTEND>\n"
    "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20261203</DTPOSTED><TRNAMT>-1980</TRNAMT>"
    "<FITID>C-100</FITID><NAME>ｽｰﾊﾟｰ</NAME></STMTTRN>\n"
    "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20261203</DTPOSTED><TRNAMT>-1980</TRNAMT>"
    "<FITID>C-101</FITID><NAME>ｽｰﾊﾟｰ</NAME></STMTTRN>\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>-3960</BALAMT><DTASOF>20261214</DTASOF></LEDGERBAL>"
    "</CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>\n";

TEST(OfxStatementTest, ReadsVersionOneAndTwoWithTheirIds) {
  ASSERT_TRUE(IsOfxBytes(kOfx1));
  ASSERT_TRUE(IsOfxBytes(kOfx2));
  EXPECT_FALSE(IsOfxBytes("日付,金額\n"));
  const Statement bank = Read(kOfx1);
  EXPECT_EQ(bank.presetName, "OFX");
  EXPECT_FALSE(bank.card);
  // The rows come back sorted by date, with NAME and MEMO joined by a blank and FITID as the row
  // ID.
  ExpectRows(bank, {{{2026, 12, 1}, 250000, "KYUYO DECEMBER", "B0001"},
                    {{2026, 12, 5}, -6400, "DENKI", "B0002"}});
  // Two genuine purchases alike, told apart by their IDs.
  const Statement card = Read(kOfx2);
  EXPECT_TRUE(card.card);
  // Date, amount and text are equal, so only the IDs tell these two purchases apart.
  ExpectRows(card, {{{2026, 12, 3}, -1980, "スーパー", "C-100"},
                    {{2026, 12, 3}, -1980, "スーパー", "C-101"}});

  Statement none;
  // An OFX file without transactions is refused as kInvalidArgument and leaves no rows.
  const Status s = ReadStatement(
      "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX></OFX>\r\n",
      ShippedImportPresets(), "", &none);
  EXPECT_EQ(s.code(), Status::Code::kInvalidArgument);
  EXPECT_TRUE(none.rows.empty());
}

// An OFX file imported twice adds nothing the second time: its FITIDs were kept.
TEST(OfxStatementTest, TheSameFileTwiceAddsNothing) {
  TestHousehold household;
  household.Today({2026, 12, 14}).Account(1, "みずほ");
  const Statement bank = Read(kOfx1);
  const ImportTarget target{LedgerKind::kAccount, 1};
  ImportPreview preview;
  // The first preview is built against an empty account, so both rows are ticked and imported.
  ASSERT_TRUE(BuildImportPreview(SearchSourceOf(household.session()), bank, target, &preview).ok());
  ImportOutcome outcome;
  ASSERT_TRUE(CommitImport(&household.session(), preview, &outcome).ok());
  EXPECT_EQ(outcome.imported, 2);
  // The second preview sees the FITIDs kept by the commit, so every row is marked duplicate and
  // starts unticked.
  ASSERT_TRUE(BuildImportPreview(SearchSourceOf(household.session()), bank, target, &preview).ok());
  for (const ImportRow& row : preview.rows) {
    EXPECT_TRUE(row.duplicate) << row.id;
    EXPECT_FALSE(row.ticked) << row.id;
  }
}

}  // namespace
}  // namespace mirubo
