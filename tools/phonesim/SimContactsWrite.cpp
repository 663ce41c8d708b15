// The simulated agent's contacts write requests. They change the phone
// description's contacts book, so that what a write stores is what the
// reading requests serve afterwards. Field changes go to a working copy of
// the contact opened for changes and reach the book with the commit;
// contacts, caller groups and speed dials change at once.

#include "phonesim/SimContacts.h"

#include "phonesim/PhoneSim.h"
#include "phonesim/SimFiles.h"

#include <QTime>

#include <array>

namespace {

using namespace SimBytes;

// The write requests' value kinds. A date-time arrives as kind 4 and is kept
// as the kind the reading side sends (SimValueDateTime).
enum : quint16 {
    WriteValueText = 1,
    WriteValueBytes = 2,
    WriteValueDateTime = 4,
    WriteValueFile = 5,
};

// The contact requests' own fields on top of the shared payload reader.
class ContactPayload : public SimBytes::PayloadReader
{
public:
    using SimBytes::PayloadReader::PayloadReader;

    QList<quint32> Uids()
    {
        const quint16 count = BE16();
        QList<quint32> uids;
        for (quint16 i = 0; i < count && Need(4); ++i)
            uids.append(BE32());
        return uids;
    }
    // The date-time part: its length 7, then the seven bytes.
    QByteArray DateTime()
    {
        if (BE16() != 7)
            Fail();
        return Bytes(7);
    }
};

// The phone's clock as the 7-byte form keeps it.
QDateTime ClockNow(const PhoneIdentity &identity)
{
    return WholeSeconds(identity.Now());
}

// A string UID in the phone's form: sixteen hexadecimal digits that name the
// database (here the IMEI's digits), a dash and the contact's identifier.
QString NewStringUid(const PhoneIdentity &identity, quint32 contactId)
{
    return identity.imei.right(16).rightJustified(16, QLatin1Char('0')) + QLatin1Char('-') +
           QString::number(contactId);
}

// A value sent as a file: the content of a file the desktop uploaded first.
// Its name (without the folder) becomes the name the agent writes the value
// under when the field is read.
qint16 TakeValueFile(const PhoneDescription &phone, QString path, SimContactField &field)
{
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const PhoneFile *file = path.isEmpty() ? nullptr : phone.File(path);
    if (!file || file->IsFolder() || !phone.Drive(path[0]))
        return SimErrNotFound;
    field.value = file->Content();
    // A bytes field stays one; any other value becomes a file value.
    if (field.kind == SimValueBytes)
        return SimErrNone;
    field.kind = SimValueFile;
    field.fileName = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    return SimErrNone;
}

// Attribute bytes A to D are the four flags the reading side reports, in its
// order; a nonzero byte sets the flag.
void SetAttribute(SimContactField &field, int which, quint8 value)
{
    bool *const flags[] = {&field.disabled, &field.hidden, &field.privateField, &field.readOnly};
    *flags[which] = value != 0;
}

// Why a request that needs the open database or a contact open for changes
// cannot go on; 0 when it can.
qint16 EditRefusal(const SimContactsBook &book)
{
    if (!book.databaseOpen)
        return SimErrNotReady;
    return book.editContact ? SimErrNone : SimErrNotFound;
}

// The contacts that requests by identifier may change: the template is no
// member of groups and has no speed dials.
SimContact *Member(SimContactsBook &book, quint32 id)
{
    SimContact *contact = book.Find(id);
    return contact == &book.templateContact ? nullptr : contact;
}

// The parts of an update (UpdateContactField), in the order of their
// presence bytes.
enum UpdatePart {
    PartLabel,
    PartText,
    PartDateTime,
    PartUidsAdded,
    PartUidsRemoved,
    PartVCard,
    PartAttributeA,
    PartAttributeB,
    PartAttributeC,
    PartAttributeD,
    PartData,
    PartCount
};

} // namespace

void InstallContactsWriteHandlers(PhoneSim &sim)
{
    // A new empty contact: its identifier, 0 when the database is closed or
    // full.
    sim.On(AgentRequest::CreateContact, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        if (!book.databaseOpen || book.entries.size() >= SimContactsBook::MaxContacts) {
            rp.BE32(0);
            return;
        }
        SimContact contact;
        contact.id = book.NewId();
        contact.modified = ClockNow(rq.phone.identity);
        book.entries.append(contact);
        book.writtenSincePack = true;
        rp.BE32(contact.id);
    });

    // Open a contact (32-bit identifier) for changes; a contact still open
    // for changes is dropped uncommitted.
    sim.On(AgentRequest::OpenContactForEdit, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        book.editContact.reset();
        if (!book.databaseOpen) {
            Status(rp, SimErrNotReady);
            return;
        }
        const SimContact *contact = book.Find(GetBE32(rq.payload, 0));
        if (!contact) {
            Status(rp, SimErrNotFound);
            return;
        }
        book.editContact = *contact;
        Status(rp, SimErrNone);
    });

    // Append a field to the contact open for changes: status, then the new
    // field's identifier (its index, as ReadContactField reports a field
    // without an identifier of its own).
    sim.On(AgentRequest::AddContactField, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        if (const qint16 refusal = EditRefusal(book)) {
            Status(rp, refusal);
            return;
        }
        ContactPayload in(rq.payload);
        SimContactField field;
        const quint16 kind = in.BE16();
        field.label = in.CountedText();
        QString path;
        switch (kind) {
        case WriteValueText:
            field.kind = SimValueText;
            field.value = in.Counted();
            break;
        case WriteValueBytes:
            field.kind = SimValueBytes;
            field.value = in.Counted();
            break;
        case WriteValueDateTime:
            field.kind = SimValueDateTime;
            field.value = in.DateTime();
            break;
        case WriteValueFile:
            field.kind = SimValueFile;
            path = in.CountedText();
            break;
        default:
            Status(rp, SimErrArgument);
            return;
        }
        field.uids = in.Uids();
        field.vcardType = in.BE32();
        const QByteArray attributes = in.Bytes(5);
        if (!in.Ok() || book.editContact->fields.size() >= 0xFFFF) {
            Status(rp, SimErrArgument);
            return;
        }
        for (int i = 0; i < 4; ++i)
            SetAttribute(field, i, quint8(attributes[i]));
        if (kind == WriteValueFile) {
            if (const qint16 status = TakeValueFile(rq.phone, path, field)) {
                Status(rp, status);
                return;
            }
        }
        book.editContact->fields.append(field);
        Status(rp, SimErrNone);
        rp.BE32(quint32(book.editContact->fields.size() - 1));
    });

    // Change the present parts of a field of the contact open for changes
    // (index 16-bit, a spare byte, eleven presence bytes, the parts).
    sim.On(AgentRequest::UpdateContactField, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        if (const qint16 refusal = EditRefusal(book)) {
            Status(rp, refusal);
            return;
        }
        ContactPayload in(rq.payload);
        const quint16 index = in.BE16();
        in.Byte();
        std::array<bool, PartCount> present{};
        for (bool &part : present)
            part = in.Byte() != 0;
        QString label;
        QByteArray text;
        QString path;
        QByteArray dateTime;
        QList<quint32> added;
        QList<quint32> removed;
        quint32 vcard = 0;
        std::array<quint8, 4> attributes{};
        // The data part travels right after the text, whatever the order of
        // the presence bytes.
        if (present[PartLabel])
            label = in.CountedText();
        if (present[PartText])
            text = in.Counted();
        if (present[PartData])
            path = in.CountedText();
        if (present[PartDateTime])
            dateTime = in.DateTime();
        if (present[PartUidsAdded])
            added = in.Uids();
        if (present[PartUidsRemoved])
            removed = in.Uids();
        if (present[PartVCard])
            vcard = in.BE32();
        for (int i = 0; i < 4; ++i) {
            if (present[PartAttributeA + i])
                attributes[i] = in.Byte();
        }
        if (!in.Ok() || index >= book.editContact->fields.size()) {
            Status(rp, SimErrArgument);
            return;
        }
        // Changed on a copy, so that a missing data file leaves the field whole.
        SimContactField field = book.editContact->fields[index];
        if (present[PartLabel])
            field.label = label;
        if (present[PartText]) {
            field.kind = SimValueText;
            field.value = text;
            field.fileName.clear();
        }
        if (present[PartData]) {
            if (const qint16 status = TakeValueFile(rq.phone, path, field)) {
                Status(rp, status);
                return;
            }
        }
        if (present[PartDateTime]) {
            field.kind = SimValueDateTime;
            field.value = dateTime;
            field.fileName.clear();
        }
        for (quint32 uid : added) {
            if (!field.uids.contains(uid))
                field.uids.append(uid);
        }
        for (quint32 uid : removed)
            field.uids.removeAll(uid);
        if (present[PartVCard])
            field.vcardType = vcard;
        for (int i = 0; i < 4; ++i) {
            if (present[PartAttributeA + i])
                SetAttribute(field, i, attributes[i]);
        }
        book.editContact->fields[index] = field;
        Status(rp, SimErrNone);
    });

    // Delete a field of the contact open for changes by its index; the later
    // fields move up one index.
    sim.On(AgentRequest::DeleteContactField, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        if (const qint16 refusal = EditRefusal(book)) {
            Status(rp, refusal);
            return;
        }
        const quint16 index = GetBE16(rq.payload, 0);
        if (rq.payload.size() < 2 || index >= book.editContact->fields.size()) {
            Status(rp, SimErrArgument);
            return;
        }
        book.editContact->fields.removeAt(index);
        Status(rp, SimErrNone);
    });

    // Store the contact open for changes and close it: status, the new
    // modification time and a spare byte, the string UID (given now when it
    // has none). Its caller groups stay as the group requests left them.
    sim.On(AgentRequest::CommitContact, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        if (const qint16 refusal = EditRefusal(book)) {
            Status(rp, refusal);
            return;
        }
        const SimContact edited = *std::exchange(book.editContact, std::nullopt);
        SimContact *contact = book.Find(edited.id);
        if (!contact) {
            Status(rp, SimErrNotFound);
            return;
        }
        contact->fields = edited.fields;
        if (!book.keepStampOnCommit || !contact->modified.isValid())
            contact->modified = ClockNow(rq.phone.identity);
        if (contact->uid.isEmpty())
            contact->uid = NewStringUid(rq.phone.identity, contact->id);
        book.writtenSincePack = true;
        Status(rp, SimErrNone);
        rp.DateTime7(contact->modified).Byte(0).BE16(quint16(contact->uid.size() * 2)).UCS2(contact->uid);
    });

    // A new caller group named by the whole payload: its identifier, 0 when
    // the database is closed.
    sim.On(AgentRequest::CreateCallerGroup, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        if (!book.databaseOpen) {
            rp.BE32(0);
            return;
        }
        SimCallerGroup group;
        group.id = book.NewId();
        group.name = GetUCS2(rq.payload, 0, rq.payload.size());
        book.groups.append(group);
        book.writtenSincePack = true;
        rp.BE32(group.id);
    });

    // Rename a caller group (identifier 32-bit, byte count 16-bit, name).
    sim.On(AgentRequest::RenameCallerGroup, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        if (!book.databaseOpen) {
            Status(rp, SimErrNotReady);
            return;
        }
        ContactPayload in(rq.payload);
        const quint32 id = in.BE32();
        const QString name = in.CountedText();
        SimCallerGroup *group = book.Group(id);
        if (!in.Ok()) {
            Status(rp, SimErrArgument);
        } else if (!group) {
            Status(rp, SimErrNotFound);
        } else {
            group->name = name;
            book.writtenSincePack = true;
            Status(rp, SimErrNone);
        }
    });

    // A contact joins or leaves a caller group (contact 32-bit, group
    // 32-bit). Joining twice or leaving a group it is not in changes nothing
    // and is no error.
    auto membership = [](bool join) {
        return [join](const SimRequest &rq, SimReply &rp) {
            SimContactsBook &book = rq.phone.contacts;
            if (!book.databaseOpen) {
                Status(rp, SimErrNotReady);
                return;
            }
            SimContact *contact = Member(book, GetBE32(rq.payload, 0));
            const quint32 group = GetBE32(rq.payload, 4);
            if (!contact || !book.Group(group)) {
                Status(rp, SimErrNotFound);
                return;
            }
            if (join && !contact->groups.contains(group))
                contact->groups.append(group);
            else if (!join)
                contact->groups.removeAll(group);
            book.writtenSincePack = true;
            Status(rp, SimErrNone);
        };
    };
    sim.On(AgentRequest::AddContactToGroup, membership(true));
    sim.On(AgentRequest::RemoveContactFromGroup, membership(false));

    // Bind a speed-dial position to a contact's text field (contact 32-bit,
    // field index 16-bit, position 16-bit). The position keeps the field's
    // text as it is now.
    sim.On(AgentRequest::SetSpeedDial, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        if (!book.databaseOpen) {
            Status(rp, SimErrNotReady);
            return;
        }
        const SimContact *contact = Member(book, GetBE32(rq.payload, 0));
        const quint16 index = GetBE16(rq.payload, 4);
        const quint16 position = GetBE16(rq.payload, 6);
        if (position < 1 || position > 9) {
            Status(rp, SimErrArgument);
            return;
        }
        if (!contact) {
            Status(rp, SimErrNotFound);
            return;
        }
        if (index >= contact->fields.size() || contact->fields[index].kind != SimValueText) {
            Status(rp, SimErrArgument);
            return;
        }
        const QByteArray &text = contact->fields[index].value;
        book.BindSpeedDial({position, contact->id, GetUCS2(text, 0, text.size())});
        book.writtenSincePack = true;
        Status(rp, SimErrNone);
    });

    // Free a position (contact 32-bit, position 16-bit) that the contact
    // holds; a free position stays free, one held by another contact stays
    // bound and is refused.
    sim.On(AgentRequest::ClearSpeedDial, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        if (!book.databaseOpen) {
            Status(rp, SimErrNotReady);
            return;
        }
        const quint32 contact = GetBE32(rq.payload, 0);
        const quint16 position = GetBE16(rq.payload, 4);
        if (position < 1 || position > 9) {
            Status(rp, SimErrArgument);
            return;
        }
        const SimSpeedDial *dial = book.SpeedDial(position);
        if (dial && dial->contact != contact) {
            Status(rp, SimErrNotFound);
            return;
        }
        if (dial) {
            book.FreeSpeedDial(position);
            book.writtenSincePack = true;
        }
        Status(rp, SimErrNone);
    });

    // Pack the database: 0 when something was written since the last pack,
    // 1 "not required" otherwise.
    sim.On(AgentRequest::CompactContactsDatabase, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        if (!book.databaseOpen) {
            Status(rp, SimErrNotReady);
            return;
        }
        Status(rp, std::exchange(book.writtenSincePack, false) ? SimErrNone : 1);
    });
}
