// The history of value changes on its own: order, redo, the cap, and steps that change
// nothing.

#include <gtest/gtest.h>

#include "panel/UndoStack.h"

namespace {

// Checks the history with steps of one number on each side, so that a step is known by its values.
// The stack applies nothing itself: undo and redo move its position and return the step passed
// over, or null at the end, and the caller picks the before or after side.
UndoStack::Step step(float from, float to, int panel = 0) {
    UndoStack::Step s;
    s.panel = panel;
    s.before = {from};
    s.after = {to};
    return s;
}

}  // namespace

TEST(UndoStack, UndoGoesBackStepByStepAndRedoForward) {
    UndoStack h;
    EXPECT_EQ(h.undo(), nullptr);
    h.push(step(1, 2));
    h.push(step(2, 3, 1));
    const UndoStack::Step* s = h.undo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->before, PanelValues{2});
    EXPECT_EQ(s->panel, 1);
    s = h.undo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->before, PanelValues{1});
    EXPECT_EQ(h.undo(), nullptr);
    s = h.redo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->after, PanelValues{2});
    s = h.redo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->after, PanelValues{3});
    EXPECT_EQ(h.redo(), nullptr);
}

TEST(UndoStack, ANewChangeDropsWhatCouldBeRedone) {
    UndoStack h;
    h.push(step(1, 2));
    h.push(step(2, 3));
    h.undo();
    // The undone step from 2 to 3 is replaced by this one, so the size stays 2.
    h.push(step(2, 7));
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h.undo()->after, PanelValues{7});
}

TEST(UndoStack, AStepThatChangesNothingIsNoStep) {
    UndoStack h;
    EXPECT_FALSE(h.push(step(4, 4)));
    EXPECT_FALSE(h.canUndo());
}

TEST(UndoStack, KeepsTheLatestStepsUpToItsCapacity) {
    UndoStack h;  // the program's: 200
    // Step i runs from i to i + 1. Of 250 steps the first 50, 0 to 49, fall out, and the oldest
    // kept starts at 50.
    for (int i = 0; i < 250; i++) h.push(step(static_cast<float>(i), static_cast<float>(i + 1)));
    EXPECT_EQ(h.size(), 200u);
    int undone = 0;
    const UndoStack::Step* last = nullptr;
    while (const UndoStack::Step* s = h.undo()) {
        // Undo runs from newest to oldest, so the last step seen is the oldest one kept.
        last = s;
        undone++;
    }
    EXPECT_EQ(undone, 200);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->before, PanelValues{50}) << "the 50 oldest went";
}

TEST(UndoStack, ACancelledMoveIsGivenBack) {
    UndoStack h;
    h.push(step(1, 2));
    h.undo();
    // Reverses the latest move, whichever way it went: after an undo the step can be undone again,
    // and after a redo, as below, it can be redone again.
    h.cancelLast();
    EXPECT_TRUE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    h.undo();
    h.redo();
    h.cancelLast();
    EXPECT_TRUE(h.canRedo());
}
