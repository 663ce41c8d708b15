#pragma once
// The contacts service on the real serial link against the simulated agent
// over a pseudo-terminal, with the system service the service fetches files
// through.

#include "contacts/n7650pbk.h"
#include "support/BytesByHand.h"
#include "support/SimSessionRig.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

inline PhoneDescription ContactsPhone()
{
    return PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/contacts.json"));
}

class PhonebookRig : public SimSessionRig
{
protected:
    // Starts the simulator on `phone`, opens the link and greets the agent as
    // the phone session does before it hands the link to the services.
    void Begin(PhoneDescription phone = ContactsPhone())
    {
        ASSERT_NO_FATAL_FAILURE(StartSession(std::move(phone)));
        book.SetOwner(nullptr, &sys);
        book.AttachTransport(link.get(), qint32(MachineUIDModel()));
        SettleSession();
    }

    void OnLinkLost() override { book.DetachTransport(); }

    // The model as the phone session learns it.
    int MachineUIDModel()
    {
        sys.GetModelNumberByUID();
        return sys.ModelNumber;
    }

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

    T7650Phonebook book;
};
