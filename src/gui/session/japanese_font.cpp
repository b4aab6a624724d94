/*
 * Builds a font for a point size from the preferred Japanese families, keeping in order only those
 * the font database reports installed.
 */
#include "session/japanese_font.h"

#include <QFontDatabase>

namespace mirubo {

QStringList JapaneseFontFamilies() {
  return {"IPAGothic",        "IPAexGothic", "Noto Sans Mono CJK JP",
          "Noto Sans CJK JP", "VL Gothic",   "TakaoGothic"};
}

QFont JapaneseFont(double pointSize) {
  QFont font;
  const QStringList installed = QFontDatabase::families();
  QStringList families;
  for (const QString& family : JapaneseFontFamilies()) {
    if (installed.contains(family)) families << family;
  }
  // With none installed the family is left as QFont chose it.
  if (!families.isEmpty()) font.setFamilies(families);
  font.setPointSizeF(pointSize);
  return font;
}

}  // namespace mirubo
