#pragma once

#include "linktable/LinkTableEngine.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace rowquill {

// What one change of the rows was, for the undo and redo hints.
enum class EditKind {
    CellEdit,    // a cell typed, pasted or set
    Insert,      // a blank row inserted
    Delete,      // a row deleted
    TrailingRow, // text typed into the trailing row made it a row
    Append,      // a row appended with its cells
    Capture,     // a browser's page taken into a row
    Drop,        // a link dropped on the rows
    Replace,     // a replace in every matching cell
    NewAddress,  // a moved row given its new address
    MoveUp,      // a row moved one up
    MoveDown,    // a row moved one down
    Paste,       // a block of cells pasted, rows appended past the last
    Cut,         // cells cut to the clipboard
    ClearCells   // the selected cells emptied
};

// The document's undo history: each change of the rows is one step from the engine's state
// before it to the state after it. Steps share the snapshots between them. Knows the clean
// step (the state last read or saved), so the document can tell when undo brings it back.
class UndoStack {
public:
    // A state of the document: the engine's snapshot, and whether its rows were all in the
    // page's tokens then (no store due before a save: a blank inserted row keeps its template).
    struct State {
        std::shared_ptr<const LinkTableEngine::Snapshot> engine;
        bool rowsStored = false;
    };

    // No steps; the current state is the clean one.
    void clear();
    // Adds a step after the current one, dropping the steps that were undone. When the history
    // grows past its byte limit, its oldest steps go (the newest one always stays).
    void push(EditKind kind, State before, State after);

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < static_cast<int>(steps_.size()); }
    // The kind of the step undo or redo would take back or repeat; only when canUndo/canRedo.
    EditKind undoKind() const { return steps_[static_cast<std::size_t>(index_ - 1)].kind; }
    EditKind redoKind() const { return steps_[static_cast<std::size_t>(index_)].kind; }
    // Steps back (forward) and returns the state to put back. Only when canUndo (canRedo).
    const State& undo();
    const State& redo();

    // The current state is the one on disk.
    void setClean() { clean_ = index_; }
    bool isClean() const { return clean_ == index_; }
    // No state of the history is the one on disk.
    void forgetClean() { clean_ = -1; }

    int count() const { return static_cast<int>(steps_.size()); }
    int index() const { return index_; }
    // The snapshots' memory, roughly; each shared snapshot counted once.
    std::size_t bytes() const { return bytes_; }
    void setByteLimit(std::size_t limit);

private:
    struct Step {
        EditKind kind;
        State before;
        State after;
        std::size_t bytes; // the snapshots this step alone holds
    };
    void dropOldest();
    void trim();

    std::vector<Step> steps_;
    int index_ = 0;
    // The step count at which the state was last clean; -1 when no reachable state is.
    int clean_ = 0;
    std::size_t bytes_ = 0;
    std::size_t limit_ = std::size_t{512} << 20;
};

} // namespace rowquill
