// The program's executable: everything happens in the main block.

#include "shell/ProgramMain.h"

int main(int argc, char **argv)
{
    return ProgramMain(argc, argv);
}
