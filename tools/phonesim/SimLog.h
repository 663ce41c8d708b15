#pragma once
// The simulated agent's event log (group 5), from the description's "logs"
// section: events with id, event-type uid, duration, time, the six texts,
// the data text "out,in" and the two extra values; the phone's own strings
// that GetPhoneString answers (6 incoming, 7 outgoing, 11 missed). The agent
// keeps a current event that ReadFirstLogEvent and ReadNextLogEvent move.

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

class PhoneSim;

struct SimLogEvent
{
    quint32 id = 0;
    quint32 typeUid = 0x1000550D;  // a voice call
    quint32 duration = 0;
    QDateTime time;
    QString firstText;
    QString direction;
    QString number;
    QString fourthText;
    QString subject;
    QString party;
    QByteArray data;  // "out,in"
    quint32 extraNumber = 0;
    quint16 extraWord = 0;
};

struct SimLog
{
    QList<SimLogEvent> events;
    QMap<quint32, QString> strings{{6, QStringLiteral("Incoming")},
                                   {7, QStringLiteral("Outgoing")},
                                   {11, QStringLiteral("Missed call")}};
    // The current event's index; none before the first ReadFirstLogEvent.
    qsizetype cursor = -1;

    // "logs": {"strings": {"6": text, ...}, "events": [{"id", "type" (the
    // uid), "duration", "time", "firstText", "direction", "number",
    // "fourthText", "subject", "party", "data", "extraNumber", "extraWord"}]};
    // an array alone is the events.
    static SimLog FromJson(const QJsonValue &section, const QString &where = QStringLiteral("logs"));
    // `count` events of every kind, ids from 1, one minute apart from `start`.
    static QList<SimLogEvent> Generate(int count, const QDateTime &start);
};

void InstallLogHandlers(PhoneSim &sim);
