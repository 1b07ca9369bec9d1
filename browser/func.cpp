// Launching programs: the HTML editor on the page, the default browser on an address, the mail
// program on a mailto address.
#include "browser/func.h"

#include "platform/desktop/DefaultApplications.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/desktop/UrlOpener.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace rowquill {
namespace {

const char* const kHtmlExtension = ".htm";
const char* const kOpenCommand = "\\shell\\open\\command";

// A desktop command line with its URL field code written as the placeholder "%1"; the other
// field codes are dropped and "%%" becomes "%".
std::string withPlaceholder(const std::string& exec) {
    std::string out;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] != '%' || i + 1 >= exec.size()) {
            out += exec[i];
            continue;
        }
        const char code = exec[++i];
        switch (code) {
        case 'u':
        case 'U':
        case 'f':
        case 'F':
            out += "%1";
            break;
        case '%':
            out += '%';
            break;
        default:
            break; // %i, %c, %k and the deprecated codes carry nothing for us
        }
    }
    return out;
}

} // namespace

const char* const NetscapeServices[3] = {"Netscape", "NSShell", "Netscape6"};

const char* NetscapeService(int NetscapeVer) {
    return NetscapeVer >= 1 && NetscapeVer <= 3 ? NetscapeServices[NetscapeVer - 1] : nullptr;
}

std::string WithoutExtension(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

std::string ExecWithFileCommandLine(const std::string& ProgramPath, const std::string& FileName) {
    return "\"" + ProgramPath + "\" \"" + FileName + "\"";
}

bool ExecWithFile(ProcessLauncher& processes, const std::string& ProgramPath,
                  const std::string& FileName) {
    // The quoted command line of the design, as an argument vector: quotes or blanks in either
    // path cannot split it or reach a shell.
    return processes.StartDetached({ProgramPath, FileName});
}

bool RegDefaultValue(DefaultApplications& defaults, RootKey root, const std::string& SubKey,
                     std::string& Value) {
    if (root != RootKey::HKEY_CLASSES_ROOT)
        return false;
    const std::string suffix = kOpenCommand;
    const bool typeKey = SubKey == kHtmlExtension;
    const bool commandKey =
        SubKey.size() > suffix.size() &&
        SubKey.compare(SubKey.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (!typeKey && !commandKey)
        return false;
    const std::optional<DefaultApplication> app = defaults.DefaultForScheme("http");
    if (!app)
        return false;
    if (typeKey) {
        Value = app->id;
        return true;
    }
    // Only the default handler's own key exists.
    if (SubKey.substr(0, SubKey.size() - suffix.size()) != app->id)
        return false;
    Value = withPlaceholder(app->commandLine);
    return true;
}

std::string RemovePlaceholder(std::string command) {
    const auto quoted = command.find("\"%1\"");
    if (quoted != std::string::npos) {
        if (quoted > 0)
            command.erase(quoted - 1, 5);
        return command;
    }
    const auto bare = command.find("%1");
    if (bare != std::string::npos && bare > 0)
        command.erase(bare - 1, 3);
    return command;
}

BrowserCommand BuildBrowserCommand(const std::string& registered, const std::string& Address) {
    BrowserCommand out;
    const std::string command = RemovePlaceholder(registered);
    out.commandLine = command + " " + Address;
    for (const QString& word : QProcess::splitCommand(QString::fromUtf8(command)))
        out.argv.push_back(word.toStdString());
    // The address is one argument whatever it holds; it is never parsed as command text.
    out.argv.push_back(Address);
    return out;
}

bool OpenInBrowser(const BrowserServices& services, const std::string& Address) {
    if (services.opener && services.opener->Open(Address))
        return true;
    if (!services.defaultApps || !services.processes)
        return false;
    std::string type;
    if (!RegDefaultValue(*services.defaultApps, RootKey::HKEY_CLASSES_ROOT, kHtmlExtension, type))
        return false;
    std::string command;
    if (!RegDefaultValue(*services.defaultApps, RootKey::HKEY_CLASSES_ROOT, type + kOpenCommand,
                         command))
        return false;
    const BrowserCommand run = BuildBrowserCommand(command, Address);
    if (run.argv.size() < 2)
        return false;
    return services.processes->StartDetached(run.argv);
}

std::string ComposeMailText(const std::string& Head, const std::string& caption) {
    const auto encoded = [](const std::string& text) {
        return QByteArray::fromStdString(text).toPercentEncoding().toStdString();
    };
    return Head + "subject=" + encoded("『" + caption + "』について") + "&" +
           "body=" + encoded(" ") + "&";
}

void ComposeMail(UrlOpener& opener, const std::string& Head, const std::string& caption) {
    opener.Open(ComposeMailText(Head, caption));
}

} // namespace rowquill
