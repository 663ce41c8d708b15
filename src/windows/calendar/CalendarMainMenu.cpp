#include "windows/calendar/CalendarMainMenu.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "services/calendar/CalendarEntry.h"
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
#include <QHash>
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

// The window's command behind each item that the window runs while it is
// the active section window.
const QHash<QByteArray, QByteArray> &CalendarMenuCommands()
{
    static const QHash<QByteArray, QByteArray> commands{
        {"CalendarReadItem", "ActionReadAllCalendar"},
        {"CalendarWriteItem", "ActionWriteAllCalendar"},
        {"CalendarDeleteSelectedItem", "ActionDeleteEvents"},
        {"CalendarDeleteAllItem", "ActionDeleteAllEvents"},
    };
    return commands;
}

TCalendarForm *ActiveCalendarForm(IShellHost &host)
{
    return qobject_cast<TCalendarForm *>(host.ActiveSectionForm());
}

void RunCalendarMenuCommand(const QByteArray &name, IShellHost &host)
{
    TCalendarForm *window = ActiveCalendarForm(host);
    if (window && CalendarMenuCommands().contains(name)) {
        if (QAction *action = window->Actions().Action(CalendarMenuCommands().value(name)))
            action->trigger();
        return;
    }
    IPhone *phone = host.Phone();
    if (name == "CalendarReadItem") {
        ReadPhoneCalendar(phone, host.EntryCallbacks(CalendarEntryTexts()));
    } else if (name == "CalendarWriteItem") {
        WritePhoneCalendar(phone);
    } else if (name == "CalendarDeleteAllItem") {
        DeleteAllCalendarEntries(phone, [&host](const QString &text) {
            return host.ShowMessageBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
                   QMessageBox::Yes;
        });
    } else if (name == "CalendarLoadFromFileItem" || name == "CalendarSaveToFileItem") {
        // Any phone's calendar, shown or not; the window follows what came.
        const std::unique_ptr<ICalendarFileDialogs> dialogs = MakeCalendarDialogs(host, host.ActiveSectionForm());
        if (name == "CalendarSaveToFileItem") {
            SaveCalendarFile(phone, *dialogs);
        } else {
            LoadCalendarFile(phone, *dialogs, CalendarOptions.LoadNewRecords);
            if (window && window->EntryPhone() == phone) {
                window->RefillList();
                window->RefreshPlannerNow();
                window->RefreshStates();
            }
        }
    } else if (name == "CalendarFindItem") {
        // Its first search brings up the calendar when another section shows.
        ShowCalendarFindWindow(host);
    }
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
        {.Placement = R::MenuBarMenu, .Name = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "&Calendar"), .EnabledRule = true},
        {.Name = "CalendarReadItem", .Parent = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Read from phone"), .EnabledRule = true},
        {.Name = "CalendarWriteItem", .Parent = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Write to phone"), .EnabledRule = true},
        {.Placement = R::Separator, .Parent = "CalendarMenu"},
        // Tagged with the kind of event each adds.
        {.Placement = R::Menu, .Name = "CalendarAddItem", .Parent = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Add Event"), .EnabledRule = true},
        {.Name = "CalendarAddMeetingItem", .Parent = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Meeting"), .Tag = 1, .VisibleRule = true},
        {.Name = "CalendarAddMemoItem", .Parent = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Memo"), .Tag = 2, .VisibleRule = true},
        {.Name = "CalendarAddAnniversaryItem", .Parent = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Anniversary"), .Tag = 3, .VisibleRule = true},
        {.Name = "CalendarAddAppointmentItem", .Parent = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Appointment"), .Tag = 4, .VisibleRule = true},
        {.Name = "CalendarAddReminderItem", .Parent = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Reminder"), .Tag = 5, .VisibleRule = true},
        {.Name = "CalendarAddAllDayEventItem", .Parent = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "All Day Event"), .Tag = 6, .VisibleRule = true},
        {.Name = "CalendarAddTaskItem", .Parent = "CalendarAddItem",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Task"), .Tag = 7, .VisibleRule = true},
        {.Name = "CalendarDeleteSelectedItem", .Parent = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Delete selected Events"), .EnabledRule = true},
        {.Name = "CalendarDeleteAllItem", .Parent = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Delete all Events"), .EnabledRule = true},
        {.Placement = R::Separator, .Parent = "CalendarMenu"},
        {.Name = "CalendarFindItem", .Parent = "CalendarMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "Find...")},
        {.Placement = R::Separator, .Parent = "CalendarMenu"},
        {.Name = "CalendarLoadFromFileItem", .Parent = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Load from file..."), .EnabledRule = true},
        {.Name = "CalendarSaveToFileItem", .Parent = "CalendarMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Save to file..."), .EnabledRule = true},
    };
    // An "Add Event" item adds an entry of the kind its tag stands for,
    // once an editor for that kind is there.
    QHash<QByteArray, int> addKinds;
    for (const TActionRow &row : calendar.Menu.Rows) {
        if (row.Parent && qstrcmp(row.Parent, "CalendarAddItem") == 0)
            addKinds.insert(QByteArray(row.Name), row.Tag - 1);
    }
    calendar.Menu.HasCommand = [addKinds](const QByteArray &name) {
        if (addKinds.contains(name))
            return HasEntryEditor(addKinds.value(name));
        return CalendarMenuCommands().contains(name) || name == "CalendarLoadFromFileItem" ||
               name == "CalendarSaveToFileItem" || name == "CalendarFindItem";
    };
    calendar.Menu.RunCommand = [addKinds](const QByteArray &name, IShellHost &host) {
        if (addKinds.contains(name))
            AddCalendarEntry(host.Phone(), addKinds.value(name));
        else
            RunCalendarMenuCommand(name, host);
    };
    calendar.Menu.IsCommandEnabled = [](const QByteArray &name, const TMenuState &s, IShellHost &host) {
        if (name == "CalendarMenu") {
            IPhone *phone = host.Phone();
            return s.Phone && !s.WinCE && !s.Locked && phone &&
                   CalendarPhoneSays([&] { return phone->HasService(TPhoneServiceRole::Calendar); });
        }
        if (name == "CalendarAddItem")
            return s.Phone;
        if (name == "CalendarReadItem")
            return s.Phone && s.Connected;
        // The calendar is read from the phone but never written to it.
        if (name == "CalendarWriteItem")
            return false;
        const ICalendarMenuWindow *window = ShownCalendarWindow(host);
        if (name == "CalendarDeleteSelectedItem")
            return window && window->IsCommandEnabled("ActionDeleteEvents");
        if (name == "CalendarDeleteAllItem")
            return !window || window->IsCommandEnabled("ActionDeleteAllEvents");
        return true;
    };
    calendar.Menu.IsCommandVisible = [](const QByteArray &name, const TMenuState &, IShellHost &host) {
        IPhone *phone = host.Phone();
        return phone && CalendarMenuAddItems(ModelOf(*phone)).contains(name);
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
