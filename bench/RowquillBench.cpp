// Measures opening and saving generated link pages against the floor of reading and writing the
// same bytes, and prints the ratios. `rowquill-bench --write-page ROWS PATH` only writes a page;
// `--read PATH` and `--durable-copy FROM TO` are the floors bench/cli_vs_cp.sh times the CLI
// against.
#include "bench/LinkPageGenerator.h"
#include "linktable/LinkDocument.h"
#include "platform/text/AtomicWrite.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace rowquill;

namespace {

constexpr int kSizes[] = {1000, 10000, 100000};

std::string folder() {
    static const std::string dir = [] {
        const auto d = std::filesystem::temp_directory_path() /
                       ("rowquill-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

// The generated page of `rows` rows (negative: written by hand), written once to a file.
const std::string& pagePath(int rows) {
    static std::map<int, std::string> paths;
    auto it = paths.find(rows);
    if (it == paths.end()) {
        const std::string path = folder() + "/page" + std::to_string(rows) + ".html";
        std::string error;
        if (!writeFileAtomically(path,
                                 rows < 0 ? bench::generateHandWrittenPage(-rows)
                                          : bench::generateLinkPage(rows),
                                 error))
            throw std::runtime_error(error);
        it = paths.emplace(rows, path).first;
    }
    return it->second;
}

std::string readPage(const std::string& path) {
    std::string bytes, error;
    if (!readWholeFile(path, bytes, error))
        throw std::runtime_error(error);
    return bytes;
}

// Read, FindTables, choose, split and ReadLinkRows: what opening a page costs.
void openPage(LinkDocument& document, const std::string& path) {
    document.open(path);
}

void BM_ReadFloor(benchmark::State& state) {
    const std::string& path = pagePath(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readPage(path));
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_Open(benchmark::State& state) {
    const std::string& path = pagePath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LinkDocument document;
        openPage(document, path);
        if (document.rowCount() != std::abs(state.range(0)))
            state.SkipWithError("the page did not read back with all its rows");
        benchmark::DoNotOptimize(document.rows().rowCount());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_WriteFloor(benchmark::State& state) {
    const std::string& path = pagePath(static_cast<int>(state.range(0)));
    const std::string bytes = readPage(path);
    const std::string out = folder() + "/floor.html";
    std::string error;
    for (auto _ : state)
        if (!writeFileAtomically(out, bytes, error))
            state.SkipWithError(error.c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// Store every shown row, WriteTable and write the file, as the editor's save does.
void BM_Save(benchmark::State& state) {
    const std::string& path = pagePath(static_cast<int>(state.range(0)));
    const std::string out = folder() + "/saved.html";
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<LinkDocument>();
        openPage(*document, path);
        state.ResumeTiming();
        const DocumentResult r = document->saveAs(out);
        if (!r.ok())
            state.SkipWithError(r.reason().c_str());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

// One typed cell as the grid commits it: the edit with its undo step (a snapshot of the
// engine's state). step_bytes is the history's memory per step.
void BM_CellEdit(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    LinkDocument document;
    openPage(document, pagePath(rows));
    int i = 0;
    for (auto _ : state) {
        document.setCell(1, 1 + i % rows, i % 2 ? "typed" : "again");
        ++i;
    }
    const UndoStack& history = document.undoStack();
    state.counters["step_bytes"] =
        history.count() ? static_cast<double>(history.bytes()) / history.count() : 0;
}

// Undoing one step and redoing it: two snapshots put back.
void BM_UndoRedo(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    LinkDocument document;
    openPage(document, pagePath(rows));
    document.setCell(1, 1, "typed");
    for (auto _ : state) {
        if (!document.undo() || !document.redo())
            state.SkipWithError("nothing to undo or redo");
    }
}

// A paste of 4,000 rows below the last row of the page: one batch and its undo step.
void BM_AppendRows(benchmark::State& state) {
    const std::string& path = pagePath(static_cast<int>(state.range(0)));
    std::vector<std::array<std::string, 3>> rows;
    for (int i = 0; i < 4000; ++i)
        rows.push_back(
            {"http://pasted.example/" + std::to_string(i), "pasted " + std::to_string(i), "note"});
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<LinkDocument>();
        openPage(*document, path);
        const int before = document->rowCount();
        state.ResumeTiming();
        document->beginChange(EditKind::Paste);
        document->appendRows(rows);
        document->endChange();
        state.PauseTiming();
        if (document->rowCount() != before + static_cast<int>(rows.size()))
            state.SkipWithError("the rows were not all appended");
        document.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ReadFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellEdit)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Negative sizes: the same rows on a page written by hand.
BENCHMARK(BM_Open)->Arg(-100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(-100000)->Unit(benchmark::kMillisecond);
// Rows pasted into a page in the writer's layout and into one written by hand.
BENCHMARK(BM_AppendRows)->Arg(100)->Arg(-100)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration, by name, for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved run reads as plain text.
    RatioReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    double time(const std::string& bench, int rows) const {
        const auto it = seconds.find(bench + "/" + std::to_string(rows));
        return it == seconds.end() ? 0 : it->second;
    }
    std::map<std::string, double> seconds;
};

void printRatios(const RatioReporter& r) {
    std::printf("\n%8s  %12s  %12s  %16s\n", "rows", "open/read", "save/write",
                "(open+save)/floor");
    for (int rows : kSizes) {
        const double read = r.time("BM_ReadFloor", rows), write = r.time("BM_WriteFloor", rows);
        const double open = r.time("BM_Open", rows), save = r.time("BM_Save", rows);
        if (read <= 0 || write <= 0 || open <= 0 || save <= 0)
            continue;
        std::printf("%8d  %12.2f  %12.2f  %16.2f\n", rows, open / read, save / write,
                    (open + save) / (read + write));
    }
    const double handOpen = r.time("BM_Open", -100000), handSave = r.time("BM_Save", -100000);
    const double open = r.time("BM_Open", 100000), save = r.time("BM_Save", 100000);
    if (handOpen > 0 && handSave > 0 && open > 0 && save > 0)
        std::printf("hand-written page / designed page, 100,000 rows: open %.2f, save %.2f, "
                    "open+save %.2f (goal: at most 1.5)\n",
                    handOpen / open, handSave / save, (handOpen + handSave) / (open + save));
    const double t10k = r.time("BM_Open", 10000) + r.time("BM_Save", 10000);
    const double t100k = r.time("BM_Open", 100000) + r.time("BM_Save", 100000);
    if (t10k > 0 && t100k > 0)
        std::printf("open+save, 100,000 rows / 10,000 rows: %.2f (10 is linear)\n", t100k / t10k);
}

} // namespace

int main(int argc, char** argv) {
    // The floors bench/cli_vs_cp.sh times the CLI against, each a process of its own as the CLI
    // is: reading a file whole, and a durable copy (read, write a temporary file, fsync, rename,
    // sync the folder) through the same atomic write a save uses.
    if (argc == 3 && std::string(argv[1]) == "--read") {
        std::string bytes, error;
        if (!readWholeFile(argv[2], bytes, error)) {
            std::cerr << error << '\n';
            return 1;
        }
        return bytes.empty() ? 1 : 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--durable-copy") {
        std::string bytes, error;
        if (!readWholeFile(argv[2], bytes, error) || !writeFileAtomically(argv[3], bytes, error)) {
            std::cerr << error << '\n';
            return 1;
        }
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--write-page") {
        std::string error;
        if (!writeFileAtomically(argv[3], bench::generateLinkPage(std::stoi(argv[2])), error)) {
            std::cerr << error << '\n';
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    std::filesystem::remove_all(folder());
    benchmark::Shutdown();
    return 0;
}
