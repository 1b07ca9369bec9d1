// Row insertion and deletion on any string table.
#include "linktable/GridRows.h"

#include "EngineTesting.h"

#include <gtest/gtest.h>

namespace rowquill::testing {
namespace {

std::vector<std::string> column0(const StringTable& t) {
    std::vector<std::string> out;
    for (int r = 0; r < t.rowCount(); ++r)
        out.push_back(t.cell(0, r));
    return out;
}

StringTable lettered(int rows) {
    StringTable t(2, rows);
    for (int r = 0; r < rows; ++r)
        t.setCell(0, r, std::string(1, static_cast<char>('a' + r)));
    return t;
}

struct InsertCase {
    const char* name;
    GridSelection sel;
    int current;
    bool answer; // what the question answers, when asked
    bool asked;
    std::vector<std::string> result;
};

class InsertRowsCases : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertRowsCases, InsertsAtTheSelectionOrAppendsBelowTheLastRow) {
    const InsertCase& c = GetParam();
    StringTable t = lettered(3);
    bool asked = false;
    InsertRowsAtSelection(t, c.sel, c.current, [&] {
        asked = true;
        return c.answer;
    });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(column0(t), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertRowsCases,
    ::testing::Values(InsertCase{"Middle", {0, 1, 1, 1}, 1, true, false, {"a", "", "b", "c"}},
                      InsertCase{
                          "SeveralRows", {0, 0, 1, 1}, 2, true, false, {"", "", "a", "b", "c"}},
                      InsertCase{"LastRowYes", {0, 2, 1, 2}, 2, true, true, {"a", "b", "c", ""}},
                      InsertCase{"LastRowNo", {0, 2, 1, 2}, 2, false, true, {"a", "b", "", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeleteSelectedRows, RemovesTheSelectedRows) {
    StringTable t = lettered(4);
    DeleteSelectedRows(t, GridSelection{0, 1, 1, 2});
    EXPECT_EQ(column0(t), (std::vector<std::string>{"a", "d"}));
}

} // namespace
} // namespace rowquill::testing
