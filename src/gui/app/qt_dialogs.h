#pragma once

#include <QStringList>
#include <string>
#include <vector>

#include "session/dialogs.h"

class QWidget;

namespace mirubo {

struct ScreenContext;

// The save dialog's filters with every pattern in lower and upper case, so that a file is found
// whichever case its extension has: "Text File (*.TXT)" becomes "Text File (*.txt *.TXT)".
QStringList BothCaseFilters(const std::vector<std::string>& filters);

// The modal steps of the screens' models, answered with real Qt dialogs: message boxes, the
// three-button prompt `MSGBOX_FRM`, the save-file dialog and printouts (printer or PDF file).
class QtDialogs : public Dialogs {
 public:
  // The context gives the main window, which the dialogs are placed over; until it is set they
  // appear where the system puts them.
  void SetContext(ScreenContext* context) { context_ = context; }

  Answer Message(const std::string& text, const std::string& title, Buttons buttons,
                 Icon icon) override;
  int ThreeButtonPrompt(const std::string& title, const std::string& message,
                        const std::string& button0, const std::string& button1,
                        const std::string& button2) override;
  std::optional<double> EnterAmount(bool fullCalculator, int64_t initialAmount) override;
  std::optional<std::string> SaveFileName(const std::string& title,
                                          const std::vector<std::string>& filters,
                                          int preselectedFilter,
                                          const std::string& defaultExtension) override;
  std::optional<SavedFile> SaveFileAs(const std::string& title,
                                      const std::vector<std::string>& filters,
                                      int preselectedFilter, const std::string& defaultExtension,
                                      const std::string& suggestedName) override;
  std::unique_ptr<PrintJob> StartPrintJob(const std::string& documentName) override;
  std::unique_ptr<PrintJob> StartPdfJob(const std::string& documentName,
                                        const std::string& path) override;

 private:
  // The main window while it is shown, else none.
  QWidget* Parent() const;

  ScreenContext* context_ = nullptr;
};

}  // namespace mirubo
