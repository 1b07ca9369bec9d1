// Every test program runs headless: Qt on its offscreen platform, and the embedded browser
// without its sandbox (which cannot start as root). Set before main() so that it holds however
// the program is started, not only through CTest. Results kept between link checks go to a
// cache folder of the test program's own, removed when it ends, so that no run sees another's.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct CacheFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("rowquill-test-cache-" + std::to_string(::getpid()));
    CacheFolder() { setenv("XDG_CACHE_HOME", path.c_str(), 1); }
    ~CacheFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const bool environmentReady = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    return true;
}();

const CacheFolder cacheFolder;

} // namespace
