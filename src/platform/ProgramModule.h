#pragma once
// Modules of the program: shared libraries built beside it that hold what
// only one feature needs (sound, the web, the backup cipher, big numbers,
// printing, the desktop keyring, GIF writing, Java archives, calendar
// files), so that start-up does not load their dependencies.

#include <QLibrary>
#include <QString>

struct TProgramModule
{
    QLibrary *Library = nullptr; // null when it could not be loaded
    QString Error;               // why not, one reason per place tried
};

// Loads the module `name` from beside the program, else from `buildPlace`
// (where the build put it, for test programs; may be empty), and checks that
// it exports `symbol`. A loaded module stays loaded to the end of the
// process: what it made runs its code.
TProgramModule LoadProgramModule(const QString &name, const QString &buildPlace, const char *symbol);

// One function of a module: null, with the reason, when the module could not
// be loaded.
template <typename TFunction>
struct TModuleFunction
{
    TFunction Function = nullptr;
    QString Error;
};

template <typename TFunction>
TModuleFunction<TFunction> LoadModuleFunction(const QString &name, const QString &buildPlace, const char *symbol)
{
    const TProgramModule module = LoadProgramModule(name, buildPlace, symbol);
    return {module.Library ? reinterpret_cast<TFunction>(module.Library->resolve(symbol)) : nullptr, module.Error};
}
