/*
 * Maps priority indexes to radio button ids; setting an index without a button leaves the
 * selection alone.
 */
#include "windows/calendaredit/TaskEditorDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>

int TTaskEditorDialog::PriorityIndex() const
{
    return PriorityGroup->checkedId();
}

void TTaskEditorDialog::SetPriorityIndex(int index)
{
    if (QAbstractButton *button = PriorityGroup->button(index))
        button->setChecked(true);
}
