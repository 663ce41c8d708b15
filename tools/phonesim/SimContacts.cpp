// The simulated agent's contacts requests. Every handler runs on the
// simulator's thread with the phone description locked; the agent's state
// (database open, contact open) lives in the description's contacts book
// and goes back to its start with every session.

#include "phonesim/SimContacts.h"

#include "phonesim/PhoneSim.h"
#include "phonesim/SimFiles.h"

#include <algorithm>

namespace {

using namespace SimBytes;

// Field-type UIDs and vCard types travel as 8 hexadecimal digits.
QByteArray Hex8(quint32 value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(8, '0');
}

QString AgentFolder(const PhoneIdentity &id)
{
    return id.agentPath.left(id.agentPath.lastIndexOf(QLatin1Char('\\')) + 1);
}

// The path a file value names: the agent writes the field's data into its
// own folder for the desktop to fetch (and delete). Nothing is written when
// the field names no file or the agent's drive is missing.
QString PutValueFile(PhoneDescription &phone, const SimContactField &field)
{
    if (field.fileName.isEmpty())
        return QString();
    const QString path = AgentFolder(phone.identity) + field.fileName;
    if (phone.Drive(path[0]))
        StoreSimFile(phone, path, field.value, phone.identity.Now());
    return path;
}

// The reply to ReadContactField: the phone's field identifier, the
// field-type UIDs, the vCard type, four flags, the label, the value kind
// and the value, with counts and byte lengths before the lists and texts.
void PutField(PhoneDescription &phone, const SimContactField &field, quint16 index, SimReply &rp)
{
    rp.BE32(field.fieldId.value_or(index)).BE16(quint16(field.uids.size()));
    for (quint32 uid : field.uids)
        rp.Bytes(Hex8(uid));
    rp.Bytes(Hex8(field.vcardType));
    rp.Byte(field.disabled ? 1 : 0).Byte(field.hidden ? 1 : 0).Byte(field.privateField ? 1 : 0)
        .Byte(field.readOnly ? 1 : 0);
    rp.BE16(quint16(field.label.size() * 2)).UCS2(field.label).BE16(field.kind);
    if (field.kind == SimValueFile) {
        const QString path = PutValueFile(phone, field);
        rp.BE16(quint16(path.size() * 2)).UCS2(path);
    } else {
        rp.BE16(quint16(field.value.size())).Bytes(field.value);
    }
}

// The reply to ReadContactHeader: access count, last change (7 bytes and a
// spare one), the mark-deleted and hidden flags, the caller groups, the
// field count and the string UID.
void PutHeader(const SimContact &contact, SimReply &rp)
{
    rp.BE16(contact.accessCount).DateTime7(contact.modified).Byte(0);
    rp.Byte(contact.markDeleted ? 1 : 0).Byte(contact.hidden ? 1 : 0);
    rp.BE16(quint16(contact.groups.size()));
    for (quint32 group : contact.groups)
        rp.BE32(group);
    rp.BE16(quint16(contact.fields.size())).BE16(quint16(contact.uid.size() * 2)).UCS2(contact.uid);
}

// The "no such field" reply of ReadContactField: payload 00 01 alone.
void NoSuchField(SimReply &rp)
{
    rp.BE16(1);
}

} // namespace

void InstallContactsHandlers(PhoneSim &sim)
{
    // Open and close the database: status word, whose low byte is 0 when
    // the database is open (closed) afterwards; a phone that refuses to open
    // it answers 1.
    sim.On(AgentRequest::OpenContactsDatabase, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        book.databaseOpen = !book.refuseOpen;
        Status(rp, book.databaseOpen ? SimErrNone : 1);
    });
    sim.On(AgentRequest::CloseContactsDatabase, [](const SimRequest &rq, SimReply &rp) {
        rq.phone.contacts.StartSession();
        Status(rp, SimErrNone);
    });

    // Every request below but the information and the size needs the open
    // database; a closed one answers "not ready" (no field, for a field).

    // Caller-group identifiers: the whole payload, 32 bits each.
    sim.On(AgentRequest::ReadCallerGroupIDs, [](const SimRequest &rq, SimReply &rp) {
        const SimContactsBook &book = rq.phone.contacts;
        if (!book.databaseOpen) {
            Status(rp, SimErrNotReady);
            return;
        }
        for (const SimCallerGroup &group : book.groups)
            rp.BE32(group.id);
    });

    // A page of contact identifiers from a start index (16-bit): status,
    // next start index, count, last-page flag, the identifiers.
    sim.On(AgentRequest::ReadContactIDs, [](const SimRequest &rq, SimReply &rp) {
        const SimContactsBook &book = rq.phone.contacts;
        if (!book.databaseOpen) {
            Status(rp, SimErrNotReady);
            return;
        }
        const qsizetype total = book.entries.size();
        const qsizetype start = std::min<qsizetype>(GetBE16(rq.payload, 0), total);
        const qsizetype count = std::min<qsizetype>(book.pageSize, total - start);
        const qsizetype next = start + count;
        Status(rp, SimErrNone);
        rp.BE16(quint16(next)).BE16(quint16(count)).Byte(next >= total ? 1 : 0);
        for (qsizetype i = start; i < next; ++i)
            rp.BE32(book.entries[i].id);
    });

    // Open a contact (32-bit identifier) and answer its header; status -1
    // alone for a contact that is not there.
    sim.On(AgentRequest::ReadContactHeader, [](const SimRequest &rq, SimReply &rp) {
        SimContactsBook &book = rq.phone.contacts;
        book.openContact.reset();
        if (!book.databaseOpen) {
            Status(rp, SimErrNotReady);
            return;
        }
        const quint32 id = GetBE32(rq.payload, 0);
        const SimContact *contact = book.Find(id);
        if (!contact) {
            Status(rp, SimErrNotFound);
            return;
        }
        book.openContact = id;
        PutHeader(*contact, rp);
    });

    sim.On(AgentRequest::EndReadContact, [](const SimRequest &rq, SimReply &rp) {
        rq.phone.contacts.openContact.reset();
        Status(rp, SimErrNone);
    });

    // A field of the open contact by its 0-based index (16-bit).
    sim.On(AgentRequest::ReadContactField, [](const SimRequest &rq, SimReply &rp) {
        const SimContactsBook &book = rq.phone.contacts;
        const SimContact *contact = book.databaseOpen && book.openContact ? book.Find(*book.openContact) : nullptr;
        const quint16 index = GetBE16(rq.payload, 0);
        if (!contact || index >= contact->fields.size()) {
            NoSuchField(rp);
            return;
        }
        // A copy: writing a file value may change the phone under the field.
        const SimContactField field = contact->fields[index];
        PutField(rq.phone, field, index, rp);
    });

    // A caller group's name (32-bit identifier): status, byte count, name.
    sim.On(AgentRequest::ReadCallerGroupName, [](const SimRequest &rq, SimReply &rp) {
        const SimContactsBook &book = rq.phone.contacts;
        if (!book.databaseOpen) {
            Status(rp, SimErrNotReady);
            return;
        }
        const SimCallerGroup *group = book.Group(GetBE32(rq.payload, 0));
        if (!group) {
            Status(rp, SimErrNotFound);
            return;
        }
        Status(rp, SimErrNone);
        rp.BE16(quint16(group->name.size() * 2)).UCS2(group->name);
    });

    // A speed-dial position (16-bit, 1 to 9): status 0, the contact and the
    // number as 8-bit characters; status 2 alone for a free position.
    sim.On(AgentRequest::ReadSpeedDial, [](const SimRequest &rq, SimReply &rp) {
        const SimContactsBook &book = rq.phone.contacts;
        if (!book.databaseOpen) {
            Status(rp, SimErrNotReady);
            return;
        }
        const quint16 position = GetBE16(rq.payload, 0);
        if (position < 1 || position > 9) {
            Status(rp, SimErrArgument);
            return;
        }
        const SimSpeedDial *dial = book.SpeedDial(position);
        if (!dial) {
            Status(rp, 2);
            return;
        }
        Status(rp, SimErrNone);
        rp.BE32(dial->contact).Bytes(dial->number.toLatin1());
    });

    // Database information: the template contact's identifier, then the
    // number of caller groups (16-bit) and of contacts (32-bit).
    sim.On(AgentRequest::ReadContactsDatabaseInfo, [](const SimRequest &rq, SimReply &rp) {
        const SimContactsBook &book = rq.phone.contacts;
        rp.BE32(book.templateContact.id).BE16(quint16(book.groups.size())).BE32(quint32(book.entries.size()));
    });

    // The database's size in bytes.
    sim.On(AgentRequest::ReadContactsDatabaseSize, [](const SimRequest &rq, SimReply &rp) {
        rp.BE32(rq.phone.contacts.DatabaseSize());
    });

    InstallContactsWriteHandlers(sim);
}
