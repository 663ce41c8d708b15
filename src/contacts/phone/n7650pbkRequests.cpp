// The contacts service's reading requests, one operation each. A reply is
// read only as far as it goes: a count that promises more than the reply
// carries makes the reply a failure rather than a source of made-up values.

#include "contacts/phone/n7650pbk.h"
#include "contacts/phone/n7650pbkReplies.h"

#include "contacts/model/PhoneNumber.h"
#include "link/core/Base64.h"
#include "link/core/Converters.h"
#include "link/core/ModelTables.h"
#include "link/core/RecordText.h"
#include "link/core/TraceLog.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "platform/AnsiCodec.h"

namespace {


// The payload length the reply announces, or -1 when it carries fewer
// bytes than that.
qsizetype PayloadLength(const QByteArray &reply)
{
    // Six bytes come before the payload, the last two (positions 5 and 6) holding its length. A
    // 14-byte reply that announces 8 gives 8; one that announces 9 gives -1. Bytes beyond the
    // announced length are ignored.
    if (reply.size() < 6)
        return -1;
    const qsizetype length = GetBE16(reply, 5);
    return reply.size() - 6 >= length ? length : -1;
}

// `count` bytes from 1-based `pos` exist.
bool Holds(const QByteArray &reply, qsizetype pos, qsizetype count)
{
    // Positions are 1-based, so the last byte needed is pos - 1 + count: five bytes from position
    // 9 need a reply of 13. A count of 0 passes even just past the end, which lets empty texts and
    // lists through.
    return pos >= 1 && count >= 0 && pos - 1 + count <= reply.size();
}

// Reads eight hexadecimal digits as text, so "0000000A" gives 10. Text that is no such number
// gives 0, which callers store like any other value.
quint32 HexUid(const QByteArray &reply, qsizetype pos)
{
    bool ok = false;
    const quint32 value = reply.mid(pos - 1, 8).toUInt(&ok, 16);
    return ok ? value : 0;
}

} // namespace

int T7650Phonebook::OpenDatabase()
{
    const QByteArray reply =
        Request(AgentRequest::OpenContactsDatabase, QByteArray(), qint32(Timeout));
    // Without an answer DatabaseOpen keeps its former value, since nothing is known of the phone's
    // state.
    if (reply.isEmpty())
        return pbNoReply;
    // Only the answer "open" opens it: a cut reply or a value the agent
    // does not document is no licence to read.
    if (reply.size() < 8) {
        DatabaseOpen = false;
        return 1;
    }
    // at() counts from 0, so this is position 8, the low byte of the word that starts the payload.
    const quint8 answer = quint8(reply.at(7));
    DatabaseOpen = answer == 0;
    return answer;
}

int T7650Phonebook::CloseDatabase()
{
    const QByteArray reply =
        Request(AgentRequest::CloseContactsDatabase, QByteArray(), qint32(Timeout));
    if (reply.isEmpty())
        return pbNoReply;
    // Any answer ends the open contact here, even one that says the database is still open.
    ContactOpen = false;
    // A short reply counts as 0, closed, the opposite of how OpenDatabase takes one. Values other
    // than 0 and 1 leave DatabaseOpen alone and are returned as 0.
    const quint8 answer = reply.size() >= 8 ? quint8(reply.at(7)) : 0;
    if (answer == 0)
        DatabaseOpen = false;
    else if (answer == 1)
        DatabaseOpen = true;
    return answer == 1 ? 1 : 0;
}

bool T7650Phonebook::ReadCallerGroupIDs(QList<qint32> &ids)
{
    ids.clear();
    const QByteArray reply = Request(AgentRequest::ReadCallerGroupIDs, QByteArray(), qint32(Timeout));
    const qsizetype length = PayloadLength(reply);
    // The reply has no status word: a closed or refusing database answers
    // its status alone, which no run of identifiers can be.
    if (length < 0 || length % 4 != 0)
        return false;
    // The payload is a bare run of four-byte identifiers. With a length of 8 the loop reads
    // positions 7 and 11 and stops at 15; a length of 0 gives an empty list and success.
    for (qsizetype pos = PhonebookReply::PayloadStart; pos + 3 < PhonebookReply::PayloadStart + length; pos += 4) {
        const qint32 id = GetBE32(reply, pos);
        // Identifiers the model does not accept are dropped without failing the read, so the list
        // can be shorter than the phone's.
        if (ModelAcceptsCallerGroup(ModelNumber(), id))
            ids.append(id);
    }
    return true;
}

// Appends to ids without clearing it, so that ReadContactIDs can gather all pages in one list. A
// failed page appends nothing and leaves next equal to start.
int T7650Phonebook::ReadContactIDPage(quint16 start, QList<qint32> &ids, quint16 &next, bool &lastPage)
{
    lastPage = false;
    next = start;
    const QByteArray reply = Request(AgentRequest::ReadContactIDs, BE16ToBytes(start), ContactIDsTimeout);
    const int status = PhonebookReply::StatusOf(reply);
    if (status != 0)
        return status;
    // After the status come the next start (9 and 10), the count (11 and 12) and the last-page
    // flag (13); the identifiers begin at 14. A count of 3 therefore needs 25 bytes.
    if (!Holds(reply, 9, 5))
        return pbNoReply;
    const int count = GetBE16(reply, 11);
    if (!Holds(reply, 14, qsizetype(count) * 4))
        return pbNoReply;
    next = GetBE16(reply, 9);
    lastPage = quint8(reply.at(12)) == 1;
    for (int i = 0; i < count; ++i)
        ids.append(GetBE32(reply, 14 + 4 * i));
    return 0;
}

// After a failure ids may still hold the pages read before it, so only a result of 0 makes the
// list complete.
int T7650Phonebook::ReadContactIDs(QList<qint32> &ids)
{
    ids.clear();
    quint16 start = 0;
    for (;;) {
        quint16 next = 0;
        bool last = false;
        const int result = ReadContactIDPage(start, ids, next, last);
        if (result != 0)
            return result;
        // Tested before next is compared, because the last page need not name a start beyond its
        // own.
        if (last)
            return 0;
        // A page that does not move on would be asked for forever.
        if (next <= start)
            return pbNoReply;
        start = next;
    }
}

// Success leaves the contact open, with ContactOpen set; EndReadContact closes it, as EmptyOnPhone
// does.
int T7650Phonebook::ReadContactHeader(qint32 id, TPBContactHeader &header)
{
    return ContactHeaderFromReply(
        Request(AgentRequest::ReadContactHeader, BE32ToBytes(quint32(id)), qint32(Timeout)), header);
}

int T7650Phonebook::ContactHeaderFromReply(const QByteArray &reply, TPBContactHeader &header)
{
    header = TPBContactHeader();
    if (reply.isEmpty())
        return pbNoReply;
    // A reply this short is a bare status, not a header: its low byte is at position 10 in a
    // ten-byte reply, otherwise at position 8.
    if (reply.size() <= 10)
        return GetBE16(reply, reply.size() == 10 ? 9 : 7) & 0xFF;

    if (!Holds(reply, 19, 2))
        return pbNoReply;
    const int groups = GetBE16(reply, 19);
    // With two groups this is 29: the field count lies at 29 and 30, the length of the string UID
    // at 31 and 32, and its text from 33.
    const qsizetype afterGroups = 21 + 4 * qsizetype(groups);
    if (!Holds(reply, 21, 4 * qsizetype(groups) + 2))
        return pbNoReply;
    header.AccessCount = GetBE16(reply, 7);
    header.LastModified = GetDateTime7(reply, 9);
    header.MarkDeleted = GetFlagByte(reply, 17);
    header.Hidden = GetFlagByte(reply, 18);
    for (int i = 0; i < groups; ++i)
        header.Groups.append(GetBE32(reply, 21 + 4 * i));
    header.FieldCount = GetBE16(reply, afterGroups);
    // The string UID is optional: a reply that ends with the field count, or has nothing after the
    // length, leaves it empty and still succeeds.
    if (reply.size() > afterGroups + 3) {
        const qsizetype length = GetBE16(reply, afterGroups + 2);
        if (!Holds(reply, afterGroups + 4, length))
            return pbNoReply;
        header.StringUid = UCS2ToWideStrAll(reply.mid(afterGroups + 3, length));
    }
    ContactOpen = true;
    return 0;
}

int T7650Phonebook::EndReadContact()
{
    const QByteArray reply = Request(AgentRequest::EndReadContact, QByteArray(), qint32(Timeout));
    // Cleared even when no reply came, so a lost answer does not leave the contact marked open
    // here.
    ContactOpen = false;
    return reply.isEmpty() ? pbNoReply : 0;
}

int T7650Phonebook::ReadField(quint16 index, TSymbianPhoneNumber &field)
{
    return FieldFromReply(index, Request(AgentRequest::ReadContactField, BE16ToBytes(index), FieldTimeout), field);
}

// Builds the same requests ReadField sends, for indexes 0 up to fieldCount - 1 in order, so each
// reply can be given to FieldFromReply with the index of its call.
QList<TAgentCall> T7650Phonebook::FieldCalls(int fieldCount)
{
    QList<TAgentCall> calls;
    calls.reserve(fieldCount);
    for (int f = 0; f < fieldCount; ++f)
        calls.append({AgentRequest::ReadContactField, BE16ToBytes(quint16(f)), FieldTimeout});
    return calls;
}

namespace {

// Where the parts of a field reply lie (the layout of a ReadContactField
// reply); nothing when the reply is cut short.
struct TFieldReplyLayout
{
    // A number of types, not a position: each takes eight hexadecimal digits from position 13.
    qsizetype types = 0;
    // 1-based position of the vCard type; the flags and the label are found relative to it.
    qsizetype afterTypes = 0;
    qsizetype labelLength = 0;
    int kind = 0;
    QByteArray value;
};

std::optional<TFieldReplyLayout> FieldReplyLayout(const QByteArray &reply)
{
    TFieldReplyLayout layout;
    if (!Holds(reply, 11, 2))
        return std::nullopt;
    layout.types = GetBE16(reply, 11);
    layout.afterTypes = 13 + 8 * layout.types;
    // Beyond the types this covers the vCard type (8 digits), four flag bytes and the label length
    // (2), all needed before the label can be located.
    if (!Holds(reply, 13, 8 * layout.types + 8 + 4 + 2))
        return std::nullopt;
    layout.labelLength = GetBE16(reply, layout.afterTypes + 12);
    // With two types and a ten-byte label, afterTypes is 29, the label starts at 43 and afterLabel
    // is 53: the kind is at 53, the value length at 55 and the value from 57.
    const qsizetype afterLabel = layout.afterTypes + 14 + layout.labelLength;
    if (!Holds(reply, layout.afterTypes + 14, layout.labelLength + 4))
        return std::nullopt;
    layout.kind = GetBE16(reply, afterLabel);
    const qsizetype valueLength = GetBE16(reply, afterLabel + 2);
    if (!Holds(reply, afterLabel + 4, valueLength))
        return std::nullopt;
    layout.value = reply.mid(afterLabel + 3, valueLength);
    return layout;
}

} // namespace

// Kind 5 carries the path of a file on the phone instead of the value. Any other kind, and a cut
// reply, gives an empty path.
QString T7650Phonebook::FileValuePath(const QByteArray &reply)
{
    const std::optional<TFieldReplyLayout> layout = FieldReplyLayout(reply);
    if (!layout || layout->kind != 5)
        return QString();
    return UCS2ToWideStr(layout->value);
}

int T7650Phonebook::FieldFromReply(quint16 index, const QByteArray &reply, TSymbianPhoneNumber &field)
{
    if (reply.isEmpty())
        return pbNoReply;
    // Eight bytes with a two-byte payload of 1 are a status instead of a field, returned as 1 to
    // keep it apart from a cut reply.
    if (reply.size() == 8 && GetBE16(reply, 5) == 2 && GetBE16(reply, 7) == 1)
        return 1;

    const std::optional<TFieldReplyLayout> layout = FieldReplyLayout(reply);
    if (!layout)
        return pbNoReply;
    const qsizetype afterTypes = layout->afterTypes;
    const QByteArray &value = layout->value;

    // Later requests address the field by its index, not by the phone's id.
    field.SetID(index);
    for (qsizetype i = 0; i < layout->types; ++i)
        field.FieldTypes().AddUnique(qint32(HexUid(reply, 13 + 8 * i)));
    // Derived from the field types, so it must follow the loop that adds them.
    field.SetVoiceDial(GetVoiceDialFlag(field.FieldTypes()));
    field.SetVCardFieldType(qint32(HexUid(reply, afterTypes)));
    field.SetDisabled(GetFlagByte(reply, afterTypes + 8));
    field.SetHidden(GetFlagByte(reply, afterTypes + 9));
    field.SetPrivate(GetFlagByte(reply, afterTypes + 10));
    field.SetReadOnly(GetFlagByte(reply, afterTypes + 11));
    field.SetFieldLabel(UCS2ToWideStrAll(reply.mid(afterTypes + 13, layout->labelLength)));

    switch (layout->kind) {
    case 1:
        field.SetValueText(UCS2ToWideStr(value));
        break;
    case 2:
        field.SetValueData(value);
        break;
    case 3:
        // A date that reads as 0 leaves the field's value unset, yet the field still counts as
        // read.
        if (const TDateTime date = GetDateTime7(value, 1); date != 0)
            field.SetValueDateTime(date);
        break;
    case 5:
        // A value the phone has and the read could not bring is no empty
        // value: the field is not read.
        if (!FetchValueFile(UCS2ToWideStr(value), field))
            return pbNoReply;
        break;
    default:
        field.SetUnknownValue();
        break;
    }
    return 0;
}

bool T7650Phonebook::FetchValueFile(const QString &path, TSymbianPhoneNumber &field)
{
    // No path means there is nothing to fetch: the field keeps its value and the read succeeds.
    if (path.isEmpty())
        return true;
    if (!SystemService)
        return false;
    QByteArray bytes;
    // The download must succeed before the file may be deleted, or the only copy of the value
    // could be lost.
    if (!SystemService->DownloadFile(path, 0, bytes, false, TFilePartProgress()))
        return false;
    // The agent writes such files into its own folder for us to fetch; a
    // path anywhere else is one of the user's files and stays. Removing the
    // agent's file is its housekeeping: the bytes are whole whether or not
    // it goes.
    if (!InAgentFolder(path))
        CallLogger.Log("Contacts: a field's value file lies outside the agent's folder and was left on the phone");
    else if (SystemService->DeleteFile(path) != fsDone)
        CallLogger.Log("Contacts: the agent's file of a field's value could not be removed from the phone");
    field.SetValueData(bytes);
    return true;
}

int T7650Phonebook::ReadCallerGroupName(qint32 id, QString &name)
{
    name.clear();
    const QByteArray reply =
        Request(AgentRequest::ReadCallerGroupName, BE32ToBytes(quint32(id)), qint32(Timeout));
    const int status = PhonebookReply::StatusOf(reply);
    if (status != 0)
        return status;
    if (!Holds(reply, 9, 2))
        return pbNoReply;
    // The length counts bytes, not characters. The text starts at position 11, which is offset 10
    // for mid().
    const qsizetype length = GetBE16(reply, 9);
    if (!Holds(reply, 11, length))
        return pbNoReply;
    name = UCS2ToWideStrAll(reply.mid(10, length));
    return 0;
}

int T7650Phonebook::ReadSpeedDial(quint16 position, qint32 &contactId, QString &number)
{
    contactId = 0;
    number.clear();
    // Positions outside the model's range are refused without asking the phone. WriteSpeedDials
    // walks the same range.
    if (position < GetPhonebookKind(ModelNumber()) || position > PhonebookReply::LastSpeedDial)
        return 1;
    const QByteArray reply = Request(AgentRequest::ReadSpeedDial, BE16ToBytes(position), qint32(Timeout));
    const int status = PhonebookReply::StatusOf(reply);
    if (status != 0)
        return status;
    const qsizetype length = PayloadLength(reply);
    // Six bytes are the status word and the contact id; the rest is the number, so a length of 17
    // leaves 11 bytes for it. A cut reply gives -1 and fails here too.
    if (length < 6)
        return pbNoReply;
    contactId = GetBE32(reply, 9);
    number = Zandrel::AnsiCodec::toUnicode(reply.mid(12, length - 6));
    return 0;
}

int T7650Phonebook::ReadDatabaseInfo(qint32 &templateId)
{
    templateId = 0;
    const QByteArray reply =
        Request(AgentRequest::ReadContactsDatabaseInfo, QByteArray(), qint32(Timeout));
    if (reply.isEmpty())
        return pbNoReply;
    // Here 1 means the template id was read; a reply too short to be the full answer gives 0 and
    // leaves the id at 0.
    if (reply.size() < 16)
        return 0;
    templateId = GetBE32(reply, 7);
    return 1;
}

int T7650Phonebook::ReadDatabaseSize(qint32 &size)
{
    const QByteArray reply =
        Request(AgentRequest::ReadContactsDatabaseSize, QByteArray(), qint32(Timeout));
    if (!Holds(reply, 7, 4))
        return pbNoReply;
    size = GetBE32(reply, 7);
    // The size is stored even when it is below 1 and the result is 1. WriteToPhone and
    // PackDatabase reject only pbNoReply, so they keep such a size; without a reply the argument
    // is untouched.
    return size < 1 ? 1 : 0;
}
