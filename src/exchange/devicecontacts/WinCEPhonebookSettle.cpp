// How the mobile-device phonebook settles the device's copy of each contact
// with the computer's, reading and writing, by the one rule between copies
// (link/copies/EntryCopies.h). A contact is bound to the device's record by
// the record's id alone; the copy the two last agreed on is known by its
// digest (WinCEContactCopies.h).

#include "exchange/devicecontacts/WinCEPhonebook.h"

#include "contacts/ContactsOperations.h"
#include "contacts/PhonebookEntry.h"
#include "exchange/devicecontacts/WinCEContactCopies.h"
#include "link/copies/EntryCopies.h"
#include "link/core/TraceLog.h"
#include "winmobile/WinCEContacts.h"
#include "winmobile/WinCEPhotoContacts.h"

#include <QHash>
#include <QSet>

// ---- reading ----------------------------------------------------------------------

void TWinCEPhonebook::KeepBesideDeviceCopy(TSymbianPhonebookEntry &held, std::unique_ptr<TSymbianPhonebookEntry> device,
                                           QStringList &told)
{
    told.append(held.GetDisplayName());
    // The user's copy is the computer's own from now on, marked, until the
    // user settles the two; the record id is the device's copy's.
    held.RebindID(NewLocalID());
    held.MoveStorage(1);
    held.PreviousStorage = 0;
    held.DeviceDigest.clear();
    device->DeviceDigest = DeviceCopyDigest(*device);
    AddPhoneCopy(std::move(device));
}

qint32 TWinCEPhonebook::MergeDeviceContacts(quint32 count, const TReadOne &readOne, quint8 memory,
                                            const TPhoneCallbacks &callbacks)
{
    // What each contact was, so that a read that does not reach it leaves
    // it as it was, and a read never stands for an edit.
    struct TBefore
    {
        qint32 ID;
        quint8 Storage;
        bool Changed;
    };
    QHash<const TSymbianPhonebookEntry *, TBefore> before;
    // The change mark each held contact ends with: the user's as it was,
    // but where the read settled the copy (the device's taken, a deletion
    // both sides made).
    QHash<const TSymbianPhonebookEntry *, bool> marks;
    // The computer's copies bound to a device record, by its id, until the
    // read meets the record. The user's own contacts (new ones, and those
    // kept on the computer) are bound to none and stay as they are.
    QHash<qint32, TSymbianPhonebookEntry *> awaiting;
    ContactsKeptBeside.clear();
    for (int i = 0; i < Count(); ++i) {
        TSymbianPhonebookEntry *held = GetEntry(i);
        before.insert(held, {held->ID(), held->PhoneStorage(), held->Changed});
        marks.insert(held, held->Changed);
        if (held->ID() > 0 && held->PhoneStorage() != 1 && !awaiting.contains(held->ID()))
            awaiting.insert(held->ID(), held);
    }
    // Not on the device until the read lists it: the program's own move.
    for (TSymbianPhonebookEntry *held : std::as_const(awaiting))
        held->MoveStorage(1);

    const auto settle = [&](std::unique_ptr<TSymbianPhonebookEntry> device) {
        TSymbianPhonebookEntry *held = awaiting.take(device->ID());
        if (!held) {
            device->DeviceDigest = DeviceCopyDigest(*device);
            AddPhoneCopy(std::move(device));
            return;
        }
        TEntryCopies copies;
        copies.BoundToPhone = true;
        copies.OnPhone = true;
        copies.ReadWhole = true;
        copies.PhoneChanged = DeviceCopyChanged(*held, *device);
        copies.UserChanged = UserChangedDeviceCopy(*held);
        switch (ResolveCopies(copies)) {
        case TCopyOutcome::KeepOurs:
            // The device's copy is the one the user's edit (or deletion) was
            // made on: it stays to be written.
            held->MoveStorage(before.value(held).Storage);
            return;
        case TCopyOutcome::KeepBoth:
            KeepBesideDeviceCopy(*held, std::move(device), ContactsKeptBeside);
            return;
        default:
            TakeDeviceCopy(*held, *device);
            marks.insert(held, false);
            return;
        }
    };

    qint32 added = 0;
    bool stopped = false;
    bool vanished = false;
    // A record that could not be read says nothing of the contact it holds.
    bool readWhole = true;
    QSet<qint32> onDevice;
    for (quint32 index = 0; index < count && !stopped; ++index) {
        std::unique_ptr<TSymbianPhonebookEntry> entry = readOne(index);
        if (!entry) {
            // A record that cannot be read is passed over; a device that
            // has gone ends the read.
            vanished = !DeviceStillThere();
            if (vanished)
                break;
            readWhole = false;
            continue;
        }
        onDevice.insert(entry->ID());
        // Taken out by the user and not yet deleted on the device: it stays
        // out, as the agent's phones keep theirs out.
        if (IsRemoved(entry->ID())) {
            ReportReadProgress(count, index, added, memory, callbacks, stopped);
            continue;
        }
        entry->Deleted = false;
        entry->Changed = false;
        settle(std::move(entry));
        ReportReadProgress(count, index, added, memory, callbacks, stopped);
        ++added;
    }

    qint32 result = added;
    if (vanished || stopped) {
        // Every contact the read did not settle is as it was.
        for (int i = 0; i < Count(); ++i) {
            TSymbianPhonebookEntry *held = GetEntry(i);
            const auto was = before.constFind(held);
            if (was != before.cend() && was->ID == held->ID() && held->PhoneStorage() != was->Storage)
                held->MoveStorage(was->Storage);
        }
        result = vanished ? qint32(pbReadContactError) : qint32(pbInterrupted);
    } else {
        // Gone from the device: a copy the user did not change goes too; one
        // the user changed stays as the computer's own, marked, and is
        // named. A read that passed records over proves nothing of them.
        const QList<TSymbianPhonebookEntry *> gone = awaiting.values();
        for (TSymbianPhonebookEntry *held : gone) {
            TEntryCopies copies;
            copies.BoundToPhone = true;
            copies.ReadWhole = readWhole;
            copies.UserChanged = UserChangedDeviceCopy(*held);
            switch (ResolveCopies(copies)) {
            case TCopyOutcome::DropOurs:
                // No removal of the user's: a local id keeps it off the
                // deleted list.
                held->RebindID(NewLocalID());
                before.remove(held);
                marks.remove(held);
                RemoveEntry(held);
                break;
            case TCopyOutcome::KeepOursOnly:
                held->RebindID(NewLocalID());
                held->DeviceDigest.clear();
                // A deletion the device made too is done: the contact stays
                // among the deleted items as a contact of this computer.
                held->PreviousStorage = held->Deleted ? 3 : 0;
                if (held->Deleted)
                    marks.insert(held, false);
                else
                    ContactsKeptBeside.append(held->GetDisplayName());
                break;
            default:
                held->MoveStorage(before.value(held).Storage);
                break;
            }
        }
        // A contact kept on the computer under an id the device gives
        // another contact forgets it.
        for (int i = 0; i < Count(); ++i) {
            TSymbianPhonebookEntry *held = GetEntry(i);
            if (held->PhoneStorage() == 1 && held->ID() > 0 && onDevice.contains(held->ID()))
                held->RebindID(NewLocalID());
        }
        // A removed contact the device no longer has needs no deleting.
        if (readWhole)
            ForgetRemovedNotOnPhone(onDevice);
    }
    // A read is no edit: every mark is the user's as it was.
    for (int i = 0; i < Count(); ++i) {
        TSymbianPhonebookEntry *held = GetEntry(i);
        const auto mark = marks.constFind(held);
        if (mark != marks.cend())
            held->Changed = *mark;
    }
    CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpRead), result);
    return result;
}

// ---- writing ----------------------------------------------------------------------

std::optional<QList<TSymbianPhonebookEntry *>> TWinCEPhonebook::PlanWrite(bool changedOnly,
                                                                        const TReadById &readById)
{
    keptBesideByWrite_.clear();
    ContactsNotMadeAgain.clear();
    // The list grows while it is walked (a device's copy joins it).
    QList<TSymbianPhonebookEntry *> held;
    for (int i = 0; i < Count(); ++i)
        held.append(GetEntry(i));
    QList<TSymbianPhonebookEntry *> due;
    QList<TSymbianPhonebookEntry *> toAsk;
    for (TSymbianPhonebookEntry *entry : std::as_const(held)) {
        if (entry->PhoneStorage() == 1 || entry->Deleted || (changedOnly && !entry->Changed))
            continue;
        if (entry->ID() <= 0) {
            due.append(entry);
            continue;
        }
        std::unique_ptr<TSymbianPhonebookEntry> device = readById(entry->ID());
        if (!device && !DeviceStillThere())
            return std::nullopt;
        TEntryCopies copies;
        copies.BoundToPhone = true;
        copies.OnPhone = device != nullptr;
        copies.ReadWhole = true;
        copies.PhoneChanged = device && DeviceCopyChanged(*entry, *device);
        copies.UserChanged = UserChangedDeviceCopy(*entry);
        switch (ResolveWrite(copies, !device)) {
        case TWriteOutcome::Write:
            due.append(entry);
            break;
        case TWriteOutcome::Skip:
            // Nothing of the user's to send. Gone from the device, it waits
            // for the next read to let it go; changed there, the device's
            // copy comes in; else, asked to write every contact, sending
            // the agreed copy again loses nothing.
            if (device && copies.PhoneChanged)
                TakeDeviceCopy(*entry, *device);
            else if (device && !changedOnly)
                due.append(entry);
            else if (device)
                entry->Changed = false; // an edit undone: the copy is the agreed one
            break;
        case TWriteOutcome::AskBeforeMakingAgain:
            toAsk.append(entry);
            break;
        case TWriteOutcome::SettleAsRead:
            KeepBesideDeviceCopy(*entry, std::move(device), keptBesideByWrite_);
            break;
        }
    }
    if (toAsk.isEmpty())
        return due;
    QStringList names;
    for (const TSymbianPhonebookEntry *entry : std::as_const(toAsk))
        names.append(entry->GetDisplayName());
    bool makeAgain = false;
    if (OnMakeAgain) {
        try {
            makeAgain = OnMakeAgain(names);
        } catch (...) {
            CallLogger.Log(QStringLiteral("The question before making contacts again failed"));
        }
    }
    for (TSymbianPhonebookEntry *entry : std::as_const(toAsk)) {
        // The question ran the event queue.
        if (IndexOf(entry) < 0)
            continue;
        if (makeAgain) {
            // A new contact of the device's: the id it lost is not written.
            entry->RebindID(NewLocalID());
            entry->DeviceDigest.clear();
            due.append(entry);
        } else {
            ContactsNotMadeAgain.append(entry->GetDisplayName());
        }
    }
    return due;
}

void TWinCEPhonebook::RecordAgreedCopy(TSymbianPhonebookEntry &entry, const TReadById &readById)
{
    // Read back, the device's copy is what the next read compares with;
    // one that cannot be read back leaves no agreement, so the next read
    // or write asks rather than trusts.
    const std::unique_ptr<TSymbianPhonebookEntry> device = readById(entry.ID());
    entry.DeviceDigest = device ? DeviceCopyDigest(*device) : QByteArray();
}

std::optional<qint32> TWinCEPhonebook::SendContacts(bool changedOnly, const TReadById &readById,
                                                    const TWriteOne &writeOne, quint8 memory,
                                                    const TPhoneCallbacks &callbacks)
{
    const std::optional<QList<TSymbianPhonebookEntry *>> due = PlanWrite(changedOnly, readById);
    if (!due)
        return std::nullopt;
    if (!due->isEmpty())
        SetSaved(false);
    const qint32 total = qint32(due->size());
    qint32 written = 0;
    for (qint32 position = 0; position < total; ++position) {
        TSymbianPhonebookEntry *entry = due->at(position);
        bool cancel = false;
        CallHandler(callbacks.OnProgress, OwnerPhone(), int(memory), int(pbOpWrite), total, position + 1, written,
                    cancel);
        if (cancel)
            return qint32(pbInterrupted);
        // The event queue ran in the handler: a contact the user took out
        // meanwhile is not written.
        if (IndexOf(entry) < 0)
            continue;
        if (writeOne(*entry)) {
            // Only what the device took is on it and unchanged; a refused
            // contact keeps its mark and its storage for the next write.
            entry->SetStorage(0);
            entry->Changed = false;
            RecordAgreedCopy(*entry, readById);
            ++written;
        } else if (!DeviceStillThere()) {
            // Nothing more can be written; what was not is kept for the
            // next write.
            return qint32(pbSaveContactError);
        } else {
            // The window's handler has always been told a read here.
            qint32 choice = callbacks.OnError ? qint32(pbActionRetry) : qint32(pbActionAbort);
            CallHandler(callbacks.OnError, OwnerPhone(), int(memory), int(pbOpRead), qint32(IndexOf(entry) + 1),
                        choice);
            if (choice == pbActionAbort)
                return qint32(pbInterrupted);
        }
    }
    return written;
}

QList<TSymbianPhonebookEntry *> TWinCEPhonebook::DeletionsForDevice() const
{
    QList<TSymbianPhonebookEntry *> deletions;
    for (int i = 0; i < DeletedCount(); ++i)
        deletions.append(GetDeletedEntry(i));
    for (int i = 0; i < Count(); ++i) {
        TSymbianPhonebookEntry *entry = GetEntry(i);
        if (entry->Deleted && entry->ID() > 0 && entry->PhoneStorage() == 0)
            deletions.append(entry);
    }
    return deletions;
}

std::optional<qint32> TWinCEPhonebook::DeleteOnDevice(TWinCEContacts &contacts, const TReadById &readById)
{
    qint32 deleted = 0;
    for (TSymbianPhonebookEntry *entry : DeletionsForDevice()) {
        const qint32 id = entry->ID();
        std::unique_ptr<TSymbianPhonebookEntry> device = readById(id);
        if (!device && !DeviceStillThere())
            return std::nullopt;
        if (device && DeviceCopyChanged(*entry, *device)) {
            // Changed on the device since the two copies agreed: the
            // device's copy stays and comes in; the user's deletion is
            // kept on the computer only and named.
            if (IsRemoved(id)) {
                keptBesideByWrite_.append(entry->GetDisplayName());
                ForgetRemoved(id);
                device->DeviceDigest = DeviceCopyDigest(*device);
                AddPhoneCopy(std::move(device));
            } else {
                KeepBesideDeviceCopy(*entry, std::move(device), keptBesideByWrite_);
                entry->PreviousStorage = 3;
            }
            continue;
        }
        if (device) {
            const std::int32_t index = contacts.FindByOid(std::uint32_t(id));
            contacts.CurrentIndex = std::uint32_t(index);
            if (index < 0 || !contacts.DeleteRecord()) {
                if (!DeviceStillThere())
                    return std::nullopt;
                // Refused: the user's deletion waits for the next write.
                CallLogger.Log(QStringLiteral("TWinCEPhonebook: the device kept contact %1").arg(id));
                continue;
            }
            ++deleted;
        }
        // Gone from the device, now or before.
        if (photoReader_->IsInstalled())
            photoReader_->DeletePhoto(std::uint32_t(id));
        ForgetDeletedOnDevice(id);
    }
    if (deleted > 0)
        SetSaved(false);
    return deleted;
}

void TWinCEPhonebook::ForgetDeletedOnDevice(qint32 id)
{
    if (IsRemoved(id)) {
        ForgetRemoved(id);
        return;
    }
    const int position = IndexOfID(id);
    TSymbianPhonebookEntry *entry = GetEntry(position);
    if (!entry)
        return;
    // Its numbers are no longer dialled from the device.
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int f = 0; f < fields.Count(); ++f) {
        const int key = fields.GetField(f)->SpeedDial();
        if (key >= 1 && key <= SpeedDialCount && GetSpeedDial(key) == fields.GetField(f))
            SetSpeedDial(key, nullptr);
    }
    // Still among the deleted items, as a contact of this computer only:
    // restored, it is the user's to put on the device again.
    entry->SetID(NewLocalID());
    entry->SetStorage(1);
    entry->PreviousStorage = 3;
    entry->Changed = false;
    entry->DeviceDigest.clear();
}

void TWinCEPhonebook::KeepRemovedOnDevice()
{
    if (DeletedCount() == 0)
        return;
    // The device library deletes no contact: those the user took out stay
    // on the device, kept out of every read until it loses them, and this
    // write has met them.
    CallLogger.Log(QStringLiteral("%1 removed contact(s) remain on the device: its library deletes none")
                       .arg(DeletedCount()));
    for (int i = 0; i < DeletedCount(); ++i)
        GetDeletedEntry(i)->Changed = false;
}
