#pragma once
// ICallerGroupNodes: what the contacts service answers about the caller
// group nodes it puts below the phonebook node, found through
// IPhone::Service<T>(). A phone without a contacts service has no groups
// and nothing changed in them. Beside it, the view the contacts window takes
// from a node of its section.

#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"

#include <optional>

// A caller group a node shows.
struct TCallerGroupFacts
{
    int Number = 0;
    bool Changed = false;
};

class ICallerGroupNodes
{
public:
    // The group number of the contacts in no group.
    static constexpr int NoGroup = -32000;

    virtual ~ICallerGroupNodes() = default;

    // The group a node's object stands for; none for another object.
    virtual std::optional<TCallerGroupFacts> GetCallerGroup(const TNodeObject &object) const = 0;
    virtual bool CallerGroupsModified() const = 0;
    // Contacts have changes the phone has not got yet.
    virtual bool ContactsModified() const = 0;
    // Some changed, deleted or speed-dial contact is in the group (NoGroup:
    // in no group).
    virtual bool IsGroupInUse(int group) const = 0;
};

// The group a node's object stands for on `phone`; none for another object
// or a phone without a contacts service.
inline std::optional<TCallerGroupFacts> GetCallerGroup(const IPhone &phone, const TNodeObject &object)
{
    const ICallerGroupNodes *groups = phone.Service<ICallerGroupNodes>();
    return groups ? groups->GetCallerGroup(object) : std::nullopt;
}

// What the contacts window shows for a node of the phonebook section.
struct TPhonebookView
{
    // The object of the caller group shown; null for all contacts.
    TNodeObject GroupFilter;
    // Only the contacts in no group.
    bool AssortedView = false;
};

// The view of `node` on `phone`; the defaults for the phonebook node, its
// "Deleted items" node and any node outside the section.
TPhonebookView PhonebookViewOf(const IPhone &phone, const TTreeNode *node);
