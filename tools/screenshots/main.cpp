// zandrel-screenshots <folder> [COM port]: the program with a driver that,
// once the simulated phone is connected, reads it whole and saves a PNG of
// every section window into <folder> as it shows on screens of 1,024×768 and 1,920×1,080.

#include "app/ProgramUnits.h"
#include "shell/DesktopFolderChooser.h"
#include "shell/ProgramMain.h"
#include "ShotDriver.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QString ShotFolder;
int ShotPort = 3;

// Runs inside the application's construction: the driver waits on the
// event loop for the main window.
void StartShotDriver()
{
    new TShotDriver(ShotFolder, ShotPort, qApp);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zandrel-screenshots <folder> [COM port]\n");
        return 2;
    }
    ShotFolder = QString::fromLocal8Bit(argv[1]);
    if (argc > 2)
        ShotPort = std::atoi(argv[2]);
    // The program sees none of the tool's own arguments.
    std::vector<char *> programArgs{argv[0], nullptr};
    int programArgc = 1;

    RegisterProgramUnits();
    TDesktopFolderChooser folderChooser;
    SetDesktopFolderChooser(&folderChooser);
    qAddPreRoutine(StartShotDriver);
    const int code = ProgramMain(programArgc, programArgs.data());
    return code != 0 ? code : TShotDriver::ExitCode();
}
