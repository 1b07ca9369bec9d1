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
    GridPrinter1 = CreateGridPrinter1(this, *LinkGrid);
}

void TfMain::CreatePrintActions() {
    Preview1 = new QAction(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView),
                           u8(kPreviewCaption), this);
    Preview1->setObjectName(QStringLiteral("Preview1"));
    Preview1->setStatusTip(u8(kPreviewCaption));
    Preview1->setToolTip(u8(kPreviewCaption));
    addAction(Preview1);
    connect(Printer1, &QAction::triggered, this, &TfMain::Printer1Execute);
    connect(PageSet1, &QAction::triggered, this, &TfMain::PageSet1Execute);
    connect(Preview1, &QAction::triggered, this, &TfMain::Preview1Execute);
}

void TfMain::PreparePrintout() {
    CommitEdit();
    QString title =
        DocumentOpen() ? PageTitleOf(document_->text(), document_->encoding()) : QString();
    if (title.isEmpty())
        title = QFileInfo(FileName).fileName();
    GridPrinter1->PageTitle = title;
}

void TfMain::Printer1Execute() {
    if (GridPrinter1->Busy()) {
        dialogs().information(this, u8(kPrintingMessage));
        return;
    }
    QPrinter& printer = CurrentPrinter();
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
    if (GridPrinter1->Busy()) {
        dialogs().information(this, u8(kPrintingMessage));
        return;
    }
    PreparePrintout();
    TfPrintPreview preview(*GridPrinter1, CurrentPrinter(), *LinkGrid, this);
    QString error;
    if (!preview.Load(error)) {
        dialogs().information(this, error);
        return;
    }
    if (dialogs().execDialog(preview) == QDialog::Accepted && preview.PrintRequested())
        Printer1Execute();
}

bool TfMain::PrintLinkTable(QPrinter& printer) {
    if (GridPrinter1->Busy()) {
        dialogs().information(this, u8(kPrintingMessage));
        return false;
    }
    // What is being typed into a cell is printed as well.
    PreparePrintout();
    QProgressDialog progress(u8(kProgressLabel), u8(kProgressCancel), 0,
                             std::max(1, LinkGrid->RowCount()), this);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(u8(kProgressTitle));
    // The grid must not change under a run, and the window must not close during one.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    connect(&progress, &QProgressDialog::canceled, GridPrinter1,
            [this] { GridPrinter1->RequestCancel(); });
    QTimer tick;
    tick.setInterval(100);
    connect(&tick, &QTimer::timeout, &progress,
            [this, &progress] { progress.setValue(GridPrinter1->CurrentRow()); });
    progress.show();
    tick.start();

    QString failure;
    bool cancelled = false;
    try {
        GridPrinter1->Print(printer);
        cancelled = GridPrinter1->CancelRequested();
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
