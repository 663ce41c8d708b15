// Phones coming and going through the real chain: the simulated agent linked
// as a COM port, the finder with the options enabling that port, the main
// window shown offscreen, the phone session and its cache folder.

#include "contacts/CallerGroupNodes.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/ModelTables.h"
#include "link/core/DisplayTexts.h"
#include "link/phone/n7650Phone.h"
#include "link/phone/PhoneServiceFactories.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/ComReader.h"
#include "link/transport/PhoneFind.h"
#include "options/OptionsModel.h"
#include "phonesim/PhoneSim.h"
#include "platform/ProgramDir.h"
#include "shell/ConnectionHint.h"
#include "shell/Main.h"
#include "shell/PhoneArrival.h"
#include "shell/PhoneRemoval.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionSwitch.h"
#include "shell/TipDialog.h"
#include "support/SimCallbackScope.h"
#include "support/shell/MainFormControls.h"
#include "support/shell/PhoneSimRig.h"
#include "support/shell/ShellFakes.h"
#include "support/TestFiles.h"
#include "support/TestTickClock.h"
#include "support/shell/TreeFakes.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>

#include <sys/stat.h>

namespace {

// A call-log service that keeps one text in "Log.txt" of the cache folder
// and notes what the phone asked of it, in order.
class TCacheProbe : public TPhoneService
{
public:
    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Log; }
    void AttachTransport(TBasicReader *, qint32) override { Events.append(QStringLiteral("attach")); }
    void DetachTransport() override {}
    void LoadFromDisk(const QString &folder) override
    {
        Events.append(QStringLiteral("load"));
        QFile file(folder + QStringLiteral("/Log.txt"));
        Text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool SaveToDisk(const QString &folder, bool, QString *) override
    {
        Events.append(QStringLiteral("save"));
        QFile file(folder + QStringLiteral("/Log.txt"));
        return file.open(QIODevice::WriteOnly) && file.write(Text.toUtf8()) == Text.toUtf8().size();
    }

    QStringList Events;
    QString Text = QStringLiteral("read from the phone");
};

std::unique_ptr<TPhoneService> MakeCacheProbe(IPhone &)
{
    return std::make_unique<TCacheProbe>();
}

TCacheProbe *CacheProbeOf(IPhone *phone)
{
    return phone ? dynamic_cast<TCacheProbe *>(phone->Service(TPhoneServiceRole::Log)) : nullptr;
}

class PhoneArrivalTest : public PhoneSimRig
{
protected:
    void TearDown() override
    {
        PhoneSimRig::TearDown();
        UnregisterPhoneServiceFactory(&MakeCacheProbe);
    }

    QStringList QuestionsOverConnections(int connections, bool readWhole = false);

    // Gives the main window the focus; false when the window system does not.
    bool ActivateMainWindow()
    {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        return WaitFor([&] { return form->isActiveWindow(); }, 2000);
    }
};

TEST_F(PhoneArrivalTest, FoundPhoneJoinsTreeLeavesOnHangUpAndComesBackAsTheSamePhone)
{
    StartSim();
    ShowMainWindow();
    ASSERT_TRUE(finder->Enabled());

    ASSERT_TRUE(WaitFor([&] { return phones.Count() == 1 && phones.GetPhone(0)->IsConnected(); }));
    IPhone *phone = phones.GetPhone(0);
    EXPECT_EQ(phone->GetIMEI(), kIMEI);
    ASSERT_EQ(Root()->ChildCount(), 1);
    const QString model = ProductCodeToDisplayName(QStringLiteral("NHL-12"));
    ASSERT_FALSE(model.isEmpty());
    EXPECT_EQ(Root()->Child(0)->Data().Caption, QStringLiteral("New phone [%1]").arg(model));
    EXPECT_EQ(form->PhoneNode(phone), Root()->Child(0));
    EXPECT_FALSE(form->PhoneHandlerRunning);
    const QString folder = PhoneDataFolder::PathOf(kIMEI);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/BasicInfo.dat")));
    // The folder bar counts it.
    EXPECT_TRUE(FormControl<QComboBox>(*form, "CBBFolders")->currentText().startsWith(QLatin1String("Default (1 phone)")))
        << FormControl<QComboBox>(*form, "CBBFolders")->currentText().toStdString();

    // Its node opens its page and makes it the current phone, connected.
    ASSERT_TRUE(form->PhoneTree->FocusNode(Root()->Child(0)));
    ASSERT_TRUE(WaitFor([&] { return form->Phone() == phone; }, 5000));
    EXPECT_TRUE(phone->IsConnected());

    // A pulled cable: the phone stays, marked disconnected, and its port
    // goes back to the finder.
    sim->HangUpNow();
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    EXPECT_TRUE(WaitFor([&] { return finder->GetPortEnabled(kCom); }));
    EXPECT_EQ(phones.Count(), 1);
    EXPECT_FALSE(ShownConnected(0));

    // The same phone plugged in again is re-attached, not added.
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }));
    EXPECT_EQ(phones.Count(), 1);
    EXPECT_EQ(phones.GetPhone(0), phone);
    EXPECT_EQ(Root()->ChildCount(), 1);
    EXPECT_TRUE(ShownConnected(0));

    // Closing writes the phone's cache with what the session learnt.
    QFile::remove(folder + QStringLiteral("/BasicInfo.dat"));
    form->close();
    ASSERT_TRUE(form->Closing());
    TPhoneBasicInfo info;
    ASSERT_TRUE(info.LoadFromFile(folder + QStringLiteral("/BasicInfo.dat")));
    EXPECT_EQ(info.IMEI, kIMEI);
    EXPECT_EQ(info.Model, QStringLiteral("NHL-12"));
    EXPECT_EQ(info.SW, QStringLiteral("V 4.09.1"));
    EXPECT_EQ(info.Alias, QStringLiteral("New phone"));
}

// The questions the window asks while the phone of kIMEI connects, hangs up
// and connects again `connections` times over.
QStringList PhoneArrivalTest::QuestionsOverConnections(int connections, bool readWhole)
{
    QStringList asked;
    services.AskConfirmation = [&asked, readWhole](QWidget *, const QString &text) {
        asked << text;
        return readWhole;
    };
    const auto stopAsking = qScopeGuard([this] { services.AskConfirmation = [](QWidget *, const QString &) { return false; }; });
    ShowMainWindow();
    // The question is the main window's own: it is asked only while the
    // user works in that window.
    EXPECT_TRUE(ActivateMainWindow());
    StartSim();
    for (int connection = 0; connection < connections; ++connection) {
        SCOPED_TRACE(connection);
        if (connection > 0)
            StartSim();
        // The question is asked in the turn of the attach, before the tree
        // shows the phone connected.
        EXPECT_TRUE(WaitFor([&] { return Connected(kIMEI) && !form->PhoneHandlerRunning && ShownConnected(0); },
                            kArrivalMs));
        sim->HangUpNow();
        EXPECT_TRUE(WaitFor([&] { return !Connected(kIMEI) && finder->GetPortEnabled(kCom); }, kArrivalMs));
    }
    EXPECT_EQ(phones.Count(), 1);
    return asked;
}

TEST_F(PhoneArrivalTest, APhoneMetInThisSessionIsAskedToBeReadOnlyAtItsFirstConnection)
{
    const QStringList asked = QuestionsOverConnections(3, true);
    EXPECT_EQ(asked, QStringList{QStringLiteral("You have just connected a new phone. Do you want to read all the data?")});
}

TEST_F(PhoneArrivalTest, ANewPhoneFoundWhileAnotherWindowIsInFrontIsAskedOnceTheUserIsBack)
{
    const QString question = QStringLiteral("You have just connected a new phone. Do you want to read all the data?");
    struct TCase
    {
        const char *name;
        enum { OtherApplication, DialogOfTheWindow, ModalTip } front;
        bool goneMeanwhile;     // the phone hangs up before the user is back, and returns
    };
    const TCase cases[] = {
        {"another application in front", TCase::OtherApplication, false},
        {"a dialog of the window open", TCase::DialogOfTheWindow, false},
        {"the tip of the day open as asked for", TCase::ModalTip, false},
        {"another application, the phone gone meanwhile", TCase::OtherApplication, true},
        {"a dialog, the phone gone meanwhile", TCase::DialogOfTheWindow, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        sim.reset();
        QDir(PhoneDataFolder::PathOf(kIMEI)).removeRecursively();

        QStringList asked;
        services.AskConfirmation = [&asked](QWidget *, const QString &text) {
            asked << text;
            return false;
        };
        const auto stopAsking =
            qScopeGuard([this] { services.AskConfirmation = [](QWidget *, const QString &) { return false; }; });
        ShowMainWindow();
        QWidget otherApplication;
        otherApplication.setWindowTitle(QStringLiteral("Another application"));
        QDialog dialog(form.get());
        dialog.setModal(true);
        TTipDialog *tip = form->TipDialog();
        tip->SetTips({QStringLiteral("One"), QStringLiteral("Two")});
        tip->setModal(true);
        QWidget &front = c.front == TCase::OtherApplication    ? otherApplication
                         : c.front == TCase::DialogOfTheWindow ? static_cast<QWidget &>(dialog)
                                                               : *tip;
        front.show();
        front.activateWindow();
        QApplication::setActiveWindow(&front);
        if (!WaitFor([&] { return front.isActiveWindow() && QApplication::activeWindow() == &front; }, 2000))
            GTEST_SKIP() << "the window system gives the window no focus";

        StartSim();
        ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI) && !form->PhoneHandlerRunning && ShownConnected(0); },
                            kArrivalMs));
        // Nothing is asked over the other window.
        WaitFor([] { return false; }, 300);
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
        // The phone is kept as new all the same: its next connection is no
        // first one.
        EXPECT_EQ(phones.Count(), 1);
        EXPECT_TRUE(QFile::exists(PhoneDataFolder::PathOf(kIMEI) + QStringLiteral("/BasicInfo.dat")));
        if (c.goneMeanwhile) {
            sim->HangUpNow();
            ASSERT_TRUE(WaitFor([&] { return !Connected(kIMEI) && finder->GetPortEnabled(kCom); }, kArrivalMs));
        }

        // The user comes back to the main window.
        front.close();
        ASSERT_TRUE(ActivateMainWindow());
        if (c.goneMeanwhile) {
            // Gone, it cannot be read: the question waits for its return,
            // and is asked when it is back on the line.
            WaitFor([] { return false; }, 300);
            EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
            StartSim();
            EXPECT_TRUE(WaitFor([&] { return !asked.isEmpty(); }, kArrivalMs));
        } else {
            EXPECT_TRUE(WaitFor([&] { return !asked.isEmpty(); }, 5000));
        }

        // Leaving and coming back again asks nothing more.
        otherApplication.show();
        otherApplication.activateWindow();
        QApplication::setActiveWindow(&otherApplication);
        WaitFor([&] { return !form->isActiveWindow(); }, 2000);
        otherApplication.close();
        ASSERT_TRUE(ActivateMainWindow());
        WaitFor([] { return false; }, 300);
        EXPECT_EQ(asked, QStringList{question});
    }
}

TEST_F(PhoneArrivalTest, APhoneKeptFromAnEarlierRunIsNeverAskedToBeReadAsNew)
{
    StorePhone(kIMEI);
    const QStringList asked = QuestionsOverConnections(3);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
}

TEST_F(PhoneArrivalTest, ANewPhoneWhoseFirstAttachBreaksKeepsNothingAndIsFoundAgainWithinACycle)
{
    struct TStep
    {
        const char *name;
        TAgentRequest request;
        int occurrence; // of the request since the port was opened
        bool answered;  // the agent answers it before the line drops
        bool refused;   // no break: the agent refuses the session
    };
    // Every request of the first attach, in its order (the probe sent two
    // card requests before).
    const TStep steps[] = {
        {"agent path", AgentRequest::ReadAgentPath, 1, false, false},
        {"handshake", AgentRequest::Handshake, 1, false, false},
        {"handshake answered", AgentRequest::Handshake, 1, true, false},
        {"card identity", AgentRequest::GetMemoryCardId, 3, false, false},
        {"card scan", AgentRequest::GetVolumeInfo, 1, false, false},
        {"machine UID", AgentRequest::GetMachineUID, 1, false, false},
        {"identification", AgentRequest::GetIdentification, 1, false, false},
        {"information", AgentRequest::ReadPhoneInfo, 1, true, false},
        {"identification again", AgentRequest::GetIdentification, 2, false, false},
        {"volumes", AgentRequest::GetVolumeInfo, 27, false, false},
        {"system folder", AgentRequest::GetSystemPath, 1, false, false},
        {"session refused", {}, 0, false, true},
    };
    ShowMainWindow();
    int row = 0;
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.name);
        // Each row is a phone the program has not met.
        PhoneDescription description;
        description.identity.imei = QStringLiteral("3520990017%1").arg(10000 + row, 5, 10, QLatin1Char('0'));
        const QString imei = description.identity.imei;
        const QString basicInfo = PhoneDataFolder::PathOf(imei) + QStringLiteral("/BasicInfo.dat");
        sim = std::make_unique<PhoneSim>(description);
        if (step.refused)
            sim->SetRefuseSession(true);
        else
            sim->HangUpAt(step.request, step.occurrence, step.answered);
        StartSim();

        if (step.refused)
            ASSERT_TRUE(WaitFor([&] { return RequestsOf(AgentRequest::EndSession) >= 1; }, 10000));
        else
            ASSERT_TRUE(WaitFor([&] { return sim->HungUp(); }, 10000));
        EXPECT_TRUE(WaitFor([&] { return finder->GetPortEnabled(kCom); }, 5000));
        EXPECT_EQ(phones.IndexOfIMEI(imei), -1);
        EXPECT_EQ(Root()->ChildCount(), row);
        EXPECT_FALSE(QFileInfo::exists(basicInfo));

        // A sound agent on the port is found within one finder cycle and
        // read whole.
        if (step.refused) {
            sim->HangUpNow();
            sim->SetRefuseSession(false);
        }
        // Found means probed: the attach that follows runs while the finder
        // goes on cycling, so its length says nothing about the search.
        // The cycles are counted as the first request arrives: by the time
        // this thread sees the request, a busy machine may have let the
        // finder run on through further cycles. The cycle under way when the
        // phone appears may have passed its port, or be the one whose probe
        // the simulator's thread reads a scheduling slice late; the next
        // cycle must find it. A port held back after the broken attach
        // would wait out several seconds of cycles.
        sim->ClearRequests();
        const quint64 cycles = finder->CycleCount();
        std::atomic<quint64> cyclesAtFirstRequest{cycles};
        std::atomic<bool> requested{false};
        SimCallbackScope watch(*sim);
        watch.OnEveryRequest([&](const SimFrame &) {
            if (!requested.exchange(true))
                cyclesAtFirstRequest.store(finder->CycleCount());
        });
        StartSim();
        ASSERT_TRUE(WaitFor([&] { return requested.load(); }, 10000));
        watch.Restore(); // its counters end with this row
        EXPECT_LE(cyclesAtFirstRequest.load() - cycles, 2u);
        ASSERT_TRUE(WaitFor([&] { return Connected(imei); }, kArrivalMs));
        IPhone *phone = phones.GetPhone(phones.IndexOfIMEI(imei));
        EXPECT_EQ(phone->GetModel(), QStringLiteral("NHL-12"));
        ASSERT_NE(form->PhoneNode(phone), nullptr);
        EXPECT_TRUE(form->PhoneNode(phone)->Data().Caption.startsWith(QStringLiteral("New phone [Nokia")));
        TPhoneBasicInfo info;
        ASSERT_TRUE(info.LoadFromFile(basicInfo));
        EXPECT_EQ(info.Model, QStringLiteral("NHL-12"));
        ++row;

        // Unplugged, for the next row's phone.
        sim->HangUpNow();
        ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected() && finder->GetPortEnabled(kCom); }));
    }
}

TEST_F(PhoneArrivalTest, AKnownPhoneWhoseAgentHangsUpRightAfterTheIMEIIsProbedAgain)
{
    StorePhone(kIMEI);
    ShowMainWindow();
    ASSERT_EQ(phones.Count(), 1);
    sim = std::make_unique<PhoneSim>();
    // The close may overtake the hand-over of the link or meet its attach;
    // either way the port must come back to the finder. A session that ended
    // at once holds the port back for three probe time-outs: the tick clock
    // runs with the system's and is moved past them after each break.
    TestTickClock clock;
    clock.RunFromHere();
    for (int breaks = 0; breaks < 8; ++breaks) {
        SCOPED_TRACE(breaks);
        sim->HangUpAt(AgentRequest::GetIMEI, 1, true);
        StartSim();
        ASSERT_TRUE(WaitFor([&] { return sim->HungUp(); }, 10000));
        ASSERT_TRUE(WaitFor([&] { return finder->GetPortEnabled(kCom) && !Connected(kIMEI); }, 8000));
        clock.Advance(3 * 2000);
    }
    sim->HangUpAt(AgentRequest::GetIMEI, 0);
    StartSim();
    EXPECT_TRUE(WaitFor([&] { return Connected(kIMEI); }, kArrivalMs));
    EXPECT_EQ(phones.Count(), 1);
}

TEST_F(PhoneArrivalTest, ANewPhoneIsSavedWholeAtOnceSoItsFirstReadIsKept)
{
    ASSERT_TRUE(RegisterPhoneServiceFactory(&MakeCacheProbe));
    StartSim();
    ShowMainWindow();
    ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI); }, kArrivalMs));
    IPhone *phone = phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    EXPECT_TRUE(phone->IsDataLoaded());
    ASSERT_NE(CacheProbeOf(phone), nullptr);
    EXPECT_EQ(CacheProbeOf(phone)->Events, (QStringList{"attach", "save"}));
    QFile cache(PhoneDataFolder::PathOf(kIMEI) + QStringLiteral("/Log.txt"));
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    EXPECT_EQ(cache.readAll(), QByteArray("read from the phone"));
}

TEST_F(PhoneArrivalTest, AKnownPhoneFoundAgainReadsItsCacheBeforeItsLinkIsAttached)
{
    ASSERT_TRUE(RegisterPhoneServiceFactory(&MakeCacheProbe));
    StorePhone(kIMEI);
    {
        QFile cache(PhoneDataFolder::PathOf(kIMEI) + QStringLiteral("/Log.txt"));
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.write("kept from the last run");
    }
    // Only the basic information is loaded at start.
    ShowMainWindow(true, false);
    ASSERT_EQ(phones.Count(), 1);
    IPhone *phone = phones.GetPhone(0);
    ASSERT_FALSE(phone->IsDataLoaded());
    ASSERT_TRUE(CacheProbeOf(phone)->Events.isEmpty());

    StartSim();
    ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI); }, kArrivalMs));
    EXPECT_TRUE(phone->IsDataLoaded());
    EXPECT_EQ(CacheProbeOf(phone)->Events, (QStringList{"load", "attach"}));
    EXPECT_EQ(CacheProbeOf(phone)->Text, QStringLiteral("kept from the last run"));
    // The session's identity is the one kept, not the older stored one.
    EXPECT_EQ(phone->GetSW(), QStringLiteral("V 4.09.1"));
    EXPECT_EQ(phone->GetAlias(), QStringLiteral("Mine"));
}

// What a folder holds, by relative path: each file's bytes, a folder or a
// link as such; links are not followed.
QMap<QString, QByteArray> FolderContents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString name = QDir(folder).relativeFilePath(entry.filePath());
        if (entry.isSymLink())
            contents[name] = "link to " + QFile::encodeName(entry.symLinkTarget());
        else if (entry.isDir())
            contents[name] = "folder";
        else if (entry.isFile())
            contents[name] = ReadFile(entry.filePath());
        else
            contents[name] = "other";
    }
    return contents;
}

// What may stand at a phone's folder that the start does not list.
enum class TFolderShape { NoBasicInfo, BasicInfoFifo, BasicInfoFolder, BasicInfoDanglingLink, FolderLink,
                          FolderDanglingLink };

struct TFolderShapeCase
{
    const char *name;
    TFolderShape shape;
};

void PrintTo(const TFolderShapeCase &test, std::ostream *out)
{
    *out << test.name;
}

class PhoneFolderShapeTest : public PhoneArrivalTest, public ::testing::WithParamInterface<TFolderShapeCase>
{
};

TEST_P(PhoneFolderShapeTest, APhoneFolderTheStartDoesNotListIsLoadedOrLeftAloneNeverWrittenOverWithEmptyCaches)
{
    const TFolderShape shape = GetParam().shape;
    ASSERT_TRUE(RegisterPhoneServiceFactory(&MakeCacheProbe));
    RegisterContactsService();
    const QString folder = PhoneDataFolder::PathOf(kIMEI);
    const bool linked = shape == TFolderShape::FolderLink || shape == TFolderShape::FolderDanglingLink;
    QTemporaryDir otherDisk;
    ASSERT_TRUE(otherDisk.isValid());
    // Where the caches lie: in the phone's folder, or where its link points.
    const QString caches = linked ? otherDisk.filePath(QStringLiteral("phone")) : folder;
    StorePhone(kIMEI);
    {
        T7650Phonebook book;
        book.CallerGroupList().NewGroup(4, QStringLiteral("Work"), true);
        auto entry = std::make_unique<TSymbianPhonebookEntry>();
        entry->SetID(10);
        entry->SetFirstName(QStringLiteral("Ann"));
        entry->Groups.Add(4);
        book.AddEntry(std::move(entry), true);
        QString error;
        ASSERT_TRUE(book.SaveToDisk(folder, true, &error)) << error.toStdString();
    }
    WriteFile(folder + QStringLiteral("/Log.txt"), "kept from the last run");
    const QString basicInfo = folder + QStringLiteral("/BasicInfo.dat");
    switch (shape) {
    case TFolderShape::NoBasicInfo: ASSERT_TRUE(QFile::remove(basicInfo)); break;
    case TFolderShape::BasicInfoFifo:
        ASSERT_TRUE(QFile::remove(basicInfo));
        ASSERT_EQ(::mkfifo(QFile::encodeName(basicInfo).constData(), 0600), 0);
        break;
    case TFolderShape::BasicInfoFolder:
        ASSERT_TRUE(QFile::remove(basicInfo));
        ASSERT_TRUE(QDir().mkpath(basicInfo + QStringLiteral("/inside")));
        break;
    case TFolderShape::BasicInfoDanglingLink:
        ASSERT_TRUE(QFile::remove(basicInfo));
        ASSERT_TRUE(QFile::link(otherDisk.filePath(QStringLiteral("nowhere")), basicInfo));
        break;
    case TFolderShape::FolderLink:
        ASSERT_TRUE(QDir().rename(folder, caches));
        ASSERT_TRUE(QFile::link(caches, folder));
        break;
    case TFolderShape::FolderDanglingLink:
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QFile::link(caches, folder));
        break;
    }
    const QMap<QString, QByteArray> before = FolderContents(caches);
    ASSERT_EQ(before.contains(QStringLiteral("PB.dat")), shape != TFolderShape::FolderDanglingLink);

    QStringList asked;
    services.AskConfirmation = [&asked](QWidget *, const QString &text) {
        asked << text;
        return true;
    };
    // Boxes are told as the errors are.
    services.MessageBox = [this](QWidget *, int, const QString &text, int) {
        errors << text;
        return 0;
    };
    const auto stopAsking = qScopeGuard([this] {
        services.AskConfirmation = [](QWidget *, const QString &) { return false; };
    });
    ShowMainWindow();
    // The start lists none of these folders.
    ASSERT_EQ(phones.Count(), 0);
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI) && !form->PhoneHandlerRunning; }, kArrivalMs));
    IPhone *phone = phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    // Never greeted as new: its data are its folder's, or are kept from
    // harm.
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
    ASSERT_NE(CacheProbeOf(phone), nullptr);
    if (linked) {
        EXPECT_EQ(CacheProbeOf(phone)->Events, QStringList{"attach"});
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors.at(0).contains(folder)) << errors.at(0).toStdString();
    } else {
        EXPECT_EQ(CacheProbeOf(phone)->Events.mid(0, 2), (QStringList{"load", "attach"}));
        EXPECT_EQ(CacheProbeOf(phone)->Text, QStringLiteral("kept from the last run"));
    }
    // The end saves every phone.
    form->close();
    ASSERT_TRUE(form->Closing());

    const QMap<QString, QByteArray> after = FolderContents(caches);
    if (linked) {
        EXPECT_EQ(after, before);
        EXPECT_EQ(QFileInfo(folder).symLinkTarget(), caches);
        EXPECT_EQ(QFileInfo::exists(caches), shape == TFolderShape::FolderLink);
        return;
    }
    // The caches are the ones kept; the basic facts are the phone's again,
    // and what stood in their place is set aside.
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("BasicInfo.dat"))) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
    TPhoneBasicInfo info;
    ASSERT_TRUE(info.LoadFromFile(basicInfo));
    EXPECT_EQ(info.IMEI, kIMEI);
    EXPECT_EQ(info.Model, QStringLiteral("NHL-12"));
    if (shape != TFolderShape::NoBasicInfo) {
        const QStringList setAside =
            QDir(folder).entryList({QStringLiteral("BasicInfo.dat.*.err")}, QDir::AllEntries | QDir::System);
        EXPECT_EQ(setAside.size(), 1) << setAside.join(u' ').toStdString();
        // And the user hears of it.
        EXPECT_TRUE(errors.join(u'\n').contains(QLatin1String("BasicInfo.dat"))) << errors.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PhoneFolderShapeTest,
    ::testing::Values(TFolderShapeCase{"BasicInfoDeleted", TFolderShape::NoBasicInfo},
                      TFolderShapeCase{"BasicInfoAFifo", TFolderShape::BasicInfoFifo},
                      TFolderShapeCase{"BasicInfoAFolder", TFolderShape::BasicInfoFolder},
                      TFolderShapeCase{"BasicInfoADanglingLink", TFolderShape::BasicInfoDanglingLink},
                      TFolderShapeCase{"FolderALinkToAnotherDisk", TFolderShape::FolderLink},
                      TFolderShapeCase{"FolderALinkToNothing", TFolderShape::FolderDanglingLink}),
    [](const ::testing::TestParamInfo<TFolderShapeCase> &info) { return std::string(info.param.name); });

TEST_F(PhoneArrivalTest, CachedCallerGroupsShowUnderThePhonebookOpenItAndCarryTheChangedMarks)
{
    RegisterContactsService();
    StorePhone(kIMEI);
    {
        // The last run's contacts: two groups and a contact in one of them.
        T7650Phonebook book;
        book.CallerGroupList().NewGroup(4, QStringLiteral("Work"), true);
        book.CallerGroupList().NewGroup(3, QStringLiteral("Family"), true);
        auto entry = std::make_unique<TSymbianPhonebookEntry>();
        entry->SetID(10);
        entry->SetFirstName(QStringLiteral("Ann"));
        entry->Groups.Add(3);
        book.AddEntry(std::move(entry), true);
        QString error;
        ASSERT_TRUE(book.SaveToDisk(PhoneDataFolder::PathOf(kIMEI), true, &error)) << error.toStdString();
    }
    RegisterSectionWindow(nkPhonebook,
                          [](IShellHost &, QWidget *parent) { return new TFakeSectionForm(nkPhonebook, parent); });
    const auto unregister = qScopeGuard([] { RegisterSectionWindow(nkPhonebook, nullptr); });

    ShowMainWindow(true, false);
    ASSERT_EQ(phones.Count(), 1);
    IPhone *phone = phones.GetPhone(0);
    const TPhoneNodes &nodes = phone->Nodes();
    const auto captions = [&] {
        QStringList list;
        for (int row = 0; nodes.PhonebookNode && row < nodes.PhonebookNode->ChildCount(); ++row)
            list.append(nodes.PhonebookNode->Child(row)->Data().Caption);
        return list;
    };
    // Only the basic information is loaded before the phone arrives.
    EXPECT_EQ(captions(), (QStringList{"Assorted", "Deleted items"}));

    StartSim();
    ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI); }, kArrivalMs));
    ASSERT_EQ(captions(), (QStringList{"Family", "Work", "Assorted", "Deleted items"}));
    TTreeNode *family = nodes.PhonebookNode->Child(0);
    TTreeNode *work = nodes.PhonebookNode->Child(1);

    // Each node of the section opens the phonebook with its filter.
    const auto open = [&](TTreeNode *node) -> const TSectionTarget * {
        if (!form->PhoneTree->FocusNode(node))
            return nullptr;
        TFakeSectionForm *window = nullptr;
        if (!WaitFor([&] {
                window = dynamic_cast<TFakeSectionForm *>(form->ActiveSectionForm());
                return window && window->LastTarget.Node == node;
            }, 5000))
            return nullptr;
        return window->Key == nkPhonebook ? &window->LastTarget : nullptr;
    };
    const auto viewOf = [](const TSectionTarget &shown) { return PhonebookViewOf(*shown.Phone, shown.Node); };
    const TSectionTarget *target = open(family);
    ASSERT_NE(target, nullptr);
    const TSymbianCallerGroup *group = viewOf(*target).GroupFilter.As<TSymbianCallerGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Name(), QStringLiteral("Family"));
    EXPECT_FALSE(viewOf(*target).AssortedView);
    ASSERT_NE(target = open(nodes.AssortedNode), nullptr);
    EXPECT_TRUE(viewOf(*target).AssortedView);
    EXPECT_FALSE(viewOf(*target).GroupFilter);
    ASSERT_NE(target = open(nodes.ContactsDeletedNode), nullptr);
    EXPECT_TRUE(target->DeletedItems);
    ASSERT_NE(target = open(nodes.PhonebookNode), nullptr);
    EXPECT_FALSE(viewOf(*target).GroupFilter);
    EXPECT_FALSE(viewOf(*target).AssortedView);
    EXPECT_FALSE(target->DeletedItems);

    // Editing the contact marks its group, the phonebook and the phone,
    // while the marks are switched on.
    const TPhoneTreeModel *model = form->PhoneTree->Model();
    constexpr int changedMark = 132;
    for (TTreeNode *node : {family, work, nodes.PhonebookNode, nodes.PhoneNode})
        EXPECT_NE(model->GetStateImageIndex(node), changedMark);
    T7650Phonebook *contacts = phone->Service<T7650Phonebook>();
    ASSERT_NE(contacts, nullptr);
    ASSERT_EQ(contacts->Count(), 1);
    contacts->GetEntry(0)->NotifyChanged();
    for (TTreeNode *node : {family, nodes.PhonebookNode, nodes.PhoneNode})
        EXPECT_EQ(model->GetStateImageIndex(node), changedMark);
    EXPECT_NE(model->GetStateImageIndex(work), changedMark);
    EXPECT_NE(model->GetStateImageIndex(nodes.AssortedNode), changedMark);
    OptionsModel().Common.MarkChanged = false;
    EXPECT_NE(model->GetStateImageIndex(family), changedMark);
    OptionsModel().Common.MarkChanged = true;
}

TEST_F(PhoneArrivalTest, ARefusingAgentIsAskedNoMoreOftenThanASilentOne)
{
    StorePhone(kIMEI);
    ShowMainWindow();
    sim = std::make_unique<PhoneSim>();
    sim->SetRefuseSession(true);
    // The probe's first request comes before the port is handed over, so the
    // port is held back at least until three time-outs after it.
    std::atomic<bool> probed{false};
    std::atomic<quint32> probedAtMs{0};
    std::atomic<bool> asked{false};
    std::atomic<quint32> askedAtMs{0};
    // The finder probes on after the test's last line, until the rig tears
    // down: the watchers of these counters go first.
    SimCallbackScope watch(*sim);
    watch.OnEveryRequest([&](const SimFrame &) {
        if (!probed.exchange(true))
            probedAtMs.store(TickClockMs());
    });
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return RequestsOf(AgentRequest::EndSession) >= 1; }, 10000));
    ASSERT_TRUE(WaitFor([&] { return finder->GetPortEnabled(kCom); }, 10000));
    sim->ClearRequests();
    watch.OnEveryRequest([&](const SimFrame &) {
        if (!asked.exchange(true))
            askedAtMs.store(TickClockMs());
    });
    // A probe that meets no agent waits out three time-outs of 2 s: the
    // port's next session is not asked for before they would have passed.
    // The tick clock stands, and each finder cycle's pause moves it on by its
    // own length as it begins: ten cycles go by in a moment of the clock.
    TestTickClock clock;
    clock.SkipIdleWaits();
    const quint64 cycles = finder->CycleCount();
    ASSERT_TRUE(WaitFor([&] { return finder->CycleCount() - cycles >= 10; }, 60000));
    // Only a refused session that took seconds could let the hold-off end
    // within these cycles, and never before the three time-outs.
    EXPECT_TRUE(!asked.load() || quint32(askedAtMs.load() - probedAtMs.load()) >= 3 * 2000);
    EXPECT_TRUE(finder->GetPortEnabled(kCom));
    // Once they have passed it is asked again, and refused again; nothing is
    // lost meanwhile.
    clock.RunFromHere();
    clock.Advance(3 * 2000);
    EXPECT_TRUE(WaitFor([&] { return RequestsOf(AgentRequest::Handshake) >= 1; }, 60000));
    EXPECT_GE(quint32(askedAtMs.load() - probedAtMs.load()), 3u * 2000);
    EXPECT_FALSE(Connected(kIMEI));
    EXPECT_EQ(phones.Count(), 1);
}

TEST_F(PhoneArrivalTest, ReportsWithoutAUsableIMEIMakeNoPhoneAndCloseTheLink)
{
    ShowMainWindow(false);
    struct TCase
    {
        QString imei;
        bool withLink;
    };
    const TCase cases[] = {
        {QString(), true},
        {QString(), false},
        {QStringLiteral("../../x"), true},
        {QStringLiteral("1234567890123456"), true},
    };
    for (const TCase &c : cases) {
        bool accepted = false;
        auto *link = c.withLink ? new TComReader : nullptr;
        form->PhoneArrival().NewPhoneFound(finder.get(), link, c.imei, accepted);
        EXPECT_FALSE(accepted) << c.imei.toStdString();
        EXPECT_EQ(phones.Count(), 0) << c.imei.toStdString();
        EXPECT_EQ(Root()->ChildCount(), 0);
        EXPECT_FALSE(form->PhoneHandlerRunning);
    }
    EXPECT_FALSE(QDir(Zandrel::ProgramPath(QStringLiteral("Data/Phones/Symbian"))).exists()
                 && !QDir(Zandrel::ProgramPath(QStringLiteral("Data/Phones/Symbian"))).isEmpty());
}

TEST_F(PhoneArrivalTest, StatusHintListsIrDAUSBAndAFailedComPort)
{
    ShowMainWindow(false);
    // A COM port with nothing behind it, IrDA and USB switched on.
    finder->SetActive(false);
    finder->SetSearchIrDA(true);
    finder->SetSearchUSB(true);
    const int deadPort = 42;
    finder->SetPortType(deadPort, ctSerial);
    finder->SetPortEnabled(deadPort, true);
    finder->SetActive(true);
    ASSERT_TRUE(WaitFor([&] {
        return finder->GetPortError(deadPort) != TPhoneFinder::NoFailure
               && finder->GetPortError(TPhoneFinder::fkIrDA) != TPhoneFinder::NoFailure;
    }));
    finder->SetActive(false);
    const int comCode = finder->GetPortError(deadPort);
    const int irdaCode = finder->GetPortError(TPhoneFinder::fkIrDA);
    const int usbCode = finder->GetPortError(TPhoneFinder::fkUSB);
    ASSERT_NE(comCode, 0);

    form->ConnectionHint().Update();
    const QString hint = form->ConnectionHint().Text();
    auto line = [](const QString &label, int code) {
        if (code == 0)
            return QStringLiteral("<img src=\"idx:1\"> %1<ind x=\"150\">Connected successfully").arg(label);
        return QStringLiteral("<img src=\"idx:0\"> <font color=\"clRed\">%1<ind x=\"150\">%2</font>")
            .arg(label, GetConnectionErrorText(code));
    };
    EXPECT_TRUE(hint.startsWith(QStringLiteral("<p align=\"center\" bgcolor=\"clYellow\"><b><font "
                                               "color=\"clBlue\">Phones connection status</font></b></p>")));
    const qsizetype irda = hint.indexOf(line(QStringLiteral("IrDA: "), irdaCode) + QChar(13));
    const qsizetype usb = usbCode == TPhoneFinder::NoFailure
                              ? hint.indexOf(line(QStringLiteral("USB: "), 20) + QChar(13))
                              : hint.indexOf(line(QStringLiteral("USB: "), usbCode) + QChar(13));
    const qsizetype com = hint.indexOf(line(QStringLiteral("COM42: "), comCode) + QChar(13));
    EXPECT_GE(irda, 0) << hint.toStdString();
    EXPECT_GT(usb, irda) << hint.toStdString();
    EXPECT_GT(com, usb) << hint.toStdString();
    EXPECT_TRUE(hint.endsWith(QStringLiteral("</p>")));

    QByteArray report = form->ConnectionHint().ReportText();
    const QByteArray comLine = "COM42 = " + QByteArray::number(comCode, 16).rightJustified(8, '0').toUpper() + ", "
                               + GetConnectionErrorText(comCode).toLatin1() + "\r";
    EXPECT_TRUE(report.contains(comLine)) << report.toStdString();
    EXPECT_TRUE(report.startsWith("IrDA = ")) << report.toStdString();

    // Switched off, a kind has no line; an untried COM port reads as not checked.
    finder->DisableAll();
    finder->SetPortType(deadPort, ctNotUsed);
    finder->SetPortType(7, ctSerial);
    form->ConnectionHint().Update();
    EXPECT_EQ(form->ConnectionHint().Text(),
              QStringLiteral("<p align=\"center\" bgcolor=\"clYellow\"><b><font color=\"clBlue\">Phones connection "
                             "status</font></b></p><p align=\"left\"><img src=\"idx:1\"> COM7: <ind x=\"150\">Not "
                             "checked yet\r</p>"));
    report = form->ConnectionHint().ReportText();
    EXPECT_EQ(report, QByteArray("COM7 = FFFF0001, Not checked yet\r"));
}

TEST_F(PhoneArrivalTest, RemovingAPhoneDeletesOnlyItsFolderAndFreesItLater)
{
    // Two stored phones.
    const QString other = QStringLiteral("490154203237518");
    for (const QString &imei : {kIMEI, other}) {
        TPhoneBasicInfo info;
        info.IMEI = imei;
        info.Alias = imei == kIMEI ? QStringLiteral("Mine") : QStringLiteral("Other");
        ASSERT_TRUE(CreateFolderPath(PhoneDataFolder::PathOf(imei)));
        ASSERT_TRUE(info.SaveToFile(PhoneDataFolder::PathOf(imei) + QStringLiteral("/BasicInfo.dat"), 0, QString()));
    }
    ShowMainWindow(false);
    ASSERT_EQ(phones.Count(), 2);
    IPhone *mine = phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    ASSERT_NE(mine, nullptr);
    // The stored phones are in the tree by alias, each heard when its link
    // closes.
    ASSERT_EQ(Root()->ChildCount(), 2);
    EXPECT_EQ(form->PhoneNode(mine), Root()->Child(0));
    EXPECT_TRUE(Root()->Child(1)->Data().Caption.startsWith(QStringLiteral("Other [")));
    for (int i = 0; i < phones.Count(); ++i)
        EXPECT_TRUE(bool(phones.GetPhone(i)->OnDisconnected));

    // "No" keeps everything.
    form->SetPhone(mine);
    answer = false;
    form->PhoneRemoval().RemoveCurrentPhone();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(phones.Count(), 2);

    answer = true;
    form->PhoneRemoval().RemoveCurrentPhone();
    EXPECT_EQ(phones.Count(), 1);
    EXPECT_EQ(phones.IndexOfIMEI(kIMEI), -1);
    EXPECT_EQ(form->PhoneNode(mine), nullptr);
    EXPECT_EQ(Root()->ChildCount(), 1);
    EXPECT_TRUE(Root()->Child(0)->Data().Caption.startsWith(QStringLiteral("Other [")));
    EXPECT_FALSE(QFileInfo::exists(PhoneDataFolder::PathOf(kIMEI)));
    EXPECT_TRUE(QFile::exists(PhoneDataFolder::PathOf(other) + QStringLiteral("/BasicInfo.dat")));
    EXPECT_EQ(form->PhoneToFree(), mine);
    EXPECT_TRUE(form->RemovePhoneTimer->isActive());
    EXPECT_FALSE(form->WholePhoneRunning);
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_TRUE(finder->Enabled());
    EXPECT_TRUE(errors.isEmpty());

    // While the earlier removal waits, another one does nothing.
    form->SetPhone(phones.GetPhone(0));
    form->PhoneRemoval().RemoveCurrentPhone();
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(phones.Count(), 1);

    form->PhoneRemoval().FreeRemovedPhone();
    EXPECT_EQ(form->PhoneToFree(), nullptr);
    EXPECT_FALSE(form->RemovePhoneTimer->isActive());
}

} // namespace

namespace {

TEST_F(PhoneArrivalTest, StatusButtonShowsAndHidesTheHintWhichAlsoGoesByItself)
{
    ShowMainWindow(false);
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    if (!WaitFor([&] { return form->isActiveWindow(); }, 2000))
        GTEST_SKIP() << "the window system gives the window no focus";

    FormControl<QToolButton>(*form, "ConnectErrorButton")->click();
    ASSERT_NE(form->ConnectionHint().Window(), nullptr);
    EXPECT_TRUE(form->HideHintTimer->isActive());
    EXPECT_EQ(form->HideHintTimer->interval(), 10000);
    FormControl<QToolButton>(*form, "ConnectErrorButton")->click();
    EXPECT_EQ(form->ConnectionHint().Window(), nullptr);
    EXPECT_FALSE(form->HideHintTimer->isActive());

    form->ConnectionHint().Toggle();
    ASSERT_NE(form->ConnectionHint().Window(), nullptr);
    form->ConnectionHint().Hide();
    EXPECT_EQ(form->ConnectionHint().Window(), nullptr);

    // Closing takes a hint that shows with it.
    form->ConnectionHint().Toggle();
    ASSERT_NE(form->ConnectionHint().Window(), nullptr);
    form->close();
    EXPECT_EQ(form->ConnectionHint().Window(), nullptr);
}

} // namespace
