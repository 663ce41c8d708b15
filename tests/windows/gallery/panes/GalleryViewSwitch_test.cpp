// The view switch on its own: the link between tree and list moves the page
// and the wish for the tree and names where it leads, any item of the
// "Views" menu switches to the other view while the menu checks the one on
// show, a switch carries the selection and the focused file from one view
// of the Files page to the other, and a zoom item is recorded, checked
// alone and told.

#include "windows/gallery/panes/GalleryFileList.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "windows/gallery/panes/GalleryThumbsPane.h"
#include "windows/gallery/panes/GalleryViewSwitch.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class GalleryViewSwitchTest : public ::testing::Test
{
protected:
    GalleryViewSwitchTest() { views.SetTreeListLink(link); }

    void ClickLink() { Q_EMIT link->linkActivated(QStringLiteral("#")); }

    QWidget window;
    QLabel *link = new QLabel(&window);
    TGalleryViewSwitch views{&window};
};

TEST_F(GalleryViewSwitchTest, TheLinkMovesBetweenTreeAndListAndNamesWhereItLeads)
{
    QSignalSpy toggled(&views, &TGalleryViewSwitch::TreeAndListToggled);
    views.SetPage(gpFolderTree);
    EXPECT_EQ(link->accessibleName(), QStringLiteral("Switch to List View"));

    ClickLink();
    EXPECT_EQ(views.Page(), gpFiles);
    EXPECT_FALSE(views.TreeView());
    EXPECT_EQ(link->accessibleName(), QStringLiteral("Switch to Tree View"));
    EXPECT_TRUE(link->text().contains(QStringLiteral("Switch to Tree View")));

    ClickLink();
    EXPECT_EQ(views.Page(), gpFolderTree);
    EXPECT_TRUE(views.TreeView());
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_EQ(toggled[0][0].toInt(), gpFiles);
    EXPECT_EQ(toggled[1][0].toInt(), gpFolderTree);
}

TEST_F(GalleryViewSwitchTest, EitherViewsItemSwitchesToTheOtherViewAndTheMenuChecksTheViewOnShow)
{
    QSignalSpy switched(&views, &TGalleryViewSwitch::FilesViewSwitched);
    QMenu *menu = views.ViewsMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Details"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Thumbnails"));
    for (int shown : {gfvThumbnails, gfvDetails}) {
        views.SetFilesView(shown);
        Q_EMIT menu->aboutToShow();
        for (int item = 0; item < 2; ++item)
            EXPECT_EQ(menu->actions()[item]->isChecked(), item == shown) << shown << " " << item;
    }
    // Whichever item: the other view.
    menu->actions()[0]->trigger();
    EXPECT_EQ(views.FilesView(), gfvThumbnails);
    menu->actions()[0]->trigger();
    EXPECT_EQ(views.FilesView(), gfvDetails);
    ASSERT_EQ(switched.size(), 2);
    EXPECT_EQ(switched[0][0].toInt(), gfvThumbnails);
    EXPECT_EQ(switched[1][0].toInt(), gfvDetails);
}

TEST_F(GalleryViewSwitchTest, ASwitchCarriesTheSelectionAndTheFocusedFileToTheOtherView)
{
    TGalleryFileList list;
    QVector<TFileRec> files(5);
    for (int row = 0; row < files.size(); ++row)
        files[row].Path = QStringLiteral("c:\\Images\\p%1.jpg").arg(row);
    list.Rows()->SetRows(std::move(files));
    TGalleryFilesModel &rows = *list.Rows();
    auto *details = new TGalleryFilesPane(&window);
    auto *thumbs = new TGalleryThumbsPane(&window);
    details->SetList(&list);
    thumbs->SetList(&list);
    views.SetFilesPanes(&rows, details, thumbs);
    // The window shows the page again: the grid selects what it is handed
    // as it fills.
    QStringList handedToTheGrid;
    QObject::connect(&views, &TGalleryViewSwitch::FilesViewSwitched, [&](int view) {
        if (view == gfvDetails)
            handedToTheGrid = views.CarriedSelection();
    });

    QItemSelectionModel *grid = details->Grid()->selectionModel();
    grid->select(rows.index(1, gcName), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->setCurrentIndex(rows.index(3, gcName), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    views.SwitchFilesView();
    ASSERT_EQ(views.FilesView(), gfvThumbnails);
    EXPECT_EQ(thumbs->SelectedRows(), (QList<int>{1, 3}));
    EXPECT_EQ(thumbs->List()->currentIndex().row(), 3);

    QItemSelectionModel *items = thumbs->List()->selectionModel();
    items->select(rows.index(0, gcName), QItemSelectionModel::Select);
    views.SwitchFilesView();
    ASSERT_EQ(views.FilesView(), gfvDetails);
    // The focused item first, then the rest of the selection.
    ASSERT_EQ(handedToTheGrid.size(), 3);
    EXPECT_EQ(handedToTheGrid.first(), rows.Row(3)->Path);
    QStringList rest = handedToTheGrid.mid(1);
    rest.sort();
    EXPECT_EQ(rest, (QStringList{rows.Row(0)->Path, rows.Row(1)->Path}));
    EXPECT_TRUE(views.CarriedSelection().isEmpty());
}

TEST_F(GalleryViewSwitchTest, AZoomItemIsRecordedCheckedAloneAndTold)
{
    QSignalSpy changed(&views, &TGalleryViewSwitch::ZoomChanged);
    EXPECT_FALSE(views.ZoomButton()->isVisible());
    ASSERT_EQ(views.ZoomButton()->menu(), views.ZoomMenu());
    EXPECT_EQ(views.ZoomMenu()->objectName(), QStringLiteral("ZoomMenu"));
    QAction *fifty = nullptr;
    for (QAction *item : views.ZoomMenu()->actions())
        if (item->data().toInt() == 50)
            fifty = item;
    ASSERT_NE(fifty, nullptr);

    fifty->trigger();

    EXPECT_EQ(views.ZoomPercent(), 50);
    for (QAction *item : views.ZoomMenu()->actions())
        EXPECT_EQ(item->isChecked(), item == fifty) << item->text().toStdString();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 50);
}

} // namespace
