#pragma once
// The applications service on the real serial link against the simulated
// agent, whose phone holds the test applications (SimApplications.h), with
// a cache folder of its own.

#include "services/applications/n7650App.h"
#include "services/files/n7650files.h"

#include "link/phone/n7650sys.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "phonesim/SimApplications.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The phone as the applications' file manager sees it.
class TRigPhone : public IFileManagerPhone
{
public:
    T7650System *System = nullptr;
    QString Cache;

    T7650System *FileSystem() override { return System; }
    qint32 FileModelNumber() const override { return System ? System->ModelNumber : 0; }
    quint32 CardUniqueId() const override { return 0; }
    QChar CardDriveLetter() const override { return QChar(); }
    QString CacheFolder() const override { return Cache; }
};

inline PhoneDescription AppsPhone()
{
    PhoneDescription phone;
    AddTestApplications(phone);
    return phone;
}

class AppsRig : public ::testing::Test
{
protected:
    void Begin(PhoneDescription phone = AppsPhone())
    {
        ASSERT_TRUE(cache.isValid());
        sim = std::make_unique<PhoneSim>(std::move(phone));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        sys.OnDisconnect = [](T7650System *sender) { sender->Attach(nullptr); };
        sys.Attach(link.get());
        ASSERT_FALSE(sys.AgentFolder.isEmpty());
        sys.GetModelNumberByUID();
        rigPhone.System = &sys;
        rigPhone.Cache = cache.path();
        apps.SetPhone(&rigPhone);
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

    qsizetype CountOf(TAgentRequest request) const
    {
        qsizetype n = 0;
        for (const SimFrame &f : sim->Requests())
            n += f.Request() == request ? 1 : 0;
        return n;
    }

    TOneApplication *ByUid(quint32 uid) const
    {
        for (int i = 0; i < apps.Applications().Count(); ++i)
            if (apps.Applications().GetItem(i)->UID == uid)
                return apps.Applications().GetItem(i);
        return nullptr;
    }

    QTemporaryDir cache;
    std::unique_ptr<PhoneSim> sim;
    std::unique_ptr<TComReader> link;
    T7650System sys;
    TRigPhone rigPhone;
    T7650AppMan apps{nullptr};
};
