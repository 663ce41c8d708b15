// The contacts service's read operations: caller groups, every contact with
// its fields and the phone's labels, the speed dials and the database size,
// each inside the database bracket.

#include "contacts/phone/n7650pbk.h"
#include "contacts/phone/n7650pbkReplies.h"
#include "contacts/phone/n7650pbkBracket.h"
#include "contacts/copies/n7650pbkCopies.h"

#include "contacts/copies/CallerGroupCopies.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/SpeedDialBindings.h"
#include "link/core/Converters.h"
#include "link/core/Guarded.h"
#include "link/core/ModelTables.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"

#include <QScopeGuard>
#include <QSet>

#include <cmath>
#include <optional>
#include <utility>

namespace {

// The phone paths (case folded, as the phone's own) that more than one
// field reply of a series names.
QSet<QString> FilesNamedTwice(const QList<QByteArray> &replies)
{
    QSet<QString> seen;
    QSet<QString> twice;
    for (const QByteArray &reply : replies) {
        const QString path = T7650Phonebook::FileValuePath(reply).toCaseFolded();
        if (path.isEmpty())
            continue;
        if (seen.contains(path))
            twice.insert(path);
        seen.insert(path);
    }
    return twice;
}

} // namespace

qint32 T7650Phonebook::ReadFromPhone(quint8 memory, bool smart, const TPhoneCallbacks &callbacks)
{
    // What the last read kept beside is told of that read only: a read that
    // ends before the contacts' list, or before the caller groups and speed
    // dials, must not name the last one's as its own.
    ContactsReport = TCopiesReport();
    GroupsReport = TCopiesReport();
    SpeedDialsReport = TCopiesReport();
    if (!LinkAlive())
        return pbOpenDatabaseError;
    SetSaved(false);
    TDatabaseBracket bracket(*this);
    if (bracket.Begin(true, pbOpenDatabaseError) != 0)
        return pbOpenDatabaseError;

    ReadCallerGroups(false);
    // A failed step ends the read with its code made positive; the bracket
    // still closes the database.
    qint32 result = ReadAllContacts(memory, false, smart, callbacks);
    if (result < 0)
        return -result;
    result = ReadSpeedDials(false);
    if (result < 0)
        return -result;
    if (result != 0 && !LinkAlive())
        return -pbReadSpeedDialError;
    bracket.Close();
    WasRead = true;
    MarkRead();
    return 0;
}

qint32 T7650Phonebook::ReadCallerGroups(bool standAlone)
{
    TDatabaseBracket bracket(*this);
    if (bracket.Begin(standAlone, pbOpenDatabaseError) != 0)
        return pbOpenDatabaseError;

    // Everything is read before anything changes: a read that fails half-way
    // leaves the groups and the contacts' memberships as they were.
    GroupsReport = TCopiesReport();
    QList<qint32> ids;
    if (!ReadCallerGroupIDs(ids))
        return pbReadCallerGroupsError;
    QStringList names;
    for (const qint32 id : ids) {
        QString name;
        if (ReadCallerGroupName(id, name) != 0)
            return pbReadCallerGroupNameError;
        names.append(name);
    }

    // The phone's groups settle with the list's by the rule between
    // copies: the user's unwritten renames and new groups stay.
    QList<TPhoneCallerGroup> phone;
    for (qsizetype i = 0; i < ids.size(); ++i)
        phone.append({ids.at(i), names.at(i)});
    SettleCallerGroupsRead(Groups, phone, [this](qint32 oldId, qint32 newId) { ReplaceGroupID(oldId, newId, false); },
                           GroupsReport);
    RemoveUnknownGroups();
    return pbDone;
}

qint32 T7650Phonebook::ReadAllContacts(quint8 memory, bool standAlone, bool smart, const TPhoneCallbacks &callbacks)
{
    // Called alone too: its report, like a whole read's, is its own; alone,
    // it reads no caller group nor speed dial, and tells of none.
    ContactsReport = TCopiesReport();
    if (standAlone) {
        GroupsReport = TCopiesReport();
        SpeedDialsReport = TCopiesReport();
    }
    TDatabaseBracket bracket(*this);
    if (bracket.Begin(standAlone, pbNoMemory) != 0)
        return pbNoMemory;

    qint32 size = -1;
    if (ReadDatabaseSize(size) == pbNoReply) {
        DatabaseSize = -1;
        return pbNoMemory;
    }
    DatabaseSize = size;
    bool continueOn = true;
    CallHandler(callbacks.OnStart, Owner, int(memory), int(pbOpRead), continueOn);
    if (!continueOn)
        return pbNoMemory;

    // What a cut or killed write's creates left on the phone is settled
    // first: a create that went through binds our contact to the phone's,
    // and an empty contact of ours is no contact to bring in.
    try {
        SettleCreatesAtRead();
    } catch (const TPBException &e) {
        HalfMadeHidden.clear();
        qint32 result = e.Result;
        CallHandler(callbacks.OnFinish, Owner, int(memory), int(pbOpRead), result);
        return result;
    }
    const auto hidden = qScopeGuard([this] { HalfMadeHidden.clear(); });

    // New copies take the place of the contacts the speed dials name, and
    // the phone's table is read only after the last contact.
    const TSpeedDialBindings speedDials(*this);
    // Each contact the phone lists is settled with the computer's copy by
    // the rule between copies; what the phone no longer lists, after the
    // whole list; a read cut short leaves what it did not reach as it was.
    TContactCopies copies(*this);
    TContactsSync sync(copies, copies.Binding());
    ContactsReport = copies.ListFromPhone(sync, memory, smart, callbacks);
    qint32 result = copies.Result();

    speedDials.Restore(*this);
    // The index goes over every contact: it starts a pass of its own.
    copies.Breathe();
    RebuildNameIndex();
    ContactsReadInPart = 0;
    for (int i = 0; i < Count(); ++i) {
        if (GetEntry(i)->PhoneStorage() == 0 && GetEntry(i)->ReadInPart())
            ++ContactsReadInPart;
    }
    CallHandler(callbacks.OnFinish, Owner, int(memory), int(pbOpRead), result);
    return result;
}

void T7650Phonebook::ReadTemplateLabels(quint8 memory)
{
    if (IsModel9300Or9500(ModelNumber()))
        return;
    qint32 templateId = 0;
    if (!IsModelN70N72N90(ModelNumber()) && !IsModelP9xx(ModelNumber())) {
        if (ReadDatabaseInfo(templateId) != 1)
            templateId = 0;
    }
    std::unique_ptr<TSymbianPhonebookEntry> templateEntry;
    const qint32 read = ReadContact(templateId, nullptr, templateEntry, memory, true, 0, {}, 1, 1, 0);
    if (read == ContactLinkLost)
        throw TPBException(pbReadContactError);
    if (read != 0)
        throw TPBException(2);
    if (!templateEntry)
        return;
    Labels.Labels.clear();
    const TSymbianPhoneNumberList &fields = templateEntry->Fields();
    for (int f = 0; f < fields.Count(); ++f) {
        const TSymbianPhoneNumber *field = fields.GetField(f);
        Labels.Labels.append({field->GetKind(), quint8(field->GetLocation()), field->FieldLabel()});
    }
}

void T7650Phonebook::TContactCopies::BeginListing(const TAwaiting &awaiting, quint8 memory, bool smart)
{
    // The header's time tells whether the phone's copy changed, the user's
    // edit or not: a copy the phone did not change is not read.
    // (A contact the user moved to the computer is read whole: it is not
    // the phone's again whatever its time.)
    Keepable.clear();
    for (auto it = awaiting.cbegin(); it != awaiting.cend(); ++it) {
        if (smart && !it.value()->ReadInPart() && !WasOnDisk(*it.value()))
            Keepable.insert(it.key());
    }
    Book.ReadTemplateLabels(memory);

    Ids.clear();
    if (Book.ReadContactIDs(Ids) != 0)
        throw TPBException(pbReadContactsListError);
    Listed = QSet<qint32>(Ids.cbegin(), Ids.cend());
    Book.ForgetRemovedNotOnPhone(Listed);
    StillOnPhone.clear();
    // The user took a contact out; the phone has it still, as no request
    // of the agent deletes a contact: it stays out while the phone holds
    // the copy the user took out. Its header tells: under another time
    // the id holds another contact, or one changed on the phone since,
    // and that comes in. A removal without a known time is not read.
    RemovedAt.clear();
    for (int i = 0; i < Book.DeletedCount(); ++i) {
        const TSymbianPhonebookEntry *removed = Book.GetDeletedEntry(i);
        if (removed->LastModified != 0)
            RemovedAt.insert(removed->ID(), removed->LastModified);
    }
    DeferredEnds.emplace(Book);
}

qint32 T7650Phonebook::TContactCopies::NextToRead(qint32 from) const
{
    while (from < Ids.size() && ((Book.IsRemoved(Ids.at(from)) && !RemovedAt.contains(Ids.at(from))) ||
                                 Book.HalfMadeHidden.contains(Ids.at(from))))
        ++from;
    return from;
}

const TCopiesReport &T7650Phonebook::TContactCopies::ListFromPhone(TContactsSync &sync, quint8 memory, bool smart,
                                                                  const TPhoneCallbacks &callbacks)
{
    ReadResult = pbDone;
    sync.Begin();
    try {
        BeginListing(sync.Awaiting(), memory, smart);
        const qint32 total = qint32(Ids.size());
        qint32 added = 0;
        for (qint32 at = NextToRead(0); at < total;) {
            const qint32 i = at;
            const qint32 id = Ids.at(i);
            at = NextToRead(i + 1);
            Book.ContactAfter = at < total ? std::optional<qint32>(Ids.at(at)) : std::nullopt;
            TSymbianPhonebookEntry *old = Keepable.contains(id) ? sync.Awaiting().value(id) : nullptr;
            const auto removed = RemovedAt.constFind(id);
            const TDateTime oldTime = old ? old->LastModified : removed != RemovedAt.cend() ? *removed : 0;
            std::unique_ptr<TSymbianPhonebookEntry> fresh;
            const qint32 read = Book.ReadContact(id, old, fresh, memory, false, oldTime, callbacks, total, i + 1, added);
            if (read == ContactLinkLost)
                throw TPBException(pbReadContactError);
            if (read != 0)
                throw TPBException(2);
            if (fresh) {
                if (removed != RemovedAt.cend())
                    Book.ForgetRemoved(id);
                ++added;
                // The phone's copy is bound to the cached one of its id,
                // whatever names either holds (one read in part may lack a
                // name); only a contact the phone lists under an id new
                // here is matched by its names.
                sync.Meet(id, std::move(fresh));
            } else if (old) {
                // Unchanged on the phone since it was read: kept as it is.
                sync.Pass(id);
            }
        }
        DeferredEnds.reset();
        Book.RemoveUnknownGroups();
    } catch (const TPBException &e) {
        ReadResult = e.Result == 2 ? pbInterrupted : e.Result;
        DeferredEnds.reset();
        return sync.Cut();
    }
    const TCopiesReport &report = sync.End(true, [this] { Breathe(); });
    AfterWholeListing();
    return report;
}

qint32 T7650Phonebook::ReadContact(qint32 id, TSymbianPhonebookEntry *oldEntry,
                                   std::unique_ptr<TSymbianPhonebookEntry> &newEntry, quint8 memory, bool keepAll,
                                   TDateTime oldTime, const TPhoneCallbacks &callbacks, qint32 total, qint32 index,
                                   qint32 added)
{
    newEntry.reset();
    try {
        TPBContactHeader header;
        bool headerIgnored = false;
        for (;;) {
            bool cancel = false;
            CallHandler(callbacks.OnProgress, Owner, int(memory), int(pbOpRead), total, index, added, cancel);
            if (cancel) {
                SendPendingContactEnd();
                return 2;
            }
            if (ReadNextContactHeader(id, header) == 0)
                break;
            // No choice of the user brings a broken link back.
            if (!LinkAlive())
                return ContactLinkLost;
            if (!callbacks.OnError)
                return 2;
            qint32 action = pbActionRetry;
            CallHandler(callbacks.OnError, Owner, int(memory), int(pbOpRead), index, action);
            if (action == pbActionIgnore) {
                header = TPBContactHeader();
                headerIgnored = true;
                break;
            }
            if (action != pbActionRetry)
                return 2;
        }

        // The phone's groups are the cached copy's while the user did not
        // change it; an unwritten change keeps the user's.
        if (oldEntry && !oldEntry->Changed) {
            oldEntry->Groups.Clear();
            for (const qint32 group : header.Groups)
                oldEntry->Groups.Add(group);
            oldEntry->RecordAgreed();
        }

        TSymbianPhoneNumber *picture = nullptr;
        // The contact's end went out behind its fields.
        bool ended = false;
        if (oldTime == 0 || !SamePhoneTime(oldTime, header.LastModified)) {
            auto entry = std::make_unique<TSymbianPhonebookEntry>();
            entry->SetPhonebook(this);
            entry->SetID(id);
            entry->StringUid = header.StringUid;
            entry->AccessCount = header.AccessCount;
            entry->LastModified = header.LastModified;
            entry->MarkDeleted = header.MarkDeleted;
            entry->Hidden = header.Hidden;
            for (const qint32 group : header.Groups)
                entry->Groups.Add(group);
            // Without its header the read saw none of the phone's fields.
            if (headerIgnored)
                entry->UnreadFields.append(TSymbianPhonebookEntry::AllFieldsUnread);
            // The field requests depend on no reply but the header's, so they
            // go out together and the line does not stand idle for a round
            // trip per field; the contact's end and the next header follow
            // them when they may. A field whose value is a file is fetched
            // while the contact is open.
            QList<TAgentCall> calls = FieldCalls(header.FieldCount);
            const QList<TAgentCall> tail = ContactTail();
            calls.append(tail);
            QList<QByteArray> replies = Channel.RequestSeries(calls);
            ended = !tail.isEmpty();
            if (ended) {
                SettleContactTail(replies, header.FieldCount);
                replies.resize(header.FieldCount);
            }
            bool filesNamed = false;
            for (const QByteArray &reply : std::as_const(replies))
                filesNamed = filesNamed || !FileValuePath(reply).isEmpty();
            // Without its contact open again, none of its files is fetched.
            const bool filesLost = ended && filesNamed && !ReopenAfterTail(id);
            // Without the link, what was read of the contact does not take
            // the place of its cached copy.
            if (filesLost && !LinkAlive())
                return ContactLinkLost;
            ended = ended && (!filesNamed || filesLost);
            // An agent may write every file value into one file of its own:
            // a later field of the series has then written over an earlier
            // one's, and the last has it still. Each such field is asked for
            // again on its own, which writes its file anew for the fetch.
            const QSet<QString> sharedFiles = FilesNamedTwice(replies);
            for (int f = 0; f < header.FieldCount; ++f) {
                try {
                    if (filesLost && !FileValuePath(replies.at(f)).isEmpty()) {
                        entry->UnreadFields.append(f);
                        continue;
                    }
                    auto field = std::make_unique<TSymbianPhoneNumber>();
                    const bool again = !sharedFiles.isEmpty() && sharedFiles.contains(FileValuePath(replies.at(f)).toCaseFolded());
                    const int read = again ? ReadField(quint16(f), *field)
                                           : FieldFromReply(quint16(f), replies.at(f), *field);
                    if (read != 0) {
                        if (!LinkAlive())
                            return ContactLinkLost;
                        entry->UnreadFields.append(f);
                        continue;
                    }
                    if (field->ValueType() == TSymbianPhoneNumber::TextValue &&
                        field->ValueText() == QLatin1String(" "))
                        field->SetValueText(QString());
                    if (keepAll) {
                        entry->Fields().AddField(std::move(field), TSymbianPhoneNumberList::AppendToo);
                        continue;
                    }
                    if (field->GetValueText().isEmpty() || field->Hidden())
                        continue;
                    const bool isPicture = field->GetKind() == FieldKind::Picture && !field->ValueText().isEmpty();
                    TSymbianPhoneNumber *held = entry->Fields().AddField(std::move(field), TSymbianPhoneNumberList::Append);
                    if (isPicture && held)
                        picture = held;
                } catch (const std::exception &) {
                    // The contact is read without the field.
                    TraceCaughtException("T7650Contacts.ReadContact field");
                    entry->UnreadFields.append(f);
                }
            }
            if (!keepAll) {
                for (const int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business})
                    entry->Fields().RemoveEmptyAddress(location);
            }
            newEntry = std::move(entry);
        } else if (oldEntry) {
            oldEntry->MoveStorage(0);
        }

        // Nothing goes on the line between this end and the next header
        // unless there is a picture to fetch, so the end can wait for the
        // header and spare the line a round trip. (After a tail the picture
        // is fetched with the next contact open, as the files of a field
        // are with their own.)
        if (!ended) {
            if (DeferContactEnd && !picture)
                ContactEndPending = true;
            else
                EndReadContact();
        }
        if (picture && !FetchPicture(*picture)) {
            if (!LinkAlive()) {
                newEntry.reset();
                return ContactLinkLost;
            }
            // Without its bytes the picture is not read: the phone's stays
            // as it is, and the next read brings it.
            const qint32 index = picture->ID();
            newEntry->Fields().DeleteField(newEntry->Fields().IndexOf(picture));
            newEntry->UnreadFields.append(index);
        }
        // What was read is the phone's copy.
        if (newEntry)
            newEntry->Changed = false;
    } catch (...) {
        newEntry.reset();
        return 2;
    }
    return 0;
}

int T7650Phonebook::ReadNextContactHeader(qint32 id, TPBContactHeader &header)
{
    if (ContactAhead.Open) {
        const TContactAhead ahead = std::exchange(ContactAhead, TContactAhead());
        if (ahead.Id == id)
            return ContactHeaderFromReply(ahead.Reply, header);
        ContactEndPending = true;
    }
    if (!ContactEndPending)
        return ReadContactHeader(id, header);
    ContactEndPending = false;
    const QList<QByteArray> replies = Channel.RequestSeries(
        {{AgentRequest::EndReadContact, QByteArray(), qint32(Timeout)},
         {AgentRequest::ReadContactHeader, BE32ToBytes(quint32(id)), qint32(Timeout)}});
    ContactOpen = false;
    return ContactHeaderFromReply(replies.at(1), header);
}

QList<TAgentCall> T7650Phonebook::ContactTail() const
{
    // The end moves the agent out of the contact: it may follow the fields
    // only in a series the agent is known to keep in order.
    if (!DeferContactEnd || !ContactAfter || !Channel.SeriesTaken())
        return {};
    return {{AgentRequest::EndReadContact, QByteArray(), qint32(Timeout)},
            {AgentRequest::ReadContactHeader, BE32ToBytes(quint32(*ContactAfter)), qint32(Timeout)}};
}

void T7650Phonebook::SettleContactTail(const QList<QByteArray> &replies, qsizetype at)
{
    ContactAhead = TContactAhead();
    ContactOpen = false;
    if (!replies.at(at).isEmpty() && !replies.at(at + 1).isEmpty()) {
        ContactAhead = {*ContactAfter, replies.at(at + 1), true};
        ContactOpen = true;
        return;
    }
    // Which contact stands open is not known: none does after an end.
    if (LinkAlive())
        EndReadContact();
}

bool T7650Phonebook::ReopenAfterTail(qint32 id)
{
    const bool aheadOpen = std::exchange(ContactAhead, TContactAhead()).Open;
    QList<TAgentCall> calls;
    if (aheadOpen)
        calls.append({AgentRequest::EndReadContact, QByteArray(), qint32(Timeout)});
    calls.append({AgentRequest::ReadContactHeader, BE32ToBytes(quint32(id)), qint32(Timeout)});
    const QList<QByteArray> replies = Channel.RequestSeries(calls);
    ContactOpen = false;
    TPBContactHeader header;
    return ContactHeaderFromReply(replies.constLast(), header) == 0;
}

void T7650Phonebook::SendPendingContactEnd()
{
    if (ContactAhead.Open) {
        ContactAhead = TContactAhead();
        ContactEndPending = true;
    }
    if (!ContactEndPending)
        return;
    ContactEndPending = false;
    EndReadContact();
}

bool T7650Phonebook::FetchPicture(TSymbianPhoneNumber &field)
{
    if (!SystemService || !LinkAlive())
        return false;
    const QString path = PicturePath(field.ValueText());
    const std::unique_ptr<TMobileFile> info = SystemService->GetFileInfo(path);
    // A reference to no file on the phone is read whole as it is; a refused
    // or lost answer tells nothing of the file.
    if (!info)
        return SystemService->LastFileInfoError == fsNotFound && LinkAlive();
    if (info->IsFolder)
        return LinkAlive();
    QByteArray bytes;
    if (!SystemService->DownloadFileByBlocks(path, info->Size, bytes, false, TFilePartProgress()))
        return false;
    field.SetDataBesideText(bytes);
    return true;
}

qint32 T7650Phonebook::ReadSpeedDials(bool standAlone)
{
    TDatabaseBracket bracket(*this);
    if (bracket.Begin(standAlone, -1) != 0)
        return -1;

    SpeedDialsReport = TCopiesReport();
    // Every position is read before the table changes: a read that fails
    // half-way leaves it as it was, marks and all, so that a write does not
    // take the positions it did not reach for ones the user cleared.
    struct TPhoneSpeedDial
    {
        int Position;
        qint32 Contact;
        QString Number;
    };
    QList<TPhoneSpeedDial> held;
    for (int position = GetPhonebookKind(ModelNumber()); position <= PhonebookReply::LastSpeedDial; ++position) {
        qint32 contact = 0;
        QString number;
        const int result = ReadSpeedDial(quint16(position), contact, number);
        if (result != 0 && result != 2)
            return result;
        if (result == 0)
            held.append({position, contact, number});
    }
    // The phone's table settles with the book's by the rule between copies:
    // the user's unwritten changes stay, marked; the handset's are taken.
    TSpeedDialTable phone;
    for (const TPhoneSpeedDial &dial : std::as_const(held))
        phone[size_t(dial.Position - 1)] = {dial.Contact, dial.Number};
    SpeedDialsReport = SpeedDialAgreement.SettleRead(*this, phone, GetPhonebookKind(ModelNumber()));
    return pbDone;
}

qint32 T7650Phonebook::UpdateDatabaseSize()
{
    if (!LinkAlive() || Transport()->Busy)
        return DatabaseSize;
    TDatabaseBracket bracket(*this);
    if (bracket.Begin(true, -1) != 0)
        return -1;
    qint32 size = -1;
    if (ReadDatabaseSize(size) == pbNoReply)
        return -1;
    DatabaseSize = size;
    return size;
}
