// Every command of the gallery window within the user's reach (a tool
// button, a menu a view or button opens, a link or a key) and on exactly
// when it can run, in each view, over the simulated agent's phone.

#include "GalleryTransferRig.h"

#include "shell/ReportMenus.h"
#include "support/shell/CommandReach.h"
#include "support/shell/PopupMenuReach.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "windows/gallery/panes/GalleryThumbsPane.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTreeView>

namespace {

// One line of an expectation table: a command's object name and whether it should be on. Being
// within reach has no field, because ExpectCommands demands it of every row, disabled commands
// included.
struct TGalleryCommandRow
{
    const char *Name;
    bool Enabled;
};

// Adds to the rig what some commands need before they can be on: a report module with an entry and
// a picture on the clipboard. Both are shared by the whole process, so TearDown takes them back
// for the tests that follow.
class GalleryReachTest : public GalleryTransferRig
{
protected:
    void SetUp() override
    {
        GalleryTransferRig::SetUp();
        // A report module that offers its entries.
        SetExportMenuBuilder([](QMenu *menu, const QList<ReportSectionId> &, int, TReportModes,
                                const ReportCallback &) {
            menu->clear();
            menu->addAction(QStringLiteral("Report"));
        });
        // PasteButton is expected to be on, which needs a picture to paste.
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QApplication::clipboard()->setImage(picture);
    }

    void TearDown() override
    {
        // An empty function removes the builder. The order mirrors SetUp: this class's additions
        // go first and the rig itself last.
        SetExportMenuBuilder({});
        QApplication::clipboard()->clear();
        GalleryTransferRig::TearDown();
    }

    // The ten pictures with the first read, focused and selected.
    TGalleryForm *OpenTenWithFirstRead()
    {
        Connect();
        // A fatal assertion inside Connect leaves only Connect, not this method, so the failure
        // has to be asked for here.
        if (HasFatalFailure())
            return nullptr;
        TGalleryForm *window = OpenTen();
        if (!window)
            return nullptr;
        window->ReadCurrentFile({0});
        FormControl<TGalleryFilesGrid>(*window, "FilesGrid")
            ->selectionModel()
            ->setCurrentIndex(window->FilesRows->index(0, gcName),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Brings the actions in line with the file just read and the new selection before a test
        // looks at them.
        window->UpdateActionTexts();
        return window;
    }

    // The menus passed in are those searched along with the window, so a command that sits only in
    // a popup needs its menu in the list. The fatal check ends this function at the first missing
    // command, but the calling test goes on.
    static void ExpectCommands(const TGalleryForm &window, const QList<QMenu *> &menus,
                               std::initializer_list<TGalleryCommandRow> rows)
    {
        for (const TGalleryCommandRow &row : rows) {
            const CommandReach::TCommandState state = CommandReach::StateOf(window, row.Name, menus);
            // Comes first because the other two answers mean nothing for a command that was not
            // found.
            ASSERT_TRUE(state.Found) << row.Name;
            EXPECT_TRUE(state.Reachable) << row.Name;
            EXPECT_EQ(state.Enabled, row.Enabled) << row.Name;
        }
    }
};

} // namespace

TEST_F(GalleryReachTest, TheDetailsCommandsAreWithinReachAndOnWhenTheyCanRun)
{
    TGalleryForm *window = OpenTenWithFirstRead();
    ASSERT_NE(window, nullptr);
    // Row 0 is read and the other nine are not, which is why reading the current or selected file
    // is off while reading all is on.
    ExpectCommands(*window, {window->ImagesPopupMenu, window->ReadMenu},
                   {
                       {"ReadButton", true},
                       {"UpButton", true},
                       {"AddButton", true},
                       {"NewFolderButton", true},
                       {"DeleteButton", true},
                       {"DeleteAllButton", true},
                       {"SaveButton", true},
                       {"CopyButton", true},
                       {"PasteButton", true},
                       // The panel shows already.
                       {"ShowPreviewButton", false},
                       {"ViewModeButton", true},
                       {"HelpButton", true},
                       {"SupportButton", true},
                       {"BtnExport", true},
                       {"BtnPrint", true},
                       // The focused and selected file is read; others are not.
                       {"ReadCurrentFileItem", false},
                       {"ReadSelectedFilesItem", false},
                       {"ReadAllFilesItem", true},
                       {"PreviewItem", true},
                       {"SaveItem", true},
                       {"SaveAllItem", true},
                       {"EmailItem", true},
                       {"CopyItem", true},
                       {"WallpaperItem", true},
                       {"OperatorLogoItem", true},
                       {"MiExpSel", true},
                   });
    // The grid's own menu is the one the table walked.
    EXPECT_EQ(FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->contextMenuPolicy(), Qt::CustomContextMenu);
    // However narrow the window, each of them stays on its bar or in its
    // overflow; with its pictures the whole bar fits the narrowest window.
    EXPECT_TRUE(CommandReach::BarEntriesWithinReachWhenNarrow(*window, CommandReach::TNarrowest::BarFitsWhole));

    // An unread file focused: reading it is what can run, saving it not.
    FormControl<TGalleryFilesGrid>(*window, "FilesGrid")
        ->selectionModel()
        ->setCurrentIndex(window->FilesRows->index(1, gcName),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The actions still reflect row 0 until this call. With row 1 selected, SaveButton goes from
    // on to off, and the two read items go from off to on.
    window->UpdateActionTexts();
    ExpectCommands(*window, {window->ImagesPopupMenu},
                   {{"ReadCurrentFileItem", true},
                    {"ReadSelectedFilesItem", true},
                    {"SaveButton", false},
                    {"PreviewItem", false},
                    {"EmailItem", false},
                    {"WallpaperItem", false},
                    // Another row is read: all of them can be saved.
                    {"SaveAllItem", true}});
}

TEST_F(GalleryReachTest, TheThumbnailsOpenTheSameMenuWithItsCommandsOn)
{
    TGalleryForm *window = OpenTenWithFirstRead();
    ASSERT_NE(window, nullptr);
    // Goes from the grid to the thumbnails. The list has a selection model of its own, so the
    // first picture is focused again there.
    window->Views().SwitchFilesView();
    ASSERT_EQ(window->Views().FilesView(), 1);
    TGalleryThumbsList *list = FormControl<TGalleryThumbsList>(*window, "ThumbsList");
    const QModelIndex first = window->FilesRows->index(0, gcName);
    list->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
    // The list's pictures come one by one; saving all waits for one.
    const QTimer *loader = FormControl<TGalleryThumbsPane>(*window, "ThumbsPane")->Loader();
    // The loader's timer stops when there is nothing left to load. A wait past ten seconds fails
    // here rather than as a wrong command state below.
    ASSERT_TRUE(WaitFor([&] { return !loader->isActive(); }, 10000));
    window->UpdateActionTexts();

    // A right click on an item that drags nothing opens the menu.
    const QPoint at = list->visualRect(first).center();
    // The menu takes a press and a release, sent in that order. On release the button that caused
    // the event is still the right one, but no button is held any longer, hence NoButton.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        // Item views take mouse events through their viewport, and the position is in its
        // coordinates. sendEvent returns once the event is handled, so the menu can be checked
        // straight after the loop.
        QCoreApplication::sendEvent(list->viewport(), &click);
    }
    // Hides the menu however the test ends, so that an open popup does not stay behind for the
    // next test.
    const auto close = qScopeGuard([window] { window->ImagesPopupMenu->hide(); });
    EXPECT_TRUE(window->ImagesPopupMenu->isVisible());

    // The same menu as in the details view, now for the thumbnails. SortButton is looked for in
    // this table only.
    ExpectCommands(*window, {window->ImagesPopupMenu},
                   {
                       {"WallpaperItem", true},
                       {"OperatorLogoItem", true},
                       {"PreviewItem", true},
                       {"SaveItem", true},
                       {"SaveAllItem", true},
                       {"ReadAllFilesItem", true},
                       {"ReadSelectedFilesItem", false},
                       {"EmailItem", true},
                       {"MiExpSel", true},
                       {"SortButton", true},
                   });
}

// A screen reader reads the file and folder menus and the Read drop-down
// while they are open.
TEST_F(GalleryReachTest, ItsPopupMenusAreReadableWhileOpen)
{
    // Called before the window is opened and before any of its menus is examined.
    MakePopupMenusAccessible();
    TGalleryForm *window = OpenTenWithFirstRead();
    ASSERT_NE(window, nullptr);
    // Each menu is compared with an empty list, so a failure prints the gaps themselves.
    for (QMenu *menu : {window->ImagesPopupMenu, window->FoldersPopupMenu, window->ReadMenu})
        EXPECT_EQ(PopupMenuReach::Gaps(menu), QStringList());
}

TEST_F(GalleryReachTest, TheFolderTreesCommandsAndLinksAreWithinReach)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(phone->Nodes().ImagesNode);
    ASSERT_NE(window, nullptr);
    // Selecting a kind in the phone's tree opens the folder page (1), not a file listing. The
    // labels checked at the end belong to this page.
    ASSERT_EQ(window->Views().Page(), 1);
    // Folder paths end in a backslash, and the lookup uses that form.
    const QModelIndex folder = window->FoldersRows->IndexOfPath(S("c:\\Nokia\\Images\\Holiday\\"));
    ASSERT_TRUE(folder.isValid());
    FormControl<QTreeView>(*window, "FoldersTree")
        ->selectionModel()
        ->setCurrentIndex(folder.siblingAtColumn(fcName),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Has to follow the selection, since the items are set for the folder focused at that moment.
    window->FoldersPopupMenuPopup();
    EXPECT_EQ(FormControl<QTreeView>(*window, "FoldersTree")->contextMenuPolicy(), Qt::CustomContextMenu);
    ExpectCommands(*window, {window->FoldersPopupMenu},
                   {
                       {"OpenFolderItem", true},
                       {"ReadFolderInfoItem", true},
                       {"ReadFolderFilesItem", true},
                       {"AddFilesItem", true},
                       {"NewFolderItem", true},
                       {"RenameItem", true},
                       {"DeleteItem", true},
                       {"PropertiesFolderItem", true},
                   });
    // The page beside the tree: the kind's listing, its files, and the
    // other kinds.
    for (const char *name : {"lbReadImages", "lbReadAllFiles", "lbSeeAlsoImages"}) {
        const QLabel *link = window->Label(name);
        ASSERT_NE(link, nullptr) << name;
        EXPECT_TRUE(link->isVisibleTo(window)) << name;
        // A link that only the mouse can follow would not count as within reach, so the label must
        // also let the keyboard get to it.
        EXPECT_TRUE(link->textInteractionFlags() & Qt::LinksAccessibleByKeyboard) << name;
    }
}

TEST_F(GalleryReachTest, TheOverviewLinksGoToEachKind)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    // Each node is named by a pointer to member, so the table holds no node itself. The node is
    // looked up in the phone's current set when the comparison runs.
    const struct
    {
        const char *Link;
        TTreeNode *TPhoneNodes::*Node;
    } links[] = {{"lbGoToImages", &TPhoneNodes::ImagesNode},
                 {"lbGoToMelodies", &TPhoneNodes::SoundsNode},
                 {"lbGoToVideos", &TPhoneNodes::VideosNode}};
    for (const auto &link : links) {
        // The link followed in the previous pass left the overview, so it is selected anew each
        // time and page 0 is confirmed.
        TGalleryForm *window = Select(phone->Nodes().GalleryNode);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->Views().Page(), 0);
        QLabel *label = window->Label(link.Link);
        ASSERT_NE(label, nullptr) << link.Link;
        EXPECT_TRUE(label->isVisibleTo(window)) << link.Link;
        // The signal is emitted by hand in place of a click. All three links pass the same "#", so
        // the label, not the address, decides where each one leads.
        Q_EMIT label->linkActivated(QStringLiteral("#"));
        // The focus in the phone's tree may move only after the signal returns, so it is polled
        // for up to five seconds.
        EXPECT_TRUE(WaitFor([&] { return form->PhoneTree->FocusedNode() == phone->Nodes().*link.Node; }, 5000))
            << link.Link;
    }

    // A folder page's "See also" line goes to the other kinds.
    TGalleryForm *window = Select(phone->Nodes().ImagesNode);
    ASSERT_NE(window, nullptr);
    QLabel *seeAlso = window->Label("lbSeeAlsoImages");
    ASSERT_NE(seeAlso, nullptr);
    EXPECT_TRUE(seeAlso->text().contains(S("Melodies and Sounds")));
    EXPECT_TRUE(seeAlso->text().contains(S("Video clips")));
    // One label holds several links here, so the address passed tells them apart: "2" leads to the
    // videos.
    Q_EMIT seeAlso->linkActivated(QStringLiteral("2"));
    EXPECT_TRUE(WaitFor([&] { return form->PhoneTree->FocusedNode() == phone->Nodes().VideosNode; }, 5000));
}
