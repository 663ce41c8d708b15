#pragma once
// ICallerGroupNodes: what the contacts service answers about the caller
// group nodes it puts below the phonebook node, found through
// IPhone::Service<T>(). The phone's own subtree builds those nodes, so the
// interface lives with the phone. A phone without a contacts service has no
// groups and nothing changed in them.

#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"

#include <QList>
#include <QString>

#include <optional>

// A node a service puts below its section node: its caption and the object
// it stands for.
struct TServiceNode
{
    QString Caption;
    TNodeObject Data;
};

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

    // The caller groups, in any order (the phone sorts them by name); none
    // for a service that keeps no groups.
    virtual QList<TServiceNode> CallerGroupNodes() const { return {}; }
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
