#pragma once
// The messages service on the real serial link against the simulated agent
// over a pseudo-terminal, with the system service that fetches the
// attachments of older phones.

#include "link/phone/n7650sys.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/messages/n7650msg.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

inline PhoneDescription MessagesPhone()
{
    return PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/messages.json"));
}

// Series 60 of the older command set, and a Symbian 9 one.
inline constexpr int OlderModel = 6620;
inline constexpr int Symbian9Model = 80;

class MessagesRig : public ::testing::Test
{
protected:
    void Begin(int model = OlderModel, PhoneDescription phone = MessagesPhone())
    {
        ASSERT_TRUE(cache.isValid());
        sim = std::make_unique<PhoneSim>(std::move(phone));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        sys.OnDisconnect = [this](T7650System *sender) {
            sender->Attach(nullptr);
            messages.SetTransport(nullptr);
        };
        sys.Attach(link.get());
        ASSERT_FALSE(sys.AgentFolder.isEmpty());
        sys.ModelNumber = model;
        messages.ModelNumber = model;
        messages.System = &sys;
        messages.DataDir = cache.path();
        messages.SetTransport(link.get());
        messages.CreateStandardFolders();
        ASSERT_TRUE(sim->WaitForIdle(3000));
        sim->ClearRequests();
    }

    void TearDown() override
    {
        sys.StopKeepAlive();
        sys.OnDisconnect = nullptr;
        if (link) {
            link->OnDisconnect = nullptr;
            link->Close();
        }
        if (sim)
            sim->Stop();
    }

    // The requests of one kind, in order.
    QList<SimFrame> RequestsOf(TAgentRequest request) const
    {
        QList<SimFrame> frames;
        for (const SimFrame &f : sim->Requests()) {
            if (f.Request() == request)
                frames.append(f);
        }
        return frames;
    }

    // The entry ids that requests of that kind asked for.
    QList<quint32> IdsAskedBy(TAgentRequest request) const
    {
        QList<quint32> ids;
        for (const SimFrame &f : RequestsOf(request))
            ids.append(SimBytes::GetBE32(f.payload, 0));
        return ids;
    }

    QStringList FilesInCache() const
    {
        return QDir(messages.MessagesDir()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir cache;
    std::unique_ptr<PhoneSim> sim;
    std::unique_ptr<TComReader> link;
    T7650System sys;
    T7650Messages messages;
};
