// The Help menu's actions: the about box and the manual.
#include "app/main.h"

#include "browser/func.h"
#include "platform/desktop/ProcessLauncher.h"
#include "settings/HelpFile.h"
#include "settings/MakerInfo.h"
#include "settings/about.h"

#include <QCoreApplication>
#include <QFile>
#include <QStatusBar>
#include <QUrl>

namespace rowquill {
namespace {

const char* const kHelpInSetBrowser =
    "既定のブラウザを起動できないため、初期設定のブラウザでマニュアルを開きました";
const char* const kNoBrowserForHelp =
    "マニュアルを開くブラウザを起動できませんでした。操作 > 初期設定でブラウザを設定してください。";
constexpr int kNoteShownMs = 6000;

} // namespace

// Uses the launchers the window was given when they can open a browser; otherwise builds its own,
// which open addresses through the window's browser services and compose mail only when those
// services have an opener, doing nothing otherwise.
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
    // The executable given to the window counts first; the running application's path is used only
    // when none was given.
    const QString executable = services_.executablePath.isEmpty()
                                   ? QCoreApplication::applicationFilePath()
                                   : services_.executablePath;
    const QString helpFile = FindHelpFile(executable);
    // The application's "helpFile" property is set even when no manual is found, then to the name
    // HelpFileFor derives from the executable.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty("helpFile", helpFile.isEmpty() ? HelpFileFor(executable) : helpFile);
    // A missing manual: no message, as with a missing help file.
    if (helpFile.isEmpty())
        return;
    const QString url = QUrl::fromLocalFile(helpFile).toString();
    // A given opener takes the address alone: its result is not checked and no other browser is
    // tried.
    if (services_.launchers.OpenInBrowser) {
        services_.launchers.OpenInBrowser(url);
        return;
    }
    const BrowserServices& browsers = Browsers();
    if (OpenInBrowser(browsers, url.toStdString()))
        return;
    // The system's browser cannot start: the browsers of the settings, in their order.
    for (const std::string& program : {settings_.IE, settings_.NS})
        if (!program.empty() && browsers.processes->StartDetached(
                                    {program, QFile::encodeName(helpFile).toStdString()})) {
            statusBar1_->showMessage(QString::fromUtf8(kHelpInSetBrowser), kNoteShownMs);
            return;
        }
    // Reached only when the system's browser and both set browsers failed or were unset.
    dialogs().information(this, QString::fromUtf8(kNoBrowserForHelp));
}

} // namespace rowquill
