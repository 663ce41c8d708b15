#include "shell/controls/SelectedRowFlags.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>

#include <gtest/gtest.h>

TEST(SelectedRowFlags, ARowCountsOnceHoweverItIsSelectedAndOnlyRowsOfTheCountAreFlagged)
{
    QStandardItemModel model(6, 3);
    QItemSelectionModel selection(&model);
    // Two cells of row 1, and rows 1 to 3 again as one range; row 5 lies past
    // the count asked for.
    selection.select(model.index(1, 0), QItemSelectionModel::Select);
    selection.select(model.index(1, 2), QItemSelectionModel::Select);
    selection.select(QItemSelection(model.index(1, 1), model.index(3, 1)), QItemSelectionModel::Select);
    selection.select(model.index(5, 0), QItemSelectionModel::Select);
    int count = -1;
    EXPECT_EQ(SelectedRowFlags(&selection, 5, &count), (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(count, 3);

    EXPECT_EQ(SelectedRowFlags(nullptr, 2, &count), (std::vector<bool>{false, false}));
    EXPECT_EQ(count, 0);
}
