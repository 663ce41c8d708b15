#include "windows/calendar/CalendarMainMenu.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/CalendarNodes.h"
#include "options/OptionsModel.h"
#include "services/calendar/CalendarProgressTexts.h"
#include "shell/SectionForms.h"
#include "shell/SectionSwitch.h"
#include "shell/ShellHost.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarActionRules.h"
#include "windows/calendar/CalendarDataEvents.h"
#include "windows/calendar/CalendarDropSection.h"
#include "windows/calendar/CalendarEntryCommands.h"
#include "windows/calendar/CalendarFind.h"
#include "windows/calendar/CalendarTransfer.h"
#include "windows/calendaredit/EntryDispatch.h"

#include <QAction>
#include <QMessageBox>
#include <QMenu>
#include <QtGlobal>

namespace {

// The phone's answer, false when it fails: a phone that fails one question
// leaves that row off rather than stopping the rest.
template <typename Question>
bool CalendarPhoneSays(Question question)
{
    try {
        return question();
    } catch (...) {
        return false;
    }
}

int ModelOf(const IPhone &phone)
{
    try {
        return phone.GetModelNumber();
    } catch (...) {
        return 0;
    }
}

// The calendar window while it is the active section window.
const ICalendarMenuWindow *ShownCalendarWindow(IShellHost &host)
{
    return dynamic_cast<const ICalendarMenuWindow *>(host.ActiveSectionForm());
}

// The Calendar menu's default item for the window's filter: unlike the
// window's own menus, Task is one, and the UIQ anniversary is not.
QByteArray MenuDefaultForFilter(bool nokia, int filter)
{
    if (nokia) {
        switch (filter) {
        case cekMeeting:
        case cefAllEntries:
        case cefDeletedEntries:
            return "CalendarAddMeetingItem";
        case cekMemo:
            return "CalendarAddMemoItem";
        case cekAnniversary:
            return "CalendarAddAnniversaryItem";
        case cekTask:
            return "CalendarAddTaskItem";
        default:
            return {};
        }
    }
    switch (filter) {
    case cekAppointment:
    case cefAllEntries:
    case cefDeletedEntries:
        return "CalendarAddAppointmentItem";
    case cekReminder:
        return "CalendarAddReminderItem";
    case cekAllDayEvent:
        return "CalendarAddAllDayEventItem";
    default:
        return {};
    }
}

// The default item of the Calendar menu: the window's filter's while the
// window shows, else the family's first.
QByteArray DefaultMenuItem(IShellHost &host)
{
    IPhone *phone = host.Phone();
    if (!phone)
        return {};
    const bool nokia = IsNokiaCalendarFamily(CalendarFamilyOf(ModelOf(*phone)));
    if (const ICalendarMenuWindow *window = ShownCalendarWindow(host))
        return MenuDefaultForFilter(nokia, window->EntryFilter());
    return nokia ? QByteArray("CalendarAddMeetingItem") : QByteArray("CalendarAddAppointmentItem");
}

TCalendarForm *ActiveCalendarForm(IShellHost &host)
{
    return qobject_cast<TCalendarForm *>(host.ActiveSectionForm());
}

// Runs the calendar window's own command while the window is the active
// section window; false when it is not, for the item to run its routine.
bool RunInCalendarWindow(IShellHost &host, TCalendarMenuCommand command)
{
    auto *window = dynamic_cast<ICalendarMenuWindow *>(host.ActiveSectionForm());
    if (!window)
        return false;
    window->Run(command);
    return true;
}

// The window's command is enabled while the window shows; `otherwise` when
// it does not.
bool CalendarWindowAllows(IShellHost &host, TCalendarMenuCommand command, bool otherwise)
{
    const ICalendarMenuWindow *window = ShownCalendarWindow(host);
    return window ? window->Allows(command) : otherwise;
}

void ReadCalendarItemClick(IShellHost &host)
{
    if (!RunInCalendarWindow(host, TCalendarMenuCommand::ReadAll))
        ReadPhoneCalendar(host.Phone(), host.EntryCallbacks(CalendarEntryTexts()));
}

void WriteCalendarItemClick(IShellHost &host)
{
    if (!RunInCalendarWindow(host, TCalendarMenuCommand::WriteAll))
        WritePhoneCalendar(host.Phone());
}

void DeleteAllCalendarItemClick(IShellHost &host)
{
    if (RunInCalendarWindow(host, TCalendarMenuCommand::DeleteAll))
        return;
    DeleteAllCalendarEntries(host.Phone(), [&host](const QString &text) {
        return host.ShowMessageBox(QMessageBox::Question, text, int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton)
               == QMessageBox::Yes;
    });
}

// Any phone's calendar, shown or not; the window follows what came.
void LoadCalendarItemClick(IShellHost &host)
{
    IPhone *phone = host.Phone();
    TCalendarForm *window = ActiveCalendarForm(host);
    const std::unique_ptr<ICalendarFileDialogs> dialogs = MakeCalendarDialogs(host, host.ActiveSectionForm());
    LoadCalendarFile(phone, *dialogs, CalendarOptions.LoadNewRecords);
    if (window && window->EntryPhone() == phone) {
        window->RefillList();
        window->RefreshPlannerNow();
        window->RefreshStates();
    }
}

void SaveCalendarItemClick(IShellHost &host)
{
    const std::unique_ptr<ICalendarFileDialogs> dialogs = MakeCalendarDialogs(host, host.ActiveSectionForm());
    SaveCalendarFile(host.Phone(), *dialogs);
}

bool Always(const TMenuState &, IShellHost &)
{
    return true;
}

bool Never(const TMenuState &, IShellHost &)
{
    return false;
}

// An "Add Event" item: it adds an entry of its kind, once an editor for
// that kind is there, and shows for the phones whose family has the kind.
TSectionMenuRow CalendarAddRow(const char *name, const char *caption, int tag)
{
    const int kind = tag - 1;
    return {.Row = {.Name = name, .Parent = "CalendarAddItem", .Caption = caption, .Tag = tag},
            .Run = [kind](IShellHost &host) { AddCalendarEntry(host.Phone(), kind); },
            .Enabled = [kind](const TMenuState &, IShellHost &) { return HasEntryEditor(kind); },
            .Visible = [name = QByteArray(name)](const TMenuState &, IShellHost &host) {
                IPhone *phone = host.Phone();
                return phone && CalendarMenuAddItems(ModelOf(*phone)).contains(name);
            }};
}

} // namespace

QList<QByteArray> CalendarMenuAddItems(int model)
{
    if (CalendarPhoneSays([model] { return UsesNewCalendarCommands(model); }))
        return {"CalendarAddMeetingItem", "CalendarAddMemoItem", "CalendarAddAnniversaryItem", "CalendarAddTaskItem"};
    if (IsNokiaCalendarFamily(CalendarFamilyOf(model)))
        return {"CalendarAddMeetingItem", "CalendarAddMemoItem", "CalendarAddAnniversaryItem"};
    return {"CalendarAddAppointmentItem", "CalendarAddReminderItem", "CalendarAddAllDayEventItem"};
}

TSectionRegistration CalendarSectionRegistration()
{
    using R = TActionRow;
    TSectionRegistration calendar;
    calendar.Key = nkCalendar;
    calendar.Trace = {QStringLiteral("Calendar"), QStringLiteral("Calendar - was another"),
                      QStringLiteral("Calendar - reused")};
    calendar.TraceView = [](const TSectionTarget &target) {
        const bool individual = target.Phone && CalendarEntryFilterOf(*target.Phone, target.Node) != cefAllEntries;
        return individual ? QStringLiteral("Calendar.filter: Individual") : QStringLiteral("Calendar.filter: cftAll");
    };
    calendar.MenuPlace = 20;
    calendar.NodeView = CalendarNodeView;
    calendar.Drops = CalendarTreeDrops();
    // The captions keep the main menu's translation context, where the
    // language files have them.
    calendar.Menu.Rows = {
        {.Row = {.Placement = R::MenuBarMenu, .Name = "CalendarMenu",
                 .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Calendar")},
         .Enabled =
             [](const TMenuState &s, IShellHost &host) {
                 IPhone *phone = host.Phone();
                 return s.Phone && !s.WinCE && !s.Locked && phone &&
                        CalendarPhoneSays([&] { return phone->HasService(TPhoneServiceRole::Calendar); });
             }},
        {.Row = {.Name = "CalendarReadItem", .Parent = "CalendarMenu",
                 .Caption = QT_TRANSLATE_NOOP("TMainForm", "Read from phone")},
         .Run = ReadCalendarItemClick,
         .Enabled = [](const TMenuState &s, IShellHost &) { return s.Phone && s.Connected; }},
        // The calendar is read from the phone but never written to it.
        {.Row = {.Name = "CalendarWriteItem", .Parent = "CalendarMenu",
                 .Caption = QT_TRANSLATE_NOOP("TMainForm", "Write to phone")},
         .Run = WriteCalendarItemClick,
         .Enabled = Never},
        {.Row = {.Placement = R::Separator, .Parent = "CalendarMenu"}},
        // Tagged with the kind of event each adds, one more than the kind.
        {.Row = {.Placement = R::Menu, .Name = "CalendarAddItem", .Parent = "CalendarMenu",
                 .Caption = QT_TRANSLATE_NOOP("TMainForm", "Add Event")},
         .Enabled = [](const TMenuState &s, IShellHost &) { return s.Phone; }},
        CalendarAddRow("CalendarAddMeetingItem", QT_TRANSLATE_NOOP("TMainForm", "Meeting"), 1),
        CalendarAddRow("CalendarAddMemoItem", QT_TRANSLATE_NOOP("TMainForm", "Memo"), 2),
        CalendarAddRow("CalendarAddAnniversaryItem", QT_TRANSLATE_NOOP("TMainForm", "Anniversary"), 3),
        CalendarAddRow("CalendarAddAppointmentItem", QT_TRANSLATE_NOOP("TMainForm", "Appointment"), 4),
        CalendarAddRow("CalendarAddReminderItem", QT_TRANSLATE_NOOP("TMainForm", "Reminder"), 5),
        CalendarAddRow("CalendarAddAllDayEventItem", QT_TRANSLATE_NOOP("TMainForm", "All Day Event"), 6),
        CalendarAddRow("CalendarAddTaskItem", QT_TRANSLATE_NOOP("TMainForm", "Task"), 7),
        // Only what the window has selected, so only while it shows.
        {.Row = {.Name = "CalendarDeleteSelectedItem", .Parent = "CalendarMenu",
                 .Caption = QT_TRANSLATE_NOOP("TMainForm", "Delete selected Events")},
         .Run = [](IShellHost &host) { RunInCalendarWindow(host, TCalendarMenuCommand::DeleteSelected); },
         .Enabled = [](const TMenuState &, IShellHost &host) {
             return CalendarWindowAllows(host, TCalendarMenuCommand::DeleteSelected, false);
         }},
        {.Row = {.Name = "CalendarDeleteAllItem", .Parent = "CalendarMenu",
                 .Caption = QT_TRANSLATE_NOOP("TMainForm", "Delete all Events")},
         .Run = DeleteAllCalendarItemClick,
         .Enabled = [](const TMenuState &, IShellHost &host) {
             return CalendarWindowAllows(host, TCalendarMenuCommand::DeleteAll, true);
         }},
        {.Row = {.Placement = R::Separator, .Parent = "CalendarMenu"}},
        // Its first search brings up the calendar when another section shows.
        {.Row = {.Name = "CalendarFindItem", .Parent = "CalendarMenu",
                 .Caption = QT_TRANSLATE_NOOP("TMainForm", "Find...")},
         .Run = ShowCalendarFindWindow},
        {.Row = {.Placement = R::Separator, .Parent = "CalendarMenu"}},
        {.Row = {.Name = "CalendarLoadFromFileItem", .Parent = "CalendarMenu",
                 .Caption = QT_TRANSLATE_NOOP("TMainForm", "Load from file...")},
         .Run = LoadCalendarItemClick,
         .Enabled = Always},
        {.Row = {.Name = "CalendarSaveToFileItem", .Parent = "CalendarMenu",
                 .Caption = QT_TRANSLATE_NOOP("TMainForm", "Save to file...")},
         .Run = SaveCalendarItemClick,
         .Enabled = Always},
    };
    // The default add item is painted bold, as in the window's own menus.
    calendar.Menu.Refresh = [](IShellHost &host, const std::function<QMenu *(const char *name)> &menu) {
        QMenu *add = menu("CalendarAddItem");
        if (!add)
            return;
        const QByteArray chosen = DefaultMenuItem(host);
        for (QAction *item : add->actions()) {
            QFont font = item->font();
            font.setBold(!chosen.isEmpty() && item->objectName().toLatin1() == chosen);
            item->setFont(font);
        }
    };
    return calendar;
}

void RegisterCalendarWindow()
{
    InstallCalendarWindowEvents(nullptr);
    RegisterSectionWindow(nkCalendar, [](IShellHost &host, QWidget *parent) -> QWidget * {
        InstallCalendarWindowEvents(&host);
        return new TCalendarForm(host, parent);
    });
    RegisterSection(CalendarSectionRegistration());
    RegisterCalendarEntryDispatch();
}
