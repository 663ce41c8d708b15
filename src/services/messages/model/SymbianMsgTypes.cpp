// The code tables of the message model and the entry records' own operations.

#include "services/messages/model/SymbianMsgTypes.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <iterator>

namespace {

// The order matters: a uid's position plus 1 is its entry kind, so 0x10000F69 at position 2 is
// kind 3, a folder. Both conversions below rely on it.
constexpr quint32 EntryTypeUids[] = {0x10000F67, 0x10000F68, 0x10000F69, 0x10000F6A, 0x10000F6B};

// Scanned from the top in both directions. Several uids may share a kind, as three do for kind 2,
// so going from uid to kind and back can change the uid.
struct TMtmRow
{
    int Kind;
    quint32 Uid;
};

// The first row of a kind holds the uid that setting the kind stores.
constexpr TMtmRow MtmRows[] = {
    {1, 0x1000102C}, {2, 0x100058E1}, {2, 0x1000B087}, {2, 0x101F4A60}, {3, 0x10001029}, {4, 0x1000102A},
    {5, 0x10001028}, {6, 0x1000102B}, {7, 0x100053A4}, {8, 0x10009ED5}, {9, 0x10001262}, {10, 0x1000B0F5},
    {11, 0x101F6322}, {12, 0x100099D1}, {13, 0x100099D2}, {14, 0x100099D3}, {15, 0x101F4CD6}, {16, 0x100058DE},
    {17, 0x101F7C5C},
};

struct TMimeRow
{
    const char *Type;
    int Kind;
};

constexpr TMimeRow MimeRows[] = {
    {"text/plain", 3}, {"image/jpeg", 8}, {"image/gif", 7}, {"image/tiff", 9}, {"image/png", 10},
    {"image/bmp", 12}, {"image/x-bmp", 12}, {"image/vnd.wap.wbmp", 11}, {"audio/midi", 14},
    {"audio/sp-midi", 14}, {"audio/x-midi", 14}, {"audio/wav", 13}, {"audio/x-wav", 13}, {"audio/amr", 15},
    {"audio/awb", 16}, {"audio/mp3", 17}, {"text/html", 4}, {"text/x-vCalendar", 18}, {"text/x-vCard", 19},
    {"application/xml", 5}, {"text/xml", 6}, {"video/avi", 22}, {"video/3gpp", 24},
    {"application/vnd.Nokia.ringing-tone", 23}, {"application/vnd.wap.multipart.mixed", 1},
    {"application/vnd.wap.multipart.related", 2}, {"application/smil", 21}, {"application/octet-stream", 20},
    {"x-epoc/x-app", 25},
};

struct TExtensionRow
{
    const char *Extension;
    const char *Type;
};

// The search compares with case, so a new row needs its extension in lower case and without the
// dot.
constexpr TExtensionRow ExtensionRows[] = {
    {"txt", "text/plain"}, {"xml", "text/xml"}, {"gif", "image/gif"}, {"png", "image/png"},
    {"bmp", "image/bmp"}, {"wav", "audio/wav"}, {"mid", "audio/midi"}, {"amr", "audio/amr"},
    {"avi", "video/avi"}, {"mp3", "audio/mp3"}, {"3gp", "video/3gpp"},
    {"rng", "application/vnd.Nokia.ringing-tone"}, {"htm", "text/html"}, {"html", "text/html"},
    {"jpeg", "image/jpeg"}, {"jpg", "image/jpeg"}, {"tiff", "image/tiff"}, {"tif", "image/tiff"},
};

} // namespace

int MessageEntryKindOf(qint32 entryTypeUid)
{
    for (int i = 0; i < int(std::size(EntryTypeUids)); ++i) {
        if (quint32(entryTypeUid) == EntryTypeUids[i])
            return i + 1;
    }
    return mekNone;
}

qint32 MessageEntryTypeUidOf(int kind)
{
    // The range test guards the array index: kinds 1 to 5 have a uid, while 0, negative and larger
    // kinds give 0, which MessageEntryKindOf turns back into mekNone.
    return kind >= 1 && kind <= int(std::size(EntryTypeUids)) ? qint32(EntryTypeUids[kind - 1]) : 0;
}

int MessageMtmKindOf(qint32 mtmUid)
{
    for (const TMtmRow &row : MtmRows) {
        if (row.Uid == quint32(mtmUid))
            return row.Kind;
    }
    return mmkNone;
}

// With MessageMtmKindOf this brings alternative uids to one form: 0x1000B087 is kind 2, and kind 2
// gives 0x100058E1.
qint32 MessageMtmUidOf(int kind)
{
    for (const TMtmRow &row : MtmRows) {
        if (row.Kind == kind)
            return qint32(row.Uid);
    }
    return 0;
}

int MessageCategoryOf(int mtmKind)
{
    // Kind 0 has a case of its own so that an unknown transport is not counted as "other", where
    // fax and the kinds from 12 up end.
    switch (mtmKind) {
    case 0: return mcNone;
    case 1: return mcShortMessage;
    case 2: return mcMultimedia;
    case 3: case 4: case 5: return mcEmail;
    case 9: case 10: case 11: return mcBio;
    case 7: case 8: return mcBeamed;
    default: return mcOther;
    }
}

int BioKindOf(qint32 bioUid)
{
    const quint32 uid = quint32(bioUid);
    // Eight consecutive uids map to 1 to 8: 0x10005531 gives 3. The one uid outside that run gives
    // 9.
    if (uid >= 0x1000552F && uid <= 0x10005536)
        return int(uid - 0x1000552F) + 1;
    return uid == 0x101F4CF4 ? 9 : 0;
}

int MimePartKindOf(const QString &mimeType)
{
    for (const TMimeRow &row : MimeRows) {
        if (mimeType.compare(QLatin1StringView(row.Type), Qt::CaseInsensitive) == 0)
            return row.Kind;
    }
    return 0;
}

QString StandardFolderName(qint32 id)
{
    // Translated at every call, so the names follow a change of language.
    switch (id) {
    // The context and the English text together are the key into the translation files; changing
    // either one loses the translation.
    case msgInboxId: return QCoreApplication::translate("T7650Messages", "Inbox");
    case msgOutboxId: return QCoreApplication::translate("T7650Messages", "Outbox");
    case msgDraftsId: return QCoreApplication::translate("T7650Messages", "Drafts");
    case msgSentId: return QCoreApplication::translate("T7650Messages", "Sent");
    case msgMyFoldersId: return QCoreApplication::translate("T7650Messages", "My folders");
    default: return QString();
    }
}

QString FolderDisplayName(const TMessageData &entry)
{
    const QString standard = StandardFolderName(entry.Message.Id);
    return standard.isEmpty() ? entry.Message.Details : standard;
}

QString GetMimeType(const QString &fileName)
{
    // The last dot counts: "a.b.jpg" gives "jpg". A name ending in a dot has an empty extension,
    // which matches no row.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QStringView extension = QStringView(fileName).mid(dot + 1);
    for (const TExtensionRow &row : ExtensionRows) {
        if (extension == QLatin1StringView(row.Extension))
            return QString::fromLatin1(row.Type);
    }
    return QString();
}

void TBasicMessage::CopyFrom(const TBasicMessage &source)
{
    Id = source.Id;
    UnreadFlag = source.UnreadFlag;
    EntryFlag2 = source.EntryFlag2;
    EntryFlag3 = source.EntryFlag3;
    EntryFlag4 = source.EntryFlag4;
    EntryFlag5 = source.EntryFlag5;
    Date = source.Date;
    Description = source.Description;
    Details = source.Details;
    Body = source.Body;
    Subject = source.Subject;
    Size = source.Size;
    SendingState = source.SendingState;
    // A uid that its table does not list has kind 0 and is therefore stored as 0, not as the
    // source had it.
    SetEntryKind(source.GetEntryKind());
    SetMtmKind(source.GetMtmKind());
    From = source.From;
    ToList = source.ToList;
}

QString TBasicMessage::GetAttachmentFileName() const
{
    if (GetEntryKind() != mekAttachment || PhoneFolder.isEmpty())
        return QString();
    // Joined without a separator, so PhoneFolder has to bring its own at the end.
    return PhoneFolder + Details;
}

bool TBasicMessage::PhoneFolderNamesId() const
{
    // The id is padded with zeros, so 0x100063 is sought as "00100063", anywhere in the path. Case
    // is ignored because the path may spell the hex digits a to f either way.
    return PhoneFolder.contains(QStringLiteral("%1").arg(quint32(Id), 8, 16, QLatin1Char('0')), Qt::CaseInsensitive);
}

// Entry 0x1A2B and part 5 give "1a2b" and "05", so 0x1A2B05. An entry of seven digits makes nine
// with its part, which toUInt refuses, and the answer is 0.
qint32 MakePartId(qint32 entry, qint32 part)
{
    const QString hex = QString::number(quint32(entry), 16).rightJustified(2, QLatin1Char('0'))
                        + QString::number(quint32(part), 16).rightJustified(2, QLatin1Char('0'));
    bool ok = false;
    const quint32 value = hex.toUInt(&ok, 16);
    return ok ? qint32(value) : 0;
}

void SplitPartId(qint32 partId, qint32 &entry, qint32 &part)
{
    // Padding to two digits lets the right half take a full part number: 5 becomes "05", part 5.
    // The left half is then empty, toUInt fails on it, and the entry is set to 0.
    const QString hex = QString::number(quint32(partId), 16).rightJustified(2, QLatin1Char('0'));
    bool ok = false;
    entry = qint32(hex.left(hex.size() - 2).toUInt(&ok, 16));
    if (!ok)
        entry = 0;
    part = qint32(hex.right(2).toUInt(&ok, 16));
    if (!ok)
        part = 0;
}

// Catches parts of more than two digits: entry 0x1A with part 0x123 gives 0x1A123, which splits
// into 0x1A1 and 0x23. A result of 0 is refused first, whether it comes from overflow or from a
// pair of zeros.
bool NamesPart(qint32 entry, qint32 part)
{
    const qint32 id = MakePartId(entry, part);
    if (id == 0)
        return false;
    qint32 splitEntry = 0;
    qint32 splitPart = 0;
    SplitPartId(id, splitEntry, splitPart);
    return splitEntry == entry && splitPart == part;
}
