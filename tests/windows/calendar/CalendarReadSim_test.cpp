// "Read All" of the calendar window against the simulated Series 60 phone:
// the rows it lists, and a line that goes down in the middle of the read.

#include "CalendarWindowFixture.h"

#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/calendar/phone/n7650agn.h"
#include "tests/support/TestText.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/CalendarFilters.h"

#include <QAction>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>

namespace {

class CalendarReadSimTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        services.ShowError = [this](QWidget *, const QString &text) { Errors.append(text); };
    }

    void TearDown() override
    {
        if (phones.phone_)
            phones.phone_->System().StopKeepAlive();
        CalendarWindowFixture::TearDown();
        if (sim)
            sim->Stop();
        if (!imei.isEmpty())
            QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
    }

    // The simulated phone, connected, its calendar not read yet.
    void Connect()
    {
        sim = std::make_unique<PhoneSim>(
            PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR) + QStringLiteral("/calendar-s60.json")));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        auto link = std::make_unique<TComReader>();
        Link = link.get();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        imei = link->GetIMEI();
        ASSERT_FALSE(imei.isEmpty());
        QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
        phones.phone_ = std::make_unique<TSymbianPhone>();
        phones.phone_->Attach(link.release());
        ASSERT_TRUE(phones.phone_->IsConnected());
        phones.phone_->System().StopKeepAlive();
        calendar = PhoneCalendar(*phones.phone_);
        ASSERT_NE(calendar, nullptr);
    }

    // What the window should list of the calendar: every entry its filters
    // take.
    int ListableEntries() const
    {
        int count = 0;
        for (int i = 0; i < calendar->GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = calendar->GetEntry(i);
            if (EntryMatchesFilter(window->EntryFilter(), *entry) &&
                EntryMatchesLocation(quint8(window->FilterLocation()), entry->GetStorage()))
                ++count;
        }
        return count;
    }

    std::unique_ptr<PhoneSim> sim;
    QString imei;
    QStringList Errors;
    TComReader *Link = nullptr;
};

} // namespace

TEST_F(CalendarReadSimTest, ReadAllListsThePhonesEntriesAndMarksTheOutdated)
{
    Connect();
    Open();
    ASSERT_EQ(window->EventsModel()->rowCount(), 0);
    QAction *read = window->Actions().Action("ActionReadAllCalendar");
    ASSERT_TRUE(read->isEnabled());
    calendar->SetLoadedFromDisk(true);
    read->trigger();

    // An older phone keeps its to-dos apart: appointments, events and
    // anniversaries only.
    EXPECT_GT(calendar->GetCount(), 0);
    for (int i = 0; i < calendar->GetCount(); ++i)
        EXPECT_NE(calendar->GetEntry(i)->GetEntryType(), 2) << calendar->GetEntry(i)->GetText().toStdString();
    EXPECT_EQ(window->EventsModel()->rowCount(), ListableEntries());
    EXPECT_EQ(window->EventsModel()->rowCount(), calendar->GetCount());
    EXPECT_FALSE(calendar->IsSaved());
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    // Sorted by start, and the subjects in any script as the phone has them.
    QStringList subjects;
    TDateTime last = -1e9;
    for (T7650CalendarBasicEntry *entry : window->ListedEntries()) {
        EXPECT_GE(entry->GetStartDate(), last);
        last = entry->GetStartDate();
        subjects.append(entry->GetText());
    }
    EXPECT_TRUE(subjects.contains(S("Встреча с клиентом")));
    // Whatever lies far enough back is marked, and its row says so.
    for (int row = 0; row < window->EventsModel()->rowCount(); ++row) {
        T7650CalendarBasicEntry *entry = window->EventsModel()->EntryAt(row);
        const bool outdated = window->EventsModel()->index(row, eclSubject).data(TCalendarEventsModel::LookRole).toInt() &
                              TCalendarEventsModel::lfOutdated;
        EXPECT_EQ(outdated, entry->GetOutdated()) << entry->GetText().toStdString();
    }
}

TEST_F(CalendarReadSimTest, AHangUpMidReadUnlocksTheWindowAndListsWhatWasRead)
{
    Connect();
    Open();
    sim->HangUpAt(AgentRequest::ReadEntryCommon, 3);
    window->Actions().Action("ActionReadAllCalendar")->trigger();
    EXPECT_EQ(form->BusyCount(), 0) << "the window is unlocked";
    EXPECT_EQ(Errors.size(), 1) << "the failed read is told once";
    EXPECT_EQ(window->EventsModel()->rowCount(), ListableEntries());
    EXPECT_LT(calendar->GetCount(), 21);
    // Every listed entry is one the calendar holds.
    for (T7650CalendarBasicEntry *entry : window->ListedEntries())
        EXPECT_GE(calendar->IndexOf(entry), 0);
}

TEST_F(CalendarReadSimTest, ALinkBusyPastTheWaitEndsTheReadSilently)
{
    Connect();
    Open();
    window->EntryCommands().BusyWaitMs = 100;
    Link->Busy = true;
    sim->ClearRequests();
    window->Actions().Action("ActionReadAllCalendar")->trigger();
    Link->Busy = false;
    EXPECT_EQ(sim->RequestCount(), 0) << "nothing asked of the phone";
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(calendar->GetCount(), 0);
    EXPECT_TRUE(EventList()->updatesEnabled()) << "the list paints again";

    // Freed within the wait: the read goes on.
    window->EntryCommands().BusyWaitMs = 2000;
    Link->Busy = true;
    QTimer::singleShot(50, [this] { Link->Busy = false; });
    window->Actions().Action("ActionReadAllCalendar")->trigger();
    EXPECT_GT(calendar->GetCount(), 0);
    EXPECT_EQ(window->EventsModel()->rowCount(), calendar->GetCount());
}

TEST_F(CalendarReadSimTest, TheEntryErrorBoxRetriesAbortsAndTakesAClosedBoxForAbort)
{
    Connect();
    QStringList asked;
    QList<int> answers;
    services.MessageBox = [&](QWidget *, int, const QString &text, int) {
        asked.append(text);
        return answers.isEmpty() ? int(QMessageBox::NoButton) : answers.takeFirst();
    };
    Open();
    window->Actions().Action("ActionReadAllCalendar")->trigger();
    const int whole = calendar->GetCount();
    ASSERT_TRUE(asked.isEmpty());
    // Every entry from the second on fails to read.
    sim->RefuseRequest(AgentRequest::ReadEntryCommon, QByteArray("\x00\x01", 2), 2, 0);
    answers = {QMessageBox::Retry};
    window->Actions().Action("ActionReadAllCalendar")->trigger();
    // Retry asks again for the same entry; the box closed without an answer
    // ends the read rather than asking for ever.
    ASSERT_EQ(asked.size(), 2) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(asked.at(0).startsWith(S("Error reading Calendar entry #")));
    EXPECT_EQ(asked.at(0), asked.at(1));
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(window->EventsModel()->rowCount(), ListableEntries());

    // Ignore passes over each failing entry; the read goes to its end.
    asked.clear();
    sim->RefuseRequest(AgentRequest::ReadEntryCommon, QByteArray("\x00\x01", 2), 2, 3);
    answers = {QMessageBox::Ignore, QMessageBox::Ignore, QMessageBox::Ignore};
    window->Actions().Action("ActionReadAllCalendar")->trigger();
    EXPECT_EQ(asked.size(), 3) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(window->EventsModel()->rowCount(), ListableEntries());
    EXPECT_EQ(calendar->GetCount(), whole) << "the copies of the entries passed over stay";
}

// "Read All" again over edits the window never wrote: each stays, with its
// change mark, and asks nothing; an entry the phone changed too is kept
// twice, and one message names it.
TEST_F(CalendarReadSimTest, ReadAllAgainKeepsTheUsersEditsAndNamesThoseKeptTwice)
{
    QList<std::pair<int, QString>> boxes;
    services.MessageBox = [&boxes](QWidget *, int icon, const QString &text, int) {
        boxes.append({icon, text});
        return int(QMessageBox::Ok);
    };
    Connect();
    Open();
    QAction *read = window->Actions().Action("ActionReadAllCalendar");
    read->trigger();
    ASSERT_GE(calendar->GetCount(), 3);
    const QString mine = calendar->GetEntry(0)->GetText();
    const QString both = calendar->GetEntry(1)->GetText();
    const QString theirs = calendar->GetEntry(2)->GetText();
    calendar->GetEntry(0)->SetText(mine + S("-L"));
    calendar->GetEntry(1)->SetText(both + S("-L"));
    sim->WithPhone([&](PhoneDescription &p) {
        for (SimCalendarEntry &e : p.calendar.entries)
            if (e.text == both || e.text == theirs)
                e.text += S("-P");
    });
    const int count = calendar->GetCount();

    boxes.clear();
    read->trigger();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(calendar->GetCount(), count + 1);
    const auto find = [this](const QString &text) {
        T7650CalendarBasicEntry *found = nullptr;
        for (int i = 0; i < calendar->GetCount(); ++i)
            if (calendar->GetEntry(i)->GetText() == text)
                found = calendar->GetEntry(i);
        return found;
    };
    ASSERT_NE(find(mine + S("-L")), nullptr);
    EXPECT_TRUE(find(mine + S("-L"))->GetChanged());
    EXPECT_EQ(find(mine), nullptr);
    ASSERT_NE(find(both + S("-L")), nullptr);
    EXPECT_TRUE(find(both + S("-L"))->GetChanged());
    ASSERT_NE(find(both + S("-P")), nullptr);
    EXPECT_FALSE(find(both + S("-P"))->GetChanged());
    ASSERT_NE(find(theirs + S("-P")), nullptr);
    EXPECT_EQ(find(theirs), nullptr);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].first, int(QMessageBox::Information));
    EXPECT_TRUE(boxes[0].second.contains(both + S("-L"))) << boxes[0].second.toStdString();
    EXPECT_FALSE(boxes[0].second.contains(mine)) << boxes[0].second.toStdString();
}
