/*
 * Builds and applies the printer row of the page-setup dialog. AddPrinterChoice fills a combo box
 * with the system's printers, each carrying its name as item data, then a last PDF entry whose
 * data is an empty string. ApplyPrinterChoice reads that data after the dialog is accepted and
 * points the printer at it.
 */
#include "app/PrinterChoice.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>

namespace rowquill {
namespace {

const char* const kPrinterLabel = "プリンター:";
const char* const kPdfFile = "PDF ファイル";
const char* const kDefaultPdfName = "rowquill.pdf";

} // namespace

QComboBox* AddPrinterChoice(QDialog& dialog, const QPrinter& printer) {
    auto* choice = new QComboBox(&dialog);
    choice->setObjectName(QStringLiteral("PrinterChoice"));
    // An empty name stands for the PDF file.
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        choice->addItem(name, name);
    choice->addItem(QString::fromUtf8(kPdfFile), QString());
    const bool toPdf = printer.outputFormat() == QPrinter::PdfFormat;
    // A native printer whose name is not listed anymore finds nothing, and the selection falls
    // back to the last item, the PDF file.
    const int current = choice->findData(toPdf ? QString() : printer.printerName());
    choice->setCurrentIndex(current >= 0 ? current : choice->count() - 1);

    auto* label = new QLabel(QString::fromUtf8(kPrinterLabel), &dialog);
    label->setBuddy(choice);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(choice, 1);
    // The row goes on top of a box layout; a dialog without one gets the row as its layout.
    if (auto* column = qobject_cast<QBoxLayout*>(dialog.layout()))
        column->insertLayout(0, row);
    else
        dialog.setLayout(row);
    return choice;
}

void ApplyPrinterChoice(const QComboBox& choice, QPrinter& printer) {
    const QString name = choice.currentData().toString();
    const QPageLayout layout = printer.pageLayout();
    if (name.isEmpty()) {
        // A PDF output that already has a file name keeps it; only a switch from a printer, or a
        // missing name, gets the default file in the home directory.
        if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QDir::home().filePath(QString::fromUtf8(kDefaultPdfName)));
        }
    } else if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != name) {
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
    }
    // The paper and orientation chosen in the same dialog stay.
    printer.setPageLayout(layout);
}

} // namespace rowquill
