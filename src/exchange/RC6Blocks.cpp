// Loading the cipher module and making its ciphers.

#include "exchange/RC6Blocks.h"

#include "exchange/rc6.h"
#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QLibrary>

namespace Zandrel {

namespace {

using TMakeRC6Blocks = IRC6Blocks *(*)();

// What the one load attempt left behind: a null Make means no cipher can be made, and Error keeps
// the loader's text for the message.
struct TCipherModule
{
    TMakeRC6Blocks Make = nullptr;
    QString Error;
};

// The module stays loaded to the end: the ciphers it made run its code.
const TCipherModule &CipherModule()
{
    // Runs once, at the first call, and the language makes other threads wait for it. A failed
    // load is kept as well, so it is not tried again.
    static const TCipherModule loaded = [] {
#ifdef ZANDREL_CIPHER_MODULE
        const QString buildPlace = QStringLiteral(ZANDREL_CIPHER_MODULE);
#else
        const QString buildPlace;
#endif
        const TProgramModule loadedModule =
            LoadProgramModule(QStringLiteral("zandrel_cipher"), buildPlace, "ZandrelMakeRC6Blocks");
        TCipherModule module;
        module.Error = loadedModule.Error;
        if (loadedModule.Library)
            module.Make = reinterpret_cast<TMakeRC6Blocks>(loadedModule.Library->resolve("ZandrelMakeRC6Blocks"));
        return module;
    }();
    return loaded;
}

} // namespace

std::unique_ptr<IRC6Blocks> MakeRC6Blocks()
{
    const TCipherModule &module = CipherModule();
    // After a failed load every call ends here with the same text.
    if (!module.Make) {
        throw EKeyError(QCoreApplication::translate("RC6", "The cipher module zandrel_cipher could not be loaded:%1")
                            .arg(module.Error));
    }
    // The caller owns the cipher from here on.
    return std::unique_ptr<IRC6Blocks>(module.Make());
}

} // namespace Zandrel
