#pragma once
// The simulated phone's message store as data: services, folders, messages
// and attachments with every field the group 6 replies carry, the parts of
// Symbian 9 messages with their bytes, and the SMS centres; read from the
// description's "messages" section (README.md) or made up in bulk. Without
// a section the phone has the standard folders and no messages. It also
// keeps the part that a transfer has open.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

struct SimMessagePart
{
    QString name;
    QString path;
    QString mimeType;
    QByteArray data;
};

struct SimMessageEntry
{
    quint32 id = 0;
    quint32 parent = 0;
    quint32 entryType = 0;
    quint32 mtm = 0;
    quint32 bioUid = 0;
    bool unread = false;
    bool flags[4] = {false, false, false, false};
    quint8 priority = 1;
    QDateTime date;
    // 0: the body's or the first part's size.
    quint32 size = 0;
    QString description;
    QString details;
    // The store folder the description names for the entry; empty: the
    // folder the store names after the entry's id (SimMessagesStore::
    // StoreFolder).
    QString folder;
    QString body;
    // BIO messages carry raw bytes instead of text.
    QByteArray bodyBytes;
    QStringList to, cc, bcc;
    QString from;
    QString subject;
    QString mimeType;
    quint16 sendingState = 0;
    QList<SimMessagePart> parts;
    // Answers 6/5 with 254: only the newer commands reach it.
    bool newCommands = false;
    // A status other than success for 6/5 and 6/7 (0: none).
    quint16 status = 0;
    // Derived: the entries whose parent this is, in store order.
    QList<quint32> children;

    // The body as it travels.
    QByteArray BodyBytes() const;
    quint32 Size() const;

    // Written by the desktop:
    // The SMS fields of 6/33 and the unicode flag of 6/17 and 6/33.
    bool unicode = false;
    bool deliveryReport = false;
    bool validity = false;
    QString centreNumber;
    QString centreName;
    // The names given with the To addresses (6/145), index for index.
    QStringList toNames;
};

struct SimServiceCentre
{
    QString name;
    QString number;
};

class SimMessagesStore
{
public:
    // The standard folders, no messages, no centres.
    SimMessagesStore();

    // Throws EPhoneDescription on a malformed section; null gives the defaults.
    static SimMessagesStore FromJson(const QJsonValue &section);

    QList<SimMessageEntry> entries;
    QList<SimServiceCentre> centres;
    qint16 defaultCentre = -1;
    // Child ids per 6/5 page (at most 60).
    int pageSize = 60;
    // Body bytes per 6/119 page.
    int bodyPageBytes = 512;

    // What the message server did, drained by each 6/129 poll in order.
    struct Event
    {
        quint16 kind = 0;
        quint32 entry = 0;
        quint32 folder = 0;
        quint32 oldFolder = 0;
    };
    QList<Event> events;
    // Sending states an entry goes through: each 6/195 for it takes the next
    // one as its state (the last one stays).
    QHash<quint32, QList<quint16>> sendingStates;

    // `count` short messages with bodies of `bodyLength` characters in the
    // folder (ids from 0x200000 up).
    void Synthesize(quint32 folder, int count, int bodyLength);
    void Add(const SimMessageEntry &entry);
    // Rebuilds the id index and the child lists.
    void Reindex();

    const SimMessageEntry *Find(quint32 id) const;
    SimMessageEntry *Find(quint32 id);

    // The entry's store folder on the phone (the 6/5 text): the one the
    // description names, else the message server's own, named after the id
    // under the folder of the entry's service
    // ("C:\System\Mail\00001001_S\3\00100063_F\").
    QString StoreFolder(const SimMessageEntry &entry) const;
    // An id as the store's folders and part paths write it: eight hex digits.
    static QString StoreIdText(quint32 id);

    // The part a transfer has open (6/387 to 6/391); none: -1.
    qint64 openEntry = -1;
    int openPart = 0;

    // Written by the desktop:
    // Entries and folders it makes get ids from here up (the first free one).
    quint32 nextWrittenId = 0x300000;
    // The entry 6/17 made last: 6/37 sets its sender. 0: none yet.
    quint32 entryBeingWritten = 0;
    // 6/149 answers 2 and nothing moves (a network that refuses to send).
    bool refuseSending = false;
    // Folder names 6/59 refuses with 28 (a bad name), as a phone does with
    // a name its file system cannot take.
    QStringList refusedFolderNames;
    // The phone has no network: deleting a service entry (a mailbox) is
    // refused with 253.
    bool offline = false;
    // The status 6/59 answers a folder made with (some agents say 11).
    quint16 folderMadeStatus = 1;
    quint32 TakeFreeId();

private:
    QHash<quint32, int> index_;
};
