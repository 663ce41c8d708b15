// The gallery window offscreen over a stored phone with a file tree: the
// section switch's fields, the folder tree, the overview, the grid, sorting,
// the status bar, settings, lifetimes and messages.

#include "GalleryPhone.h"

#include "link/phone/PhoneSubtree.h"
#include "link/phone/PhoneSystemView.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"
#include "shell/WindowMessages.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/controls/HTMLStatusBar.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "support/widgets/CommandPictureChecks.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryPie.h"
#include "windows/gallery/GalleryTreeEdit.h"
#include "windows/gallery/GalleryUnit.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <QHeaderView>
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QScrollBar>
#include <QLocale>
#include <QStackedWidget>
#include <QToolBar>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two distinct phone identities: the fixture's phone is made with the first, and the test that
// moves a window between phones makes its own with the second.
const QString GalleryIMEI = QStringLiteral("352099001761901");
const QString SecondIMEI = QStringLiteral("352099001761902");

// Each test gets one fresh phone and opens the window through Show, which creates it on the first
// call and reuses it afterwards. The form points into the phone's file tree and node tree, so it
// must be freed before the phone. Several tests free the form and call Show again to see what a
// new window takes from the stored settings.
class GalleryWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings and the folder option outlive a single test, so both are reset before the phone
        // and the window exist.
        ClearProgramSettings();
        PhoneTreeOptions().ShowAllFlashFolders = false;
        // Names sort by the user's locale; the test's own is "C".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        phone = std::make_unique<TGalleryPhone>(GalleryIMEI);
    }

    void TearDown() override
    {
        // The window goes first because its current folder and rows point at items the phone owns.
        // Settings are cleared last: the window stores its layout there, so clearing them before
        // the reset could leave widths and sort order for the next test.
        form.reset();
        phone.reset();
        PhoneTreeOptions().ShowAllFlashFolders = false;
        QLocale::setDefault(QLocale::c());
        ClearProgramSettings();
    }

    const TPhoneNodes &Nodes() const { return phone->Phone->Nodes(); }

    // `count` photos of one picture file in `copies`, shown in the Details
    // view of their folder, the grid's pictures not yet loaded.
    void ShowPhotosInDetails(const QTemporaryDir &copies, int count)
    {
        // The size is 4:3 so that the reduced picture has a whole-number result: 480 by 360
        // divided by 5 is 96 by 72.
        QImage photo(480, 360, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        const QString photoFile = copies.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(photo.save(photoFile));
        for (int i = 0; i < count; ++i) {
            // The 5000 is the size recorded in the file tree, independent of the size of the PNG
            // on disk.
            TFileTreeItem *item = phone->Add(QStringLiteral("c:\\Nokia\\Images\\Trip\\p%1.png").arg(i), 5000);
            // A local path marks the file as read. The entries share one file in `copies`, so the
            // caller must keep that directory alive while pictures load.
            item->Entry()->LocalPath = photoFile;
        }
        Show(Nodes().ImagesNode);
        form->Views().SetPage(2);
        form->MediaKind = 0;
        // Page, kind and folder are set by hand because the photos were added after the phone's
        // nodes were built, so Trip need not have a node to pass to Show. UpdateView then fills
        // the rows from these three.
        form->SetCurrentFolder(phone->Item("c:\\Nokia\\Images\\Trip\\"));
        form->UpdateView();
        // A fatal assertion leaves only this helper, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(form->FilesRows->rowCount(), count);
    }

    // The window the switch makes for `node`, or the one it keeps.
    void Show(TTreeNode *node)
    {
        // The target is built from the fixture's own tree and phone, so a move to another phone
        // needs a target made separately.
        const TSectionTarget target = MakeSectionTarget(phone->Tree, phone->Phone.get(), node);
        if (!form) {
            form.reset(CreateSectionForm<TGalleryForm>(nullptr, host));
            // The size is set before the window is shown, so column fitting and caption links
            // start from the same width in each test.
            form->resize(1000, 700);
            form->SetSectionTarget(target);
            form->show();
            return;
        }
        // An existing window goes through reuse, target and update in this order, and keeps its
        // page and view mode state in between.
        form->SectionReused(target);
        form->SetSectionTarget(target);
        form->SectionUpdate(target);
    }

    // The node below the media node whose file-tree item has `path`.
    TTreeNode *FolderNode(TTreeNode *under, const char *path)
    {
        // Nodes are matched by the identity of the file-tree item they carry, not by their
        // caption. The search goes depth first, and a null `under` gives nullptr, as does a folder
        // that has no node yet.
        const TFileTreeItem *item = phone->Item(path);
        for (int i = 0; under && i < under->ChildCount(); ++i) {
            TTreeNode *child = under->Child(i);
            if (child->Data().Data.As<TFileTreeItem>() == item)
                return child;
            if (TTreeNode *found = FolderNode(child, path))
                return found;
        }
        return nullptr;
    }

    // A click on the grid's header, as the header tells it.
    void ClickHeader(int column) const
    {
        // Emitting the signal runs the connected slots without a mouse event, so hit testing and
        // the header's own press handling play no part.
        Q_EMIT FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->header()->sectionClicked(column);
    }

    // The grid's column for every row, in row order.
    QStringList GridColumn(int column) const
    {
        // Reads the display text through the model, so the result follows the current sort order.
        // A row whose file is gone contributes an empty string.
        QStringList texts;
        for (int row = 0; row < form->FilesRows->rowCount(); ++row)
            texts << form->FilesRows->index(row, column).data().toString();
        return texts;
    }

    // The folder tree's names, one line each, indented by depth.
    QString FolderLines(const QModelIndex &parent = {}, int depth = 0) const
    {
        QString text;
        const QAbstractItemModel *model = form->FoldersRows;
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            text += QString(depth * 2, QLatin1Char(' ')) + model->index(row, fcName, parent).data().toString()
                    + QLatin1Char('\n');
            text += FolderLines(index, depth + 1);
        }
        return text;
    }

    // The text comes back with its markup, so expected values have to include the font tags.
    QString Panel(int index) const { return FormControl<THTMLStatusBar>(*form, "GalleryStatusBar")->PanelText(index); }

    // Members are destroyed in reverse order, so the host outlives the window that was created
    // with it.
    TFakeShellHost host;
    std::unique_ptr<TGalleryPhone> phone;
    std::unique_ptr<TGalleryForm> form;
};

} // namespace

// Runs a table of nodes through one window and checks what each leaves in the media kind, the page
// and the current folder. The first case creates the window and the later ones must find it kept.
TEST_F(GalleryWindowTest, TheFocusedNodeGivesKindFolderAndMode)
{
    struct TSwitchCase
    {
        const char *Node;
        bool TreeViewMode;
        int MediaKind;
        const char *CurrentFolder; // "" the root, nullptr unchanged
        // ShowMode is what Views().Page() reports, and Page is the index in the stacked widget.
        // The two are numbered differently: 0, 1 and 2 appear as stack indexes 2, 0 and 1.
        int ShowMode;
        int Page;
    };
    // The kinds are 0 for images, 1 for sounds, 2 for videos and 3 for the gallery node. The
    // holiday case has tree view on and still expects mode 2, because a folder node opens the file
    // list whatever the view mode says.
    const TSwitchCase cases[] = {
        {"gallery", true, 3, nullptr, 0, 2}, {"images", true, 0, "", 1, 0},
        {"images", false, 0, "", 2, 1},      {"sounds", true, 1, "", 1, 0},
        {"videos", false, 2, "", 2, 1},      {"holiday", true, 0, "c:\\Nokia\\Images\\Holiday\\", 2, 1},
    };
    for (const TSwitchCase &c : cases) {
        const QByteArray name(c.Node);
        // A name other than the four section names falls through to the Holiday folder's node.
        TTreeNode *node = name == "gallery"  ? Nodes().GalleryNode
                          : name == "images" ? Nodes().ImagesNode
                          : name == "sounds" ? Nodes().SoundsNode
                          : name == "videos" ? Nodes().VideosNode
                                             : FolderNode(Nodes().ImagesNode, "c:\\Nokia\\Images\\Holiday\\");
        ASSERT_NE(node, nullptr) << c.Node;
        TGalleryForm *before = form.get();
        // On the first pass there is no window to set the mode on. That is why the mode is set
        // again after the first Show and the node is shown a second time, so that each case is
        // judged with its own mode in force.
        if (form)
            form->Views().SetTreeView(c.TreeViewMode);
        Show(node);
        if (before) {
            EXPECT_EQ(form.get(), before) << "the window is kept within the gallery";
        }
        form->Views().SetTreeView(c.TreeViewMode);
        Show(node);
        EXPECT_EQ(form->MediaKind, c.MediaKind) << c.Node;
        EXPECT_EQ(form->Views().Page(), c.ShowMode) << c.Node;
        EXPECT_EQ(FormControl<QStackedWidget>(*form, "NBPages")->currentIndex(), c.Page) << c.Node;
        if (c.CurrentFolder) {
            // An empty string has a terminator as its first character, so it selects the root,
            // while a real path is looked up in the tree.
            const TFileTreeItem *expected = *c.CurrentFolder ? phone->Item(c.CurrentFolder) : phone->Files->Root();
            EXPECT_EQ(form->CurrentFolder(), expected) << c.Node;
        }
    }

    // A file as the current folder: its parent takes over.
    form->SetCurrentFolder(phone->Item("c:\\Nokia\\Images\\Holiday\\ёлка.jpg"));
    form->Views().SetPage(2);
    form->MediaKind = 0;
    // UpdateView is the step that swaps the file for its folder, and the two rows are the two
    // pictures in Holiday.
    form->UpdateView();
    EXPECT_EQ(form->CurrentFolder(), phone->Item("c:\\Nokia\\Images\\Holiday\\"));
    EXPECT_EQ(form->FilesRows->rowCount(), 2);
}

// The expected order tells a locale sort from a code point sort: by code points "B.jpg" would come
// before "a.jpg" and "Ямал.jpg" before "ёлка.jpg".
TEST_F(GalleryWindowTest, TheFolderTreeListsFoldersBeforeFilesInLocaleOrder)
{
    Show(Nodes().ImagesNode);
    ASSERT_EQ(form->Views().Page(), 1);
    // "x.g" is no image; the thumbnail folder and the notes folder stay out;
    // the ROM folder is listed.
    EXPECT_EQ(FolderLines(), S("Local Disk (C:)\n"
                               "  Nokia\n"
                               "    Images\n"
                               "      Holiday\n"
                               "        ёлка.jpg\n"
                               "        Ямал.jpg\n"
                               "      a.jpg\n"
                               "      B.jpg\n"
                               "Flash Disk (E:)\n"
                               "  Images\n"
                               "    card.jpg\n"
                               "ROM Disk (Z:)\n"
                               "  Nokia\n"
                               "    Images\n"
                               "      rom.jpg\n"));
    // The six are two in Holiday, two in Images, one on the card and one in ROM. The card's
    // thumbnail is not counted here, unlike in the grid's status bar.
    EXPECT_EQ(form->Label("lbImagesTotalFiles")->text(), S("Total images: 6"));
    // The columns of a drive, a folder and a file; a file not read yet in
    // the unread colour.
    const auto cells = [&](const char *path) {
        // Looks the row up by path and reads its four cells, so the checks do not depend on where
        // the row stands in the tree.
        const QModelIndex found = form->FoldersRows->IndexOfPath(S(path));
        QStringList texts;
        for (int column : {fcName, fcType, fcTotalFiles, fcTotalSize})
            texts << found.siblingAtColumn(column).data().toString();
        return texts;
    };
    // A drive's totals cover the folders below it: drive C has a.jpg, B.jpg and the two files in
    // Holiday, which makes 4. A file row leaves both total cells empty.
    EXPECT_EQ(cells("c:\\"), QStringList({S("Local Disk (C:)"), S("Mobile Disk"), S("4"), S("3 KB")}));
    EXPECT_EQ(cells("e:\\"), QStringList({S("Flash Disk (E:)"), S("Flash Disk"), S("1"), S("4 KB")}));
    EXPECT_EQ(cells("c:\\Nokia\\Images\\Holiday\\"), QStringList({S("Holiday"), S("Folder"), S("2"), S("0 KB")}));
    EXPECT_EQ(cells("c:\\Nokia\\Images\\a.jpg"), QStringList({S("a.jpg"), S("JPG Image"), QString(), QString()}));
    EXPECT_EQ(form->FoldersRows->IndexOfPath(S("c:\\Nokia\\Images\\a.jpg"))
                  .siblingAtColumn(fcName)
                  .data(Qt::ForegroundRole)
                  .value<QBrush>()
                  .color(),
              QColor(0x3A, 0x6E, 0xA5));

    // Every folder of the card, but not its thumbnails.
    PhoneTreeOptions().ShowAllFlashFolders = true;
    // The option is read while the tree is filled, so the change shows only after another fill.
    form->FillTreeView();
    // The line breaks and the two spaces pin the name to a whole line at depth 1, directly below a
    // drive.
    EXPECT_TRUE(FolderLines().contains(S("\n  Notes\n")));
    EXPECT_FALSE(FolderLines().contains(S("_PAlbTN")));

    // Another card in the phone: the old card's drive goes.
    ASSERT_TRUE(FolderLines().contains(S("card.jpg")));
    // The call gives drive E a different card number. The assertion before it makes sure card.jpg
    // was listed, so its absence afterwards means something.
    phone->Files->SetMediaFolders(QString(), 0x2222, QLatin1Char('E'));
    form->FillTreeView();
    EXPECT_FALSE(FolderLines().contains(S("card.jpg")));
}

TEST_F(GalleryWindowTest, TheOverviewWithoutACardSaysSoInRed)
{
    // The card is taken out before the window is created, so the first fill of the overview
    // already sees none.
    phone->Phone->SetMemoryCard(QChar(), QString(), 0);
    Show(Nodes().GalleryNode);
    QLabel *flash = form->Label("lbFlashCard");
    EXPECT_EQ(flash->text(), S("Flash Disk (NOT INSTALLED)"));
    EXPECT_EQ(flash->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(FormControl<TGalleryPie>(*form, "FlashGraph")->Percent(), 0);
    // The count is the same 6 as with the card in place: removing the card from the phone's record
    // does not take its files out of the file tree.
    EXPECT_EQ(form->Label("lbImagesCount")->text(), S("There are  <B><U>6 images</U></B>  in your phone"));
    // 7,340,032 is 7 × 1024 × 1024, so the byte total is about 7.5 billion. A 32-bit sum would
    // wrap and show a smaller number.
    EXPECT_EQ(form->Label("lbVideosSize")->text(), S("Total size: <B>7340032 Kb</B>"));
    EXPECT_FALSE(FormControl<THTMLStatusBar>(*form, "GalleryStatusBar")->isVisible());
}

TEST_F(GalleryWindowTest, EveryKindsBarShowsAPictureOfItsOwnForEachCommand)
{
    // Add and the deletes change their pictures with the media kind.
    for (TTreeNode *node : {Nodes().ImagesNode, Nodes().SoundsNode, Nodes().VideosNode}) {
        // The first pass creates the window and the other two reuse it, so the pictures have to
        // change on a bar that already exists.
        Show(node);
        EXPECT_GE(ExpectTablePicturesOnBars(form.get()), 1);
        ExpectThemePicturesInMenus(form.get());
    }
}

TEST_F(GalleryWindowTest, HelpAndWebSupportCloseTheBar)
{
    Show(Nodes().ImagesNode);
    auto *bar = form->FilesToolBar;
    ASSERT_NE(bar, nullptr);
    const QList<QAction *> entries = bar->actions();
    // Gives an entry's position on the bar by object name. A missing entry yields -1, which would
    // pass the "less than" checks below, so the failure is recorded here.
    const auto place = [&](const char *name) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries[i]->objectName() == QLatin1String(name))
                return i;
        }
        ADD_FAILURE() << "no entry " << name;
        return qsizetype(-1);
    };
    const qsizetype help = place("HelpButton");
    EXPECT_LT(place("BtnExport"), help);
    EXPECT_LT(place("BtnPrint"), help);
    // Support must follow Help directly, with no separator or other action in between.
    EXPECT_EQ(place("SupportButton"), help + 1);
}

TEST_F(GalleryWindowTest, TheGridShowsCellsColoursAndTheEmptyText)
{
    form.reset();
    Show(Nodes().ImagesNode);
    // With the tree view off, showing the node again brings up the file list, which is page 2.
    form->Views().SetTreeView(false);
    Show(FolderNode(Nodes().ImagesNode, "c:\\Nokia\\Images\\"));
    ASSERT_EQ(form->Views().Page(), 2);
    // Sorted by name, ascending, as the defaults say; files below the folder
    // count too.
    EXPECT_EQ(GridColumn(gcName), QStringList({S("a.jpg"), S("B.jpg"), S("ёлка.jpg"), S("Ямал.jpg")}));
    // The row is found by name, so the cell checks do not rely on the sort order tested just
    // above.
    const int a = int(GridColumn(gcName).indexOf(S("a.jpg")));
    EXPECT_EQ(form->FilesRows->index(a, gcSize).data().toString(), S("2 KB"));
    EXPECT_EQ(form->FilesRows->index(a, gcPath).data().toString(), S("c:\\Nokia\\Images\\a.jpg"));
    EXPECT_EQ(form->FilesRows->index(a, gcDimensions).data().toString(), QString());
    EXPECT_EQ(form->FilesRows->index(a, gcName).data(Qt::ForegroundRole).value<QColor>(), QColor(0x3A, 0x6E, 0xA5));
    // QIcon has no comparison operator. Copies of one icon share a cache key, so equal keys mean
    // that the cell returned the very icon GalleryImage holds for that index.
    const auto image = [&](int column) {
        return form->FilesRows->index(a, column).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    EXPECT_EQ(image(gcStorage), GalleryImage(79).cacheKey());
    EXPECT_EQ(image(gcReadState), GalleryImage(298).cacheKey());
    EXPECT_EQ(image(gcPicture), GalleryImage(353).cacheKey());
    // The path is set straight on the entry, with no refill afterwards. The next checks pass only
    // if the model reads the entry each time it is asked: dimensions go from empty to "0x0" and
    // the unread colour disappears.
    phone->Item("c:\\Nokia\\Images\\a.jpg")->Entry()->LocalPath = QStringLiteral("/nonexistent/a.jpg");
    EXPECT_EQ(form->FilesRows->index(a, gcDimensions).data().toString(), S("0x0"));
    EXPECT_FALSE(form->FilesRows->index(a, gcName).data(Qt::ForegroundRole).isValid());
    // Read, but its copy is gone from disk.
    EXPECT_EQ(image(gcReadState), GalleryImage(298).cacheKey());

    // A folder without images.
    Show(FolderNode(Nodes().ImagesNode, "e:\\Images\\_PAlbTN\\")
             ? FolderNode(Nodes().ImagesNode, "e:\\Images\\_PAlbTN\\")
             : Nodes().ImagesNode);
    // The media kind is still images while the folder is the one for sounds, so no file matches
    // and the grid is empty.
    form->SetCurrentFolder(phone->Item("c:\\Nokia\\Sounds\\"));
    form->UpdateView();
    EXPECT_EQ(form->FilesRows->rowCount(), 0);
    EXPECT_EQ(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->EmptyText, S("There are no files in this view"));
    // repaint() paints at once instead of queueing an update, so the empty state has been drawn by
    // the time the accessible description is read.
    FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->viewport()->repaint();
    EXPECT_EQ(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->accessibleDescription(),
              S("There are no files in this view"));
}

// Direction 0 is ascending and 1 is descending. Clicking a new column keeps the direction,
// clicking the same column again flips it, and clicking the picture column changes nothing.
TEST_F(GalleryWindowTest, HeaderClicksSortTheGrid)
{
    form.reset();
    Show(Nodes().VideosNode);
    form->Views().SetTreeView(false);
    Show(Nodes().VideosNode);
    ASSERT_EQ(form->FilesRows->rowCount(), 2);
    ClickHeader(gcSize);
    EXPECT_EQ(form->FileList->SortColumn(), gcSize);
    // The direction stays ascending: the 2 GB video first.
    EXPECT_EQ(form->FileList->SortDirection(), 0);
    // The overview gives both videos 7 GB together, so beside the 2 GB clip the other has about 5
    // GB. Cut to 32 bits that would be about 1 GB and would sort first, so this order depends on
    // 64-bit sizes.
    EXPECT_EQ(GridColumn(gcName), QStringList({S("clip.mp4"), S("big.mp4")}));
    ClickHeader(gcSize);
    EXPECT_EQ(form->FileList->SortDirection(), 1);
    EXPECT_EQ(GridColumn(gcName), QStringList({S("big.mp4"), S("clip.mp4")}));
    ClickHeader(gcPicture);
    EXPECT_EQ(form->FileList->SortColumn(), gcSize);
    EXPECT_EQ(form->FileList->SortDirection(), 1);
    // The arrow in the header has to stay on the size column too, in step with the list's own sort
    // column.
    EXPECT_EQ(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->header()->sortIndicatorSection(), gcSize);
}

TEST_F(GalleryWindowTest, TheStatusBarCountsByDriveKind)
{
    form.reset();
    Show(Nodes().ImagesNode);
    form->Views().SetTreeView(false);
    Show(Nodes().ImagesNode);
    // The thumbnail on the card is a file of the kind like any other.
    EXPECT_EQ(Panel(1), S("Phone memory: <font color=\"clBlue\">5 (3 KB)</font>"));
    // The card's two files are card.jpg and the thumbnail. Phone memory's five are the four on
    // drive C and the one in ROM, so ROM counts as phone memory. That makes seven rows, where the
    // folder tree totals six.
    EXPECT_EQ(Panel(2), S("Flash card: <font color=\"clBlue\">2 (4 KB)</font>"));
    EXPECT_EQ(Panel(3), S("Drive: <font color=\"clBlue\">ROOT</font>"));
    EXPECT_TRUE(Panel(0).startsWith(S("Image <font color=\"clBlue\">1</font> of")));

    struct TPanelCase
    {
        const char *Path;
        const char *Text;
    };
    // Paths are shown in capitals. A folder loses its closing backslash, while a drive keeps it.
    const TPanelCase cases[] = {
        {"e:\\", "Drive: <font color=\"clBlue\">E:\\</font>"},
        {"c:\\Nokia\\Images\\", "Folder: <font color=\"clBlue\">C:\\NOKIA\\IMAGES</font>"},
        {"c:\\Nokia\\Images\\a.jpg", "File: <font color=\"clBlue\">C:\\NOKIA\\IMAGES\\A.JPG</font>"},
    };
    for (const TPanelCase &c : cases) {
        form->SetCurrentFolder(phone->Item(c.Path));
        // Refreshing the status bar is enough for the path panel to follow the current folder,
        // without filling the grid again.
        form->UpdateStatusBar();
        EXPECT_EQ(Panel(3), S(c.Text)) << c.Path;
    }

    // In the folder tree the first panel is empty and the second holds one total without the
    // thumbnail, hence 6 instead of 5 and 2.
    form->Views().SetPage(1);
    form->UpdateView();
    EXPECT_EQ(Panel(0), QString());
    EXPECT_EQ(Panel(1), S("Total files: <font color=\"clBlue\">6</font>"));
}

TEST_F(GalleryWindowTest, TheLayoutSurvivesARestart)
{
    // The first window only has its state changed and is then freed. The second one can know the
    // widths, the sort order and the page from the stored settings alone.
    Show(Nodes().ImagesNode);
    FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->header()->resizeSection(gcName, 321);
    FormControl<QTreeView>(*form, "FoldersTree")->header()->resizeSection(fcType, 111);
    form->FileList->SetOrder(gcDate, 0);
    form->Views().SetTreeView(false);
    form.reset();
    Show(Nodes().ImagesNode);
    EXPECT_EQ(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->header()->sectionSize(gcName), 321);
    EXPECT_EQ(FormControl<QTreeView>(*form, "FoldersTree")->header()->sectionSize(fcType), 111);
    EXPECT_EQ(form->FileList->SortColumn(), gcDate);
    EXPECT_EQ(form->FileList->SortDirection(), 0);
    // Page 2 shows that the view mode was stored as well: the first window was never shown again
    // after its tree view was switched off.
    EXPECT_EQ(form->Views().Page(), 2);
}

TEST_F(GalleryWindowTest, RowsWhoseFilesWentAreSkipped)
{
    form.reset();
    Show(Nodes().ImagesNode);
    form->Views().SetTreeView(false);
    Show(Nodes().ImagesNode);
    // Seven rows: the six pictures of the folder tree and the card's thumbnail.
    ASSERT_EQ(form->FilesRows->rowCount(), 7);
    // A rescan frees the folder while the rows still name its files.
    TFileTreeItem *holiday = phone->Item("c:\\Nokia\\Images\\Holiday\\");
    // After this call `holiday` points at freed memory and must not be used. The grid still has
    // its seven rows, two of which name files that no longer exist.
    holiday->Parent()->RemoveChild(holiday);
    // Painting, the status bar, the action texts and the sort are run one after another because
    // each may look up the files behind the rows.
    FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->repaint();
    form->UpdateStatusBar();
    form->UpdateActionTexts();
    ClickHeader(gcSize);
    // Five files less the two in Holiday leaves three. The size stays at 3 KB because the Holiday
    // files add up to 0 KB.
    EXPECT_EQ(Panel(1), S("Phone memory: <font color=\"clBlue\">3 (3 KB)</font>"));
    // Which row comes first after the sort is left open. The check is that a row without a file
    // has an empty name and a row with a file does not.
    EXPECT_EQ(form->FilesRows->FileAt(0) == nullptr, GridColumn(gcName).at(0).isEmpty());
    int empty = 0;
    for (const QString &name : GridColumn(gcName))
        empty += name.isEmpty() ? 1 : 0;
    // The rows of the lost files stay in the grid as blanks until the next fill: there are two,
    // one for each picture in Holiday.
    EXPECT_EQ(empty, 2);
}

TEST_F(GalleryWindowTest, AFreedOrMovedWindowReceivesNoCardNotice)
{
    Show(Nodes().GalleryNode);
    T7650System &system = phone->Phone->System();
    ASSERT_TRUE(system.OnMemoryCardChanged);
    // Calls the handler by hand in place of the phone's system. The window installed it when it
    // was shown.
    system.OnMemoryCardChanged(&system, GalleryCardId);
    EXPECT_EQ(form->MemoryCardChanges, 1);

    // Moved to a second phone: the first one keeps no notice of it.
    TGalleryPhone second(SecondIMEI);
    Show(second.Phone->Nodes().GalleryNode);
    // Show always builds its target from the fixture's phone, so the move repeats its three reuse
    // calls with a target for the second phone.
    const TSectionTarget target = MakeSectionTarget(second.Tree, second.Phone.get(), second.Phone->Nodes().GalleryNode);
    form->SectionReused(target);
    form->SetSectionTarget(target);
    form->SectionUpdate(target);
    // The handler must be gone from the first phone, or a notice from it would reach a window that
    // now belongs to another.
    EXPECT_FALSE(system.OnMemoryCardChanged);
    ASSERT_TRUE(second.Phone->System().OnMemoryCardChanged);

    // Freed without closing: nothing left behind.
    form.reset();
    // `second` is local to this test and is destroyed before TearDown runs, so the window has to
    // be freed by now and must have removed its handler while the phone was still alive.
    EXPECT_FALSE(second.Phone->System().OnMemoryCardChanged);
}

// A card notice rebuilds the phone's nodes in the main tree: a folder found
// meanwhile gets its node.
TEST_F(GalleryWindowTest, ACardNoticeRefreshesThePhoneTree)
{
    Show(Nodes().ImagesNode);
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Trip\\"));
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Trip\\sea.jpg"), 100);
    // Adding to the file tree does not create nodes in the main tree. This check makes sure that
    // the node found at the end comes from the notice.
    ASSERT_EQ(FolderNode(Nodes().ImagesNode, "c:\\Nokia\\Images\\Trip\\"), nullptr);
    T7650System &system = phone->Phone->System();
    ASSERT_TRUE(system.OnMemoryCardChanged);

    system.OnMemoryCardChanged(&system, GalleryCardId);

    EXPECT_NE(FolderNode(Nodes().ImagesNode, "c:\\Nokia\\Images\\Trip\\"), nullptr);
}

TEST_F(GalleryWindowTest, MessagesRefreshTheSummaryAndApplyTheFont)
{
    Show(Nodes().GalleryNode);
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\new.jpg"), 10);
    // The new file does not change the label by itself. The message makes the window count again,
    // and 6 becomes 7.
    SendWindowMessage(form.get(), WM_UPDATE_PHONE_STATUS);
    EXPECT_EQ(form->Label("lbImagesCount")->text(), S("There are  <B><U>7 images</U></B>  in your phone"));

    QFont font(QStringLiteral("Sans"));
    font.setPointSize(14);
    // The font travels as the message's variant payload. The grid has to take both the font and a
    // row height that suits it.
    SendWindowMessage(form.get(), WM_MAIN_FONT_CHANGED, 0, QVariant::fromValue(font));
    EXPECT_EQ(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->font().pointSize(), 14);
    EXPECT_EQ(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->Cells()->DefaultRowHeight, 32);
}

// How long the fill and the sorts take is measured by Gallery_bench
// (BM_FillFileList, BM_SortColumn).
TEST_F(GalleryWindowTest, FiveThousandImagesFillTheGridAndSortByEachColumn)
{
    // The sizes are spread so that their order differs from the order of the names: 1 gives 37,
    // 270 gives 9990 and 271 gives 10027 − 10007 = 20. As 10007 is prime and larger than the
    // count, no two files have the same size.
    for (int i = 0; i < 5000; ++i)
        phone->Add(QStringLiteral("c:\\Nokia\\Images\\Many\\p%1.jpg").arg(i), i * 37 % 10007);
    Show(Nodes().ImagesNode);
    form->Views().SetTreeView(false);
    form->Views().SetPage(2);
    form->MediaKind = 0;
    form->SetCurrentFolder(phone->Item("c:\\Nokia\\Images\\Many\\"));
    form->UpdateView();
    ASSERT_EQ(form->FilesRows->rowCount(), 5000);
    // gcPicture is left out because a click on it does not sort. Each click re-sorts the order
    // left by the one before.
    for (int column : {gcStorage, gcReadState, gcName, gcSize, gcDate, gcPath})
        ClickHeader(column);
    EXPECT_EQ(form->FilesRows->rowCount(), 5000);
}

TEST_F(GalleryWindowTest, GridPicturesLoadSmallAndKeepTheQueueServed)
{
    QTemporaryDir copies;
    constexpr int Photos = 60;
    // `copies` is declared in the test, not in the helper, so the picture file is still there when
    // the slices read it.
    ASSERT_NO_FATAL_FAILURE(ShowPhotosInDetails(copies, Photos));
    TGalleryFilesPane *pane = FormControl<TGalleryFilesPane>(*form, "FilesPane");

    // The turns of the event loop while pictures are still to come: a zero
    // timer fires on each. How long a slice holds the loop is measured by
    // Gallery_bench's BM_LoadGridPictures ("max_gap_ms").
    int turnsWhileLoading = 0;
    QTimer pulse;
    // Counts only those timer shots that arrive while pictures are outstanding, so turns before or
    // after the load do not satisfy the check.
    QObject::connect(&pulse, &QTimer::timeout, [&] { turnsWhileLoading += pane->LoadingPictures() ? 1 : 0; });
    pulse.start(0);
    pane->LoadPictures();
    // One slice, then back to the event loop with the rest still to come.
    EXPECT_TRUE(pane->LoadingPictures());
    // The time limit turns a load that stalls into a failed assertion instead of a test that never
    // ends.
    QDeadlineTimer deadline(10000);
    while (pane->LoadingPictures() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    pulse.stop();
    ASSERT_FALSE(pane->LoadingPictures());
    EXPECT_GT(turnsWhileLoading, 0) << "the queue is served between slices";
    for (int row = 0; row < Photos; ++row) {
        const TFileRec *rec = form->FilesRows->Row(row);
        ASSERT_FALSE(rec->Picture.isNull()) << row;
        // The 480 by 360 photo is reduced by 5 in both directions, which keeps its proportions.
        EXPECT_EQ(rec->Picture.size(), QSize(96, 72)) << row;
    }
    // The cell puts height before width and describes the loaded small picture, not the file's 480
    // by 360.
    EXPECT_EQ(form->FilesRows->index(0, gcDimensions).data().toString(), S("72x96"));
    // The first row is focused once the pictures are in.
    EXPECT_EQ(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->currentIndex().row(), 0);

    // A refill while pictures load ends the walk over the old rows.
    form->FillFileList();
    // The refill has given the grid new rows without pictures, so there is work again and the load
    // is under way when the next refill comes.
    pane->LoadPictures();
    ASSERT_TRUE(pane->LoadingPictures());
    form->FillFileList();
    EXPECT_FALSE(pane->LoadingPictures());
    // Gives a slice that might still be queued the chance to run. If the old walk had survived the
    // refill, it could now write into the new rows, and the last row would have a chance of a
    // picture.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->FilesRows->Row(Photos - 1)->Picture.isNull());
}

TEST_F(GalleryWindowTest, GridPicturesLoadOneSliceAPassBesideOtherIdleWork)
{
    // Enough pictures that their loading takes several slices on any
    // machine.
    QTemporaryDir copies;
    constexpr int Photos = 200;
    ASSERT_NO_FATAL_FAILURE(ShowPhotosInDetails(copies, Photos));
    TGalleryFilesPane *pane = FormControl<TGalleryFilesPane>(*form, "FilesPane");

    // What happens in the loop, in order: 'R' a row got its picture, 'I'
    // other work in slices (a zero-interval timer it re-arms) ran, '|' a
    // pass ended. A slice is a run of rows with no other work between them.
    QString trace;
    // Each picture that arrives makes the model emit dataChanged, so one 'R' stands for one such
    // signal.
    const QMetaObject::Connection rows = QObject::connect(form->FilesRows, &QAbstractItemModel::dataChanged,
                                                          [&] { trace += QLatin1Char('R'); });
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(0);
    QObject::connect(&idle, &QTimer::timeout, [&] {
        trace += QLatin1Char('I');
        idle.start();
    });
    idle.start();
    pane->LoadPictures();
    ASSERT_TRUE(pane->LoadingPictures());
    // LoadPictures runs its first slice before it returns, outside any pass of the loop. Its rows
    // are dropped from the trace so they are not taken for part of the first pass.
    trace.clear();
    QDeadlineTimer deadline(60000);
    // Each round is one processEvents call closed by a '|', and the deadline ends the loop if
    // loading never finishes.
    while (pane->LoadingPictures() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        trace += QLatin1Char('|');
    }
    idle.stop();
    // The handler writes to `trace`, a local variable, while the model lives on until TearDown.
    // Disconnecting keeps later model changes from reaching a dead string.
    QObject::disconnect(rows);
    ASSERT_FALSE(pane->LoadingPictures());
    for (const QString &pass : trace.split(QLatin1Char('|'))) {
        // Splitting at 'I' leaves the runs of rows. "RRRI" gives one run and passes, "I" gives
        // none and passes, and "RRIRR" gives two and fails.
        const QStringList slices = pass.split(QLatin1Char('I'), Qt::SkipEmptyParts);
        ASSERT_LE(slices.size(), 1) << "one pass ran several slices: " << qPrintable(pass);
    }
    EXPECT_FALSE(form->FilesRows->Row(Photos - 1)->Picture.isNull());
}

TEST(GalleryImages, EveryImageIndexHasItsPicture)
{
    // An index without a picture would give a null pixmap, and the index is printed with the
    // failure.
    for (int index : {79, 271, 78, 297, 298, 272, 353, 264, 265, 266, 273, 274, 275, 347, 348, 349, 65, 66, 335, 350})
        EXPECT_FALSE(GalleryImage(index).pixmap(16).isNull()) << index;
    EXPECT_TRUE(GalleryImage(1).isNull());
    // Drive kinds 1 and 4 share a picture, while kinds 2 and 3 have their own. Index 79 is also
    // the one the grid shows for a file on drive C.
    EXPECT_EQ(DriveImageIndex(1), 79);
    EXPECT_EQ(DriveImageIndex(4), 79);
    EXPECT_EQ(DriveImageIndex(3), 271);
    EXPECT_EQ(DriveImageIndex(2), 78);
}

TEST(GalleryRegistration, TheWindowLibraryRegistersTheSectionAndItsTraceNames)
{
    RegisterGalleryWindow();
    // The shared pointer keeps this registration readable for the checks below, independent of
    // what the registry holds later.
    const std::shared_ptr<const TSectionRegistration> gallery = RegisteredSection(nkGallery);
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->Trace.Section, S("Gallery"));
    EXPECT_EQ(gallery->Trace.Create, S("Gallery - 1"));
    EXPECT_EQ(gallery->Trace.Reuse, S("Gallery - reused"));
    // The registry outlives the test, so an empty registration replaces the gallery's and later
    // tests in the same process do not find it.
    RegisterSectionWindow(nkGallery, {});
}

TEST_F(GalleryWindowTest, ImagesHavePicturesAndLinesOtherKindsNeither)
{
    form.reset();
    Show(Nodes().ImagesNode);
    form->Views().SetTreeView(false);
    Show(Nodes().ImagesNode);
    EXPECT_FALSE(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->isColumnHidden(gcPicture));
    EXPECT_TRUE(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->Cells()->HorizontalLines);
    // The same window moves from images to sounds, so the column and the lines have to change on a
    // grid that is already set up.
    Show(Nodes().SoundsNode);
    EXPECT_TRUE(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->isColumnHidden(gcPicture));
    EXPECT_FALSE(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->Cells()->HorizontalLines);
    // Melodies carry their format; ".rng" is one the window does not play.
    QStringList names;
    for (int row = 0; row < form->FilesRows->rowCount(); ++row)
        names << QStringLiteral("%1=%2")
                     .arg(form->FilesRows->index(row, gcName).data().toString())
                     .arg(form->FilesRows->Row(row)->SoundFormat);
    // Format 0 stands for a melody that is not played, and tone.amr gets 3. The names come in the
    // grid's default ascending order.
    EXPECT_EQ(names, QStringList({S("ring.rng=0"), S("tone.amr=3")}));
}

TEST_F(GalleryWindowTest, EveryControlAUserCanReachHasAnAccessibleName)
{
    form.reset();
    Show(Nodes().ImagesNode);
    form->Views().SetTreeView(false);
    Show(Nodes().ImagesNode);
    QStringList unnamed;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        // Buttons count as reachable even without keyboard focus, since tool bar buttons can
        // refuse focus and still be clicked.
        const bool reachable = widget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(widget);
        const auto *label = qobject_cast<QLabel *>(widget);
        const bool link = label && label->textFormat() == Qt::RichText && label->text().contains(QLatin1String("<a "));
        // isVisibleTo asks whether the widget would show if the window did. Widgets on the stack's
        // other pages are hidden and are skipped here.
        if (!(reachable || link) || !widget->isVisibleTo(form.get()))
            continue;
        // Scroll bars, headers and Qt's own inner widgets, whose names start with "qt_", are left
        // out because the window does not name them itself.
        if (qobject_cast<QScrollBar *>(widget) || widget->inherits("QHeaderView")
            || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Names are collected instead of failing at the first one, so a single run lists each
        // control without a name, together with its class.
        if (widget->accessibleName().isEmpty())
            unnamed << widget->objectName() + QLatin1Char(':') + QString::fromLatin1(widget->metaObject()->className());
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u' ').toStdString();
}

TEST_F(GalleryWindowTest, TheCommandLinksReadAsLinksAScreenReaderFollows)
{
    form.reset();
    Show(Nodes().ImagesNode);
    const char *const links[] = {"lbReadImages", "lbReadAllFiles", "LabelShowMode", "lbReadGallery"};
    for (const char *name : links) {
        SCOPED_TRACE(name);
        // findChild also returns hidden labels. This matters for lbReadGallery, which is not
        // visible while the images are shown.
        auto *label = form->findChild<QLabel *>(QLatin1String(name));
        ASSERT_NE(label, nullptr);
        // Qt keeps the interface in its own cache and owns it, so the test does not delete it.
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), QAccessible::Link);
        EXPECT_EQ(read->text(QAccessible::Name), label->accessibleName());
        // A plain label has no actions to offer. The pointer is checked first because the next
        // line goes through it.
        ASSERT_NE(read->actionInterface(), nullptr);
        EXPECT_TRUE(read->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // The switch reads what it does now.
    auto *modeLink = form->findChild<QLabel *>(QStringLiteral("LabelShowMode"));
    // The window starts in the tree view, so the link names the view it would lead to, not the one
    // on screen.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(modeLink)->text(QAccessible::Name), S("Switch to List View"));
}

TEST_F(GalleryWindowTest, TheNameEditorKeepsThePathShortAndRenamesOnlyWhenItMay)
{
    form.reset();
    Show(Nodes().ImagesNode);
    form->Views().SetTreeView(false);
    Show(FolderNode(Nodes().ImagesNode, "c:\\Nokia\\Images\\Holiday\\"));
    ASSERT_EQ(form->FilesRows->rowCount(), 2);
    // No rename command: no editing.
    form->RenameItem = nullptr;
    // Whether names can be edited is worked out here from the rename command, so the call has to
    // follow each change of RenameItem.
    form->UpdateNameEditing();
    EXPECT_EQ(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->editTriggers(), QAbstractItemView::NoEditTriggers);
    QStringList renamed;
    // Records each rename as "old>new". The list must stay empty to the end, because a rename
    // needs a connected phone.
    form->RenameItem = [&](TFileTreeItem *item, const QString &name) { renamed << item->GetName() + u'>' + name; };
    form->UpdateNameEditing();
    EXPECT_NE(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The editor is built directly on a grid cell, without opening it on screen, so each of its
    // answers can be asked for separately.
    TGalleryTreeEdit name(form.get(), FormControl<TGalleryFilesGrid>(*form, "FilesGrid"),
                          form->FilesRows->index(0, gcName));
    EXPECT_EQ(name.GetEditorClass(), TEditorClass::FilteredEdit);
    EXPECT_EQ(name.GetValue().toString(), S("ёлка.jpg"));
    // The full path may have 255 characters. The folder's path takes 24 of them, which leaves 231
    // for the name.
    EXPECT_EQ(name.GetMaxLength(), 255 - int(QStringLiteral("c:\\Nokia\\Images\\Holiday\\").size()));
    TGalleryTreeEdit size(form.get(), FormControl<TGalleryFilesGrid>(*form, "FilesGrid"),
                          form->FilesRows->index(0, gcSize));
    EXPECT_EQ(size.GetEditorClass(), TEditorClass::None);

    FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->Cells()->DefaultRowHeight = 20;
    // QRect's corner points are inclusive, so the cell runs from (10, 100) to (209, 140). The
    // editor's top moves down by 10, half of the 41 − 20 = 21 spare pixels in whole numbers. The
    // bottom stays and the right edge moves in by one.
    EXPECT_EQ(name.AdjustEditBounds(QRect(10, 100, 200, 41)), QRect(QPoint(10, 110), QPoint(208, 140)));

    // The phone is not connected: nothing is renamed, the row stays.
    name.SetValue(S("new.jpg"));
    // SetValue must stop before it calls the command, so the recorder sees nothing.
    EXPECT_TRUE(renamed.isEmpty());
    // Freed with the window, the editor does nothing.
    form.reset();
    // The editor object outlives the window here, so its methods have to notice that the form is
    // gone before they use it.
    EXPECT_EQ(name.GetEditorClass(), TEditorClass::None);
    name.SetValue(S("other.jpg"));
    EXPECT_TRUE(renamed.isEmpty());
}

TEST_F(GalleryWindowTest, TheCaptionLinkShowsWhileTheCaptionLeavesRoomForIt)
{
    Show(Nodes().ImagesNode);
    ASSERT_EQ(form->Views().Page(), 1);
    form->resize(1000, 700);
    // The links are worked out explicitly after the resize, so the result does not depend on when
    // the resize event is delivered.
    form->UpdateCaptionLinks();
    EXPECT_TRUE(FormControl<QLabel>(*form, "LabelShowMode")->isVisible());
    // The link for reading the whole gallery stays hidden while a single kind is shown.
    EXPECT_FALSE(FormControl<QLabel>(*form, "lbReadGallery")->isVisible());
    // A caption that runs into the link hides it.
    form->SetCaption(QString(400, QLatin1Char('W')));
    // 400 wide letters cannot fit into 300 pixels whatever the font, so the caption certainly
    // reaches the link.
    form->resize(300, 700);
    form->UpdateCaptionLinks();
    EXPECT_FALSE(FormControl<QLabel>(*form, "LabelShowMode")->isVisible());
}

TEST_F(GalleryWindowTest, AtASmallScreensSizeTheFolderTreeShowsEveryColumnWithoutSidewaysScrolling)
{
    Show(Nodes().ImagesNode);
    ASSERT_EQ(form->Views().Page(), 1);
    // The room a main window of 1,024 × 768 leaves its section window.
    form->resize(755, 700);
    // Lets pending resize and layout events run, since the columns are fitted to the new width on
    // their account.
    QApplication::processEvents();
    QTreeView *tree = FormControl<QTreeView>(*form, "FoldersTree");
    QHeaderView *header = tree->header();
    // The last column on screen is looked up by position, because columns can be moved and their
    // logical numbers need not follow the order shown.
    const int last = header->logicalIndex(header->count() - 1);
    ASSERT_FALSE(header->isSectionHidden(fcTotalSize));
    // Position plus width is the column's right edge. When it lies within the viewport there is
    // nothing to scroll to sideways.
    EXPECT_LE(header->sectionViewportPosition(fcTotalSize) + header->sectionSize(fcTotalSize),
              tree->viewport()->width());
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), tree->viewport()->width());
    // Room for the other columns must not be taken from the name column below the width its
    // caption needs.
    EXPECT_GE(header->sectionSize(fcName), header->sectionSizeHint(fcName));

    // The filled width is not kept as the user's; a width the user gives is.
    form.reset();
    Show(Nodes().ImagesNode);
    form->resize(755, 700);
    QApplication::processEvents();
    // The new window again lets the name column fill the free width, so the width computed in the
    // first window was not stored as a user's choice.
    EXPECT_TRUE(ColumnFillsView(FormControl<QTreeView>(*form, "FoldersTree"), fcName));
    // Resizing the section stands for the user dragging its edge. From then on the width is stored
    // and the column stops filling the view.
    FormControl<QTreeView>(*form, "FoldersTree")->header()->resizeSection(fcName, 222);
    form.reset();
    Show(Nodes().ImagesNode);
    EXPECT_EQ(FormControl<QTreeView>(*form, "FoldersTree")->header()->sectionSize(fcName), 222);
    EXPECT_FALSE(ColumnFillsView(FormControl<QTreeView>(*form, "FoldersTree"), fcName));
}

namespace {

// Stands in for the German language file's longer captions of the folder
// tree's columns.
class FolderCaptionsTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null string means "no translation here", and Qt then goes on to other translators and
        // finally the source text. Texts outside the folder model, and its name column, therefore
        // stay in English.
        if (QByteArray(context) != "TGalleryFoldersModel")
            return QString();
        const QByteArray source(sourceText);
        if (source == "Type")
            return QStringLiteral("Dateityp des Ordners");
        if (source == "Total Files")
            return QStringLiteral("Dateien gesamt");
        if (source == "Total Size")
            return QStringLiteral("Gesamtgröße");
        return QString();
    }
    // QTranslator reports itself empty when no file was loaded, and installTranslator returns
    // false for an empty translator. Without this override the assertion at installation would
    // fail.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST_F(GalleryWindowTest, TheFolderTreesColumnsShowTheirWholeCaptionsAndCellsInAnyLanguage)
{
    FolderCaptionsTranslator german;
    // Installed before the window exists, so the columns are measured with the longer captions
    // from the start.
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    Show(Nodes().ImagesNode);
    ASSERT_EQ(form->Views().Page(), 1);
    QApplication::processEvents();
    QTreeView *tree = FormControl<QTreeView>(*form, "FoldersTree");
    const QHeaderView *header = tree->header();
    for (int column : {fcType, fcTotalFiles, fcTotalSize}) {
        SCOPED_TRACE(column);
        // An empty caption would make the width checks below pass without proving anything.
        EXPECT_FALSE(form->FoldersRows->headerData(column, Qt::Horizontal).toString().isEmpty());
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
        // QTreeView redeclares sizeHintForColumn as protected, while it is public in
        // QAbstractItemView. Calling it through the base class makes it accessible and still runs
        // the tree's version.
        EXPECT_GE(header->sectionSize(column),
                  static_cast<const QAbstractItemView *>(tree)->sizeHintForColumn(column));
    }

    // A width the user gave stays as it is.
    FormControl<QTreeView>(*form, "FoldersTree")->header()->resizeSection(fcTotalFiles, 40);
    form.reset();
    Show(Nodes().ImagesNode);
    QApplication::processEvents();
    // The translator lives on this test's stack, so it is removed before it goes out of scope. The
    // new window has already measured its columns, and the stored 40 must have won over the width
    // the caption asks for.
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(FormControl<QTreeView>(*form, "FoldersTree")->header()->sectionSize(fcTotalFiles), 40);
}
