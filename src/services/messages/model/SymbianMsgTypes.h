#pragma once
// The message model: one entry of the phone's message store as the agent
// reports it (TBasicMessage with its BIO data), one entry of the local tree
// (TMessageData), and the code tables that classify entries by their uids.
// Ids and uids are those of the phone's message server, kept unchanged.

#include "link/core/DateTimeValue.h"
#include "link/core/IntegerList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Standard entries of the message server.
enum : qint32 {
    msgRootId = 4096,
    msgLocalServiceId = 4097,
    msgInboxId = 4098,
    msgOutboxId = 4099,
    msgDraftsId = 4100,
    msgSentId = 4101,
    msgMyFoldersId = 4104,
    // A server-internal entry that never goes into the tree.
    msgHiddenId = 4105,
};

enum TMessageEntryKind : int { mekNone = 0, mekRoot = 1, mekService = 2, mekFolder = 3, mekMessage = 4, mekAttachment = 5 };

// 1 short message, 2 multimedia, 3 POP3, 4 IMAP4, 5 SMTP, 6 fax, 7 infrared,
// 8 Bluetooth, 9 BIO, 10-17 further transports; 0 unknown.
enum TMessageMtmKind : int { mmkNone = 0, mmkSms = 1, mmkMms = 2, mmkPop3 = 3, mmkImap4 = 4, mmkSmtp = 5,
                             mmkFax = 6, mmkInfrared = 7, mmkBluetooth = 8, mmkBio = 9 };

// 1 short message, 2 multimedia, 3 e-mail, 4 BIO, 5 infrared or Bluetooth, 6 other.
enum TMessageCategory : int { mcNone = 0, mcShortMessage = 1, mcMultimedia = 2, mcEmail = 3, mcBio = 4,
                              mcBeamed = 5, mcOther = 6 };

// 2 Inbox, 3 Outbox, 4 Drafts, 5 Sent, 6 My folders (or a message in it),
// 7 a user folder, 8 a service, 10 deleted locally.
enum TMessageFolderKind : int { mfkNone = 0, mfkInbox = 2, mfkOutbox = 3, mfkDrafts = 4, mfkSent = 5,
                                mfkMyFolders = 6, mfkUserFolder = 7, mfkService = 8, mfkDeleted = 10 };

inline constexpr quint32 MmsMtmUid = 0x100058E1;
inline constexpr quint32 MmsMtmUidAlt = 0x1000B087;
inline constexpr quint32 InfraredMtmUid = 0x100053A4;

int MessageEntryKindOf(qint32 entryTypeUid);
qint32 MessageEntryTypeUidOf(int kind);
int MessageMtmKindOf(qint32 mtmUid);
// The first uid of the kind's row; 0 for kind 0 or an unknown kind.
qint32 MessageMtmUidOf(int kind);
int MessageCategoryOf(int mtmKind);
int BioKindOf(qint32 bioUid);
// By MIME type, without regard to case; 0 when unknown.
int MimePartKindOf(const QString &mimeType);

class TBioMessage
{
public:
    QByteArray BioData;
    qint32 BioUid = 0;

    int GetBioKind() const { return BioKindOf(BioUid); }
};

class TBasicMessage
{
public:
    qint32 Id = 0;
    bool EntryFlag2 = false;
    bool EntryFlag3 = false;
    bool UnreadFlag = false;
    bool EntryFlag4 = false;
    bool EntryFlag5 = false;
    quint8 Priority = 0;
    TDateTime Date = 0;
    qint32 Size = 0;
    QString Description;
    QString Details;
    QString Body;
    QStringList ToList;
    QStringList CcList;
    QStringList BccList;
    QString From;
    QString Subject;
    QString PhoneFolder;
    QString LocalFile;
    QString MimeType;
    TBioMessage Bio;
    qint32 MtmUid = 0;
    qint32 EntryTypeUid = 0;
    quint8 SendingState = 0;

    // Takes the message-server data a re-read brings; the priority, Cc and
    // Bcc, paths, MIME type and BIO data stay. Uids pass through the tables,
    // so an alternative multimedia uid becomes the standard one.
    void CopyFrom(const TBasicMessage &source);
    // PhoneFolder followed by Details for an attachment with a phone folder.
    QString GetAttachmentFileName() const;
    // Whether PhoneFolder names the entry's own id in eight hex digits
    // ("...\00100063_F\"): a phone keeps each entry's files in a folder of
    // its own, so such a path changes with the id and says nothing of the
    // message itself.
    bool PhoneFolderNamesId() const;
    // The characters of the message's text: a smart message keeps its text
    // as the raw bytes of its BIO data, one 8-bit character each, and has
    // no body of its own.
    qint64 SymbolCount() const
    {
        return GetCategory() == mcBio && Body.isEmpty() ? Bio.BioData.size() : Body.size();
    }

    int GetEntryKind() const { return MessageEntryKindOf(EntryTypeUid); }
    void SetEntryKind(int kind) { EntryTypeUid = MessageEntryTypeUidOf(kind); }
    int GetMtmKind() const { return MessageMtmKindOf(MtmUid); }
    void SetMtmKind(int kind) { MtmUid = MessageMtmUidOf(kind); }
    int GetCategory() const { return MessageCategoryOf(GetMtmKind()); }
    int GetMimePartKind() const { return MimePartKindOf(MimeType); }
};

class TMessageData
{
public:
    TMessageData() = default;
    TMessageData(const TMessageData &) = delete;
    TMessageData &operator=(const TMessageData &) = delete;

    // 0 on the phone, 1 only on the computer.
    quint8 State = 0;
    qint32 ParentId = 0;
    quint16 ChildCount = 0;
    TIntegerList Children;
    quint8 FolderKind = 0;
    bool Downloaded = false;
    // Met during the folder read under way; not stored.
    bool SeenMark = false;
    TIntegerList LinkedIds;
    qint32 LinkedTo = 0;
    bool Expanded = false;
    // Changed through the windows or the service; not stored.
    bool Modified = false;
    bool MarkedDeleted = false;
    bool Saved = false;
    TBasicMessage Message;

    void SetState(quint8 value)
    {
        if (State != value)
            State = value;
    }
};

// The program's own name, in the current language, of the local service's
// standard folder `id` (Inbox, Outbox, Drafts, Sent, "My folders"); empty
// for any other entry. A phone sends these folders' names in English
// whatever its own language, so the name shown is the program's.
QString StandardFolderName(qint32 id);

// The name a folder entry shows: a standard folder's own name, any other
// folder (the user's, a mailbox's) as the phone names it.
QString FolderDisplayName(const TMessageData &entry);

// Stands for the service being ready; it holds no entries.
class TMsgFolders
{
};

// The MIME type of a file by its lower-case extension; empty when unknown.
QString GetMimeType(const QString &fileName);

// The id naming part `part` of entry `entry` on Symbian 9 phones: the hex
// digits of the entry (at least two) followed by those of the part (at
// least two); 0 when they are more than an id holds.
qint32 MakePartId(qint32 entry, qint32 part);
// Splits such an id: all hex digits but the last two, and the last two.
void SplitPartId(qint32 partId, qint32 &entry, qint32 &part);
// Whether a part id names that pair, splitting back into it. A full entry id
// listed among a message's parts is not a part number and cannot be named so.
bool NamesPart(qint32 entry, qint32 part);
