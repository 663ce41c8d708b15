// The editors and dialogs are opened on the smallest screen the program is
// made for, 1,024×768, with the frames a desktop puts round its windows,
// rather than on the offscreen platform's default square. Set before the
// test environment makes the application.

#include <QByteArray>
#include <QtGlobal>

namespace {

const bool SmallScreenSet = [] {
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + ZANDREL_TEST_DATA "/widgets/small-screen.json");
    return true;
}();

} // namespace
