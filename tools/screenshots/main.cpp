// zandrel-screenshots <folder> [COM port] [language file]: the program with a
// driver that, once the simulated phone is connected, reads it whole and
// saves a PNG of every section window into <folder> as it shows on screens of
// 1,024×768 and 1,920×1,080; in the language of the file ("de.qm") when one
// is given.

#include "app/ProgramUnits.h"
#include "platform/Registry.h"
#include "shell/DesktopFolderChooser.h"
#include "shell/MainIntf.h"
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
QString ShotLanguage;

// Runs inside the application's construction: the driver waits on the
// event loop for the main window. A language is chosen as the user chooses
// it, so that the program starts in it.
void StartShotDriver()
{
    if (!ShotLanguage.isEmpty()) {
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        ini.WriteString(QStringLiteral("MainWindow"), QStringLiteral("CurrentLanguageSW"), ShotLanguage);
        ini.UpdateFile();
    }
    new TShotDriver(ShotFolder, ShotPort, qApp);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zandrel-screenshots <folder> [COM port] [language file]\n");
        return 2;
    }
    ShotFolder = QString::fromLocal8Bit(argv[1]);
    if (argc > 2)
        ShotPort = std::atoi(argv[2]);
    if (argc > 3)
        ShotLanguage = QString::fromLocal8Bit(argv[3]);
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
