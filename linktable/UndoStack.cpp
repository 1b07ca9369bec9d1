#include "linktable/UndoStack.h"

namespace rowquill {

void UndoStack::clear() {
    steps_.clear();
    index_ = 0;
    clean_ = 0;
    bytes_ = 0;
}

void UndoStack::push(EditKind kind, State before, State after) {
    while (static_cast<int>(steps_.size()) > index_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    // The state clean before the dropped steps can no longer be reached.
    if (clean_ > index_)
        clean_ = -1;
    std::size_t bytes = after.engine ? LinkTableEngine::SnapshotBytes(*after.engine) : 0;
    // The first step's state before is held by it alone; later steps share it with the step
    // before them.
    if (before.engine && (steps_.empty() || steps_.back().after.engine != before.engine))
        bytes += LinkTableEngine::SnapshotBytes(*before.engine);
    steps_.push_back(Step{kind, std::move(before), std::move(after), bytes});
    bytes_ += bytes;
    ++index_;
    trim();
}

const UndoStack::State& UndoStack::undo() {
    --index_;
    return steps_[static_cast<std::size_t>(index_)].before;
}

const UndoStack::State& UndoStack::redo() {
    ++index_;
    return steps_[static_cast<std::size_t>(index_ - 1)].after;
}

void UndoStack::setByteLimit(std::size_t limit) {
    limit_ = limit;
    trim();
}

void UndoStack::trim() {
    while (bytes_ > limit_ && steps_.size() > 1 && index_ > 1)
        dropOldest();
}

void UndoStack::dropOldest() {
    bytes_ -= steps_.front().bytes;
    steps_.erase(steps_.begin());
    --index_;
    clean_ = clean_ > 0 ? clean_ - 1 : -1;
    // The new first step now holds its state before alone.
    if (!steps_.empty() && steps_.front().before.engine) {
        const std::size_t held = LinkTableEngine::SnapshotBytes(*steps_.front().before.engine);
        steps_.front().bytes += held;
        bytes_ += held;
    }
}

} // namespace rowquill
