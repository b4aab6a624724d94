#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirubo {

class PrintJob;

// Every modal step a screen's model takes goes through this interface: the Qt screens answer with
// real dialogs, tests with a scripted fake that answers in order and records what was asked.
class Dialogs {
 public:
  enum class Icon { kNone, kExclamation, kInformation, kQuestion, kCritical };
  // kOkCancelSafe: OK and Cancel with Cancel the default button, for a prompt whose OK deletes,
  // so that Enter pressed out of habit deletes nothing.
  enum class Buttons { kOk, kOkCancel, kOkCancelSafe };
  enum class Answer { kOk, kCancel };

  virtual ~Dialogs() = default;

  // A message box. An empty title shows the program's title "ミルボ for win95".
  virtual Answer Message(const std::string& text, const std::string& title, Buttons buttons,
                         Icon icon) = 0;

  // The three-button prompt: returns the index of the pressed button (0 to 2); closing it any
  // other way answers 2.
  virtual int ThreeButtonPrompt(const std::string& title, const std::string& message,
                                const std::string& button0, const std::string& button1,
                                const std::string& button2) = 0;

  // The amount entry: the full calculator when `fullCalculator`, else the one-line amount box,
  // showing `initialAmount`. Returns the amount confirmed with 入力, or nothing when the window
  // was closed without it.
  virtual std::optional<double> EnterAmount(bool fullCalculator, int64_t initialAmount) = 0;

  // A save-file dialog; nothing when cancelled. Filters as "テキストファイル (*.txt)".
  virtual std::optional<std::string> SaveFileName(const std::string& title,
                                                  const std::vector<std::string>& filters,
                                                  int preselectedFilter,
                                                  const std::string& defaultExtension) = 0;

  // What a save-file dialog with a choice of file types answers: the file, and the filter the
  // user left chosen.
  struct SavedFile {
    std::string path;
    int filter = 0;
  };

  // A save-file dialog that also tells which filter (file type) was chosen, opening with
  // `suggestedName` as the file name; nothing when cancelled. A port without the choice answers
  // with the preselected filter.
  virtual std::optional<SavedFile> SaveFileAs(const std::string& title,
                                              const std::vector<std::string>& filters,
                                              int preselectedFilter,
                                              const std::string& defaultExtension,
                                              const std::string& suggestedName) {
    static_cast<void>(suggestedName);
    std::optional<std::string> path =
        SaveFileName(title, filters, preselectedFilter, defaultExtension);
    if (!path) return std::nullopt;
    return SavedFile{*path, preselectedFilter};
  }

  // Starts a printout on the printer; nothing when no printer is usable.
  virtual std::unique_ptr<PrintJob> StartPrintJob(const std::string& documentName) = 0;

  // Starts the same printout into a PDF file at `path`; nothing when it cannot be written.
  virtual std::unique_ptr<PrintJob> StartPdfJob(const std::string& documentName,
                                                const std::string& path) = 0;
};

// A printout in progress: fonts, lines placed by character column, page flow.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual void SetFont(const std::string& name, double pointSize, bool bold, bool underline) = 0;
  // Prints `text` starting at character column `column` of the current line, then moves to the
  // next line.
  virtual void PrintLine(int column, const std::string& text) = 0;
  // Moves the print position down by `lines` blank lines.
  virtual void Skip(int lines) = 0;
  // Moves the print position down by `twips` (1/1440 inch), the extra spacing the printed
  // reports put between rows. A job that cannot place lines that finely may leave it out.
  virtual void MoveDown(int twips) { static_cast<void>(twips); }
  virtual void NewPage() = 0;
  // Ends the document; false when it could not be printed.
  virtual bool EndDocument() = 0;
};

}  // namespace mirubo
