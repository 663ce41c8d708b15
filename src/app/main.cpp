// The program's executable: everything happens in the main block.

#include "platform/TermSignals.h"
#include "shell/ProgramMain.h"

int main(int argc, char **argv)
{
    // Before any thread exists: a log-out or Ctrl+C during start-up waits for
    // the program's own handling instead of ending it halfway.
    Zandrel::TTermSignals::HoldUntilWatched();
    return ProgramMain(argc, argv);
}
