// The floor the window's start is measured against: a bare Qt window with what Rowquill's empty
// window shows (a menu bar, a tool bar, a table and a status bar) and nothing behind it.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    QToolBar* tools = window.addToolBar(QStringLiteral("tools"));
    for (const char* caption : {"新規作成", "開く", "上書き保存", "終了"}) {
        QAction* action = file->addAction(QString::fromUtf8(caption));
        tools->addAction(action);
    }
    auto* table = new QTableWidget(30, 3, &window);
    table->setHorizontalHeaderLabels({QStringLiteral("リンク　アドレス"),
                                      QStringLiteral("リンク先　タイトル"),
                                      QStringLiteral("説　　明")});
    window.setCentralWidget(table);
    window.statusBar()->showMessage(QStringLiteral("ready"));
    window.resize(960, 640);
    window.show();
    return QApplication::exec();
}
