#pragma once
// A contact that goes to another phone carries the caller-group ids of the
// phone it came from; on the other phone the same ids name other groups, or
// none. The names are what the two phones share: each group becomes the
// other phone's group of the same name (compared as the write binds groups,
// ignoring case).

#include <QStringList>

#include <functional>

class TSymbianCallerGroupList;
class TSymbianPhonebookEntry;

// The name the contact's own phone gives a group id; empty for an id it
// does not list.
using TGroupNameOf = std::function<QString(qint32 id)>;

// Replaces the contact's groups by the target's groups of the same names.
// An id without a name is dropped; a name the target has not is left out,
// and added to `leftOut` once.
void TakeGroupsByName(TSymbianPhonebookEntry &contact, const TGroupNameOf &nameOf,
                      const TSymbianCallerGroupList *target, QStringList &leftOut);
