// Printing the link table from the main window: the print dialog (with a preview button), page
// setup, the print preview, and the run itself with its progress dialog.
#include "app/main.h"

#include "app/LinkGrid.h"
#include "app/PrintPreview.h"
#include "app/PrinterChoice.h"
#include "app/StoredPrinter.h"
#include "linktable/LinkDocument.h"
#include "widgets/gridprn/GridPrn.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace rowquill {
namespace {

const char* const kPreviewCaption = "印刷プレビュー";
const char* const kPreviewButton = "プレビュー";
const char* const kProgressTitle = "印刷";
const char* const kProgressLabel = "リンクテーブルを印刷しています。";
const char* const kProgressCancel = "中止";
const char* const kPrintFailed = "印刷できませんでした。";

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

void TfMain::CreateGridPrinter() {
    gridPrinter1_ = CreateGridPrinter1(this, *linkGrid_);
}

void TfMain::CreatePrintActions() {
    preview1_ = new QAction(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView),
                            u8(kPreviewCaption), this);
    preview1_->setObjectName(QStringLiteral("Preview1"));
    preview1_->setStatusTip(u8(kPreviewCaption));
    preview1_->setToolTip(u8(kPreviewCaption));
    addAction(preview1_);
    connect(printer1_, &QAction::triggered, this, &TfMain::Printer1Execute);
    connect(pageSet1_, &QAction::triggered, this, &TfMain::PageSet1Execute);
    connect(preview1_, &QAction::triggered, this, &TfMain::Preview1Execute);
}

void TfMain::PreparePrintout() {
    CommitEdit();
    QString title =
        DocumentOpen() ? PageTitleOf(document_->text(), document_->encoding()) : QString();
    if (title.isEmpty())
        title = QFileInfo(fileName_).fileName();
    gridPrinter1_->PageTitle = title;
}

void TfMain::Printer1Execute() {
    if (gridPrinter1_->Busy()) {
        dialogs().information(this, u8(kPrintingMessage));
        return;
    }
    QPrinter& printer = CurrentPrinter();
    // A PDF is offered under the page's own name, beside it, unless the user named one.
    static QString offered = QDir::home().filePath(QStringLiteral("rowquill.pdf"));
    if (printer.outputFormat() == QPrinter::PdfFormat && DocumentOpen() &&
        QFileInfo(fileName_).isAbsolute() &&
        (printer.outputFileName().isEmpty() || printer.outputFileName() == offered ||
         printer.outputFileName() == QDir::home().filePath(QStringLiteral("rowquill.pdf")))) {
        const QFileInfo page(fileName_);
        offered = page.dir().filePath(page.completeBaseName() + u8(".pdf"));
        printer.setOutputFileName(offered);
    }
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    bool preview = false;
    // The preview is offered as one more button of the dialog; it takes the dialog's choices
    // (printer, paper) like the print button does.
    if (auto* box = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        QPushButton* button = box->addButton(u8(kPreviewButton), QDialogButtonBox::ActionRole);
        button->setObjectName(QStringLiteral("PreviewButton"));
        connect(button, &QPushButton::clicked, &dialog, [&dialog, &preview] {
            preview = true;
            dialog.accept();
        });
    }
    if (dialogs().execDialog(dialog) != QDialog::Accepted)
        return;
    if (preview)
        Preview1Execute();
    else
        PrintLinkTable(printer);
}

void TfMain::PageSet1Execute() {
    QPrinter& printer = CurrentPrinter();
    QPageSetupDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    // The printer is chosen here too, as with the paper and the orientation.
    QComboBox* printers = AddPrinterChoice(dialog, printer);
    if (dialogs().execDialog(dialog) == QDialog::Accepted)
        ApplyPrinterChoice(*printers, printer);
}

void TfMain::Preview1Execute() {
    if (gridPrinter1_->Busy()) {
        dialogs().information(this, u8(kPrintingMessage));
        return;
    }
    PreparePrintout();
    TfPrintPreview preview(*gridPrinter1_, CurrentPrinter(), *linkGrid_, this);
    QString error;
    if (!preview.Load(error)) {
        dialogs().information(this, error);
        return;
    }
    if (dialogs().execDialog(preview) == QDialog::Accepted && preview.PrintRequested())
        Printer1Execute();
}

bool TfMain::PrintLinkTable(QPrinter& printer) {
    if (gridPrinter1_->Busy()) {
        dialogs().information(this, u8(kPrintingMessage));
        return false;
    }
    // What is being typed into a cell is printed as well.
    PreparePrintout();
    QProgressDialog progress(u8(kProgressLabel), u8(kProgressCancel), 0,
                             std::max(1, linkGrid_->RowCount()), this);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(u8(kProgressTitle));
    // The grid must not change under a run, and the window must not close during one.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    connect(&progress, &QProgressDialog::canceled, gridPrinter1_,
            [this] { gridPrinter1_->RequestCancel(); });
    QTimer tick;
    tick.setInterval(100);
    connect(&tick, &QTimer::timeout, &progress,
            [this, &progress] { progress.setValue(gridPrinter1_->CurrentRow()); });
    progress.show();
    tick.start();

    QString failure;
    bool cancelled = false;
    try {
        gridPrinter1_->Print(printer);
        cancelled = gridPrinter1_->CancelRequested();
    } catch (const EInvalidOperation& e) {
        failure = e.Message();
    } catch (const EPrintJobError& e) {
        failure = e.Message();
    } catch (const std::exception&) {
        failure = u8(kPrintFailed);
    }
    tick.stop();
    progress.close();
    // A cancelled job leaves no half-written file behind.
    if ((cancelled || !failure.isEmpty()) && printer.outputFormat() == QPrinter::PdfFormat &&
        !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
    if (!failure.isEmpty())
        dialogs().information(this, failure);
    return failure.isEmpty() && !cancelled;
}

} // namespace rowquill
