#pragma once
// What the messages service knows of a message it began writing on the
// phone: the record of a short-message composite (what it meant to write and
// how far it got), as the list of half-made messages
// ("Messages/Unfinished.dat") and the list of steps in doubt
// ("Messages/InDoubt.dat") keep it, one line each.

#include "link/core/DateTimeValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class TUnfinishedMessageKind {
    Message,
    // A folder a restore made and has not filled yet.
    Folder,
    // A message whose create went out as the link broke: the phone may
    // have made it under an id never learnt. Told by its texts (Id 0).
    Unanswered,
};

// The steps of the two short-message composites, in the order they go
// out; a record names the last one sent.
enum class TMessageWriteStep {
    None,
    Create,
    Body,
    Sender,
    Recipients,
    Fields,
    Unread,
    Date,
    SendingState,
    Send,
};

struct TUnfinishedMessage
{
    qint32 Id = 0;
    qint32 FolderId = 0;
    TUnfinishedMessageKind Kind = TUnfinishedMessageKind::Message;
    QString Description;
    QString Details;
    // What the program meant to write and how far it got. Without it
    // (a line of an older list, or of a list this program did not keep
    // for this phone) the line proves nothing: it is told, never
    // settled by a delete.
    bool Recorded = false;
    TMessageWriteStep Reached = TMessageWriteStep::None;
    // The last step of its composite: a restore ends with the sending
    // state, the editor with the fields or the send.
    TMessageWriteStep Last = TMessageWriteStep::None;
    QString Body;
    QString Sender;
    QStringList Numbers;
    bool Unread = false;
    TDateTime Date = 0;
    quint8 SendingState = 0;
    // The phone's clock as the composite began, as the computer's clock
    // and the phone's last told time give it (the computer's alone
    // when the phone has told none, and in lines of older lists; 0: not
    // recorded): the phone dates an entry as it makes it, so a half is
    // no older than this, whatever zone or drift the phone's clock has.
    TDateTime Started = 0;
};

// A write record as a line of the kept lists, and back (a line that is no
// recorded message's reads as false).
QByteArray WriteRecordLine(const TUnfinishedMessage &record);
bool ReadWriteRecordLine(const QByteArray &line, TUnfinishedMessage &record);
