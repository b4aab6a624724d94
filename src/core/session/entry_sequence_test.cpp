/*
 * Tests the amount step against scripted dialogs: which amount the calculator starts from, when
 * the category's last amount is rewritten, and that the screen is redrawn first. A further test
 * checks how each rows prompt maps dialog answers to actions.
 */
#include "session/entry_sequence.h"

#include <gtest/gtest.h>

#include <vector>

#include "session/rows_prompt.h"
#include "session/scripted_dialogs.h"

namespace mirubo {
namespace {

// Records every row and amount handed on, so a test can see what reached the screen.
class Receiver : public AmountReceiver {
 public:
  void ReceiveAmount(const AmountRequest& request, int32_t amount) override {
    rows.push_back(request.row);
    amounts.push_back(amount);
  }
  std::vector<int> rows;
  std::vector<int32_t> amounts;
};

class EntrySequenceTest : public ::testing::Test {
 protected:
  // With calculatorEntry at 1 the calculator call reports fullCalculator; category (2, 3) is
  // chosen with a last amount of 800.
  EntrySequenceTest() {
    session_.master.calculatorEntry = 1;
    session_.lastAmounts.at(2, 3) = 800;
    sequence_.ChooseCategory(2, 3);
  }

  std::optional<int32_t> Step(int32_t cell, AmountStart start) {
    // Row 4 is what the receiver is expected to record.
    const AmountRequest request{4, false, 0};
    return sequence_.AmountStep(request, cell, start, dialogs_, receiver_, [this] { ++redraws_; });
  }

  Session session_;
  EntrySequence sequence_{session_};
  ScriptedDialogs dialogs_;
  Receiver receiver_;
  int redraws_ = 0;
};

TEST_F(EntrySequenceTest, ANewLineStartsFromItsLastAmountAndLeavesTheConfirmedOneBehind) {
  sequence_.Start();
  dialogs_.amounts = {3000.0};
  // The calculator is scripted to confirm 3000 and must start from 800, the last amount, not the
  // cell's 0.
  EXPECT_EQ(Step(0, AmountStart::kLastAmountWhileEntering), 3000);
  EXPECT_EQ(dialogs_.InitialAmounts(), std::vector<int64_t>{800});
  EXPECT_TRUE(dialogs_.amountCalls[0].fullCalculator);
  EXPECT_EQ(receiver_.rows, std::vector<int>{4});
  EXPECT_EQ(session_.lastAmounts.at(2, 3), 3000);
  EXPECT_EQ(redraws_, 1);  // the screen is redrawn before the calculator covers it

  // Closed without confirming: the starting amount stays the last amount.
  EXPECT_EQ(Step(0, AmountStart::kLastAmountWhileEntering), std::nullopt);
  EXPECT_EQ(session_.lastAmounts.at(2, 3), 3000);
}

TEST_F(EntrySequenceTest, AnExistingLineOrATransferStartsFromTheCellAndKeepsTheLastAmount) {
  struct Case {
    bool active;
    AmountStart start;
  };
  // An inactive sequence falls back to the cell even when asked for the last amount; an active one
  // asked for the cell uses it too. Both leave 800 in place.
  for (const Case& c : {Case{false, AmountStart::kLastAmountWhileEntering},
                        Case{true, AmountStart::kCell}}) {
    SCOPED_TRACE(c.active);
    c.active ? sequence_.Start() : sequence_.End();
    dialogs_.amounts = {1234.0};
    EXPECT_EQ(Step(500, c.start), 1234);
    // back() is read because InitialAmounts accumulates across the loop's steps.
    EXPECT_EQ(dialogs_.InitialAmounts().back(), 500);
    EXPECT_EQ(session_.lastAmounts.at(2, 3), 800);
  }
}

TEST_F(EntrySequenceTest, AnAmountThatEndsTheSequenceOnTheWayIsNotRemembered) {
  // Ends the sequence from inside ReceiveAmount, so AmountStep's second Active() check fails and
  // the category keeps 800.
  class Ending : public AmountReceiver {
   public:
    explicit Ending(EntrySequence& sequence) : sequence_(sequence) {}
    void ReceiveAmount(const AmountRequest&, int32_t) override { sequence_.End(); }
    EntrySequence& sequence_;
  } ending(sequence_);
  sequence_.Start();
  dialogs_.amounts = {99.0};
  const AmountRequest request{1, true, 0};
  // A null beforeCalculator is allowed, since AmountStep tests it before calling it.
  EXPECT_EQ(sequence_.AmountStep(request, 0, AmountStart::kLastAmountWhileEntering, dialogs_,
                                 ending, nullptr),
            99);
  EXPECT_EQ(session_.lastAmounts.at(2, 3), 800);
}

TEST(RowsPromptTest, EachPromptAsksItsOwnQuestionAndMapsItsButtons) {
  ScriptedDialogs dialogs;
  // For kDeleteOrTransfer the prompt answers 0, 1 and 2 map to delete, transfer and cancel.
  dialogs.promptAnswers = {0, 1, 2};
  EXPECT_EQ(AskRowsAction(RowsPrompt::kDeleteOrTransfer, dialogs), RowsAction::kDelete);
  EXPECT_EQ(AskRowsAction(RowsPrompt::kDeleteOrTransfer, dialogs), RowsAction::kTransfer);
  EXPECT_EQ(AskRowsAction(RowsPrompt::kDeleteOrTransfer, dialogs), RowsAction::kCancel);
  ASSERT_EQ(dialogs.prompts.size(), 3u);
  EXPECT_EQ(dialogs.prompts[0].title, kLinesPromptTitle);
  EXPECT_EQ(dialogs.prompts[0].message, kLinesPromptMessage);

  // kDelete asks through a message box instead of a prompt: Ok deletes, Cancel cancels.
  dialogs.messageAnswers = {Dialogs::Answer::kOk, Dialogs::Answer::kCancel};
  EXPECT_EQ(AskRowsAction(RowsPrompt::kDelete, dialogs), RowsAction::kDelete);
  EXPECT_EQ(AskRowsAction(RowsPrompt::kDelete, dialogs), RowsAction::kCancel);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, kEntryDeleteMessage);
  EXPECT_EQ(dialogs.messages[0].title, kEntryDeleteTitle);
}

}  // namespace
}  // namespace mirubo
