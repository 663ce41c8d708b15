#pragma once
// What a line of the message files ("Messages.dat" and the ".qsb" backup)
// holds of one entry of the message tree. Taken on the UI thread, it is
// written on a worker: its texts are shared with the entry, not copied, so
// the entry may change or go meanwhile.

#include "services/messages/model/SymbianMsgTypes.h"

#include <QByteArray>

struct TMessageLine
{
    quint8 State = 0;
    bool MarkedDeleted = false;
    qint32 ParentId = 0;
    quint16 ChildCount = 0;
    QByteArray Children;
    quint8 FolderKind = 0;
    bool Downloaded = false;
    TBasicMessage Message;
    QByteArray LinkedIds;
    qint32 LinkedTo = 0;
    bool Expanded = false;
};

inline TMessageLine MessageLineOf(const TMessageData &e)
{
    return {e.State, e.MarkedDeleted, e.ParentId, e.ChildCount, e.Children.GetCommaText().toLatin1(),
            e.FolderKind, e.Downloaded, e.Message, e.LinkedIds.GetCommaText().toLatin1(), e.LinkedTo, e.Expanded};
}
