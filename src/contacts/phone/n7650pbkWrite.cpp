// The contacts service's write operations: caller groups, the contacts one
// by one (their fields in n7650pbkWriteFields.cpp), the speed dials and the
// database pack. Only what differs from the phone's copy of a contact
// travels; a contact is committed whenever it was opened for changes that
// all went out, and dropped unchanged when the phone refused one, so the
// phone never keeps one open nor holds a contact half changed.

#include "contacts/phone/n7650pbk.h"
#include "contacts/phone/n7650pbkReplies.h"
#include "contacts/phone/n7650pbkBracket.h"
#include "contacts/copies/n7650pbkCopies.h"

#include "contacts/copies/CallerGroupCopies.h"
#include "contacts/model/FieldAction.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/copies/SpeedDialCopies.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/n7650sys.h"
#include "link/transport/Timers.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>

namespace {

// The Sony Ericsson groups the phone itself manages: 2 always, 1 while the
// contact has its own ringing tone.
constexpr qint32 kRingtoneGroup = 1;
constexpr qint32 kPhoneManagedGroup = 2;
constexpr int kModelP800 = 800;

constexpr int kAddressLocations[] = {FieldLocation::General, FieldLocation::Home, FieldLocation::Business};

// Every address part of the three locations present for the planner, so
// that an empty part pairs with the phone's; undone on every way out, so
// the contact keeps only the parts it had.
class TAddressCompletion
{
public:
    explicit TAddressCompletion(TSymbianPhoneNumberList &fields) : Fields(fields)
    {
        for (const int location : kAddressLocations) {
            // One location at a time: completing either removes an empty
            // address or adds parts, never both, so the difference is exactly
            // what was added.
            QSet<const TSymbianPhoneNumber *> before;
            for (int i = 0; i < Fields.Count(); ++i) {
                TSymbianPhoneNumber *field = Fields.GetField(i);
                before.insert(field);
                if (field->IsAddressPart() && field->GetLocation() == location)
                    Hidden.append({field, field->Hidden()});
            }
            Fields.CompleteAddress(location);
            for (int i = 0; i < Fields.Count(); ++i) {
                if (!before.contains(Fields.GetField(i)))
                    Added.append(Fields.GetField(i));
            }
            // Parts of an empty address are gone now, and so are their flags.
            for (qsizetype h = Hidden.size() - 1; h >= 0; --h) {
                if (Fields.IndexOf(Hidden.at(h).first) < 0)
                    Hidden.removeAt(h);
            }
        }
    }
    ~TAddressCompletion()
    {
        for (TSymbianPhoneNumber *field : std::as_const(Added))
            Fields.DeleteField(Fields.IndexOf(field));
        for (const auto &[field, hidden] : std::as_const(Hidden))
            field->SetHidden(hidden);
    }
    TAddressCompletion(const TAddressCompletion &) = delete;
    TAddressCompletion &operator=(const TAddressCompletion &) = delete;

private:
    TSymbianPhoneNumberList &Fields;
    QList<TSymbianPhoneNumber *> Added;
    QList<std::pair<TSymbianPhoneNumber *, bool>> Hidden;
};

// Only a field that holds a value goes to the phone as a new one: an empty
// address part is there to pair with the phone's part of its kind, and
// with nothing to pair it would only be an empty (disabled) field there.
void DropEmptyAdditions(TFieldActionScheduler &plan)
{
    for (int a = plan.Count() - 1; a >= 0; --a) {
        const TFieldAction *action = plan.GetAction(a);
        if (action->Kind == TFieldAction::Add && action->NewField && action->NewField->GetValueText().isEmpty()
            && action->NewField->ValueData().isEmpty())
            plan.Delete(a);
    }
}

// A date the computer keeps without a year goes to no phone: it stores whole
// dates and would show a year nobody gave. Its addition is left out; its
// update takes the phone's old date out instead, as the user replaced it.
// The plan keeps its order (updates, deletions from the highest index
// down, additions). True when a date was left out.
bool LeaveOutDatesWithoutYear(TFieldActionScheduler &plan)
{
    std::vector<TFieldAction> others;
    std::vector<TFieldAction> deletions;
    std::vector<TFieldAction> additions;
    bool leftOut = false;
    for (int a = 0; a < plan.Count(); ++a) {
        TFieldAction action = *plan.GetAction(a);
        if (action.NewField && action.NewField->DateWithoutYear()
            && (action.Kind == TFieldAction::Add || action.Kind == TFieldAction::Update)) {
            leftOut = true;
            if (action.Kind == TFieldAction::Add || !action.OldField)
                continue;
            action = {TFieldAction::Delete, action.OldField, nullptr};
        }
        (action.Kind == TFieldAction::Delete ? deletions
         : action.Kind == TFieldAction::Add  ? additions
                                             : others)
            .push_back(action);
    }
    if (!leftOut)
        return false;
    std::stable_sort(deletions.begin(), deletions.end(), [](const TFieldAction &a, const TFieldAction &b) {
        return a.OldField->ID() > b.OldField->ID();
    });
    plan.Clear();
    for (const auto *list : {&others, &deletions, &additions}) {
        for (const TFieldAction &action : *list)
            plan.AddAction(action.Kind, action.NewField, action.OldField);
    }
    return true;
}

// The phone's copy as the write read it (every field kept) in the form a
// read keeps: without empty and hidden fields and empty addresses. A
// picture it names was not fetched: the copy counts as read in part there,
// so the next read brings it.
std::unique_ptr<TSymbianPhonebookEntry> AsRead(std::unique_ptr<TSymbianPhonebookEntry> copy)
{
    TSymbianPhoneNumberList &fields = copy->Fields();
    for (int f = fields.Count() - 1; f >= 0; --f) {
        const TSymbianPhoneNumber *field = fields.GetField(f);
        const bool unfetched = field->GetKind() == FieldKind::Picture && !field->ValueText().isEmpty() &&
                               field->ValueData().isEmpty();
        if (unfetched)
            copy->UnreadFields.append(field->ID());
        if (unfetched || field->GetValueText().isEmpty() || field->Hidden())
            fields.DeleteField(f);
    }
    for (const int location : kAddressLocations)
        fields.RemoveEmptyAddress(location);
    copy->Changed = false;
    return copy;
}

} // namespace

void T7650Phonebook::Pause(qint32 ms, const std::function<bool()> &stopAsked)
{
    if (ms <= 0)
        return;
    // As Delay, with the stop read before every pass of the event queue.
    TickTimeout timeout;
    StartTimeout(timeout, MsToTicks(ms));
    do {
        if (stopAsked && stopAsked())
            return;
        ProcessMessagesPass(NextPassMs(timeout));
    } while (!TimedOut(timeout));
}

void T7650Phonebook::ReplaceGroupID(qint32 oldId, qint32 newId, bool changedOnly)
{
    for (int i = 0; i < Count(); ++i) {
        TSymbianPhonebookEntry *entry = GetEntry(i);
        if (changedOnly && !entry->Changed)
            continue;
        const int at = entry->Groups.IndexOf(oldId);
        if (at >= 0)
            entry->Groups.Put(at, newId);
    }
}

qint32 T7650Phonebook::WriteToPhone(bool changedOnly, quint8 memory, bool pack, const TPhoneCallbacks &callbacks)
{
    TDatabaseBracket bracket(*this);
    if (bracket.Begin(true, pbOpenDatabaseError) != 0)
        return pbOpenDatabaseError;

    // A failed step ends the write; the bracket still closes the database.
    const qint32 groups = WriteCallerGroups(changedOnly, false);
    if (groups < 0)
        return groups;
    RemoveUnknownGroups();

    TPhoneCallbacks contactCallbacks = callbacks;
    contactCallbacks.OnFinish = nullptr;
    qint32 result = WriteContacts(changedOnly, memory, false, contactCallbacks);
    if (result >= 0) {
        const qint32 written = result;
        const qint32 dials = WriteSpeedDials(false);
        if (dials < 0) {
            result = dials;
        } else {
            if (pack || written >= WrittenForFinalPack)
                CompactDatabase();
            qint32 size = -1;
            DatabaseSize = ReadDatabaseSize(size) == pbNoReply ? -1 : size;
        }
    }
    bracket.Close();
    CallHandler(callbacks.OnFinish, Owner, int(memory), int(pbOpWrite), result);
    return result;
}

qint32 T7650Phonebook::WriteCallerGroups(bool changedOnly, bool standAlone)
{
    TDatabaseBracket bracket(*this);
    if (bracket.Begin(standAlone, pbOpenDatabaseError) != 0)
        return pbOpenDatabaseError;

    GroupsReport = TCopiesReport();
    QList<TPhoneCallerGroup> phone;
    QList<qint32> phoneIds;
    if (!ReadCallerGroupIDs(phoneIds))
        return pbReadCallerGroupsError;
    for (const qint32 id : std::as_const(phoneIds)) {
        QString name;
        if (ReadCallerGroupName(id, name) != 0)
            return pbReadCallerGroupNameError;
        phone.append({id, name});
    }

    const TReplaceGroupID replace = [this](qint32 oldId, qint32 newId) { ReplaceGroupID(oldId, newId, false); };
    TCallerGroupsWrite write(Groups, phone, replace, GroupsReport);
    for (int i = 0; i < Groups.Count(); ++i) {
        TSymbianCallerGroup *group = Groups.GetGroup(i);
        if (!write.Sends(*group))
            continue;
        if (group->ID() > 0) {
            // The phone's name now: the write is conditional on it.
            QString current;
            if (ReadCallerGroupName(group->ID(), current) != 0)
                return pbReadCallerGroupNameError;
            if (!write.Confirm(*group, current, changedOnly))
                continue;
            if (RenameCallerGroup(group->ID(), group->Name()) != 0)
                return pbWriteCallerGroupNameError;
        } else {
            qint32 newId = 0;
            if (CreateCallerGroup(group->Name(), newId) != 0)
                return pbCreateCallerGroupError;
            const qint32 oldId = group->ID();
            group->SetID(newId);
            ReplaceGroupID(oldId, newId, changedOnly);
        }
        TCallerGroupsWrite::Agreed(*group);
    }
    if (write.Dropped())
        RemoveUnknownGroups();
    return pbDone;
}

qint32 T7650Phonebook::WriteContacts(bool changedOnly, quint8 memory, bool standAlone, const TPhoneCallbacks &callbacks)
{
    TDatabaseBracket bracket(*this);
    if (bracket.Begin(standAlone, pbOpenDatabaseError) != 0)
        return pbOpenDatabaseError;
    bool continueOn = true;
    CallHandler(callbacks.OnStart, Owner, int(memory), int(pbOpWrite), continueOn);
    if (!continueOn)
        return pbOpenDatabaseError;

    TPhoneCallbacks contactCallbacks = callbacks;
    contactCallbacks.OnFinish = nullptr;
    qint32 result = pbDone;
    // The write is conditional: each contact bound to the phone is settled
    // with the phone's copy by the rule between copies before it is sent.
    TContactCopies copies(*this);
    TContactsSync sync(copies);
    // The creates in doubt are settled beside the loop; what they kept
    // beside is told after what the loop did.
    TCopiesReport creates;
    ContactsWriteReport = TCopiesReport();
    DatesKeptHere.clear();
    try {
        QList<qint32> phoneIds;
        if (ReadContactIDs(phoneIds) != 0)
            throw TPBException(pbReadContactsListError);
        const QSet<qint32> listed(phoneIds.cbegin(), phoneIds.cend());
        ForgetRemovedNotOnPhone(listed);
        copies.SettleGone(listed, sync);
        // What an earlier write's creates left on the phone is finished
        // or filled before anything is made anew.
        RecordsToReuse = SettleCreatesInDoubt(phoneIds, creates);

        const QList<TSymbianPhonebookEntry *> due = ContactsToWrite(changedOnly, copies.NotAgain);
        const qint32 total = qint32(due.size());
        if (total > 0)
            SetSaved(false);

        qint32 index = 0;
        qint32 written = 0;
        qint32 lastPack = 0;
        qint32 heldByAnother = 0;
        const auto writeOne = [&](TSymbianPhonebookEntry *entry, qint32 of) {
            std::unique_ptr<TSymbianPhonebookEntry> met;
            const qint32 r =
                WriteContact(entry, phoneIds, pbPhoneMemory, contactCallbacks, of, index + 1, written, &met);
            if (r == ContactNotWritten) {
                // Settled as a read settles it; one whose id holds another
                // contact now waits for the user's word.
                if (sync.Look(*entry, std::move(met)) == TWriteOutcome::AskBeforeMakingAgain)
                    ++heldByAnother;
            } else {
                if (entry->ID() >= 1 && !phoneIds.contains(entry->ID()))
                    phoneIds.append(entry->ID());
                if (r < 0)
                    throw TPBException(r);
                // The phone holds what the contact holds now.
                entry->Changed = false;
                entry->RecordAgreed();
                if (r > 0)
                    ++written;
            }
            ++index;
            // The phone is given its pauses after what it stored only: a
            // contact looked at and not written asked nothing of its
            // database.
            const bool stored = r == 1;
            // A stop asked during a pause ends it; the next contact's
            // progress reads the stop and ends the write there.
            const auto stopAsked = [&] {
                bool cancel = false;
                CallHandler(contactCallbacks.OnProgress, Owner, int(pbPhoneMemory), int(pbOpWrite), of, index,
                            written, cancel);
                return cancel;
            };
            if (index < of) {
                if (stored)
                    Pause(WritePauses.AfterContactMs, stopAsked);
                if (stored && written % WrittenPerBatch == 0)
                    Pause(WritePauses.AfterBatchMs, stopAsked);
                if (written - lastPack >= WrittenPerPack) {
                    CompactDatabase();
                    lastPack = written;
                }
            }
        };
        for (TSymbianPhonebookEntry *entry : due) {
            // The event queue runs during every request: a contact the user
            // removed meanwhile is not written.
            if (IndexOf(entry) < 0)
                continue;
            writeOne(entry, total);
        }
        // The user's copies of contacts whose ids the phone gave others are
        // bound to nothing now: made on the phone as new contacts when the
        // user says so, else kept on the computer only.
        const qint32 ofAll = total + heldByAnother;
        for (TSymbianPhonebookEntry *entry : sync.AskQueued())
            writeOne(entry, ofAll);

        // A contact the phone no longer lists stays as it is, bound to the
        // id it had: the next read of all contacts settles it.
        result = written;
        KeepRemovedOnPhone();
        RebuildNameIndex();
    } catch (const TPBException &e) {
        result = e.Result;
    }
    ContactsWriteReport = sync.Report();
    ContactsWriteReport.Append(creates);
    // What this write did not fill waits for the next one.
    if (!RecordsToReuse.isEmpty() && (!UnansweredCreateAbove || RecordsToReuse.first() <= *UnansweredCreateAbove))
        UnansweredCreateAbove = RecordsToReuse.first() - 1;
    RecordsToReuse.clear();
    HalfMadeOf.clear();

    CallHandler(callbacks.OnFinish, Owner, int(memory), int(pbOpWrite), result);
    return result;
}

QList<TSymbianPhonebookEntry *> T7650Phonebook::ContactsToWrite(bool changedOnly,
                                                                const QSet<const TSymbianPhonebookEntry *> &notAgain)
{
    QList<TSymbianPhonebookEntry *> due;
    for (int i = 0; i < Count(); ++i) {
        TSymbianPhonebookEntry *entry = GetEntry(i);
        if ((!changedOnly || entry->Changed) && entry->PhoneStorage() != 1 && !entry->Deleted &&
            !notAgain.contains(entry))
            due.append(entry);
    }
    return due;
}

void T7650Phonebook::KeepRemovedOnPhone()
{
    // No request of the agent deletes a contact: those removed here stay on
    // the phone. They are kept out of every read until the phone loses them,
    // and this write has met them.
    if (DeletedCount() == 0)
        return;
    CallLogger.Log(
        QStringLiteral("%1 removed contact(s) remain on the phone: the agent deletes none").arg(DeletedCount()));
    for (int i = 0; i < DeletedCount(); ++i)
        GetDeletedEntry(i)->Changed = false;
}

bool T7650Phonebook::AskMakeAgain(const QStringList &names)
{
    if (!OnMakeAgain)
        return false;
    try {
        return OnMakeAgain(names);
    } catch (...) {
        CallLogger.Log("The question before making contacts again failed");
        return false;
    }
}

bool T7650Phonebook::EmptyOnPhone(qint32 id)
{
    TPBContactHeader header;
    const int read = ReadContactHeader(id, header);
    if (read == 0)
        EndReadContact();
    if (read == pbNoReply || !LinkAlive())
        throw TPBException(pbReadContactError);
    return read == 0 && header.FieldCount == 0;
}

QList<qint32> T7650Phonebook::FindUnansweredCreates(const QList<qint32> &phoneIds)
{
    QList<qint32> found;
    if (!UnansweredCreateAbove)
        return found;
    QSet<qint32> known;
    for (int i = 0; i < Count(); ++i)
        known.insert(GetEntry(i)->ID());
    for (int i = 0; i < DeletedCount(); ++i)
        known.insert(GetDeletedEntry(i)->ID());
    QList<qint32> candidates;
    for (const qint32 id : phoneIds) {
        if (id > *UnansweredCreateAbove && !known.contains(id))
            candidates.append(id);
    }
    std::sort(candidates.begin(), candidates.end());
    for (const qint32 id : std::as_const(candidates)) {
        // A contact with fields was made on the phone itself: the next read
        // brings it.
        if (EmptyOnPhone(id))
            found.append(id);
    }
    UnansweredCreateAbove.reset();
    return found;
}

qint32 T7650Phonebook::WriteContact(TSymbianPhonebookEntry *entry, const QList<qint32> &phoneIds, quint8 memory,
                                    const TPhoneCallbacks &callbacks, qint32 total, qint32 index, qint32 written,
                                    std::unique_ptr<TSymbianPhonebookEntry> *met)
{
    if (!entry)
        return pbAccessError;
    try {
        bool cancel = false;
        CallHandler(callbacks.OnProgress, Owner, int(memory), int(pbOpWrite), total, index, written, cancel);
        if (cancel)
            return pbInterrupted;

        bool sent = false;
        const bool bound = entry->ID() > 0 && phoneIds.contains(entry->ID());
        // Until the phone has committed a contact made for this one, the
        // contact keeps its own id here: what the create left on the phone
        // is in the record of creates in doubt, which the next write settles.
        std::optional<qint32> unbindTo;
        const auto unbind = qScopeGuard([&] {
            if (unbindTo)
                entry->RebindID(*unbindTo);
        });
        const auto halfMade = HalfMadeOf.constFind(entry);
        const bool finishing = !bound && halfMade != HalfMadeOf.cend();
        if (!bound) {
            if (entry->ID() == 0)
                entry->RebindID(NewLocalID());
            const qint32 localId = entry->ID();
            const qint32 highest = phoneIds.isEmpty() ? 0 : *std::max_element(phoneIds.cbegin(), phoneIds.cend());
            qint32 id = 0;
            if (finishing) {
                // What an earlier create of this contact left on the phone.
                id = *halfMade;
            } else if (!RecordsToReuse.isEmpty()) {
                // The empty contact an earlier create left takes this one,
                // so the phone does not keep an empty one beside it.
                id = RecordsToReuse.takeFirst();
                if (!NoteCreate(*entry, localId, highest, id))
                    return pbCreateContactError;
            } else {
                // On disk before the request: a kill or a lost answer
                // leaves a record to find the contact by.
                if (!NoteCreate(*entry, localId, highest, 0))
                    return pbCreateContactError;
                const int created = CreateContact(id);
                if (created == pbNoReply && (!UnansweredCreateAbove || highest < *UnansweredCreateAbove))
                    UnansweredCreateAbove = highest;
                if (created != 0) {
                    if (created != pbNoReply) {
                        // Refused: nothing was made.
                        CreatesInDoubt.removeIf([localId](const TCreateInDoubt &c) { return c.LocalId == localId; });
                        KeepCreatesInDoubt();
                    }
                    return pbCreateContactError;
                }
                NoteCreate(*entry, localId, highest, id);
            }
            unbindTo = localId;
            entry->SetID(id);
            sent = true;
        }

        TPhoneCallbacks readCallbacks;
        readCallbacks.OnError = callbacks.OnError;
        std::unique_ptr<TSymbianPhonebookEntry> phoneCopy;
        // A plan over a copy without some of the phone's fields would add
        // them a second time or pair others wrongly.
        if (ReadContact(entry->ID(), nullptr, phoneCopy, pbPhoneMemory, true, 0, readCallbacks, 1, 1, 0) != 0 ||
            !phoneCopy || phoneCopy->ReadInPart())
            return pbReadContactError;
        // The phone's copy must still be the one the two last agreed on: its
        // time, and its string UID where both have one (an id the phone gave
        // another contact). Else nothing is opened or sent.
        if (bound && TContactCopies::Unagreed(*entry, *phoneCopy)) {
            if (met)
                *met = AsRead(std::move(phoneCopy));
            return ContactNotWritten;
        }
        if (finishing && !HoldsOnlyOurs(*entry, *phoneCopy, CreateDigestOf(*halfMade))) {
            // Changed on the phone since our create: neither is put over
            // the other. Bound to it, the contact is settled as a read
            // settles a contact changed on both sides.
            unbindTo.reset();
            if (met)
                *met = AsRead(std::move(phoneCopy));
            return ContactNotWritten;
        }
        if (OpenContactForEdit(entry->ID()) != 0)
            return pbModifyContactError;

        bool refused = false;
        {
            const TAddressCompletion completion(entry->Fields());
            TFieldActionScheduler plan;
            plan.BuildPlan(*entry, *phoneCopy);
            DropEmptyAdditions(plan);
            if (LeaveOutDatesWithoutYear(plan))
                DatesKeptHere.append(entry->GetDisplayName());
            if (plan.Count() > 0)
                sent = true;
            refused = !WriteFieldActions(*entry, *phoneCopy, plan);
        }

        if (refused) {
            // A committed contact would hold some of the changes and not the
            // others; dropped, the phone keeps the contact as it was and the
            // next write sends the changes again.
            CancelOpenContact();
            entry->Changed = true;
            return pbSaveContactError;
        }

        if (sent) {
            TDateTime modified = 0;
            QString stringUid;
            const int status = CommitContact(modified, stringUid);
            if (status != 0)
                return pbSaveContactError;
            // The phone holds the contact now: bound to it, whatever follows.
            if (unbindTo) {
                unbindTo.reset();
                for (TCreateInDoubt &create : CreatesInDoubt)
                    create.Bound = create.Bound || create.PhoneId == entry->ID();
            }
            if (!stringUid.isEmpty())
                entry->StringUid = stringUid;
            if (modified != 0)
                entry->LastModified = modified;
        }

        const bool sonyEricsson = IsSonyEricssonModel(ModelNumber());
        const bool hasRingtone = !entry->GetRingtone().isEmpty();
        for (const qint32 group : phoneCopy->Groups.Values()) {
            if (entry->Groups.IndexOf(group) >= 0)
                continue;
            if (sonyEricsson && (group == kPhoneManagedGroup || (group == kRingtoneGroup && hasRingtone)))
                continue;
            if (group <= 0)
                continue;
            if (RemoveFromGroup(entry->ID(), group) != 0)
                return pbRemoveFromGroupError;
            sent = true;
        }
        if (sonyEricsson && ModelNumber() == kModelP800 && hasRingtone && entry->Groups.IndexOf(kRingtoneGroup) < 0)
            entry->Groups.Add(kRingtoneGroup);
        const QList<qint32> localGroups = entry->Groups.Values();
        for (const qint32 group : localGroups) {
            if (group <= 0 || phoneCopy->Groups.IndexOf(group) >= 0)
                continue;
            if (AddToGroup(entry->ID(), group) != 0)
                return pbAddToGroupError;
            sent = true;
        }

        return sent ? 1 : 0;
    } catch (const TPBException &e) {
        return e.Result;
    } catch (...) {
        return pbAccessError;
    }
}

qint32 T7650Phonebook::WriteSpeedDials(bool standAlone)
{
    TDatabaseBracket bracket(*this);
    if (bracket.Begin(standAlone, pbAccessError) != 0)
        return pbAccessError;

    qint32 count = 0;
    SpeedDialsLeftOut.clear();
    SpeedDialsReport = TCopiesReport();
    for (int position = GetPhonebookKind(ModelNumber()); position <= PhonebookReply::LastSpeedDial; ++position) {
        if (!SpeedDialChanged(position))
            continue;
        const TSymbianPhoneNumber *field = GetSpeedDial(position);
        const TSymbianPhonebookEntry *entry = field ? field->Entry() : nullptr;
        if (entry && (entry->PhoneStorage() == 1 || entry->ID() < 1 || IdsNotOnPhone.contains(entry->ID()))) {
            // The phone has no such contact to bind: the other positions
            // still go, this one waits (marked) until the contact is there.
            SpeedDialsLeftOut.append(position);
            CallLogger.Log(QStringLiteral("Speed dial %1 is on a contact kept on the computer: not written")
                               .arg(position));
            continue;
        }
        // What the phone holds there now: the write is conditional on it,
        // and the phone frees a position only for the contact that holds it.
        qint32 holder = 0;
        QString number;
        const int read = ReadSpeedDial(quint16(position), holder, number);
        if (read == pbNoReply)
            return pbReadSpeedDialError;
        const TSpeedDialValue phone = read == 0 && holder >= 1 ? TSpeedDialValue{holder, number} : TSpeedDialValue();
        const TSpeedDialCopies::TWrite outcome =
            SpeedDialAgreement.BeforeWrite(*this, position, phone, SpeedDialsReport);
        // Changed on the handset too: nothing is put over it; the user's
        // stays, marked, and goes with the next write.
        if (outcome == TSpeedDialCopies::TWrite::SettleAsRead)
            continue;
        ++count;
        if (outcome == TSpeedDialCopies::TWrite::Skip)
            continue;
        if (entry) {
            ClearSpeedDial(phone.Contact >= 1 ? phone.Contact : entry->ID(), quint16(position));
            if (SetSpeedDial(entry->ID(), quint16(field->ID()), quint16(position)) != 0)
                return pbWriteSpeedDialError;
        } else if (phone.Contact >= 1 && ClearSpeedDial(phone.Contact, quint16(position)) != 0) {
            return pbDeleteSpeedDialError;
        }
        SpeedDialAgreement.Agree(position, TSpeedDialCopies::Held(*this, position));
        ClearSpeedDialMark(position);
    }
    return count;
}

qint32 T7650Phonebook::PackDatabase()
{
    TDatabaseBracket bracket(*this);
    if (bracket.Begin(true, pbOpenDatabaseError) != 0)
        return pbOpenDatabaseError;
    const qint32 result = -CompactDatabase();
    if (result == 0) {
        qint32 size = -1;
        if (ReadDatabaseSize(size) != pbNoReply)
            DatabaseSize = size;
    }
    return result;
}
