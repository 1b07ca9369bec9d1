/*
 * Tests opening, saving, reloading and dropping pages in the main window. Every dialog goes
 * through ScriptedDialogHost: answers are queued in advance with answer* calls, and the questions
 * actually asked are checked through count(), records() and messages(). Pages are written under
 * the fixture's folder `dir` with linkPage and read back after saves, so each check covers both
 * the window's state and the exact bytes on disk. The cases cover the save question before another
 * page replaces the current one, refused and failed saves, files changed outside, several
 * encodings and the choice between several tables.
 */
#include "MainWindowFixture.h"

#include "linktable/dialogs/TableChoice.h"

#include <QAction>
#include <QPushButton>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>

namespace rowquill::testing {
namespace {

using Kind = ScriptedDialogHost::Kind;

// Uses MainWindowFixture unchanged.
class DocumentLifecycleTest : public MainWindowFixture {};

TEST_F(DocumentLifecycleTest, OpenShowsTheRowsThePreviewCopyAndTheFileName) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create();
    open(page);
    ASSERT_EQ(host.count(Kind::OpenFile), 1);
    const FileDialogRequest& req = host.records()[0].request;
    EXPECT_EQ(req.title, u8("リンクファイルを開く"));
    EXPECT_EQ(req.filter, u8("HTMLファイル (*.html *.htm)"));
    // With no page opened before, the open dialog starts in the fixture's folder.
    EXPECT_EQ(req.initialFolder, dir);
    EXPECT_EQ(req.defaultExtension, QStringLiteral("html"));

    EXPECT_EQ(window->FileName(), page);
    EXPECT_EQ(window->TempFile(), previewPath());
    EXPECT_EQ(read(previewPath()), previewOf(linkPage(fiveLinks()), page));
    EXPECT_EQ(browser().address, previewPath());
    EXPECT_EQ(window->StatusTextValue(), u8("【htmlファイル名】") + page);
    EXPECT_FALSE(window->LinkGrid()->isHidden());
    // Seven grid rows: the heading row, the five link rows and the trailing empty row.
    EXPECT_EQ(rows(), 7);
    EXPECT_EQ(cell(0, 1), QStringLiteral("http://a.example/"));
    EXPECT_EQ(cell(1, 5), QStringLiteral("Epsilon"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("third"));
    EXPECT_FALSE(window->Modified());
    // A page with a single link table uses table index 0.
    EXPECT_EQ(window->TableIndex(), 0);
}

// The open dialog starts where the last page was opened, and never offers the preview copy.
TEST_F(DocumentLifecycleTest, TheOpenDialogStartsInTheLastPagesFolder) {
    const QString page = write(QStringLiteral("pages/links.html"), linkPage(fiveLinks()));
    create();
    open(page);
    host.clearRecords();
    // A null answer cancels the dialog; it is used here only to capture the request.
    host.answerOpenFile(std::nullopt);
    window->FileOpenExecute();
    ASSERT_EQ(host.count(Kind::OpenFile), 1);
    const FileDialogRequest& req = host.records()[0].request;
    EXPECT_EQ(req.initialFolder, dir + QStringLiteral("pages"));
    // The dialog gets a predicate for files to hide: it hides the preview copy and keeps the page.
    ASSERT_TRUE(req.hidden);
    EXPECT_TRUE(req.hidden(window->TempFile()));
    EXPECT_FALSE(req.hidden(page));

    // The next run remembers it too.
    window.reset();
    create();
    host.clearRecords();
    host.answerOpenFile(std::nullopt);
    window->FileOpenExecute();
    EXPECT_EQ(host.records().at(0).request.initialFolder, dir + QStringLiteral("pages"));
}

TEST_F(DocumentLifecycleTest, CancelledOpenChangesNothing) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    // A cancelled open dialog leaves the page, its name and its rows as they were.
    host.answerOpenFile(std::nullopt);
    window->FileOpenExecute();
    EXPECT_EQ(window->FileName(), page);
    EXPECT_EQ(rows(), 7);
}

TEST_F(DocumentLifecycleTest, OpenAnotherAfterAChangeAnsweredNoLeavesTheFirstFile) {
    const QString first = write(QStringLiteral("first.html"), linkPage(fiveLinks()));
    const QString second =
        write(QStringLiteral("second.html"), linkPage({{"http://x.example/", "X", "x"}}));
    create({first});
    typeCell(1, 2, QStringLiteral("Typed"));
    EXPECT_TRUE(window->Modified()) << "a typed edit counts as a change";
    // Answering No opens the second page without writing the first, which keeps its original
    // bytes.
    host.answerYesNo(false);
    open(second);
    EXPECT_EQ(host.messages(), (std::vector<QString>{u8("「first.html」の変更を保存しますか？")}));
    EXPECT_EQ(read(first), linkPage(fiveLinks()));
    EXPECT_EQ(window->FileName(), second);
    EXPECT_EQ(cell(1, 1), QStringLiteral("X"));
    EXPECT_FALSE(window->Modified());
}

TEST_F(DocumentLifecycleTest, CancellingTheSaveQuestionKeepsThePageAndItsEdits) {
    const QString first = write(QStringLiteral("first.html"), linkPage(fiveLinks()));
    const QString second =
        write(QStringLiteral("second.html"), linkPage({{"http://x.example/", "X", "x"}}));
    create({first});
    typeCell(1, 2, QStringLiteral("Typed"));
    // Escape or the close box on the question.
    host.answerYesNoCancel(std::nullopt);
    open(second);
    EXPECT_EQ(host.messages(), (std::vector<QString>{u8("「first.html」の変更を保存しますか？")}));
    EXPECT_EQ(window->FileName(), first);
    EXPECT_EQ(cell(1, 2), QStringLiteral("Typed"));
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(read(first), linkPage(fiveLinks())) << "nothing was saved";
}

TEST_F(DocumentLifecycleTest, OpenAnotherAfterAChangeAnsweredYesSavesTheTypedEdit) {
    const QString first = write(QStringLiteral("first.html"), linkPage(fiveLinks()));
    const QString second =
        write(QStringLiteral("second.html"), linkPage({{"http://x.example/", "X", "x"}}));
    create({first});
    typeCell(1, 2, QStringLiteral("Typed"));
    // Answering Yes writes the first page with the typed title before the second page is opened.
    host.answerYesNo(true);
    open(second);
    std::vector<Link> expected = fiveLinks();
    expected[1].title = "Typed";
    EXPECT_EQ(read(first), linkPage(expected));
    EXPECT_EQ(window->FileName(), second);
}

TEST_F(DocumentLifecycleTest, SaveWritesTheRowsAndTakesTheNewStamp) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    typeCell(2, 1, QStringLiteral("new description"));
    window->FileSaveExecute();
    std::vector<Link> expected = fiveLinks();
    expected[0].description = "new description";
    EXPECT_EQ(read(page), linkPage(expected));
    EXPECT_FALSE(window->Modified());
    // Coming back to the program after our own save asks nothing.
    window->ApplicationActivated();
    EXPECT_TRUE(host.records().empty());
}

TEST_F(DocumentLifecycleTest, AFailedSaveShowsTheErrorAndKeepsFileAndModified) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    typeCell(1, 1, QStringLiteral("Typed"));
    // Save as into a folder that does not exist: the write fails before touching anything.
    host.answerSaveFile(dir + QStringLiteral("missing/elsewhere.html"));
    // SaveAsNameExecute returns false on failure, shows one message, and keeps the old name and
    // the Modified flag.
    EXPECT_FALSE(window->SaveAsNameExecute());
    ASSERT_EQ(host.count(Kind::Information), 1);
    EXPECT_FALSE(host.records().back().text.isEmpty());
    EXPECT_EQ(window->FileName(), page);
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(read(page), linkPage(fiveLinks()));
    // A failed save while opening another page stops the open, so the edit is not lost.
    QDir().rename(page, dir + QStringLiteral("moved.html"));
    QDir().mkpath(page); // the page's path is now a folder: the rename over it fails
    host.clearRecords();
    // Yes to the save question makes the save run and fail. The open then stops before its file
    // dialog, which is why the OpenFile count stays 0.
    host.answerYesNo(true);
    host.answerOpenFile(dir + QStringLiteral("moved.html"));
    window->FileOpenExecute();
    EXPECT_EQ(host.count(Kind::Information), 1);
    EXPECT_EQ(host.count(Kind::OpenFile), 0);
    EXPECT_EQ(window->FileName(), page);
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(cell(1, 1), QStringLiteral("Typed"));
}

// A page changed by another program since it was read, or one nobody may write, is not
// overwritten: the window says why in Japanese, keeps the edits, and saving under another name
// works.
TEST_F(DocumentLifecycleTest, SavesThatWouldLoseAnotherProgramsWorkAreRefused) {
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"changed", "ほかのプログラムで変更された"},
        {"readonly", "書き込みが許可されていない"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString page =
            write(QString::fromUtf8(c.name) + QStringLiteral(".html"), linkPage(fiveLinks()));
        create({page});
        typeCell(1, 1, QStringLiteral("Mine"));
        const std::string theirs = linkPage({{"http://z.example/", "Theirs", ""}});
        // "changed" rewrites the file after the window has read it; "readonly" leaves the content
        // and removes the write permission.
        if (std::string(c.name) == "changed")
            write(QString::fromUtf8(c.name) + QStringLiteral(".html"), theirs);
        else
            QFile::setPermissions(page, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        host.clearRecords();
        window->FileSaveExecute();
        ASSERT_EQ(host.count(Kind::Information), 1);
        const QString text = host.records().back().text;
        EXPECT_TRUE(text.contains(u8(c.message))) << text.toStdString();
        EXPECT_TRUE(text.contains(page)) << text.toStdString();
        EXPECT_TRUE(window->Modified());
        EXPECT_EQ(cell(1, 1), QStringLiteral("Mine"));
        // The refused save leaves the other program's text in place, or the original bytes for the
        // read-only file.
        EXPECT_EQ(read(page), std::string(c.name) == "changed" ? theirs : linkPage(fiveLinks()));

        // Saving under a new name in the same folder succeeds and clears Modified in both cases.
        const QString elsewhere = dir + QString::fromUtf8(c.name) + QStringLiteral("-mine.html");
        host.answerSaveFile(elsewhere);
        EXPECT_TRUE(window->SaveAsNameExecute());
        EXPECT_NE(read(elsewhere).find(">Mine</A>"), std::string::npos);
        EXPECT_FALSE(window->Modified());
        window.reset();
    }
}

// A FIFO dropped or named as a page is refused at once with a message, never waited on.
TEST_F(DocumentLifecycleTest, APageThatIsNotARegularFileIsRefused) {
    const QString fifo = dir + QStringLiteral("fifo.html");
    // A named pipe with mode 0600 stands where a page would be; the window must refuse it without
    // blocking on it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    create();
    window->DropFiles({fifo});
    ASSERT_EQ(host.count(Kind::Information), 1);
    EXPECT_TRUE(host.records().back().text.contains(u8("通常のファイルではない")));
    EXPECT_FALSE(window->DocumentOpen());
    EXPECT_TRUE(window->FileName().isEmpty());
}

TEST_F(DocumentLifecycleTest, SaveAsOntoAnExistingFileAsksFirst) {
    const QString page = write(QStringLiteral("pages/links.html"), linkPage(fiveLinks()));
    const QString other = write(QStringLiteral("other.html"), "keep me");
    create({page});
    host.answerSaveFile(other);
    // The first save-as onto the existing file is answered No: the file keeps "keep me" and the
    // window keeps its page.
    host.answerYesNo(false);
    window->SaveAsNameExecute();
    const FileDialogRequest& req = host.records()[0].request;
    EXPECT_EQ(req.title, u8("名前をつけて保存"));
    EXPECT_EQ(req.initialFolder, dir + QStringLiteral("pages")) << "the page's own folder";
    EXPECT_EQ(req.proposedName, QStringLiteral("links.html"));
    EXPECT_EQ(host.messages(), (std::vector<QString>{u8("上書きしてよいですか？")}));
    EXPECT_EQ(read(other), "keep me");
    EXPECT_EQ(window->FileName(), page);

    host.clearRecords();
    host.answerSaveFile(other);
    host.answerYesNo(true);
    // Answered Yes, the page is written over the other file, and the window then works on that
    // file.
    EXPECT_TRUE(window->SaveAsNameExecute());
    EXPECT_EQ(read(other), linkPage(fiveLinks()));
    EXPECT_EQ(window->FileName(), other);
    EXPECT_EQ(window->StatusTextValue(), u8("【htmlファイル名】") + other);
    EXPECT_EQ(rows(), 7);
    EXPECT_FALSE(window->Modified());
}

TEST_F(DocumentLifecycleTest, SaveAsWithoutAPageSaysSo) {
    create();
    // With no page open, the window gives a message and never shows the save dialog.
    EXPECT_FALSE(window->SaveAsNameExecute());
    EXPECT_EQ(host.messages(),
              (std::vector<QString>{u8("開いているファイルが無いので、保存はできません。")}));
    EXPECT_EQ(host.count(Kind::SaveFile), 0);
}

TEST_F(DocumentLifecycleTest, ReloadQuestionAfterAnOutsideChange) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    const std::string outside = linkPage({{"http://z.example/", "Outside", "edit"}});
    touchOutside(page, outside);
    // Two activations answered No ask twice: the question comes back while the outside change
    // stays unread.
    host.answerYesNo(false);
    window->ApplicationActivated();
    host.answerYesNo(false);
    window->ApplicationActivated();
    EXPECT_EQ(host.messages(),
              (std::vector<QString>(2, u8("ファイルが更新されていますが、読み込み直しますか？"))));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Alpha"));

    typeCell(1, 1, QStringLiteral("Dropped"));
    // Yes reloads and discards the typed edit. The outside page has one link, so three grid rows
    // remain, and a further activation asks nothing.
    host.answerYesNo(true);
    window->ApplicationActivated();
    EXPECT_EQ(cell(1, 1), QStringLiteral("Outside"));
    EXPECT_EQ(rows(), 3);
    EXPECT_FALSE(window->Modified());
    host.clearRecords();
    window->ApplicationActivated();
    EXPECT_TRUE(host.records().empty());
}

TEST_F(DocumentLifecycleTest, ReloadQuestionWhenTheFileWasDeleted) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    QFile::remove(page);
    host.answerYesNo(true);
    window->ApplicationActivated();
    // Two messages: the reload question, then the error from reading the deleted file.
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0], u8("ファイルが更新されていますが、読み込み直しますか？"));
    // The page cannot be read: the error is shown and no document is left open.
    EXPECT_FALSE(window->DocumentOpen());
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_TRUE(window->LinkGrid()->isHidden());
}

TEST_F(DocumentLifecycleTest, APageWithoutAClosedTableLeavesNoDocument) {
    // The TABLE is never closed, so no link table is found.
    const QString page = write(QStringLiteral("open.html"),
                               "<HTML>\r\n<TABLE>\r\n<TR><TD>x</TD></TR>\r\n</HTML>\r\n");
    create();
    open(page);
    EXPECT_EQ(host.messages(),
              (std::vector<QString>{u8("このhtmlファイルは、リンクテーブルがありません。")}));
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_FALSE(window->DocumentOpen());
    EXPECT_TRUE(window->LinkGrid()->isHidden());
    // No preview copy is written, and the status text is only its label with no name after it.
    EXPECT_FALSE(QFile::exists(previewPath()));
    EXPECT_EQ(window->StatusTextValue(), u8("【htmlファイル名】"));
}

TEST_F(DocumentLifecycleTest, DroppedFilesOpenOnlyTheFirstAfterTheSaveQuestion) {
    const QString first = write(QStringLiteral("first.html"), linkPage(fiveLinks()));
    const QString a = write(QStringLiteral("a.html"), linkPage({{"http://x.example/", "A", "a"}}));
    const QString b = write(QStringLiteral("b.html"), linkPage({{"http://y.example/", "B", "b"}}));
    create({first});
    typeCell(1, 1, QStringLiteral("Typed"));
    host.answerYesNo(false);
    QMimeData mime;
    // Three files are dropped, the current page among them; only the first, a.html, is opened.
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(first)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    // The drag enter must be accepted, or the drop would not be delivered.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    EXPECT_EQ(host.messages(), (std::vector<QString>{u8("「first.html」の変更を保存しますか？")}));
    EXPECT_EQ(window->FileName(), a);
    EXPECT_EQ(cell(1, 1), QStringLiteral("A"));
    EXPECT_FALSE(window->Modified());
}

TEST_F(DocumentLifecycleTest, ADroppedPathIsTakenWhole) {
    // Each folder name is 53 characters with its slash, so six of them plus "links.html" make 328
    // characters before the fixture's folder is even added.
    QString longName = QStringLiteral("folder-with-a-rather-long-name-to-pass-the-old-limit/");
    QString path;
    for (int i = 0; i < 6; ++i)
        path += longName;
    path += QStringLiteral("links.html");
    const QString page = write(path, linkPage(fiveLinks()));
    ASSERT_GT(page.size(), 255);
    create();
    window->DropFiles({page});
    EXPECT_EQ(window->FileName(), page);
    EXPECT_EQ(rows(), 7);
}

TEST_F(DocumentLifecycleTest, PagesInUtf8AndEucJpAreShownEditedAndSavedInTheirOwnEncoding) {
    // One window opens the page in each encoding in turn. Each page was just saved, so no save
    // question comes between the passes.
    for (Encoding enc : {Encoding::Utf8, Encoding::EucJp, Encoding::ShiftJis}) {
        SCOPED_TRACE(iconvName(enc));
        const std::vector<Link> links = {{"http://a.example/", "日本語", "説明文"}};
        const QString page = write(QStringLiteral("enc.html"), linkPage(links, enc));
        if (!window)
            create();
        open(page);
        EXPECT_EQ(cell(1, 1), u8("日本語"));
        EXPECT_EQ(cell(0, 0), u8("リンク　アドレス")) << "headings follow the page's encoding";
        typeCell(2, 1, u8("新しい説明"));
        window->FileSaveExecute();
        // The saved file equals linkPage in the same encoding, so the page's encoding is kept on
        // save.
        EXPECT_EQ(read(page), linkPage({{"http://a.example/", "日本語", "新しい説明"}}, enc));
    }
}

// A page with a layout table and two link tables.
std::string twoTablePage() {
    // Three tables: a layout table with one cell and no links, then "One" and "Two", each with two
    // rows of a link and a description.
    std::string s = "<HTML>\r\n<BODY>\r\n<TABLE>\r\n<TR><TD>menu</TD></TR>\r\n</TABLE>\r\n";
    for (const char* name : {"One", "Two"}) {
        s += "<TABLE>\r\n";
        for (int row = 0; row < 2; ++row) {
            s += "<TR>\r\n<TD>\r\n<A HREF=\"http://";
            s += name;
            s += ".example/\" TITLE=\"T\">";
            s += name;
            s += "</A>\r\n</TD>\r\n<TD>\r\nd\r\n</TD>\r\n</TR>\r\n";
        }
        s += "</TABLE>\r\n";
    }
    return s + "</BODY>\r\n</HTML>\r\n";
}

TEST_F(DocumentLifecycleTest, TheChoiceDialogPicksTheLinkTable) {
    const QString page = write(QStringLiteral("two.html"), twoTablePage());
    create();
    host.answerOpenFile(page);
    host.answerDialog([](QDialog& d) {
        auto& choice = dynamic_cast<TfTableChoice&>(d);
        // The choice lists two tables, so the layout table is not offered.
        EXPECT_EQ(choice.ComboGrid1->RowCount(), 2);
        EXPECT_EQ(choice.ComboGrid1->CellText(1, 1), QStringLiteral("Two"));
        EXPECT_EQ(choice.ComboGrid1->CellText(3, 1), QString::fromUtf8("2 行・標準"));
        choice.show();
        // Clicking column 0 of grid row 1, the row for "Two", selects it before BitBtn1 accepts.
        QTest::mouseClick(choice.ComboGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          choice.ComboGrid1->CellRect(0, 1).center());
        choice.BitBtn1->click();
        return d.result();
    });
    window->FileOpenExecute();
    // Index 2 is the third table in the page: the layout table comes before "One" and "Two".
    EXPECT_EQ(window->TableIndex(), 2);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Two"));
    EXPECT_TRUE(host.messages().empty());

    // Choosing a table writes nothing to the page.
    EXPECT_EQ(read(page), twoTablePage());
}

// Cancelling the choice gives up the new page only: the page shown before stays as it was, with
// its edit, its history and its actions; with none shown the window stays empty with its row
// actions off.
TEST_F(DocumentLifecycleTest, CancellingTheChoiceKeepsThePageShownBefore) {
    const QString two = write(QStringLiteral("two.html"), twoTablePage());
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create();
    host.answerOpenFile(two);
    host.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    window->FileOpenExecute();
    EXPECT_FALSE(window->DocumentOpen());
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_TRUE(window->LinkGrid()->isHidden());
    // With no page shown, the row actions and Undo stay disabled.
    for (QAction* a : {window->Insert2(), window->Delete2(), window->MoveUp1(), window->MoveDown1(),
                       window->urlRead(), window->Undo1()})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    open(page);
    typeCell(1, 2, QStringLiteral("Changed"));
    // False answers the three-way question with No: the edit stays unsaved and the open goes on to
    // the choice.
    host.answerYesNoCancel(false); // not saved: the edit stays in the window only
    host.answerOpenFile(two);
    host.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    window->FileOpenExecute();
    EXPECT_EQ(host.messages().back(), u8("htmlファイルの読込を中止しました。"));
    EXPECT_EQ(window->FileName(), page);
    EXPECT_TRUE(window->DocumentOpen());
    EXPECT_FALSE(window->LinkGrid()->isHidden());
    EXPECT_EQ(window->StatusTextValue(), u8("【htmlファイル名】") + page);
    EXPECT_EQ(cell(1, 2), QStringLiteral("Changed"));
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(window->Insert2()->isEnabled());
    ASSERT_TRUE(window->Undo1()->isEnabled());
    // The history from before the cancelled open is still there: undo brings back "Beta".
    window->Undo1()->trigger();
    EXPECT_EQ(cell(1, 2), QStringLiteral("Beta"));
    window->FileSaveExecute();
    EXPECT_EQ(read(page), linkPage(fiveLinks()));
    EXPECT_EQ(read(two), twoTablePage());
    // No dialog appeared that the test had not queued an answer for.
    EXPECT_EQ(host.unexpected, 0);
}

} // namespace
} // namespace rowquill::testing
