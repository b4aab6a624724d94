// What every screen shares: standard dialogs in Japanese, text boxes held to their fields' CP932
// bytes, dialog frames wide enough for their titles and without minimise or maximise boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/qt_dialogs.h"
#include "session/byte_limited_text.h"
#include "session/dialog_frame.h"
#include "session/japanese_font.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

// Japanese text arrives as the input method's committed string.
void Commit(QLineEdit* box, const QString& text) {
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(box, &commit);
}

TEST(JapaneseUiTest, StandardDialogsSpeakJapanese) {
  ASSERT_TRUE(UseJapaneseTranslation(*QCoreApplication::instance()));
  QMessageBox box(QMessageBox::Warning, "ミルボ for win95", "本文",
                  QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "キャンセル");
  QFileDialog dialog;
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  EXPECT_TRUE(dialog.labelText(QFileDialog::Accept).startsWith("保存"));
  EXPECT_EQ(dialog.labelText(QFileDialog::Reject), "キャンセル");
  EXPECT_EQ(QLocale().language(), QLocale::Japanese);
}

// Full-width letters, digits and signs are drawn full width in the program's font, so that ＪＣＢ
// and JCB never look alike (names are matched exactly).
TEST(JapaneseUiTest, TheProgramFontDrawsFullWidthFormsFullWidth) {
  const QFont before = QApplication::font();
  UseJapaneseFont();
  const QFontMetrics metrics(QApplication::font());
  EXPECT_TRUE(JapaneseFontFamilies().contains(QFontInfo(QApplication::font()).family()))
      << QFontInfo(QApplication::font()).family().toStdString();
  const struct {
    const char* full;
    const char* half;
  } pairs[] = {{"ＪＣＢ", "JCB"}, {"ＡＴＭ", "ATM"}, {"５ｋｇ", "5kg"}, {"１：", "1:"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.full);
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8(pair.full)),
              metrics.horizontalAdvance(QString::fromUtf8("漢字漢")) *
                  QString::fromUtf8(pair.full).size() / 3);
    EXPECT_GT(metrics.horizontalAdvance(QString::fromUtf8(pair.full)),
              metrics.horizontalAdvance(QString::fromUtf8(pair.half)) * 3 / 2);
  }
  QApplication::setFont(before);
}

TEST(JapaneseUiTest, SaveFiltersFindEitherCase) {
  EXPECT_EQ(BothCaseFilters({"All Files (*.*)", "Text File (*.TXT)", "PDF File (*.pdf)"}),
            (QStringList{"All Files (*.*)", "Text File (*.txt *.TXT)", "PDF File (*.pdf *.PDF)"}));
}

TEST(JapaneseUiTest, FixedDialogsFitTheirTitlesAndHaveNoMinimiseOrMaximiseBox) {
  QDialog dialog;
  dialog.setWindowTitle("初期表示画面の設定・とても長い題名の設定画面");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QPushButton("OK"));
  UseFixedDialogFrame(&dialog);
  dialog.show();
  EXPECT_GE(dialog.width(), TitleBarWidth(dialog.windowTitle()));
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// A box bound to a 20-byte field, as the minor item: what is typed beyond the field is refused
// where it is typed, and the limit is told in the tooltip.
TEST(JapaneseUiTest, TextBoxesHoldTheirFieldsBytes) {
  struct Case {
    const char* name;
    QString typed;
    QString kept;
  };
  const QString shampoo = "ドラッグストアでまとめ買いしたシャンプー";
  for (const Case& c : {
           Case{"half-width at the limit", "abcdefghijABCDEFGHIJ", "abcdefghijABCDEFGHIJ"},
           Case{"half-width over", "abcdefghijABCDEFGHIJK", "abcdefghijABCDEFGHIJ"},
           Case{"full-width at the limit", "ドラッグストアでまと", "ドラッグストアでまと"},
           Case{"full-width over", shampoo, "ドラッグストアでまと"},
           Case{"mixed at the limit", "ABC漢字ｶﾀｶﾅ1234５６", "ABC漢字ｶﾀｶﾅ1234５６"},
           Case{"mixed: a full-width character does not fit one last byte", "ABCDEFGHIJKLMNOPQRS漢",
                "ABCDEFGHIJKLMNOPQRS"},
           Case{"a character CP932 cannot hold", "お茶🍵", "お茶"},
       }) {
    SCOPED_TRACE(c.name);
    QLineEdit box;
    LimitToCp932Bytes(&box, 20);
    Commit(&box, c.typed);
    EXPECT_EQ(box.text(), c.kept);
    EXPECT_LE(Cp932Length(box.text().toStdString()), 20u);
    // Typed key by key, the same text stops at the same place.
    QLineEdit keyed;
    LimitToCp932Bytes(&keyed, 20);
    for (const char32_t character : c.typed.toUcs4()) {
      Commit(&keyed, QString::fromUcs4(&character, 1));
    }
    EXPECT_EQ(keyed.text(), c.kept);
    EXPECT_EQ(box.toolTip(), "全角10文字（半角20文字）まで");
  }
}

// A paste into the middle of a full box keeps the text after the cursor and cuts the paste.
TEST(JapaneseUiTest, InsertionIntoAFullBoxKeepsTheTextAfterTheCursor) {
  QLineEdit box;
  LimitToCp932Bytes(&box, 12);
  Commit(&box, "食費外食");
  box.setCursorPosition(2);
  Commit(&box, "夕飯昼食");
  EXPECT_EQ(box.text(), "食費夕飯外食");
  // Category names hold 12 bytes; the account minor item also holds 16 characters at most.
  QLineEdit minor;
  LimitToCp932Bytes(&minor, 20, 16);
  QTest::keyClicks(&minor, "Shampoo and soap!");
  EXPECT_EQ(minor.text(), "Shampoo and soap");
  EXPECT_EQ(minor.toolTip(), "全角10文字（半角16文字）まで");
}

}  // namespace
}  // namespace mirubo
