#pragma once
// The serial link, counting the reply bytes of every transaction, so that a
// paced read can be set against the time its replies take on the line.

#include "link/transport/ComReader.h"

#include <QByteArray>
#include <QList>

class TCountingReader : public TComReader
{
public:
    // The frame bytes a reply carries besides what Transact hands back: the
    // two markers and the sequence number.
    static constexpr qint64 ReplyFrameExtra = 8 + 2;

    using TComReader::Transact;
    void Transact(quint16 group, quint16 command, const QByteArray &payload, qint32 timeoutMs,
                  QByteArray &reply) override
    {
        TComReader::Transact(group, command, payload, timeoutMs, reply);
        if (!reply.isEmpty())
            ReplyBytes += reply.size() + ReplyFrameExtra;
    }
    void TransactSeries(const QList<TAgentCall> &calls, QList<QByteArray> &replies) override
    {
        TComReader::TransactSeries(calls, replies);
        for (const QByteArray &reply : replies) {
            if (!reply.isEmpty())
                ReplyBytes += reply.size() + ReplyFrameExtra;
        }
    }

    qint64 ReplyBytes = 0;
};
