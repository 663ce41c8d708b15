#pragma once
// The applications service on the real serial link against the simulated
// agent, whose phone holds the test applications (SimApplications.h), with
// a cache folder of its own.

#include "services/applications/n7650App.h"
#include "services/files/n7650files.h"

#include "phonesim/SimApplications.h"
#include "support/SimSessionRig.h"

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

class AppsRig : public SimSessionRig
{
protected:
    void Begin(PhoneDescription phone = AppsPhone())
    {
        ASSERT_TRUE(cache.isValid());
        ASSERT_NO_FATAL_FAILURE(StartSession(std::move(phone)));
        sys.GetModelNumberByUID();
        rigPhone.System = &sys;
        rigPhone.Cache = cache.path();
        apps.SetPhone(&rigPhone);
        SettleSession();
    }

    TOneApplication *ByUid(quint32 uid) const
    {
        for (int i = 0; i < apps.Applications().Count(); ++i)
            if (apps.Applications().GetItem(i)->UID == uid)
                return apps.Applications().GetItem(i);
        return nullptr;
    }

    QTemporaryDir cache;
    TRigPhone rigPhone;
    T7650AppMan apps{nullptr};
};
