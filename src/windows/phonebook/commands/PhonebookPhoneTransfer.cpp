/*
 * Copies the selected contacts of the window into another phone's local contacts, and for a move
 * deletes them here afterwards. The public commands end in one shared routine, which loads the
 * target's contacts, clones each selected contact, maps its caller groups by name and hands it to
 * the target. Groups the target lacks are gathered in leftOutGroups_, which is cleared at the
 * start of each run and read by WithLeftOutGroups afterwards, so the message must be built after
 * the copying and before the next run.
 */
#include "windows/phonebook/commands/PhonebookPhoneTransfer.h"

#include "contacts/CallerGroupNodes.h"
#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/phone/Phone.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/commands/CallerGroupsByName.h"
#include "windows/phonebook/PhonebookFailures.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/PhonebookTr.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

// The target's contacts from its cache folder, unless they are in memory
// already: a copy must merge with what the phone holds, not stand beside it.
void LoadTargetContacts(IShellHost &host, IPhone *target)
{
    // A failure is only logged, and the copy goes on with whatever contacts of the target are in
    // memory.
    try {
        host.Tree().LoadPhoneDataFromDisk(target);
    } catch (...) {
        LogFailure("CopySelectedToPhone - LoadPhoneDataFromDisk");
    }
}

// The copy's caller groups are the ids of the phone it came from: on the
// target, each is the group of the same name there.
void TakeTargetGroups(TSymbianPhonebookEntry &copy, const TSymbianCallerGroupList *from,
                      const TSymbianCallerGroupList *to, QStringList &leftOut)
{
    // Within one list the ids already mean the same groups. This also covers two missing lists.
    if (from == to)
        return;
    TakeGroupsByName(
        copy,
        [from](qint32 id) {
            // An id without a group in the source list, or no source list at all, gives an empty
            // name.
            const int at = from ? from->IndexOfID(id) : -1;
            return at < 0 ? QString() : from->GetGroup(at)->Name();
        },
        to, leftOut);
}

QString TransferredText(int count, bool moved)
{
    if (count == 1)
        return moved ? PhonebookTexts::tr("One entry was moved") : PhonebookTexts::tr("One entry was copied");
    return (moved ? PhonebookTexts::tr("%1 entries were moved") : PhonebookTexts::tr("%1 entries were copied"))
        .arg(count);
}

} // namespace

TPhonebookPhoneTransfer::TPhonebookPhoneTransfer(IPhonebookContext &context) : context_(context)
{
}

int TPhonebookPhoneTransfer::CopySelectedToPhone(IPhone *target, const TNodeObject &targetData)
{
    if (!target)
        return 0;
    const QPointer<QWidget> window(context_.DialogParent());
    // Only a group still listed by the target counts; any other node of the
    // phone takes the copies without a group.
    const TSymbianCallerGroup *group = nullptr;
    // The node may refer to a group that has since been removed, so the target is asked first and
    // the pointer is taken from the node only after it agrees. An exception leaves `group` null
    // and the copies go in without one.
    try {
        if (GetCallerGroup(*target, targetData))
            group = targetData.As<TSymbianCallerGroup>();
    } catch (...) {
        LogFailure("CopySelectedToPhone - GetCallerGroup");
    }
    const int count = CopySelectedToPhone(target, group);
    // This way in shows a box only when groups were left out and otherwise leaves the count to its
    // caller.
    if (window && !leftOutGroups_.isEmpty())
        context_.Shell().ShowMessageBox(QMessageBox::Information, WithLeftOutGroups(QString()), QMessageBox::Ok);
    return count;
}

QString TPhonebookPhoneTransfer::WithLeftOutGroups(const QString &text) const
{
    if (leftOutGroups_.isEmpty())
        return text;
    const QString told = PhonebookTexts::tr("The other phone has no caller group named %1: the copies were left out "
                                            "of it. Make the group there and put them in it if you want.")
                             .arg(leftOutGroups_.join(QStringLiteral(", ")));
    // The counting texts have no full stop, so one is added: "3 entries were copied" becomes "3
    // entries were copied." with the notice on the next line.
    return text.isEmpty() ? told : text + QStringLiteral(".\n") + told;
}

int TPhonebookPhoneTransfer::CopySelectedToPhone(IPhone *target, const TSymbianCallerGroup *group)
{
    if (!target)
        return 0;
    leftOutGroups_.clear();
    LoadTargetContacts(context_.Shell(), target);
    TPhoneService *service = target->Service(TPhoneServiceRole::Contacts);
    // Null when the target has no such service or one of another type. Nothing is copied then and
    // the count stays 0.
    auto *contacts = dynamic_cast<TSymbianPhonebook *>(service);
    const IContactsService *shown = context_.ShownContacts();
    const TSymbianCallerGroupList *from = shown ? shown->Contacts().CallerGroups() : nullptr;
    int count = 0;
    if (contacts) {
        for (const int visible : context_.SelectedRowIndexes()) {
            const TPhonebookRow *row = context_.GridRows().RowAt(visible);
            const TSymbianPhonebookEntry *selected = row ? row->Entry : nullptr;
            if (!selected || selected->Deleted)
                continue;
            auto copy = std::make_unique<TSymbianPhonebookEntry>();
            // Writing the contact to text and reading it back gives an entry of its own, so
            // changes made for the target do not reach the selected contact.
            copy->LoadFromString(selected->SaveToString());
            copy->PreviousStorage = 3;
            // Must come before the entry is handed over: until then its group ids are those of the
            // source phone, where the same number can belong to a different group.
            TakeTargetGroups(*copy, from, contacts->CallerGroups(), leftOutGroups_);
            TSymbianPhonebookEntry *added = contacts->AddForeignEntry(std::move(copy));
            if (!added)
                continue;
            if (group) {
                try {
                    // A contact already in the group is neither added twice nor marked as changed.
                    // A failure here costs only the membership, and the copy still counts.
                    if (added->Groups.IndexOf(group->ID()) < 0) {
                        added->Groups.Add(group->ID());
                        added->Changed = true;
                    }
                } catch (...) {
                    LogFailure("CopySelectedToPhone - group");
                }
            }
            ++count;
        }
    }
    context_.UpdateCommands();
    try {
        target->UpdatePhoneTree(TTreeChange::Of(service));
    } catch (...) {
        LogFailure("CopySelectedToPhone - UpdatePhoneTree");
    }
    return count;
}

void TPhonebookPhoneTransfer::CopyToPhone(IPhone *target)
{
    if (!target)
        return;
    // The cast selects the overload that takes a caller group, with null for none. That overload
    // shows no box itself, so the left-out groups are told once, together with the count.
    const int count = CopySelectedToPhone(target, static_cast<const TSymbianCallerGroup *>(nullptr));
    context_.Shell().ShowMessageBox(QMessageBox::Information, WithLeftOutGroups(TransferredText(count, false)),
                                    QMessageBox::Ok);
}

void TPhonebookPhoneTransfer::MoveToPhone(IPhone *target)
{
    if (!target)
        return;
    // The window is watched because the copying and deleting come before the box, which is skipped
    // if the window has gone by then.
    const QPointer<QWidget> window(context_.DialogParent());
    const int count = CopySelectedToPhone(target, static_cast<const TSymbianCallerGroup *>(nullptr));
    // Nothing copied, nothing to take away.
    if (count > 0)
        context_.DeleteSelectedContacts(true);
    if (window)
        context_.Shell().ShowMessageBox(QMessageBox::Information, WithLeftOutGroups(TransferredText(count, true)),
                                        QMessageBox::Ok);
}
