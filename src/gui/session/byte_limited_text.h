#pragma once

#include <QValidator>
#include <cstddef>

class QLineEdit;

namespace mirubo {

// Keeps a text box within a fixed text field of `bytes` CP932 bytes (a full-width character takes
// two, a half-width one), so what the user sees is what the file keeps. What does not fit is
// refused where it is typed or pasted: the characters just inserted are cut from their end, the
// text around them stays. Characters CP932 cannot hold (they would be saved as "?") are refused.
class Cp932ByteValidator : public QValidator {
  Q_OBJECT

 public:
  Cp932ByteValidator(size_t bytes, QObject* parent);

  size_t Bytes() const { return bytes_; }
  State validate(QString& input, int& position) const override;

 private:
  size_t bytes_;
};

// Limits `box` to `bytes` CP932 bytes through a Cp932ByteValidator, and to `chars` characters
// when given, and tells the user the limit in the box's tooltip ("全角10文字（半角20文字）まで").
// Whatever is refused beeps.
void LimitToCp932Bytes(QLineEdit* box, size_t bytes, int chars = -1);

// "全角10文字（半角20文字）まで" for 20 bytes; "全角10文字（半角16文字）まで" for 20 bytes and 16
// characters.
QString Cp932LimitHint(size_t bytes, int chars = -1);

}  // namespace mirubo
