// Every test program runs headless: Qt on its offscreen platform, and the embedded browser
// without its sandbox (which cannot start as root). Set before main() so that it holds however
// the program is started, not only through CTest.
#include <cstdlib>

namespace {

const bool environmentReady = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    return true;
}();

} // namespace
