#pragma once
// TMessageSettle: what a cut link left unsure, settled against the phone at
// the next connection: the moves, writes and folder creates in doubt looked
// for on the phone, the folders read again, a stored message's send that is
// never sent twice, and the messages left half-made taken back when every
// read proves them the program's own half. The messages service
// (phone/n7650msg.h) owns it and gives it itself by reference: the link with
// its Busy flag and ReplyMissed, the tree, the reads, the moves, the writer
// and the lists it settles (TMessageStepsInDoubt, the half-made list), which
// the service notes and keeps.

#include "services/messages/doubt/MessageStepsInDoubt.h"
#include "services/messages/doubt/UnfinishedMessage.h"
#include "services/messages/phone/n7650msgWrite.h"

#include <QtGlobal>

#include <functional>

class T7650Messages;
class TMessageData;

// Where the phone holds a message whose last answer the link lost, as the
// program wrote it.
enum class TWrittenMessage {
    // A read did not answer: nothing is known yet.
    Unknown,
    // The phone holds no such message under its id.
    Absent,
    // In the folder it was written to, not being sent.
    Waiting,
    // In the Outbox, taken for sending.
    Sending,
    // Gone into Sent.
    Sent,
};

// What sending a message the phone holds (one waiting in the Outbox) came
// to.
enum class TStoredSend {
    // The phone took it for sending.
    Sent,
    // Not sent: no link, the link held elsewhere, the phone refused, or its
    // texts did not read; it waits where it was.
    Refused,
    // The link went before the answer: the message may have gone. Asked
    // again, or at the next connection, the phone tells.
    InDoubt,
    // Asked again after such a loss: the phone had sent it, or taken it for
    // sending, already; it is not sent again.
    FoundSent,
    FoundSending,
};

class TMessageSettle
{
public:
    explicit TMessageSettle(T7650Messages &messages) : Messages(messages) {}
    TMessageSettle(const TMessageSettle &) = delete;
    TMessageSettle &operator=(const TMessageSettle &) = delete;

    // T7650Messages's operations of the same names, which say what they do.
    void SettleStepsInDoubt();
    void ReadFoldersInDoubt();
    TStoredSend SendStoredEntry(qint32 id);
    TWrittenMessage FindWrittenMessage(const TUnfinishedMessage &record, qint32 &folderId);
    void TakeBackUnfinishedEntries();

    // ---- what the writes and moves ask again, the caller holding Busy ----
    // FindWrittenMessage.
    TWrittenMessage FindWrittenLocked(const TUnfinishedMessage &record, qint32 &folderId);
    // The copy of `entry` the cut move left in its target: 1 found
    // (`copyId`), 0 none, -1 a read did not answer. A copy the user marked
    // deleted is none: the move asked again copies anew.
    int FindMovedCopy(const TMessageStepsInDoubt::TMove &move, const TMessageData &entry, qint32 &copyId);
    // The folder a cut create made: 1 found (`folderId`), 0 none, -1 a read
    // did not answer.
    int FindMadeFolder(const TMessageStepsInDoubt::TFolderCreate &create, qint32 &folderId);
    // A message found whole at a clean-up, read and listed in the tree.
    void ListWholeEntry(qint32 id, qint32 folderId);

private:
    using TMoveInDoubt = TMessageStepsInDoubt::TMove;
    using TFolderCreateInDoubt = TMessageStepsInDoubt::TFolderCreate;
    using TTakeBack = TMessagesWriter::TTakeBack;
    using THeader = TMessagesReader::THeader;

    void SettleMovesInDoubt();
    void SettleWritesInDoubt();
    void SettleFolderCreatesInDoubt();
    // The original of a move in doubt that the tree does not list, read
    // from the phone and listed in its folder while the caller holds Busy:
    // 1 listed, 0 not on the phone there (or not read), -1 no answer.
    int ListOriginalOfMove(const TMoveInDoubt &move);
    // Whether the phone's entry `id` carries the body of `entry` (a short
    // message's; others are told by their size alone): 1 yes, 0 no, -1 a
    // read did not answer.
    int HasBodyOf(qint32 id, const TMessageData &entry);
    // The newest child of `parentId` that `skip` passes by and `matches`
    // takes by its summary (1 yes, 0 no, -1 a read did not answer), while
    // the caller holds Busy: 1 found (`found`), 0 none, -1 a read did not
    // answer.
    int FindNewestChild(qint32 parentId, const std::function<bool(qint32)> &skip,
                        const std::function<int(qint32, const TMessageData &)> &matches, qint32 &found);
    // Removes the message an unanswered create made, when the phone holds
    // one: a message of the folder the tree does not know, read whole, that
    // is the create and nothing more. A read refused or lost keeps the
    // search for the next connection. Holds Busy for its run.
    TTakeBack TakeBackUnansweredCreate(const TUnfinishedMessage &create);

    // The service: its link, its tree, its parts and the lists it keeps.
    T7650Messages &Messages;
};
