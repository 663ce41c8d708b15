#pragma once
// Events for the call-log window's tests, one line each.

#include "link/core/DateTimeValue.h"
#include "services/log/n7650log.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <memory>

namespace CallsLogTest {

struct TEventFacts
{
    qint32 id = 0;
    quint8 kind = 1;
    // One of the log's direction texts, English.
    const char *direction = "Incoming";
    const char *number = "";
    QDateTime time = QDateTime(QDate(2006, 3, 1), QTime(12, 0));
    qint32 duration = 0;
    const char *party = "";
    bool gone = false;
    // A message's text; the bytes of a data connection.
    const char *subject = "";
    qint32 received = 0;
    qint32 sent = 0;
};

inline std::unique_ptr<TLogEventRecord> MakeEvent(const TEventFacts &facts)
{
    auto event = std::make_unique<TLogEventRecord>();
    event->EventId = facts.id;
    event->EventType = facts.kind;
    event->DirectionText = QString::fromUtf8(facts.direction);
    event->Number = QString::fromUtf8(facts.number);
    event->Time = EncodeDateTime(facts.time);
    event->Duration = facts.duration;
    event->Party = QString::fromUtf8(facts.party);
    event->NotOnPhone = facts.gone;
    event->SubjectText = QString::fromUtf8(facts.subject);
    event->BytesReceived = facts.received;
    event->BytesSent = facts.sent;
    return event;
}

} // namespace CallsLogTest
