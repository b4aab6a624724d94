#pragma once

#include <QFont>
#include <QStringList>

namespace mirubo {

// The Japanese fonts the screens, charts and printouts are drawn in, in order of preference:
// fonts whose full-width letters, digits and signs are as wide as a kanji. A proportional font
// (IPAPGothic, VL PGothic) draws ＪＣＢ as narrow as JCB, so that names which differ only in their
// width (card, debit and account names are matched exactly) would look the same.
QStringList JapaneseFontFamilies();

// The first of JapaneseFontFamilies that is installed at `pointSize`, with the others behind it
// for characters it lacks; the toolkit's choice when none is installed.
QFont JapaneseFont(double pointSize);

}  // namespace mirubo
