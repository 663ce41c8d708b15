// The contacts service's writing requests, one operation each. A request
// whose value cannot travel whole is not sent at all: the phone never gets a
// field cut short.

#include "contacts/phone/n7650pbk.h"
#include "contacts/phone/n7650pbkReplies.h"

#include "link/core/Converters.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"

namespace {

// The agent's own time-outs of the slower writing requests.
constexpr qint32 kFieldTimeout = 10000;
// The commit may take twice as long as a field request, which gets kFieldTimeout.
constexpr qint32 kCommitTimeout = 20000;

// A 16-bit byte count and the text in UCS-2.
QByteArray CountedText(const QString &text)
{
    // The count is in bytes, not characters: "Anna" goes as 8 followed by eight bytes, and an
    // empty text as a count of 0 alone.
    const QByteArray bytes = WideStrToUCS2(text);
    return BE16ToBytes(quint32(bytes.size())) + bytes;
}

QByteArray UidList(const QList<qint32> &uids)
{
    // Here the count is of entries, not bytes: two UIDs go as 2 followed by eight bytes.
    QByteArray bytes = BE16ToBytes(quint32(uids.size()));
    for (const qint32 uid : uids)
        bytes += BE32ToBytes(quint32(uid));
    return bytes;
}

QByteArray DateTimePart(TDateTime value)
{
    return BE16ToBytes(7) + DateTimeToBytes7OrZero(value);
}

} // namespace

// AddField and UpdateField share this one name in the agent's folder. Each upload replaces the
// file before it, so the request naming the path has to go out before the next upload.
const QString T7650Phonebook::FieldFileName = QStringLiteral("TempPic.jpg");

QString T7650Phonebook::PicturePath(const QString &reference)
{
    const QLatin1String scheme("file://");
    const qsizetype at = reference.indexOf(scheme);
    return at >= 0 ? reference.mid(at + scheme.size()) : reference.mid(6);
}

// Decides whether DeleteFieldFor may delete a picture file and UpdateFieldFor may replace it. The
// folder must end in a backslash, or "C:\Agent" would also match "C:\Agent2\x.jpg". The path must
// go on beyond the folder, and ".." anywhere in the rest is refused because it could lead back
// out.
bool T7650Phonebook::InAgentFolder(const QString &path) const
{
    if (!SystemService)
        return false;
    const QString &folder = SystemService->AgentFolder;
    return folder.endsWith(QLatin1Char('\\')) && path.size() > folder.size() &&
           path.startsWith(folder, Qt::CaseInsensitive) && !path.mid(folder.size()).contains(QLatin1String(".."));
}

// Answers with the file service's codes, not the phonebook's, so callers compare the result with
// fsDone.
int T7650Phonebook::PutFieldFile(const QString &path, const QByteArray &bytes)
{
    if (!SystemService || !LinkAlive())
        return fsNoReply;
    // An older file of that name would make the upload fail.
    SystemService->DeleteFile(path);
    return SystemService->UploadFile(path, bytes, false, TFilePartProgress());
}

int T7650Phonebook::AddToGroup(qint32 contactId, qint32 groupId)
{
    return PhonebookReply::StatusOf(Request(AgentRequest::AddContactToGroup,
                            BE32ToBytes(quint32(contactId)) + BE32ToBytes(quint32(groupId)), qint32(Timeout)));
}

int T7650Phonebook::RemoveFromGroup(qint32 contactId, qint32 groupId)
{
    return PhonebookReply::StatusOf(Request(AgentRequest::RemoveContactFromGroup,
                            BE32ToBytes(quint32(contactId)) + BE32ToBytes(quint32(groupId)), qint32(Timeout)));
}

int T7650Phonebook::CompactDatabase()
{
    return PhonebookReply::StatusOf(Request(AgentRequest::CompactContactsDatabase, QByteArray(), WritePauses.PackTimeoutMs));
}

int T7650Phonebook::CreateCallerGroup(const QString &name, qint32 &groupId)
{
    // The name is the whole payload and needs no count, unlike in RenameCallerGroup, where it
    // follows the group's id. Any reply too short to hold an id leaves groupId 0 and counts as
    // failure.
    const QByteArray reply = Request(AgentRequest::CreateCallerGroup, WideStrToUCS2(name), qint32(Timeout));
    groupId = reply.size() >= PhonebookReply::PayloadStart + 3 ? GetBE32(reply, PhonebookReply::PayloadStart) : 0;
    return groupId == 0 ? 1 : 0;
}

int T7650Phonebook::RenameCallerGroup(qint32 groupId, const QString &name)
{
    return PhonebookReply::StatusOf(
        Request(AgentRequest::RenameCallerGroup, BE32ToBytes(quint32(groupId)) + CountedText(name), qint32(Timeout)));
}

// The field is addressed by its index on the phone, which WriteFieldActions stores as the local
// field's ID once the field requests are done.
int T7650Phonebook::SetSpeedDial(qint32 contactId, quint16 fieldIndex, quint16 position)
{
    return PhonebookReply::StatusOf(Request(AgentRequest::SetSpeedDial,
                            BE32ToBytes(quint32(contactId)) + BE16ToBytes(fieldIndex) + BE16ToBytes(position),
                            qint32(Timeout)));
}

int T7650Phonebook::ClearSpeedDial(qint32 contactId, quint16 position)
{
    return PhonebookReply::StatusOf(Request(AgentRequest::ClearSpeedDial, BE32ToBytes(quint32(contactId)) + BE16ToBytes(position),
                            qint32(Timeout)));
}

// The field requests and CommitContact carry no contact id: they apply to the contact open on the
// phone at that moment.
int T7650Phonebook::OpenContactForEdit(qint32 contactId)
{
    return PhonebookReply::StatusOf(Request(AgentRequest::OpenContactForEdit, BE32ToBytes(quint32(contactId)), qint32(Timeout)));
}

int T7650Phonebook::CancelOpenContact()
{
    // The agent has no request of its own for this: it drops a contact's
    // uncommitted changes when the database closes. Opened again, the
    // database is where the running operation expects it.
    if (!LinkAlive())
        return pbNoReply;
    const int closed = CloseDatabase();
    // After a failed close the database is not opened again. A result other than 0 from here on
    // means the reopening failed, so the caller can't count on an open database.
    if (closed != 0)
        return closed;
    return LinkAlive() ? OpenDatabase() : pbNoReply;
}

int T7650Phonebook::CommitContact(TDateTime &modified, QString &stringUid)
{
    const QByteArray reply = Request(AgentRequest::CommitContact, QByteArray(), kCommitTimeout);
    // The status alone tells whether the commit succeeded. A short reply leaves modified and
    // stringUid as the caller set them.
    const int status = PhonebookReply::StatusOf(reply);
    if (reply.size() >= 16)
        modified = GetDateTime7(reply, 9);
    if (reply.size() >= 18) {
        // The Get functions count bytes from one, mid() from zero: the count at 17 fills the 17th
        // and 18th bytes, so the text starts at offset 18. A count of 8 needs a reply of at least
        // 26 bytes.
        const qsizetype length = GetBE16(reply, 17);
        // A count beyond the reply names no UID.
        if (18 + length <= reply.size())
            stringUid = UCS2ToWideStrAll(reply.mid(18, length));
    }
    return status;
}

int T7650Phonebook::DeleteField(quint16 index)
{
    return PhonebookReply::StatusOf(Request(AgentRequest::DeleteContactField, BE16ToBytes(index), qint32(Timeout)));
}

int T7650Phonebook::AddField(const TPBNewField &field, qint32 &fieldId)
{
    fieldId = 0;
    // The order is fixed: kind, label, value, field types, vCard type, attributes. Only the
    // value's form depends on the kind.
    QByteArray payload = BE16ToBytes(field.ValueKind);
    payload += CountedText(field.Label);
    switch (field.ValueKind) {
    case TPBNewField::BytesKind:
        if (field.Data.size() > MaxFieldData)
            return pbFieldNotSent;
        payload += BE16ToBytes(quint32(field.Data.size())) + field.Data;
        break;
    case TPBNewField::DateTimeKind:
        payload += DateTimePart(field.DateTimeValue);
        break;
    case TPBNewField::FileKind: {
        if (field.Data.size() > MaxFieldData || !SystemService)
            return pbFieldNotSent;
        const QString path = SystemService->AgentFolder + FieldFileName;
        // The request carries only the file's path, so the file must be on the phone first. If the
        // upload fails, no field is requested.
        if (PutFieldFile(path, field.Data) != fsDone)
            return pbFieldNotSent;
        payload += CountedText(path);
        break;
    }
    default:
        payload += CountedText(field.Text);
        break;
    }
    payload += UidList(field.FieldTypes);
    payload += BE32ToBytes(quint32(field.VCardType));
    for (const quint8 attribute : field.Attributes)
        payload += char(attribute);

    const QByteArray reply = Request(AgentRequest::AddContactField, payload, kFieldTimeout);
    const int status = PhonebookReply::StatusOf(reply);
    // fieldId stays 0 when the phone refuses the field or its reply ends before the id.
    if (status == 0 && reply.size() >= 12)
        fieldId = GetBE32(reply, 9);
    return status;
}

int T7650Phonebook::UpdateField(const TPBFieldUpdate &update)
{
    // Uploading comes before any payload is built, so a failed upload leaves the field on the
    // phone unchanged.
    QString path;
    if (update.Data) {
        if (update.Data->size() > MaxFieldData || !SystemService)
            return pbFieldNotSent;
        path = SystemService->AgentFolder + FieldFileName;
        if (PutFieldFile(path, *update.Data) != fsDone)
            return pbFieldNotSent;
    }
    QByteArray payload = BE16ToBytes(update.Index) + char(0);
    // One byte per optional part tells the phone which values follow. A part that is set but empty
    // still counts as present: an empty text sends 1 here and a count of 0 below, while an unset
    // one sends 0 and nothing more.
    const auto present = [&payload](bool there) { payload += char(there ? 1 : 0); };
    present(update.Label.has_value());
    present(update.Text.has_value());
    present(update.DateTimeValue.has_value());
    present(update.UidsToAdd.has_value());
    present(update.UidsToRemove.has_value());
    present(update.VCardType.has_value());
    for (const std::optional<quint8> &attribute : update.Attributes)
        present(attribute.has_value());
    present(update.Data.has_value());

    // The data travels right behind the text, although its presence byte
    // comes last.
    if (update.Label)
        payload += CountedText(*update.Label);
    if (update.Text)
        payload += CountedText(*update.Text);
    if (update.Data)
        payload += CountedText(path);
    if (update.DateTimeValue)
        payload += DateTimePart(*update.DateTimeValue);
    if (update.UidsToAdd)
        payload += UidList(*update.UidsToAdd);
    if (update.UidsToRemove)
        payload += UidList(*update.UidsToRemove);
    if (update.VCardType)
        payload += BE32ToBytes(quint32(*update.VCardType));
    // An attribute set to 0 still sends its byte, as UpdateFieldFor does for the first two; only
    // unset ones are left out.
    for (const std::optional<quint8> &attribute : update.Attributes) {
        if (attribute)
            payload += char(*attribute);
    }
    return PhonebookReply::StatusOf(Request(AgentRequest::UpdateContactField, payload, kFieldTimeout));
}

int T7650Phonebook::CreateContact(qint32 &contactId)
{
    const QByteArray reply = Request(AgentRequest::CreateContact, QByteArray(), qint32(Timeout));
    contactId = reply.size() >= PhonebookReply::PayloadStart + 3 ? GetBE32(reply, PhonebookReply::PayloadStart) : 0;
    // Silence is told apart from a reply without an id, which gives 1; contactId is 0 in both
    // cases.
    if (reply.isEmpty())
        return pbNoReply;
    return contactId == 0 ? 1 : 0;
}
