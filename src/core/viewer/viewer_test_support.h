#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/dialogs.h"
#include "shell/scripted_dialogs.h"

// Test doubles for the viewer's output: a print job that records what it is asked to print, and
// scripted dialogs that hand such jobs out and record the save dialogs they were asked for.
namespace mirubo::testing {

// Each call as one readable text: "font Terminal 16 bold underline", "line 20 <text>",
// "move 50", "skip 1", "page", "end".
class RecordingPrintJob : public PrintJob {
 public:
  RecordingPrintJob(std::vector<std::string>* log, bool endResult)
      : log_(log), endResult_(endResult) {}

  void SetFont(const std::string& name, double pointSize, bool bold, bool underline) override {
    log_->push_back("font " + name + " " + std::to_string(static_cast<int>(pointSize)) +
                    (bold ? " bold" : "") + (underline ? " underline" : ""));
  }
  void PrintLine(int column, const std::string& text) override {
    log_->push_back("line " + std::to_string(column) + " " + text);
  }
  void Skip(int lines) override { log_->push_back("skip " + std::to_string(lines)); }
  void MoveDown(int twips) override { log_->push_back("move " + std::to_string(twips)); }
  void NewPage() override { log_->push_back("page"); }
  bool EndDocument() override {
    log_->push_back("end");
    return endResult_;
  }

 private:
  std::vector<std::string>* log_;
  bool endResult_;
};

class ViewerDialogs : public ScriptedDialogs {
 public:
  struct SaveCall {
    std::string title;
    std::vector<std::string> filters;
    int preselected;
    std::string extension;
  };

  std::vector<SaveCall> saveCalls;
  bool printerAvailable = true;
  bool pdfAvailable = true;
  bool jobsSucceed = true;
  std::vector<std::string> printed;  // the calls of every job handed out
  std::vector<std::string> pdfPaths;

  std::optional<std::string> SaveFileName(const std::string& title,
                                          const std::vector<std::string>& filters, int preselected,
                                          const std::string& extension) override {
    saveCalls.push_back({title, filters, preselected, extension});
    return ScriptedDialogs::SaveFileName(title, filters, preselected, extension);
  }

  std::unique_ptr<PrintJob> StartPrintJob(const std::string&) override {
    if (!printerAvailable) return nullptr;
    return std::make_unique<RecordingPrintJob>(&printed, jobsSucceed);
  }

  std::unique_ptr<PrintJob> StartPdfJob(const std::string&, const std::string& path) override {
    pdfPaths.push_back(path);
    if (!pdfAvailable) return nullptr;
    return std::make_unique<RecordingPrintJob>(&printed, jobsSucceed);
  }
};

}  // namespace mirubo::testing
