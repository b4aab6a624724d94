/*
 * Replaces the real dialogs in tests. Each message box and three-button prompt is appended to a
 * public log, and its answer is taken from the front of a matching queue that the test fills
 * beforehand. Amount and file-name answers are taken from their queues the same way but are not
 * logged. Print and PDF jobs are never started.
 */
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/dialogs.h"

namespace mirubo {

// Dialogs for tests: records every question and answers from scripts, in order. An empty script
// answers as closing the dialog would (Cancel for OK/Cancel boxes, 2 for the three-button prompt,
// nothing for the amount entry and the save dialog, no printer).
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

  std::vector<MessageCall> messages;
  std::vector<PromptCall> prompts;
  // One entry is consumed per Message call, front first; entries left over are simply unused.
  std::deque<Answer> messageAnswers;
  std::deque<int> promptAnswers;
  std::deque<std::optional<double>> amounts;
  std::deque<std::optional<std::string>> fileNames;

  Answer Message(const std::string& text, const std::string& title, Buttons buttons,
                 Icon icon) override {
    messages.push_back({text, title, buttons, icon});
    if (!messageAnswers.empty()) {
      Answer answer = messageAnswers.front();
      messageAnswers.pop_front();
      return answer;
    }
    // With no scripted answer, an OK-only box answers OK and any other button set answers Cancel.
    return buttons == Buttons::kOk ? Answer::kOk : Answer::kCancel;
  }

  int ThreeButtonPrompt(const std::string& title, const std::string& message,
                        const std::string& button0, const std::string& button1,
                        const std::string& button2) override {
    prompts.push_back({title, message, {button0, button1, button2}});
    return Pop(promptAnswers, 2);
  }

  // The arguments are neither checked nor logged; only the queued answer matters.
  std::optional<double> EnterAmount(bool, int64_t) override { return Pop(amounts, {}); }

  std::optional<std::string> SaveFileName(const std::string&, const std::vector<std::string>&, int,
                                          const std::string&) override {
    return Pop(fileNames, {});
  }

  std::unique_ptr<PrintJob> StartPrintJob(const std::string&) override { return nullptr; }
  std::unique_ptr<PrintJob> StartPdfJob(const std::string&, const std::string&) override {
    return nullptr;
  }

 private:
  // Returns the front entry of `script` and removes it, or returns `fallback` when the queue is
  // empty; the move avoids copying queued strings.
  template <typename T>
  static T Pop(std::deque<T>& script, T fallback) {
    if (script.empty()) return fallback;
    T value = std::move(script.front());
    script.pop_front();
    return value;
  }
};

}  // namespace mirubo
