#pragma once
// A link whose agent's replies are the fuzz input, and a phone around it for
// the file manager: each reply a 16-bit big-endian payload length and the
// payload, taken in the order the requests go out (the link adds the group,
// the reply command and the length); once the input is used up every request
// goes unanswered, as on a silent line.

#include "FuzzInput.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "services/files/n7650files.h"

namespace AgentFuzz {

// A link whose agent answers from the input at once.
class TReplayLink : public TBasicReader
{
public:
    explicit TReplayLink(const QByteArray &replies) : replies_(replies)
    {
        Active = true;
        IMEI = QStringLiteral("350000000000001");
        AgentVersion = QStringLiteral("2.05");
    }

    void Transact(quint16 group, quint16 command, const QByteArray &, qint32, QByteArray &reply) override
    {
        reply.clear();
        // A request a service sends after the replies ran out, or a loop that
        // asks without end, is cut off: every request costs a reply's time
        // (a file's chunks even a pause each).
        if (!Active || ++requests_ > MaxRequests || at_ + 2 > replies_.size())
            return;
        const qsizetype length = qsizetype(quint8(replies_[at_])) << 8 | quint8(replies_[at_ + 1]);
        at_ += 2;
        const QByteArray payload = replies_.mid(at_, length);
        at_ += payload.size();
        const quint16 replyCommand = quint16(command + 1);
        const quint16 payloadLength = quint16(payload.size());
        for (quint16 word : {group, replyCommand, payloadLength}) {
            reply.append(char(word >> 8));
            reply.append(char(word & 0xFF));
        }
        reply.append(payload);
    }
    // A series takes its replies from the input in the order its requests
    // go out, as single requests do.
    void TransactSeries(const QList<TAgentCall> &calls, QList<QByteArray> &replies) override
    {
        replies.clear();
        for (const TAgentCall &call : calls) {
            QByteArray reply;
            Transact(call.Request.Group, call.Request.Command, call.Payload, call.TimeoutMs, reply);
            replies.append(reply);
        }
    }
    QString GetIMEI() override { return IMEI; }
    qsizetype Requests() const { return requests_; }

    static constexpr qsizetype MaxRequests = 256;

protected:
    void ResetReceiveSide() override {}
    void WriteFrame(const QByteArray &) override {}

private:
    QByteArray replies_;
    qsizetype at_ = 0;
    qsizetype requests_ = 0;
};

// What the file manager needs of a phone: its system service on the link.
class TReplayPhone : public IFileManagerPhone
{
public:
    T7650System *FileSystem() override { return System; }
    qint32 FileModelNumber() const override { return Model; }
    quint32 CardUniqueId() const override { return 0; }
    QChar CardDriveLetter() const override { return QChar(); }
    QString CacheFolder() const override { return FuzzInput::ScratchFolder(); }

    T7650System *System = nullptr;
    qint32 Model = 0;
};

} // namespace AgentFuzz
