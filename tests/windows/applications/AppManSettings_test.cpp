// The registry key "AppMan": values read in order, a value too long for its
// record ending the reading, and the window's column layout from it.

#include "windows/applications/AppManSettings.h"

#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "windows/applications/AppManUnit.h"
#include "windows/applications/AppsRows.h"

#include <QHeaderView>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Checks how the applications window's settings go to the registry and come back, and how the
// window applies them. Store writes raw bytes under the key, so a test can plant records of the
// wrong length, which LoadAppManSettings then meets as it would real ones. The tests share this
// one key, so they cannot run side by side against the same registry.
const QString kAppManKey = QString::fromLatin1(ProgramRegistryKey) + S("\\AppMan");

class AppManSettingsTest : public ::testing::Test
{
protected:
    // The key outlives a test, so it is deleted both before, in case an earlier run broke off, and
    // after.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static void Clear()
    {
        Zandrel::Registry registry;
        registry.DeleteKey(kAppManKey);
        registry.Flush();
    }

    // The lengths are not checked here, which lets a test write a record that is too long.
    static void Store(const QByteArray &filter, const QByteArray &columns, const QString &history)
    {
        Zandrel::Registry registry;
        ASSERT_TRUE(registry.OpenKey(kAppManKey, true));
        registry.WriteString(S("RunHistory"), history);
        registry.WriteBinaryData(S("Filter"), filter);
        registry.WriteBinaryData(S("Columns"), columns);
        registry.Flush();
    }
};

TEST_F(AppManSettingsTest, WrittenValuesReadBackUnchanged)
{
    TAppManSettings saved;
    saved.RunHistory = {S("C:\\\xd0\x96.app=-x"), S("E:\\b.app=y")};
    saved.Filter = {1, 0x10, 0x01};
    saved.Columns[2] = {false, 77};
    ASSERT_TRUE(SaveAppManSettings(saved));
    TAppManSettings read;
    LoadAppManSettings(read);
    EXPECT_EQ(read.RunHistory, saved.RunHistory);
    EXPECT_EQ(read.Filter.UseFilter, 1);
    EXPECT_EQ(read.Filter.StorageSet, 0x10);
    EXPECT_EQ(read.Filter.KindSet, 0x01);
    EXPECT_FALSE(read.Columns[2].Visible);
    EXPECT_EQ(read.Columns[2].Width, 77);
    // Forty bytes is the full column record; the 41 bytes refused further down are one too many.
    EXPECT_EQ(EncodeAppColumns(read.Columns).size(), 40);
}

TEST_F(AppManSettingsTest, AFilterLongerThanItsRecordEndsTheReading)
{
    TAppColumnEntries columns{};
    columns[0] = {false, 50};
    // Four bytes where the filter record has three. The columns stored with it are valid, so only
    // the filter can stop the reading.
    Store(QByteArray("\x01\x02\x01\x00", 4), EncodeAppColumns(columns), S("C:\\a.app=1"));
    TAppManSettings read;
    // These values differ from the stored {false, 50}, so reading the columns by mistake would
    // show.
    read.Columns[0] = {true, 128};
    LoadAppManSettings(read);
    EXPECT_EQ(read.RunHistory, QStringList({S("C:\\a.app=1")})); // read before the filter
    EXPECT_EQ(read.Filter.UseFilter, 0);
    EXPECT_EQ(read.Filter.StorageSet, 0x0A);
    EXPECT_TRUE(read.Columns[0].Visible); // never read
    EXPECT_EQ(read.Columns[0].Width, 128);
}

TEST_F(AppManSettingsTest, ColumnsLongerThanTheRecordAreRefused)
{
    TAppColumnEntries columns{};
    columns[1] = {true, 9};
    EXPECT_FALSE(DecodeAppColumns(QByteArray(41, '\0'), columns));
    // A refused record leaves the caller's entries as they were.
    EXPECT_EQ(columns[1].Width, 9);
}

TEST_F(AppManSettingsTest, TheWindowShowsAWidthOfZeroOrLessAtTheDesignWidth)
{
    TAppColumnEntries columns{};
    columns[0] = {false, 0};   // Title: shown, design width
    columns[1] = {false, 90};  // Storage: hidden
    columns[2] = {true, -5};   // Kind: design width
    columns[3] = {true, 110};
    columns[4] = {true, 200};
    Store(QByteArray("\x00\x0A\x03", 3), EncodeAppColumns(columns), QString());
    TFakeShellHost host;
    // The form has no parent, so the test deletes it, and it does so while `host` still exists.
    TAppManForm *form = CreateSectionForm<TAppManForm>(nullptr, host);
    form->ApplyColumnSettings();
    EXPECT_FALSE(form->AppsList->isColumnHidden(acTitle));
    EXPECT_EQ(form->AppsList->header()->sectionSize(acTitle), 128);
    EXPECT_TRUE(form->AppsList->isColumnHidden(acStorage));
    EXPECT_EQ(form->AppsList->header()->sectionSize(acKind), 72);
    EXPECT_EQ(form->AppsList->header()->sectionSize(acPath), 200);
    // Title was stored as hidden with width 0; the window shows it and corrects its own settings
    // to match.
    EXPECT_TRUE(form->ColumnSettings[0].Visible);
    // The header's menu toggles a column and stores only its visibility.
    form->ColumnItems[acPath]->trigger();
    EXPECT_TRUE(form->AppsList->isColumnHidden(acPath));
    EXPECT_FALSE(form->ColumnSettings[4].Visible);
    EXPECT_EQ(form->ColumnSettings[4].Width, 200);
    delete form;
    // Settings read afresh after the form is gone show that the toggle reached the registry.
    TAppManSettings read;
    LoadAppManSettings(read);
    EXPECT_FALSE(read.Columns[4].Visible);
}

} // namespace
