// Loading the cipher module and making its ciphers.

#include "exchange/backup/RC6Blocks.h"

#include "exchange/backup/rc6.h"
#include "platform/ProgramModule.h"

namespace Zandrel {

namespace {

using TMakeRC6Blocks = IRC6Blocks *(*)();
// Must match the extern "C" name that RC6BlocksModule.cpp exports.
constexpr char MakeRC6BlocksSymbol[] = "ZandrelMakeRC6Blocks";

} // namespace

std::unique_ptr<IRC6Blocks> MakeRC6Blocks()
{
    // Static, so the first call loads the module and later ciphers share it; their code lives in
    // it, so it must outlast them.
    static const TProgramModule module(QStringLiteral("zandrel_cipher"), {MakeRC6BlocksSymbol});
    if (!module.Loaded())
        throw EKeyError(module.Error());
    return std::unique_ptr<IRC6Blocks>(module.Function<TMakeRC6Blocks>(MakeRC6BlocksSymbol)());
}

} // namespace Zandrel
