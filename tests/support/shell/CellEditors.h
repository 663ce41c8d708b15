#pragma once
// The in-place editor a grid has open, wherever its delegate put it: over
// the grid, where a screen reader reaches it, or inside its viewport.

#include "shell/controls/TreeEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

// The editor of the grid's edit in progress, of type T; null when none is
// open. Serves the queue first: an editor is shown once the view asks.
template <class T>
T *OpenCellEditor(const QAbstractItemView &view)
{
    QApplication::processEvents();
    T *editor = nullptr;
    if (const auto *delegate = qobject_cast<const TTreeEditDelegate *>(view.itemDelegate()))
        editor = qobject_cast<T *>(delegate->OpenEditor());
    else
        editor = qobject_cast<T *>(view.indexWidget(view.currentIndex()));
    return editor;
}
