/*
 * Tests for TFileView, the report-style list of one folder's entries with size, type and date
 * columns. Each test builds a view on the fixture namespace with the faked services, then shows a
 * folder. The tests cover the extension mask, the size and date texts, and column sorting, whose
 * directions are held in the shared static SortDirections. They also cover the switch to a
 * large-icon view over the same model and the links to a folder tree for opening and renaming. The
 * last tests cover following a folder removed on disk and dragging the selected rows.
 */
#include "widgets/shellviews/TFileView.h"

#include "tests/widgets/shellviews/ShellViewFixture.h"
#include "widgets/shellviews/DRPCOMEX.h"

#include <QDrag>
#include <QHeaderView>
#include <QListView>
#include <QMimeData>

namespace rowquill {
namespace {

class TFileViewTest : public testing::ShellViewTest {
protected:
    void SetUp() override {
        ShellViewTest::SetUp();
        list = std::make_unique<TFileView>();
        list->setNamespace(fx.ns.get());
        list->setServices(&services);
    }
    void show(const QString& relative) {
        IdListPtr folder = parse(relative);
        list->ShowFolder(folder.get());
    }
    QStringList column(int c) const {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(c);
        return texts;
    }
    QTreeWidgetItem* row(const QString& name) const {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == name)
                return list->topLevelItem(i);
        return nullptr;
    }
    std::unique_ptr<TFileView> list;
};

TEST_F(TFileViewTest, ColumnsAndMaskFiltering) {
    EXPECT_EQ(list->headerItem()->text(1), "ｻｲｽﾞ");
    EXPECT_EQ(list->columnWidth(0), 120);
    for (const char* name : {"page.html", "OLD.HTM", "x.htm.txt", "noext", "mixed.HtMl"})
        fx.write(QString("a/") + name, "");
    // The mask compares the last extension without case. So x.htm.txt and noext drop out, while
    // mixed.HtMl and OLD.HTM stay.
    list->SetMask({".HTML", ".htm"});
    show("a");
    EXPECT_EQ(column(0),
              (QStringList{".hidden", "b", "B2", "b10", "mixed.HtMl", "OLD.HTM", "page.html"}));
    list->SetMask({});
    list->FillList();
    // With no mask, all ten entries show: the five written here and the five the fixture already
    // holds in a.
    EXPECT_EQ(list->topLevelItemCount(), 10);
}

TEST_F(TFileViewTest, SizeAndDateTexts) {
    struct Case {
        std::int64_t size;
        const char* text;
    } cases[] = {{0, "       1KB"},
                 {1023, "       1KB"},
                 {1024, "       2KB"},
                 {5 * 1024 * 1024, "    5121KB"},
                 {(std::int64_t(1) << 32) + 2048, "       3KB"}};
    for (const Case& c : cases)
        EXPECT_EQ(TFileView::SizeText(c.size), c.text) << c.size;
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 9, 59));
    // The year is taken as two digits, and the seconds are dropped.
    EXPECT_EQ(TFileView::DateText(when), "24/03/05 07:09");

    fx.write("a/empty.txt", "");
    {
        // The file is closed at the end of this block before the folder is read, so the view sees
        // the set time.
        QFile file(fx.path("a/empty.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    show("a");
    QTreeWidgetItem* empty = row("empty.txt");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(1), "       1KB");
    EXPECT_EQ(empty->text(3), "24/03/05 07:09");
    EXPECT_EQ(row("b")->text(2), "ファイル フォルダー");
}

TEST_F(TFileViewTest, ColumnClicksTurnTheDirectionAndANewFolderSortsByName) {
    fx.write("a/big.txt", QByteArray(5000, 'x'));
    fx.write("a/mid.txt", QByteArray(2000, 'x'));
    show("a");
    // The first click on a column sorts it descending, so big.txt, the largest file, comes first.
    list->ColumnClick(1);
    EXPECT_EQ(TFileView::SortDirections[1], -1);
    EXPECT_EQ(column(0).first(), "big.txt") << "the first click sorts descending";
    list->ColumnClick(1);
    EXPECT_EQ(column(1).last(), "       5KB");
    // A click on the name column also starts descending, which puts mid.txt ahead of file.txt,
    // big.txt and the folders.
    list->ColumnClick(0);
    EXPECT_EQ(column(0).first(), "mid.txt") << "names descending";
    // Showing a folder again resets every direction to ascending and sorts by name, so .hidden is
    // first.
    show("a");
    EXPECT_EQ(TFileView::SortDirections, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(column(0).first(), ".hidden");
}

// The size, type and date columns sort as the user's locale orders texts: case-blind, kana by
// their reading, not by code point.
TEST_F(TFileViewTest, TextColumnsSortAsTheLocaleOrdersThem) {
    const QLocale before;
    // The default locale is set to Japanese and restored at the end, so later tests keep their
    // ordering.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    for (const char* name : {"a/1.txt", "a/2.txt", "a/3.txt", "a/4.txt"})
        fx.write(name, "x");
    show("a");
    const QStringList types{"き", "カ", "B", "a"};
    for (int i = 0; i < 4; ++i)
        row(QStringLiteral("%1.txt").arg(i + 1))->setText(2, types[i]);
    list->SortByColumn(2);
    QStringList sorted;
    // Only the four edited texts are kept; the other rows' types would get in the way of the
    // comparison.
    for (const QString& text : column(2))
        if (types.contains(text))
            sorted << text;
    EXPECT_EQ(sorted, (QStringList{"a", "B", "カ", "き"}));
    QLocale::setDefault(before);
}

// The view style switches between the columns and large icons; the items and the selection
// stay the same.
TEST_F(TFileViewTest, ViewStyleSwitchesBetweenReportAndLargeIcons) {
    fx.write("a/one.txt", "x");
    fx.write("a/two.txt", "y");
    show("a");
    list->resize(300, 200);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    list->setCurrentItem(row("two.txt"));
    EXPECT_EQ(list->ViewStyle(), TFileView::TViewStyle::vsReport);
    // The icon view is created lazily, only when the style first changes.
    EXPECT_EQ(list->IconView(), nullptr);

    list->SetViewStyle(TFileView::TViewStyle::vsIcon);
    QListView* icons = list->IconView();
    ASSERT_NE(icons, nullptr);
    EXPECT_TRUE(icons->isVisible());
    EXPECT_EQ(icons->viewMode(), QListView::IconMode);
    EXPECT_EQ(icons->iconSize(), QSize(32, 32));
    // The icon view covers the list exactly and shares its model. The current item is carried
    // over, so the selection stays the same.
    EXPECT_EQ(icons->geometry(), list->rect());
    EXPECT_EQ(icons->model(), list->model());
    EXPECT_EQ(icons->currentIndex().data().toString(), QStringLiteral("two.txt"));
    // Reading the folder again keeps the style.
    show("a");
    EXPECT_EQ(list->ViewStyle(), TFileView::TViewStyle::vsIcon);
    EXPECT_TRUE(icons->isVisible());

    list->SetViewStyle(TFileView::TViewStyle::vsReport);
    EXPECT_FALSE(icons->isVisible());
    EXPECT_TRUE(list->header()->isVisible());
}

TEST_F(TFileViewTest, DoubleClickSelectsAFolderInTheTreeAndOpensFilesOnlyWithFileExecute) {
    auto tree = makeTree();
    tree->Loaded();
    tree->SetFileView(list.get());
    tree->SelectPath(fx.path("a"));
    list->setCurrentItem(row("b"));
    // A folder row is not opened by the services; it is selected in the linked tree, which then
    // refills the list with that folder's contents.
    list->ExecuteSelected();
    EXPECT_EQ(tree->GetSelectedPath(), fx.path("a/b"));
    EXPECT_EQ(column(0), QStringList{"c"});

    tree->SelectPath(fx.path("a"));
    // With FileExecute off, a file row is ignored; with it on, openUrl receives the file's URL.
    list->FileExecute = false;
    list->setCurrentItem(row("file.txt"));
    list->ExecuteSelected();
    EXPECT_TRUE(opened.isEmpty());
    list->FileExecute = true;
    list->ExecuteSelected();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(fx.path("a/file.txt"))});
}

TEST_F(TFileViewTest, RenamingAFolderRenamesItsNodeInTheLinkedTree) {
    auto tree = makeTree();
    tree->Loaded();
    tree->SetFileView(list.get());
    tree->SelectPath(fx.path("a"));
    editLabel(list.get(), row("b10"), "b11");
    EXPECT_TRUE(row("b11"));
    EXPECT_TRUE(childTexts(tree->currentItem()).contains("b11"));
    // file.txt cannot take the name b11 because it is already used, so the row keeps its name and
    // the scripted host gets one message.
    editLabel(list.get(), row("file.txt"), "b11");
    EXPECT_TRUE(row("file.txt")) << "refused: the name is taken";
    EXPECT_EQ(host.messages().size(), 1u);
}

TEST_F(TFileViewTest, ShownFolderRemovedOnDiskShowsTheFolderAbove) {
    show("a/b/c");
    ASSERT_TRUE(QDir(fx.path("a/b/c")).removeRecursively());
    // The view watches the disk. Once c is removed, it moves up to a/b within five seconds and
    // then keeps watching a/b, so a new file there shows too.
    QTRY_COMPARE_WITH_TIMEOUT(list->Folder->PathOf(nullptr), fx.path("a/b"), 5000);
    fx.write("a/b/later.txt", "");
    QTRY_VERIFY_WITH_TIMEOUT(row("later.txt") != nullptr, 5000);
}

TEST_F(TFileViewTest, DragCarriesTheSelectedFilesAsUrlsLastRowFirst) {
    TDropSourceEx source;
    QList<QUrl> dragged;
    source.ExecDrag = [&](QDrag& drag) {
        dragged = drag.mimeData()->urls();
        return Qt::CopyAction;
    };
    list->SetDropSource(&source);
    show("a");
    row("b")->setSelected(true);
    row("file.txt")->setSelected(true);
    list->resize(400, 300);
    list->show();
    const QPoint at = list->visualItemRect(row("b")).center();
    // The press lands on b, yet both selected rows are dragged, and the URL of the later row comes
    // first.
    pressAndDrag(list.get(), at);
    EXPECT_EQ(dragged, (QList<QUrl>{QUrl::fromLocalFile(fx.path("a/file.txt")),
                                    QUrl::fromLocalFile(fx.path("a/b"))}));
}

} // namespace
} // namespace rowquill
