/*
 * Moves the index done back and forth over a deque of steps; a returned pointer is good only until
 * the next push.
 */
#include "panel/UndoStack.h"

#include <utility>

UndoStack::UndoStack(std::size_t cap) : capacity(cap == 0 ? 1 : cap) {}

bool UndoStack::push(Step step) {
    lastMove = 0;
    if (step.before == step.after) return false;
    // With five steps and done at 3, steps 3 and 4 go and the new one takes index 3.
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(done), steps.end());
    steps.push_back(std::move(step));
    if (steps.size() > capacity) steps.pop_front();
    done = steps.size();
    return true;
}

const UndoStack::Step* UndoStack::undo() {
    if (!canUndo()) {
        lastMove = 0;
        return nullptr;
    }
    --done;
    lastMove = -1;
    return &steps[done];
}

const UndoStack::Step* UndoStack::redo() {
    if (!canRedo()) {
        lastMove = 0;
        return nullptr;
    }
    lastMove = 1;
    return &steps[done++];
}

// Clearing lastMove makes a repeated call do nothing.
void UndoStack::cancelLast() {
    if (lastMove < 0) ++done;
    if (lastMove > 0) --done;
    lastMove = 0;
}
