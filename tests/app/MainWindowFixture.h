#pragma once

#include "app/LinkGrid.h"
#include "app/main.h"
#include "linktable/LinkDocument.h"
#include "platform/text/CodePage.h"
#include "tests/QtTestApplication.h"
#include "tests/support/FakePreviewBrowser.h"
#include "tests/support/ScriptedDialogHost.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rowquill::testing {

inline std::unique_ptr<TPreviewBrowser> makeFakeBrowser(QWidget* parent) {
    return std::make_unique<FakePreviewBrowser>(parent);
}

struct Link {
    std::string address;
    std::string title;
    std::string description;
};

// A link page in the writer's layout. Texts are UTF-8; the page is written in `enc` and
// declares it in its <meta> tag.
inline std::string linkPage(const std::vector<Link>& links, Encoding enc = Encoding::ShiftJis) {
    const char* charset = enc == Encoding::Utf8          ? "UTF-8"
                          : enc == Encoding::EucJp       ? "EUC-JP"
                          : enc == Encoding::Big5        ? "big5"
                          : enc == Encoding::Windows1252 ? "windows-1252"
                                                         : "x-sjis";
    std::string s =
        "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=";
    s += charset;
    s += "\">\r\n<TITLE>Links</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<TABLE BORDER=\"0\">\r\n";
    for (const Link& l : links) {
        s += "<TR>\r\n<TD>\r\n<A HREF=\"" + l.address + "\" TITLE=\"" + l.title + "\">" + l.title +
             "</A>\r\n</TD>\r\n<TD>\r\n" + l.description + "\r\n</TD>\r\n</TR>\r\n";
    }
    s += "</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
    std::string out;
    if (!fromUtf8(s, enc, out))
        out = s;
    return out;
}

inline std::vector<Link> fiveLinks() {
    return {{"http://a.example/", "Alpha", "first"},
            {"http://b.example/", "Beta", "second"},
            {"http://c.example/", "Gamma", "third"},
            {"http://d.example/", "Delta", "fourth"},
            {"http://e.example/", "Epsilon", "fifth"}};
}

// A main window on the offscreen platform with a scripted dialog host, a fake browser and a
// settings file in a fresh temporary folder (which is also IniDir).
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rowquill::testing::ensureApplication();
        ASSERT_TRUE(tmp.isValid());
        dir = QDir(tmp.path()).canonicalPath() + QLatin1Char('/');
        iniPath = (dir + QStringLiteral("rowquill.ini")).toStdString();
    }
    void TearDown() override {
        if (window)
            window->setAttribute(Qt::WA_DeleteOnClose, false);
        window.reset();
    }

    void create(const QStringList& pages = {}) {
        TfMainServices services;
        services.dialogs = &host;
        services.makeBrowser = &makeFakeBrowser;
        services.iniPath = iniPath;
        services.pages = pages;
        window = std::make_unique<TfMain>(services);
        show();
    }
    void show() {
        window->show();
        QCoreApplication::processEvents();
    }

    QString write(const QString& name, const std::string& bytes) {
        const QString path = dir + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    static std::string read(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll().toStdString();
    }
    // Gives the file another modification time, as another program's write would.
    static void touchOutside(const QString& path, const std::string& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }

    void open(const QString& path) {
        host.answerOpenFile(path);
        window->FileOpenExecute();
    }

    // Types `text` into a cell as the user would: the editor opens, takes the text and closes.
    void typeCell(int col, int row, const QString& text) {
        TLinkGrid* grid = window->LinkGrid();
        ASSERT_TRUE(grid->FocusCell(col, row));
        grid->ShowEditor();
        ASSERT_NE(grid->InplaceEditor(), nullptr);
        grid->InplaceEditor()->setText(text);
        grid->HideEditor();
    }

    QString cell(int col, int row) const { return window->LinkGrid()->CellText(col, row); }
    int rows() const { return window->Engine().LinkGrid.rowCount(); }
    FakePreviewBrowser& browser() {
        return dynamic_cast<FakePreviewBrowser&>(window->WebBrowser1());
    }
    QString previewPath() const { return dir + QStringLiteral("@temp@.html"); }
    // The preview copy of a page in the writer's layout read from `page`: its bytes with the
    // base address of the page's own place after the HEAD tag.
    static std::string previewOf(std::string bytes, const QString& page) {
        const std::string head = "<HEAD>";
        const auto at = bytes.find(head);
        if (at != std::string::npos)
            bytes.insert(at + head.size(), "<BASE HREF=\"" +
                                               QUrl::fromLocalFile(page).toEncoded().toStdString() +
                                               "\">");
        return bytes;
    }

    static QString u8(const char* s) { return QString::fromUtf8(s); }

    QTemporaryDir tmp;
    QString dir;
    std::string iniPath;
    ScriptedDialogHost host;
    std::unique_ptr<TfMain> window;
};

} // namespace rowquill::testing
