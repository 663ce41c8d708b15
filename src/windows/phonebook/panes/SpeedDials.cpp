/*
 * Numbers a panel's cells by its shape: the last row starts at 7 with three columns and at 6 with
 * four.
 */
#include "windows/phonebook/panes/SpeedDials.h"

int SpeedDialOfCell(int row, int column, int rowCount, int columnCount)
{
    const bool first = row == 0;
    const bool last = !first && row == rowCount - 1;
    if (first || last) {
        switch (columnCount) {
        case 3:
            return column + (first ? 1 : 7);
        case 4:
            return column + (first ? 2 : 6);
        default:
            return column;
        }
    }
    return column + 4;
}
