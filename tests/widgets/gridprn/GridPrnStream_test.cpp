/*
 * Checks how a TGridPrinter's settings are written by SaveGridPrinter and read back by
 * LoadGridPrinter. The names helper walks a saved stream with TReader, collecting each property
 * name and skipping its value until an empty name ends the list. The fixture gives a lookup that
 * resolves only "LinkGrid" to its owned grid. Tests compare the stored names with kPublishedOrder,
 * load the stream into a fresh printer, and check that the values or the linked grid come back.
 */
#include "widgets/gridprn/GridPrnStream.h"

#include "tests/QtTestApplication.h"
#include "widgets/gridprn/GridPrn.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rowquill::testing {
namespace {

// The storage order of every printer property; a saved stream lists a subset of these names in
// this same sequence.
const std::vector<std::string> kPublishedOrder = {
    "BottomMargin", "FixedLineDraw", "FooterMargin", "Grid",        "HeaderMargin", "HKeisen",
    "LeftMargin",   "LineHeight",    "LineWidthY1",  "LineWidthY2", "LineWidthY3",  "LineWidthX1",
    "LineWidthX2",  "LineWidthX3",   "RightMargin",  "TopMargin",   "VKeisen"};

// The property names of a stored form, in order.
std::vector<std::string> names(const std::string& stream) {
    std::vector<std::string> out;
    TReader r(stream);
    // An empty name ends the property list. Each value is skipped without being decoded, so the
    // helper works whatever a property's type.
    for (std::string name = r.ReadStr(); !name.empty(); name = r.ReadStr()) {
        out.push_back(name);
        r.SkipValue();
    }
    // The reader must be used up, so any bytes after the list's end fail the test.
    EXPECT_TRUE(r.AtEnd());
    return out;
}

class GridPrinterStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        // The grid needs this name, because the saver stores the grid by name and the lookup
        // resolves it again.
        owned = std::make_unique<TStringGrid>();
        owned->setObjectName(QStringLiteral("LinkGrid"));
    }
    // Maps "LinkGrid" to the owned grid and any other name to null, which is what LoadGridPrinter
    // uses to turn a stored name back into a grid.
    TGridLookup lookup() {
        return [this](std::string_view name) -> TStringGrid* {
            return name == "LinkGrid" ? owned.get() : nullptr;
        };
    }
    std::unique_ptr<TStringGrid> owned;
    TStringGrid& grid() { return *owned; }
};

TEST_F(GridPrinterStreamTest, DefaultsAreLeftOutButLineHeightIsAlwaysStored) {
    TGridPrinter p;
    // A printer at its defaults stores only LineHeight, compared here byte for byte with the
    // expected stream.
    EXPECT_EQ(SaveGridPrinter(p), std::string("\x0ALineHeight\x02\x00\x00", 14));
}

// Each setting set away from its default is stored (with LineHeight) and read back.
TEST_F(GridPrinterStreamTest, EachChangedSettingIsStoredAndReadBack) {
    // Each case sets one property away from its default and checks it after reloading; values such
    // as -300 and 70000 test negative and large integers.
    struct Case {
        const char* name;
        std::function<void(TGridPrinter&)> set;
        std::function<bool(const TGridPrinter&)> check;
    };
    const Case cases[] = {
        {"BottomMargin", [](auto& p) { p.SetBottomMargin(-300); },
         [](auto& p) { return p.BottomMargin() == -300; }},
        {"FixedLineDraw", [](auto& p) { p.SetFixedLineDraw(false); },
         [](auto& p) { return !p.FixedLineDraw(); }},
        {"FooterMargin", [](auto& p) { p.SetFooterMargin(70000); },
         [](auto& p) { return p.FooterMargin() == 70000; }},
        {"HeaderMargin", [](auto& p) { p.SetHeaderMargin(5); },
         [](auto& p) { return p.HeaderMargin() == 5; }},
        {"HKeisen", [](auto& p) { p.SetHKeisen(false); }, [](auto& p) { return !p.HKeisen(); }},
        {"LeftMargin", [](auto& p) { p.SetLeftMargin(10); },
         [](auto& p) { return p.LeftMargin() == 10; }},
        {"LineWidthY1", [](auto& p) { p.SetLineWidthY1(0); },
         [](auto& p) { return p.LineWidthY1() == 0; }},
        {"LineWidthY2", [](auto& p) { p.SetLineWidthY2(3); },
         [](auto& p) { return p.LineWidthY2() == 3; }},
        {"LineWidthY3", [](auto& p) { p.SetLineWidthY3(2); },
         [](auto& p) { return p.LineWidthY3() == 2; }},
        {"LineWidthX1", [](auto& p) { p.SetLineWidthX1(1); },
         [](auto& p) { return p.LineWidthX1() == 1; }},
        {"LineWidthX2", [](auto& p) { p.SetLineWidthX2(4); },
         [](auto& p) { return p.LineWidthX2() == 4; }},
        {"LineWidthX3", [](auto& p) { p.SetLineWidthX3(5); },
         [](auto& p) { return p.LineWidthX3() == 5; }},
        {"RightMargin", [](auto& p) { p.SetRightMargin(10); },
         [](auto& p) { return p.RightMargin() == 10; }},
        {"TopMargin", [](auto& p) { p.SetTopMargin(20); },
         [](auto& p) { return p.TopMargin() == 20; }},
        {"VKeisen", [](auto& p) { p.SetVKeisen(false); }, [](auto& p) { return !p.VKeisen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGridPrinter p;
        c.set(p);
        const std::string stream = SaveGridPrinter(p);
        // The order is the published one, not the alphabet's.
        std::vector<std::string> ordered;
        // Filters kPublishedOrder down to this case's name plus LineHeight; for TopMargin that
        // gives LineHeight, then TopMargin, and for BottomMargin it gives BottomMargin, then
        // LineHeight.
        for (const std::string& n : kPublishedOrder)
            if (n == c.name || n == "LineHeight")
                ordered.push_back(n);
        EXPECT_EQ(names(stream), ordered);
        TGridPrinter q;
        LoadGridPrinter(q, stream, lookup());
        EXPECT_TRUE(c.check(q));
    }
}

// With every setting changed and a named grid linked, every published name appears.
TEST_F(GridPrinterStreamTest, EverySettingAndTheGridComeInThePublishedOrder) {
    TGridPrinter p;
    p.SetGrid(&grid());
    p.SetBottomMargin(1);
    p.SetFixedLineDraw(false);
    p.SetFooterMargin(1);
    p.SetHeaderMargin(1);
    p.SetHKeisen(false);
    p.SetLeftMargin(1);
    p.SetLineWidthY1(9);
    p.SetLineWidthY2(9);
    p.SetLineWidthY3(9);
    p.SetLineWidthX1(9);
    p.SetLineWidthX2(9);
    p.SetLineWidthX3(9);
    p.SetRightMargin(1);
    p.SetTopMargin(1);
    p.SetVKeisen(false);
    const std::string stream = SaveGridPrinter(p);
    EXPECT_EQ(names(stream), kPublishedOrder);
    // The grid is stored by name, as an identifier.
    EXPECT_NE(stream.find(std::string("\x04Grid\x07\x08LinkGrid", 15)), std::string::npos);

    TGridPrinter q;
    LoadGridPrinter(q, stream, lookup());
    EXPECT_EQ(q.Grid(), &grid());
    // Saving the reloaded printer must give back the same stream, byte for byte.
    EXPECT_EQ(SaveGridPrinter(q), stream);
}

TEST_F(GridPrinterStreamTest, AGridNameThatFindsNoGridFailsTheRead) {
    TGridPrinter p;
    p.SetGrid(&grid());
    const std::string stream = SaveGridPrinter(p);
    TGridPrinter q;
    // A lookup that resolves nothing makes the load throw EFormReadError and leaves the target
    // printer's Grid null.
    EXPECT_THROW(LoadGridPrinter(q, stream, [](std::string_view) { return nullptr; }),
                 EFormReadError);
    EXPECT_EQ(q.Grid(), nullptr);
    // A grid without a name cannot be referred to and is not stored.
    TStringGrid unnamed;
    TGridPrinter r;
    r.SetGrid(&unnamed);
    EXPECT_EQ(names(SaveGridPrinter(r)), std::vector<std::string>{"LineHeight"});
}

} // namespace
} // namespace rowquill::testing
