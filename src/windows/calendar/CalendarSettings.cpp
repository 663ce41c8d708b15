/*
 * Carries the calendar window's settings between a plain struct and one section of the registry.
 * Reading starts from a default-constructed struct, which supplies the fallback for missing and
 * for unusable values, so the defaults live in one place. Writing puts the struct back under the
 * same names, and a last function copies a few values into the program-wide options. A new setting
 * needs its line in both the reader and the writer.
 */
#include "windows/calendar/CalendarSettings.h"

#include "options/OptionsModel.h"
#include "platform/Registry.h"

namespace {

QString CalendarSettingsSection()
{
    return QString::fromLatin1(CalendarSection);
}

} // namespace

TCalendarWindowSettings ReadCalendarWindowSettings(const Zandrel::RegIniFile &ini)
{
    const QString section = CalendarSettingsSection();
    // Keeps the defaults untouched while s is filled, so a rejected value can be put back from
    // here.
    const TCalendarWindowSettings d;
    TCalendarWindowSettings s;
    auto integer = [&](const char *name, int fallback) {
        return ini.ReadInteger(section, QString::fromLatin1(name), fallback);
    };
    auto flag = [&](const char *name, bool fallback) { return ini.ReadBool(section, QString::fromLatin1(name), fallback); };

    s.FilterLocation = integer("FilterLocation", d.FilterLocation);
    // Only 0 is replaced, by the default 3; other bit patterns are kept as stored.
    if (s.FilterLocation == 0)
        s.FilterLocation = d.FilterLocation;
    s.SubjectWidth = integer("SubjectWidth", d.SubjectWidth);
    s.DateWidth = integer("DateWidth", d.DateWidth);
    s.AlarmWidth = integer("AlarmWidth", d.AlarmWidth);
    s.RecurrenceWidth = integer("RecurrenceWidth", d.RecurrenceWidth);
    s.SortColumn = integer("SortColumn", d.SortColumn);
    s.SortDirection = integer("SortDirection", d.SortDirection);
    s.CurrentView = integer("CurrentView", d.CurrentView);
    // Falls back to the default page instead of the nearest valid one: a stored 7 becomes 0, not
    // 2.
    if (s.CurrentView < 0 || s.CurrentView > 2)
        s.CurrentView = d.CurrentView;
    s.PlannerView = integer("PlannerView", d.PlannerView);
    s.PlannerViewNote = flag("PlannerViewNote", d.PlannerViewNote);
    s.PlannerScale = integer("PlannerScale", d.PlannerScale);
    // Both ends are allowed: 1 and 70 are kept, while 0 and 71 become 30.
    if (s.PlannerScale < 1 || s.PlannerScale > 70)
        s.PlannerScale = d.PlannerScale;
    s.CalGroupWidth = integer("CalGroupWidth", d.CalGroupWidth);
    // A width of zero or less would leave the month calendar no room, so 155 is used in its place.
    if (s.CalGroupWidth <= 0)
        s.CalGroupWidth = d.CalGroupWidth;
    s.ToDoHeight = integer("ToDoHeight", d.ToDoHeight);
    if (s.ToDoHeight <= 0)
        s.ToDoHeight = d.ToDoHeight;
    s.ShowPhotos = flag("ShowPhotos", d.ShowPhotos);
    s.ShowAdvancedSubject = flag("ShowAdvancedSubject", d.ShowAdvancedSubject);
    s.CalendarSummaryDayCount = integer("CalendarSummaryDayCount", d.CalendarSummaryDayCount);
    return s;
}

TCalendarWindowSettings ReadCalendarWindowSettings()
{
    // Opened read-only, as reading has no need of write access to the user's key.
    const Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    return ReadCalendarWindowSettings(ini);
}

void WriteCalendarWindowSettings(Zandrel::RegIniFile &ini, const TCalendarWindowSettings &s)
{
    const QString section = CalendarSettingsSection();
    auto integer = [&](const char *name, int value) { ini.WriteInteger(section, QString::fromLatin1(name), value); };
    auto flag = [&](const char *name, bool value) { ini.WriteBool(section, QString::fromLatin1(name), value); };
    integer("FilterLocation", s.FilterLocation);
    integer("SubjectWidth", s.SubjectWidth);
    integer("DateWidth", s.DateWidth);
    integer("AlarmWidth", s.AlarmWidth);
    integer("RecurrenceWidth", s.RecurrenceWidth);
    integer("SortColumn", s.SortColumn);
    integer("SortDirection", s.SortDirection);
    integer("CurrentView", s.CurrentView);
    integer("PlannerView", s.PlannerView);
    flag("PlannerViewNote", s.PlannerViewNote);
    integer("PlannerScale", s.PlannerScale);
    integer("CalGroupWidth", s.CalGroupWidth);
    integer("ToDoHeight", s.ToDoHeight);
    flag("ShowPhotos", s.ShowPhotos);
    flag("ShowAdvancedSubject", s.ShowAdvancedSubject);
    integer("CalendarSummaryDayCount", s.CalendarSummaryDayCount);
}

// Success is judged by UpdateFile alone, after all values have been handed to the ini object; the
// reason for a failure goes to error.
bool SaveCalendarWindowSettings(const TCalendarWindowSettings &settings, QString *error)
{
    Zandrel::RegIniFile ini(QString::fromLatin1(OptionsKey));
    WriteCalendarWindowSettings(ini, settings);
    return ini.UpdateFile(error);
}

// Copies just these five; widths, sorting, filter and views stay with the window. RefreshPlanner
// and its helpers read CalendarOptions, so a changed scale reaches the planner only after this
// call.
void PutIntoCalendarOptions(const TCalendarWindowSettings &settings)
{
    CalendarOptions.PlannerViewNote = settings.PlannerViewNote;
    CalendarOptions.PlannerScale = settings.PlannerScale;
    CalendarOptions.ShowPhotos = settings.ShowPhotos;
    CalendarOptions.ShowAdvancedSubject = settings.ShowAdvancedSubject;
    CalendarOptions.CalendarSummaryDayCount = settings.CalendarSummaryDayCount;
}
