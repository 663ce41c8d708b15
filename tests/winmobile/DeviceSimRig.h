#pragma once
// The stand-in device library as the tests drive it: the back end loads it
// by the name in ZANDREL_MOBILE_LIBRARY, and the tests take its controls from
// the same library to choose, detach or silence the device. A test that
// starts without a library or with another device forgets what the back end
// loaded before.

#include "winmobile/RemoteLibrary.h"
#include "winmobile/llWMRemote.h"

#include "tools/devicesim/DeviceSim.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

class DeviceSimRig
{
public:
    static QString LibraryPath() { return QStringLiteral(ZANDREL_DEVICESIM_LIBRARY); }
    static QString DevicePath(const char *name)
    {
        return QStringLiteral(ZANDREL_DEVICESIM_DEVICES "/") + QLatin1StringView(name);
    }

    // The back end sees the stand-in (or no library) from its next call on.
    static void UseLibrary(bool present)
    {
        WMRemote::RapiLibrary().ForgetForTest();
        WMRemote::CEUtilLibrary().ForgetForTest();
        if (present)
            qputenv(WMRemote::LibraryVariable, LibraryPath().toLocal8Bit());
        else
            qunsetenv(WMRemote::LibraryVariable);
    }

    // Plays the description at `path`; an empty path detaches every device.
    static bool Load(const QString &path)
    {
        return Control<DeviceSimLoadProc>("DeviceSimLoad")(path.toLocal8Bit().constData()) == 1;
    }
    static void SetPresent(bool present) { Control<DeviceSimSetPresentProc>("DeviceSimSetPresent")(present); }
    static void SetAnswering(bool answering) { Control<DeviceSimSetAnsweringProc>("DeviceSimSetAnswering")(answering); }
    static int OpenConnections() { return Control<DeviceSimOpenConnectionsProc>("DeviceSimOpenConnections")(); }
    static int DeviceCalls() { return Control<DeviceSimDeviceCallsProc>("DeviceSimDeviceCalls")(); }
    static void FailFilesAfter(std::int64_t bytes)
    {
        Control<DeviceSimFailFilesAfterProc>("DeviceSimFailFilesAfter")(bytes);
    }
    static void LimitFileReads(std::int32_t bytes)
    {
        Control<DeviceSimLimitFileReadsProc>("DeviceSimLimitFileReads")(bytes);
    }
    static void ShapeAnswers(int shape, int bytes = 0)
    {
        Control<DeviceSimShapeAnswersProc>("DeviceSimShapeAnswers")(shape, bytes);
    }
    static int HandedBuffers() { return Control<DeviceSimHandedBuffersProc>("DeviceSimHandedBuffers")(); }
    static int FreedBuffers() { return Control<DeviceSimFreedBuffersProc>("DeviceSimFreedBuffers")(); }
    static void RefuseNewRecords(bool refuse)
    {
        Control<DeviceSimRefuseNewRecordsProc>("DeviceSimRefuseNewRecords")(refuse);
    }

    // A description read from devices/ for a test to change.
    static QJsonObject Description(const char *name)
    {
        QFile file(DevicePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Plays a changed description, written to a file of its own.
    bool Load(const QJsonObject &description)
    {
        const QString path = folder_.filePath(QStringLiteral("device%1.json").arg(++written_));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(description).toJson()) < 0)
            return false;
        file.close();
        return Load(path);
    }

private:
    template <typename Proc>
    static Proc Control(const char *name)
    {
        static void *const library = ::dlopen(ZANDREL_DEVICESIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        void *entry = library ? ::dlsym(library, name) : nullptr;
        if (!entry)
            ADD_FAILURE() << "the stand-in device library lacks " << name;
        return reinterpret_cast<Proc>(entry);
    }

    QTemporaryDir folder_;
    int written_ = 0;
};
