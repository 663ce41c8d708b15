// The picture viewer's scroll bar.

#include "shell/controls/ANScrollBar.h"

// The accessible name is chosen once, from the constructor's orientation; a later setOrientation()
// leaves it unchanged.
TANScrollBar::TANScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    setAccessibleName(orientation == Qt::Horizontal ? tr("Horizontal scroll bar") : tr("Vertical scroll bar"));
}
