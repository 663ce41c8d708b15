// The view switch on its own: the link between tree and list moves the page
// and the wish for the tree and names where it leads, any item of the
// "Views" menu asks for the other view while the menu checks the one on
// show, and a zoom item is recorded, checked alone and told.

#include "windows/gallery/panes/GalleryViewSwitch.h"

#include <QAction>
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

TEST_F(GalleryViewSwitchTest, EitherViewsItemAsksForTheOtherViewAndTheMenuChecksTheViewOnShow)
{
    QSignalSpy asked(&views, &TGalleryViewSwitch::SwitchRequested);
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
    menu->actions()[0]->trigger();
    menu->actions()[1]->trigger();
    EXPECT_EQ(asked.size(), 2);
    // Switching is the window's: it carries the selection over.
    EXPECT_EQ(views.FilesView(), gfvDetails);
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
