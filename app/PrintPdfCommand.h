#pragma once

#include <QStringList>

#include <optional>
#include <ostream>
#include <string>

namespace rowquill {

class LinkDocument;

// True when the command line asks for `rowquill --print-pdf ...`.
bool IsPrintPdfCommand(int argc, char** argv);

// `rowquill --print-pdf OUT.pdf PAGE [--table N]`: prints PAGE's link table through GridPrinter1
// into OUT.pdf with the default page setup, without a window. `args` are the arguments after
// the program's name. Returns the exit code (0, or 1 with a message on `err`); PAGE is only read.
// Needs a QApplication.
int RunPrintPdf(const QStringList& args, std::ostream& err);

// Opens the page at `path` as `document` and chooses its link table: table `table` when given,
// else the one table that qualifies. False with `error` when the page cannot be read, has no
// link table, or several qualify and none was named.
bool OpenLinkTable(const std::string& path, std::optional<int> table, LinkDocument& document,
                   std::string& error);

} // namespace rowquill
