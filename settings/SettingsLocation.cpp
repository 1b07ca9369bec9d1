/*
 * Decides where the settings file and the preview copy go. The settings file sits beside the
 * executable unless that folder is under /usr or not writable, in which case it goes into the
 * user's configuration folder. The preview copy goes straight into its folder unless others may
 * write there; then it goes into a private per-user subfolder, with the configuration folder as
 * the last resort.
 */
#include "settings/SettingsLocation.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rowquill {

namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Somebody else may create or replace files here.
bool OthersMayWrite(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0)
        return false;
    // World write always counts, but group write counts only when the folder is not this user's. A
    // failed stat counts as unshared.
    return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && st.st_uid != ::getuid());
}

// A real folder (not a link) that only this user owns and may enter.
bool IsPrivateFolder(const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// The user's configuration folder, made if missing: the place of last resort.
std::string InConfigFolder(const std::string& fileName);

} // namespace

bool IsWritableFolder(const std::string& folder) {
    return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return WithSlash(xdg) + "rowquill/";
    const char* home = std::getenv("HOME");
    return WithSlash(home && home[0] ? home : ".") + ".config/rowquill/";
}

std::string SettingsLocationFor(const std::string& executablePath, const std::string& configFolder,
                                const FolderWritable& writable) {
    std::filesystem::path exe(executablePath);
    const std::string folder = exe.parent_path().string();
    // A program under /usr is taken as installed, so its settings go to the configuration folder
    // even when that folder is writable. A bare executable name is tested as ".".
    const bool system = folder == "/usr" || folder.rfind("/usr/", 0) == 0;
    if (!system && writable(folder.empty() ? "." : folder)) {
        exe.replace_extension(".ini");
        return exe.string();
    }
    return WithSlash(configFolder) + "rowquill.ini";
}

namespace {

std::string InConfigFolder(const std::string& fileName) {
    const std::string folder = UserConfigFolder();
    std::error_code ec;
    // A failure to create the folder is ignored, and the path is returned either way.
    std::filesystem::create_directories(folder, ec);
    return folder + fileName;
}

} // namespace

std::string PreviewCopyPath(const std::string& folder, const std::string& fileName) {
    if (!OthersMayWrite(folder))
        return folder + fileName;
    const std::string base = WithSlash(folder);
    std::string own = base + "rowquill-" + std::to_string(::getuid());
    // mkdir fails when the name exists. The existing entry is then accepted only if it is a real
    // folder owned by this user with no group or other permission bits.
    if (::mkdir(own.c_str(), 0700) != 0 && !IsPrivateFolder(own)) {
        // Taken by someone else, or not private: a fresh folder of our own instead.
        std::string pattern = own + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return InConfigFolder(fileName);
        own = pattern;
    }
    // The chosen folder is checked once more, which also covers the one mkdtemp made.
    if (!IsPrivateFolder(own))
        return InConfigFolder(fileName);
    return own + "/" + fileName;
}

} // namespace rowquill
