/*
 * Checks who is told when an entry or its calendar changes. The fixture installs a recorder as the
 * program-wide receiver, and the tests compare its Log, a list of the words "entry" and "calendar"
 * in the order they arrived. Creating an entry already reports, so tests clear the log after the
 * setup and before the step they examine.
 */
#include "CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace CalendarTest;

namespace {

// The receiver is a global pointer to a member of this fixture. TearDown has to reset it, or it
// would point to a destroyed recorder once the test is over.
class CalendarEvents : public testing::Test
{
protected:
    void SetUp() override { SetCalendarEvents(&Events); }
    void TearDown() override { SetCalendarEvents(nullptr); }

    TRecordingEvents Events;
};

TEST_F(CalendarEvents, ANewEntryStartsChangedAndSaysSo)
{
    auto calendar = MakeCalendar(S60.Model);
    auto entry = calendar->CreateEntryByType(1);
    EXPECT_TRUE(entry->GetChanged());
    EXPECT_EQ(Events.Log, QStringList{"entry"});

    Events.Log.clear();
    // Silencing stops the report but not the mark: the second entry is changed as well.
    calendar->DisableControls();
    auto quiet = calendar->CreateEntryByType(2);
    EXPECT_TRUE(quiet->GetChanged());
    EXPECT_TRUE(Events.Log.isEmpty());
}

// The setters take a to-do because it offers the common ones and its own, such as SetDueDate.
struct SetterCase
{
    const char *Name;
    std::function<void(T7650CalendarToDo &)> Set;
};

TEST_F(CalendarEvents, ASetterReportsOnlyARealChange)
{
    const SetterCase cases[] = {
        {"ID", [](T7650CalendarToDo &e) { e.SetID(7); }},
        {"StrUid", [](T7650CalendarToDo &e) { e.SetStrUid("uid"); }},
        {"LastModifiedDate", [](T7650CalendarToDo &e) { e.SetLastModifiedDate(45000.5); }},
        {"Storage", [](T7650CalendarToDo &e) { e.SetStorage(1); }},
        {"Text", [](T7650CalendarToDo &e) { e.SetText(QStringLiteral("x")); }},
        {"EntryType", [](T7650CalendarToDo &e) { e.SetEntryType(3); }},
        {"Priority", [](T7650CalendarToDo &e) { e.SetPriority(2); }},
        {"IsDated", [](T7650CalendarToDo &e) { e.SetIsDated(true); }},
        {"DueDate", [](T7650CalendarToDo &e) { e.SetDueDate(At(2024, 5, 5)); }},
        {"CrossedOut", [](T7650CalendarToDo &e) { e.SetCrossedOut(true); }},
        {"CrossedOutDate", [](T7650CalendarToDo &e) { e.SetCrossedOutDate(At(2024, 5, 5)); }},
        {"AlarmFields", [](T7650CalendarToDo &e) { e.SetAlarmFields(2, 0.25); }},
    };
    auto calendar = MakeCalendar(S60.Model);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        T7650CalendarToDo entry(calendar.get());
        entry.SetChanged(false);
        // Clearing comes after SetChanged(false), because that call reports as well.
        Events.Log.clear();
        c.Set(entry);
        EXPECT_TRUE(entry.GetChanged());
        EXPECT_FALSE(Events.Log.isEmpty());
        // The number of reports is left open, as one setter may change several fields. Each of
        // them must be "entry", though, never "calendar".
        EXPECT_EQ(Events.Log.count(QStringLiteral("entry")), Events.Log.size());

        entry.SetChanged(false);
        Events.Log.clear();
        c.Set(entry);
        EXPECT_FALSE(entry.GetChanged()) << "the same value again is no change";
        EXPECT_TRUE(Events.Log.isEmpty());
    }
}

TEST_F(CalendarEvents, SetChangedReportsTheEntryThenTheCalendar)
{
    auto calendar = MakeCalendar(UIQ3.Model);
    T7650CalendarAppointment entry(calendar.get());
    Events.Log.clear();
    entry.SetChanged(false);
    // Only SetChanged tells the calendar too; the value setters above report just the entry.
    EXPECT_EQ(Events.Log, (QStringList{"entry", "calendar"}));
    EXPECT_FALSE(entry.GetChanged());
}

TEST_F(CalendarEvents, NothingIsReportedWhileControlsAreDisabled)
{
    auto calendar = MakeCalendar(S60.Model);
    T7650CalendarAppointment entry(calendar.get());
    entry.SetChanged(false);
    Events.Log.clear();

    calendar->DisableControls();
    EXPECT_FALSE(calendar->ControlsEnabled());
    entry.SetText(QStringLiteral("quiet"));
    entry.SetChanged(true);
    // Leaves the mark off, so the mark found further down must come from MarkChanged.
    entry.SetChanged(false);
    entry.MarkChanged();
    calendar->NotifyCalendarChanged();
    EXPECT_TRUE(entry.GetChanged()) << "the change itself is kept";
    EXPECT_TRUE(Events.Log.isEmpty());

    calendar->EnableControls();
    entry.SetText(QStringLiteral("heard"));
    // Just one report: those held back while disabled are dropped, not sent later.
    EXPECT_EQ(Events.Log, QStringList{"entry"});
}

TEST_F(CalendarEvents, ReportsGoWhereverTheyAreSent)
{
    auto calendar = MakeCalendar(S60.Model);
    T7650CalendarAppointment entry(calendar.get());
    Events.Log.clear();

    // An entry's own handler replaces the program-wide one.
    int own = 0;
    // The handler belongs to this entry alone, and the program-wide log stays empty while it is
    // set.
    entry.OnChange = [&own](T7650CalendarBasicEntry *) { ++own; };
    entry.SetID(3);
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(Events.Log.isEmpty());

    // A cleared handler, an entry without a calendar and a program without
    // an events instance report to no one.
    entry.OnChange = nullptr;
    // Clearing the handler does not bring the program-wide receiver back; the entry is simply
    // silent, but still marked.
    entry.SetID(4);
    EXPECT_TRUE(entry.GetChanged());
    // Without a calendar the setters must still work, with nobody to tell.
    T7650CalendarAppointment orphan(nullptr);
    orphan.SetText(QStringLiteral("x"));
    orphan.SetChanged(false);
    EXPECT_TRUE(Events.Log.isEmpty());

    SetCalendarEvents(nullptr);
    // Created after the receiver is gone, so construction too has to cope with a null instance.
    T7650CalendarAppointment unheard(calendar.get());
    unheard.SetText(QStringLiteral("x"));
    unheard.SetChanged(false);
    EXPECT_TRUE(Events.Log.isEmpty());
    EXPECT_EQ(GetCalendarEvents(), nullptr);
}

} // namespace
