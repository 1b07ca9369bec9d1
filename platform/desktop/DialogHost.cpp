// DialogHost: the one door to message boxes, the beep and the file and print dialogs, so that tests
// answer them by script; the real host shows Qt's.
#include "platform/desktop/DialogHost.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <utility>

namespace rowquill {
namespace {

// Lets folders and the files the user may run through to a file dialog's list (when
// `executablesOnly`), leaving out the files `hidden` names. The file system model learns
// permissions late, so each file is asked on disk.
class FileListFilter : public QSortFilterProxyModel {
public:
    FileListFilter(bool executablesOnly, std::function<bool(const QString&)> hidden,
                   QObject* parent)
        : QSortFilterProxyModel(parent), executablesOnly_(executablesOnly),
          hidden_(std::move(hidden)) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!model)
            return true;
        const QFileInfo info(model->filePath(model->index(row, 0, parent)));
        if (info.isDir())
            return true;
        if (hidden_ && hidden_(info.filePath()))
            return false;
        return !executablesOnly_ || info.isExecutable();
    }

private:
    bool executablesOnly_;
    std::function<bool(const QString&)> hidden_;
};

// The list's name column wide enough for long page names; the others fit their texts.
void makeColumnsReadable(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    header->setMinimumSectionSize(60);
    header->resizeSection(0, 320);
    // The type column names types in the desktop's language, often not the program's; the
    // name's extension says as much.
    header->hideSection(2);
    for (int section = 1; section < header->count(); ++section)
        header->setSectionResizeMode(section, QHeaderView::ResizeToContents);
}

QString boxTitle() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Rowquill") : name;
}

void prepare(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setWindowTitle(request.title);
    dialog.setNameFilter(request.filter);
    dialog.setDirectory(request.initialFolder);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (request.executablesOnly || request.hidden) {
        // Programs on Linux have no extension to match: the list keeps runnable files only.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new FileListFilter(request.executablesOnly, request.hidden, &dialog));
    }
    if (dialog.testOption(QFileDialog::DontUseNativeDialog)) {
        dialog.setViewMode(QFileDialog::Detail);
        dialog.resize(760, 460);
        makeColumnsReadable(dialog);
    }
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
}

std::optional<QString> run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

void QtDialogHost::information(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, boxTitle(), text, QMessageBox::Ok);
}

void QtDialogHost::informationWithCaption(QWidget* parent, const QString& caption,
                                          const QString& text) {
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
}

bool QtDialogHost::questionYesNo(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, boxTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

DialogAnswer QtDialogHost::questionYesNoAbort(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, boxTitle(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Abort);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return DialogAnswer::Yes;
    case QMessageBox::No:
        return DialogAnswer::No;
    default:
        return DialogAnswer::Abort;
    }
}

std::optional<bool> QtDialogHost::questionYesNoCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, boxTitle(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return true;
    case QMessageBox::No:
        return false;
    default:
        return std::nullopt;
    }
}

void QtDialogHost::beep() {
    QApplication::beep();
}

std::optional<QString> QtDialogHost::openFile(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

std::optional<QString> QtDialogHost::saveFile(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks its own overwrite question after the dialog closes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return run(dialog);
}

int QtDialogHost::execDialog(QDialog& dialog) {
    return dialog.exec();
}

} // namespace rowquill
