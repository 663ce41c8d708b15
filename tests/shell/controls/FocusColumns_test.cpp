#include "shell/controls/FocusColumns.h"

#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

TEST(FocusColumns, AFocusOnAClosedColumnStaysInTheRowsOpenColumn)
{
    QStandardItemModel model(3, 5);
    QTreeView view;
    view.setModel(&model);
    LimitFocusColumns(&view, 2, 3);
    const struct {
        int row, column, expectedColumn;
    } moves[] = {
        {0, 0, 2}, // nothing open before: the first open column
        {1, 3, 3}, // open
        {2, 1, 3}, // the row moves, the column stays
        {0, 4, 3}, // past the last open column
        {1, 2, 2},
    };
    for (const auto &m : moves) {
        view.setCurrentIndex(model.index(m.row, m.column));
        EXPECT_EQ(view.currentIndex(), model.index(m.row, m.expectedColumn)) << m.row << "," << m.column;
    }
}
