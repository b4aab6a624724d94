/*
 * Tests the amount entry against a scripted dialog that answers in order and records what was
 * asked, and a receiver that records what it was handed. The tests cover the rounding table, the 0
 * that replaces an unusable number, a closed calculator that hands on nothing, and the message
 * that each kind of status produces.
 */
#include "session/amount_request.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "session/scripted_dialogs.h"

namespace mirubo {
namespace {

TEST(RoundEnteredAmountTest, RoundsHalfToEvenWithinTheInt32Range) {
  struct Case {
    double entered;
    std::optional<int32_t> expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Pairs 2.5→2 with 3.5→4 to show halves going to the even neighbour. -2147483648.5 rounds to the
  // even -2147483648, the lowest int32, so it is kept; it is spelled -2147483647 - 1 so that it is
  // an int expression.
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {1234.4999, 1234},
      {1234.5001, 1235},
      {0.0, 0},
      {2147483647.0, 2147483647},
      {2147483646.5, 2147483646},
      {2147483647.5, std::nullopt},  // rounds to 2^31, one past the top
      {-2147483648.5, -2147483647 - 1},
      {-2147483649.0, std::nullopt},
      {1e300, std::nullopt},
      {nan, std::nullopt},
      {inf, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered);
    EXPECT_EQ(RoundEnteredAmount(c.entered), c.expected);
  }
}

// Records the row and the amount of each call, so a test can check both whether the screen was
// handed anything and what it was.
class RecordingReceiver : public AmountReceiver {
 public:
  void ReceiveAmount(const AmountRequest& request, int32_t amount) override {
    rows.push_back(request.row);
    amounts.push_back(amount);
  }
  std::vector<int> rows;
  std::vector<int32_t> amounts;
};

TEST(ApplyEnteredAmountTest, HandsTheRoundedAmountToTheAskingScreenAndReportsAnUnusableNumber) {
  ScriptedDialogs dialogs;
  RecordingReceiver receiver;
  // 1500.5 rounds half to even, down to 1500. Row 4 reaches the receiver and no message is shown.
  EXPECT_EQ(ApplyEnteredAmount({4, true, 0}, 1500.5, dialogs, receiver), 1500);
  EXPECT_EQ(receiver.rows, (std::vector<int>{4}));
  EXPECT_TRUE(dialogs.messages.empty());

  // 3e9 lies above 2147483647, so the error box appears once, with OK only and no icon, and 0 is
  // handed on.
  EXPECT_EQ(ApplyEnteredAmount({1, false, 0}, 3e9, dialogs, receiver), 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "入力エラー！！");
  EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::kOk);
  EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::kNone);
  EXPECT_EQ(receiver.amounts.back(), 0);  // 0 stands in for the unusable number
}

TEST(RunAmountStepTest, OpensTheChosenCalculatorOnTheInitialAmountAndPassesAConfirmedOne) {
  ScriptedDialogs dialogs;
  RecordingReceiver receiver;
  // The first scripted answer stands for a calculator closed without confirming; the second is the
  // confirmed 2500.
  dialogs.amounts = {std::nullopt, 2500.0};
  const AmountRequest request{3, false, 700};
  EXPECT_EQ(RunAmountStep(request, true, dialogs, receiver), std::nullopt);  // closed
  EXPECT_EQ(RunAmountStep(request, false, dialogs, receiver), 2500);
  ASSERT_EQ(dialogs.amountCalls.size(), 2u);
  // Both kinds of calculator open on the request's 700.
  EXPECT_EQ(dialogs.InitialAmounts(), (std::vector<int64_t>{700, 700}));
  // Only the confirmed call reaches the receiver.
  EXPECT_EQ(receiver.amounts, std::vector<int32_t>{2500});
}

TEST(ReportAmountStatusTest, OneMessagePolicyForWhatAnAmountBranchReturns) {
  struct Case {
    Status status;
    std::vector<std::string> messages;
  };
  // InvalidArgument stays silent, a refusal shows its own text, and an I/O error is shown after
  // the mirror-failure text.
  const Case cases[] = {
      {Status::Ok(), {}},
      {Status::InvalidArgument("no line 31"), {}},
      {Status::Refused(kAmountErrorMessage), {kAmountErrorMessage}},
      {Status::Refused("kouza2.dat: 999件を超えて追加できません"),
       {"kouza2.dat: 999件を超えて追加できません"}},
      {Status::IoError("write kouza2.dat: No space left on device"),
       {std::string(kMirrorWriteFailedMessage) + "\nwrite kouza2.dat: No space left on device"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status.message());
    ScriptedDialogs dialogs;
    ReportAmountStatus(c.status, dialogs);
    EXPECT_EQ(dialogs.MessageTexts(), c.messages);
  }
}

}  // namespace
}  // namespace mirubo
