#pragma once
// TMessageRestore: a stored message (one read from a backup) written back
// to the phone with its sender, date, flags and sending state. The messages
// service (n7650msg.h) owns it and gives it itself by reference: the link
// with its Busy flag, the writing requests (TMessagesWriter) and the
// composite's record (LastWritten), by which a restore cut off is taken back
// or finished at the next connection.

#include "link/core/DateTimeValue.h"
#include "services/messages/doubt/UnfinishedMessage.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class T7650Messages;

class TMessageRestore
{
public:
    explicit TMessageRestore(T7650Messages &messages) : Messages(messages) {}
    TMessageRestore(const TMessageRestore &) = delete;
    TMessageRestore &operator=(const TMessageRestore &) = delete;

    // T7650Messages::RestoreShortMessage, which says what it does.
    bool RestoreShortMessage(qint32 folderId, bool unread, bool validity, bool deliveryReport, bool unicode,
                             TDateTime dateTime, quint8 sendingState, const QStringList &numbers,
                             const QStringList &names, const QString &centreNumber, const QString &centreName,
                             const QString &body, const QString &details, const QString &description,
                             const QString &sender, int &errorCode, qint32 &newId, qint32 &size);

private:
    using TWriteStep = TMessageWriteStep;
    // The service: its link, its writes and the composite's record.
    T7650Messages &Messages;
};
