// Prints the link table of a 1,000-row and a 10,000-row link page to PDF: the grid printer
// (GridPrinter1 as the window and `rowquill --print-pdf` make it) against the way a Qt program
// would otherwise print the same table, a QTextDocument holding an HTML table of the same cells
// (heading row repeated on every page), printed to the same PDF printer. Times come from Google
// Benchmark in one run; peak memory from one child process per printer and size.
// Runs on any Qt platform (QT_QPA_PLATFORM=offscreen when there is no display).
#include "LinkPageGenerator.h"
#include "app/LinkGrid.h"
#include "app/StoredPrinter.h"
#include "linktable/LinkDocument.h"
#include "widgets/gridprn/GridPrn.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace rowquill;

namespace {

// A page's link table in the window's link grid, ready to print.
struct LoadedPage {
    LinkDocument document;
    TLinkGrid grid;
    std::unique_ptr<TGridPrinter> printer;
    explicit LoadedPage(int rows) {
        grid.setObjectName(QStringLiteral("LinkGrid"));
        grid.LoadDesignedLayout();
        grid.ViewDocument(&document);
        printer.reset(CreateGridPrinter1(nullptr, grid));
        document.openText(bench::generateLinkPage(rows), "bench.html", {});
        grid.refresh();
    }
    ~LoadedPage() { grid.ViewDocument(nullptr); }
};

LoadedPage& page(int rows) {
    static std::map<int, std::unique_ptr<LoadedPage>> pages;
    auto& p = pages[rows];
    if (!p)
        p = std::make_unique<LoadedPage>(rows);
    return *p;
}

QString outputPath(const char* name) {
    return QDir::temp().filePath(QString::fromUtf8(name));
}

// The process's own peak resident size. (ru_maxrss would not do: Linux carries the parent's
// peak over into a child across fork and exec.)
long peakKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

int pdfPages(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000))
        return -1;
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

void preparePrinter(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

int printWithGridPrinter(LoadedPage& p) {
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, outputPath("rowquill-bench-grid.pdf"));
    return p.printer->Print(printer);
}

// The same cells as an HTML table; <thead> makes the heading row repeat on every page.
int printWithTextDocument(LoadedPage& p) {
    const TLinkGrid& g = p.grid;
    QString html =
        QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr>");
    for (int c = 0; c < 3; ++c)
        html += QStringLiteral("<th width=\"%1\">").arg(g.ColWidths(c)) +
                g.CellText(c, 0).toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead><tbody>");
    for (int r = 1; r < g.RowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < 3; ++c)
            html +=
                QStringLiteral("<td>") + g.CellText(c, r).toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table>");
    QTextDocument doc;
    doc.setDefaultFont(g.font());
    doc.setHtml(html);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, outputPath("rowquill-bench-textdoc.pdf"));
    doc.print(&printer);
    return 0;
}

void BM_GridPrinterPdf(benchmark::State& state) {
    LoadedPage& p = page(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state)
        pages = printWithGridPrinter(p);
    state.counters["pages"] = pages;
}

void BM_QTextDocumentPdf(benchmark::State& state) {
    LoadedPage& p = page(static_cast<int>(state.range(0)));
    for (auto _ : state)
        printWithTextDocument(p);
    state.counters["pages"] = pdfPages(outputPath("rowquill-bench-textdoc.pdf"));
}

BENCHMARK(BM_GridPrinterPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QTextDocumentPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Child mode: load the page, print it once with one printer (or none), report the peak.
int memoryChild(const char* how, int rows) {
    LoadedPage& p = page(rows);
    if (std::strcmp(how, "grid") == 0)
        printWithGridPrinter(p);
    else if (std::strcmp(how, "textdoc") == 0)
        printWithTextDocument(p);
    std::printf("%ld\n", peakKib());
    return 0;
}

long childPeak(const char* self, const char* how, int rows) {
    QProcess child;
    child.start(QString::fromLocal8Bit(self),
                {QStringLiteral("--memory"), QString::fromLatin1(how), QString::number(rows)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toLong();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--memory") == 0)
        return memoryChild(argv[2], std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nPeak memory (VmHWM, KiB, of a process that loads the page and prints once):\n");
    for (int rows : {1000, 10000}) {
        const long base = childPeak(argv[0], "none", rows);
        const long grid = childPeak(argv[0], "grid", rows);
        const long doc = childPeak(argv[0], "textdoc", rows);
        std::printf("%6d rows: loaded only %ld, grid printer %ld (+%ld), QTextDocument %ld (+%ld);"
                    " grid/QTextDocument %.2f, above loading %.2f\n",
                    rows, base, grid, grid - base, doc, doc - base,
                    doc > 0 ? static_cast<double>(grid) / doc : 0.0,
                    doc - base > 0 ? static_cast<double>(grid - base) / (doc - base) : 0.0);
    }
    return 0;
}
