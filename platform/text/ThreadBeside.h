#pragma once

#include <thread>

namespace rowquill {

// Lets `thread`, just started for one part of a piece of work split to run at once, run on any
// processor this process may use except the one the caller runs on. A scheduler that packs work
// onto few processors would otherwise queue a thread started for a millisecond of work behind
// the thread that started it, and the parts would run one after the other. Does nothing where
// the process may use only one processor or its processors cannot be told.
void moveBesideCaller(std::thread& thread);

} // namespace rowquill
