// The Files page's rows and their order, which both views show: how a
// header click, a sort menu choice and the Sort button move the order, and
// that every change is told and sorts the rows.

#include "windows/gallery/panes/GalleryFileList.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

enum class TFileListChange { Header, Menu, Name };

struct TFileListCase
{
    int Column, Direction;
    TFileListChange Change;
    int Clicked;
    int WantColumn, WantDirection;
    bool Sorts;
};

} // namespace

TEST(GalleryFileList, HeaderMenuAndSortButtonMoveTheOrderEachByItsRule)
{
    const TFileListCase cases[] = {
        // The same column turns round, another keeps the direction.
        {gcName, 1, TFileListChange::Header, gcName, gcName, 0, true},
        {gcName, 0, TFileListChange::Header, gcName, gcName, 1, true},
        {gcName, 0, TFileListChange::Header, gcSize, gcSize, 0, true},
        // The menu: the same column turns round, another starts descending.
        {gcName, 1, TFileListChange::Menu, gcName, gcName, 0, true},
        {gcSize, 0, TFileListChange::Menu, gcDate, gcDate, 1, true},
        // The Sort button: names descending; from names ascending the rows
        // are sorted again as they stand.
        {gcName, 1, TFileListChange::Name, 0, gcName, 1, false},
        {gcSize, 0, TFileListChange::Name, 0, gcName, 1, true},
        {gcSize, 1, TFileListChange::Name, 0, gcName, 1, true},
        {gcName, 0, TFileListChange::Name, 0, gcName, 0, true},
    };
    for (const TFileListCase &c : cases) {
        TGalleryFileList list;
        list.SetOrder(c.Column, c.Direction);
        QSignalSpy told(&list, &TGalleryFileList::OrderChanged);
        QSignalSpy sorted(list.Rows(), &QAbstractItemModel::layoutChanged);
        switch (c.Change) {
        case TFileListChange::Header: list.SortByHeader(c.Clicked); break;
        case TFileListChange::Menu: list.SortByMenu(c.Clicked); break;
        case TFileListChange::Name: list.SortByName(); break;
        }
        const auto name = [&] { return std::to_string(c.Column) + "/" + std::to_string(c.Direction); };
        EXPECT_EQ(list.SortColumn(), c.WantColumn) << name();
        EXPECT_EQ(list.SortDirection(), c.WantDirection) << name();
        EXPECT_EQ(sorted.size(), c.Sorts ? 1 : 0) << name();
        ASSERT_EQ(told.size(), c.Sorts ? 1 : 0) << name();
        if (c.Sorts) {
            EXPECT_EQ(told.first().at(0).toInt(), c.WantColumn) << name();
            EXPECT_EQ(told.first().at(1).toInt(), c.WantDirection) << name();
        }
    }
}

TEST(GalleryFileList, TheStoredOrderIsToldWithoutASort)
{
    TGalleryFileList list;
    EXPECT_EQ(list.SortColumn(), int(gcName));
    EXPECT_EQ(list.SortDirection(), 1);
    QSignalSpy told(&list, &TGalleryFileList::OrderChanged);
    QSignalSpy sorted(list.Rows(), &QAbstractItemModel::layoutChanged);
    list.SetOrder(gcDate, 0);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().at(0).toInt(), int(gcDate));
    EXPECT_EQ(told.first().at(1).toInt(), 0);
    EXPECT_EQ(sorted.size(), 0);
}
