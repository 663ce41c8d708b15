// The registry of data-service factories: every phone, however it is made,
// owns the registered services, and a factory registered twice serves once.

#include "link/core/LocalFiles.h"
#include "link/phone/n7650Phone.h"
#include "link/phone/PhoneServiceFactories.h"
#include "link/store/PhoneArchive.h"
#include "link/store/PhoneDataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// A logs service that knows its owner and keeps one text in "Log.txt".
class OwnedService : public TPhoneService
{
public:
    explicit OwnedService(IPhone &owner) : Owner(owner) {}

    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Log; }
    void AttachTransport(TBasicReader *, qint32) override {}
    void DetachTransport() override {}
    void LoadFromDisk(const QString &folder) override
    {
        QFile file(folder + QStringLiteral("/Log.txt"));
        Text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool SaveToDisk(const QString &folder, bool, QString *) override
    {
        QFile file(folder + QStringLiteral("/Log.txt"));
        return file.open(QIODevice::WriteOnly) && file.write(Text.toUtf8()) == Text.toUtf8().size();
    }

    IPhone &Owner;
    QString Text;
};

int made = 0;

std::unique_ptr<TPhoneService> MakeOwned(IPhone &owner)
{
    ++made;
    return std::make_unique<OwnedService>(owner);
}

std::unique_ptr<TPhoneService> MakeNothing(IPhone &)
{
    return nullptr;
}

std::unique_ptr<TPhoneService> MakeFailing(IPhone &)
{
    throw std::runtime_error("no service today");
}

// A logs service that notes the thread its cache is read on, and what the
// calling thread had served of its queue by then.
class ThreadNotingService : public TPhoneService
{
public:
    explicit ThreadNotingService(IPhone &) {}

    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Log; }
    void AttachTransport(TBasicReader *, qint32) override {}
    void DetachTransport() override {}
    void LoadFromDisk(const QString &) override { LoadThread = QThread::currentThread(); }
    bool SaveToDisk(const QString &, bool, QString *) override { return true; }

    QThread *LoadThread = nullptr;
};

std::unique_ptr<TPhoneService> MakeThreadNoting(IPhone &owner)
{
    return std::make_unique<ThreadNotingService>(owner);
}

OwnedService *OwnedOf(TSymbianPhone *phone)
{
    return phone ? dynamic_cast<OwnedService *>(phone->Service(TPhoneServiceRole::Log)) : nullptr;
}

class PhoneServiceFactoriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(PhonesFolder()).removeRecursively();
        made = 0;
    }
    // The registry is the program's one: no test leaves its factories in
    // it for the phones of other tests.
    void TearDown() override
    {
        for (TPhoneServiceFactory factory : {&MakeOwned, &MakeNothing, &MakeFailing, &MakeThreadNoting})
            UnregisterPhoneServiceFactory(factory);
    }
};

TEST_F(PhoneServiceFactoriesTest, AFactoryRegisteredTwiceServesEachPhoneOnce)
{
    EXPECT_TRUE(RegisterPhoneServiceFactory(&MakeOwned));
    EXPECT_FALSE(RegisterPhoneServiceFactory(&MakeOwned));
    EXPECT_FALSE(RegisterPhoneServiceFactory(nullptr));
    EXPECT_EQ(PhoneServiceFactories(), std::vector<TPhoneServiceFactory>{&MakeOwned});

    TSymbianPhone phone;
    EXPECT_EQ(made, 1);
    EXPECT_EQ(phone.ServiceCount(), 1);
    ASSERT_NE(OwnedOf(&phone), nullptr);
    EXPECT_EQ(&OwnedOf(&phone)->Owner, &phone);

    // Phones made after the factory left get nothing; the ones made before
    // keep what they own.
    EXPECT_TRUE(UnregisterPhoneServiceFactory(&MakeOwned));
    EXPECT_FALSE(UnregisterPhoneServiceFactory(&MakeOwned));
    TSymbianPhone later;
    EXPECT_EQ(later.ServiceCount(), 0);
    EXPECT_NE(OwnedOf(&phone), nullptr);
}

TEST_F(PhoneServiceFactoriesTest, AFactoryThatFailsOrMakesNothingLeavesTheOthersTheirService)
{
    ASSERT_TRUE(RegisterPhoneServiceFactory(&MakeFailing));
    ASSERT_TRUE(RegisterPhoneServiceFactory(&MakeNothing));
    ASSERT_TRUE(RegisterPhoneServiceFactory(&MakeOwned));
    TSymbianPhone phone;
    EXPECT_EQ(phone.ServiceCount(), 1);
    EXPECT_NE(OwnedOf(&phone), nullptr);
}

TEST_F(PhoneServiceFactoriesTest, EveryWayAPhoneIsMadeGivesItTheService)
{
    ASSERT_TRUE(RegisterPhoneServiceFactory(&MakeOwned));

    // A phone of which the cache folder holds a service file.
    const QString imei = QStringLiteral("350000000000031");
    {
        TSymbianPhone stored;
        stored.SetIMEI(imei);
        stored.SetDataLoaded();
        OwnedOf(&stored)->Text = QStringLiteral("from the cache");
        ASSERT_TRUE(stored.SaveToDisk(true)) << stored.LastSaveError().toStdString();
    }
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("phone.qfp"));
    {
        TSymbianPhone archived;
        archived.SetIMEI(QStringLiteral("350000000000032"));
        archived.SetDataLoaded();
        OwnedOf(&archived)->Text = QStringLiteral("from the archive");
        QString error;
        ASSERT_TRUE(SavePhoneToArchive(archived, archive, &error)) << error.toStdString();
        ASSERT_TRUE(DeleteDirectory(archived.GetDataDir(), true));
    }

    struct TWay
    {
        const char *name;
        // Makes the phone (kept in `list` or `own`) and returns it.
        std::function<TSymbianPhone *(TSymbianPhoneList &list, std::unique_ptr<TSymbianPhone> &own)> make;
        QString text; // what the service read, when it read anything
    };
    const auto created = [](TSymbianPhoneList &list, bool winCE) {
        std::unique_ptr<IPhone> phone = list.CreatePhone(QStringLiteral("350000000000033"), winCE);
        const int index = list.Add(std::move(phone));
        return list.GetPhone(index);
    };
    const TWay ways[] = {
        {"made directly", [](TSymbianPhoneList &, std::unique_ptr<TSymbianPhone> &own) {
             own = std::make_unique<TSymbianPhone>();
             return own.get();
         }, QString()},
        {"met for the first time", [&](TSymbianPhoneList &list, std::unique_ptr<TSymbianPhone> &) {
             return created(list, false);
         }, QString()},
        {"basic information from the cache", [](TSymbianPhoneList &list, std::unique_ptr<TSymbianPhone> &) {
             list.LoadPhones(true);
             return list.GetPhone(0);
         }, QString()},
        {"all data from the cache", [](TSymbianPhoneList &list, std::unique_ptr<TSymbianPhone> &) {
             list.LoadPhones(false);
             return list.GetPhone(0);
         }, QStringLiteral("from the cache")},
        {"opened from an archive", [&](TSymbianPhoneList &, std::unique_ptr<TSymbianPhone> &own) {
             own = std::make_unique<TSymbianPhone>();
             QString error;
             EXPECT_TRUE(LoadPhoneFromArchive(*own, archive, false, {}, &error)) << error.toStdString();
             return own.get();
         }, QStringLiteral("from the archive")},
    };
    for (const TWay &way : ways) {
        SCOPED_TRACE(way.name);
        made = 0;
        TSymbianPhoneList list;
        std::unique_ptr<TSymbianPhone> own;
        TSymbianPhone *phone = way.make(list, own);
        ASSERT_NE(phone, nullptr);
        EXPECT_EQ(made, 1);
        OwnedService *service = OwnedOf(phone);
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(&service->Owner, phone);
        EXPECT_EQ(phone->GetPhonebook(), nullptr); // only the registered role
        EXPECT_EQ(service->Text, way.text);
    }
}

TEST_F(PhoneServiceFactoriesTest, StoredPhonesLoadTheirCachesOffTheEventThread)
{
    ASSERT_TRUE(RegisterPhoneServiceFactory(&MakeThreadNoting));
    const QString imei = QStringLiteral("350000000000034");
    {
        TSymbianPhone stored;
        stored.SetIMEI(imei);
        stored.SetDataLoaded();
        ASSERT_TRUE(stored.SaveToDisk(true)) << stored.LastSaveError().toStdString();
    }

    // What the list reports, and on which thread; and whether the queue of
    // the calling thread was served while the caches were read.
    QList<QThread *> progressThreads;
    bool queueServed = false;
    QTimer::singleShot(0, [&queueServed] { queueServed = true; });
    TSymbianPhoneList list;
    list.OnLoadProgress = [&](int, int, const QString &, const QString &, int, int) {
        progressThreads << QThread::currentThread();
    };
    list.LoadPhones(false);

    ASSERT_EQ(list.Count(), 1);
    auto *phone = dynamic_cast<TSymbianPhone *>(list.GetPhone(0));
    ASSERT_NE(phone, nullptr);
    EXPECT_TRUE(phone->IsDataLoaded());
    auto *service = dynamic_cast<ThreadNotingService *>(phone->Service(TPhoneServiceRole::Log));
    ASSERT_NE(service, nullptr);
    ASSERT_NE(service->LoadThread, nullptr);
    EXPECT_NE(service->LoadThread, QThread::currentThread());
    EXPECT_TRUE(queueServed);
    // The phone's start and each of its load steps, all told here.
    ASSERT_GT(progressThreads.size(), 1);
    EXPECT_EQ(progressThreads.count(QThread::currentThread()), progressThreads.size());
}

} // namespace
