#pragma once
// The single-message steps under the delete and undelete commands: a message
// goes together with the messages joined into it, each entry on its own, so
// that a phone refusing one of them leaves that one as it was while the
// others change.

#include <QtGlobal>

class T7650Messages;
class TMessageData;

// Outside `permanently` a message not yet marked deleted is only marked (it
// stays on the phone, listed under "Deleted Items"); a message kept only on
// the computer is removed from the tree; any other one is removed from the
// phone first, and from the tree only when the phone agrees. `status` is the
// phone's last answer (0 when nothing was asked). True when at least one
// entry went.
bool DeleteMessageEntries(T7650Messages &messages, TMessageData *message, bool permanently, quint8 &status);

// Takes the deleted mark off the message and its joined messages; true when
// at least one of them was still in the tree.
bool UndeleteMessageEntries(T7650Messages &messages, TMessageData *message);
