#pragma once
// The system service on the real serial link against the simulated agent
// over a pseudo-terminal, with a stand-in for the phone that owns it.

#include "link/phone/n7650sys.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "support/AgentRequestPrinter.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>

// The phone's side of the service: the memory card's fields and a file tree.
class TestPhoneOwner : public T7650SystemOwner
{
public:
    void SetMemoryCard(QChar driveLetter, const QString &volumeName, quint32 uniqueId) override
    {
        CardLetter = driveLetter;
        CardName = volumeName;
        CardId = uniqueId;
    }
    quint32 GetMemoryCardUniqueId() const override { return CardId; }
    QChar GetMemoryCardDriveLetter() const override { return CardLetter; }
    TFileTreeItem *GetFileTreeRoot() override { return &Root; }

    QChar CardLetter;
    QString CardName;
    quint32 CardId = 0;
    TFileTreeItem Root{QString()};
};

class SystemTestRig : public ::testing::Test
{
protected:
    static constexpr int kComNumber = 7;

    explicit SystemTestRig(PhoneDescription phone = PhoneDescription()) : sim(std::move(phone)) {}

    void SetUp() override
    {
        ASSERT_TRUE(sim.Start(kComNumber)) << sim.LastError().toStdString();
        link = std::make_unique<TComReader>();
        link->SetPortNumber(kComNumber);
        ASSERT_TRUE(link->Open(false));
        sys.Phone = &owner;
        // As the phone does: a closed link is taken from the service.
        sys.OnDisconnect = [this](T7650System *sender) {
            ++disconnects;
            sender->Attach(nullptr);
        };
        sys.OnMemoryCardChanged = [this](T7650System *, quint32 id) { cardEvents.append(id); };
    }

    void TearDown() override
    {
        sys.StopKeepAlive();
        sys.OnDisconnect = nullptr;
        if (link) {
            link->OnDisconnect = nullptr;
            link->Close();
        }
        sim.Stop();
    }

    // Attaches the link and forgets what that sent and fired.
    void AttachQuietly()
    {
        sys.Attach(link.get());
        ASSERT_TRUE(sim.WaitForIdle(3000));
        sim.ClearRequests();
        cardEvents.clear();
    }

    QList<TAgentRequest> RequestKeys() const
    {
        QList<TAgentRequest> keys;
        for (const SimFrame &f : sim.Requests())
            keys.append(f.Request());
        return keys;
    }

    QList<SimFrame> RequestsOf(TAgentRequest request) const
    {
        QList<SimFrame> found;
        for (const SimFrame &f : sim.Requests()) {
            if (f.Request() == request)
                found.append(f);
        }
        return found;
    }

    PhoneSim sim;
    TestPhoneOwner owner;
    T7650System sys;
    std::unique_ptr<TComReader> link;
    int disconnects = 0;
    QList<quint32> cardEvents;
};
