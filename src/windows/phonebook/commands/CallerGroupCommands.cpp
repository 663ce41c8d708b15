/*
 * Puts contacts into caller groups and takes them out, adds groups, and renames a group or gives
 * its members a ringing tone, keeping the contact grid and the phone tree in step. All of it works
 * on what the context shows at the moment: the phone, its contacts, the shown group and the
 * selected rows. AssignSelected leads to SetSelectedGroup, which hides the rows that StaysInView
 * no longer accepts. AddGroup and EditShownGroup first ask through AskParams and change nothing
 * without an answer. Group nodes in the tree hold a pointer to their group, by which GroupNode
 * finds them again.
 */
#include "windows/phonebook/commands/CallerGroupCommands.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/StrF.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QScopeGuard>

#include <algorithm>

// The question reads the shell, parent and phone when it is asked, not when this object is made.
// The context is held by reference and must outlive the object.
TCallerGroupCommands::TCallerGroupCommands(IPhonebookContext &context)
    : AskParams([&context](const TCallerGroupQuestion &question) {
          return AskCallerGroupParams(context.Shell(), context.DialogParent(), context.ShownPhone(), question);
      }),
      context_(context)
{
}

bool TCallerGroupCommands::KeepsCallerGroups(const IPhone *phone)
{
    // No phone at all counts as yes, so a caller must still handle a null phone itself.
    return !phone || !phone->IsWinCE();
}

// ---- assigning groups ---------------------------------------------------------------------

void TCallerGroupCommands::SetSelectedGroup(int groupId, bool join, bool replace)
{
    TPhonebookGridModel &rows = context_.GridRows();
    QList<int> visible = context_.SelectedRowIndexes();
    // Sorting puts the topmost selected row first, which the choice of the focus row below relies
    // on.
    std::sort(visible.begin(), visible.end());
    // Rows leave while the loop runs: it walks the rows themselves.
    QList<TPhonebookRow *> selected;
    for (const int one : std::as_const(visible)) {
        if (TPhonebookRow *row = rows.RowAt(one); row && row->Entry)
            selected.append(row);
    }
    // The focus goes to the row above the topmost selected one: with rows 2 and 5 selected, that
    // is row 1. It is looked up now because the indexes shift once rows leave.
    const TPhonebookRow *focusAfter = visible.isEmpty() ? nullptr : rows.RowAt(visible.first() - 1);
    if (!focusAfter)
        focusAfter = rows.RowAt(0);

    IShellHost &shell = context_.Shell();
    context_.BeginRowChanges();
    shell.DisableTreeEvents();
    bool rowsLeft = false;
    QList<const TPhonebookRow *> leaving;
    rows.BeginRowRemoval();
    {
        // The guard closes everything in the reverse order of opening, also when the loop throws.
        // The inner block ends before the focus moves, so that step meets a finished grid with
        // tree events back on.
        const auto end = qScopeGuard([&] {
            context_.UnselectRows(leaving);
            rows.EndRowRemoval();
            shell.EnableTreeEvents();
            context_.EndRowChanges();
        });
        for (TPhonebookRow *row : std::as_const(selected)) {
            TSymbianPhonebookEntry *contact = row->Entry;
            // An ID of -1 stands for no group and empties the set whatever the other arguments.
            // For a contact in groups 2 and 5, joining 7 gives 2, 5 and 7; joining 7 with replace
            // gives 7 alone; leaving 5 gives 2.
            if (replace || groupId == -1)
                contact->Groups.Clear();
            if (groupId != -1) {
                if (join)
                    contact->Groups.AddUnique(groupId);
                else
                    contact->Groups.Remove(groupId);
            }
            contact->Changed = true;
            // This must come after the groups are changed, since the answer depends on the new
            // set.
            if (StaysInView(*contact)) {
                rows.EntryChanged(contact);
                continue;
            }
            leaving.append(row);
            // Row 0 can be both the fallback and a selected row. If it leaves, the pointer is
            // dropped so that the focus goes to whatever is first afterwards.
            if (row == focusAfter)
                focusAfter = nullptr;
            rows.HideRow(row);
            rowsLeft = true;
        }
    }

    if (rowsLeft) {
        try {
            context_.FocusGridRow(focusAfter ? focusAfter : rows.RowAt(0));
        } catch (...) {
            // Where the focus lands is no reason to undo the groups set.
        }
    }
    context_.RepaintRows();
    context_.UpdateCommands();
    context_.UpdateCounts();
    RepaintPhoneNode();
}

void TCallerGroupCommands::AssignSelected(int groupId, bool join)
{
    // A cell edit is dropped first, as its row may leave the grid.
    context_.CancelCellEdit();
    SetSelectedGroup(groupId, join, false);
}

bool TCallerGroupCommands::StaysInView(const TSymbianPhonebookEntry &contact) const
{
    // While group 3 is shown, a contact whose groups go from 3 and 4 to just 4 has to leave. The
    // assorted view works the other way round and keeps only contacts without a group.
    if (const TSymbianCallerGroup *shown = context_.ShownCallerGroup();
        shown && contact.Groups.IndexOf(shown->ID()) < 0)
        return false;
    return !(context_.AssortedShown() && contact.Groups.Count() > 0);
}

// ---- the groups themselves --------------------------------------------------------------

void TCallerGroupCommands::AddGroup()
{
    if (!KeepsCallerGroups(context_.ShownPhone()))
        return;
    TCallerGroupQuestion question;
    question.NewGroup = true;
    const std::optional<TCallerGroupAnswer> answer = AskParams(question);
    if (!answer)
        return;
    const QString name = TrimControlsW(answer->Name);
    IContactsService *contacts = context_.ShownContacts();
    // The name is tested after trimming, so one that trims to nothing adds no group.
    if (name.isEmpty() || !contacts)
        return;

    TSymbianCallerGroupList &groups = contacts->CallerGroupList();
    // The list would merge a second group of that name into the first (or
    // free the first), leaving the tree a node too many or one without its
    // group.
    if (groups.IndexOfName(name) >= 0)
        return;
    const int index = groups.NewGroup(0, name, true);
    if (index >= 0) {
        TSymbianCallerGroup *group = groups.GetGroup(index);
        // The phone does not have it until the groups are written.
        group->SetChanged(true);
        const IPhone *phone = context_.ShownPhone();
        // Without a phonebook node the group is still added, just with no node in the tree.
        if (TTreeNode *phonebook = phone ? phone->Nodes().PhonebookNode : nullptr) {
            TNodeTree &tree = context_.Shell().Tree().Nodes();
            tree.BeginUpdate();
            // The guard ends the update with this block, before SortGroupNodes runs.
            const auto end = qScopeGuard([&tree] { tree.EndUpdate(); });
            TTreeNode *node = tree.AddChild(phonebook);
            if (TNodeData *record = tree.GetNodeData(node)) {
                record->Caption = name;
                record->Kind = nkCallerGroup;
                // GroupNode compares this pointer. The caption is a separate copy of the name,
                // which is why a rename has to set both.
                record->Data = TNodeObject::Of(group);
            }
        }
        SortGroupNodes();
    }
    RepaintPhoneNode();
    context_.CallerGroupsChanged();
    context_.UpdateCommands();
}

void TCallerGroupCommands::EditShownGroup(bool ringtoneFocused)
{
    const TSymbianCallerGroup *group = context_.ShownCallerGroup();
    if (!group)
        return;
    const std::optional<TCallerGroupAnswer> answer =
        AskParams({.GroupName = group->Name(), .RingtoneFocused = ringtoneFocused});
    if (!answer)
        return;
    const QString name = TrimControlsW(answer->Name);
    // An empty name or tone means leave it as it is, so either can be changed alone.
    if (!name.isEmpty() || !answer->Ringtone.isEmpty())
        ApplyToShownGroup(name, answer->Ringtone);
    context_.UpdateCommands();
}

void TCallerGroupCommands::ApplyToShownGroup(const QString &name, const QString &ringtone)
{
    // The group is fetched anew, because the shown one may have changed while the question was
    // open.
    TSymbianCallerGroup *group = context_.ShownCallerGroup();
    if (!group)
        return;
    if (!name.isEmpty() && name != group->Name()) {
        group->SetName(name);
        if (TTreeNode *node = GroupNode(group)) {
            TNodeTree &tree = context_.Shell().Tree().Nodes();
            if (TNodeData *record = tree.GetNodeData(node))
                record->Caption = name;
            tree.InvalidateNode(node);
            SortGroupNodes();
            RepaintPhoneNode();
        }
        context_.CallerGroupsChanged();
    }
    IContactsService *contacts = context_.ShownContacts();
    if (!ringtone.isEmpty() && contacts) {
        TPhonebookGridModel &rows = context_.GridRows();
        // Every member takes the tone, also those the location filter or
        // the hidden deleted contacts keep out of the grid.
        const TSymbianPhonebook &book = contacts->Contacts();
        {
            // The braces end this object before the row height is updated and the rows are
            // repainted.
            const TPhonebookRowChanges changes(rows);
            for (int i = 0; i < book.Count(); ++i) {
                TSymbianPhonebookEntry *contact = book.GetEntry(i);
                if (contact && contact->Groups.IndexOf(group->ID()) >= 0) {
                    contact->SetRingtone(ringtone);
                    rows.EntryChanged(contact);
                }
            }
        }
        rows.UpdateRowHeight();
        context_.RepaintRows();
        RepaintPhoneNode();
    }
}

// ---- what others ask --------------------------------------------------------------------

int TCallerGroupCommands::ShownGroupID(const IPhonebookContext &context)
{
    const TSymbianCallerGroup *group = context.ShownCallerGroup();
    // SetSelectedGroup reads -1 as the order to clear all groups, so test for it before passing
    // this result on.
    return group ? group->ID() : -1;
}

QString TCallerGroupCommands::GroupNames(const IPhonebookContext &context, const TSymbianPhonebookEntry *entry)
{
    const IContactsService *contacts = context.ShownContacts();
    if (!entry || !contacts)
        return {};
    const TSymbianCallerGroupList &groups = contacts->CallerGroupList();
    QStringList names;
    for (const qint32 id : entry->Groups.Values()) {
        const int index = groups.IndexOfID(id);
        // IDs without a group in the list and groups with an empty name are left out. The names
        // follow the order of the contact's own IDs.
        if (index >= 0 && !groups.GetGroup(index)->Name().isEmpty())
            names << groups.GetGroup(index)->Name();
    }
    return names.join(QStringLiteral(", "));
}

// ---- the phone tree ---------------------------------------------------------------------

TTreeNode *TCallerGroupCommands::GroupNode(const TSymbianCallerGroup *group) const
{
    const IPhone *phone = context_.ShownPhone();
    if (!phone)
        return nullptr;
    const TNodeTree &tree = context_.Shell().Tree().Nodes();
    TTreeNode *phonebook = phone->Nodes().PhonebookNode;
    // Only direct children of the phonebook node are searched, which is where AddGroup puts group
    // nodes.
    for (TTreeNode *node = phonebook ? tree.GetFirstChild(phonebook) : nullptr; node;
         node = tree.GetNextSibling(node)) {
        const TNodeData *record = tree.GetNodeData(static_cast<const TTreeNode *>(node));
        if (record && record->Kind == nkCallerGroup && record->Data.As<TSymbianCallerGroup>() == group)
            return node;
    }
    return nullptr;
}

void TCallerGroupCommands::RepaintPhoneNode() const
{
    if (const IPhone *phone = context_.ShownPhone())
        context_.Shell().Tree().Nodes().InvalidateNode(phone->Nodes().PhoneNode);
}

void TCallerGroupCommands::SortGroupNodes() const
{
    // The call names the phonebook node because the group nodes sit directly under it.
    if (const IPhone *phone = context_.ShownPhone())
        context_.Shell().Tree().PhoneTreeStructureChange(phone->Nodes().PhonebookNode);
}
