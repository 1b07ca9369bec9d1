// DialogHost: the one door to message boxes, the beep and the file and print dialogs, so that tests
// answer them by script; the real host shows Qt's.
#include "platform/desktop/DialogHost.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QSortFilterProxyModel>

namespace rowquill {
namespace {

// Lets folders and the files the user may run through to a file dialog's list. The file
// system model learns permissions late, so each file is asked on disk.
class ExecutableFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!model)
            return true;
        const QFileInfo info(model->filePath(model->index(row, 0, parent)));
        return info.isDir() || info.isExecutable();
    }
};

// Leaves out of a file dialog's list the files its request hides.
class HiddenFilesFilter : public QSortFilterProxyModel {
public:
    HiddenFilesFilter(std::function<bool(const QString&)> hidden, QObject* parent)
        : QSortFilterProxyModel(parent), hidden_(std::move(hidden)) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!model)
            return true;
        const QModelIndex index = model->index(row, 0, parent);
        return model->isDir(index) || !hidden_(model->filePath(index));
    }

private:
    std::function<bool(const QString&)> hidden_;
};

QString boxTitle() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Rowquill") : name;
}

void prepare(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setWindowTitle(request.title);
    dialog.setNameFilter(request.filter);
    dialog.setDirectory(request.initialFolder);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (request.executablesOnly) {
        // Programs on Linux have no extension to match: the list keeps runnable files only.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new ExecutableFilter(&dialog));
    } else if (request.hidden) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new HiddenFilesFilter(request.hidden, &dialog));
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
