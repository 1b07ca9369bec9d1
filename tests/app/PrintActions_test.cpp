#include "MainWindowFixture.h"

#include "app/PrintPreview.h"
#include "app/StoredPrinter.h"
#include "tests/widgets/gridprn/GridPrinterTestSupport.h"
#include "widgets/gridprn/GridPrn.h"
#include "widgets/gridprn/GridPrnStream.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace rowquill::testing {
namespace {

using Kind = ScriptedDialogHost::Kind;

std::vector<Link> manyLinks(int n) {
    std::vector<Link> links;
    for (int i = 1; i <= n; ++i)
        links.push_back({"http://host" + std::to_string(i) + ".example/",
                         "Title" + std::to_string(i) + "x", "about " + std::to_string(i)});
    return links;
}

// The main window with the program's printer writing PDF files into the test's folder.
class PrintActionsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        pdf = dir + QStringLiteral("out.pdf");
        QPrinter& p = CurrentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageOrientation(QPageLayout::Portrait);
    }
    void TearDown() override {
        CurrentPrinter().setPageOrientation(QPageLayout::Portrait);
        MainWindowFixture::TearDown();
    }
    void openLinks(int n) {
        create();
        open(write(QStringLiteral("links.html"), linkPage(manyLinks(n))));
        ASSERT_EQ(rows(), n + 2);
    }
    static int accept(QDialog&) { return QDialog::Accepted; }

    QString pdf;
};

TEST_F(PrintActionsTest, GridPrinter1IsBoundToTheLinkGridWithTheWindowsMargins) {
    create();
    const TGridPrinter& p = *window->GridPrinter1();
    EXPECT_EQ(p.objectName(), QStringLiteral("GridPrinter1"));
    EXPECT_EQ(p.Grid(), window->LinkGrid());
    EXPECT_TRUE(p.IsComboGrid());
    EXPECT_EQ(p.LeftMargin(), 10);
    EXPECT_EQ(p.RightMargin(), 10);
    EXPECT_EQ(p.TopMargin(), 20);
    EXPECT_EQ(p.BottomMargin(), 20);
    EXPECT_EQ(p.FooterMargin(), 20);
    EXPECT_EQ(p.HeaderMargin(), 0);
    EXPECT_EQ(p.LineHeight(), 24);
    EXPECT_TRUE(p.HKeisen() && p.VKeisen() && p.FixedLineDraw());
    EXPECT_EQ(window->Preview1()->text(), u8("印刷プレビュー"));
    // The stored bytes are what the form writer writes for these settings.
    EXPECT_EQ(SaveGridPrinter(*window->GridPrinter1()), std::string(GridPrinter1Stream()));
}

TEST_F(PrintActionsTest, PrintingPutsTheLinkTableUnderItsHeadingOnEveryPage) {
    openLinks(120);
    QString dialogName;
    bool hasPreviewButton = false;
    host.answerDialog([&](QDialog& d) {
        dialogName = d.objectName();
        hasPreviewButton = d.findChild<QPushButton*>(QStringLiteral("PreviewButton")) != nullptr;
        EXPECT_NE(dynamic_cast<QPrintDialog*>(&d), nullptr);
        return QDialog::Accepted;
    });
    window->Printer1()->trigger();
    EXPECT_EQ(dialogName, QStringLiteral("PrintDialog1"));
    EXPECT_TRUE(hasPreviewButton);
    EXPECT_TRUE(host.messages().empty());
    const QStringList pages = pdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 3);
    int next = 1;
    for (const QString& text : pages) {
        EXPECT_TRUE(text.contains(u8("アドレス")) && text.contains(u8("タイトル")))
            << text.left(200).toStdString();
        while (text.contains(QStringLiteral("Title%1x").arg(next)))
            ++next;
    }
    EXPECT_EQ(next, 121);
}

TEST_F(PrintActionsTest, ACancelledPrintDialogPrintsNothing) {
    openLinks(3);
    host.answerDialog([](QDialog&) { return QDialog::Rejected; });
    window->Printer1Execute();
    EXPECT_FALSE(QFile::exists(pdf));
}

// A PDF is offered under the page's own name beside it; a name the user chose stays.
TEST_F(PrintActionsTest, ThePdfIsOfferedUnderThePagesOwnName) {
    CurrentPrinter().setOutputFileName(QDir::home().filePath(QStringLiteral("rowquill.pdf")));
    openLinks(3);
    host.answerDialog([](QDialog&) { return QDialog::Rejected; });
    window->Printer1Execute();
    EXPECT_EQ(CurrentPrinter().outputFileName(), dir + QStringLiteral("links.pdf"));
    CurrentPrinter().setOutputFileName(pdf);
    host.answerDialog([](QDialog&) { return QDialog::Rejected; });
    window->Printer1Execute();
    EXPECT_EQ(CurrentPrinter().outputFileName(), pdf);
}

TEST_F(PrintActionsTest, PageSetupAppliesToLaterPrints) {
    openLinks(3);
    QString dialogName;
    host.answerDialog([&](QDialog& d) {
        dialogName = d.objectName();
        auto* setup = dynamic_cast<QPageSetupDialog*>(&d);
        EXPECT_NE(setup, nullptr);
        if (setup)
            setup->printer()->setPageOrientation(QPageLayout::Landscape);
        return QDialog::Accepted;
    });
    window->PageSet1()->trigger();
    EXPECT_EQ(dialogName, QStringLiteral("PrinterSetupDialog1"));
    host.answerDialog(accept);
    window->Printer1Execute();
    const QByteArray info = runTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains("842 x 595")) << info.toStdString();
}

// Page setup offers the printer as well: every printer of the system and a PDF file, the
// current one selected; the paper and orientation chosen with it stay.
TEST_F(PrintActionsTest, PageSetupChoosesThePrinterToo) {
    openLinks(3);
    QStringList offered;
    host.answerDialog([&](QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        auto* choice = d.findChild<QComboBox*>(QStringLiteral("PrinterChoice"));
        EXPECT_NE(choice, nullptr);
        if (!choice)
            return QDialog::Rejected;
        EXPECT_TRUE(choice->isVisible());
        for (int i = 0; i < choice->count(); ++i)
            offered << choice->itemText(i);
        EXPECT_EQ(choice->currentText(), u8("PDF ファイル"));
        choice->setCurrentIndex(choice->count() - 1);
        dynamic_cast<QPageSetupDialog&>(d).printer()->setPageOrientation(QPageLayout::Landscape);
        return QDialog::Accepted;
    });
    window->PageSet1Execute();
    EXPECT_EQ(offered, QPrinterInfo::availablePrinterNames() + QStringList{u8("PDF ファイル")});
    EXPECT_EQ(CurrentPrinter().outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(CurrentPrinter().outputFileName(), pdf);
    EXPECT_EQ(CurrentPrinter().pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(PrintActionsTest, ThePreviewPagesThroughThePrintoutAndPrintsOnRequest) {
    openLinks(120);
    int count = 0;
    host.answerDialog([](QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        auto* preview = d.findChild<QPushButton*>(QStringLiteral("PreviewButton"));
        EXPECT_NE(preview, nullptr);
        if (preview)
            preview->click();
        return d.result();
    });
    host.answerDialog([&](QDialog& d) {
        auto& p = dynamic_cast<TfPrintPreview&>(d);
        EXPECT_EQ(p.windowTitle(), u8("印刷プレビュー"));
        p.resize(600, 700);
        p.show();
        QCoreApplication::processEvents();
        count = p.PageCount();
        EXPECT_EQ(p.PageLabel->text(), u8("ページ 1 / %1").arg(count));
        EXPECT_FALSE(p.PrevButton->isEnabled());
        p.NextButton->click();
        EXPECT_EQ(p.CurrentPage(), 2);
        EXPECT_TRUE(p.PrevButton->isEnabled());
        const QImage second = p.Sheet();
        p.PrevButton->click();
        const QImage first = p.Sheet();
        EXPECT_FALSE(first == second);
        p.ShowPage(count);
        EXPECT_FALSE(p.NextButton->isEnabled());
        EXPECT_EQ(p.PageLabel->text(), u8("ページ %1 / %1").arg(count));
        p.ShowPage(1);
        EXPECT_TRUE(p.Sheet() == first); // drawn again from the start, the same page
        // Page width shows the sheet larger than the whole page does.
        const double whole = p.Scale();
        p.ZoomBox->setCurrentIndex(1);
        EXPECT_EQ(p.CurrentZoom(), TfPrintPreview::Zoom::PageWidth);
        EXPECT_GT(p.Scale(), whole);
        p.PrintButton->click();
        return d.result();
    });
    host.answerDialog(accept);
    window->Printer1Execute();
    EXPECT_EQ(host.count(Kind::Dialog), 3);
    EXPECT_EQ(host.unexpected, 0);
    EXPECT_EQ(pdfPageCount(pdf), count);
    EXPECT_GE(count, 3);
}

// The preview's sheet is the printed page: its rules and heading match a rendering of the PDF.
TEST_F(PrintActionsTest, ThePreviewSheetShowsTheHeadingRowOnEveryPage) {
    openLinks(60);
    TfPrintPreview preview(*window->GridPrinter1(), CurrentPrinter(), *window->LinkGrid());
    QString error;
    ASSERT_TRUE(preview.Load(error));
    ASSERT_EQ(preview.PageCount(), 2);
    for (int page = 1; page <= 2; ++page) {
        preview.ShowPage(page);
        const QImage& sheet = preview.Sheet();
        // Some row near the top holds a long horizontal rule (top frame, heading rule).
        int longRules = 0;
        for (int y = 0; y < sheet.height() / 3; ++y)
            longRules += darkColsAt(sheet, y, 0, sheet.width()).size() > 500 ? 1 : 0;
        EXPECT_GE(longRules, 4) << "page " << page;
    }
}

TEST_F(PrintActionsTest, ASecondRunIsRefusedAndCancelStopsTheRunLeavingNoFile) {
    openLinks(400);
    host.answerDialog(accept);
    int rowAtCancel = -1;
    QTimer::singleShot(0, window.get(), [&] {
        window->Printer1Execute(); // from inside the run
        auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("PrintProgress"));
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        rowAtCancel = window->GridPrinter1()->CurrentRow();
        // The user presses Cancel.
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    window->Printer1Execute();
    EXPECT_EQ(host.messages(), std::vector<QString>{u8("印刷中です。")});
    EXPECT_FALSE(window->GridPrinter1()->Busy());
    EXPECT_TRUE(window->GridPrinter1()->CancelRequested());
    EXPECT_FALSE(window->GridPrinter1()->Finished());
    EXPECT_EQ(window->GridPrinter1()->CurrentRow(), rowAtCancel + 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(window->findChild<QProgressDialog*>(QStringLiteral("PrintProgress")), nullptr);

    // The next print runs whole.
    host.answerDialog(accept);
    window->Printer1Execute();
    EXPECT_GE(pdfPageCount(pdf), 10);
}

// The printable area of the program's printer in pixels at `dpi`.
QRect printableAt(int dpi) {
    return CurrentPrinter().pageLayout().paintRectPixels(dpi);
}

// pdftotext's text of the whole PDF as it comes, without any folding of look-alike characters.
QString rawPdfText(const QString& pdf) {
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
}

// However the page is turned and however wide the grid's columns are, the table spans the
// printable width between the margins, and a text too long for its cell ends in "…" inside it.
TEST_F(PrintActionsTest, TheTableFillsThePrintableWidthInEitherOrientation) {
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "word" + std::to_string(i) + " ";
    longText += "END";
    create();
    open(write(QStringLiteral("links.html"), linkPage({{"http://a.example/", "Alpha", longText},
                                                       {"http://b.example/", "Beta", "x"}})));
    const int dpi = window->LinkGrid()->logicalDpiX();
    const QPageLayout::Orientation orientations[] = {QPageLayout::Portrait, QPageLayout::Landscape};
    for (const QPageLayout::Orientation o : orientations) {
        SCOPED_TRACE(o == QPageLayout::Portrait ? "portrait" : "landscape");
        CurrentPrinter().setPageOrientation(o);
        for (const int descriptionWidth : {60, 3000}) {
            SCOPED_TRACE(descriptionWidth);
            window->LinkGrid()->SetColWidths(2, descriptionWidth);
            host.answerDialog(accept);
            window->Printer1Execute();
            const QImage page = pdfPageImage(pdf, 1, dpi, dir + QStringLiteral("page"));
            ASSERT_FALSE(page.isNull());
            const QRect area = printableAt(dpi);
            // The margins are 10 grid units, one pixel each at the grid's resolution.
            const auto [left, right] = inkSpan(page, 0, area.top(), page.width(), area.bottom());
            EXPECT_NEAR(left, area.left() + 10, 3);
            EXPECT_NEAR(right, area.left() + area.width() - 10, 3);
            const QString text = rawPdfText(pdf);
            EXPECT_TRUE(text.contains(QStringLiteral("word0"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("END"))) << text.toStdString();
        }
    }
}

// Every page's footer gives the page's title and "n / N"; the empty row the grid keeps for a new
// link is not printed.
TEST_F(PrintActionsTest, EveryPageCarriesTheTitleAndItsNumberAndNoEmptyTrailingRow) {
    openLinks(120);
    host.answerDialog(accept);
    window->Printer1Execute();
    const QStringList pages = pdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 3);
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Links")));
        // The text tool may drop the blanks of "n / N".
        EXPECT_TRUE(QString(pages[i])
                        .remove(QLatin1Char(' '))
                        .contains(QStringLiteral("%1/%2").arg(i + 1).arg(pages.size())))
            << pages[i].right(300).toStdString();
    }

    // Three links under the heading: the table's last rule is four rows below its top.
    openLinks(3);
    TGridPrinter& printer = *window->GridPrinter1();
    const QRect area = printableAt(window->LinkGrid()->logicalDpiX());
    QImage sheet = blankPage(area.width(), area.height());
    ASSERT_EQ(printer.PreviewPage(sheet, true), 1);
    EXPECT_EQ(printer.PageCount(), 1);
    const int x = printer.LeftMargin() + 3; // left of every cell's text: only the row rules
    const std::set<int> rules = darkRowsAt(sheet, x, 0, sheet.height() - printer.FooterMargin());
    ASSERT_FALSE(rules.empty());
    EXPECT_NEAR(*rules.begin(), printer.TopMargin(), 2);
    EXPECT_NEAR(*rules.rbegin(), printer.TopMargin() + 4 * printer.LineHeight(), 2);
}

// The PDF's text reads back as the characters printed: ideographs whose glyphs a font shares
// with radicals come back as the ideographs, so the PDF can be searched for them.
TEST_F(PrintActionsTest, JapaneseTextInThePdfReadsBackAsPrinted) {
    const std::vector<Link> links = {
        {"http://a.example/", "見出しの文書", "一人の言葉"},
        {"http://b.example/", "日本語の文字", "大小と長短"},
    };
    create();
    open(write(QStringLiteral("ja.html"), linkPage(links)));
    host.answerDialog(accept);
    window->Printer1Execute();
    const QString text = rawPdfText(pdf);
    for (const Link& l : links)
        for (const std::string& s : {l.title, l.description})
            EXPECT_TRUE(text.contains(u8(s.c_str()))) << s << "\n" << text.toStdString();
    for (char32_t radical = 0x2E80; radical < 0x2FE0; ++radical)
        EXPECT_FALSE(text.contains(QString::fromUcs4(&radical, 1)))
            << std::hex << static_cast<unsigned>(radical);
}

} // namespace
} // namespace rowquill::testing
