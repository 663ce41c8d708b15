// The phone session against the simulated agent, its cache folder with the
// services' caches, the list of known phones, whole-phone archives and the
// clean-up of the working folders.

#include "link/core/LocalFiles.h"
#include "link/phone/FileMediaFolders.h"
#include "link/phone/ServiceCentres.h"
#include "link/phone/ReadAllSteps.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneArchive.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "ServiceRoles.h"
#include "support/CacheSaveHold.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace {

// Both ends use this number: the simulator is started on it and the serial link is pointed at it.
// The two must stay equal, or the link opens a port where nothing answers.
constexpr int kComNumber = 9;
// No test passes this to the simulator. The link must report it before it is attached and the
// phone afterwards, so it has to match what the simulator answers by default.
const QString kSimIMEI = QStringLiteral("352099001761481");

// What the services heard, in order, shared by all fakes of one phone.
using TEventLog = QStringList;

// A data service that keeps one text in "<role>.dat" of the cache folder.
class FakeService : public TPhoneService
{
public:
    // The log is kept by reference, so it must outlive the service. The phone owns its services,
    // so a test declares the log before the phone; it is then destroyed after it.
    FakeService(TPhoneServiceRole role, TEventLog &log) : role_(role), log_(log) {}

    TPhoneServiceRole Role() const override { return role_; }
    void AttachTransport(TBasicReader *transport, qint32) override
    {
        // The parameter hides the member, hence the explicit this. The pointer is just stored for
        // the tests to compare, and nothing is sent through it.
        this->transport = transport;
        log_.append(QStringLiteral("attach ") + Name());
    }
    void DetachTransport() override
    {
        transport = nullptr;
        // A count rather than a flag, so that a second detach of the same service shows up as 2.
        // Detaches stay out of the event log and do not disturb the expected orders.
        ++detaches;
    }
    void LoadFromDisk(const QString &folder) override
    {
        log_.append(QStringLiteral("load ") + Name());
        QFile file(folder + QLatin1Char('/') + Name() + QStringLiteral(".dat"));
        // A missing file gives an empty text instead of keeping the old one, so a test that
        // compares data after a load cannot pass on what the fake held before.
        data = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool SaveToDisk(const QString &folder, bool, QString *error) override
    {
        // Logged before the failure check, so a save that fails still takes its place in the
        // recorded order.
        log_.append(QStringLiteral("save ") + Name());
        QFile file(folder + QLatin1Char('/') + Name() + QStringLiteral(".dat"));
        // The forced failure is tested first: opening with WriteOnly would truncate the file, so
        // an earlier cache stays as it was. On failure the message goes through the error pointer,
        // which must therefore be valid.
        if (failSave || !file.open(QIODevice::WriteOnly)) {
            *error = Name() + QStringLiteral(" cache could not be written");
            return false;
        }
        file.write(data.toUtf8());
        // Cleared after the write alone; a failed save returns earlier and leaves the service
        // modified.
        modified = false;
        return true;
    }
    bool IsModified() const override { return modified; }

    // The role's name serves both as the word in the log and as the file name, so the contacts
    // fake writes "contacts.dat" and logs "save contacts".
    QString Name() const { return QString::fromLatin1(RoleName(role_)); }

    TBasicReader *transport = nullptr;
    int detaches = 0;
    bool modified = false;
    bool failSave = false;
    QString data;

protected:
    TPhoneServiceRole role_;
    TEventLog &log_;
};

// The messages fake also answers for the service centres. Its "centres" entry in the log shows
// when the phone asks for them in relation to the attaches around it.
class FakeMessagesService : public FakeService, public IServiceCentres
{
public:
    explicit FakeMessagesService(TEventLog &log) : FakeService(TPhoneServiceRole::Messages, log) {}

    bool ReadServiceCentres(QStringList &numbers, QStringList &names, qint32 &index) override
    {
        log_.append(QStringLiteral("centres"));
        numbers = {QStringLiteral("+4412345")};
        names = {QStringLiteral("Home")};
        index = 0;
        return true;
    }
};

class FakeFilesService : public FakeService, public IFileMediaFolders
{
public:
    explicit FakeFilesService(TEventLog &log) : FakeService(TPhoneServiceRole::Files, log) {}

    void SetMediaFolders(const QString &folder, quint32 cardId, QChar) override
    {
        // The card id is written in lower-case hex without a prefix: 0x5E3C91D7 becomes
        // "5e3c91d7". An empty folder with card id 0 gives "media  0", with two spaces, which is
        // the entry the load test expects.
        log_.append(QStringLiteral("media ") + folder + QLatin1Char(' ') + QString::number(cardId, 16));
    }
};

// The order fixes the indexes tests use on the list from AddFakes: 0 contacts, 1 to-do, 2
// calendar, 3 messages, 4 profiles, 5 files, 6 log, 7 applications. Moving an entry changes which
// service fakes[3] is. The phone attaches and saves in a different order (log and applications
// before profiles and files), so those expectations do not merely repeat the order of adding.
const TPhoneServiceRole kAllRoles[] = {
    TPhoneServiceRole::Contacts, TPhoneServiceRole::ToDo,  TPhoneServiceRole::Calendar,
    TPhoneServiceRole::Messages, TPhoneServiceRole::Profiles, TPhoneServiceRole::Files,
    TPhoneServiceRole::Log,      TPhoneServiceRole::Applications,
};

// Gives the phone a fake of every service; returns them by role.
QList<FakeService *> AddFakes(TSymbianPhone &phone, TEventLog &log)
{
    QList<FakeService *> fakes;
    for (const TPhoneServiceRole role : kAllRoles) {
        std::unique_ptr<FakeService> fake;
        if (role == TPhoneServiceRole::Messages)
            fake = std::make_unique<FakeMessagesService>(log);
        else if (role == TPhoneServiceRole::Files)
            fake = std::make_unique<FakeFilesService>(log);
        else
            fake = std::make_unique<FakeService>(role, log);
        // The plain pointer has to be taken before the move hands the fake to the phone. The
        // returned list owns nothing and is valid just as long as the phone keeps its services.
        fakes.append(fake.get());
        phone.AddService(std::move(fake));
    }
    return fakes;
}

bool WaitFor(const std::function<bool()> &condition, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // wait of 0 ms.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Running the event loop here lets link events reach the phone while the test waits; a
        // plain sleep would leave a condition that depends on them false until the deadline.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Uses EXPECT, so one run reports every field that differs. The services' data is not compared
// here; the callers check it separately.
void ExpectSameIdentity(TSymbianPhone &a, TSymbianPhone &b)
{
    EXPECT_EQ(a.GetIMEI(), b.GetIMEI());
    EXPECT_EQ(a.GetAlias(), b.GetAlias());
    EXPECT_EQ(a.GetPassword(), b.GetPassword());
    EXPECT_EQ(a.GetModel(), b.GetModel());
    EXPECT_EQ(a.GetMemoryCardName(), b.GetMemoryCardName());
}

// A fresh phones folder for each test.
// The mobile-device back end as the list sees it: a phone kept under
// "WindowsMobile".
class StoredMobilePhone : public TSymbianPhone
{
public:
    using TSymbianPhone::TSymbianPhone;
    bool IsWinCE() const override { return true; }

protected:
    TPhoneFolderKind FolderKind() const override { return TPhoneFolderKind::WindowsMobile; }
};

// The phones folder is cleared before a test rather than after it, so a test starts clean even
// when the one before stopped half-way. The files of the last test stay on disk. The registry and
// the working folders are not reset here.
class PhoneFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir(PhonesFolder()).removeRecursively(); }
};

// ---- the session against the simulator ----

class PhoneSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The simulator must be listening before the link opens. A failed ASSERT in SetUp skips
        // the test body, but TearDown still runs.
        ASSERT_TRUE(sim.Start(kComNumber)) << sim.LastError().toStdString();
        // Held by a unique_ptr while the checks below can still return early, so a failed setup
        // frees the link.
        auto link = std::make_unique<TComReader>();
        link->SetPortNumber(kComNumber);
        ASSERT_TRUE(link->Open(false));
        // As the finder hands a link over: identified already.
        ASSERT_EQ(link->GetIMEI(), kSimIMEI);
        // Identifying the link has already produced requests. Waiting for quiet before clearing
        // keeps a late one from landing in the list that a test compares afterwards.
        ASSERT_TRUE(sim.WaitForIdle(3000));
        sim.ClearRequests();
        // The local variable hides the member of the same name. From here the fixture holds a
        // plain pointer, and ownership passes to the phone when the test calls Attach.
        this->link = link.release();
        fakes = AddFakes(phone, events);
        phone.OnDisconnected = [this](IPhone *sender) {
            EXPECT_EQ(sender, &phone);
            ++disconnected;
        };
    }

    void TearDown() override
    {
        // The keep-alive goes first, so that no periodic request is sent to a simulator that has
        // already stopped.
        phone.System().StopKeepAlive();
        sim.Stop();
    }

    // The requests sent, with runs of the same request folded into one.
    QList<TAgentRequest> RequestRuns() const
    {
        // Folding makes the result independent of how often one request is repeated in a row: A A
        // B A becomes A B A. A request that comes back after a different one is listed again.
        QList<TAgentRequest> runs;
        for (const SimFrame &f : sim.Requests()) {
            if (runs.isEmpty() || runs.last() != f.Request())
                runs.append(f.Request());
        }
        return runs;
    }

    PhoneSim sim;
    // Declared before the phone so that it is destroyed after it; the services owned by the phone
    // hold a reference to this log.
    TEventLog events;
    TSymbianPhone phone;
    TComReader *link = nullptr; // owned by the phone once attached
    QList<FakeService *> fakes;
    int disconnected = 0;
};

TEST_F(PhoneSessionTest, AttachGoesThroughTheOrderAndConnects)
{
    phone.Attach(link);
    ASSERT_TRUE(sim.WaitForIdle(3000));

    // GetIdentification and GetVolumeInfo are listed twice because other requests stand between
    // their runs, so folding does not merge them.
    EXPECT_EQ(RequestRuns(),
              (QList<TAgentRequest>{AgentRequest::ReadAgentPath, AgentRequest::Handshake, AgentRequest::GetMemoryCardId,
                                    AgentRequest::GetVolumeInfo, AgentRequest::GetMachineUID,
                                    AgentRequest::GetIdentification, AgentRequest::ReadPhoneInfo,
                                    AgentRequest::GetIdentification, AgentRequest::GetVolumeInfo,
                                    AgentRequest::GetSystemPath}));
    EXPECT_TRUE(phone.IsConnected());
    EXPECT_EQ(phone.Transport(), link);
    EXPECT_EQ(phone.System().Transport(), link);
    EXPECT_TRUE(phone.System().KeepAliveEnabled());
    EXPECT_FALSE(link->Busy);
    EXPECT_EQ(phone.GetIMEI(), kSimIMEI);
    EXPECT_EQ(phone.GetModel(), QStringLiteral("NHL-12"));
    EXPECT_EQ(phone.GetSW(), QStringLiteral("V 4.09.1"));
    EXPECT_EQ(phone.MachineUID(), 0x101F3EE3u);
    EXPECT_EQ(phone.GetMemoryCardDriveLetter(), QLatin1Char('E'));
    EXPECT_EQ(phone.GetMemoryCardUniqueId(), 0x5E3C91D7u);
    EXPECT_EQ(phone.GetMemoryCardName(), QStringLiteral("MMC"));
    EXPECT_EQ(phone.SMSCentreNumbers(), QStringList{"+4412345"});

    ASSERT_FALSE(phone.DefaultFolder().isEmpty());
    // The service centres are read as soon as messages is attached, before the log service gets
    // the transport. The media folder comes last, once the files service is attached and the card
    // id is known.
    EXPECT_EQ(events, (QStringList{"attach contacts", "attach todo", "attach calendar", "attach messages", "centres",
                                   "attach log", "attach apps", "attach profiles", "attach files",
                                   "media " + phone.DefaultFolder() + " 5e3c91d7"}));
    for (FakeService *fake : fakes)
        EXPECT_EQ(fake->transport, link) << fake->Name().toStdString();
}

TEST_F(PhoneSessionTest, AHangUpTakesTheTransportFromEveryServiceOnce)
{
    phone.Attach(link);
    ASSERT_TRUE(phone.IsConnected());

    sim.HangUpNow();
    // The hang-up reaches the phone through the event loop, so the test has to keep events running
    // until the phone notices.
    ASSERT_TRUE(WaitFor([&] { return !phone.IsConnected(); }));
    // The serial link reports one close twice; a late second report changes
    // nothing either.
    phone.TransportClosed();

    // Still 1 after the extra TransportClosed call above: closing a session that is already closed
    // must neither call OnDisconnected again nor detach the services again.
    EXPECT_EQ(disconnected, 1);
    EXPECT_EQ(phone.Transport(), nullptr);
    EXPECT_EQ(phone.System().Transport(), nullptr);
    for (FakeService *fake : fakes) {
        EXPECT_EQ(fake->detaches, 1) << fake->Name().toStdString();
        EXPECT_EQ(fake->transport, nullptr);
    }
}

TEST_F(PhoneSessionTest, DisconnectEndsTheSessionAndReconnectAttachesAgain)
{
    phone.Attach(link);
    ASSERT_TRUE(phone.IsConnected());
    // Drops the requests of the attach, so the comparison below sees just what Disconnect sends.
    sim.ClearRequests();

    phone.Disconnect();
    EXPECT_FALSE(phone.IsConnected());
    // The link is read after the disconnect, so the phone must keep the object alive and merely
    // close it. Deleting it in Disconnect would break this line and the Connect below.
    EXPECT_FALSE(link->Active);
    ASSERT_TRUE(sim.WaitForIdle(3000));
    EXPECT_EQ(RequestRuns(), QList<TAgentRequest>{AgentRequest::EndSession});
    EXPECT_EQ(disconnected, 1);
    for (FakeService *fake : fakes)
        EXPECT_EQ(fake->detaches, 1);

    // The serial link stays with the phone and can be opened again.
    EXPECT_TRUE(phone.Connect());
    EXPECT_TRUE(phone.IsConnected());
    EXPECT_EQ(fakes.first()->transport, link);
}

TEST_F(PhoneSessionTest, ALaterLinkOfTheSamePhoneReachesEveryService)
{
    phone.Attach(link);
    sim.HangUpNow();
    ASSERT_TRUE(WaitFor([&] { return !phone.IsConnected(); }));

    // Plugged in again: the finder hands a new link over.
    ASSERT_TRUE(sim.Start(kComNumber)) << sim.LastError().toStdString();
    // A separate link object on the same port, identified before the hand-over just as SetUp does
    // it.
    auto second = std::make_unique<TComReader>();
    second->SetPortNumber(kComNumber);
    ASSERT_TRUE(second->Open(false));
    ASSERT_EQ(second->GetIMEI(), kSimIMEI);
    TComReader *next = second.release();
    phone.Attach(next);

    EXPECT_TRUE(phone.IsConnected());
    EXPECT_EQ(phone.Transport(), next);
    EXPECT_EQ(phone.System().Transport(), next);
    for (FakeService *fake : fakes) {
        EXPECT_EQ(fake->transport, next) << fake->Name().toStdString();
        // The one detach comes from the hang-up. Attaching the new link must not detach the
        // services a second time, although they are attached twice in total.
        EXPECT_EQ(fake->detaches, 1);
    }
    EXPECT_EQ(events.count(QStringLiteral("attach contacts")), 2);
}

TEST_F(PhoneSessionTest, ARefusedHandshakeReachesNoService)
{
    // Replaces the simulator's normal handshake reply with one that the phone must treat as a
    // refusal.
    sim.On(AgentRequest::Handshake, [](const SimRequest &, SimReply &rp) { rp.BE16(0).Byte(0); });
    phone.Attach(link);
    EXPECT_FALSE(phone.IsConnected());
    EXPECT_EQ(phone.Transport(), nullptr);
    // Contacts is the first service in the attach order, so its absence shows that attaching the
    // services did not begin.
    EXPECT_FALSE(events.contains(QStringLiteral("attach contacts")));
}

// ---- model and cache folder ----

TEST_F(PhoneFolderTest, ModelNumberAndNameFollowTheFirmwareAndTheStoredNumber)
{
    // The same model code gives 3660 with firmware 4.57 and 3650 with 2.50. A stored ModelNumber
    // of 3620 overrides that for NHL-8, but NHL-10 ignores it and stays 6600. Where between the
    // two firmware versions the number changes is not pinned down here.
    struct Case {
        const char *file;
        qint32 number;
        const char *name;
    } cases[] = {
        {"Model=NHL-8\r\nSW=V 4.57\r\n", 3660, "Nokia 3660"},
        {"Model=NHL-8\r\nSW=V 2.50\r\n", 3650, "Nokia 3650"},
        {"Model=NHL-8\r\nSW=V 2.50\r\nModelNumber=3620\r\n", 3620, "Nokia 3620"},
        {"Model=NHL-10\r\nSW=V 4.57\r\nModelNumber=3620\r\n", 6600, "Nokia 6600"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("BasicInfo.dat")),
                  QByteArray("[BasicInfo]\r\nIMEI=1234\r\n") + c.file);
        // A new phone for each case, so that a number stored by one file cannot carry over to the
        // next.
        TSymbianPhone phone;
        phone.LoadFromDisk(dir.path(), true);
        EXPECT_EQ(phone.GetModelNumber(), c.number) << c.file;
        EXPECT_EQ(phone.GetPhoneModel(), QString::fromLatin1(c.name)) << c.file;
        EXPECT_EQ(phone.System().ModelNumber, c.number) << c.file;
    }
}

TEST_F(PhoneFolderTest, SavedPhoneLoadsBackWithEveryServiceInOrder)
{
    TEventLog events;
    TSymbianPhone phone;
    phone.SetIMEI(QStringLiteral("350000000000001"));
    QList<FakeService *> fakes = AddFakes(phone, events);
    phone.SetAlias(QStringLiteral("\u0416\u0443\u043a"));
    phone.SetPassword(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    // The phone was built in memory and not read from a disk or a device, so its data is marked as
    // loaded before the save.
    phone.SetDataLoaded();
    for (FakeService *fake : fakes)
        fake->data = fake->Name() + QStringLiteral(" data");

    ASSERT_TRUE(phone.SaveToDisk(true)) << phone.LastSaveError().toStdString();
    EXPECT_EQ(events, (QStringList{"save contacts", "save todo", "save calendar", "save messages", "save log",
                                   "save apps", "save profiles", "save files"}));
    const QString folder = phone.GetDataDir();
    EXPECT_EQ(folder, SymbianPhonesFolder() + QStringLiteral("/350000000000001"));
    // Qt's permission flags are hex digits, not octal: 0x0070 covers the group and 0x0007 the
    // others. A result of 0 means that neither may read, write or enter the folder.
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0); // nobody else's
    struct stat st {};
    // The raw mode also holds the file type, so it is masked to the nine permission bits before it
    // is compared with owner read and write.
    ASSERT_EQ(::stat(QFile::encodeName(folder + QStringLiteral("/BasicInfo.dat")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    TEventLog loaded;
    TSymbianPhone back;
    back.SetIMEI(QStringLiteral("350000000000001"));
    QList<FakeService *> backFakes = AddFakes(back, loaded);
    QStringList steps;
    // A phone loaded on its own reports index -1; a list reports positions from 0. The steps
    // collected here must run from 0 to 7, one for each service.
    back.LoadProgress = [&](int index, int, const QString &text, const QString &, int count, int step) {
        EXPECT_EQ(index, -1);
        EXPECT_EQ(count, TSymbianPhone::LoadSteps);
        steps.append(QString::number(step) + QLatin1Char(' ') + text);
    };
    // A save killed earlier left its temporary file: opening the phone
    // removes it and leaves the cache.
    const QString remains = folder + QStringLiteral("/Callslog.dat.QxWzYv");
    {
        // The inner block closes the file, so its contents are on disk before LoadData looks
        // through the folder.
        QFile file(remains);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a save");
    }
    back.LoadData(false);
    EXPECT_FALSE(QFileInfo::exists(remains));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/BasicInfo.dat")));
    // The media folder is set just before the files service loads. No device is connected, so the
    // folder is empty and the card id 0, which gives "media  0".
    EXPECT_EQ(loaded, (QStringList{"load contacts", "load todo", "load calendar", "load messages", "load profiles",
                                   "media  0", "load files", "load log", "load apps"}));
    EXPECT_EQ(steps, (QStringList{"0 Loading Phonebook", "1 Loading To-Do list", "2 Loading Calendar",
                                  "3 Loading Messaging", "4 Loading Profiles", "5 Loading gallery",
                                  "6 Loading Log records", "7 Loading Application manager"}));
    for (FakeService *fake : backFakes)
        EXPECT_EQ(fake->data, fake->Name() + QStringLiteral(" data"));
    ExpectSameIdentity(back, phone);
    EXPECT_TRUE(back.IsLocked());
    EXPECT_TRUE(back.IsDataLoaded());
    EXPECT_TRUE(back.IsSaved());

    // One change keeps the phone unsaved even when it is undone.
    backFakes.first()->modified = true;
    // The fake's flag is a plain field, so the phone learns of the change by asking. This call is
    // what makes it remember; without it the second check, after the flag is cleared, would see
    // nothing but unmodified services.
    EXPECT_FALSE(back.IsSaved());
    backFakes.first()->modified = false;
    EXPECT_FALSE(back.IsSaved());
}

TEST_F(PhoneFolderTest, AFailedCacheWriteIsReportedAndKeepsThePhoneUnsaved)
{
    TEventLog events;
    auto owned = std::make_unique<TSymbianPhone>();
    // The reference stays valid when the list takes over the pointer below, because the phone
    // object itself does not move.
    TSymbianPhone &phone = *owned;
    phone.SetIMEI(QStringLiteral("350000000000002"));
    QList<FakeService *> fakes = AddFakes(phone, events);
    phone.SetDataLoaded();
    fakes[3]->failSave = true; // messages
    fakes[3]->modified = true;

    // Messages alone is modified, yet the expected log further down shows saves for all eight
    // services. The failure of one must surface as the overall result.
    EXPECT_FALSE(phone.SaveToDisk(false));
    EXPECT_EQ(phone.LastSaveError(), QStringLiteral("messages cache could not be written"));
    EXPECT_FALSE(phone.IsSaved());
    // The writes after the failed one run all the same.
    EXPECT_EQ(events, (QStringList{"save contacts", "save todo", "save calendar", "save messages", "save log",
                                   "save apps", "save profiles", "save files"}));

    TSymbianPhoneList list;
    list.Add(std::make_unique<TSymbianPhone>());
    list.GetPhone(0)->SetIMEI(QStringLiteral("350000000000003")); // basic information only
    // Shows that the list saves well without the failing phone, so the false after adding it can
    // come from that phone alone.
    EXPECT_TRUE(list.SaveAll());
    list.Add(std::move(owned));
    EXPECT_FALSE(list.SaveAll());
}

TEST_F(PhoneFolderTest, TheTimesOfWholeReadsAreKeptWithTheirCaches)
{
    TEventLog events;
    TSymbianPhone phone;
    phone.SetIMEI(QStringLiteral("350000000000004"));
    QList<FakeService *> fakes = AddFakes(phone, events);
    phone.SetDataLoaded();
    const QString readTimes = SymbianPhonesFolder() + QStringLiteral("/350000000000004/Reads.ini");

    // A phone none of whose services read anything keeps no times.
    ASSERT_TRUE(phone.SaveToDisk(true)) << phone.LastSaveError().toStdString();
    // An ordinary save must not leave an empty times file behind.
    EXPECT_FALSE(QFileInfo::exists(readTimes));

    fakes[0]->MarkRead(); // contacts
    fakes[3]->MarkRead(); // messages
    EXPECT_TRUE(fakes[0]->ReadInThisRun());
    // A cache that could not be written takes no time with it: the old
    // file stays.
    fakes[4]->failSave = true;
    // Profiles fails while contacts and messages, the two services with a new time, are written.
    // Still no times file may appear: one failed cache holds back the times of the whole save.
    EXPECT_FALSE(phone.SaveToDisk(true));
    EXPECT_FALSE(QFileInfo::exists(readTimes));
    fakes[4]->failSave = false;
    ASSERT_TRUE(phone.SaveToDisk(true)) << phone.LastSaveError().toStdString();
    EXPECT_EQ(FileMode(readTimes), 0600u);

    TEventLog loaded;
    TSymbianPhone back;
    back.SetIMEI(QStringLiteral("350000000000004"));
    QList<FakeService *> backFakes = AddFakes(back, loaded);
    backFakes[1]->MarkRead(); // a read of this run that the cache does not hold
    back.LoadData(false);
    for (int i = 0; i < fakes.size(); ++i) {
        SCOPED_TRACE(backFakes[i]->Name().toStdString());
        // The comparison is exact, so the file must give back the very value MarkRead left. For
        // services that were not read, both sides must be invalid, including to-do, whose mark
        // from before the load has to be dropped.
        EXPECT_EQ(backFakes[i]->LastRead(), fakes[i]->LastRead());
        EXPECT_FALSE(backFakes[i]->ReadInThisRun());
    }
    EXPECT_TRUE(backFakes[0]->LastRead().isValid());
    EXPECT_FALSE(backFakes[1]->LastRead().isValid());

    // One section read again: its time alone is written with its cache, as
    // the whole-phone read does after each section.
    backFakes[2]->MarkRead(); // calendar
    QString error;
    // Saves the calendar alone. The times of contacts and messages already in the file must
    // survive this, which the third phone checks by reading from disk and not from memory.
    ASSERT_TRUE(SaveReadAllCache(back, *backFakes[2], &error)) << error.toStdString();
    TSymbianPhone third;
    third.SetIMEI(QStringLiteral("350000000000004"));
    QList<FakeService *> thirdFakes = AddFakes(third, loaded);
    third.LoadData(false);
    EXPECT_EQ(thirdFakes[0]->LastRead(), fakes[0]->LastRead());
    EXPECT_EQ(thirdFakes[2]->LastRead(), backFakes[2]->LastRead());
    EXPECT_EQ(thirdFakes[3]->LastRead(), fakes[3]->LastRead());
}

// The whole-phone read keeps a section's time after each section: the file
// waits on the disk on the save worker, behind the caches written before it,
// while the window's events go on.
TEST_F(PhoneFolderTest, ASectionsReadTimeIsWrittenOnTheSaveWorker)
{
    TEventLog events;
    TSymbianPhone phone;
    phone.SetIMEI(QStringLiteral("350000000000005"));
    QList<FakeService *> fakes = AddFakes(phone, events);
    phone.SetDataLoaded();
    ASSERT_TRUE(phone.SaveToDisk(true)) << phone.LastSaveError().toStdString();
    const QString readTimes = SymbianPhonesFolder() + QStringLiteral("/350000000000005/Reads.ini");
    fakes[2]->MarkRead();

    // Holds up the save worker until Release is called, so the test can look at the disk while the
    // write is still queued.
    TCacheSaveHold hold;
    // Starts as true, so the expectation below fails if the timer's function does not run at all.
    bool fileBeforeRelease = true;
    const QObject test;
    // Fires when the event loop turns, which here must happen inside SaveReadAllCache. If that
    // call waited for the worker without processing events, Release would not be reached and the
    // test would hang. The file is checked before the release, while the write cannot have
    // happened yet.
    QTimer::singleShot(0, &test, [&] {
        fileBeforeRelease = QFileInfo::exists(readTimes);
        hold.Release();
    });
    QString error;
    ASSERT_TRUE(SaveReadAllCache(phone, *fakes[2], &error)) << error.toStdString();
    EXPECT_FALSE(fileBeforeRelease);
    TSymbianPhone back;
    back.SetIMEI(QStringLiteral("350000000000005"));
    QList<FakeService *> backFakes = AddFakes(back, events);
    back.LoadData(false);
    EXPECT_EQ(backFakes[2]->LastRead(), fakes[2]->LastRead());
}

TEST_F(PhoneFolderTest, AnIMEIThatCannotNameAFolderIsRefused)
{
    // An empty number, a path that climbs out of the folder, 16 digits where the accepted numbers
    // here have 15, and a letter among the digits.
    for (const char *imei : {"", "../12", "1234567890123456", "12a"}) {
        TSymbianPhone phone;
        phone.SetIMEI(QString::fromLatin1(imei));
        EXPECT_FALSE(phone.SaveToDisk(true)) << imei;
        EXPECT_FALSE(phone.LastSaveError().isEmpty()) << imei;
        EXPECT_TRUE(phone.GetDataDir().isEmpty()) << imei;
    }
    EXPECT_EQ(QDir(SymbianPhonesFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // This is where "../12" would end up if it were joined to the Symbian folder as it stands.
    EXPECT_FALSE(QFileInfo::exists(PhonesFolder() + QStringLiteral("/12")));
}

// ---- the list of known phones ----

TEST_F(PhoneFolderTest, ListLoadsFindsAndSavesThePhoneFolders)
{
    // Five phones should come out of what follows: three complete folders, one from the older
    // layout and one mobile device. "abc" is skipped because its name is no IMEI, the last Symbian
    // folder because it has no BasicInfo.dat.
    const QString symbian = SymbianPhonesFolder();
    for (const char *imei : {"350000000000010", "350000000000011", "350000000000012"})
        WriteFile(symbian + QLatin1Char('/') + QLatin1String(imei) + QStringLiteral("/BasicInfo.dat"),
                  QByteArray("[BasicInfo]\r\nModel=NHL-10\r\nIMEI=") + imei + "\r\nAlias=0041\r\n");
    WriteFile(symbian + QStringLiteral("/abc/BasicInfo.dat"), "[BasicInfo]\r\n");
    QDir().mkpath(symbian + QStringLiteral("/350000000000013")); // no basic information
    // A phone of the older layout, directly in the phones folder.
    WriteFile(PhonesFolder() + QStringLiteral("/350000000000009/BasicInfo.dat"), "[BasicInfo]\r\nModel=RM-51\r\n");
    WriteFile(WindowsMobilePhonesFolder() + QStringLiteral("/123456789012345/BasicInfo.dat"),
              "[BasicInfo]\r\nModel=HTC\r\n");

    TSymbianPhoneList list;
    list.CreateWinCEPhone = [](qint32 tag) { return std::make_unique<StoredMobilePhone>(tag); };
    QList<std::pair<int, int>> splash;
    QList<int> indexes;
    list.OnLoadProgress = [&](int index, int count, const QString &, const QString &, int, int step) {
        // Packs position and total into one number: index 2 of 5 becomes 205. Calls with index -1
        // come from a phone's own loading and are left out.
        if (index != -1)
            indexes.append(index * 100 + count);
        EXPECT_EQ(step, -1);
    };
    list.LoadPhones(true, [&](int position, int maximum) { splash.append({position, maximum}); });

    ASSERT_EQ(list.Count(), 5);
    EXPECT_FALSE(QFileInfo::exists(PhonesFolder() + QStringLiteral("/350000000000009")));
    // The older phone has been moved in with the others before the list is filled, so it sorts
    // first by IMEI; the mobile device comes last, at index 4.
    EXPECT_EQ(list.GetPhone(0)->GetIMEI(), QStringLiteral("350000000000009"));
    EXPECT_EQ(list.GetPhone(0)->GetModel(), QStringLiteral("RM-51"));
    EXPECT_NE(dynamic_cast<StoredMobilePhone *>(list.GetPhone(4)), nullptr);
    EXPECT_EQ(list.GetPhone(4)->GetDataDir(), WindowsMobilePhonesFolder() + QStringLiteral("/123456789012345"));
    EXPECT_EQ(splash.size(), 6);
    EXPECT_EQ(splash.last(), std::make_pair(5, 5));
    EXPECT_EQ(indexes, (QList<int>{5, 105, 205, 305, 405}));
    EXPECT_EQ(list.Directories().Count(), 1);
    // Counted before the older layout's phone moved.
    EXPECT_EQ(list.Directories().GetPhoneCount(0), 4);

    const int found = list.IndexOfIMEI(QStringLiteral("350000000000011"));
    ASSERT_EQ(found, 2);
    EXPECT_EQ(list.GetPhone(found)->GetAlias(), QStringLiteral("A"));
    EXPECT_EQ(list.IndexOfIMEI(QStringLiteral("abc")), -1);
    EXPECT_FALSE(list.IsAnyModified());
    EXPECT_TRUE(list.AreAllSaved());

    list.GetPhone(found)->SetAlias(QStringLiteral("B"));
    EXPECT_TRUE(list.SaveAll());
    // An alias is stored as four hex digits for each character: 0041 was read as "A", and the new
    // "B" is written back as 0042.
    EXPECT_TRUE(ReadFile(symbian + QStringLiteral("/350000000000011/BasicInfo.dat")).contains("Alias=0042"));
    EXPECT_FALSE(list.ExternalDir());
}

TEST_F(PhoneFolderTest, ListWithoutTheMobileBackEndSkipsItsFolders)
{
    WriteFile(WindowsMobilePhonesFolder() + QStringLiteral("/123456789012345/BasicInfo.dat"),
              "[BasicInfo]\r\nModel=HTC\r\n");
    TSymbianPhoneList list;
    list.CreateWinCEPhone = nullptr;
    list.LoadPhones(true);
    EXPECT_EQ(list.Count(), 0);
    // Without a factory a mobile phone cannot be created, and the caller gets a null pointer
    // instead of a Symbian phone in its place.
    EXPECT_EQ(list.CreatePhone(QStringLiteral("123456789012345"), true), nullptr);
}

TEST_F(PhoneFolderTest, DirectoriesKeepOneRecordPerPath)
{
    TTarnelDirectories dirs;
    dirs.Add(QStringLiteral("/a/Phones"), QStringLiteral("One"), true);
    dirs.Add(QStringLiteral("/b"), QString(300, QLatin1Char('n')), false);
    // Paths are compared without regard to case, so this updates the first record instead of
    // adding a third. The name becomes "Two" and the quick-list flag goes from true to false,
    // which is why the count below is 0.
    dirs.Add(QStringLiteral("/A/PHONES"), QStringLiteral("Two"), false);
    ASSERT_EQ(dirs.Count(), 2);
    EXPECT_EQ(dirs.GetItem(0)->Name, QStringLiteral("Two"));
    EXPECT_EQ(dirs.GetItem(1)->Name.size(), 255);
    EXPECT_EQ(dirs.QuickListCount(), 0);
    dirs.SetQuickList(1, true);
    EXPECT_EQ(dirs.QuickListCount(), 1);
    dirs.Delete(0);
    // Deleting the first record moves "/b" from index 1 to 0, so an index kept from before a
    // Delete is stale. An index past the end gives null.
    EXPECT_EQ(dirs.IndexOf(QStringLiteral("/B")), 0);
    EXPECT_EQ(dirs.GetItem(5), nullptr);
}

// ---- archives ----

TEST_F(PhoneFolderTest, AWholePhoneArchiveReadsBackIntoAnEqualPhone)
{
    TEventLog events;
    TSymbianPhone phone;
    phone.SetIMEI(QStringLiteral("350000000000020"));
    QList<FakeService *> fakes = AddFakes(phone, events);
    phone.SetAlias(QStringLiteral("\u4e2d\u6587"));
    phone.SetDataLoaded();
    for (FakeService *fake : fakes)
        fake->data = fake->Name() + QStringLiteral(" kept");

    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("phone.qfp"));
    QString error;
    ASSERT_TRUE(SavePhoneToArchive(phone, archive, &error)) << error.toStdString();
    // Removes the cache folder, so the second phone can get its data from the archive alone. It is
    // given no IMEI either; that must come from the archive too.
    ASSERT_TRUE(DeleteDirectory(phone.GetDataDir(), true));

    TEventLog loaded;
    TSymbianPhone back;
    QList<FakeService *> backFakes = AddFakes(back, loaded);
    ASSERT_TRUE(LoadPhoneFromArchive(back, archive, false, {}, &error)) << error.toStdString();
    EXPECT_TRUE(back.IsArchived());
    EXPECT_EQ(back.GetIMEI(), QStringLiteral("350000000000020"));
    ExpectSameIdentity(back, phone);
    for (FakeService *fake : backFakes)
        EXPECT_EQ(fake->data, fake->Name() + QStringLiteral(" kept"));
}

// ---- working folders ----

TEST_F(PhoneFolderTest, OnlyAWorkFolderOfOursIsDeletedAtTheEnd)
{
    QTemporaryDir outside;
    WriteFile(outside.filePath(QStringLiteral("keep.txt")), "keep");
    const QString work = MakeWorkFolder();
    ASSERT_FALSE(work.isEmpty());
    WriteFile(work + QStringLiteral("/sub/file.txt"), "x");
    // A link to a folder that must survive: a recursive delete that followed it would remove
    // keep.txt.
    ASSERT_TRUE(QFile::link(outside.path(), work + QStringLiteral("/sub/link")));

    // Writes the registry values an earlier run would have left behind. An ASSERT in here leaves
    // the lambda alone and does not stop the test.
    const auto name = [](const QString &folder) {
        Zandrel::Registry registry(Zandrel::HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(QString::fromLatin1(TSymbianPhoneList::TempRegistryKey), true));
        registry.WriteString(QStringLiteral("TempFolder"), folder);
        registry.WriteString(QStringLiteral("TempSource"), QStringLiteral("x"));
        registry.CloseKey();
    };

    // A folder the program did not make stays, whatever the registry says.
    name(outside.path());
    { TSymbianPhoneList list; }
    // Creating and destroying a list is enough to process the folder named in the registry.
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("keep.txt"))));
    {
        Zandrel::Registry registry(Zandrel::HKEY_CURRENT_USER);
        // Opened without permission to create the key, so success shows that the key remains and
        // just its two values were removed, even though the folder itself was kept.
        ASSERT_TRUE(registry.OpenKey(QString::fromLatin1(TSymbianPhoneList::TempRegistryKey), false));
        EXPECT_FALSE(registry.ValueExists(QStringLiteral("TempFolder")));
        EXPECT_FALSE(registry.ValueExists(QStringLiteral("TempSource")));
    }

    // Ours goes, without following the link inside it.
    name(work);
    {
        TSymbianPhoneList list;
        const QString own = MakeWorkFolder();
        WriteFile(own + QStringLiteral("/a.bin"), QByteArray(100, 'a'));
        list.SetTempFolder(own);
        // Exactly the 100 bytes of a.bin, so the marker that MakeWorkFolder puts in the folder
        // adds nothing to the size.
        EXPECT_EQ(list.GetTempFolderSize(), 100);
        list.CleanTempFolders();
        EXPECT_FALSE(QFileInfo::exists(own));
    }
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("keep.txt"))));

    // A link named as the folder is not followed either.
    const QString again = MakeWorkFolder();
    // The link stands beside the work folder and leads to one that carries the marker, so looking
    // for the marker through the path is not enough to accept it.
    const QString link = QFileInfo(again).path() + QStringLiteral("/link-to-work");
    ASSERT_TRUE(QFile::link(again, link));
    EXPECT_FALSE(DeleteWorkFolder(link));
    EXPECT_TRUE(QFileInfo::exists(again + QLatin1Char('/') + QLatin1String(WorkFolderMarker)));
    // Removes the link itself and not its target. The real folder is then deleted by its own path,
    // which also shows that the refusal was due to the link.
    QFile::remove(link);
    EXPECT_TRUE(DeleteWorkFolder(again));
}

} // namespace
