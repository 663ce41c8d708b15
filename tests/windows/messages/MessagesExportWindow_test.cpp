// The table exports and the report menus of the real messages window: the
// shown messages of the folder go to the file the dialog gives, the dialog
// proposes the folder, and the export, "Export selected" and print menus
// come from the report-menu hook with the window's own source.

#include "MessagesWindowRig.h"

#include "shell/ReportMenus.h"
#include "shell/reports/ReportModuleUnit.h"
#include "support/TestFiles.h"
#include "support/shell/CommandReach.h"
#include "support/TestText.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessageTableExport.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <map>

namespace {

class MessagesExportWindow : public MessagesWindowRig
{
protected:
    void SetUp() override
    {
        MessagesWindowRig::SetUp();
        host.ShellServices.FileDialog = [this](QWidget *, const TFileDialogSetup &dialog) {
            Asked.append(dialog);
            return QStringList{folder.filePath(S("export.csv"))};
        };
    }

    void TearDown() override
    {
        SetExportMenuBuilder({});
        SetExportItemsSwitch({});
        MessagesWindowRig::TearDown();
    }

    TMessageData *AddMessage(qint32 id, int mtmKind, const QString &details, const QString &body)
    {
        auto entry = MakeMessagesEntry(id, msgInboxId, mekMessage, mtmKind, details);
        entry->Message.Date = 39570 + id % 16;
        entry->Message.Body = body;
        return Add(std::move(entry));
    }

    TMessagesForm &ShowInbox()
    {
        BuildTree();
        return Show(Node(S("Inbox")));
    }

    // The data lines of the CSV file written: every line after the captions.
    QList<QByteArray> CsvRows() const
    {
        QList<QByteArray> lines = ReadFile(folder.filePath(S("export.csv"))).split('\n');
        lines.removeAll(QByteArray());
        lines.removeAll(QByteArray("\r"));
        if (!lines.isEmpty())
            lines.removeFirst();
        return lines;
    }

    QList<TFileDialogSetup> Asked;
    QTemporaryDir folder;
};

TEST_F(MessagesExportWindow, AnEmptyListExportsNothingAndShowsNoBox)
{
    TMessagesForm &window = ShowInbox();
    window.Action("ExportCSVItem")->trigger();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(S("export.csv"))));
    EXPECT_TRUE(host.Boxes.isEmpty());
}

TEST_F(MessagesExportWindow, OnlyTheMessagesTheTypeFilterShowsAreExported)
{
    AddMessage(0x3001, mmkSms, S("Anna"), S("first"));
    AddMessage(0x3002, mmkSms, S("Bob"), S("second"));
    AddMessage(0x3003, mmkMms, S("Carol"), S("hidden picture"));
    AddMessage(0x3004, mmkSms, S("Dora"), S("third"));
    TMessagesForm &window = ShowInbox();
    window.Action("ShowMMSItem")->trigger();
    ASSERT_EQ(window.VisibleMessageCount(), 3);
    window.Action("ExportCSVItem")->trigger();
    EXPECT_EQ(host.Boxes, QStringList{S("3 entries were exported successfully")});
    const QList<QByteArray> rows = CsvRows();
    ASSERT_EQ(rows.size(), 3);
    for (const QByteArray &row : rows)
        EXPECT_FALSE(row.contains("hidden picture")) << row.toStdString();
    EXPECT_EQ(host.Busy, 0);
}

TEST_F(MessagesExportWindow, TheDialogProposesTheFolderAndNoFolderOpensNoDialog)
{
    AddMessage(0x3001, mmkSms, S("Anna"), S("first"));
    TMessagesForm &window = ShowInbox();
    window.Action("ExportExcelItem")->trigger();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0].Title, S("Export to Miscrosoft Excel"));
    EXPECT_EQ(Asked[0].FileName, S("Inbox"));
    EXPECT_EQ(Asked[0].DefaultExt, S("xls"));
    EXPECT_EQ(Asked[0].Filter, S("Microsoft Excel files (*.xls)|*.xls|All files (*.*)|*.*"));
    EXPECT_TRUE(Asked[0].OverwritePrompt);

    // A folder the phone's tree no longer holds.
    window.FolderId = 0x7fff0000;
    window.Action("ExportCSVItem")->trigger();
    EXPECT_EQ(Asked.size(), 1);
}

// Without a report module the ten table exports are what Export offers;
// "Export selected" and Print have nothing and are off.
TEST_F(MessagesExportWindow, WithoutAReportModuleTheTableExportsShow)
{
    TMessagesForm &window = ShowInbox();
    for (const TTableExportMenuCommand &command : TableFileMenu()) {
        QAction *item = window.Action(command.ItemName);
        ASSERT_NE(item, nullptr) << command.ItemName;
        EXPECT_TRUE(item->isVisible()) << command.ItemName;
        EXPECT_TRUE(item->isEnabled()) << command.ItemName;
    }
    EXPECT_EQ(window.Menu("ExportMenu")->actions().size(), 10);
    EXPECT_TRUE(window.Action("ExportButton")->isEnabled());
    EXPECT_FALSE(window.Action("BtnPrint")->isEnabled());
    EXPECT_FALSE(window.Menu("MIExpSel")->menuAction()->isEnabled());
    auto *bar = window.findChild<QToolBar *>(S("MessagesToolbar"));
    auto *exportButton = qobject_cast<QToolButton *>(bar->widgetForAction(window.Action("ExportButton")));
    ASSERT_NE(exportButton, nullptr);
    EXPECT_EQ(exportButton->defaultAction()->menu(), window.Menu("ExportMenu"));
    EXPECT_EQ(exportButton->popupMode(), QToolButton::InstantPopup);
}

// With a report module the three menus are built for the messages section
// with the window's sources, and the module decides which items show.
TEST_F(MessagesExportWindow, TheReportModuleBuildsTheMenusWithTheWindowsSources)
{
    struct TBuilt
    {
        QList<ReportSectionId> Sections;
        TReportModes Modes = 0;
        ReportCallback Source;
    };
    std::map<QString, TBuilt> built;
    SetExportMenuBuilder([&built](QMenu *menu, const QList<ReportSectionId> &sections, int, TReportModes modes,
                                  const ReportCallback &source) {
        built[menu->objectName()] = {sections, modes, source};
    });
    QList<QAction *> hidden;
    SetExportItemsSwitch([&hidden](const QList<QAction *> &oldItems, const QList<QMenu *> &) {
        for (QAction *item : oldItems)
            item->setVisible(false);
        hidden = oldItems;
        return false;
    });
    AddMessage(0x3001, mmkSms, S("Anna"), S("first"));
    AddMessage(0x3002, mmkSms, S("Bob"), S("second"));
    TMessagesForm &window = ShowInbox();

    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(built[S("ExportMenu")].Modes, ExportMenuModes);
    EXPECT_EQ(built[S("MIExpSelMenu")].Modes, ExportMenuModes);
    EXPECT_EQ(built[S("PopupPrint")].Modes, PrintMenuModes);
    for (const auto &[name, menu] : built)
        EXPECT_EQ(menu.Sections, QList<ReportSectionId>{rsMessages}) << name.toStdString();
    EXPECT_EQ(hidden.size(), 10);
    EXPECT_TRUE(window.Action("BtnPrint")->isEnabled());
    EXPECT_TRUE(window.Menu("MIExpSel")->menuAction()->isEnabled());
    // However narrow the window, every command of its bars stays on them: with the bars' pictures at their one
    // size the whole bar fits the narrowest window.
    EXPECT_TRUE(CommandReach::BarEntriesWithinReachWhenNarrow(window, CommandReach::TNarrowest::BarFitsWhole));

    // The print menu's source: the phone, the folder-and-date order and every
    // listed message, though the focused row is selected; "Export selected"
    // gives that row's message alone.
    T_FastReport report;
    report.Report = S("RepFrMessages");
    TReportSource source;
    built[S("PopupPrint")].Source(&report, rsMessages, source);
    EXPECT_EQ(source.Phone, &phone);
    EXPECT_EQ(source.SortKeys, (QList<int>{5, 3}));
    ASSERT_TRUE(source.Filter);
    const TMessageData *focused = window.FocusedListMessage();
    ASSERT_NE(focused, nullptr);
    const TMessageData *other = messages->FindEntry(focused->Message.Id == 0x3001 ? 0x3002 : 0x3001);
    EXPECT_TRUE(source.Filter(focused));
    EXPECT_TRUE(source.Filter(other));
    TReportSource selected;
    built[S("MIExpSelMenu")].Source(&report, rsMessages, selected);
    ASSERT_TRUE(selected.Filter);
    EXPECT_TRUE(selected.Filter(focused));
    EXPECT_FALSE(selected.Filter(other));
}

} // namespace
