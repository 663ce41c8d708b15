#pragma once
// TCallerGroupCommands, the contacts window's caller-group commands: putting
// the selected contacts into a group or taking them out (the context menu's
// "Assign to caller group", or a drop on a group's node in the phone tree),
// adding a group, and renaming the group shown or giving its members a
// ringing tone. Everything changes in memory only; the next write of the
// contacts or of the caller groups takes it to the phone. The commands work
// through IPhonebookContext alone, so the window only forwards its menu
// items and toolbar buttons here.

#include "windows/phonebook/dialogs/CGParams.h"

#include <QString>

#include <functional>
#include <optional>

class IPhone;
class IPhonebookContext;
class TSymbianCallerGroup;
class TSymbianPhonebookEntry;
class TTreeNode;

class TCallerGroupCommands
{
public:
    // `context` must outlive the commands.
    explicit TCallerGroupCommands(IPhonebookContext &context);

    // Asks for a group's name and tone; nothing when the window went away
    // meanwhile. The group's dialog unless a test puts another answer here.
    std::function<std::optional<TCallerGroupAnswer>(const TCallerGroupQuestion &)> AskParams;

    // A phone keeps caller groups of its own unless it is a mobile-device
    // one; without a phone nothing says it does not.
    static bool KeepsCallerGroups(const IPhone *phone);

    // The selected contacts join group `groupId` (`join`) or leave it;
    // `replace` first empties their groups, and -1 ("No caller group") only
    // empties them. Rows that no longer belong to the node shown leave the
    // grid, and the row before them takes the focus.
    void SetSelectedGroup(int groupId, bool join, bool replace);
    // A group item of "Assign to caller group": its tick as it stands after
    // the click says join or leave. A cell being edited is left unapplied.
    void AssignSelected(int groupId, bool join);

    // Asks for a name; a new one becomes a group for the phone (not on it
    // until the groups are written), with its node below the phone's
    // "Phonebook" node and its item in the menus. A name the phone's groups
    // have already adds nothing.
    void AddGroup();
    // The group shown, in its dialog opened at its name or at the ringing
    // tone; nothing without a group shown.
    void EditShownGroup(bool ringtoneFocused);
    // An empty name or tone changes nothing of the group shown. The tone
    // goes to every member, shown or not; the group's own stays, being the
    // phone's to tell.
    void ApplyToShownGroup(const QString &name, const QString &ringtone);

    // The identifier of the group shown, -1 without one.
    static int ShownGroupID(const IPhonebookContext &context);
    // The names of the contact's groups the phone lists, in the contact's
    // order, separated by ", " (nameless and unknown groups left out).
    static QString GroupNames(const IPhonebookContext &context, const TSymbianPhonebookEntry *entry);

private:
    // The contact still belongs to the node the window shows.
    bool StaysInView(const TSymbianPhonebookEntry &contact) const;
    // The tree's node for the group below the phone's "Phonebook" node;
    // null when there is none.
    TTreeNode *GroupNode(const TSymbianCallerGroup *group) const;
    // The phone's node repaints its change mark.
    void RepaintPhoneNode() const;
    // The caller groups below the phone's "Phonebook" node go back in order.
    void SortGroupNodes() const;

    IPhonebookContext &context_;
};
