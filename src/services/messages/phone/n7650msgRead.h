#pragma once
// TMessagesReader: the messages service's reads (agent group 6), the single
// requests and the composite reads built on them: an entry, a folder, the
// whole store, attachments and message parts, the SMS centres. The service
// (n7650msg.h) owns it and gives it itself by reference: the link with its
// Busy flag and ReplyMissed, the tree the reads fill, and the counts the
// callers read of a read (EntriesNotReadWhole, FilesNotRead, OnReadWhole).
// What the reader keeps is its own: the notes of the entries a read could
// not bring whole, and, while a folder read runs, what it asked ahead.
//
// Every read runs on the UI thread; a reply is read only as far as it goes,
// and the link may break inside any request.

#include "link/phone/AgentChannel.h"
#include "link/phone/FileManager.h"
#include "link/transport/AgentRequests.h"
#include "services/messages/model/SymbianMsgTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class T7650Messages;

// Results of the reading requests besides the agent's status.
enum : int {
    msgStatusOk = 1,
    // Some agents answer a folder made (6/59) with 11 instead of 1, among
    // them for a folder that was there already; the reply carries the
    // folder's id all the same.
    msgStatusFolderMade = 11,
    msgStatusNewCommands = 254,
    msgNoReply = 255,
    // The part commands (6/383 to 6/391) answer 0 for success, and this
    // (KErrNotFound) for a part the phone has not.
    msgPartNotFound = 0xFFFF,
};

class TMessagesReader
{
public:
    explicit TMessagesReader(T7650Messages &messages) : Messages(messages) {}
    TMessagesReader(const TMessagesReader &) = delete;
    TMessagesReader &operator=(const TMessagesReader &) = delete;

    // ---- reading requests ----
    struct THeader
    {
        int Status = 0;
        qint32 ParentId = 0;
        int TotalChildren = 0;
        QList<qint32> ChildIds;
        QString PhoneFolder;
    };
    // The reads below that take a reply as their last argument use it, when
    // it is not empty, as the answer to their first request: one that went
    // out in a series with others.
    THeader ReadEntryHeader(qint32 id, const QByteArray &firstPage = QByteArray());
    int ReadEntryInfo(qint32 id, TBasicMessage &message, const QByteArray &given = QByteArray());
    int ReadEntryDetails(qint32 id, qint32 &size);
    int ReadBodyText(qint32 id, QString &text);
    int ReadBodyBytes(qint32 id, QByteArray &bytes);
    int ReadToList(qint32 id, QStringList &list);
    int ReadCcList(qint32 id, QStringList &list);
    int ReadBccList(qint32 id, QStringList &list);
    int ReadSender(qint32 id, QString &text);
    int ReadHeaderSubject(qint32 id, QString &text);
    int ReadAttachmentType(qint32 parentId, qint32 id, QString &mimeType);
    int GetSendingState(qint32 id, quint8 &state, const QByteArray &given = QByteArray());
    // The child ids of 6/383, or -1.
    int ListChildren(qint32 id, QList<qint32> &children);
    struct TChildInfo
    {
        // The reply's status; msgNoReply when none usable came.
        int Status = msgNoReply;
        qint32 Size = -1;
        QString MimeType;
        QString Name;
        QString Path;
    };
    bool ReadChildInfo(qint32 entryId, qint32 childId, TChildInfo &info);
    // The part's bytes, whole or not at all: a cut transfer, a refused block
    // or a cancel give false. `size` is the part's size afterwards.
    bool ReadChildData(qint32 entryId, qint32 childId, const TFilePartProgress &progress, const QString &name,
                       qint32 &size, QByteArray &data);
    bool ReadServiceCentres(QStringList &numbers, QStringList &names, qint32 &defaultIndex);

    // ---- composite reads (the service's own comments say what each does) ----
    int ReadEntry(qint32 id, std::unique_ptr<TMessageData> &record);
    int ReadEntrySummary(qint32 id, std::unique_ptr<TMessageData> &record);
    int ReadEntryNew(qint32 partId, std::unique_ptr<TMessageData> &record);
    bool ReadFolderTree(QList<qint32> &folders);
    bool ReadFolder(qint32 folderId, const TFilePartProgress &progress, bool &cancelled);
    bool ReadFolderNew(qint32 folderId, const TFilePartProgress &progress, bool &cancelled);
    bool ReadAll(const TFilePartProgress &progress);
    QByteArray DownloadEntryFiles(int index, bool ignoreLocalCopy, bool consultListing,
                                  const TFilePartProgress &progress, bool *obtained = nullptr);
    bool ReadAllFiles(bool consultListing, const TFilePartProgress &blockProgress,
                      const TFilePartProgress &fileProgress);

    // ---- what the moves and the steps in doubt read, the caller holding Busy ----
    int ReadEntryLocked(qint32 id, std::unique_ptr<TMessageData> &record);
    int ReadSummaryLocked(qint32 id, std::unique_ptr<TMessageData> &record);
    // The header's child ids, those of the part listing on Symbian 9 phones
    // besides, as part ids where the phone names a message's parts so; a
    // child listed under a full entry id stays that entry's. `partsListed`
    // tells whether the part listing, when asked, came.
    QList<qint32> ListedChildren(qint32 id, const THeader &header, bool *partsListed = nullptr);
    QList<qint32> ChildIdsOf(qint32 id, const QList<qint32> &listed, qint32 mtmUid) const;
    // The entries `ids` read with what lies below them (at most MaxDepth
    // deep); those the phone does not give are left out.
    void ReadSubtreeLocked(const QList<qint32> &ids, std::vector<std::unique_ptr<TMessageData>> &records,
                           int depth);

    // An entry the phone listed that a read could not bring whole: the
    // folder that listed it, and what the read had learnt of it (nothing
    // when not even its header came). Kept until a read brings the entry
    // whole or reads that folder again, so that what is made of the tree
    // (a backup) can name what it lacks.
    struct TEntryNotRead
    {
        qint32 Id = 0;
        qint32 FolderId = 0;
        QString Description;
        QString Details;
        TDateTime Date = 0;
    };
    const QList<TEntryNotRead> &EntriesNotRead() const { return NotRead; }
    // The tree cleared: no entry is noted any more.
    void ForgetEntriesNotRead() { NotRead.clear(); }

private:
    // The service's request, which tells ReplyMissed whether a reply came.
    QByteArray Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs);
    int ReadAddressList(TAgentRequest request, qint32 id, QStringList &list, const QByteArray &first = QByteArray());
    int ReadText(TAgentRequest request, qint32 id, QString &text, const QByteArray &given = QByteArray());
    int ReadBodyPages(qint32 id, QByteArray &bytes, const QByteArray &firstPage = QByteArray());
    bool CloseChild();
    // A message's body, addresses, subject and sending state, their first
    // requests sent together. False when a request got no reply or was
    // refused: the message is not read whole.
    bool ReadMessageContent(qint32 id, TBasicMessage &m, bool symbian9);
    // The first request of each read of a message's content.
    QList<TAgentCall> ContentCalls(qint32 id, const TBasicMessage &m, bool symbian9) const;
    // The contents of the counted messages among `ids`, asked together and
    // kept until each message's own read takes them (replies lost included).
    void ReadContentAhead(const QList<qint32> &ids);
    // The headers and details of `ids` not counted yet, asked together and
    // kept as counted entries; an entry whose replies did not all come, or
    // whose header runs to more pages, is left to be read alone.
    void CountEntriesTogether(const QList<qint32> &ids);
    // The reads of one record while the caller holds Busy.
    using TLockedRead = int (TMessagesReader::*)(qint32 id, std::unique_ptr<TMessageData> &record);
    // A fresh record read by `locked` holding Busy for the read; 0 without
    // the link or while another holds Busy.
    int ReadHoldingBusy(qint32 id, std::unique_ptr<TMessageData> &record, TLockedRead locked);
    int ReadEntryNewLocked(qint32 partId, std::unique_ptr<TMessageData> &record);
    // Whether the phone names the parts of an entry of that MTM by part ids.
    bool NamesChildrenAsParts(qint32 mtmUid) const;
    // Whether a child of the root is scanned for messages. A UIQ service
    // that is not scanned comes back in `unscanned`, as read, to be shown.
    // `unread`: the phone listed it, but its summary, which decides, did not
    // come.
    bool IsRootServiceListed(qint32 id, std::unique_ptr<TMessageData> &unscanned, bool &unread);
    // `facts` noted as not read (in place of an earlier note of the entry).
    void NoteNotRead(TEntryNotRead facts);
    // Forgets the notes of the folder's entries and of all below it: a read
    // of the folder notes again what it cannot read.
    void ForgetNotReadBelow(qint32 folderId);
    int CountSubtreeMessages(const QList<qint32> &children, int depth);
    // The breadth-first walk of both folder reads: every entry read and
    // stored, children queued as `takeChild` decides, progress by message and
    // by attachment; `settleMessages` marks each message read as in place;
    // `unread` gets the entries listed that could not be read. False on a
    // lost link or a cancel.
    bool WalkFolder(qint32 folderId, const QString &name, int total, const TFilePartProgress &progress,
                    bool &cancelled, bool settleMessages,
                    const std::function<bool(qint32, const TMessageData &)> &takeChild, QSet<qint32> &unread);
    int CountUnknownSubtreeMessages(const QList<qint32> &children, int depth,
                                    const QHash<qint32, QList<TMessageData *>> &byParent);
    bool StoreDownload(TMessageData &entry, const QByteArray &bytes);

    // While a folder read runs: the header and details its count asked of
    // each entry, taken by the walk after it, so that no entry is asked for
    // them twice.
    struct TCountedEntry
    {
        THeader Header;
        TBasicMessage Info;
    };
    QHash<qint32, TCountedEntry> CountedEntries;
    // While a folder read runs: the content replies its walk asked ahead.
    QHash<qint32, QList<QByteArray>> ContentAhead;
    bool KeepingCounted = false;
    void KeepCountedEntries(bool keep);
    QList<TEntryNotRead> NotRead;

    // The service: its link, its tree and the counts its callers read.
    T7650Messages &Messages;
};
