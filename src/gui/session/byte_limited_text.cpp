#include "session/byte_limited_text.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringView>
#include <algorithm>

#include "storage/text_field.h"

namespace mirubo {

namespace {

size_t Cp932Bytes(QStringView text) { return Cp932Length(text.toString().toStdString()); }

// True when CP932 holds the character (CP932 writes "?" for those it cannot).
bool Storable(QStringView character) {
  return character == u"?" || EncodeCp932(character.toString().toStdString()) != "?";
}

// `text` without the characters CP932 cannot hold; `position` moves with what is removed before it.
QString StorableOnly(const QString& text, int& position) {
  QString kept;
  kept.reserve(text.size());
  int newPosition = position;
  for (int i = 0; i < text.size();) {
    const int length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QStringView character = QStringView(text).mid(i, length);
    if (Storable(character)) {
      kept += character;
    } else if (i < position) {
      newPosition -= length;
    }
    i += length;
  }
  position = newPosition;
  return kept;
}

}  // namespace

Cp932ByteValidator::Cp932ByteValidator(size_t bytes, QObject* parent)
    : QValidator(parent), bytes_(bytes) {}

QValidator::State Cp932ByteValidator::validate(QString& input, int& position) const {
  const qsizetype offered = input.size();
  input = StorableOnly(input, position);
  // Characters just typed or pasted stand before the cursor: drop them from the cursor back until
  // the text fits, so the text after the cursor is never lost.
  while (Cp932Bytes(input) > bytes_ && position > 0) {
    const int length = position >= 2 && input[position - 1].isLowSurrogate() ? 2 : 1;
    input.remove(position - length, length);
    position -= length;
  }
  // A text set from outside and too long as a whole keeps what fits from its start.
  while (Cp932Bytes(input) > bytes_) {
    input.chop(input.size() >= 2 && input.back().isLowSurrogate() ? 2 : 1);
  }
  // Whatever was refused, the user hears it while typing.
  if (input.size() != offered) QApplication::beep();
  return Acceptable;
}

QString Cp932LimitHint(size_t bytes, int chars) {
  const size_t limit = chars < 0 ? bytes : std::min(bytes, static_cast<size_t>(chars));
  return QString("全角%1文字（半角%2文字）まで").arg(std::min(bytes / 2, limit)).arg(limit);
}

void LimitToCp932Bytes(QLineEdit* box, size_t bytes, int chars) {
  box->setValidator(new Cp932ByteValidator(bytes, box));
  if (chars >= 0) box->setMaxLength(chars);
  box->setToolTip(Cp932LimitHint(bytes, chars));
}

}  // namespace mirubo
