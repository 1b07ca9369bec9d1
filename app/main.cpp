// Entry point: starts the application and its main window on the pages named on the command line.
#include "app/main.h"

#include "platform/DialogHost.h"
#include "platform/WebEngineBrowser.h"
#include "settings/IniFile.h"

#include <QApplication>
#include <QIcon>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    // The embedded browser's sandbox cannot run as root.
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rowquill"));
    QApplication::setApplicationDisplayName(QStringLiteral("Rowquill"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("rowquill"),
                                                 QIcon(QStringLiteral(":/rowquill/rowquill.png"))));
    // The help file's name; help opens the HTML manual beside the executable of that name.
    app.setProperty("helpFile", QStringLiteral("ROWQUILL.HLP"));

    rowquill::QtDialogHost dialogs;
    rowquill::TfMainServices services;
    services.dialogs = &dialogs;
    services.makeBrowser = &rowquill::TWebEngineBrowser::create;
    services.iniPath = rowquill::SettingsFilePath();
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
        services.pages << args[i];

    rowquill::TfMain fMain(services);
    fMain.show();
    return QApplication::exec();
}
