// The program's executable: everything happens in the main block.

#include "app/ProgramUnits.h"
#include "platform/TermSignals.h"
#include "shell/DesktopFolderChooser.h"
#include "shell/ProgramMain.h"

int main(int argc, char **argv)
{
    // Before any thread exists: a log-out or Ctrl+C during start-up waits for
    // the program's own handling instead of ending it halfway.
    Zandrel::TTermSignals::HoldUntilWatched();
    RegisterProgramUnits();
    // The desktop's contact and calendar store asks the user through it.
    TDesktopFolderChooser folderChooser;
    SetDesktopFolderChooser(&folderChooser);
    return ProgramMain(argc, argv);
}
