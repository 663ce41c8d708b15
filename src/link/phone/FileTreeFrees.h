#pragma once
// The file tree's notice of freed items: how many TFileTreeItems have been
// freed so far. A holder of item pointers (a window's rows) that finds the
// count unchanged knows its pointers still stand; otherwise it looks its
// items up again by path. A rescan may free items inside any wait.

#include <QtGlobal>

quint64 FileTreeItemsFreed();
