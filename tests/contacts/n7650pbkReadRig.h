#pragma once
// The contacts service on the real serial link against the simulated agent
// over a pseudo-terminal, with the system service the service fetches files
// through.

#include "contacts/n7650pbk.h"
#include "link/phone/n7650sys.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "support/BytesByHand.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

inline PhoneDescription ContactsPhone()
{
    return PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/contacts.json"));
}

class PhonebookRig : public ::testing::Test
{
protected:
    // Starts the simulator on `phone`, opens the link and greets the agent as
    // the phone session does before it hands the link to the services.
    void Begin(PhoneDescription phone = ContactsPhone())
    {
        sim = std::make_unique<PhoneSim>(std::move(phone));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        sys.OnDisconnect = [this](T7650System *sender) {
            sender->Attach(nullptr);
            book.DetachTransport();
        };
        sys.Attach(link.get());
        ASSERT_FALSE(sys.AgentFolder.isEmpty());
        book.SetOwner(nullptr, &sys);
        book.AttachTransport(link.get(), qint32(MachineUIDModel()));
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

    // The model as the phone session learns it.
    int MachineUIDModel()
    {
        sys.GetModelNumberByUID();
        return sys.ModelNumber;
    }

    QList<TAgentRequest> RequestKeys() const
    {
        QList<TAgentRequest> keys;
        for (const SimFrame &f : sim->Requests())
            keys.append(f.Request());
        return keys;
    }

    qsizetype CountOf(TAgentRequest request) const { return RequestKeys().count(request); }

    // Answers every `request` with `payload`, the reply header as usual.
    void Answer(TAgentRequest request, const QByteArray &payload)
    {
        sim->On(request, [payload](const SimRequest &, SimReply &reply) { reply.payload = payload; });
    }

    // The content of a file in the simulated phone's file tree; empty when
    // there is none.
    QByteArray FileOnPhone(const QString &path) const
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            for (const auto &f : p.files)
                if (f.path.compare(path, Qt::CaseInsensitive) == 0)
                    return f.Content();
            return QByteArray();
        });
    }

    std::unique_ptr<PhoneSim> sim;
    std::unique_ptr<TComReader> link;
    T7650System sys;
    T7650Phonebook book;
};
