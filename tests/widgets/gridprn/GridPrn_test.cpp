#include "widgets/gridprn/GridPrn.h"

#include "tests/widgets/gridprn/GridPrinterTestSupport.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace rowquill::testing {
namespace {

// A grid of `cols` columns and `dataRows` data rows under one heading row, no fixed column, and
// a printer bound to it with the window's margins. Cell texts are left empty unless a test fills
// them, so rules can be read pixel by pixel.
class GridPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        ASSERT_TRUE(tmp.isValid());
    }

    template <typename Grid = TStringGrid> Grid* makeGrid(std::vector<int> widths, int dataRows) {
        auto* g = new Grid;
        owned.reset(g);
        g->SetColCount(static_cast<int>(widths.size()));
        g->SetRowCount(dataRows + 1);
        g->SetFixedCols(0);
        g->SetFixedRows(1);
        for (int c = 0; c < static_cast<int>(widths.size()); ++c)
            g->SetColWidths(c, widths[c]);
        QFont font = g->font();
        font.setPixelSize(12);
        g->setFont(font);
        grid = g;
        printer.SetGrid(g);
        printer.SetLeftMargin(10);
        printer.SetTopMargin(20);
        printer.SetLineHeight(24);
        return g;
    }

    QString pdfPath(const char* name) const { return tmp.filePath(QString::fromUtf8(name)); }

    // A PDF printer at 96 dots per inch writing to `path`.
    static void toPdf(QPrinter& p, const QString& path) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path);
    }

    QTemporaryDir tmp;
    std::unique_ptr<TStringGrid> owned;
    TStringGrid* grid = nullptr;
    TGridPrinter printer;
};

TEST_F(GridPrinterTest, SettingsStartAtTheirDefaults) {
    TGridPrinter p;
    EXPECT_EQ(p.BottomMargin(), 0);
    EXPECT_TRUE(p.FixedLineDraw());
    EXPECT_EQ(p.FooterMargin(), 0);
    EXPECT_EQ(p.Grid(), nullptr);
    EXPECT_EQ(p.HeaderMargin(), 0);
    EXPECT_TRUE(p.HKeisen());
    EXPECT_EQ(p.LeftMargin(), 0);
    EXPECT_EQ(p.LineHeight(), 0);
    EXPECT_EQ(p.LineWidthY1(), 2);
    EXPECT_EQ(p.LineWidthY2(), 2);
    EXPECT_EQ(p.LineWidthY3(), 1);
    EXPECT_EQ(p.LineWidthX1(), 2);
    EXPECT_EQ(p.LineWidthX2(), 2);
    EXPECT_EQ(p.LineWidthX3(), 1);
    EXPECT_EQ(p.RightMargin(), 0);
    EXPECT_EQ(p.TopMargin(), 0);
    EXPECT_TRUE(p.VKeisen());
    EXPECT_FALSE(p.Busy());
    EXPECT_EQ(p.TargetCanvas(), nullptr);
    EXPECT_EQ(p.ScaleX(10), -1);
    EXPECT_EQ(p.ScaleY(10), -1);
}

// Frame, heading rule and row rules at their places and widths: columns 50 and 60 wide from
// x 10, rows 24 high from y 20; a rule of width w at p covers p - w/2 .. p - w/2 + w - 1.
TEST_F(GridPrinterTest, RulesLieAtTheirPlacesWithTheirWidths) {
    makeGrid({50, 60}, 2);
    QImage page = blankPage(300, 200);
    EXPECT_EQ(printer.PreviewPage(page, true), 1);

    // Down column x 30 (inside column 0): top frame 19-20, heading rule 43-44, row rule 68,
    // bottom frame 91-92.
    EXPECT_EQ(darkRowsAt(page, 30, 0, 200), (std::set<int>{19, 20, 43, 44, 68, 91, 92}));
    // Across row y 56: left frame 9-10, the rule between the columns at 10 + 51, right frame
    // at 10 + 112.
    EXPECT_EQ(darkColsAt(page, 56, 0, 300), (std::set<int>{9, 10, 61, 121, 122}));
    EXPECT_EQ(printer.TableWidth(), 112);
    EXPECT_EQ(printer.TableBottom(), 92);
}

TEST_F(GridPrinterTest, FixedRowsAndColumnsGetTheirRuleWidthsAndFixedLineDrawDropsInnerOnes) {
    struct Case {
        bool fixedLineDraw;
        std::set<int> rowsAtX; // down x 30
        std::set<int> colsAtY; // across y 80
    };
    // Two fixed rows, two fixed columns of 40, one data column; LineWidthY2/X2 = 3 to tell them.
    const Case cases[] = {
        {true, {19, 20, 43, 44, 45, 67, 68, 69, 91, 92}, {9, 10, 50, 51, 52, 91, 92, 93, 132, 133}},
        {false, {19, 20, 67, 68, 69, 91, 92}, {9, 10, 91, 92, 93, 132, 133}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixedLineDraw);
        makeGrid({40, 40, 40}, 1);
        grid->SetRowCount(3);
        grid->SetFixedRows(2);
        grid->SetFixedCols(2);
        printer.SetLineWidthY2(3);
        printer.SetLineWidthX2(3);
        printer.SetFixedLineDraw(c.fixedLineDraw);
        QImage page = blankPage(300, 200);
        printer.PreviewPage(page, true);
        EXPECT_EQ(darkRowsAt(page, 30, 0, 200), c.rowsAtX);
        EXPECT_EQ(darkColsAt(page, 80, 0, 300), c.colsAtY);
    }
}

TEST_F(GridPrinterTest, WithoutRulesNothingIsDrawnButOnKeisenStillComesOncePerPage) {
    makeGrid({50, 60}, 30);
    printer.SetHKeisen(false);
    printer.SetVKeisen(false);
    int keisen = 0;
    printer.OnKeisen = [&](QObject* sender) {
        EXPECT_EQ(sender, &printer);
        ++keisen;
    };
    QImage page = blankPage(300, 200);
    int pages = 0;
    for (bool restart = true; printer.PreviewPage(page, restart) > 0; restart = false) {
        ++pages;
        EXPECT_TRUE(darkRowsAt(page, 30, 0, 200).empty());
        EXPECT_TRUE(darkColsAt(page, 56, 0, 300).empty());
    }
    EXPECT_GT(pages, 1);
    EXPECT_EQ(keisen, pages);
}

// Data rows per page follow TopMargin, LineHeight and BottomMargin: the k-th data row ends at
// TopMargin + LineHeight * (1 + k) and must not pass the page's bottom less BottomMargin.
TEST_F(GridPrinterTest, RowsPerPageFollowTheMarginsAndTheLineHeight) {
    struct Case {
        int height, top, line, bottom, rowsPerPage;
    };
    const Case cases[] = {
        {600, 20, 24, 20, 22}, // 44 + 24k <= 580
        {600, 0, 24, 0, 24},
        {300, 10, 30, 50, 7}, // 40 + 30k <= 250
        {249, 10, 30, 0, 6},  // 40 + 30k <= 249
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height * 1000 + c.line);
        makeGrid({50}, 50);
        printer.SetTopMargin(c.top);
        printer.SetLineHeight(c.line);
        printer.SetBottomMargin(c.bottom);
        QImage page = blankPage(100, c.height);
        int expectedRow = 1, pageNo = 0;
        for (bool restart = true;; restart = false) {
            const int n = printer.PreviewPage(page, restart);
            if (n < 0)
                break;
            EXPECT_EQ(n, ++pageNo);
            EXPECT_EQ(printer.PageCount(), (50 + c.rowsPerPage - 1) / c.rowsPerPage);
            const int onPage = printer.CurrentRow() - expectedRow;
            expectedRow = printer.CurrentRow();
            if (expectedRow <= 50)
                EXPECT_EQ(onPage, c.rowsPerPage);
            else
                EXPECT_EQ(onPage, 50 - (pageNo - 1) * c.rowsPerPage);
            // The bottom frame closes the last row of the page.
            const int bottom = c.top + c.line * (1 + onPage);
            EXPECT_EQ(printer.TableBottom(), bottom);
            if (bottom < c.height) {
                EXPECT_TRUE(dark(page, 30, bottom - 1) && dark(page, 30, bottom));
            }
        }
        EXPECT_EQ(pageNo, (50 + c.rowsPerPage - 1) / c.rowsPerPage);
        EXPECT_TRUE(printer.Finished());
    }
}

TEST_F(GridPrinterTest, TheHeadingRowHeadsEveryPage) {
    makeGrid({80, 80}, 40);
    grid->SetCells(0, 0, "Address");
    grid->SetCells(1, 0, "Title");
    for (int r = 1; r <= 40; ++r)
        grid->SetCells(0, r, std::to_string(r));
    QImage page = blankPage(300, 250);
    int pages = 0;
    for (bool restart = true; printer.PreviewPage(page, restart) > 0; restart = false) {
        ++pages;
        // The heading's text lies between the top frame (19-20) and its rule (43-44), and the
        // rule under it has the heading's width.
        EXPECT_NE(inkSpan(page, 12, 22, 88, 42).first, -1) << "page " << pages;
        EXPECT_NE(inkSpan(page, 93, 22, 170, 42).first, -1) << "page " << pages;
        EXPECT_TRUE(dark(page, 50, 43) && dark(page, 50, 44)) << "page " << pages;
        EXPECT_FALSE(dark(page, 50, 45)) << "page " << pages;
    }
    EXPECT_EQ(pages, 5); // 44 + 24k <= 250 holds for 8 rows a page
}

TEST_F(GridPrinterTest, EachColumnKindGivesItsAlignmentAndMargin) {
    auto* g = makeGrid<TComboGrid>({120, 120, 120}, 1);
    const TCellAlign aligns[] = {caLeft | caVCenter, caCenter | caVCenter, caRight | caVCenter};
    for (int c = 0; c < 3; ++c) {
        g->ColumnKind(c).SetCellAlign(aligns[c]);
        g->ColumnKind(c).SetTitleAlign(caRight | caVCenter);
        g->ColumnKind(c).Margin = 6;
        g->SetCells(c, 0, "MM");
        g->SetCells(c, 1, "MM");
    }
    QImage page = blankPage(400, 100);
    printer.PreviewPage(page, true);
    const QFontMetrics metrics(g->font());
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("MM"));
    // Column c spans x = 10 + 121c .. its rule; the data row lies between y 45 and 67.
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const int left = 10 + 121 * c, right = left + 120 - (c == 0 ? 2 : 1);
        const auto [lo, hi] = inkSpan(page, left + 1, 46, right - 1, 67);
        ASSERT_NE(lo, -1);
        const int ruleWidth = c == 0 ? 2 : 1;
        if (c == 0) // left: the text starts at the rule width plus the margin
            EXPECT_NEAR(lo, left + ruleWidth + 6, 2);
        else if (c == 1) // centre: between the column's rule and its box's right edge
            EXPECT_NEAR((lo + hi) / 2.0, left + (right - left - ruleWidth) / 2 + ruleWidth, 2);
        else // right: the text ends the margin before the box's right edge
            EXPECT_NEAR(hi + 1, right - 6, 2);
        EXPECT_NEAR(hi - lo + 1, textWidth, 3);
        // The heading row takes the title alignment: right-aligned in every column.
        const auto title = inkSpan(page, left + 1, 22, right - 1, 42);
        EXPECT_NEAR(title.second + 1, right - 6, 2);
    }
}

TEST_F(GridPrinterTest, APlainGridPrintsLeftAlignedTwoUnitsAfterTheRule) {
    makeGrid({120}, 1);
    grid->SetCells(0, 0, "MM");
    grid->SetCells(0, 1, "MM");
    QImage page = blankPage(200, 100);
    printer.PreviewPage(page, true);
    EXPECT_NEAR(inkSpan(page, 11, 22, 128, 42).first, 10 + 2 + 2, 2);
    EXPECT_NEAR(inkSpan(page, 11, 46, 128, 67).first, 10 + 2 + 2, 2);
}

TEST_F(GridPrinterTest, TextIsCutAtItsCellsEdges) {
    makeGrid({40, 40}, 1);
    grid->SetCells(0, 1, std::string(60, 'W'));
    QImage page = blankPage(200, 100);
    printer.PreviewPage(page, true);
    // Column 0's box ends at 10 + 40 - 2; nothing of its text reaches column 1.
    const auto [lo, hi] = inkSpan(page, 11, 46, 90, 67);
    EXPECT_NE(lo, -1);
    EXPECT_EQ(hi, 51); // the rule at 51 is the last ink
    EXPECT_TRUE(darkColsAt(page, 56, 52, 90).empty());
}

// FitToWidth shares the width between the margins among the columns in proportion to the
// grid's widths, and a text too long for its cell ends in "…" before the cell's edge.
TEST_F(GridPrinterTest, FitToWidthFillsThePrintableWidthAndShortensLongTexts) {
    makeGrid({50, 150}, 1);
    printer.SetRightMargin(10);
    printer.SetFitToWidth(true);
    grid->SetCells(0, 1, std::string(60, 'W'));
    QImage page = blankPage(300, 100);
    printer.PreviewPage(page, true);
    // 280 units between the margins: one per rule, 278 shared 50 : 150 as 70 and 208.
    EXPECT_EQ(printer.TableWidth(), 280);
    EXPECT_EQ(darkColsAt(page, 32, 0, 300), (std::set<int>{9, 10, 81, 289, 290}));
    const auto [lo, hi] = inkSpan(page, 11, 46, 80, 67);
    EXPECT_NE(lo, -1);
    EXPECT_LT(hi, 78);
}

TEST_F(GridPrinterTest, ARowTallerThanThePageStillPrintsAloneOnAFreshPage) {
    makeGrid({50}, 3);
    printer.SetLineHeight(200);
    QImage page = blankPage(100, 300);
    std::vector<int> numbers;
    for (bool restart = true;; restart = false) {
        const int n = printer.PreviewPage(page, restart);
        if (n < 0)
            break;
        numbers.push_back(n);
        ASSERT_LT(numbers.size(), 10u);
        // Heading 20..220, then the one data row's top rule at 220 (cut by the page).
        EXPECT_TRUE(dark(page, 30, 219) && dark(page, 30, 220));
        EXPECT_EQ(printer.TableBottom(), 420);
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
}

TEST_F(GridPrinterTest, LineHeightComesFromTheGridOnlyWhenItIsZero) {
    TStringGrid g;
    g.SetDefaultRowHeight(31);
    TGridPrinter p;
    p.SetGrid(&g);
    EXPECT_EQ(p.LineHeight(), 31);
    TGridPrinter q;
    q.SetLineHeight(20);
    q.SetGrid(&g);
    EXPECT_EQ(q.LineHeight(), 20);
    EXPECT_FALSE(p.IsComboGrid());
    TComboGrid combo;
    p.SetGrid(&combo);
    EXPECT_TRUE(p.IsComboGrid());
}

TEST_F(GridPrinterTest, AZeroLineHeightPutsEveryRowOnOnePage) {
    makeGrid({50}, 500);
    printer.SetLineHeight(0);
    QImage page = blankPage(100, 100);
    EXPECT_EQ(printer.PreviewPage(page, true), 1);
    EXPECT_EQ(printer.PreviewPage(page, false), -1);
    EXPECT_EQ(printer.CurrentRow(), 501);
}

TEST_F(GridPrinterTest, PreviewAfterTheLastPageIsIdleAndAcceptsAnotherGrid) {
    makeGrid({50}, 1);
    QImage page = blankPage(100, 200);
    EXPECT_EQ(printer.PreviewPage(page, true), 1);
    EXPECT_EQ(printer.PreviewPage(page, false), -1);
    EXPECT_FALSE(printer.Busy());
    TStringGrid other;
    EXPECT_NO_THROW(printer.SetGrid(&other));
    EXPECT_EQ(printer.Grid(), &other);
    EXPECT_EQ(printer.PreviewPage(page, true), 1);
}

TEST_F(GridPrinterTest, RefusalsRaiseTheirMessagesAndChangeNothing) {
    TGridPrinter lone;
    QImage page = blankPage(100, 100);
    try {
        lone.PreviewPage(page, true);
        ADD_FAILURE() << "no refusal";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("印刷対象グリッドが指定されていません"));
    }
    try {
        lone.Print();
        ADD_FAILURE() << "no refusal";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("印刷対象グリッドが指定されていません"));
    }
    try {
        lone.SetGrid(nullptr);
        ADD_FAILURE() << "no refusal";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TStringGridだけ指定できます"));
    }

    // A grid change, a print and a preview from inside a run are refused; the run goes on.
    makeGrid({50}, 3);
    TStringGrid other;
    QStringList refusals;
    printer.OnHeader = [&](QObject*, int&, int, int) {
        for (int i = 0; i < 3; ++i) {
            try {
                QImage scratch = blankPage(50, 50);
                if (i == 0)
                    printer.SetGrid(&other);
                else if (i == 1)
                    printer.PreviewPage(scratch, true);
                else
                    printer.Print();
            } catch (const EInvalidOperation& e) {
                refusals << e.Message();
            }
        }
    };
    QImage tall = blankPage(100, 200);
    EXPECT_EQ(printer.PreviewPage(tall, true), 1);
    EXPECT_EQ(refusals, QStringList(3, QStringLiteral("印刷中です。")));
    EXPECT_EQ(printer.Grid(), grid);
    EXPECT_EQ(printer.CurrentRow(), 4);
}

TEST_F(GridPrinterTest, AGridDestroyedBeforeARunLeavesThePrinterWithoutOne) {
    makeGrid({50}, 3);
    owned.reset();
    EXPECT_EQ(printer.Grid(), nullptr);
    EXPECT_FALSE(printer.IsComboGrid());
    QImage page = blankPage(100, 100);
    EXPECT_THROW(printer.PreviewPage(page, true), EInvalidOperation);
    try {
        printer.Print();
        ADD_FAILURE() << "no refusal";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("印刷対象グリッドが指定されていません"));
    }
}

// Records every event of a run as a short token.
class RecordingOwner : public QObject {
public:
    void attach(TGridPrinter& p) {
        p.OnReportStart = [this](QObject*, int& page, int width, int y) {
            log.push_back("start " + std::to_string(page) + " " + std::to_string(width) + " " +
                          std::to_string(y));
        };
        p.OnHeader = [this](QObject*, int& page, int, int y) {
            log.push_back("header " + std::to_string(page) + " " + std::to_string(y));
        };
        p.OnFooter = [this](QObject*, int& page, int, int y) {
            log.push_back("footer " + std::to_string(page) + " " + std::to_string(y));
        };
        p.OnReportEnd = [this](QObject*, int& page, int, int y) {
            log.push_back("end " + std::to_string(page) + " " + std::to_string(y));
        };
        p.OnKeisen = [this](QObject*) { log.push_back("rules"); };
        p.OnGetPrintText = [this](QObject*, int c, int r, QString&) {
            log.push_back("text " + std::to_string(c) + "," + std::to_string(r));
        };
    }
    std::vector<std::string> log;
};

TEST_F(GridPrinterTest, EventsComeInTheirOrderOverARun) {
    makeGrid({50, 50}, 3);
    printer.SetHeaderMargin(5);
    printer.SetFooterMargin(7);
    printer.SetRightMargin(4);
    RecordingOwner owner;
    owner.attach(printer);
    // 44 + 24k <= 100 - 0 holds for two rows a page.
    QImage page = blankPage(200, 100);
    EXPECT_EQ(printer.PreviewPage(page, true), 1);
    EXPECT_EQ(printer.PreviewPage(page, false), 2);
    const std::vector<std::string> expected = {
        "start 1 186 0", "header 1 5", "text 0,0",    "text 1,0",    "text 0,1",   "text 1,1",
        "text 0,2",      "text 1,2",   "footer 1 93", "rules",       "header 2 5", "text 0,0",
        "text 1,0",      "text 0,3",   "text 1,3",    "footer 2 93", "end 2 68",   "rules",
    };
    EXPECT_EQ(owner.log, expected);

    // A printer run gives the same order in one go.
    owner.log.clear();
    QPrinter pdf(QPrinter::ScreenResolution);
    toPdf(pdf, pdfPath("order.pdf"));
    printer.Print(pdf);
    std::vector<std::string> names;
    for (const std::string& e : owner.log)
        names.push_back(e.substr(0, e.find(' ')));
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "start");
    EXPECT_EQ(names[names.size() - 3], "footer");
    EXPECT_EQ(names[names.size() - 2], "end");
    EXPECT_EQ(names.back(), "rules");
}

TEST_F(GridPrinterTest, AGridWithOnlyFixedRowsPrintsOnePage) {
    makeGrid({50}, 0);
    RecordingOwner owner;
    owner.attach(printer);
    QPrinter pdf(QPrinter::ScreenResolution);
    toPdf(pdf, pdfPath("fixed.pdf"));
    EXPECT_EQ(printer.Print(pdf), 1);
    std::vector<std::string> pageEvents;
    for (const std::string& e : owner.log)
        if (e.rfind("text", 0) != 0)
            pageEvents.push_back(e.substr(0, e.find(' ')));
    EXPECT_EQ(pageEvents, (std::vector<std::string>{"start", "header", "footer", "end", "rules"}));
    EXPECT_EQ(pdfPageCount(pdfPath("fixed.pdf")), 1);
}

TEST_F(GridPrinterTest, AHandlerThatChangesPageRenumbersTheRestOfTheRun) {
    makeGrid({50}, 60);
    std::vector<int> footers;
    printer.OnHeader = [](QObject*, int& page, int, int) {
        if (page == 1)
            page = 10;
    };
    printer.OnFooter = [&](QObject*, int& page, int, int) { footers.push_back(page); };
    QPrinter pdf(QPrinter::ScreenResolution);
    toPdf(pdf, pdfPath("renumbered.pdf"));
    const int last = printer.Print(pdf);
    const int pages = pdfPageCount(pdfPath("renumbered.pdf"));
    ASSERT_GT(pages, 1);
    EXPECT_EQ(last, 9 + pages);
    ASSERT_EQ(static_cast<int>(footers.size()), pages);
    for (int i = 0; i < pages; ++i)
        EXPECT_EQ(footers[i], 10 + i);
}

TEST_F(GridPrinterTest, ScaleFollowsThePrinterOverTheScreenOnlyInsideARun) {
    makeGrid({50}, 2);
    const int dpi = grid->logicalDpiX();
    QPrinter pdf(QPrinter::HighResolution);
    toPdf(pdf, pdfPath("scaled.pdf"));
    pdf.setResolution(dpi * 25 / 4); // a factor of 6.25
    int inside = 0, insideY = 0;
    printer.OnReportStart = [&](QObject*, int&, int, int) {
        inside = printer.ScaleX(10);
        insideY = printer.ScaleY(24);
        EXPECT_TRUE(printer.ToPrinter());
        EXPECT_NE(printer.TargetCanvas(), nullptr);
    };
    EXPECT_EQ(printer.Print(pdf), 1);
    EXPECT_EQ(inside, 62);
    EXPECT_EQ(insideY, 150);
    EXPECT_FLOAT_EQ(printer.ScaleFactorX(), 6.25f);
    EXPECT_EQ(printer.ScaleX(10), -1);
}

TEST_F(GridPrinterTest, CancellingAfterADataRowEndsTheRunAtOnce) {
    makeGrid({50}, 200);
    RecordingOwner owner;
    owner.attach(printer);
    printer.OnGetPrintText = [&](QObject*, int, int row, QString&) {
        if (row == 30)
            printer.RequestCancel();
    };
    QPrinter pdf(QPrinter::ScreenResolution);
    toPdf(pdf, pdfPath("cancelled.pdf"));
    const int reached = printer.Print(pdf);
    EXPECT_GE(reached, 1);
    EXPECT_EQ(printer.CurrentRow(), 31); // row 30 printed, no further row
    EXPECT_FALSE(printer.Finished());
    EXPECT_FALSE(printer.Busy());
    EXPECT_EQ(printer.TargetCanvas(), nullptr);
    for (const std::string& e : owner.log) {
        EXPECT_NE(e.rfind("end", 0), 0u) << e;
    }
    EXPECT_NE(owner.log.back(), "rules"); // the page in hand got no rules

    // The next run starts afresh.
    printer.OnGetPrintText = nullptr;
    QPrinter again(QPrinter::ScreenResolution);
    toPdf(again, pdfPath("again.pdf"));
    EXPECT_GT(printer.Print(again), reached);
    EXPECT_TRUE(printer.Finished());
}

TEST_F(GridPrinterTest, AnExceptionFromAHandlerLeavesThePrinterIdle) {
    makeGrid({50}, 5);
    printer.OnFooter = [](QObject*, int&, int, int) { throw std::runtime_error("handler"); };
    QImage page = blankPage(100, 300);
    EXPECT_THROW(printer.PreviewPage(page, true), std::runtime_error);
    EXPECT_FALSE(printer.Busy());
    EXPECT_EQ(printer.TargetCanvas(), nullptr);
    QPrinter pdf(QPrinter::ScreenResolution);
    toPdf(pdf, pdfPath("thrown.pdf"));
    EXPECT_THROW(printer.Print(pdf), std::runtime_error);
    EXPECT_FALSE(printer.Busy());
    printer.OnFooter = nullptr;
    EXPECT_EQ(printer.PreviewPage(page, true), 1);
}

TEST_F(GridPrinterTest, OnPrintCellTakesOverTheDrawingOfEveryCell) {
    makeGrid({50, 60}, 2);
    grid->SetCells(0, 1, "WWWW");
    std::vector<TPrintRect> boxes;
    printer.OnGetPrintText = [](QObject*, int c, int r, QString& text) {
        if (c == 1 && r == 2)
            text = QStringLiteral("changed");
    };
    QString last;
    printer.OnPrintCell = [&](QObject*, const TPrintRect& r, int, int, const QString& text) {
        boxes.push_back(r);
        last = text;
    };
    QImage page = blankPage(300, 200);
    printer.PreviewPage(page, true);
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes[0], (TPrintRect{10, 20, 10 + 50 - 2, 20 + 24 - 2})); // frame rules of 2
    EXPECT_EQ(boxes[3], (TPrintRect{61, 44, 61 + 60 - 1, 44 + 24 - 2})); // row 1: heading rule
    EXPECT_EQ(boxes[5], (TPrintRect{61, 68, 61 + 60 - 1, 68 + 24 - 1}));
    EXPECT_EQ(last, QStringLiteral("changed"));
    // No built-in text was drawn in the cell holding "WWWW".
    EXPECT_EQ(inkSpan(page, 12, 46, 58, 67).first, -1);
}

TEST_F(GridPrinterTest, APdfRunHoldsEveryRowOnceUnderTheHeadingOfEachPage) {
    makeGrid({120, 200}, 120);
    grid->SetCells(0, 0, "ADDRESS");
    grid->SetCells(1, 0, "TITLE");
    for (int r = 1; r <= 120; ++r) {
        grid->SetCells(0, r, "row" + std::to_string(r) + "x");
        grid->SetCells(1, r, "title" + std::to_string(r));
    }
    QPrinter pdf(QPrinter::HighResolution);
    toPdf(pdf, pdfPath("rows.pdf"));
    const int printed = printer.Print(pdf);
    const QStringList pages = pdfPageTexts(pdfPath("rows.pdf"));
    ASSERT_EQ(pages.size(), printed);
    ASSERT_GT(printed, 2);
    int next = 1;
    for (const QString& text : pages) {
        EXPECT_TRUE(text.contains(QStringLiteral("ADDRESS")) &&
                    text.contains(QStringLiteral("TITLE")));
        EXPECT_LT(text.indexOf(QStringLiteral("ADDRESS")), text.indexOf(QStringLiteral("row")));
        while (text.contains(QStringLiteral("row%1x").arg(next)))
            ++next;
    }
    EXPECT_EQ(next, 121);

    // Page 2 rendered: the heading's 2-unit rule runs the table's width near its top.
    const QImage image = pdfPageImage(pdfPath("rows.pdf"), 2, 96, pdfPath("page2"));
    ASSERT_FALSE(image.isNull());
    int longLines = 0;
    for (int y = 0; y < image.height() / 4; ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x)
            run += dark(image, x, y) ? 1 : 0;
        longLines += run > 300 ? 1 : 0;
    }
    EXPECT_GE(longLines, 3); // top frame and heading rule, 2 units each at 96 dpi
}

} // namespace
} // namespace rowquill::testing
