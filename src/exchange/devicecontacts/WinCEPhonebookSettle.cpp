// How the mobile-device phonebook settles the device's copy of each contact
// with the computer's, reading and writing, by the one rule between copies
// (link/copies/EntryCopies.h). A contact is bound to the device's record by
// the record's id alone; the copy the two last agreed on is known by its
// digest (WinCEContactCopies.h).

#include "exchange/devicecontacts/WinCEPhonebook.h"

#include "contacts/ContactsOperations.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhonebookEntry.h"
#include "exchange/devicecontacts/WinCEContactCopies.h"
#include "link/copies/CopiesSync.h"
#include "link/core/TraceLog.h"
#include "winmobile/WinCEContacts.h"
#include "winmobile/WinCEPhotoContacts.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

// ---- the device's side of the loop ------------------------------------------------

class TWinCEPhonebook::TDeviceCopies
    : public ICopiesWriteAdapter<TSymbianPhonebookEntry, TSymbianPhonebookEntry, qint32>
{
public:
    explicit TDeviceCopies(TWinCEPhonebook &book) : Book(book) {}

    QList<TSymbianPhonebookEntry *> Ours() override
    {
        QList<TSymbianPhonebookEntry *> ours;
        for (int i = 0; i < Book.Count(); ++i) {
            TSymbianPhonebookEntry *held = Book.GetEntry(i);
            ours.append(held);
            Before.insert(held, {held->ID(), held->PhoneStorage()});
        }
        return ours;
    }
    // The user's own contacts (new ones, and those kept on the computer)
    // are bound to no record.
    std::optional<qint32> BoundKey(const TSymbianPhonebookEntry &held) const override
    {
        return held.ID() > 0 && held.PhoneStorage() != 1 ? std::optional<qint32>(held.ID()) : std::nullopt;
    }
    bool UserChanged(const TSymbianPhonebookEntry &held) const override { return UserChangedDeviceCopy(held); }
    bool Mark(const TSymbianPhonebookEntry &held) const override { return held.Changed; }
    void SetMark(TSymbianPhonebookEntry &held, bool mark) override { held.Changed = mark; }
    QString NameOf(const TSymbianPhonebookEntry &held) const override { return held.GetDisplayName(); }
    QString NameOfOther(const TSymbianPhonebookEntry &device) const override { return device.GetDisplayName(); }
    bool StillHeld(const TSymbianPhonebookEntry &held) const override { return Book.IndexOf(&held) >= 0; }

    bool OtherChanged(const TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &device) const override
    {
        return DeviceCopyChanged(held, device);
    }

    // Not on the device until the read lists it: the program's own move.
    void Await(TSymbianPhonebookEntry &held) override { held.MoveStorage(1); }
    void Restore(TSymbianPhonebookEntry &held) override
    {
        const auto was = Before.constFind(&held);
        if (was != Before.cend() && was->ID == held.ID() && held.PhoneStorage() != was->Storage)
            held.MoveStorage(was->Storage);
    }
    // The user's unwritten change stays, and the device still holds the
    // agreed copy: ours is on the device as before the read.
    void KeepOurs(TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &) override { Restore(held); }
    void TakeNew(TOtherCopy device) override
    {
        // Nothing was agreed of a new contact: a picture that could not be
        // read is one it does not have here.
        device->UnreadFields.clear();
        device->DeviceDigest = DeviceCopyDigest(*device);
        Book.AddPhoneCopy(std::move(device));
    }
    TSymbianPhonebookEntry *TakeOther(TSymbianPhonebookEntry &held, TOtherCopy device) override
    {
        TakeDeviceCopy(held, *device);
        return &held;
    }
    void KeepBoth(TSymbianPhonebookEntry &held, TOtherCopy device) override
    {
        // The user's copy is the computer's own from now on, marked, until
        // the user settles the two; the record id is the device's copy's,
        // and so are the speed dials the device dials it by.
        const qint32 id = held.ID();
        const QList<TDial> dials = DialsOf(held);
        held.RebindID(Book.NewLocalID());
        held.MoveStorage(1);
        held.PreviousStorage = 0;
        held.DeviceDigest.clear();
        TakeNew(std::move(device));
        FollowDeviceCopy(id, dials);
    }
    void DropOurs(TSymbianPhonebookEntry &held) override
    {
        // No removal of the user's: a local id keeps it off the deleted list.
        held.RebindID(Book.NewLocalID());
        Before.remove(&held);
        Book.RemoveEntry(&held);
    }
    bool KeepOursOnly(TSymbianPhonebookEntry &held) override
    {
        held.RebindID(Book.NewLocalID());
        held.DeviceDigest.clear();
        // A deletion the device made too is done: the contact stays among
        // the deleted items as a contact of this computer.
        held.PreviousStorage = held.Deleted ? 3 : 0;
        return !held.Deleted;
    }

    // Only the device changed it: its copy comes in.
    void OtherChangedBeforeWrite(TSymbianPhonebookEntry &held, TOtherCopy device) override
    {
        TakeDeviceCopy(held, *device);
    }
    bool AskMakeAgain(const QStringList &names) override
    {
        if (!Book.OnMakeAgain)
            return false;
        try {
            return Book.OnMakeAgain(names);
        } catch (...) {
            CallLogger.Log(QStringLiteral("The question before making contacts again failed"));
            return false;
        }
    }
    // A new contact of the device's: the id it lost is not written.
    void MakeNew(TSymbianPhonebookEntry &held) override
    {
        held.RebindID(Book.NewLocalID());
        held.DeviceDigest.clear();
    }

protected:
    // A position that dials the contact: bound to one of its fields, or
    // agreed on it and left empty when the user took it out (which is no
    // edit of the position: the read's rule says so too).
    struct TDial
    {
        int Position;
        QString Number;
        bool Changed;
    };
    QList<TDial> DialsOf(const TSymbianPhonebookEntry &held) const
    {
        QList<TDial> dials;
        for (int position = 1; position <= SpeedDialCount; ++position) {
            const TSymbianPhoneNumber *field = Book.GetSpeedDial(position);
            if (field && field->Entry() == &held) {
                dials.append({position, field->GetValueText(), Book.SpeedDialChanged(position)});
                continue;
            }
            const std::optional<TSpeedDialValue> agreed = Book.SpeedDialAgreement.Agreed(position);
            if (!field && held.Removed && agreed && agreed->Contact == held.ID())
                dials.append({position, agreed->Number, false});
        }
        return dials;
    }
    // The device's copy of the contact of `id` came in beside the user's:
    // the positions follow it (each to its field of the same number, with
    // the user's mark as it was), as a read that keeps both binds them, so
    // that the speed-dial write finds them as the device holds them.
    void FollowDeviceCopy(qint32 id, const QList<TDial> &dials)
    {
        const int index = Book.IndexOfID(id);
        TSymbianPhonebookEntry *standing = index >= 0 ? Book.GetEntry(index) : nullptr;
        for (const TDial &dial : dials) {
            Book.SetSpeedDial(dial.Position, standing ? standing->Fields().FindValue(dial.Number) : nullptr);
            if (!dial.Changed)
                Book.ClearSpeedDialMark(dial.Position);
        }
    }

    TWinCEPhonebook &Book;

private:
    struct TBefore
    {
        qint32 ID;
        quint8 Storage;
    };
    QHash<const TSymbianPhonebookEntry *, TBefore> Before;
};

// The user's deletions on the same side: a deletion is the user's change,
// and the write deletes the device's copy only while it is the agreed one.
class TWinCEPhonebook::TDeviceDeletions final : public TDeviceCopies
{
public:
    using TDeviceCopies::TDeviceCopies;

    // Every deletion is of a contact the device held under its id, also
    // one the user had kept on the computer before taking it out.
    std::optional<qint32> BoundKey(const TSymbianPhonebookEntry &held) const override
    {
        return held.ID() > 0 ? std::optional<qint32>(held.ID()) : std::nullopt;
    }
    // Changed on the device since the two copies agreed: the device's copy
    // stays and comes in; the user's deletion is kept on the computer only.
    void KeepBoth(TSymbianPhonebookEntry &held, TOtherCopy device) override
    {
        const qint32 id = held.ID();
        if (!Book.IsRemoved(id)) {
            TDeviceCopies::KeepBoth(held, std::move(device));
            // Still among the deleted items, as a contact of this computer.
            held.PreviousStorage = 3;
            return;
        }
        // Taken out here: nothing of it is left to keep but its speed dials.
        const QList<TDial> dials = DialsOf(held);
        Book.ForgetRemoved(id);
        TakeNew(std::move(device));
        FollowDeviceCopy(id, dials);
    }
};

// ---- reading ----------------------------------------------------------------------

qint32 TWinCEPhonebook::MergeDeviceContacts(quint32 count, const TReadOne &readOne, quint8 memory,
                                            const TPhoneCallbacks &callbacks)
{
    TDeviceCopies copies(*this);
    TCopiesSync<TSymbianPhonebookEntry, TSymbianPhonebookEntry, qint32> sync(copies);
    sync.Begin();
    qint32 added = 0;
    bool stopped = false;
    bool vanished = false;
    bool readWhole = true;
    QSet<qint32> onDevice;
    for (quint32 index = 0; index < count && !stopped; ++index) {
        std::unique_ptr<TSymbianPhonebookEntry> entry = readOne(index);
        if (!entry) {
            // A record that cannot be read is passed over, and says nothing
            // of the contact it holds; a device that has gone ends the read.
            vanished = !DeviceStillThere();
            if (vanished)
                break;
            readWhole = false;
            sync.Unreadable();
            continue;
        }
        const qint32 id = entry->ID();
        onDevice.insert(id);
        // Taken out by the user and not yet deleted on the device: it stays
        // out, as the agent's phones keep theirs out.
        if (IsRemoved(id)) {
            sync.Pass(id);
            ReportReadProgress(count, index, added, memory, callbacks, stopped);
            continue;
        }
        entry->Deleted = false;
        entry->Changed = false;
        sync.Meet(id, std::move(entry));
        ReportReadProgress(count, index, added, memory, callbacks, stopped);
        ++added;
    }

    qint32 result = added;
    const TCopiesReport &report = vanished || stopped ? sync.Cut() : sync.End(readWhole);
    if (vanished || stopped) {
        result = vanished ? qint32(pbReadContactError) : qint32(pbInterrupted);
    } else {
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
    ContactsReport = report;
    CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpRead), result);
    return result;
}

// ---- writing ----------------------------------------------------------------------

std::optional<QList<TSymbianPhonebookEntry *>> TWinCEPhonebook::PlanWrite(bool changedOnly,
                                                                        const TReadById &readById)
{
    ContactsWriteReport = TCopiesReport();
    QList<TSymbianPhonebookEntry *> candidates;
    for (int i = 0; i < Count(); ++i) {
        TSymbianPhonebookEntry *entry = GetEntry(i);
        if (entry->PhoneStorage() != 1 && !entry->Deleted && (!changedOnly || entry->Changed))
            candidates.append(entry);
    }
    // Each bound contact is looked at on the device first: the write is
    // conditional on the device's copy being the agreed one.
    using TSync = TCopiesSync<TSymbianPhonebookEntry, TSymbianPhonebookEntry, qint32>;
    TDeviceCopies copies(*this);
    TSync sync(copies);
    const auto readOne = [&](const TSymbianPhonebookEntry &held) -> TSync::TLooked {
        std::unique_ptr<TSymbianPhonebookEntry> device = readById(held.ID());
        if (device)
            return {TSync::TLooked::TKind::Found, std::move(device)};
        return {DeviceStillThere() ? TSync::TLooked::TKind::Gone : TSync::TLooked::TKind::Cut, nullptr};
    };
    std::optional<QList<TSymbianPhonebookEntry *>> due = sync.PlanWrite(candidates, !changedOnly, readOne);
    ContactsWriteReport = sync.Report();
    return due;
}

void TWinCEPhonebook::RecordAgreedCopy(TSymbianPhonebookEntry &entry, const TReadById &readById)
{
    // Read back, the device's copy is what the next read compares with;
    // one that cannot be read back leaves no agreement, so the next read
    // or write asks rather than trusts.
    const std::unique_ptr<TSymbianPhonebookEntry> device = readById(entry.ID());
    // A picture that could not be read back is the one just written.
    if (device && PictureUnread(*device))
        CopyPictureFields(entry, *device);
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
    TDeviceDeletions copies(*this);
    TCopiesSync<TSymbianPhonebookEntry, TSymbianPhonebookEntry, qint32> sync(copies);
    // What the loop kept is told however the deletions end.
    const auto tell = qScopeGuard([&] { ContactsWriteReport.Append(sync.Report()); });
    qint32 deleted = 0;
    for (TSymbianPhonebookEntry *entry : DeletionsForDevice()) {
        const qint32 id = entry->ID();
        std::unique_ptr<TSymbianPhonebookEntry> device = readById(id);
        if (!device && !DeviceStillThere())
            return std::nullopt;
        if (device) {
            // Only an entry the device holds as the two last agreed on is
            // deleted; the loop keeps one it changed since, and names it.
            if (sync.Look(*entry, std::move(device)) != TWriteOutcome::Write)
                continue;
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
        // Gone from the device, now or before: a deletion both sides made is
        // done (a write's look would ask before making it again, which a
        // deletion never is).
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
