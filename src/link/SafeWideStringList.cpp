// TSafeWideStringList: a wide string list tolerant of a bad index on delete.

#include "SafeWideStringList.h"

void TSafeWideStringList::Delete(qsizetype index)
{
    if (index >= 0 && index < size())
        removeAt(index);
}
