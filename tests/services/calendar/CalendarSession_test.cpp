// The calendar and the to-do list as services of the phone session: every
// phone owns both, only the calendar takes the model number, and both keep
// what the phone gave them across a save and a restart. On Symbian 9 phones
// the calendar alone keeps the to-dos, so a second save never brings back a
// stale copy.

#include "link/phone/n7650Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/calendar/CalendarPhoneService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One phone the simulator can play. The product code and machine UID go into its JSON, but the
// model number does not: it is the value the session must work out from that identity when the
// link is attached.
struct PhoneKind
{
    const char *name;
    const char *productCode;
    const char *machineUid;
    qint32 model;
};

const PhoneKind kOlder{"older S60", "NHL-10", "0x101FB3DD", 6600};
const PhoneKind kSymbian9{"S60 3rd", "RM-243", "0x20002D7E", 6120};

PhoneDescription Phone(const PhoneKind &kind)
{
    // Both kinds share one IMEI, so they also share one data folder on disk. The entries are one
    // appointment and two to-dos, one with a due date and one without, so a to-do that lacks a
    // date goes through the save and reload as well.
    const QByteArray json = QByteArray(R"({"identity": {"imei": "356789012345674", "productCode": ")")
                            + kind.productCode + R"(", "machineUid": ")" + kind.machineUid + R"("},
      "calendar": {"entries": [
        {"id": 21, "uid": "u-lunch", "type": 1, "text": "Lunch", "start": "2008-05-02T12:00:00",
         "end": "2008-05-02T13:00:00"},
        {"id": 22, "uid": "u-tax", "type": 2, "text": "Tax return", "due": "2008-05-31T00:00:00"},
        {"id": 23, "uid": "u-paint", "type": 2, "text": "Paint fence"}
      ]}})";
    return PhoneDescription::FromJson(json);
}

// Sorting frees the comparisons from the order in which a container holds its entries; the
// expected lists must therefore be written in alphabetical order.
QStringList SortedTexts(TSymbianCalendar &calendar)
{
    QStringList texts;
    for (int i = 0; i < calendar.GetCount(); ++i)
        texts << calendar.GetEntry(i)->GetText();
    texts.sort();
    return texts;
}

class CalendarSessionTest : public ::testing::Test
{
protected:
    // The services are registered before any phone object is built. The folder is emptied because
    // every test saves under the same IMEI, and entries left by one would show up in the next.
    void SetUp() override
    {
        RegisterCalendarServices();
        QDir(PhonesFolder()).removeRecursively();
    }

    // The phone goes before the simulator stops, so it never outlives the other end of its line.
    // The first test also calls this by hand, after which it runs again with no phone left; hence
    // the null checks.
    void TearDown() override
    {
        if (phone)
            phone->System().StopKeepAlive();
        phone.reset();
        if (sim)
            sim->Stop();
    }

    void Connect(const PhoneKind &kind)
    {
        sim = std::make_unique<PhoneSim>(Phone(kind));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        auto link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        ASSERT_FALSE(link->GetIMEI().isEmpty());
        phone = std::make_unique<TSymbianPhone>();
        // release() gives up the link here, so from this point it belongs to the phone.
        phone->Attach(link.release());
        ASSERT_TRUE(phone->IsConnected());
        phone->System().StopKeepAlive();
    }

    // Declared before the phone and so destroyed after it, the same order TearDown keeps.
    std::unique_ptr<PhoneSim> sim;
    std::unique_ptr<TSymbianPhone> phone;
};

TEST_F(CalendarSessionTest, EveryPhoneOwnsBothAndOnlyTheCalendarTakesTheModel)
{
    for (const PhoneKind &kind : {kOlder, kSymbian9}) {
        SCOPED_TRACE(kind.name);
        Connect(kind);
        TCalendarPhoneService *calendar = PhoneCalendar(*phone);
        TCalendarPhoneService *toDo = PhoneToDo(*phone);
        ASSERT_TRUE(calendar && toDo);
        EXPECT_EQ(calendar->ModelNumber, kind.model);
        EXPECT_EQ(toDo->ModelNumber, 0);
        // The to-do list's flags still follow the phone.
        EXPECT_EQ(toDo->ModelIsSymbian9, calendar->ModelIsSymbian9);
        EXPECT_EQ(calendar->Transport(), phone->Transport());
        EXPECT_EQ(toDo->Transport(), phone->Transport());
        // Attaching reads no entries: the simulated phone holds an appointment, yet the count
        // stays 0 until a ReadAll.
        EXPECT_EQ(phone->Service<ICalendarStatus>()->CalendarCount(), 0);

        sim->HangUpNow();
        // processEvents returns at once when nothing is queued, so wait on
        // the clock: the link's reader notices the hang-up in its own time.
        const QDeadlineTimer deadline(5000);
        while (phone->IsConnected() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        ASSERT_FALSE(phone->IsConnected());
        // The services live on after the link is lost, so each must have let go of it.
        EXPECT_EQ(calendar->Transport(), nullptr);
        EXPECT_EQ(toDo->Transport(), nullptr);
        // Drops this round's phone before the next Connect replaces the simulator it was talking
        // to.
        TearDown();
    }
}

TEST_F(CalendarSessionTest, AnOlderPhoneKeepsItsCalendarAndToDosAcrossARestart)
{
    Connect(kOlder);
    // Each container reads only its own types: Lunch lands in the calendar, the other two entries
    // in the to-do list.
    ASSERT_EQ(PhoneCalendar(*phone)->ReadAll(0, clCalendarTypes, true), clDone);
    ASSERT_EQ(PhoneToDo(*phone)->ReadAll(0, clToDoTypes, true), clDone);
    const ICalendarStatus *status = phone->Service<ICalendarStatus>();
    EXPECT_EQ(status->CalendarCount(), 1);
    EXPECT_EQ(status->ToDoCount(), 2);
    EXPECT_FALSE(status->ToDoChanged());
    phone->SetDataLoaded();
    ASSERT_TRUE(phone->SaveToDisk(false)) << phone->LastSaveError().toStdString();

    // Never attached to a link, so whatever it shows can only have come from the folder.
    TSymbianPhone restarted;
    restarted.LoadFromDisk(PhoneDataFolder::PathOf(QStringLiteral("356789012345674")), false);
    EXPECT_EQ(SortedTexts(*PhoneCalendar(restarted)), QStringList{QStringLiteral("Lunch")});
    EXPECT_EQ(SortedTexts(*PhoneToDo(restarted)), (QStringList{QStringLiteral("Paint fence"), QStringLiteral("Tax return")}));
    EXPECT_EQ(PhoneCalendar(restarted)->GetEntry(0)->GetID(), 21);
    // Loading must not count as an edit.
    EXPECT_FALSE(restarted.IsModified());
}

TEST_F(CalendarSessionTest, OnASymbian9PhoneTheCalendarsToDosStayInTheirFile)
{
    Connect(kSymbian9);
    TCalendarPhoneService *calendar = PhoneCalendar(*phone);
    // Here the calendar reads all types, so it holds the to-dos too, three entries in total.
    ASSERT_EQ(calendar->ReadAll(0, clAllTypes, true), clDone);
    // A stale to-do the to-do list held from before.
    auto stale = std::make_unique<T7650CalendarToDo>(PhoneToDo(*phone));
    stale->SetText(QStringLiteral("Stale"));
    PhoneToDo(*phone)->AddEntry(std::move(stale));
    phone->SetDataLoaded();
    ASSERT_TRUE(phone->SaveToDisk(false)) << phone->LastSaveError().toStdString();
    // The second save must leave the file as the first did; had the to-do list written its own
    // content, "Stale" would turn up below.
    ASSERT_TRUE(phone->SaveToDisk(false)) << phone->LastSaveError().toStdString();

    const QString folder = PhoneDataFolder::PathOf(QStringLiteral("356789012345674"));
    // A bare calendar without a phone reads the to-do file alone, so the check sees what was
    // stored before any service sorts it.
    TSymbianCalendar file(nullptr);
    ASSERT_TRUE(file.LoadFromFile(TSymbianCalendar::CacheFileName(folder, 2), TCalendarSet{2}, false));
    EXPECT_EQ(SortedTexts(file), (QStringList{QStringLiteral("Paint fence"), QStringLiteral("Tax return")}));

    TSymbianPhone restarted;
    restarted.LoadFromDisk(folder, false);
    EXPECT_EQ(SortedTexts(*PhoneCalendar(restarted)),
              (QStringList{QStringLiteral("Lunch"), QStringLiteral("Paint fence"), QStringLiteral("Tax return")}));
    // The to-dos came back through the calendar; a to-do list that loaded them too would hold each
    // one twice over.
    EXPECT_EQ(PhoneToDo(restarted)->GetCount(), 0);
}

} // namespace
