/*
 * Looks a value up in the phone's file tree; without a manager, a tree or a value it answers as
 * for a missing file.
 */
#include "contacts/model/PhonebookPhone.h"

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"

QString TFileManagerPhonebookPhone::FullPhonePath(const QString &value) const
{
    if (!Files || !Files->Root() || value.isEmpty())
        return QString();
    const TFileTreeItem *item = Files->FindItemOrByName(value, false);
    return item ? item->GetPath() : QString();
}
