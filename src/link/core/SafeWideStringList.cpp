// TSafeWideStringList: a wide string list tolerant of a bad index on delete.

#include "link/core/SafeWideStringList.h"

void TSafeWideStringList::Delete(qsizetype index)
{
    if (index >= 0 && index < size())
        removeAt(index);
}
