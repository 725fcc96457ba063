#pragma once
// The history of the user's value changes: each step is the panel's values before and after
// one change (a press-to-release gesture, one key, one typed value) and the panel that was
// shown, so that undoing it can recompute as the change did. Holds at most `capacity` steps,
// dropping the oldest; a new change drops what could be redone. Plain data, no panel access.

#include <cstddef>
#include <deque>
#include <vector>

#include "panel/ParameterValue.h"

class UndoStack {
public:
    struct Step {
        int panel = 0;              // the panel shown when the change was made
        PanelValues before;  // every value (numbers, choices, texts), in the panel's association order
        PanelValues after;
    };

    explicit UndoStack(std::size_t capacity = 200);

    // Records a change; one that changes nothing is not a step. Returns whether it recorded.
    bool push(Step step);
    // The step to take back (apply its `before`), or nullptr when there is none; the step
    // becomes the next one to redo.
    const Step* undo();
    // The step to make again (apply its `after`), or nullptr.
    const Step* redo();
    // Gives back a step that undo or redo handed out but that could not be applied.
    void cancelLast();

    bool canUndo() const { return done > 0; }
    bool canRedo() const { return done < steps.size(); }
    std::size_t size() const { return steps.size(); }

private:
    std::deque<Step> steps;
    std::size_t done = 0;  // steps[0, done) are in effect; the rest can be redone
    std::size_t capacity;
    int lastMove = 0;  // -1 after undo, +1 after redo, 0 otherwise
};
