// The window's one undo history: newest first, an action that is only partly undone stays, and
// the oldest actions go once it is full.
#include "undo/undo_history.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An action of a few steps; each undo takes back stepsPerUndo of them and logs its name.
class StepAction final : public TUndoAction {
  public:
    StepAction(std::string name, std::vector<std::string>& log, int steps = 1, int stepsPerUndo = 1)
        : name_(std::move(name)), log_(log), left_(steps), perUndo_(stepsPerUndo) {}
    std::string Description() const override { return name_ + " (" + std::to_string(left_) + ")"; }
    void Undo() override {
        log_.push_back(name_);
        left_ -= perUndo_;
        if (left_ > 0)
            throw std::runtime_error("stopped");  // as Esc ends an undo half way
    }
    bool Undone() const override { return left_ <= 0; }

  private:
    std::string name_;
    std::vector<std::string>& log_;
    int left_, perUndo_;
};

TEST(UndoHistoryTest, EachUndoTakesBackTheNewestActionNotYetUndone) {
    std::vector<std::string> log;
    TUndoHistory history;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.NextDescription(), "");
    history.UndoLast();  // nothing to do, nothing happens

    history.Add(std::make_unique<StepAction>("stamp", log));
    history.Add(std::make_unique<StepAction>("clear", log));
    EXPECT_EQ(history.NextDescription(), "clear (1)");
    history.UndoLast();
    EXPECT_EQ(history.NextDescription(), "stamp (1)");
    history.Add(std::make_unique<StepAction>("stamp again", log));
    history.UndoLast();
    history.UndoLast();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(log, (std::vector<std::string>{"clear", "stamp again", "stamp"}));
}

TEST(UndoHistoryTest, AnUndoStoppedHalfWayStaysTheNewestUntilNothingOfItIsLeft) {
    std::vector<std::string> log;
    TUndoHistory history;
    history.Add(std::make_unique<StepAction>("older", log));
    history.Add(std::make_unique<StepAction>("walk", log, 3));
    EXPECT_THROW(history.UndoLast(), std::runtime_error);
    EXPECT_EQ(history.NextDescription(), "walk (2)");
    EXPECT_THROW(history.UndoLast(), std::runtime_error);
    history.UndoLast();
    EXPECT_EQ(history.NextDescription(), "older (1)");
    EXPECT_EQ(history.Count(), 1u);
}

TEST(UndoHistoryTest, AnUndoThatEndsInAnErrorWithNothingLeftLeavesTheHistory) {
    // An undo that reports objects it could not restore is done all the same.
    class FailingAction final : public TUndoAction {
      public:
        std::string Description() const override { return "failing"; }
        void Undo() override {
            done_ = true;
            throw std::runtime_error("could not restore one");
        }
        bool Undone() const override { return done_; }

      private:
        bool done_ = false;
    };
    std::vector<std::string> log;
    TUndoHistory history;
    history.Add(std::make_unique<StepAction>("older", log));
    history.Add(std::make_unique<FailingAction>());
    EXPECT_THROW(history.UndoLast(), std::runtime_error);
    EXPECT_EQ(history.NextDescription(), "older (1)");
}

TEST(UndoHistoryTest, AFullHistoryForgetsItsOldestActions) {
    static_assert(TUndoHistory::kCapacity >= 20);
    std::vector<std::string> log;
    TUndoHistory history;
    const std::size_t added = TUndoHistory::kCapacity + 5;
    for (std::size_t i = 0; i < added; ++i)
        history.Add(std::make_unique<StepAction>(std::to_string(i), log));
    EXPECT_EQ(history.Count(), TUndoHistory::kCapacity);
    while (history.CanUndo())
        history.UndoLast();
    ASSERT_EQ(log.size(), TUndoHistory::kCapacity);
    EXPECT_EQ(log.front(), std::to_string(added - 1));
    EXPECT_EQ(log.back(), "5");
}

}  // namespace
