#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/dialogs.h"

// Test support: the modal steps of a screen answered from scripts, with every question recorded.
namespace mirubo {

// A print job that records each call as one readable text: "font Terminal 16 bold underline",
// "line 20 <text>", "move 50", "skip 1", "page", "end".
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

// Records every question and answers from scripts, in order. An empty script answers as closing
// the dialog would (Cancel for OK/Cancel boxes, 2 for the three-button prompt, nothing for the
// amount entry and the save dialog). Printer and PDF jobs are handed out as RecordingPrintJobs
// writing into `printed`, unless switched off.
class ScriptedDialogs : public Dialogs {
 public:
  struct MessageCall {
    std::string text;
    std::string title;
    Buttons buttons;
    Icon icon;
  };
  struct PromptCall {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
  };
  struct AmountCall {
    bool fullCalculator;
    int64_t initialAmount;
  };
  struct SaveCall {
    std::string title;
    std::vector<std::string> filters;
    int preselected;
    std::string extension;
    std::string suggestedName;  // SaveFileAs only
  };

  // What was asked.
  std::vector<MessageCall> messages;
  std::vector<PromptCall> prompts;
  std::vector<AmountCall> amountCalls;
  std::vector<SaveCall> saveCalls;
  std::vector<std::string> pdfPaths;
  std::vector<std::string> printed;  // the calls of every print job handed out

  // The answers, taken from the front.
  std::deque<Answer> messageAnswers;
  std::deque<int> promptAnswers;
  std::deque<std::optional<double>> amounts;
  std::deque<std::optional<std::string>> fileNames;
  std::deque<int> fileTypes;  // the filter SaveFileAs reports; the preselected one when empty

  // Runs while the three-button prompt is open, before it answers: a test looks at what the
  // screen holds behind the prompt, or acts on it as a click reaching it would.
  std::function<void()> whilePrompting;

  bool printerAvailable = true;
  bool pdfAvailable = true;
  bool jobsSucceed = true;  // what EndDocument of the jobs handed out answers

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const MessageCall& m : messages) texts.push_back(m.text);
    return texts;
  }

  // Nothing was asked: no message, prompt, amount entry or save dialog.
  bool AskedNothing() const {
    return messages.empty() && prompts.empty() && amountCalls.empty() && saveCalls.empty();
  }

  std::vector<int64_t> InitialAmounts() const {
    std::vector<int64_t> initial;
    for (const AmountCall& a : amountCalls) initial.push_back(a.initialAmount);
    return initial;
  }

  Answer Message(const std::string& text, const std::string& title, Buttons buttons,
                 Icon icon) override {
    messages.push_back({text, title, buttons, icon});
    return Pop(messageAnswers, buttons == Buttons::kOk ? Answer::kOk : Answer::kCancel);
  }

  int ThreeButtonPrompt(const std::string& title, const std::string& message,
                        const std::string& button0, const std::string& button1,
                        const std::string& button2) override {
    prompts.push_back({title, message, {button0, button1, button2}});
    if (whilePrompting) whilePrompting();
    return Pop(promptAnswers, 2);
  }

  std::optional<double> EnterAmount(bool fullCalculator, int64_t initialAmount) override {
    amountCalls.push_back({fullCalculator, initialAmount});
    return Pop(amounts, {});
  }

  std::optional<std::string> SaveFileName(const std::string& title,
                                          const std::vector<std::string>& filters, int preselected,
                                          const std::string& extension) override {
    saveCalls.push_back({title, filters, preselected, extension, {}});
    return Pop(fileNames, {});
  }

  std::optional<SavedFile> SaveFileAs(const std::string& title,
                                      const std::vector<std::string>& filters, int preselected,
                                      const std::string& extension,
                                      const std::string& suggestedName) override {
    saveCalls.push_back({title, filters, preselected, extension, suggestedName});
    const std::optional<std::string> path = Pop(fileNames, {});
    const int filter = Pop(fileTypes, preselected);
    if (!path) return std::nullopt;
    return SavedFile{*path, filter};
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

 private:
  template <typename T>
  static T Pop(std::deque<T>& script, T fallback) {
    if (script.empty()) return fallback;
    T value = std::move(script.front());
    script.pop_front();
    return value;
  }
};

}  // namespace mirubo
