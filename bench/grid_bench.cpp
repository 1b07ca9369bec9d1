// Renders the viewport of a 100,000-row grid after a page scroll: our string grid against
// QTableView over a table model showing the same cells, side by side in one run, and prints the
// ratio; and one repaint of a combo grid with a 10 MB cell. Runs on any Qt platform
// (QT_QPA_PLATFORM=offscreen when there is no display).
#include "platform/grid/TStringGrid.h"
#include "platform/text/CodePage.h"
#include "platform/text/StringTable.h"
#include "widgets/combogrid/CmbGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace rowquill;

namespace {

// The table holds kRows + 1 rows because row 0 carries the column headings.
constexpr int kRows = 100000;
constexpr int kCols = 3;
const QSize kViewSize(800, 600);

// The link grid's shape: an address, a Shift-JIS title and description per row.
StringTable& table() {
    // The table is built on first call, which happens in benchmark setup outside the timed loops.
    // Both page-scroll benchmarks share it, so they draw identical cells.
    static StringTable t = [] {
        // Arguments are columns then rows, matching setCell(column, row, text) below.
        StringTable s(kCols, kRows + 1);
        s.setCell(0, 0, "URL");
        s.setCell(1, 0, "\x83\x5E\x83\x43\x83\x67\x83\x8B");           // タイトル
        s.setCell(2, 0, "\x90\xE0\x96\xBE");                           // 説明
        const std::string title = "\x83\x8A\x83\x93\x83\x4E\x90\xE6 "; // リンク先
        const std::string desc =
            "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x90\xE0\x96\xBE "; // 日本語の説明
        // Data rows start at 1 so row r carries the number r; row 42's address ends in
        // /pages/42.html.
        for (int r = 1; r <= kRows; ++r) {
            const std::string n = std::to_string(r);
            s.setCell(0, r, "http://www.example.com/pages/" + n + ".html");
            s.setCell(1, r, title + n);
            s.setCell(2, r, desc + n);
        }
        return s;
    }();
    return t;
}

// The cell is converted to UTF-8 and then to a QString on every call, and the model pays that cost
// for each cell it serves.
QString decodeCell(std::string_view bytes) {
    return QString::fromStdString(toUtf8(bytes, Encoding::ShiftJis));
}

// The same cells for QTableView: row 0 becomes the horizontal header.
class CellModel : public QAbstractTableModel {
public:
    // 100,001 table rows minus the heading row gives 100,000 model rows. A valid parent gets 0
    // because the model is a flat table.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : table().rowCount() - 1;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : table().colCount();
    }
    // Model row i reads table row i + 1, skipping the heading row. Roles other than display and
    // edit get an empty QVariant.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return decodeCell(table().view(index.column(), index.row() + 1));
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (o == Qt::Horizontal)
            return decodeCell(table().view(section, 0));
        // The vertical header shows 1-based numbers, although the view hides that header.
        return section + 1;
    }
};

void BM_StringGridPageScroll(benchmark::State& state) {
    TStringGrid grid;
    grid.setSharedTable(&table());
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    // These widths equal the ones set on the QTableView, so both benchmarks paint the same
    // columns.
    grid.SetColWidths(0, 300);
    grid.SetColWidths(1, 250);
    grid.SetColWidths(2, 230);
    grid.resize(kViewSize);
    grid.show();
    // Pending show and resize events are handled here so layout is not charged to the first timed
    // iteration.
    QCoreApplication::processEvents();
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // When the next page would reach the last row, the grid goes back to row 1, the first row
        // below the fixed heading row, so the loop can run indefinitely.
        if (grid.TopRow() + grid.VisibleRowCount() >= grid.RowCount())
            grid.SetTopRow(1);
        grid.SetTopRow(grid.TopRow() + grid.VisibleRowCount());
        // Rendering into the reused image forces the paint to happen synchronously inside the
        // timed iteration.
        grid.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_QTableViewPageScroll(benchmark::State& state) {
    CellModel model;
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setDefaultSectionSize(24);
    view.setColumnWidth(0, 300);
    view.setColumnWidth(1, 250);
    view.setColumnWidth(2, 230);
    view.resize(kViewSize);
    view.show();
    QCoreApplication::processEvents();
    // QTableView's default per-item scroll mode makes the bar's value a row index and its page
    // step a page of rows.
    QScrollBar* bar = view.verticalScrollBar();
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // The view returns to the top before the bar's maximum, mirroring the grid's wrap.
        if (bar->value() + bar->pageStep() >= bar->maximum())
            bar->setValue(0);
        bar->setValue(bar->value() + bar->pageStep());
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// One repaint of a link grid whose current row holds a 10 MB Shift-JIS title: the cost of the
// text that shows, not of the whole cell.
void BM_ComboGridRepaintWithA10MbCell(benchmark::State& state) {
    // The table has a heading row plus 20 rows. Only row 1's title is huge; every other cell holds
    // one word.
    static StringTable huge = [] {
        StringTable s(kCols, 21);
        const std::string word = "\x83\x8A\x83\x93\x83\x4E\x90\xE6 "; // リンク先
        std::string title;
        // The loop stops at the first size of at least 10 MiB, overshooting by less than one word.
        while (title.size() < 10u * 1024 * 1024)
            title += word;
        for (int r = 1; r < 21; ++r) {
            s.setCell(0, r, "http://www.example.com/" + std::to_string(r));
            s.setCell(1, r, r == 1 ? title : word);
            s.setCell(2, r, word);
        }
        return s;
    }();
    TComboGrid grid;
    grid.setSharedTable(&huge);
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    for (int c = 0; c < kCols; ++c)
        grid.SetColWidths(c, 250);
    grid.resize(kViewSize);
    grid.show();
    QCoreApplication::processEvents();
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        grid.InvalidateGrid();
        grid.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_StringGridPageScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComboGridRepaintWithA10MbCell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTableViewPageScroll)->Unit(benchmark::kMicrosecond);

// The reporter records the per-iteration real time of each successful iteration run, keyed by
// name. Aggregate and failed runs are left out.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    // Values are in each benchmark's registered unit; both scroll benchmarks use microseconds, so
    // their ratio needs no conversion.
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    // The application is created before Initialize so Qt takes its own options out of argv first,
    // and so widgets can be built in the benchmarks.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // operator[] yields 0 for a benchmark that was filtered out or failed, and the check below
    // then skips the ratio.
    const double grid = reporter.seconds["BM_StringGridPageScroll"];
    const double view = reporter.seconds["BM_QTableViewPageScroll"];
    if (grid > 0 && view > 0)
        std::printf("\nstring grid / QTableView, page scroll and render of %d rows: %.2f "
                    "(below 1: the grid is faster)\n",
                    kRows, grid / view);
    benchmark::Shutdown();
    return 0;
}
