#pragma once
// The gallery's tool buttons and menu items, each named once: the table
// the window builds its toolbar and its popup menu from.

#include <QList>

struct TGalleryActionRow
{
    enum TPlace { ToolBar, Popup, Both };
    const char *Name;
    const char *Caption;
    const char *Hint;
    TPlace Place;
};

// In toolbar order, then the popup's own rows.
const QList<TGalleryActionRow> &GalleryActionRows();
