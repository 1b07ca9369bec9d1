#pragma once

class QComboBox;
class QDialog;
class QPrinter;

namespace rowquill {

// The printer row the page-setup dialog gets above its paper and orientation: every printer of
// the system, and printing to a PDF file, with the printer's current choice selected. Returns
// the combo box (owned by the dialog).
QComboBox* AddPrinterChoice(QDialog& dialog, const QPrinter& printer);

// Points `printer` at the chosen printer (or a PDF file), keeping its paper and orientation.
void ApplyPrinterChoice(const QComboBox& choice, QPrinter& printer);

} // namespace rowquill
