// The sections whose windows are still to come: the names the section switch
// traces them by and the main-menu rows they already have. When a section's
// window lands, its library registers the section itself (as the phonebook
// does) and its entry here goes.

#include "shell/SectionRegistry.h"

#include "link/phone/Phone.h"
#include "services/calendar/Calendar.h"
#include "services/calendar/CalendarNodes.h"
#include "shell/SectionForms.h"
#include "shell/ShellHost.h"

#include <QtGlobal>

#include <utility>

namespace {

// What the current phone answers, false when it fails: a phone that fails
// one question leaves that row off rather than stopping the rest.
template <typename Question>
bool PhoneSays(Question question)
{
    try {
        return question();
    } catch (...) {
        return false;
    }
}

bool PhoneHas(IShellHost &host, TPhoneServiceRole role)
{
    IPhone *phone = host.Phone();
    return phone && PhoneSays([&] { return phone->HasService(role); });
}

// The usual trace names: the section's name, "- 1" for a new window.
TSectionTraceNames Traced(const char *section)
{
    const QString name = QString::fromLatin1(section);
    return {name, name + QStringLiteral(" - 1"), name + QStringLiteral(" - reused")};
}

TSectionRegistration Calendar()
{
    using R = TMenuRow;
    TSectionRegistration calendar;
    calendar.Key = nkCalendar;
    calendar.Trace = {QStringLiteral("Calendar"), QStringLiteral("Calendar - was another"),
                      QStringLiteral("Calendar - reused")};
    calendar.TraceView = [](const TSectionTarget &target) {
        const bool individual = target.Phone && CalendarEntryFilterOf(*target.Phone, target.Node) != cefAllEntries;
        return individual ? QStringLiteral("Calendar.filter: Individual") : QStringLiteral("Calendar.filter: cftAll");
    };
    calendar.MenuPlace = 20;
    calendar.Menu.Rows = {
        {.Kind = R::Submenu, .Name = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Calendar"), .EnabledRule = true},
        {.Name = "CalendarReadItem", .Menu = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Read from phone")},
        {.Name = "CalendarWriteItem", .Menu = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Write to phone")},
        {.Kind = R::Separator, .Menu = "CalendarMenu"},
        // Tagged with the kind of event each adds.
        {.Kind = R::Submenu, .Name = "CalendarAddItem", .Menu = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Add Event")},
        {.Name = "CalendarAddMeetingItem", .Menu = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Meeting"), .Tag = 1},
        {.Name = "CalendarAddMemoItem", .Menu = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Memo"), .Tag = 2},
        {.Name = "CalendarAddAnniversaryItem", .Menu = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Anniversary"), .Tag = 3},
        {.Name = "CalendarAddAppointmentItem", .Menu = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Appointment"), .Tag = 4},
        {.Name = "CalendarAddReminderItem", .Menu = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Reminder"), .Tag = 5},
        {.Name = "CalendarAddAllDayEventItem", .Menu = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "All Day Event"), .Tag = 6},
        {.Name = "CalendarAddTaskItem", .Menu = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Task"), .Tag = 7},
        {.Name = "CalendarDeleteSelectedItem", .Menu = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Delete selected Events")},
        {.Name = "CalendarDeleteAllItem", .Menu = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Delete all Events")},
        {.Kind = R::Separator, .Menu = "CalendarMenu"},
        {.Name = "CalendarFindItem", .Menu = "CalendarMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "Find ...")},
        {.Kind = R::Separator, .Menu = "CalendarMenu"},
        {.Name = "CalendarLoadFromFileItem", .Menu = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Load from file ...")},
        {.Name = "CalendarSaveToFileItem", .Menu = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Save to file ...")},
    };
    // Only the menu itself has a rule; its items wait for the window.
    calendar.Menu.IsCommandEnabled = [](const QByteArray &, const TMenuState &s, IShellHost &host) {
        return s.Phone && !s.WinCE && !s.Locked && PhoneHas(host, TPhoneServiceRole::Calendar);
    };
    return calendar;
}

TSectionRegistration TracedOnly(int key, const char *name)
{
    TSectionRegistration section;
    section.Key = key;
    section.Trace = Traced(name);
    return section;
}

} // namespace

std::vector<TSectionRegistration> ShellSectionTable()
{
    std::vector<TSectionRegistration> table;
    table.push_back(Calendar());
    table.push_back(TracedOnly(nkGallery, "Gallery"));
    table.push_back(TracedOnly(nkToDo, "ToDo"));
    table.push_back(TracedOnly(nkProfiles, "Profiles"));
    table.push_back(TracedOnly(nkApplications, "Apps"));
    return table;
}
