#pragma once

// A vector of many thousands of entries that takes over another one whole as its continuation,
// without copying it.
#include "platform/text/LargePages.h"

#include <cstddef>
#include <utility>

namespace rowquill {

// The entries stand in one run, or in two once a later run was taken over (as the tokens of a
// table split in two halves at once). Reading, overwriting, appending and shrinking work on the
// two runs as they are; inserting and erasing join them first.
template <typename T> class TwoRunVector {
public:
    std::size_t size() const { return head_.size() + tail_.size(); }
    const T& operator[](std::size_t i) const {
        return i < head_.size() ? head_[i] : tail_[i - head_.size()];
    }
    T& operator[](std::size_t i) { return i < head_.size() ? head_[i] : tail_[i - head_.size()]; }

    // An append fits the room already reserved.
    bool hasRoom() const {
        const LargeVector<T>& last = tail_.empty() ? head_ : tail_;
        return last.size() < last.capacity();
    }
    void push_back(const T& v) { (tail_.empty() ? head_ : tail_).push_back(v); }
    // Room for `n` entries in all; only while there is one run.
    void reserve(std::size_t n) {
        if (tail_.empty())
            head_.reserve(n);
    }
    void resize(std::size_t n, const T& v) {
        if (tail_.empty()) {
            head_.resize(n, v);
        } else if (n >= head_.size()) {
            tail_.resize(n - head_.size(), v);
        } else {
            LargeVector<T>().swap(tail_);
            head_.resize(n, v);
        }
    }
    void insert(std::size_t at, std::size_t n, const T& v) {
        join();
        head_.insert(head_.begin() + static_cast<std::ptrdiff_t>(at), n, v);
    }
    void erase(std::size_t from, std::size_t to) {
        join();
        head_.erase(head_.begin() + static_cast<std::ptrdiff_t>(from),
                    head_.begin() + static_cast<std::ptrdiff_t>(to));
    }
    void clear() {
        head_.clear();
        tail_.clear();
    }
    // Appends every entry of `later`, which is left empty: its storage becomes this vector's
    // second run (joined with a second run already there first).
    void takeOver(TwoRunVector&& later) {
        later.join();
        if (later.head_.empty())
            return;
        if (head_.empty()) {
            head_ = std::move(later.head_);
        } else {
            join();
            tail_ = std::move(later.head_);
        }
        later.head_.clear();
    }
    template <typename Visit> void forEach(Visit&& visit) {
        for (T& v : head_)
            visit(v);
        for (T& v : tail_)
            visit(v);
    }

private:
    void join() {
        if (tail_.empty())
            return;
        head_.reserve(head_.size() + tail_.size());
        head_.insert(head_.end(), tail_.begin(), tail_.end());
        LargeVector<T>().swap(tail_);
    }

    LargeVector<T> head_;
    LargeVector<T> tail_;
};

} // namespace rowquill
