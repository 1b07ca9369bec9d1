#pragma once

#include "browser/BrowserServices.h"

#include <string>
#include <vector>

namespace rowquill {

class ProcessLauncher;
class UrlOpener;
class DefaultApplications;

// The registry roots the default browser's command is looked up under.
enum class RootKey { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

// The command line ExecWithFile runs: the program and the page, each in double quotes.
std::string ExecWithFileCommandLine(const std::string& ProgramPath, const std::string& FileName);
// Starts ProgramPath with FileName (the open page's path; empty when none is open) as its one
// argument. Neither is quoted or read by a shell. False when the program could not be started.
bool ExecWithFile(ProcessLauncher& processes, const std::string& ProgramPath,
                  const std::string& FileName);

// Answers the two reads of the default browser's command from the desktop's default handler
// of http: ".htm" under HKEY_CLASSES_ROOT gives the handler's desktop id, and
// "<id>\shell\open\command" its command line with the URL field code written "%1" (other field
// codes dropped). False for any other key, or when the desktop names no handler; Value is then
// left as it was.
bool RegDefaultValue(DefaultApplications& defaults, RootKey root, const std::string& SubKey,
                     std::string& Value);

// Removes the argument placeholder from a registered command: a quoted "%1" with the character
// before it, else a bare %1 with the character before it; a placeholder at the very start stays.
std::string RemovePlaceholder(std::string command);

// The command line OpenInBrowser builds from a registered command (placeholder removed, one
// space and the address appended), and the argument vector it runs: the command's own words,
// then the address as one argument of its own.
struct BrowserCommand {
    std::string commandLine;
    std::vector<std::string> argv;
};
BrowserCommand BuildBrowserCommand(const std::string& registered, const std::string& Address);

// Opens Address in the default browser: the desktop's "open" first, else the default browser's
// command. True when a program was started.
bool OpenInBrowser(const BrowserServices& services, const std::string& Address);

// The mailto text ComposeMail opens: Head, then a subject about `caption` and a body of one
// space, UTF-8 and percent-encoded.
std::string ComposeMailText(const std::string& Head, const std::string& caption);
// Opens the mail program on ComposeMailText; a failure is ignored.
void ComposeMail(UrlOpener& opener, const std::string& Head, const std::string& caption);

// The DDE service names of Netscape, for NetscapeVer 1 to 3.
extern const char* const NetscapeServices[3];
// The service name for `NetscapeVer`, or null when it is outside 1 to 3.
const char* NetscapeService(int NetscapeVer);

// A program path without its extension (the text from the last full stop of its file name on);
// a file name without a full stop is kept whole.
std::string WithoutExtension(const std::string& path);

} // namespace rowquill
