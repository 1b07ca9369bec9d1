// Fills a folder of 10,000 files into the file list, and expands a folder of 10,000 subfolders
// in the folder tree, side by side in one run with QFileSystemModel under a QTreeView showing
// the same folder until all its rows are loaded. Runs on any Qt platform
// (QT_QPA_PLATFORM=offscreen when there is no display).
#include "platform/shell/ShellNamespace.h"
#include "widgets/shellviews/ShView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

using namespace rowquill;

namespace {

constexpr int kCount = 10000;

// The test tree lives in a temporary directory that is removed when the object is destroyed at
// exit. It holds 10,000 files under "files" and 10,000 empty folders under "folders".
struct BenchFolders {
    QTemporaryDir dir;
    QString root, files, folders;
    std::unique_ptr<ShellNamespace> ns;

    BenchFolders() {
        // Resolves any symbolic links in the temporary path, so the files and folders paths are
        // canonical too.
        root = QDir(dir.path()).canonicalPath();
        files = root + "/files";
        folders = root + "/folders";
        QDir().mkpath(files);
        QDir().mkpath(folders);
        for (int i = 0; i < kCount; ++i) {
            // i % 3 nonzero gives html, so file0.txt, file1.html, file2.html, file3.txt: two of
            // three are html.
            QFile file(files + QString("/file%1.%2").arg(i).arg(i % 3 ? "html" : "txt"));
            file.open(QIODevice::WriteOnly);
            // Sizes cycle through 0 to 4095 bytes, so file0 and file4096 are empty.
            file.write(QByteArray(i % 4096, 'x'));
            QDir().mkdir(folders + QString("/folder%1").arg(i));
        }
        ShellLocations loc;
        // A single volume named "bench" at the root makes the temporary tree reachable through the
        // namespace.
        loc.volumes = {{root, "bench"}};
        ns = std::make_unique<ShellNamespace>(loc);
    }
};

BenchFolders& folders() {
    // Built once, on first call; main calls it before the benchmarks so creating the tree is never
    // timed.
    static BenchFolders f;
    return f;
}

// Shows `path` in a QFileSystemModel under a QTreeView and waits until its rows are all loaded.
void loadWithFileSystemModel(const QString& path, QDir::Filters filters) {
    QFileSystemModel model;
    model.setFilter(filters);
    QTreeView view;
    view.setModel(&model);
    const QModelIndex index = model.setRootPath(path);
    view.setRootIndex(index);
    view.resize(800, 600);
    view.show();
    QElapsedTimer guard;
    guard.start();
    // Polls for up to 60 s. processEvents lets the model's background gathering deliver its rows,
    // and fetchMore asks for more when the model allows.
    while (model.rowCount(index) < kCount && guard.elapsed() < 60000) {
        if (model.canFetchMore(index))
            model.fetchMore(index);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    // Aborts rather than report the time of a partial load.
    if (model.rowCount(index) < kCount)
        std::abort();
}

void BM_TFileView_Fill(benchmark::State& state) {
    BenchFolders& f = folders();
    // Parsed once, outside the timed loop.
    IdListPtr list = f.ns->ParseDisplayName(f.files);
    // Building and showing the view is inside the timed part, together with the fill.
    for (auto _ : state) {
        TFileView view;
        view.setNamespace(f.ns.get());
        view.resize(800, 600);
        view.show();
        view.ShowFolder(list.get());
        QCoreApplication::processEvents();
        // A view that did not list every file aborts the run.
        if (view.topLevelItemCount() != kCount)
            std::abort();
    }
}
// Wall time, because loading is spread over event processing and not only this thread's CPU.
BENCHMARK(BM_TFileView_Fill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_QFileSystemModel_Files(benchmark::State& state) {
    for (auto _ : state)
        loadWithFileSystemModel(folders().files,
                                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
BENCHMARK(BM_QFileSystemModel_Files)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TFolderView_Expand(benchmark::State& state) {
    BenchFolders& f = folders();
    for (auto _ : state) {
        // Building the view and selecting the folder are untimed; only the expansion and its event
        // processing are measured.
        state.PauseTiming();
        TFolderView view;
        view.setNamespace(f.ns.get());
        view.resize(800, 600);
        view.show();
        view.Loaded();
        view.SelectPath(f.folders);
        QTreeWidgetItem* node = view.currentItem();
        state.ResumeTiming();
        node->setExpanded(true);
        QCoreApplication::processEvents();
        if (node->childCount() != kCount)
            std::abort();
    }
}
BENCHMARK(BM_TFolderView_Expand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_QFileSystemModel_Folders(benchmark::State& state) {
    for (auto _ : state)
        loadWithFileSystemModel(folders().folders,
                                QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}
BENCHMARK(BM_QFileSystemModel_Folders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before any widget or model is created.
    QApplication app(argc, argv);
    folders();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
