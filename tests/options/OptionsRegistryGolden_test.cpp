// The options as they stand in the settings file: each case is a settings
// file as a user's program left it; loading, applying and saving it must
// write exactly the reference file beside it, byte for byte, so that any
// change to a name, a default, an order or a stored form shows as a diff.

#include "options/OptionsModel.h"

#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"
#include "support/Golden.h"
#include "support/TestFiles.h"

#include <QDir>

using namespace Zandrel;

namespace {

class OptionsRegistryGolden : public GoldenTest
{
protected:
    void SetUp() override { ForgetSettings(); }
    void TearDown() override { ForgetSettings(); }

    static void ForgetSettings()
    {
        Registry::DiscardLoadedState();
        QDir(ProgramPath(QStringLiteral("Registry"))).removeRecursively();
        ResetOptionVariables();
    }
};

} // namespace

TEST_P(OptionsRegistryGolden, LoadApplySaveWritesTheReference)
{
    const QString settings = Registry::FilePath(HKEY_CURRENT_USER);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).absolutePath()));
    WriteFile(settings, ReadTestFile(GetParam().input));

    MemorySecretStore keyring;
    TOptionsModel model(nullptr, nullptr, &keyring);
    model.LoadOptions();
    model.ApplyOptions();
    ASSERT_TRUE(model.SaveOptions());

    EXPECT_TRUE(MatchesGoldenFile(GetParam(), ReadFile(settings), GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(OptionsRegistryGolden, "options/registry", "*.reg");
