// The status bar's state at a glance: whether the page has unsaved edits (or was just saved) and
// how many link rows it has, in permanent labels beside the file name.
#include "app/main.h"

#include "linktable/LinkDocument.h"

#include <QLabel>
#include <QStatusBar>

namespace rowquill {
namespace {

const char* const kModifiedState = "変更あり";
const char* const kSavedState = "保存しました";
const char* const kRowCount = "%1 行";

} // namespace

void TfMain::CreateStatusIndicators() {
    ModifiedLabel = new QLabel(StatusBar1);
    ModifiedLabel->setObjectName(QStringLiteral("ModifiedLabel"));
    RowCountLabel = new QLabel(StatusBar1);
    RowCountLabel->setObjectName(QStringLiteral("RowCountLabel"));
    StatusBar1->addPermanentWidget(ModifiedLabel);
    StatusBar1->addPermanentWidget(RowCountLabel);
}

void TfMain::UpdateStatusIndicators() {
    if (!ModifiedLabel)
        return;
    if (!DocumentOpen() || !document_->isOpen()) {
        justSaved_ = false;
        ModifiedLabel->clear();
        RowCountLabel->clear();
        return;
    }
    if (Modified())
        justSaved_ = false;
    ModifiedLabel->setText(Modified()   ? QString::fromUtf8(kModifiedState)
                           : justSaved_ ? QString::fromUtf8(kSavedState)
                                        : QString());
    RowCountLabel->setText(QString::fromUtf8(kRowCount).arg(document_->rowCount()));
}

void TfMain::ShowSaved() {
    justSaved_ = true;
    UpdateStatusIndicators();
}

} // namespace rowquill
