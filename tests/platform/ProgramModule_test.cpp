// The module loader: where it looks, what it refuses, and how a module that
// does not load is told.

#include "platform/ProgramModule.h"

#include "platform/KeyringModule.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr char ProbeAnswerSymbol[] = "ZandrelProbeAnswer";
using TProbeAnswer = int (*)();

// The warnings the platform wrote while one of these lived.
class TWarningsSeen
{
public:
    TWarningsSeen() { previous_ = qInstallMessageHandler(&Collect); }
    ~TWarningsSeen()
    {
        qInstallMessageHandler(previous_);
        Seen().clear();
    }
    static QStringList &Seen()
    {
        static QStringList seen;
        return seen;
    }

private:
    static void Collect(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            Seen().append(message);
    }
    QtMessageHandler previous_ = nullptr;
};

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace

TEST(ProgramModule, ModulesAreLookedForBesideTheProgramThenInTheBuildFolder)
{
    EXPECT_EQ(ProgramModulePlaces(), QStringList({ProgramFolder(), QStringLiteral(ZANDREL_PROGRAM_BUILD_DIR)}));
}

TEST(ProgramModule, AModuleOfTheProgramsVersionLoadsFromBesideTheProgram)
{
    const TWarningsSeen warnings;
    const TProgramModule module(QStringLiteral("zandrel_probe"), {ProbeAnswerSymbol});
    ASSERT_TRUE(module.Loaded()) << module.Error().toStdString();
    EXPECT_TRUE(module.Error().isEmpty());
    const auto answer = module.Function<TProbeAnswer>(ProbeAnswerSymbol);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // Only what was asked for at load is handed out.
    EXPECT_EQ(module.Function<TProbeAnswer>("ZandrelModuleVersion"), nullptr);
    EXPECT_TRUE(TWarningsSeen::Seen().isEmpty()) << TWarningsSeen::Seen().join(u'\n').toStdString();
}

// A test program runs away from the program: the program's own modules are
// found in the build folder.
TEST(ProgramModule, TheProgramsModulesLoadFromTheBuildFolder)
{
    const QString beside = QDir(ProgramFolder()).filePath(ProgramModuleFileName(QStringLiteral("zandrel_keyring")));
    ASSERT_FALSE(QFileInfo::exists(beside));
    const TProgramModule module(QStringLiteral("zandrel_keyring"), {Zandrel::KeyringRequestSymbol});
    EXPECT_TRUE(module.Loaded()) << module.Error().toStdString();
    EXPECT_NE(module.Function<Zandrel::KeyringRequestFunction>(Zandrel::KeyringRequestSymbol), nullptr);
}

// Every module that does not load is refused the same way: one text, which
// names the module and why, told once as a warning, and no function.
TEST(ProgramModule, AModuleThatCannotServeIsRefusedWithItsReason)
{
    const QString folder = ProgramFolder();
    const auto file = [&folder](const char *name) {
        return QDir(folder).filePath(ProgramModuleFileName(QString::fromLatin1(name)));
    };
    struct TCase
    {
        const char *Name;
        const char *Function;
        QString Reason;
    };
    const TCase cases[] = {
        {"zandrel_probe_old", ProbeAnswerSymbol,
         file("zandrel_probe_old") + QStringLiteral(" is of interface version 0.9.0.0; this program needs version ") +
             ProgramModuleVersion()},
        {"zandrel_probe_unversioned", ProbeAnswerSymbol,
         file("zandrel_probe_unversioned") +
             QStringLiteral(" tells no interface version; it is not one of this program's modules")},
        {"zandrel_probe", "ZandrelNoSuchFunction",
         file("zandrel_probe") + QStringLiteral(" has no function ZandrelNoSuchFunction")},
        {"zandrel_no_such_module", ProbeAnswerSymbol,
         QStringLiteral("there is no libzandrel_no_such_module.so in ") + folder + QStringLiteral(", ") +
             QStringLiteral(ZANDREL_PROGRAM_BUILD_DIR)},
    };
    for (const TCase &refused : cases) {
        SCOPED_TRACE(refused.Name);
        const TWarningsSeen warnings;
        const TProgramModule module(QString::fromLatin1(refused.Name), {refused.Function});
        const QString expected = QStringLiteral("The module %1 could not be loaded: %2")
                                     .arg(QString::fromLatin1(refused.Name), refused.Reason);
        EXPECT_FALSE(module.Loaded());
        EXPECT_EQ(module.Error(), expected);
        EXPECT_EQ(module.Function<TProbeAnswer>(refused.Function), nullptr);
        EXPECT_EQ(module.Function<TProbeAnswer>(ProbeAnswerSymbol), nullptr);
        EXPECT_EQ(TWarningsSeen::Seen(), QStringList({expected}));
    }
}

// The first folder holding the module's file decides: a damaged module
// beside the program is told, not passed over for another one further on.
TEST(ProgramModule, TheFirstFolderHoldingTheModuleDecides)
{
    QTemporaryDir damaged;
    ASSERT_TRUE(damaged.isValid());
    const QString file = QDir(damaged.path()).filePath(ProgramModuleFileName(QStringLiteral("zandrel_probe")));
    WriteFile(file, QByteArrayLiteral("not a shared library"));

    const TWarningsSeen warnings;
    const TProgramModule module(QStringLiteral("zandrel_probe"), {ProbeAnswerSymbol},
                                {damaged.path(), ProgramFolder()});
    EXPECT_FALSE(module.Loaded());
    EXPECT_EQ(TWarningsSeen::Seen(), QStringList({module.Error()}));
    EXPECT_TRUE(module.Error().startsWith(QStringLiteral("The module zandrel_probe could not be loaded: ")))
        << module.Error().toStdString();
    EXPECT_TRUE(module.Error().contains(file)) << module.Error().toStdString();
    EXPECT_EQ(module.Function<TProbeAnswer>(ProbeAnswerSymbol), nullptr);

    // Where the first folder has no such file, the next one serves.
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const TProgramModule next(QStringLiteral("zandrel_probe"), {ProbeAnswerSymbol}, {empty.path(), ProgramFolder()});
    EXPECT_TRUE(next.Loaded()) << next.Error().toStdString();
}
