/*
 * Answers the screens' modal requests with Qt widgets: message boxes and the three-button prompt
 * are placed over Parent(), amount entry runs through the screen context, and saving uses a
 * QFileDialog whose filters BothCaseFilters widens to both cases. Printing makes a QPrinter (the
 * default or first installed printer, or a PDF file), names the document and hands it to a
 * QtPrintJob, which must begin painting before any line is drawn; Start gives null when that
 * fails. The job keeps a running vertical position in device pixels that lines, skips and twip
 * moves advance and a new page resets.
 */
#include "app/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFont>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStringList>

#include "app/startup.h"
#include "session/dialog_frame.h"
#include "session/japanese_font.h"
#include "session/screen_context.h"
#include "session/three_button_prompt_dialog.h"
#include "tools/amount_windows.h"

namespace mirubo {

namespace {

// A printout through QPainter on a QPrinter. Lines are placed by character column: a column is the
// width of one half-width character of the current font, so full-width text takes two.
class QtPrintJob : public PrintJob {
 public:
  QtPrintJob(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

  // Opens the painter on the printer, which must succeed before any other call draws; the default
  // font is then set so that a job that never calls SetFont still prints in 10 points.
  bool Begin() {
    if (!painter_.begin(printer_.get())) return false;
    SetFont("IPAGothic", 10, false, false);
    return true;
  }

  void SetFont(const std::string& name, double pointSize, bool bold, bool underline) override {
    // The fonts the reports ask for are Windows fonts; the nearest installed gothic stands in.
    QFont font(QString::fromStdString(name));
    // The requested family comes first, then the installed Japanese families, then any monospace
    // font, so a missing name falls through this list in order.
    font.setFamilies(QStringList{QString::fromStdString(name)} + JapaneseFontFamilies() +
                     QStringList{"Monospace"});
    font.setStyleHint(QFont::TypeWriter);
    // A zero or negative size falls back to 10 points.
    font.setPointSizeF(pointSize > 0 ? pointSize : 10);
    font.setBold(bold);
    font.setUnderline(underline);
    painter_.setFont(font);
  }

  void PrintLine(int column, const std::string& text) override {
    // Metrics are taken against the printer, so heights and widths are in the printer's device
    // pixels, the same units as y_ and PageHeight.
    const QFontMetricsF metrics(painter_.font(), printer_.get());
    // A line that would cross the bottom of the printable area starts a new page first, so it is
    // drawn whole at the top.
    if (y_ + metrics.height() > PageHeight()) NewPage();
    // With a '0' 50 pixels wide, column 8 starts 400 pixels from the left edge.
    const double x = column * metrics.horizontalAdvance(QLatin1Char('0'));
    // drawText places text by its baseline, so the top of the line y_ is moved down by the ascent.
    painter_.drawText(QPointF(x, y_ + metrics.ascent()), QString::fromStdString(text));
    y_ += metrics.lineSpacing();
  }

  void Skip(int lines) override {
    const QFontMetricsF metrics(painter_.font(), printer_.get());
    // Blank lines advance by the current font's spacing without a page check; the next PrintLine
    // breaks the page if needed.
    y_ += lines * metrics.lineSpacing();
  }

  // 1440 twips make an inch: at 600 dpi, 720 twips move down 300 pixels.
  void MoveDown(int twips) override { y_ += twips * printer_->resolution() / 1440.0; }

  void NewPage() override {
    printer_->newPage();
    // Position returns to the top of the printable area.
    y_ = 0;
  }

  bool EndDocument() override {
    // The job counts as printed only when the painter ends and the printer is neither in error nor
    // aborted.
    const bool ok = painter_.end();
    return ok && printer_->printerState() != QPrinter::Error &&
           printer_->printerState() != QPrinter::Aborted;
  }

 private:
  double PageHeight() const {
    // The printable rectangle's height at the printer's resolution, in the same device pixels as
    // y_.
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
  }

  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  double y_ = 0;
};

// kNone gives a box without an icon.
QMessageBox::Icon ToQt(Dialogs::Icon icon) {
  switch (icon) {
    case Dialogs::Icon::kExclamation:
      return QMessageBox::Warning;
    case Dialogs::Icon::kInformation:
      return QMessageBox::Information;
    case Dialogs::Icon::kQuestion:
      return QMessageBox::Question;
    case Dialogs::Icon::kCritical:
      return QMessageBox::Critical;
    case Dialogs::Icon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

// The document name is set before the painter begins on the printer; when begin fails the job and
// its printer are destroyed and null is returned.
std::unique_ptr<PrintJob> Start(std::unique_ptr<QPrinter> printer, const std::string& name) {
  printer->setDocName(QString::fromStdString(name));
  auto job = std::make_unique<QtPrintJob>(std::move(printer));
  if (!job->Begin()) return nullptr;
  return job;
}

}  // namespace

QStringList BothCaseFilters(const std::vector<std::string>& filters) {
  // Captures the text inside the first pair of parentheses; a filter without parentheses is kept
  // unchanged.
  static const QRegularExpression kPatterns(R"(\(([^)]*)\))");
  QStringList names;
  for (const std::string& filter : filters) {
    QString name = QString::fromStdString(filter);
    const QRegularExpressionMatch match = kPatterns.match(name);
    if (match.hasMatch()) {
      QStringList patterns;
      for (const QString& pattern : match.captured(1).split(' ', Qt::SkipEmptyParts)) {
        // Each pattern adds its lower then upper spelling, skipping ones already present: "(*.txt
        // *.CSV)" becomes "(*.txt *.TXT *.csv *.CSV)", and "(*)" stays "(*)".
        for (const QString& spelling : {pattern.toLower(), pattern.toUpper()}) {
          if (!patterns.contains(spelling)) patterns << spelling;
        }
      }
      // Only the captured text is replaced, so the filter's label stays as written.
      name.replace(match.capturedStart(1), match.capturedLength(1), patterns.join(' '));
    }
    names << name;
  }
  return names;
}

QWidget* QtDialogs::Parent() const {
  // A question asked from a window of its own (the ledger clipboard) stands over that window, so
  // the main window is not raised over it.
  if (QWidget* active = QApplication::activeWindow(); active != nullptr && active->isVisible()) {
    return active;
  }
  // Without a context or a visible main window the dialog gets no parent.
  QWidget* window = context_ != nullptr ? context_->mainWindow : nullptr;
  return window != nullptr && window->isVisible() ? window : nullptr;
}

Dialogs::Answer QtDialogs::Message(const std::string& text, const std::string& title,
                                   Buttons buttons, Icon icon) {
  // An empty title is shown as the program's title.
  QMessageBox box(ToQt(icon), QString::fromStdString(title.empty() ? kProgramTitle : title),
                  QString::fromStdString(text),
                  buttons == Buttons::kOk ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel,
                  Parent());
  // kOkCancelSafe makes Cancel the default button; with kOk the box has only Ok.
  box.setDefaultButton(buttons == Buttons::kOkCancelSafe ? QMessageBox::Cancel : QMessageBox::Ok);
  FitTitleWidth(&box);
  // Anything but Ok, including closing the box, counts as Cancel.
  return box.exec() == QMessageBox::Ok ? Answer::kOk : Answer::kCancel;
}

int QtDialogs::ThreeButtonPrompt(const std::string& title, const std::string& message,
                                 const std::string& button0, const std::string& button1,
                                 const std::string& button2) {
  ThreeButtonPromptDialog dialog(ThreeButtonPromptModel(title, message, button0, button1, button2),
                                 Parent());
  dialog.exec();
  // The answer is whatever the prompt's model holds after the dialog closes, however it was
  // closed.
  return dialog.Model().Answer();
}

std::optional<double> QtDialogs::EnterAmount(bool fullCalculator, int64_t initialAmount) {
  // Without a context nothing is shown and no amount is returned.
  if (context_ == nullptr) return std::nullopt;
  return RunAmountEntry(*context_, fullCalculator, initialAmount);
}

std::optional<std::string> QtDialogs::SaveFileName(const std::string& title,
                                                   const std::vector<std::string>& filters,
                                                   int preselectedFilter,
                                                   const std::string& defaultExtension) {
  // Same dialog with no suggested name; the chosen filter index is dropped.
  std::optional<SavedFile> saved =
      SaveFileAs(title, filters, preselectedFilter, defaultExtension, std::string());
  if (!saved) return std::nullopt;
  return saved->path;
}

std::optional<Dialogs::SavedFile> QtDialogs::SaveFileAs(const std::string& title,
                                                        const std::vector<std::string>& filters,
                                                        int preselectedFilter,
                                                        const std::string& defaultExtension,
                                                        const std::string& suggestedName) {
  QFileDialog dialog(Parent(), QString::fromStdString(title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList names = BothCaseFilters(filters);
  if (!names.isEmpty()) {
    dialog.setNameFilters(names);
    // An out-of-range preselection leaves the dialog's own first filter selected.
    if (preselectedFilter >= 0 && preselectedFilter < names.size()) {
      dialog.selectNameFilter(names[preselectedFilter]);
    }
  }
  // Files here keep lower-case extensions; the filters find either case.
  dialog.setDefaultSuffix(QString::fromStdString(defaultExtension).toLower());
  if (!suggestedName.empty()) dialog.selectFile(QString::fromStdString(suggestedName));
  // Cancelling, or accepting with no file, gives no result.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The selected filter is looked up among the widened names, so its index matches the caller's
  // filters; when not found (-1, as with no filters) the preselected index is returned.
  const int filter = static_cast<int>(names.indexOf(dialog.selectedNameFilter()));
  return SavedFile{dialog.selectedFiles().first().toStdString(),
                   filter >= 0 ? filter : preselectedFilter};
}

std::unique_ptr<PrintJob> QtDialogs::StartPrintJob(const std::string& documentName) {
  // No installed printer means no job, before any QPrinter is made.
  if (QPrinterInfo::availablePrinters().isEmpty()) return nullptr;
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  // A null default printer falls back to the first installed one; a printer that is not valid then
  // gives null.
  if (info.isNull()) info = QPrinterInfo::availablePrinters().first();
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (!printer->isValid()) return nullptr;
  return Start(std::move(printer), documentName);
}

std::unique_ptr<PrintJob> QtDialogs::StartPdfJob(const std::string& documentName,
                                                 const std::string& path) {
  // A PDF job does not check for installed printers; its output goes to `path`.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  return Start(std::move(printer), documentName);
}

}  // namespace mirubo
