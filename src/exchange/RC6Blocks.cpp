// Loading the cipher module and making its ciphers.

#include "exchange/RC6Blocks.h"

#include "exchange/rc6.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

namespace Zandrel {

namespace {

using TMakeRC6Blocks = IRC6Blocks *(*)();

struct TCipherModule
{
    TMakeRC6Blocks Make = nullptr;
    QString Error;
};

// The module stays loaded to the end: the ciphers it made run its code.
const TCipherModule &CipherModule()
{
    static const TCipherModule loaded = [] {
        // Beside the program; a test program finds it where the build put it.
        QStringList places{QCoreApplication::applicationDirPath() + QStringLiteral("/zandrel_cipher")};
#ifdef ZANDREL_CIPHER_MODULE
        places.append(QStringLiteral(ZANDREL_CIPHER_MODULE));
#endif
        TCipherModule module;
        for (const QString &place : places) {
            auto *library = new QLibrary(place);
            if (library->load()) {
                if (const auto make = reinterpret_cast<TMakeRC6Blocks>(library->resolve("ZandrelMakeRC6Blocks"))) {
                    module.Make = make;
                    return module;
                }
            }
            module.Error += QLatin1Char(' ') + library->errorString();
            delete library;
        }
        return module;
    }();
    return loaded;
}

} // namespace

std::unique_ptr<IRC6Blocks> MakeRC6Blocks()
{
    const TCipherModule &module = CipherModule();
    if (!module.Make) {
        throw EKeyError(QCoreApplication::translate("RC6", "The cipher module zandrel_cipher could not be loaded:%1")
                            .arg(module.Error));
    }
    return std::unique_ptr<IRC6Blocks>(module.Make());
}

} // namespace Zandrel
