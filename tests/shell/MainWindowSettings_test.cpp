/*
 * Checks how the main window's settings are written to the program's settings store and read back.
 * A test starts from a cleared store, writes known values or none, and compares them with what
 * Read returns for a given set of defaults.
 */
#include "shell/MainWindowSettings.h"

#include "support/shell/ShellFakes.h"

#include <gtest/gtest.h>

namespace {

class MainWindowSettingsTest : public ::testing::Test
{
protected:
    // Stored settings outlive a test's objects, so without this a test could read what an earlier
    // one wrote.
    void SetUp() override { ClearProgramSettings(); }
};

TMainWindowSettings Sample()
{
    TMainWindowSettings settings;
    settings.Maximized = false;
    settings.Bounds = QRect(40, 30, 800, 500);
    settings.FontName = QStringLiteral("DejaVu Sans");
    settings.FontSize = 10;
    settings.Language = QStringLiteral("Deutsch.lng");
    settings.UpdateSignature = QStringLiteral("Signed");
    settings.PromptBillableEvents = false;
    settings.PanelWidth = 310;
    settings.PanelOpen = false;
    return settings;
}

} // namespace

TEST_F(MainWindowSettingsTest, NothingStoredKeepsTheDefaultsAndHasNoBounds)
{
    // These defaults do have Bounds, so the missing rectangle below proves that Read does not pass
    // the default one through.
    TMainWindowSettings defaults = Sample();
    const TMainWindowSettings read = TMainWindowSettings::Read(defaults);
    EXPECT_FALSE(read.Bounds.has_value()) << "a first start places the window itself";
    EXPECT_EQ(read.FontName, defaults.FontName);
    EXPECT_EQ(read.FontSize, defaults.FontSize);
    EXPECT_EQ(read.Language, defaults.Language);
    EXPECT_EQ(read.UpdateSignature, defaults.UpdateSignature);
    EXPECT_EQ(read.PromptBillableEvents, defaults.PromptBillableEvents);
    EXPECT_EQ(read.PanelWidth, defaults.PanelWidth);
    EXPECT_EQ(read.PanelOpen, defaults.PanelOpen);
}

TEST_F(MainWindowSettingsTest, WrittenSettingsReadBackWhole)
{
    const TMainWindowSettings written = Sample();
    QString error;
    ASSERT_TRUE(written.Write(&error)) << error.toStdString();
    // Read gets freshly built defaults, not Sample, so equal defaults cannot hide a field that
    // Write dropped.
    const TMainWindowSettings read = TMainWindowSettings::Read(TMainWindowSettings());
    EXPECT_EQ(read.Maximized, written.Maximized);
    EXPECT_EQ(read.Bounds, written.Bounds);
    EXPECT_EQ(read.FontName, written.FontName);
    EXPECT_EQ(read.FontSize, written.FontSize);
    EXPECT_EQ(read.Language, written.Language);
    EXPECT_EQ(read.UpdateSignature, written.UpdateSignature);
    EXPECT_EQ(read.PromptBillableEvents, written.PromptBillableEvents);
    EXPECT_EQ(read.PanelWidth, written.PanelWidth);
    EXPECT_EQ(read.PanelOpen, written.PanelOpen);
}

// A maximised window and a folded-away panel leave what was stored before.
TEST_F(MainWindowSettingsTest, MaximisedOrFoldedKeepsTheStoredSizes)
{
    ASSERT_TRUE(Sample().Write(nullptr));
    TMainWindowSettings maximised = Sample();
    maximised.Maximized = true;
    // No bounds and a panel width of 0 mean there is no size to store: the 800 by 500 rectangle
    // and the width 310 from the first Write must survive, while Maximized does change.
    maximised.Bounds.reset();
    maximised.PanelWidth = 0;
    ASSERT_TRUE(maximised.Write(nullptr));
    const TMainWindowSettings read = TMainWindowSettings::Read(TMainWindowSettings());
    EXPECT_TRUE(read.Maximized);
    EXPECT_EQ(read.Bounds, Sample().Bounds);
    EXPECT_EQ(read.PanelWidth, Sample().PanelWidth);
}
