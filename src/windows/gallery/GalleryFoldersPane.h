#pragma once
// The folder page's tree pane as wide as its names need. The splitter gives
// the tree beside the folder's information only what is left after that
// panel, so a drive's name ("Local Disk (C:)") was cut on a small screen
// while the panel beside it stood half empty.

class QSplitter;
class QTreeView;

// Whenever the tree's rows change or the splitter is laid out, widens the
// first pane of `splitter` (which holds `tree`) to show every column of
// the tree with `nameColumn` whole, up to FoldersPaneShare of the splitter,
// or beyond it as far as the pane beside keeps the least it needs; never
// narrows it. Once the user has moved the splitter, the pane keeps
// the width they chose.
void FitFoldersPaneToNames(QSplitter *splitter, QTreeView *tree, int nameColumn);

// The most of the page the tree pane takes while the information beside it
// has room to spare for its texts and links.
inline constexpr double FoldersPaneShare = 0.65;
