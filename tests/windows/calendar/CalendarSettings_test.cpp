/*
 * Checks how the calendar window's settings are read from the registry, corrected, written back
 * and handed to the global calendar options. Each test starts and ends with the options key
 * deleted, so a value it does not store itself counts as missing. Single values are stored as
 * text, past the saving code, which lets the tests plant ones the window would not write. The last
 * test leaves the registry aside and changes the global options, which it has to restore itself.
 */
#include "windows/calendar/CalendarSettings.h"

#include "options/OptionsModel.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

namespace {

const QString CalendarSettingsTestSection = QStringLiteral("Calendar");

class CalendarSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    // Deletes the whole options key, not just the calendar section. Run before a test it removes
    // what an earlier run left; run after, it keeps this test's values from the next one.
    static void Clear()
    {
        Zandrel::Registry registry;
        registry.DeleteKey(QString::fromLatin1(OptionsKey));
        registry.Flush();
    }
    // Writes one value as text, so that numbers out of range and words can be stored. A failed
    // ASSERT leaves only this function; the calling test goes on, marked as failed.
    static void Store(const char *name, const QString &value)
    {
        Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey));
        ini.WriteString(CalendarSettingsTestSection, QString::fromLatin1(name), value);
        ASSERT_TRUE(ini.UpdateFile());
    }
};

} // namespace

TEST_F(CalendarSettingsTest, MissingValuesTakeTheDefaults)
{
    // With nothing stored, the result has to equal a default-constructed structure in everything
    // its comparison covers.
    EXPECT_EQ(ReadCalendarWindowSettings(), TCalendarWindowSettings());
}

TEST_F(CalendarSettingsTest, ValuesTheWindowCannotUseAreSetBack)
{
    // Each case stores one text and names the field it should reach by a member pointer, so one
    // loop serves all the int fields. The cases sit on the limits: a PlannerScale of 70 is kept
    // while 71 falls back to 30, and 1 is kept while 0 falls back.
    const struct
    {
        const char *name;
        const char *stored;
        int TCalendarWindowSettings::*field;
        int loaded;
    } cases[] = {
        {"FilterLocation", "0", &TCalendarWindowSettings::FilterLocation, 3},
        {"FilterLocation", "2", &TCalendarWindowSettings::FilterLocation, 2},
        {"PlannerScale", "0", &TCalendarWindowSettings::PlannerScale, 30},
        {"PlannerScale", "71", &TCalendarWindowSettings::PlannerScale, 30},
        {"PlannerScale", "-5", &TCalendarWindowSettings::PlannerScale, 30},
        {"PlannerScale", "1", &TCalendarWindowSettings::PlannerScale, 1},
        {"PlannerScale", "70", &TCalendarWindowSettings::PlannerScale, 70},
        {"PlannerScale", "20", &TCalendarWindowSettings::PlannerScale, 20},
        {"CalGroupWidth", "0", &TCalendarWindowSettings::CalGroupWidth, 155},
        {"CalGroupWidth", "180", &TCalendarWindowSettings::CalGroupWidth, 180},
        {"ToDoHeight", "-1", &TCalendarWindowSettings::ToDoHeight, 200},
        {"ToDoHeight", "90", &TCalendarWindowSettings::ToDoHeight, 90},
        {"CurrentView", "3", &TCalendarWindowSettings::CurrentView, 0},
        {"CurrentView", "-1", &TCalendarWindowSettings::CurrentView, 0},
        {"CurrentView", "2", &TCalendarWindowSettings::CurrentView, 2},
        {"SortColumn", "not a number", &TCalendarWindowSettings::SortColumn, 5},
    };
    for (const auto &c : cases) {
        // Leaves the case's own value as the only one stored, so no earlier case can influence the
        // result.
        Clear();
        Store(c.name, QString::fromLatin1(c.stored));
        EXPECT_EQ(ReadCalendarWindowSettings().*c.field, c.loaded) << c.name << " " << c.stored;
    }
}

TEST_F(CalendarSettingsTest, ARoundTripWritesWhatItRead)
{
    TCalendarWindowSettings s;
    // The values have to be ones the reader accepts, or it would set them back and the comparison
    // would fail: PlannerScale 15 lies within 1 to 70, and CurrentView 2 is kept where 3 would
    // become 0.
    s.FilterLocation = 1;
    s.SubjectWidth = 210;
    s.DateWidth = 90;
    s.AlarmWidth = 80;
    s.RecurrenceWidth = 70;
    s.SortColumn = 4;
    s.SortDirection = 1;
    s.CurrentView = 2;
    s.PlannerView = 3;
    s.PlannerViewNote = true;
    s.PlannerScale = 15;
    s.CalGroupWidth = 170;
    s.ToDoHeight = 120;
    s.ShowPhotos = true;
    s.ShowAdvancedSubject = true;
    s.CalendarSummaryDayCount = 9;
    ASSERT_TRUE(SaveCalendarWindowSettings(s));
    const TCalendarWindowSettings read = ReadCalendarWindowSettings();
    EXPECT_EQ(read, s);

    // Saved again, the stored section is unchanged to the letter.
    const auto stored = [] {
        // Opened anew at each call, so the second list is read after the second save.
        const Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey));
        return ini.ReadSectionValues(CalendarSettingsTestSection);
    };
    const QStringList before = stored();
    ASSERT_TRUE(SaveCalendarWindowSettings(read));
    EXPECT_EQ(stored(), before);
    // One stored value for each of the sixteen fields set above; a setting added to or dropped
    // from the section changes this number.
    EXPECT_EQ(before.size(), 16);
}

TEST_F(CalendarSettingsTest, TheSharedValuesReachTheCalendarOptions)
{
    // The options are global, so they are copied here and put back on the last line. The checks
    // between are EXPECTs, which do not return early; an ASSERT that failed would skip the
    // restore.
    const TCalendarOptions saved = CalendarOptions;
    TCalendarWindowSettings s;
    s.PlannerScale = 10;
    s.PlannerViewNote = true;
    s.ShowPhotos = true;
    s.CalendarSummaryDayCount = 3;
    PutIntoCalendarOptions(s);
    EXPECT_EQ(CalendarOptions.PlannerScale, 10);
    EXPECT_TRUE(CalendarOptions.PlannerViewNote);
    EXPECT_TRUE(CalendarOptions.ShowPhotos);
    // Not set above, so this shows the default passing through.
    EXPECT_FALSE(CalendarOptions.ShowAdvancedSubject);
    EXPECT_EQ(CalendarOptions.CalendarSummaryDayCount, 3);
    CalendarOptions = saved;
}
