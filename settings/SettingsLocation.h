#pragma once

#include <functional>
#include <string>

namespace rowquill {

// Whether the user may create and write files in a folder.
using FolderWritable = std::function<bool(const std::string& folder)>;
// The real test: access(2) with W_OK.
bool IsWritableFolder(const std::string& folder);

// The user's configuration folder for Rowquill: $XDG_CONFIG_HOME/rowquill/ when that variable
// holds an absolute path, otherwise $HOME/.config/rowquill/ (with a trailing "/").
std::string UserConfigFolder();

// Where the settings file lives for an executable: beside it ("<folder>/<name>.ini") when its
// folder is writable and is not a system folder under /usr (an installed program), otherwise
// "rowquill.ini" in `configFolder`.
std::string SettingsLocationFor(const std::string& executablePath, const std::string& configFolder,
                                const FolderWritable& writable = IsWritableFolder);

// The preview copy's path in `folder` (which ends with "/" or is used as written). In a folder
// other users may write to (such as /tmp) the copy goes into a folder of the user's own there,
// "rowquill-<uid>/", made private (0700); a name there that is not such a folder of ours gives a
// new private folder instead. When no private folder can be made there, the copy goes into the
// user's configuration folder.
std::string PreviewCopyPath(const std::string& folder, const std::string& fileName);

} // namespace rowquill
