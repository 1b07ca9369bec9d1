// The Help menu's actions: the about box and the manual.
#include "app/main.h"

#include "settings/HelpFile.h"
#include "settings/about.h"

#include <QCoreApplication>

namespace rowquill {

TLaunchers TfMain::Launchers() const {
    return services_.launchers.OpenInBrowser ? services_.launchers : DesktopLaunchers();
}

void TfMain::AboutExecute() {
    TAboutBox box(nullptr, Launchers(), this);
    dialogs().execDialog(box);
}

void TfMain::helpExecute() {
    const QString executable = services_.executablePath.isEmpty()
                                   ? QCoreApplication::applicationFilePath()
                                   : services_.executablePath;
    const QString helpFile = FindHelpFile(executable);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty("helpFile", helpFile.isEmpty() ? HelpFileFor(executable) : helpFile);
    // A missing manual: no message, as with a missing help file.
    if (!helpFile.isEmpty())
        Launchers().OpenInBrowser(helpFile);
}

} // namespace rowquill
