// Whole pages: golden files, and real pages written by other people.
#include "linktable/LinkTableEngine.h"

#include "EngineTesting.h"

#include <gtest/gtest.h>

namespace rowquill::testing {
namespace {
} // namespace
} // namespace rowquill::testing
