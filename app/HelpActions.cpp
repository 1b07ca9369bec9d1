// The Help menu's actions: the about box and the manual.
#include "app/main.h"

#include "browser/func.h"
#include "settings/HelpFile.h"
#include "settings/MakerInfo.h"
#include "settings/about.h"

#include <QCoreApplication>
#include <QUrl>

namespace rowquill {

TLaunchers TfMain::Launchers() {
    if (services_.launchers.OpenInBrowser)
        return services_.launchers;
    TLaunchers l;
    l.OpenInBrowser = [this](const QString& url) { OpenInBrowser(Browsers(), url.toStdString()); };
    l.ComposeMail = [this](const QString& head) {
        if (UrlOpener* opener = Browsers().opener)
            ComposeMail(*opener, head.toStdString(), maker::kProduct);
    };
    return l;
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
        Launchers().OpenInBrowser(QUrl::fromLocalFile(helpFile).toString());
}

} // namespace rowquill
