/*
 * Checks that import options survive from one main window to the next by way of the registry. A
 * link ties an options object to the shell's services; the main window loads through it while
 * being constructed, and what was set during its life is stored once it has closed. The tests
 * compare options in memory with stored ones, so each makes sure that the expected value can come
 * only from the registry.
 */
#include "shell/Main.h"

#include "contacts/exchange/ImportOptions.h"
#include "link/core/TraceLog.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "support/shell/ShellFakes.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

bool TraceHas(const QByteArray &text)
{
    for (const QByteArray &line : CallLogger.Lines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

class ImportOptionsLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before and after each test, so stored options neither leak in nor stay behind.
        ClearProgramSettings();
        shell.Services.ImportOptions = &link;
    }
    void TearDown() override { ClearProgramSettings(); }

    TFakeShell shell;
    TImportOptions options;
    // Built from the options, so it must be declared after them.
    TImportOptionsLink link{options};
};

} // namespace

TEST_F(ImportOptionsLinkTest, OptionsSavedByOneMainWindowAreLoadedByTheNext)
{
    {
        TMainForm form(shell.Services);
        form.show();
        QApplication::processEvents();
        // Set only after the window exists, because constructing it loads the options.
        options.OldP = QStringLiteral("00");
        options.NewP = QStringLiteral("+");
        options.TransferInvisible = true;
        options.BadStarts = QStringList{QStringLiteral("112"), QStringLiteral("0 800")};
        ASSERT_EQ(options.LotusMapping.AddGroup(QStringLiteral("Друзья")), 0);
        options.LotusMapping.SetActive(0, false);
        // Given as one comma-separated text, read back below as a list of two categories.
        options.LotusMapping.SetCategories(0, QStringLiteral("Близкие,Personal"));
        EXPECT_TRUE(form.close());
    }

    // The next start of the program.
    Zandrel::Registry::DiscardLoadedState();
    // A new shell, options object and link share nothing in memory with the first window.
    TFakeShell next;
    TImportOptions loaded;
    TImportOptionsLink nextLink(loaded);
    next.Services.ImportOptions = &nextLink;
    TMainForm form(next.Services);
    EXPECT_EQ(loaded.OldP, QStringLiteral("00"));
    EXPECT_EQ(loaded.NewP, QStringLiteral("+"));
    EXPECT_TRUE(loaded.TransferInvisible);
    // Never set above, so it must not pick up the value of its neighbour.
    EXPECT_FALSE(loaded.TransferNumbersOnly);
    EXPECT_EQ(loaded.BadStarts, options.BadStarts);
    ASSERT_EQ(loaded.LotusMapping.Count(), 1);
    EXPECT_EQ(loaded.LotusMapping.GetGroupName(0), QStringLiteral("Друзья"));
    EXPECT_FALSE(loaded.LotusMapping.GetActive(0));
    EXPECT_EQ(loaded.LotusMapping.Categories(0), (QStringList{QStringLiteral("Близкие"), QStringLiteral("Personal")}));
}

TEST_F(ImportOptionsLinkTest, TheOptionsWindowReloadsAndSavesThem)
{
    TMainForm form(shell.Services);
    options.AddP = QStringLiteral("+49");
    form.SaveImportOptions();
    // Emptied in memory, so the "+49" checked below can only come from the store.
    options.AddP.clear();
    form.LoadImportOptions();
    EXPECT_EQ(options.AddP, QStringLiteral("+49"));
}

TEST_F(ImportOptionsLinkTest, AMappingThatDoesNotReadWholeIsTracedAndTheOptionsStillLoad)
{
    {
        Zandrel::RegIniFile ini(QString::fromLatin1(OptionsRegistryKey));
        ini.WriteString(QStringLiteral("Import Options"), QStringLiteral("GoodP"), QStringLiteral("8"));
        const QString mapping = QStringLiteral("Import Options\\Outlook Mapping\\");
        // The count promises two groups, but their names differ only in case, so just one is kept.
        ini.WriteInteger(mapping + QStringLiteral("General"), QStringLiteral("Count"), 2);
        ini.WriteString(mapping + QStringLiteral("Groups"), QStringLiteral("0"), QStringLiteral("Family"));
        ini.WriteString(mapping + QStringLiteral("Groups"), QStringLiteral("1"), QStringLiteral("family"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    // Emptied just before the window is made, so the line found below stems from this load.
    CallLogger.Clear();
    TMainForm form(shell.Services);
    EXPECT_EQ(options.GoodP, QStringLiteral("8"));
    EXPECT_EQ(options.OutlookMapping.Count(), 1);
    EXPECT_TRUE(TraceHas("ImportOptions.LoadFromRegistry - a group mapping did not read whole"));
}
