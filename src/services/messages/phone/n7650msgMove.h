#pragma once
// TMessageMoves: an entry of the message tree moved into another folder, on
// the phone (the agent's copy, then the original removed) and in the tree,
// which follows what the phone did. The messages service (n7650msg.h) owns
// it and gives it itself by reference: the link with its Busy flag and
// ReplyMissed, the tree, the reads, the move requests and the moves noted
// in doubt, which the service settles at the next connection.

#include "services/messages/doubt/MessageStepsInDoubt.h"
#include "services/messages/phone/n7650msgRead.h"

#include <QList>
#include <QtGlobal>

#include <vector>

class T7650Messages;
class TMessageData;

// What moving one entry on the phone came to.
enum class TEntryMove {
    // Nothing changed: no link, the link held elsewhere, or the copy refused.
    Refused,
    // The copy stands in the target, but the original could not be removed
    // (refused, or the link lost between the two requests): the phone holds
    // the message in both folders. The move stays noted with its copy:
    // asked again, it removes the original and takes that copy.
    Copied,
    Moved,
    // The link went before the phone answered the copy: the target may
    // hold a copy while the original stays where it was. Both folders are
    // read again at the next connection, and the move asked again looks for
    // that copy on the phone before it copies.
    InDoubt,
};

class TMessageMoves
{
public:
    explicit TMessageMoves(T7650Messages &messages) : Messages(messages) {}
    TMessageMoves(const TMessageMoves &) = delete;
    TMessageMoves &operator=(const TMessageMoves &) = delete;

    // T7650Messages::MoveEntryToFolder, which says what it does.
    TEntryMove MoveEntryToFolder(qint32 id, qint32 targetId, qint32 &newId);

    // ---- what settling a move in doubt asks, the caller holding Busy ----
    // Whether the phone no longer holds entry `id` in `sourceId`: 1 gone, 0
    // still there, -1 no answer.
    int OriginalGone(qint32 id, qint32 sourceId);
    // The tree after a move the phone finished: the entry becomes its copy.
    void TakeFinishedMove(TMessageData &entry, qint32 copyId, qint32 targetId);

private:
    using TMoveInDoubt = TMessageStepsInDoubt::TMove;
    using THeader = TMessagesReader::THeader;
    // The end of a move whose copy stands as `copyId` in the target: the
    // original removed from the phone when it is still there, and the tree
    // taking the copy, once.
    TEntryMove FinishMoveToCopy(TMessageData &entry, qint32 copyId, qint32 targetId, qint32 &newId);
    // The steps of MoveEntryToFolder after the phone's copy was made.
    void TakeMovedEntry(TMessageData &entry, qint32 newId, qint32 targetId);
    void TakeMovedParts(TMessageData &entry, const QList<qint32> &children);
    void AddCopiedEntry(qint32 copyId, qint32 targetId);

    // The service: its link, its tree, its reads and its steps in doubt.
    T7650Messages &Messages;
};
