#pragma once
// T7650Messages: the messages service of one phone (agent group 6). It is
// the local copy of the phone's message store (the tree it is built on,
// model/MessageTree.h), reads entries, folders and attachments from the
// phone into it, writes and moves them back, reads the SMS centres at every
// connect, and keeps the tree in "Messages/Messages.dat" of the phone's
// cache folder. The steps a lost answer left unsure it keeps in
// TMessageStepsInDoubt (doubt/MessageStepsInDoubt.h), which it owns, and
// settles at the next connection with TMessageSettle (doubt/MessageSettle.h).
//
// Its reads, moves, writes, the restore of a stored message and the
// settling at a connection are parts it owns, each a class of its own
// (TMessagesReader, TMessageMoves, TMessagesWriter, TMessageRestore,
// TMessageSettle) given the service by reference; the service's operations
// forward to them. What they share lives here: the
// link with its Busy flag and ReplyMissed (Request), the tree, the
// composite's record (LastWritten) and the half-made and in-doubt lists.
//
// Every operation runs on the UI thread. The operations that chain requests
// hold the link's Busy flag for their own run and refuse while another holds
// it; the link may break inside any wait, so it is looked at again after
// every request. Nothing here throws to the caller. The one other thread is
// the events thread, which reaches the service only through its own list
// and blocking calls of the window's handlers on the UI thread; the service
// stops it before anything it may reach is freed.

#include "link/phone/AgentChannel.h"
#include "link/phone/FileManager.h"
#include "platform/UnreadableFiles.h"
#include "link/transport/AgentRequests.h"
#include "services/messages/doubt/MessageSettle.h"
#include "services/messages/doubt/MessageStepsInDoubt.h"
#include "services/messages/doubt/UnfinishedMessage.h"
#include "services/messages/model/MessageTree.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "services/messages/phone/MessageEvents.h"
#include "services/messages/phone/n7650msgMove.h"
#include "services/messages/phone/n7650msgRead.h"
#include "services/messages/phone/n7650msgRestore.h"
#include "services/messages/phone/n7650msgWrite.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class TEventsThread;
class T7650System;
class TBasicReader;

// What saving a short message with a new text came to.
enum class TRewrite {
    // The phone holds the new text, as the tree now shows it.
    Rewritten,
    // Nothing changed on the phone (a half of the new is taken back).
    NotWritten,
    // The new message was written whole, but the phone kept the old one
    // too: the tree lists both.
    OldKept,
    // The link went before the new message's last answer: it may stand
    // whole beside the old one; the folder is read again at the next
    // connection.
    InDoubt,
};

class T7650Messages : public TMessageTree
{
public:
    T7650Messages();
    ~T7650Messages() override;
    T7650Messages(const T7650Messages &) = delete;
    T7650Messages &operator=(const T7650Messages &) = delete;

    // The tree, and what the service keeps beside it of the reads.
    void Clear() override;

    qint32 Timeout = 3000;
    // Creating, sending and moving messages take longer.
    qint32 LongTimeout = 10000;
    // The phone's cache folder, and its system service (the file commands
    // that fetch attachments of older phones). The phone's model number is
    // the tree's (ModelNumber).
    QString DataDir;
    // The phone's cache folder as it stands now, when the phone names it
    // (its IMEI may come after the service); else DataDir.
    std::function<QString()> DataDirOf;
    T7650System *System = nullptr;

    // The link, not owned; none while disconnected.
    void SetTransport(TBasicReader *transport);
    TBasicReader *Transport() const;
    const TAgentChannel &AgentChannel() const { return Channel; }
    bool IsConnected() const;
    bool IsSymbian9Phone() const;

    // ---- "Messages.dat" ----
    // The phone's "Messages" folder in its cache folder, ending with "/";
    // empty while the phone has no cache folder.
    QString MessagesDir() const override;
    // A missing file gives the standard folders. A file that does not read
    // whole (it cannot be opened, is no regular file, or has lines that do
    // not read) gives false with the reason: the lines that read are in the
    // tree, unsaved, and the file is set aside under its ".err" name
    // (platform/UnreadableFiles.h); a damaged line is skipped.
    bool LoadFromDisk(const QString &fileName, QString *error = nullptr);
    // False, with the reason, when a line did not read whole; the others are
    // taken.
    bool LoadFromDevice(QIODevice &device, QString *error = nullptr);
    // Before a save of `fileName`: a file that the last load could not read
    // and could not set aside is set aside now; false with the reason when
    // it still stands there, and must not be written over.
    bool KeepUnreadCacheFile(const QString &fileName, QString *error);
    // Atomically; the old file stays when the write fails. The entries are
    // taken at once and written on the cache-save worker
    // (link/store/CacheSaves.h) while the event loop runs: the tree may
    // change or go meanwhile, and the file holds it as it was at the call.
    bool SaveToDisk(const QString &fileName, QString *error = nullptr) const;
    bool SaveToDevice(QIODevice &device, QString *error = nullptr) const;

    // ---- reading requests (group 6): TMessagesReader (n7650msgRead.h) ----
    using THeader = TMessagesReader::THeader;
    using TChildInfo = TMessagesReader::TChildInfo;
    // The reads below that take a reply as their last argument use it, when
    // it is not empty, as the answer to their first request: one that went
    // out in a series with others.
    THeader ReadEntryHeader(qint32 id, const QByteArray &firstPage = QByteArray())
    {
        return Reader.ReadEntryHeader(id, firstPage);
    }
    int ReadEntryInfo(qint32 id, TBasicMessage &message, const QByteArray &given = QByteArray())
    {
        return Reader.ReadEntryInfo(id, message, given);
    }
    int ReadEntryDetails(qint32 id, qint32 &size) { return Reader.ReadEntryDetails(id, size); }
    int ReadBodyText(qint32 id, QString &text) { return Reader.ReadBodyText(id, text); }
    int ReadBodyBytes(qint32 id, QByteArray &bytes) { return Reader.ReadBodyBytes(id, bytes); }
    int ReadToList(qint32 id, QStringList &list) { return Reader.ReadToList(id, list); }
    int ReadCcList(qint32 id, QStringList &list) { return Reader.ReadCcList(id, list); }
    int ReadBccList(qint32 id, QStringList &list) { return Reader.ReadBccList(id, list); }
    int ReadSender(qint32 id, QString &text) { return Reader.ReadSender(id, text); }
    int ReadHeaderSubject(qint32 id, QString &text) { return Reader.ReadHeaderSubject(id, text); }
    int ReadAttachmentType(qint32 parentId, qint32 id, QString &mimeType)
    {
        return Reader.ReadAttachmentType(parentId, id, mimeType);
    }
    int GetSendingState(qint32 id, quint8 &state, const QByteArray &given = QByteArray())
    {
        return Reader.GetSendingState(id, state, given);
    }
    // The child ids of 6/383, or -1.
    int ListChildren(qint32 id, QList<qint32> &children) { return Reader.ListChildren(id, children); }
    bool ReadChildInfo(qint32 entryId, qint32 childId, TChildInfo &info)
    {
        return Reader.ReadChildInfo(entryId, childId, info);
    }
    // The part's bytes, whole or not at all: a cut transfer, a refused block
    // or a cancel give false. `size` is the part's size afterwards.
    bool ReadChildData(qint32 entryId, qint32 childId, const TFilePartProgress &progress, const QString &name,
                       qint32 &size, QByteArray &data)
    {
        return Reader.ReadChildData(entryId, childId, progress, name, size, data);
    }
    bool ReadServiceCentres(QStringList &numbers, QStringList &names, qint32 &defaultIndex)
    {
        return Reader.ReadServiceCentres(numbers, names, defaultIndex);
    }

    // ---- composite reads ----
    int ReadEntry(qint32 id, std::unique_ptr<TMessageData> &record) { return Reader.ReadEntry(id, record); }
    int ReadEntrySummary(qint32 id, std::unique_ptr<TMessageData> &record)
    {
        return Reader.ReadEntrySummary(id, record);
    }
    // 1; msgStatusNewCommands when the phone has no such part, so that no
    // command reaches what answered 254; 0 for any other failure.
    int ReadEntryNew(qint32 partId, std::unique_ptr<TMessageData> &record)
    {
        return Reader.ReadEntryNew(partId, record);
    }
    bool ReadFolderTree(QList<qint32> &folders) { return Reader.ReadFolderTree(folders); }
    // The folder reads take what the phone no longer lists off the phone
    // (State 1). An entry the phone lists that could not be read (a refused
    // or lost reply) keeps its copy and place, and so does what lies below
    // it: the read counts it in EntriesNotReadWhole.
    bool ReadFolder(qint32 folderId, const TFilePartProgress &progress, bool &cancelled)
    {
        return Reader.ReadFolder(folderId, progress, cancelled);
    }
    bool ReadFolderNew(qint32 folderId, const TFilePartProgress &progress, bool &cancelled)
    {
        return Reader.ReadFolderNew(folderId, progress, cancelled);
    }
    bool ReadAll(const TFilePartProgress &progress) { return Reader.ReadAll(progress); }
    // Told when a ReadAll read every folder's messages whole (none
    // cancelled, none not read whole).
    std::function<void()> OnReadWhole;
    // The entries the phone listed that the last folder read (of ReadAll:
    // all its folders) could not read whole.
    int EntriesNotReadWhole = 0;
    // An entry the phone listed that a read could not bring whole, kept
    // until a read brings the entry whole or reads that folder again
    // (TMessagesReader::TEntryNotRead).
    using TEntryNotRead = TMessagesReader::TEntryNotRead;
    const QList<TEntryNotRead> &EntriesNotRead() const { return Reader.EntriesNotRead(); }
    // `obtained`: whether the file's bytes came whole (from the local copy or
    // the phone), an empty file too.
    QByteArray DownloadEntryFiles(int index, bool ignoreLocalCopy, bool consultListing,
                                  const TFilePartProgress &progress, bool *obtained = nullptr)
    {
        return Reader.DownloadEntryFiles(index, ignoreLocalCopy, consultListing, progress, obtained);
    }
    bool ReadAllFiles(bool consultListing, const TFilePartProgress &blockProgress,
                      const TFilePartProgress &fileProgress)
    {
        return Reader.ReadAllFiles(consultListing, blockProgress, fileProgress);
    }
    // The attachments whose files the last ReadAllFiles (with a block
    // callback) could not bring.
    int FilesNotRead = 0;

    // ---- writing requests (group 6): TMessagesWriter (n7650msgWrite.h) ----
    // Each answers the agent's status (1: done), or 0 when nothing usable
    // came back. They change the phone only; the callers bring the local
    // tree up to date. The ones given `takeBusy` (and SetEntryTexts,
    // CreateFolder, MoveEntry always) hold Busy for their run and give 0
    // without sending while it is held elsewhere.
    int CreateEntry(qint32 parentId, bool unicode, const QString &description, const QString &details,
                    qint32 &newId)
    {
        return Writer.CreateEntry(parentId, unicode, description, details, newId);
    }
    int SetEntryFields(qint32 id, bool unicode, bool deliveryReport, bool validity, const QString &centreNumber,
                       const QString &centreName)
    {
        return Writer.SetEntryFields(id, unicode, deliveryReport, validity, centreNumber, centreName);
    }
    // One request per number, with the name of the same index (or none);
    // stops at the first refusal and answers it. An empty list sends
    // nothing and answers 1.
    int AddRecipients(qint32 id, const QStringList &numbers, const QStringList &names)
    {
        return Writer.AddRecipients(id, numbers, names);
    }
    // 256 characters a request; stops at the first piece not written and
    // answers its status, so a cut body is never taken for a whole one.
    int WriteBodyText(qint32 id, const QString &text, bool takeBusy)
    {
        return Writer.WriteBodyText(id, text, takeBusy);
    }
    int SetEntryTexts(qint32 id, const QString &description, const QString &details)
    {
        return Writer.SetEntryTexts(id, description, details);
    }
    int SetEntryFlags(qint32 id, bool unread, bool takeBusy) { return Writer.SetEntryFlags(id, unread, takeBusy); }
    int SetSendingState(qint32 id, quint8 state) { return Writer.SetSendingState(id, state); }
    // An invalid date-time is sent as the current one.
    int SetEntryDate(qint32 id, TDateTime dateTime) { return Writer.SetEntryDate(id, dateTime); }
    // Applies to the entry being written (the last one created).
    int SetSender(const QString &text) { return Writer.SetSender(text); }
    int SendEntry(qint32 id) { return Writer.SendEntry(id); }
    int RenameFolder(qint32 id, const QString &name) { return Writer.RenameFolder(id, name); }
    // 1 made, or 11 there already; `newId` the folder's id when the phone
    // names it. An answer lost: the parent is looked at while the line
    // stands (the folder found there counts as made), else the create is
    // in doubt until the next connection.
    int CreateFolder(qint32 parentId, const QString &name, qint32 &newId)
    {
        return Writer.CreateFolder(parentId, name, newId);
    }
    int MoveEntry(qint32 id, qint32 targetId, quint8 &status) { return Writer.MoveEntry(id, targetId, status); }
    // Moves entry `id` of the tree into folder `targetId`. On the phone the
    // agent copies it with its parts under new ids and the original is then
    // removed; the tree follows what the phone did. A moved entry takes the
    // copy's id and place, and, asked of the phone, its store path and parts
    // (a part's downloaded copy goes with it), so the next read finds it as
    // the same entry; without the link for that, the path and the parts are
    // left to the next read. Of an entry only copied, the original stays
    // where it was and the copy joins the target when the link lets it be
    // read. An entry kept only on the computer just moves in the tree.
    // `newId`: the entry's id in the target (0 when refused). A copy whose
    // answer was lost is looked for in the target at once while the line
    // stands, else the move is InDoubt and asked again looks for it first.
    // Holds Busy for its run. TMessageMoves (n7650msgMove.h) does it.
    TEntryMove MoveEntryToFolder(qint32 id, qint32 targetId, qint32 &newId)
    {
        return EntryMoves.MoveEntryToFolder(id, targetId, newId);
    }
    // Removes the entry (with what lies below it) from the phone: the agent
    // takes a move into the entry's own parent as a delete. `status` is the
    // agent's answer, also when it refuses.
    int DeleteEntry(qint32 id, qint32 parentId, quint8 &status) { return Writer.DeleteEntry(id, parentId, status); }
    // A delete for good: msgStatusOk once the phone holds no entry `id` in
    // `parentId` (removed now, or gone before); msgNoReply when the answer
    // was lost and the folder could not be asked (it is read again at the
    // next connection); else the phone's refusal (0: nothing usable came).
    // Holds Busy for its run.
    int DeleteEntryForGood(qint32 id, qint32 parentId) { return Writer.DeleteEntryForGood(id, parentId); }
    int CopyEntry(qint32 id, qint32 targetId, bool takeBusy, qint32 &copyId)
    {
        return Writer.CopyEntry(id, targetId, takeBusy, copyId);
    }
    // A short message written on the phone, and sent when asked. `errorCode`:
    // 0 none, -1 no link or Busy, 1 entry not created, 2 no entry id, 3 body,
    // 4 recipients, 5 fields, 6 sent, 7 the answer to the last step (the
    // send, or a draft's fields) lost: the phone may hold the message whole,
    // and be sending it. A half-made entry stays on the phone. A send the
    // phone refuses leaves the whole message in its folder, marked failed
    // (sending state 7), and answers true with code 0. With code 7 the
    // folder (and Sent) is read again at the next connection.
    bool CreateShortMessage(qint32 folderId, bool send, bool unicode, bool deliveryReport, bool validity,
                            const QStringList &numbers, const QStringList &names, const QString &body,
                            const QString &centreNumber, const QString &centreName, const QString &details,
                            const QString &description, int &errorCode, qint32 &newId, qint32 &size)
    {
        return Writer.CreateShortMessage(folderId, send, unicode, deliveryReport, validity, numbers, names, body,
                                         centreNumber, centreName, details, description, errorCode, newId, size);
    }
    // Saves the short message `id` with these texts, recipients and body so
    // that a cut leaves the old or the whole new message on the phone: the
    // new is written whole into a new entry of the same folder (`newId`),
    // then the old is removed and the tree's entry takes the new id. For a
    // body longer than one request (BodyFitsOneRequest); a shorter one is
    // written over the old in one request. Each step holds Busy for its run.
    TRewrite RewriteShortMessage(qint32 id, bool unicode, bool deliveryReport, bool validity,
                                 const QStringList &numbers, const QStringList &names, const QString &body,
                                 const QString &centreNumber, const QString &centreName, const QString &details,
                                 const QString &description, qint32 &newId);
    static bool BodyFitsOneRequest(const QString &body);
    // A stored message written back with its sender, date, flags and sending
    // state (0, no state known: 9, not applicable); true only when every step
    // was taken. `errorCode`: 0 none, -1 no link or Busy, 1 entry not
    // created, 2 no entry id, 3 body, 4 sender, 5 recipients, 6 fields, 7
    // unread mark, 8 date, 9 sending state, 10 its details not read back. A
    // half-made entry stays on the phone (`newId`): the caller takes it back
    // (TakeBackHalfMadeEntry). TMessageRestore (n7650msgRestore.h) does it.
    bool RestoreShortMessage(qint32 folderId, bool unread, bool validity, bool deliveryReport, bool unicode,
                             TDateTime dateTime, quint8 sendingState, const QStringList &numbers,
                             const QStringList &names,
                             const QString &centreNumber, const QString &centreName, const QString &body,
                             const QString &details, const QString &description, const QString &sender,
                             int &errorCode, qint32 &newId, qint32 &size)
    {
        return Restore.RestoreShortMessage(folderId, unread, validity, deliveryReport, unicode, dateTime,
                                           sendingState, numbers, names, centreNumber, centreName, body, details,
                                           description, sender, errorCode, newId, size);
    }

    // ---- entries left half-made on the phone ----
    // What the service knows of a message it began writing
    // (doubt/UnfinishedMessage.h).
    using TUnfinishedKind = TUnfinishedMessageKind;
    using TWriteStep = TMessageWriteStep;
    using TUnfinishedEntry = TUnfinishedMessage;
    // A message this program began on the phone and could neither finish nor
    // take back, because the link broke in between. The list is kept in the
    // phone's cache folder at once, so that a restart does not forget it.
    // `record` is what the program wrote of it (an empty one proves nothing).
    void RememberUnfinishedEntry(qint32 id, qint32 folderId, const TUnfinishedEntry &record);
    // One of which nothing is known: told, never taken back.
    void RememberUnfinishedEntry(qint32 id, qint32 folderId);
    const QList<TUnfinishedEntry> &UnfinishedEntries() const { return Unfinished; }
    // Reads the list kept in the cache folder; a missing file holds none.
    // A list not written for this phone in this cache folder keeps no
    // folder and records no message.
    void LoadUnfinishedEntries();
    // At every connection: a remembered message leaves the phone (and the
    // local tree) only when every read of it succeeded and it is exactly
    // what the program had written of it; one whose read failed stays
    // listed for the next connection; one that is whole or differs is not
    // the program's half and is forgotten (a whole one joins the tree).
    // Lines that prove nothing are told once (UnsettledNotice) and
    // forgotten. Folders stay listed for the restore that fills them, and
    // are never taken back. TMessageSettle (doubt/MessageSettle.h) does it.
    void TakeBackUnfinishedEntries() { Settle.TakeBackUnfinishedEntries(); }
    // A message this program began and must not keep (a step refused or cut
    // off): taken back now when the phone lets it, else remembered with
    // what the last composite wrote of it and taken back at the next
    // connection.
    void TakeBackHalfMadeEntry(qint32 id, qint32 folderId);
    // A folder a restore made in `parentId`, remembered until the restore
    // has put every message into it, so that a restore cut off before that
    // is finished in the same folder rather than in a twin of it.
    void RememberUnfinishedFolder(qint32 id, qint32 parentId);
    bool IsUnfinishedFolder(qint32 id) const;
    // Whether the list holds a half-made message of these texts and body in
    // `folderId` that no connection has settled yet: a restore writes that
    // message again only once the half is settled.
    bool HasUnsettledHalfOf(qint32 folderId, const QString &description, const QString &details,
                            const QString &body) const;
    void ForgetUnfinishedFolder(qint32 id);
    // The phone's IMEI, which the kept list names.
    std::function<QString()> IMEIOf;
    // What the last clean-up left as it was for want of proof, for the user:
    // "A restore that was cut off may have left N message(s) ..." with each
    // message named; empty when nothing. The lines stay listed until the
    // notice is taken, so a user who is not told in this session is told
    // after the next connection; taking it forgets them.
    QString TakeUnsettledNotice();
    // What the last clean-up found whole on the phone and kept (a write the
    // link cut off after the phone had carried out every step): "N
    // message(s) ... were found whole on the phone and kept." with the
    // folders; empty when nothing. Taking it clears it, so it is told once.
    QString TakeKeptWholeNotice();
    // Told when a clean-up leaves either notice (the window shows them).
    std::function<void()> OnUnsettled;
    // What the last short-message composite wrote (Id 0 before its entry
    // was made).
    const TUnfinishedEntry &LastWrite() const { return LastWritten; }

    // ---- answers lost with the link: noted in doubt/MessagesInDoubt.cpp,
    // settled by TMessageSettle (doubt/MessageSettle.h) ----
    // A folder whose content a lost answer left unsure (a message the phone
    // may have made, sent or moved): read again at the next connection, so
    // that the tree shows what the phone holds before the user acts again.
    void ReadAgainAtConnection(qint32 folderId);
    bool IsFolderInDoubt(qint32 folderId) const { return StepsInDoubt.Folders.contains(folderId); }
    // Reads each such folder the tree holds; those the phone would not list
    // now stay for the next connection.
    void ReadFoldersInDoubt() { Settle.ReadFoldersInDoubt(); }
    // At every connection, before the user acts: each move in doubt looks
    // for its copy in the target (found, the move asked again takes it and
    // nothing else is done; none, it is forgotten), each write in doubt for
    // its message (found, it is listed and the user told; either way it is
    // forgotten, unless a read did not answer), then the folders are read.
    void SettleStepsInDoubt() { Settle.SettleStepsInDoubt(); }
    // The steps in doubt (folders, moves, writes) are kept in
    // "Messages/InDoubt.dat" of the phone's cache folder as each is noted,
    // a move's and a last step's before its request goes out, so that a
    // restart, even after the program was killed, settles them too; this
    // reads them back. A list not written for this phone is not taken; one
    // of this phone kept in another folder (a copy, a folder put back) is.
    // Another phone's list found here is set aside for that phone, whose
    // load takes it from any phone's folder (and the user is told).
    void LoadStepsInDoubt();
    // What the last load found of another phone's steps, for the user;
    // empty when nothing. Taking it clears it.
    QString TakeStepsNotice();
    bool IsMoveInDoubt(qint32 id) const;
    // Once the tree is saved: the moves it shows finished are forgotten
    // (until then a restart on the cache saved before them settles them).
    void ForgetMovesTheTreeTook();
    // The write whose last answer was lost of the message with these folder,
    // texts, body and recipients; Id 0 when there is none.
    TUnfinishedEntry WriteInDoubtOf(qint32 folderId, const QString &description, const QString &details,
                                    const QString &body, const QStringList &numbers) const;
    // The write of the message `id` a connection found sent, with these
    // folder, texts, body and recipients; Id 0 when there is none. Kept
    // (on disk too) while the tree lists the message, for the editor that
    // wrote it and the list's Send (they know the id): their next press is
    // told or asked rather than sending again. Any other message of the
    // same words is a message of its own.
    TUnfinishedEntry SettledWriteOf(qint32 id, qint32 folderId, const QString &description, const QString &details,
                                    const QString &body, const QStringList &numbers) const;
    // Whether a connection found the listed message `id` sent (or taken
    // for sending) after its send lost its answer: Send pressed on it again
    // asks the user first.
    bool IsSendFound(qint32 id) const;
    // Once the phone told where the message is (or that it has none), or
    // the user chose to send it again.
    void ForgetWriteInDoubt(qint32 id);
    // Sends the short message `id` the phone holds: a send of it whose
    // answer was lost is looked at first, and the send is noted on disk
    // before it goes out, so that neither a second press nor a restart
    // sends it twice. Holds Busy for its run.
    TStoredSend SendStoredEntry(qint32 id) { return Settle.SendStoredEntry(id); }
    // Whether a create of the folder `name` in `parentId` lost its answer
    // with the link: the phone may hold it, and the next connection tells
    // (found, it is remembered as a restore's unfinished folder).
    bool IsFolderCreateInDoubt(qint32 parentId, const QString &name) const;
    // What the phone holds under `record.Id`, in `record.FolderId` or in
    // Sent, that is the message the record says was written whole (its
    // texts, body and recipients). `folderId` gets the folder it lies in.
    // Holds Busy for its run.
    TWrittenMessage FindWrittenMessage(const TUnfinishedEntry &record, qint32 &folderId)
    {
        return Settle.FindWrittenMessage(record, folderId);
    }

    // ---- message events and the outbox watch (UI thread) ----
    // After every keep-alive: starts the outbox watch, asks the phone for its
    // message events and keeps those the window acts on for the hand-over a
    // second later (no poll asks in between).
    void Poll();
    // Moves the kept events to the events thread.
    void HandOverEvents();
    // Asks the phone how the watched sent messages are doing and lets go of
    // those it reports sent or failed; skipped while another holds Busy.
    void WatchOutbox();

    // Polled but not handed over yet.
    QList<TMessageEventData> PendingEvents;
    std::unique_ptr<QTimer> HandOverTimer;
    std::unique_ptr<QTimer> OutboxTimer;
    bool HandingOver = false;
    std::unique_ptr<TEventsThread> EventsThread;
    // The messages sent from the desktop, until the phone reports them sent
    // or failed.
    TOutboxMessagesList Outbox;
    // The new messages the window took over, for its notification.
    TReceivedEventsList ReceivedMessages;

private:
    QByteArray Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs)
    {
        QByteArray reply = Channel.Request(request, payload, timeoutMs);
        ReplyMissed = reply.isEmpty();
        return reply;
    }
    // The last request this service asked alone got no reply.
    bool ReplyMissed = false;
    bool LinkAlive() const { return Channel.Alive(); }
    // The reads: they ask through Request above and fill the tree and the
    // counts the callers read.
    friend class TMessagesReader;
    TMessagesReader Reader{*this};
    // The moves: they take the copy and the removal from the requests below
    // and note in StepsInDoubt what a lost answer leaves unsure.
    friend class TMessageMoves;
    TMessageMoves EntryMoves{*this};
    // The settling at a connection: it asks through the parts above and
    // settles the steps in doubt and the half-made list the service notes.
    friend class TMessageSettle;
    TMessageSettle Settle{*this};
    // The writes and the restore: they note each step of a composite in
    // LastWritten, and on disk, before its request goes out.
    friend class TMessagesWriter;
    TMessagesWriter Writer{*this};
    friend class TMessageRestore;
    TMessageRestore Restore{*this};
    // The steps whose answer the link lost, and their file.
    TMessageStepsInDoubt StepsInDoubt;
    using TMoveInDoubt = TMessageStepsInDoubt::TMove;
    using TFolderCreateInDoubt = TMessageStepsInDoubt::TFolderCreate;
    // The move of `entry` noted and kept on disk (before each of its
    // requests goes out); false when the cache folder did not take it.
    bool NoteMove(const TMessageData &entry, qint32 targetId, qint32 copyId, const QList<qint32> &targetChildren);
    void ForgetMove(qint32 id);
    void RememberMoveInDoubt(const TMessageData &entry, qint32 targetId, qint32 copyId,
                             const QList<qint32> &targetChildren);
    void RememberFolderCreateInDoubt(const TFolderCreateInDoubt &create);
    // Writes the steps in doubt (removes the file when there are none);
    // false when the cache folder did not take it, or while it holds
    // another phone's list that could not be set aside.
    bool KeepStepsInDoubt() const;
    // The end of a rewrite once the new message `newId` stands whole: the
    // old goes, and the tree's entry takes the new.
    TRewrite TakeRewritten(TMessageData &old, qint32 newId, const QString &body, const QString &description,
                           const QString &details, const QStringList &numbers, qint32 size);

    void StopEvents();
    // The phone's clock now, from its last told time; the computer's clock
    // when the phone has told none.
    TDateTime PhoneClockNow() const;
    // LastWrite made anew for a composite about to write.
    void BeginWriteRecord(qint32 folderId, const QString &description, const QString &details, const QString &body,
                          const QStringList &numbers, TWriteStep last);

    using TTakeBack = TMessagesWriter::TTakeBack;
    // The entry `id` of the phone compared with the record while the caller
    // holds Busy: Removed when it is the half the record describes, Whole,
    // NotThere (another entry, or none), or Kept when a read failed.
    TTakeBack CompareWithRecord(qint32 id, const TUnfinishedEntry &record);
    // What the running composite may write, as a line of the list.
    TUnfinishedEntry IntentRecord() const;
    bool KeepUnfinishedOrNoFolder();
    bool IsCreateOfLastWrite(const TUnfinishedEntry &entry) const;
    // The composite's record kept on disk before its create goes out
    // (false: the cache folder did not take it, and nothing is asked);
    // forgotten when the phone refuses the create.
    bool NoteUnansweredCreate();
    void ForgetUnansweredCreate();
    // The create answered: its line becomes the line of the id it named.
    void NoteCreateAnswered();
    void ForgetUnfinishedEntry(qint32 id);
    // Before the composite's last step (a draft's fields, the send): the
    // message becomes a write in doubt, its half's line goes. False when
    // the cache folder did not take it.
    bool NoteLastStep();
    // The last step refused: the message is a half again.
    void TakeLastStepBack();
    // The list's owner line for this phone and cache folder.
    QByteArray UnfinishedOwner() const;
    // Writes the list of unfinished entries (removes the file when it is
    // empty); false when the cache folder did not take it.
    bool KeepUnfinishedEntries() const;

    QList<TUnfinishedEntry> Unfinished;
    TUnfinishedEntry LastWritten;
    // The lines the last clean-up could not prove, still listed until told.
    QList<TUnfinishedEntry> Unsettled;
    // Folder id and count of the messages the last clean-up found whole.
    QMap<qint32, int> KeptWhole;
    // The line of a notice that names the message of a list line.
    QString UnsettledLine(const TUnfinishedEntry &entry) const;
    // "\"Inbox\" folder: 2", one line a folder of `counts`.
    QStringList FolderCountLines(const QMap<qint32, int> &counts) const;
    // The cache file the last load could not read nor set aside.
    TUnreadCacheFiles UnreadCacheFiles;

    TAgentChannel Channel;
    // Set as the service ends: the timers and the keep-alive's poll then do
    // nothing while the events thread's last calls are served.
    bool Ending = false;
};
