#pragma once
// The single-message steps under the delete, undelete and move commands: a
// message goes together with the messages joined into it, each entry on its
// own, so that a phone refusing one of them leaves that one as it was while
// the others change.

#include <QtGlobal>

class T7650Messages;
class TMessageData;

// Outside `permanently` a message not yet marked deleted is only marked (it
// stays on the phone, listed under "Deleted Items"); a message kept only on
// the computer is removed from the tree; any other one is removed from the
// phone first, and from the tree only when the phone agrees. `status` is the
// phone's last answer (0 when nothing was asked; msgNoReply when the answer
// was lost with the link, so the entry may be gone). True when at least one
// entry went.
bool DeleteMessageEntries(T7650Messages &messages, TMessageData *message, bool permanently, quint8 &status);

// The same steps for one part of a message, without joined messages: a part
// the phone refuses to delete stays as it was, and without the link only a
// part kept on the computer goes.
bool DeletePartEntry(T7650Messages &messages, TMessageData *part, bool permanently, quint8 &status);
bool UndeletePartEntry(T7650Messages &messages, TMessageData *part);

// Takes the deleted mark off the message and its joined messages; true when
// at least one of them was still in the tree.
bool UndeleteMessageEntries(T7650Messages &messages, TMessageData *message);

// Whether a message of folder kind `messageKind` may go into a folder of
// kind `targetKind`; `targetIsOwnFolder` when the target already holds it.
bool CanMoveToFolder(int messageKind, int targetKind, bool targetIsOwnFolder);

// Moves the message and its joined messages into `targetId`: on the phone
// when they are there (the link needed), in the tree only when they are kept
// only on the computer. True when at least one entry moved; `copiedOnly` is
// set when an entry was copied into the target but its original stayed (the
// phone then holds it in both folders); `inDoubt` when the link went before
// the phone answered a copy (the entry stays; the move asked again looks
// for the phone's copy first). `movedId`: the message's id in the target
// once moved (the entry it was may be gone from the tree), else 0.
bool MoveMessageEntries(T7650Messages &messages, TMessageData *message, qint32 targetId,
                        bool *copiedOnly = nullptr, bool *inDoubt = nullptr, qint32 *movedId = nullptr);
