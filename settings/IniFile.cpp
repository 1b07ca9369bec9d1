/*
 * Finds where the settings file lives, and loads window geometry, folders, program names and
 * options from it, with a default for each missing key. It saves them back key by key through
 * TIniFile.
 */
#include "settings/IniFile.h"

#include "platform/text/TIniFile.h"
#include "settings/SettingsLocation.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace rowquill {
namespace {

// The folder of `path` with a trailing "/" ("./" for a bare name).
std::string folderWithDelimiter(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A bare file name lives in the current folder: "rq.ini" gives "./".
    if (slash == std::string::npos)
        return "./";
    return path.substr(0, slash + 1);
}

bool isExistingFolder(const std::string& path) {
    std::error_code ec;
    // Errors go into ec instead of being thrown, and an empty path is never a folder.
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

} // namespace

int DefaultColumnWidth(int windowWidth, int gridLineWidth) {
    // C++ division truncates toward zero, as the rule asks.
    return (windowWidth - 16 - 4 * gridLineWidth) / 3;
}

std::string SettingsFilePathFor(const std::string& executablePath) {
    // replace_extension swaps only the last extension, or adds one when there is none:
    // "/opt/rq/rowquill" gives "/opt/rq/rowquill.ini".
    std::filesystem::path p(executablePath);
    p.replace_extension(".ini");
    return p.string();
}

std::string SettingsFilePath() {
    const std::string path = SettingsLocationFor(
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(),
        UserConfigFolder());
    // The configuration folder is made at once: it is also IniDir's fallback.
    std::error_code ec;
    // Errors go into ec and are not thrown, so the path is returned whether or not the folder
    // could be made.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return path;
}

void LoadSettings(const std::string& iniPath, Settings& settings, WindowSettings& window) {
    const TIniFile ini(iniPath);
    window.Left = ini.ReadInteger("Window", "Left", 0);
    window.Top = ini.ReadInteger("Window", "Top", 0);
    window.Width = ini.ReadInteger("Window", "Width", 600);
    window.Height = ini.ReadInteger("Window", "Height", 450);
    settings.IniDir = ini.ReadString("Directory", "IniDir", "");
    settings.IE = ini.ReadString("Filename", "IE", "");
    settings.NS = ini.ReadString("Filename", "NS", "");
    settings.editer = ini.ReadString("Filename", "editer", "");
    settings.NetscapeVer = ini.ReadInteger("Option", "NetscapeVer", 3);
    settings.CheckTimeout = ini.ReadInteger("Option", "CheckTimeout", 10);
    settings.CheckCacheHours = ini.ReadInteger("Option", "CheckCacheHours", 24);
    settings.ArchiveService = ini.ReadString("Option", "ArchiveService", "");
    // Computed after Width is read, so the default column widths follow the stored window width
    // rather than the 600 default.
    const int d = DefaultColumnWidth(window.Width, window.GridLineWidth);
    window.Col0Width = ini.ReadInteger("Grid", "width0", d);
    window.Col1Width = ini.ReadInteger("Grid", "width1", d);
    // An IniDir that is empty or is no longer a folder falls back to the settings file's own
    // folder, e.g. "/home/u/rq/rq.ini" gives "/home/u/rq/".
    if (!isExistingFolder(settings.IniDir))
        settings.IniDir = folderWithDelimiter(iniPath);
}

bool SaveSettings(const std::string& iniPath, const Settings& settings,
                  const WindowSettings& window) {
    try {
        // Each write rewrites the whole file. When one throws, the keys written before it stay
        // saved on disk and false is returned.
        TIniFile ini(iniPath);
        ini.WriteInteger("Window", "Left", window.Left);
        ini.WriteInteger("Window", "Top", window.Top);
        ini.WriteInteger("Window", "Width", window.Width);
        ini.WriteInteger("Window", "Height", window.Height);
        ini.WriteString("Directory", "IniDir", settings.IniDir);
        ini.WriteString("Filename", "IE", settings.IE);
        ini.WriteString("Filename", "NS", settings.NS);
        ini.WriteString("Filename", "editer", settings.editer);
        ini.WriteInteger("Option", "NetscapeVer", settings.NetscapeVer);
        ini.WriteInteger("Grid", "width0", window.Col0Width);
        ini.WriteInteger("Grid", "width1", window.Col1Width);
        return true;
    } catch (const EIniFileError&) {
        return false;
    }
}

} // namespace rowquill
