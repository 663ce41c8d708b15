// A libFuzzer target over one reader's entry point; the build names the
// entry's header and function (ZANDREL_FUZZ_ENTRY, ZANDREL_FUZZ_RUN).

#include ZANDREL_FUZZ_ENTRY

#include "FuzzInput.h"
#include "platform/ProgramDir.h"

// Whatever an entry keeps in the program folder (the registry) stays in the
// run's scratch folder.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Zandrel::SetProgramDirOverride(FuzzInput::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return ZANDREL_FUZZ_RUN(data, size);
}
