#pragma once
// The table of link faults under a waiting request, one row per service that
// talks to the agent through its TAgentChannel. The phone may close its link
// or hand its services a new one while a request waits for its reply with
// the event queue running: the link closes during the wait; the phone
// replaces it by a new one; the old link's reply comes in after the swap. In
// each case the request fails as a lost link, and no reply of a link the
// service no longer holds is taken for its own.
//
// Each service's test program holds its row: a parameterised test over
// AllLinkFaults that calls ExpectLostLink with the service's TChannelFaultRow.
// The link is played here, without a reading thread, so that each fault
// lands exactly inside the wait.

#include "link/phone/AgentChannel.h"
#include "link/transport/BasicReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

enum class TLinkFault { Closes, Replaced, LateReplyAfterSwap };

inline const TLinkFault AllLinkFaults[] = {TLinkFault::Closes, TLinkFault::Replaced, TLinkFault::LateReplyAfterSwap};

inline std::string LinkFaultName(const ::testing::TestParamInfo<TLinkFault> &info)
{
    switch (info.param) {
    case TLinkFault::Closes: return "LinkClosesDuringTheWait";
    case TLinkFault::Replaced: return "LinkReplacedDuringTheWait";
    case TLinkFault::LateReplyAfterSwap: return "OldLinkRepliesAfterTheSwap";
    }
    return "Unknown";
}

// A link whose agent answers every request at once with one payload, except
// the request after HoldNextReply: its reply is held back, and the fault runs
// from the event queue while the request waits, with the function that hands
// the reply over.
class TFaultLink final : public TBasicReader
{
public:
    using TReplyFunction = std::function<void()>;
    using TFault = std::function<void(const TReplyFunction &reply)>;

    explicit TFaultLink(QByteArray answer) : answer_(std::move(answer)) { Active = true; }

    QString GetIMEI() override { return QString(); }

    void HoldNextReply(TFault fault) { held_ = std::move(fault); }

protected:
    void WriteFrame(const QByteArray &frame) override
    {
        quint16 group = 0;
        quint16 command = 0;
        quint16 sequence = 0;
        ParseReplyHeader(frame.mid(4, frame.size() - 8), group, command, sequence);
        const QByteArray reply = AgentFrame(group, quint16(command + 1), answer_, sequence);
        if (!held_) {
            HandOverFrame(reply);
            return;
        }
        const TFault fault = std::exchange(held_, nullptr);
        const std::weak_ptr<const void> life = LifeToken();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, life, fault, reply] {
                if (life.expired())
                    return;
                fault([this, life, reply] {
                    if (!life.expired())
                        HandOverFrame(reply);
                });
            },
            Qt::QueuedConnection);
    }

private:
    QByteArray answer_;
    TFault held_;
};

// One service of the table.
struct TChannelFaultRow
{
    // The reply payload the request takes for success.
    QByteArray Answer;
    // Hands the service a link as its phone does; null takes it away.
    std::function<void(TBasicReader *link)> Attach;
    // One of the service's operations that makes the request; true when it
    // succeeded.
    std::function<bool()> Request;
    const TAgentChannel *Channel = nullptr;
};

inline void ExpectLostLink(TLinkFault fault, const TChannelFaultRow &row)
{
    TFaultLink old(row.Answer);
    TFaultLink fresh(row.Answer);
    row.Attach(&old);
    // Without a fault the row's request succeeds: the failures below are
    // the fault's doing.
    ASSERT_TRUE(row.Request());
    ASSERT_FALSE(row.Channel->LinkLost());

    old.HoldNextReply([&](const TFaultLink::TReplyFunction &reply) {
        switch (fault) {
        case TLinkFault::Closes:
            // The reply is in as the link goes down; the phone takes the
            // link from its services only later.
            reply();
            old.DoDisconnect();
            break;
        case TLinkFault::Replaced:
            reply();
            row.Attach(&fresh);
            old.Close();
            break;
        case TLinkFault::LateReplyAfterSwap:
            // The old link stays open and answers after the new one came.
            row.Attach(&fresh);
            reply();
            break;
        }
    });
    EXPECT_FALSE(row.Request());
    EXPECT_TRUE(row.Channel->LinkLost());
    EXPECT_TRUE(row.Channel->LastReply().isEmpty());
    row.Attach(nullptr);
}
