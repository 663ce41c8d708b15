#pragma once
// The speed-dial panel's cell layout: which of the phone's speed-dial
// positions each cell of the panel stands for.

// The position (1 to 9, 0 for none) of the cell at `row` and `column` of a
// panel of `rowCount` rows and `columnCount` columns. Three columns show
// 1 to 9; four columns show 2 to 9, for the models that keep position 1 to
// themselves (the voice mailbox).
int SpeedDialOfCell(int row, int column, int rowCount, int columnCount);
