// The INI, registry and Notes database files' fuzz entries over their checked-in corpora and
// past crashes.

#include "fuzz/IniFuzzEntry.h"
#include "fuzz/NotesDatabaseFuzzEntry.h"
#include "fuzz/RegistryFuzzEntry.h"

#include "platform/ProgramDir.h"
#include "support/Golden.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FuzzReplay, ini)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("ini"), IniFuzz::RunOne));
}

TEST(FuzzReplay, notes_database)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("notes_database"), NotesDatabaseFuzz::RunOne));
}

TEST(FuzzReplay, registry)
{
    // The registry entry replaces the registry file: in a folder of its own.
    const QString programDir = Zandrel::ProgramDir();
    QTemporaryDir home;
    Zandrel::SetProgramDirOverride(home.path());
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("registry"), RegistryFuzz::RunOne));
    Zandrel::Registry::DiscardLoadedState();
    Zandrel::SetProgramDirOverride(programDir);
}
