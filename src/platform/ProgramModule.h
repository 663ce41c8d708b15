#pragma once
// Modules of the program: shared libraries built beside it that hold what
// only one feature needs (sound, the web, the backup cipher, big numbers,
// printing, the desktop keyring, GIF writing, Java archives, calendar
// files, cabinets, the desktop's applications), so that start-up does not
// load their dependencies. Each is built by the CMake function
// zandrel_module(), which names its file, stamps it with the program's
// module interface version and installs it beside the program.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

// Every module exports this function (platform/modules/ModuleVersion.cpp),
// answering the interface version it was built for.
using TProgramModuleVersionFunction = const char *(*)();
inline constexpr char ProgramModuleVersionSymbol[] = "ZandrelModuleVersion";

// The interface version this program's modules must have: the program's own
// version, as a module's functions pass the program's own classes.
QString ProgramModuleVersion();

// The file a module `name` is kept in ("zandrel_gif": "libzandrel_gif.so").
QString ProgramModuleFileName(const QString &name);

// Where modules are looked for, in order: beside the program (where the
// build puts them and the install keeps them), then the build folder, for
// the test programs, which run away from the program. Without an
// application object (tools, fuzz targets) only the build folder is known.
QStringList ProgramModulePlaces();

// One module, loaded when made. The first place that holds the module's
// file decides: the module loads from there when it is of this program's
// interface version and has every function asked for, else it is refused.
// A module that does not load is reported once, on the platform's warning
// channel, and its Error() is the one text every caller passes on. A loaded
// module is never unloaded: what it made runs its code to the process's end.
// Keep one per module in a function-local static, so it loads on first use.
class TProgramModule
{
public:
    TProgramModule(const QString &name, std::initializer_list<const char *> functions,
                   const QStringList &places = ProgramModulePlaces());

    bool Loaded() const { return error_.isEmpty(); }
    // "The module zandrel_gif could not be loaded: ..." with the reason;
    // empty when it loaded.
    const QString &Error() const { return error_; }

    // One of the functions asked for when it was made; null when the module
    // did not load.
    template <typename TFunction>
    TFunction Function(const char *symbol) const
    {
        return reinterpret_cast<TFunction>(Resolved(symbol));
    }

private:
    QFunctionPointer Resolved(const char *symbol) const;
    QString Load(const QString &name, std::initializer_list<const char *> functions, const QStringList &places);

    std::vector<std::pair<QByteArray, QFunctionPointer>> functions_;
    QString error_;
};
