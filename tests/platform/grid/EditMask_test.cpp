#include "platform/grid/EditMask.h"

#include <gtest/gtest.h>

namespace rowquill {
namespace {

struct MaskCase {
    const char* vcl;
    const char* qt;
    bool saveLiterals;
};

TEST(EditMaskTest, TranslatesTheFormLibrarySyntax) {
    const MaskCase cases[] = {
        {"", "", true},
        {"000", "999;_", true},                // required digits
        {"999", "000;_", true},                // optional digits
        {"LLll", "AAaa;_", true},              // letters
        {"AAaa", "NNnn;_", true},              // letters or digits
        {"Ccc", "Xxx;_", true},                // any character
        {"###", "###;_", true},                // digit or sign
        {">LL<ll<>L", ">AA<aa!A;_", true},     // case switches
        {"!99/99/00;1;_", "00/00/99;_", true}, // leading-blank mode dropped, separators
        {"00:00;0;*", "99:99;*", false},       // literals not saved, own blank
        {"(000) 000-0000;1; ", "(999) 999-9999; ", true},
        {"\\L0", "L9;_", true},               // an escaped class letter is a literal
        {"\\A0", "\\A9;_", true},             // ... escaped again when Qt gives it a meaning
        {"a_a", "n n;_", true},               // '_' is a literal blank
        {"[0]{0}", "\\[9\\]\\{9\\};_", true}, // Qt's reserved characters as literals
        {"\\;0;0", "\\;9;_", false},          // an escaped ';' belongs to the mask
        {"><", "", true},                     // only case switches: no mask
    };
    for (const MaskCase& c : cases) {
        const TEditMaskInfo info = translateEditMask(QString::fromUtf8(c.vcl));
        EXPECT_EQ(info.inputMask, QString::fromUtf8(c.qt)) << c.vcl;
        EXPECT_EQ(info.saveLiterals, c.saveLiterals) << c.vcl;
    }
}

TEST(EditMaskTest, CellTextKeepsOrDropsLiterals) {
    const TEditMaskInfo keep = translateEditMask("000-00;1;_");
    const TEditMaskInfo drop = translateEditMask("000-00;0;_");
    EXPECT_EQ(maskedTextToCell(keep, "123-45"), "123-45");
    EXPECT_EQ(maskedTextToCell(drop, "123-45"), "12345");
    // Unfilled positions: blanks inside stay as spaces, trailing ones go.
    EXPECT_EQ(maskedTextToCell(keep, "1_3-__"), "1 3-");
    EXPECT_EQ(maskedTextToCell(drop, "1_3-__"), "13");
    EXPECT_EQ(maskedTextToCell(translateEditMask(""), "free text"), "free text");
}

} // namespace
} // namespace rowquill
