// Finding and loading one of the program's modules.

#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

#include <memory>

TProgramModule LoadProgramModule(const QString &name, const QString &buildPlace, const char *symbol)
{
    QStringList places{QCoreApplication::applicationDirPath() + QLatin1Char('/') + name};
    if (!buildPlace.isEmpty())
        places.append(buildPlace);
    TProgramModule module;
    for (const QString &place : places) {
        auto library = std::make_unique<QLibrary>(place);
        if (library->load() && library->resolve(symbol)) {
            module.Library = library.release();
            module.Error.clear();
            return module;
        }
        module.Error += QLatin1Char(' ') + library->errorString();
    }
    return module;
}
