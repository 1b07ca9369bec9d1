#pragma once

#include <cstdint>
#include <string>

namespace rowquill {

// The settings values that live for the whole run, shared by the main window, the settings
// dialog and the browser actions.
struct Settings {
    std::string IniDir;           // initial folder of the file dialogs, folder of the preview copy
    std::string IE;               // Internet Explorer's executable; empty when not set
    std::string NS;               // Netscape Navigator's executable; empty when not set
    std::string editer;           // the HTML editor's executable; empty when not set
    std::int32_t NetscapeVer = 3; // 1: 3 or earlier, 2: 4.xx, 3: 6 or later
    // Seconds the link check waits for each answer (Option/CheckTimeout). Read only: the file
    // keeps whatever the user wrote there.
    std::int32_t CheckTimeout = 10;
    // Hours a link check's results are kept and reused (Option/CheckCacheHours; 0: never kept),
    // and the lookup asked for archived copies of dead links (Option/ArchiveService; empty: the
    // public web archive's). Read only, as CheckTimeout.
    std::int32_t CheckCacheHours = 24;
    std::string ArchiveService;
};

// What the settings file holds for the main window: its bounds and the widths of the link grid's
// first two columns. LoadSettings fills it for the window to apply; SaveSettings writes it from
// the window's current state. GridLineWidth is an input of LoadSettings (the link grid's grid
// line width), used for the default column width.
struct WindowSettings {
    int Left = 0;
    int Top = 0;
    int Width = 600;
    int Height = 450;
    int Col0Width = 193;
    int Col1Width = 193;
    int GridLineWidth = 1;
};

// The width of link grid columns 0 and 1 when the settings file does not give one:
// (window width - 16 - 4 * grid line width) / 3, truncated toward zero.
int DefaultColumnWidth(int windowWidth, int gridLineWidth);

// The settings file: the running executable's path with its extension replaced by ".ini" when
// its folder is writable, otherwise rowquill.ini in the user's configuration folder (made if
// missing). Needs a QCoreApplication.
std::string SettingsFilePath();
// The same rule for a given executable path.
std::string SettingsFilePathFor(const std::string& executablePath);

// Reads every setting from the file at `iniPath` (sections Window, Directory, Filename, Option,
// Grid; Option/CheckTimeout too, which SaveSettings leaves as the file has it). A missing file,
// section or key, or a number that does not parse, gives that key's default; nothing is reported.
// `window.GridLineWidth` must be set before the call. When IniDir is empty or not an existing
// folder it becomes the settings file's folder with a trailing "/".
void LoadSettings(const std::string& iniPath, Settings& settings, WindowSettings& window);

// Writes every setting to the file at `iniPath`, key by key in the file's order. A failure stops
// the save: keys written before it stay written, and false is returned (the caller shows nothing).
bool SaveSettings(const std::string& iniPath, const Settings& settings,
                  const WindowSettings& window);

} // namespace rowquill
