/*
 * Runs the windowless `--print-pdf` command. RunPrintPdf parses the arguments and opens the page
 * with OpenLinkTable into a LinkDocument shown by a link grid that is never displayed. It prints
 * that grid through the grid printer into a temporary PDF, then copies the finished bytes over
 * OUT. OpenLinkTable turns each way an open can fail into a message. Every return after the grid
 * is attached to the document detaches it first with ViewDocument(nullptr).
 */
#include "app/PrintPdfCommand.h"

#include "app/LinkGrid.h"
#include "app/StoredPrinter.h"
#include "linktable/LinkDocument.h"
#include "platform/text/AtomicWrite.h"
#include "platform/text/CodePage.h"
#include "widgets/gridprn/GridPrn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include <cstring>
#include <memory>
#include <vector>

namespace rowquill {
namespace {

const char* const kUsage = "usage: rowquill --print-pdf OUT.pdf PAGE [--table N]";
// The message the editor shows for a page without a closed table.
const char* const kNoLinkTableMessage = "このhtmlファイルは、リンクテーブルがありません。";

// QFile::encodeName gives the local 8-bit file-name encoding, so these byte paths name the same
// files Qt would open.
std::string bytesOf(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Only plain non-negative decimal integers pass: "2" gives 2, while "-1", "x" and "+3" give
// nullopt, "+3" being refused explicitly though toInt would accept it.
std::optional<int> parseIndex(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0 || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return n;
}

} // namespace

// Only the first argument is looked at; `--print-pdf` anywhere else does not select the command.
bool IsPrintPdfCommand(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], "--print-pdf") == 0;
}

bool OpenLinkTable(const std::string& path, std::optional<int> table, LinkDocument& document,
                   std::string& error) {
    std::vector<int> offered;
    // When several tables qualify, the candidates are recorded here and -1 is returned instead of
    // an index; the Cancelled case below reports the recorded list.
    document.onChooseTable = [&offered](const std::vector<int>& candidates) {
        offered = candidates;
        return -1;
    };
    LinkDocument::OpenOptions options;
    options.table = table;
    const DocumentResult r = document.open(path, options);
    if (r.ok())
        return true;
    const StringTable& tables = document.tables();
    switch (r.error) {
    case DocumentError::NoLinkTable:
        error = kNoLinkTableMessage;
        break;
    case DocumentError::NoSuchTable: {
        const int t = *table;
        // An index past the end and an existing but unclosed table get different messages, e.g. t
        // = 3 with 2 tables gives "there is no table 3; the page has 2 tables".
        const int count = tables.rowCount();
        if (t >= count)
            error = "there is no table " + std::to_string(t) + "; the page has " +
                    std::to_string(count) + (count == 1 ? " table" : " tables");
        else
            error = "table " + std::to_string(t) + " cannot be read (it is not closed)";
        break;
    }
    case DocumentError::Cancelled:
        // Each candidate gets its own line: index, then its first and second cells converted from
        // the page's encoding to UTF-8.
        error = std::to_string(offered.size()) +
                " tables qualify as the link table; choose one with --table N:";
        for (int t : offered)
            error += "\n  " + std::to_string(t) + "\t" +
                     toUtf8(tables.view(LinkTableEngine::FirstCell, t), document.encoding()) +
                     "\t" +
                     toUtf8(tables.view(LinkTableEngine::SecondCell, t), document.encoding());
        break;
    default: {
        // The remaining errors map to a FileFailure, with anything other than NotRegularFile or
        // CannotRead counting as CannotOpen, so the message reads as other file failures do.
        FileResult failure;
        failure.failure = r.error == DocumentError::NotRegularFile ? FileFailure::NotRegularFile
                          : r.error == DocumentError::CannotRead   ? FileFailure::CannotRead
                                                                   : FileFailure::CannotOpen;
        failure.systemError = r.systemError;
        error = describeFileFailure(failure, path);
        break;
    }
    }
    return false;
}

int RunPrintPdf(const QStringList& args, std::ostream& err) {
    QStringList positional;
    std::optional<int> table;
    // args[0] must be `--print-pdf` (checked below), so scanning starts at 1; `--table` consumes
    // the following argument, and a later `--table` overrides an earlier one.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--table")) {
            // The assignment inside the test stores the parsed index; a missing or invalid value
            // makes the test true and ends with exit code 1.
            if (i + 1 >= args.size() || !(table = parseIndex(args[i + 1]))) {
                err << "rowquill: --table needs a table index (0, 1, ...)\n" << kUsage << '\n';
                return 1;
            }
            ++i;
        } else {
            positional << args[i];
        }
    }
    // Exactly two positional arguments are expected, in the order OUT, PAGE.
    if (args.value(0) != QLatin1String("--print-pdf") || positional.size() != 2) {
        err << kUsage << '\n';
        return 1;
    }
    const QString out = positional[0], page = positional[1];
    const std::string pageName = page.toStdString(), outName = out.toStdString();
    // Writing the PDF over the page itself would lose the page.
    const QFileInfo outInfo(out), pageInfo(page);
    // canonicalFilePath is empty for a missing file, so both must exist before comparing; this
    // also catches the same file reached through links or a different relative spelling.
    if (outInfo.exists() && pageInfo.exists() &&
        outInfo.canonicalFilePath() == pageInfo.canonicalFilePath()) {
        err << "rowquill: " << outName << ": the output file is the page itself\n";
        return 1;
    }

    // The link grid as the window makes it (never shown), then the page read into its table.
    LinkDocument document;
    TLinkGrid grid;
    grid.setObjectName(QStringLiteral("LinkGrid"));
    grid.LoadDesignedLayout();
    grid.ViewDocument(&document);
    // The grid printer has no parent here; the unique_ptr owns it and deletes it on every return.
    std::unique_ptr<TLinkTablePrinter> printer(CreateGridPrinter1(nullptr, grid));
    document.onMessage = [&err, &pageName](const std::string& text) {
        err << "rowquill: " << pageName << ": " << text << '\n';
    };
    std::string error;
    if (!OpenLinkTable(bytesOf(page), table, document, error)) {
        err << "rowquill: " << pageName << ": " << error << '\n';
        grid.ViewDocument(nullptr);
        return 1;
    }
    printer->PageTitle = PageTitleOf(document.text(), document.encoding());
    if (printer->PageTitle.isEmpty())
        printer->PageTitle = QFileInfo(page).fileName();
    grid.FollowDocumentEncoding();

    // The job goes to a scratch file first; OUT is replaced only by a whole PDF.
    QTemporaryFile scratch(QDir::temp().filePath(QStringLiteral("rowquill-print-XXXXXX.pdf")));
    if (!scratch.open()) {
        err << "rowquill: " << scratch.errorString().toStdString() << '\n';
        grid.ViewDocument(nullptr);
        return 1;
    }
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(scratch.fileName());
    int status = 0;
    try {
        printer->Print(pdf);
    } catch (const std::exception& e) {
        err << "rowquill: " << outName << ": " << e.what() << '\n';
        status = 1;
    }
    grid.ViewDocument(nullptr);
    if (status != 0)
        return status;
    std::string bytes;
    // `error` carries the message of whichever step failed, the read of the scratch file or the
    // write of OUT.
    if (!readWholeFile(bytesOf(scratch.fileName()), bytes, error) ||
        !writeFileAtomically(bytesOf(out), bytes, error)) {
        err << "rowquill: " << outName << ": " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace rowquill
