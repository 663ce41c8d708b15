#pragma once
// The messages service on the real serial link against the simulated agent
// over a pseudo-terminal, with the system service that fetches the
// attachments of older phones.

#include "services/messages/phone/n7650msg.h"
#include "support/SimSessionRig.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

inline PhoneDescription MessagesPhone()
{
    return PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/messages.json"));
}

// Series 60 of the older command set, a Symbian 9 one, and a UIQ 3 one
// (Symbian 9 too).
inline constexpr int OlderModel = 6620;
inline constexpr int Symbian9Model = 80;
inline constexpr int UIQ3Model = 600;

class MessagesRig : public SimSessionRig
{
protected:
    void Begin(int model = OlderModel, PhoneDescription phone = MessagesPhone())
    {
        ASSERT_TRUE(cache.isValid());
        ASSERT_NO_FATAL_FAILURE(StartSession(std::move(phone)));
        sys.ModelNumber = model;
        messages.ModelNumber = model;
        messages.System = &sys;
        messages.DataDir = cache.path();
        messages.SetTransport(link.get());
        messages.CreateStandardFolders();
        SettleSession();
    }

    void OnLinkLost() override { messages.SetTransport(nullptr); }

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
    T7650Messages messages;
};
