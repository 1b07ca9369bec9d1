// Entry point: starts the application and its main window on the pages named on the command line.
#include "app/main.h"
#include "app/PrintPdfCommand.h"

#include "app/Application.h"
#include "platform/desktop/DialogHost.h"
#include "platform/desktop/WebEngineBrowser.h"
#include "settings/IniFile.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

#include <cstdlib>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    const bool printPdf = rowquill::IsPrintPdfCommand(argc, argv);
    // Printing from a script shows no window: without a display it runs offscreen.
    if (printPdf && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The embedded browser's sandbox cannot run as root.
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTranslator qtTexts;
    rowquill::SetUpApplication(app, qtTexts);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("rowquill"),
                                                 QIcon(QStringLiteral(":/rowquill/rowquill.png"))));
    if (printPdf)
        return rowquill::RunPrintPdf(QApplication::arguments().mid(1), std::cerr);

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
