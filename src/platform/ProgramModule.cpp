// Finding and loading one of the program's modules.

#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <memory>
#include <vector>

namespace {

// Loaded modules are never unloaded (what they made runs their code): the
// process holds them to its very end, past the destruction of statics, so the
// list itself is never destroyed.
void KeepProgramModule(std::unique_ptr<QLibrary> library)
{
    static QMutex guard;
    static auto *modules = new std::vector<std::unique_ptr<QLibrary>>;
    const QMutexLocker locker(&guard);
    modules->push_back(std::move(library));
}

} // namespace

TProgramModule LoadProgramModule(const QString &name, const QString &buildPlace, const char *symbol)
{
    // Without an application object (tools, fuzz targets) only the build's
    // place is known.
    QStringList places;
    if (QCoreApplication::instance())
        places.append(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
    if (!buildPlace.isEmpty())
        places.append(buildPlace);
    TProgramModule module;
    for (const QString &place : places) {
        auto library = std::make_unique<QLibrary>(place);
        if (library->load() && library->resolve(symbol)) {
            module.Library = library.get();
            KeepProgramModule(std::move(library));
            module.Error.clear();
            return module;
        }
        module.Error += QLatin1Char(' ') + library->errorString();
    }
    return module;
}
