// Entries copied from the calendar window of one simulated phone to
// another known phone, end to end: the first phone's calendar read over the
// simulated agent, the copies landing in the second phone's calendar.

#include "CalendarWindowFixture.h"

#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/CalendarTransfer.h"

#include <QAction>
#include <QTreeView>

namespace {

// The list borrows its phones: the fixture owns them and must keep them alive while the window can
// still ask for one. An index below 0 or at Count() and above gives null, so with two phones
// GetPhone(2) does not read past the vector.
class TSimCopyPhones : public IPhoneList
{
public:
    int Count() const override { return int(List.size()); }
    IPhone *GetPhone(int index) const override { return index >= 0 && index < Count() ? List[size_t(index)] : nullptr; }
    std::vector<IPhone *> List;
};

// Answers the question for the target phone with the one given at construction and declines every
// other question, so the copy and move actions run to their end without a modal dialog waiting for
// a user.
class TSimCopyDialogs final : public ICalendarFileDialogs
{
public:
    explicit TSimCopyDialogs(IPhone *target) : Target(target) {}
    QString OpenFileName(const QString &, const QString &, int *) override { return {}; }
    QString SaveFileName(const QString &, const QString &) override { return {}; }
    bool Confirm(const QString &) override { return false; }
    void ShowError(const QString &) override {}
    IPhone *SelectTargetPhone(const IPhoneList &, IPhone *, int) override { return Target; }
    bool AskBirthdayAlarm(TBirthdayAlarm *) override { return false; }

private:
    IPhone *Target;
};

class CalendarCopySimTest : public CalendarWindowFixture
{
protected:
    // The order matters. The dialogs factory goes first because it holds a raw pointer to the
    // second phone. That phone outlives the base class's teardown, since the services still refer
    // to it through the known list. The simulators stop only after it is gone, and the data
    // folders are removed last, when no phone is left to write to them.
    void TearDown() override
    {
        CalendarDialogsFactory() = {};
        for (TSymbianPhone *phone : {phones.phone_.get(), second.get()}) {
            if (phone)
                phone->System().StopKeepAlive();
        }
        CalendarWindowFixture::TearDown();
        second.reset();
        for (auto &sim : sims)
            sim->Stop();
        for (const QString &imei : imeis)
            QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
    }

    // A connected phone of the description, its calendar not read yet.
    std::unique_ptr<TSymbianPhone> Connect(const char *description)
    {
        auto sim = std::make_unique<PhoneSim>(
            PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR) + QLatin1Char('/') + QLatin1String(description)));
        // These are EXPECT checks because an ASSERT macro needs a function that returns void, and
        // this one returns the phone.
        EXPECT_TRUE(sim->Start()) << sim->LastError().toStdString();
        auto link = std::make_unique<TComReader>();
        EXPECT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        // The IMEI is read before the link is handed over, as the local pointer is null after
        // release(). It names the data folder, which is emptied here so that a cache left by an
        // earlier run cannot mix with this one, and again in TearDown.
        const QString imei = link->GetIMEI();
        imeis.append(imei);
        QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
        auto phone = std::make_unique<TSymbianPhone>();
        phone->Attach(link.release());
        phone->System().StopKeepAlive();
        // The simulator moves into the fixture because it has to serve the phone's link long after
        // this function returns.
        sims.push_back(std::move(sim));
        return phone;
    }

    // The window shows the first phone's calendar, read from it; the
    // second phone is the only other one known and the copies' target.
    void OpenOn(const char *shown, const char *target)
    {
        phones.phone_ = Connect(shown);
        second = Connect(target);
        ASSERT_TRUE(phones.phone_->IsConnected() && second->IsConnected());
        // Its cache was read, as the program reads a connected phone's.
        second->SetDataLoaded();
        calendar = PhoneCalendar(*phones.phone_);
        known.List = {phones.phone_.get(), second.get()};
        services.Phones = &known;
        IPhone *to = second.get();
        // The lambda captures the phone pointer by value and makes a new dialogs object at each
        // call. It is installed before Open(), so the window cannot meet the real dialogs at any
        // point.
        CalendarDialogsFactory() = [to](IShellHost &, QWidget *) { return std::make_unique<TSimCopyDialogs>(to); };
        Open();
        // Until this action runs, the first phone's calendar has not been read; the tests may look
        // up its entries only after it.
        window->Actions().Action("ActionReadAllCalendar")->trigger();
    }

    // Finds the entry by its text, so the text has to be in the shown calendar. The old selection
    // is cleared first because the Select flag only adds, and the Rows flag widens the index in
    // column 0 to the whole row.
    void SelectOnly(const QString &text)
    {
        T7650CalendarBasicEntry *entry = calendar->FindByText(text);
        ASSERT_NE(entry, nullptr) << text.toStdString();
        QItemSelectionModel *selection = EventList()->selectionModel();
        selection->clearSelection();
        selection->select(window->EventsModel()->index(window->EventsModel()->RowOf(entry), 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The target's calendar as its cache keeps it once the phone is saved.
    std::unique_ptr<TSymbianCalendar> SavedTargetCalendar()
    {
        // Saving and then loading into a separate calendar checks what the disk keeps, not what
        // the phone object still holds in memory.
        EXPECT_TRUE(second->SaveToDisk(true));
        auto stored = std::make_unique<TSymbianCalendar>();
        // The model number comes before the flags that are updated from it, and both come before
        // the load, so the stored data is read for the same model that saved it.
        stored->ModelNumber = second->GetModelNumber();
        stored->UpdateModelFlags();
        stored->LoadFromDisk(PhoneDataFolder::PathOf(second->GetIMEI()), kAllEntryTypes, true);
        return stored;
    }

    // Declared before the second phone: members are destroyed in reverse order, so the phone goes
    // before its simulator even without TearDown.
    std::vector<std::unique_ptr<PhoneSim>> sims;
    QStringList imeis;
    std::unique_ptr<TSymbianPhone> second;
    TSimCopyPhones known;
};

} // namespace

TEST_F(CalendarCopySimTest, ThreeEntriesCopiedLandInTheOtherPhoneWithoutIdentity)
{
    OpenOn("calendar-s60.json", "calendar-uiq3.json");
    ASSERT_GE(window->ListRowCount(), 3);

    // The IDs are noted before the copy and compared as a list at the end, so a lost, added,
    // renumbered or reordered source entry would show.
    QList<qint32> idsBefore;
    for (int i = 0; i < calendar->GetCount(); ++i)
        idsBefore.append(calendar->GetEntry(i)->GetID());
    QItemSelectionModel *selection = EventList()->selectionModel();
    selection->clearSelection();
    QStringList copied;
    for (int row = 0; row < 3; ++row) {
        // Each pass adds a row without clearing, so rows 0, 1 and 2 are selected together after
        // the loop.
        selection->select(window->EventsModel()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        copied.append(window->EventsModel()->EntryAt(row)->GetText());
    }
    window->Actions().Action("ActionCopyToPhone")->trigger();

    TSymbianCalendar *theirs = PhoneCalendar(*second);
    // The target's calendar was never read from its simulator, so the three entries found are the
    // copies alone.
    ASSERT_EQ(theirs->GetCount(), 3);
    for (int i = 0; i < theirs->GetCount(); ++i) {
        EXPECT_EQ(theirs->GetEntry(i)->GetID(), 0);
        EXPECT_TRUE(theirs->GetEntry(i)->GetStrUid().isEmpty());
        EXPECT_TRUE(copied.contains(theirs->GetEntry(i)->GetText()));
    }
    QList<qint32> idsAfter;
    for (int i = 0; i < calendar->GetCount(); ++i) {
        idsAfter.append(calendar->GetEntry(i)->GetID());
        EXPECT_FALSE(calendar->GetEntry(i)->Deleted);
    }
    EXPECT_EQ(idsAfter, idsBefore);
}

// A UIQ 3 reminder copied to a Series 60 phone, which has no reminders,
// becomes a meeting at the reminder's moment with the reminder's alarm; a
// second copy finds it there; a move deletes the source once copied.
TEST_F(CalendarCopySimTest, AReminderCopiedToASeries60PhoneKeepsItsMoment)
{
    OpenOn("calendar-uiq3.json", "calendar-s60.json");
    SelectOnly(QStringLiteral("Take the pills"));
    window->Actions().Action("ActionCopyToPhone")->trigger();
    // The selection still holds the reminder, as a copy leaves its source in place. The second run
    // must find the first copy and add nothing, which the count of 1 below confirms.
    window->Actions().Action("ActionCopyToPhone")->trigger();
    SelectOnly(QStringLiteral("Parking ticket"));
    window->Actions().Action("ActionMoveToPhone")->trigger();
    const T7650CalendarBasicEntry *moved = calendar->FindByText(QStringLiteral("Parking ticket"));
    const T7650CalendarBasicEntry *copied = calendar->FindByText(QStringLiteral("Take the pills"));
    ASSERT_TRUE(moved && copied);
    // A move marks its source as deleted and keeps the object in the calendar, which is why
    // FindByText still finds it.
    EXPECT_TRUE(moved->Deleted);
    EXPECT_FALSE(copied->Deleted);

    const std::unique_ptr<TSymbianCalendar> stored = SavedTargetCalendar();
    struct Expected
    {
        const char *Text;
        QDateTime Start;
        bool HasAlarm;
    };
    // Each start serves as the expected end too, and as the alarm time where there is an alarm:
    // "Take the pills" must start, end and ring at 8:00 on 8 May 2007, while "Parking ticket" has
    // no alarm and its alarm time is not looked at.
    const Expected expected[] = {
        {"Take the pills", QDateTime(QDate(2007, 5, 8), QTime(8, 0)), true},
        {"Parking ticket", QDateTime(QDate(2007, 5, 11), QTime(17, 0)), false},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.Text);
        int copies = 0;
        // The entries are counted because FindByText gives back a single entry and would hide a
        // duplicate.
        for (int i = 0; i < stored->GetCount(); ++i)
            copies += stored->GetEntry(i)->GetText() == QLatin1String(e.Text) ? 1 : 0;
        EXPECT_EQ(copies, 1);
        T7650CalendarBasicEntry *copy = stored->FindByText(QString::fromLatin1(e.Text));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetEntryType(), 1);
        EXPECT_EQ(copy->GetEntryKind(), cekMeeting);
        EXPECT_EQ(DecodeDateTime(copy->GetStartDate()), e.Start);
        EXPECT_EQ(DecodeDateTime(copy->GetEndDate()), e.Start);
        EXPECT_EQ(copy->GetHasAlarm(), e.HasAlarm);
        if (e.HasAlarm) {
            EXPECT_EQ(DecodeDateTime(copy->GetAlarmDateTime()), e.Start);
        }
    }
}
