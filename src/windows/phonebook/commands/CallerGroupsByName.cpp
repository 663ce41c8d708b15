/*
 * Rebuilds a contact's group list by looking up the name behind each old id and searching the
 * target's groups for it.
 */
#include "windows/phonebook/commands/CallerGroupsByName.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/model/PhonebookEntry.h"

void TakeGroupsByName(TSymbianPhonebookEntry &contact, const TGroupNameOf &nameOf,
                      const TSymbianCallerGroupList *target, QStringList &leftOut)
{
    // The ids are read out before the clearing, because the loop refills the same list.
    const QList<qint32> groups = contact.Groups.Values();
    contact.Groups.Clear();
    for (const qint32 id : groups) {
        const QString name = nameOf(id);
        if (name.isEmpty())
            continue;
        const TSymbianCallerGroup *same = nullptr;
        for (int i = 0; target && i < target->Count() && !same; ++i) {
            if (QString::compare(target->GetGroup(i)->Name(), name, Qt::CaseInsensitive) == 0)
                same = target->GetGroup(i);
        }
        if (same) {
            // Old groups named "Work" and "WORK" both match one target group, whose id goes in
            // once.
            if (contact.Groups.IndexOf(same->ID()) < 0)
                contact.Groups.Add(same->ID());
        } else if (!leftOut.contains(name)) {
            leftOut.append(name);
        }
    }
}
