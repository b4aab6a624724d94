#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/dialogs.h"

// Test support: Dialogs as a gmock mock, for tests that state each expected modal step with
// EXPECT_CALL (usually as a StrictMock, so that any step not expected fails the test).
namespace mirubo {

class MockDialogs : public Dialogs {
 public:
  MOCK_METHOD(Answer, Message, (const std::string&, const std::string&, Buttons, Icon), (override));
  MOCK_METHOD(int, ThreeButtonPrompt,
              (const std::string&, const std::string&, const std::string&, const std::string&,
               const std::string&),
              (override));
  MOCK_METHOD(std::optional<double>, EnterAmount, (bool, int64_t), (override));
  MOCK_METHOD(std::optional<std::string>, SaveFileName,
              (const std::string&, const std::vector<std::string>&, int, const std::string&),
              (override));
  MOCK_METHOD(std::unique_ptr<PrintJob>, StartPrintJob, (const std::string&), (override));
  MOCK_METHOD(std::unique_ptr<PrintJob>, StartPdfJob, (const std::string&, const std::string&),
              (override));
};

}  // namespace mirubo
