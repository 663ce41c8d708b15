#pragma once
// Sizes a splitter's panes once the splitter has its real size.
//
// Sizes given while a window is still being built are taken against the
// splitter's size of that moment (its design size, or none yet) and later
// shared out by the splitter's stretch rules, which leaves one pane squeezed
// beside a wide other. A placed splitter asks its rule again for every size
// it takes until the user moves a handle: the panes keep their proportions
// as the window is shown and grows, and the user's own division is kept.

#include <QList>

#include <functional>

class QSplitter;

// Pane sizes for `total` pixels of panes (handles not counted).
using TSplitterRule = std::function<QList<int>(int total)>;

// Places `splitter` by `rule` whenever it is visible and resized, until a
// handle is moved. Placing it again replaces the rule.
void PlaceSplitter(QSplitter *splitter, TSplitterRule rule);

// Panes in proportion to `weights`.
TSplitterRule SplitterShares(const QList<int> &weights);

// The first pane `width` pixels (a width the user left, or the design's),
// but never more than `mostShare` of the total: the other pane takes the
// rest.
TSplitterRule SplitterFirstPane(int width, double mostShare);

// Whether `splitter`'s rule is still in force (no handle moved yet).
bool SplitterPlaced(const QSplitter *splitter);
