// The shell views working together as a small file browser: a folder combo above a folder tree
// and a file list, linked to each other, with the shell context menu and the drag source on
// both views. Files and folders dropped on a folder of the tree are copied into it.
//
//   shell-views-example [FOLDER] [--grab FILE.png]
// FOLDER is selected at start; --grab writes a picture of the window and quits.

#include "platform/shell/ShellContextMenu.h"
#include "platform/shell/ShellDataObject.h"
#include "widgets/shellviews/DRPCOMEX.h"
#include "widgets/shellviews/ShView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

using namespace rowquill;

namespace {

// Takes file drops on the tree: the files go into the folder under the pointer.
class TreeDropTarget : public QObject {
public:
    TreeDropTarget(TFolderView* tree, QLabel* status)
        : QObject(tree), tree_(tree), status_(status) {
        tree->setAcceptDrops(true);
        tree->viewport()->setAcceptDrops(true);
        tree->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            const QString target = folderAt(drag->position().toPoint());
            if (!target.isEmpty() && !LocalFilesOf(drag->mimeData()).isEmpty()) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString target = folderAt(drop->position().toPoint());
            int copied = 0;
            for (const QString& file : LocalFilesOf(drop->mimeData()))
                copied += CopyIntoFolder(file, target) ? 1 : 0;
            status_->setText(
                QStringLiteral("%1 個の項目を %2 にコピーしました").arg(copied).arg(target));
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
        default:
            return false;
        }
    }

private:
    QString folderAt(const QPoint& at) const {
        QTreeWidgetItem* node = tree_->itemAt(at);
        if (!node || !node->parent())
            return {};
        auto folder = tree_->NodeFolder(node);
        return folder ? folder->PathOf(nullptr) : QString();
    }

    TFolderView* tree_;
    QLabel* status_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString grab, start;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--grab") && i + 1 < argc)
            grab = QString::fromLocal8Bit(argv[++i]);
        else
            start = arg;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("シェル ビュー"));
    auto* combo = new TComboView;
    auto* tree = new TFolderView;
    auto* list = new TFileView;
    auto* status = new QLabel;
    auto* menu = new TContextMenuEx(&window);
    auto* drag = new TDropSourceEx(&window);

    auto* splitter = new QSplitter;
    splitter->addWidget(tree);
    splitter->addWidget(list);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(combo);
    layout->addWidget(splitter, 1);
    layout->addWidget(status);

    tree->SetFileView(list);
    tree->SetContextMenu(menu);
    tree->SetDropSource(drag);
    list->SetContextMenu(menu);
    list->SetDropSource(drag);
    combo->SetFolderView(tree);
    new TreeDropTarget(tree, status);
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, status, [list, status] {
        status->setText(QStringLiteral("%1 個の項目を選択").arg(list->selectedItems().size()));
    });

    combo->Loaded();
    tree->Loaded();
    if (!start.isEmpty())
        tree->SelectPath(start);

    window.resize(800, 500);
    window.show();
    if (!grab.isEmpty()) {
        QTimer::singleShot(300, &window, [&] {
            window.grab().save(grab);
            app.quit();
        });
    }
    return app.exec();
}
