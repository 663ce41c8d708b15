#pragma once
// TSafeWideStringList: a wide string list whose Delete ignores an index
// outside the list instead of failing; otherwise a plain QStringList. Menus
// built from changing data delete by remembered positions that may be gone.

#include <QStringList>

class TSafeWideStringList : public QStringList
{
public:
    using QStringList::QStringList;

    int Count() const { return int(size()); }
    // Removes the entry at index; nothing happens for an index outside 0..Count-1.
    void Delete(qsizetype index);
};
