#pragma once

#include <QDialog>

namespace mirubo {

struct ScreenContext;

// `Form14` "バージョン情報": the program's picture, its name and version, and `cmd_ok`.
class VersionDialog : public QDialog {
  Q_OBJECT

 public:
  VersionDialog(ScreenContext& context, QWidget* parent);
};

// "バージョン情報": shows Form14 modally.
void RunVersion(ScreenContext& context);

}  // namespace mirubo
