// Finding, checking and loading one of the program's modules.

#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <algorithm>

// The build gives the version every module is stamped with, and the build
// folder (ZANDREL_MODULE_BUILD_DIR), where it puts the modules.
#ifndef ZANDREL_MODULE_VERSION
#error "ZANDREL_MODULE_VERSION must name the modules' interface version"
#endif

namespace {

// The same folder reached by another path (a link to the build folder) is
// one place.
QString PlaceKey(const QString &place)
{
    const QString canonical = QFileInfo(place).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(place) : canonical;
}

} // namespace

QString ProgramModuleVersion()
{
    return QStringLiteral(ZANDREL_MODULE_VERSION);
}

QString ProgramModuleFileName(const QString &name)
{
    // zandrel_module() names every module's file so.
    return QStringLiteral("lib") + name + QStringLiteral(".so");
}

QStringList ProgramModulePlaces()
{
    QStringList places;
    if (QCoreApplication::instance())
        places.append(QCoreApplication::applicationDirPath());
#ifdef ZANDREL_MODULE_BUILD_DIR
    const QString build = QStringLiteral(ZANDREL_MODULE_BUILD_DIR);
    if (places.isEmpty() || PlaceKey(places.constFirst()) != PlaceKey(build))
        places.append(build);
#endif
    return places;
}

TProgramModule::TProgramModule(const QString &name, std::initializer_list<const char *> functions,
                               const QStringList &places)
{
    error_ = Load(name, functions, places);
    if (!error_.isEmpty()) {
        functions_.clear();
        qWarning("%s", qUtf8Printable(error_));
    }
}

QString TProgramModule::Load(const QString &name, std::initializer_list<const char *> functions,
                             const QStringList &places)
{
    const auto failed = [&name](const QString &reason) {
        return QCoreApplication::translate("ProgramModule", "The module %1 could not be loaded: %2").arg(name, reason);
    };
    const QString fileName = ProgramModuleFileName(name);
    const auto holder = std::find_if(places.cbegin(), places.cend(), [&fileName](const QString &place) {
        return QFileInfo::exists(QDir(place).filePath(fileName));
    });
    if (holder == places.cend()) {
        return failed(QCoreApplication::translate("ProgramModule", "there is no %1 in %2")
                          .arg(fileName, places.join(QStringLiteral(", "))));
    }
    const QString file = QDir(*holder).filePath(fileName);

    QLibrary library(file);
    // Never unmapped, not even when Qt lets its libraries go at exit: what
    // the module made may run its code to the very end.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        return failed(library.errorString());
    const auto version = reinterpret_cast<TProgramModuleVersionFunction>(library.resolve(ProgramModuleVersionSymbol));
    if (!version) {
        return failed(QCoreApplication::translate(
                          "ProgramModule", "%1 tells no interface version; it is not one of this program's modules")
                          .arg(file));
    }
    const QString moduleVersion = QString::fromUtf8(version());
    if (moduleVersion != ProgramModuleVersion()) {
        return failed(QCoreApplication::translate("ProgramModule",
                                                  "%1 is of interface version %2; this program needs version %3")
                          .arg(file, moduleVersion, ProgramModuleVersion()));
    }
    for (const char *function : functions) {
        const QFunctionPointer resolved = library.resolve(function);
        if (!resolved) {
            return failed(QCoreApplication::translate("ProgramModule", "%1 has no function %2")
                              .arg(file, QString::fromLatin1(function)));
        }
        functions_.emplace_back(QByteArray(function), resolved);
    }
    return {};
}

QFunctionPointer TProgramModule::Resolved(const char *symbol) const
{
    for (const auto &[name, function] : functions_) {
        if (name == symbol)
            return function;
    }
    return nullptr;
}
