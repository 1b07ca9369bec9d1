// Whole pages: golden input/expected pairs, and real link pages written by other people.
#include "linktable/LinkTableEngine.h"

#include "EngineTesting.h"
#include "tests/support/RealPages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rowquill::testing {
namespace {

namespace fs = std::filesystem;

// Failure to read only records a test failure, so the test goes on with whatever bytes were
// returned.
std::string readFile(const fs::path& p) {
    std::string bytes, error;
    EXPECT_TRUE(readWholeFile(p.string(), bytes, error)) << error;
    return bytes;
}

// Each parameter names a folder under tests/data that holds an input.html and an expected.html.
class GoldenPages : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenPages, SaveGivesTheExpectedPageWhichSavesToItself) {
    const fs::path dir = fs::path(ROWQUILL_SOURCE_DIR) / "tests" / "data" / GetParam();
    const std::string input = readFile(dir / "input.html");
    const std::string expected = readFile(dir / "expected.html");
    LinkTableEngine e;
    ASSERT_TRUE(open(e, input));
    // The rows shown before editing must also be the rows shown when the expected page is reread.
    const auto rows = shownRows(e);
    // Unedited, the page comes back byte for byte; edited rows take the writer's layout.
    EXPECT_EQ(save(e), input);
    editEveryRow(e);
    EXPECT_EQ(save(e), expected);
    LinkTableEngine again;
    ASSERT_TRUE(open(again, expected));
    EXPECT_EQ(shownRows(again), rows);
    // The expected page must save back to itself unchanged.
    EXPECT_EQ(save(again), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenPages,
                         ::testing::Values("writer-layout", "one-line-rows", "mixed-endings",
                                           "layout-table-first", "addresses", "empty-titles",
                                           "utf8-page"),
                         [](const auto& info) {
                             // Hyphens are removed so each name is a valid test name, e.g.
                             // "writer-layout" becomes "writerlayout".
                             std::string n = info.param;
                             std::erase(n, '-');
                             return n;
                         });

TEST(RealPages, LoadSaveAndRereadLoseNoRowAndKeepEveryOtherLine) {
    const fs::path dir(ROWQUILL_REAL_PAGES);
    if (!fs::exists(dir))
        GTEST_SKIP() << "no real pages at " << dir;
    int pages = 0;
    for (const fs::path& p : realPageFiles()) {
        SCOPED_TRACE(p.filename().string());
        ++pages;
        const std::string input = readFile(p);
        // Up to three table choices are tried per page, each with a fresh engine.
        for (int choice = 0; choice < 3; ++choice) {
            LinkTableEngine e;
            e.onChooseTable = [&](const std::vector<int>& c) {
                // The choice is clamped to the last candidate: with two candidates, choice 2 picks
                // index 1.
                return std::min<int>(choice, static_cast<int>(c.size()) - 1);
            };
            if (!e.Load(input))
                break;
            ASSERT_TRUE(e.ChooseLinkTable());
            // These lines bound the chosen table, and everything outside them must survive saving.
            const long long first = e.TableGrid.number(LinkTableEngine::StartLine, e.TableIndex);
            const long long last = e.TableGrid.number(LinkTableEngine::EndLine, e.TableIndex);
            const auto rows = shownRows(e);
            const std::string saved = save(e);
            if (rows.empty()) {
                EXPECT_EQ(saved, input);
            }
            ASSERT_TRUE(keepsLinesOutsideTable(input, saved, first, last));

            LinkTableEngine again;
            // The same chooser is used so that the reread picks the same table, which the
            // TableIndex check confirms.
            again.onChooseTable = e.onChooseTable;
            ASSERT_TRUE(open(again, saved));
            EXPECT_EQ(again.TableIndex, e.TableIndex);
            EXPECT_EQ(shownRows(again), rows);
            EXPECT_EQ(save(again), saved);
            // Further choices would repeat the last candidate, so the loop stops.
            if (e.candidates().size() <= static_cast<std::size_t>(choice) + 1)
                break;
        }
    }
    // This fails if the folder exists but yields no page files.
    EXPECT_GT(pages, 0);
}

} // namespace
} // namespace rowquill::testing
