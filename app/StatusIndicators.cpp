// The status bar's state at a glance: whether the page has unsaved edits (or was just saved) and
// how many link rows it has, in permanent labels beside the file name; the window's title names
// the page and marks it changed.
#include "app/main.h"

#include "linktable/LinkDocument.h"

#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

namespace rowquill {
namespace {

const char* const kModifiedState = "変更あり";
const char* const kSavedState = "保存しました";
const char* const kRowCount = "%1 行";
const char* const kProgramName = "Rowquill";
// After the page's name while it has unsaved edits.
const char* const kChangedMark = " *";

} // namespace

void TfMain::CreateStatusIndicators() {
    modifiedLabel_ = new QLabel(statusBar1_);
    modifiedLabel_->setObjectName(QStringLiteral("ModifiedLabel"));
    rowCountLabel_ = new QLabel(statusBar1_);
    rowCountLabel_->setObjectName(QStringLiteral("RowCountLabel"));
    statusBar1_->addPermanentWidget(modifiedLabel_);
    statusBar1_->addPermanentWidget(rowCountLabel_);
}

void TfMain::UpdateStatusIndicators() {
    if (!modifiedLabel_)
        return;
    UpdateWindowTitle();
    if (!DocumentOpen() || !document_->isOpen()) {
        justSaved_ = false;
        modifiedLabel_->clear();
        rowCountLabel_->clear();
        return;
    }
    if (Modified())
        justSaved_ = false;
    modifiedLabel_->setText(Modified()   ? QString::fromUtf8(kModifiedState)
                            : justSaved_ ? QString::fromUtf8(kSavedState)
                                         : QString());
    rowCountLabel_->setText(QString::fromUtf8(kRowCount).arg(document_->rowCount()));
}

void TfMain::UpdateWindowTitle() {
    const QString program = QString::fromUtf8(kProgramName);
    if (!DocumentOpen() || !document_->isOpen() || fileName_.isEmpty()) {
        setWindowTitle(program);
        return;
    }
    QString title = QFileInfo(fileName_).fileName();
    if (Modified())
        title += QString::fromUtf8(kChangedMark);
    setWindowTitle(title + QStringLiteral(" - ") + program);
}

void TfMain::ShowSaved() {
    justSaved_ = true;
    UpdateStatusIndicators();
}

} // namespace rowquill
