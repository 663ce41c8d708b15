// Loading the cipher module and making its ciphers.

#include "exchange/backup/RC6Blocks.h"

#include "exchange/backup/rc6.h"
#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QLibrary>

namespace Zandrel {

namespace {

using TMakeRC6Blocks = IRC6Blocks *(*)();

// The module stays loaded to the end: the ciphers it made run its code.
const TModuleFunction<TMakeRC6Blocks> &CipherModule()
{
#ifdef ZANDREL_CIPHER_MODULE
    const QString buildPlace = QStringLiteral(ZANDREL_CIPHER_MODULE);
#else
    const QString buildPlace;
#endif
    static const auto loaded =
        LoadModuleFunction<TMakeRC6Blocks>(QStringLiteral("zandrel_cipher"), buildPlace, "ZandrelMakeRC6Blocks");
    return loaded;
}

} // namespace

std::unique_ptr<IRC6Blocks> MakeRC6Blocks()
{
    const auto &module = CipherModule();
    if (!module.Function) {
        throw EKeyError(QCoreApplication::translate("RC6", "The cipher module zandrel_cipher could not be loaded:%1")
                            .arg(module.Error));
    }
    return std::unique_ptr<IRC6Blocks>(module.Function());
}

} // namespace Zandrel
