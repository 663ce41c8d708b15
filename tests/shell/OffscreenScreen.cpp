// The shell's windows open at a share of the screen they are on: its tests
// run on one screen of a fixed size, the same on every machine, rather than
// on the offscreen platform's small default square. Set before the test
// environment makes the application.

#include <QByteArray>
#include <QtGlobal>

namespace {

const bool ShellTestScreenFixed = [] {
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + ZANDREL_TEST_DATA "/shell/offscreen-screen.json");
    return true;
}();

} // namespace
