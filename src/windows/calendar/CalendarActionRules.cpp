#include "windows/calendar/CalendarActionRules.h"

#include "link/core/ModelTables.h"
#include "services/calendar/model/CalendarEntry.h"

#include <QCoreApplication>

#include <array>

namespace {

// The context of this file's texts in the language files.
struct CalendarRulesTexts
{
    Q_DECLARE_TR_FUNCTIONS(TCalendarForm)
};

struct TAddCommand
{
    const char *Action;
};

constexpr TAddCommand Meeting{"ActionAddMeeting"};
constexpr TAddCommand Memo{"ActionAddMemo"};
constexpr TAddCommand Anniversary{"ActionAddAnniversary"};
constexpr TAddCommand Appointment{"ActionAddAppointment"};
constexpr TAddCommand Reminder{"ActionAddReminder"};
constexpr TAddCommand AllDayEvent{"ActionAddAllDayEvent"};
constexpr TAddCommand AnniversaryUIQ{"ActionAddAnniversaryUIQ"};
constexpr TAddCommand Task{"ActionAddTask"};

// The default add command of a filter, by the family's vocabulary.
const TAddCommand *DefaultAddCommand(bool nokia, int filter)
{
    if (nokia) {
        switch (filter) {
        case cekMeeting:
        case cefAllEntries:
        case cefDeletedEntries:
            return &Meeting;
        case cekMemo:
            return &Memo;
        case cekAnniversary:
            return &Anniversary;
        case cekTask:
            return &Task;
        default:
            return nullptr;
        }
    }
    switch (filter) {
    case cekAnniversary:
        return &AnniversaryUIQ;
    case cekAppointment:
    case cefAllEntries:
    case cefDeletedEntries:
        return &Appointment;
    case cekReminder:
        return &Reminder;
    case cekAllDayEvent:
        return &AllDayEvent;
    default:
        return nullptr;
    }
}

bool Asks(const std::function<bool(int)> &test, int model)
{
    return test && test(model);
}

} // namespace

TCalendarFamilyTests ModelFamilyTests()
{
    return {UsesNewCalendarCommands, IsGeneration3Model, IsNokiaPlatformModel, IsGeneration1Model};
}

TCalendarFamily CalendarFamilyOf(int model, const TCalendarFamilyTests &tests)
{
    try {
        if (Asks(tests.UsesNewCalendarCommands, model))
            return Asks(tests.IsGeneration3Model, model) ? TCalendarFamily::S60Third : TCalendarFamily::UIQ3;
        if (Asks(tests.IsNokiaPlatformModel, model) || Asks(tests.IsGeneration1Model, model))
            return TCalendarFamily::NokiaPlatform;
    } catch (...) {
        // A model the tables cannot place gets the commands every phone
        // of the last row takes.
    }
    return TCalendarFamily::OtherUIQ;
}

bool IsNokiaCalendarFamily(TCalendarFamily family)
{
    return family == TCalendarFamily::S60Third || family == TCalendarFamily::NokiaPlatform;
}

const QList<QByteArray> &CalendarAddActionNames()
{
    static const QList<QByteArray> names{Meeting.Action,  Memo.Action,        Anniversary.Action,
                                         Appointment.Action, Reminder.Action, AllDayEvent.Action,
                                         AnniversaryUIQ.Action, Task.Action};
    return names;
}

TCalendarAddActions CalendarAddActions(TCalendarFamily family, int filter)
{
    TCalendarAddActions result;
    QList<const TAddCommand *> shown;
    switch (family) {
    case TCalendarFamily::S60Third:
        shown = {&Meeting, &Memo, &Anniversary, &Task};
        break;
    case TCalendarFamily::UIQ3:
        shown = {&Appointment, &Reminder, &AllDayEvent, &AnniversaryUIQ, &Task};
        break;
    case TCalendarFamily::NokiaPlatform:
        shown = {&Meeting, &Memo, &Anniversary};
        break;
    case TCalendarFamily::OtherUIQ:
        shown = {&Appointment, &Reminder, &AllDayEvent};
        break;
    }
    for (const TAddCommand *command : shown)
        result.Shown.append(command->Action);
    if (const TAddCommand *chosen = DefaultAddCommand(IsNokiaCalendarFamily(family), filter))
        result.Default = chosen->Action;
    return result;
}

TCalendarActionStates CalendarActionStates(const TCalendarSnapshot &s)
{
    TCalendarActionStates states;
    auto &a = states.Actions;
    auto enable = [&](const char *name, bool enabled) { a[name].Enabled = enabled; };
    auto check = [&](const char *name, bool checked) { a[name].Checked = checked; };

    const bool outlook = s.OutlookVersion > 0;
    const bool listPage = s.Page == 0;

    // The calendar is read from the phone but never written to it.
    const bool readable = s.PhoneSet && s.Connected;
    enable("ActionReadAllCalendar", readable);
    enable("ActionReadCalendar", readable);
    for (const char *name : {"ActionReadToDo", "ActionWriteAllCalendar", "ActionWriteCalendar", "ActionWriteToDo"})
        enable(name, false);

    // The views and scales are the planner's.
    enable("BtnView", !listPage);
    enable("BtnScale", !listPage);
    // Print has nothing to offer until the report module fills its menu.
    enable("BtnPrint", s.PrintOffered);

    enable("ActionAddEvent", true);
    for (const char *name : {Meeting.Action, Memo.Action, Anniversary.Action, Appointment.Action, Reminder.Action,
                             AllDayEvent.Action})
        enable(name, true);

    a["ActionRestoreEvents"].Visible = s.Filter == cefDeletedEntries;
    a["ActionDeleteOutdated"].Visible = s.HasOutdated;

    enable("ActionImportPhonebookBirthdays", s.Family != TCalendarFamily::OtherUIQ);

    states.SwitchCaption =
        listPage ? CalendarRulesTexts::tr("Switch to Planner") : CalendarRulesTexts::tr("Switch to Events list");
    if (listPage)
        enable("ActionEditEvent", s.ListRows > 0 && s.ListHasFocusedRow);

    const int selected = listPage ? s.ListSelected : s.PlannerSelected;
    for (const char *name : {"ActionDeleteEvents", "ActionEventAsPhone", "ActionEventAsDisk", "ActionRestoreEvents"})
        enable(name, selected > 0);
    enable("ActionCopyToPhone", selected > 0 && s.KnownPhones > 1);
    enable("ActionMoveToPhone", selected > 0 && s.KnownPhones > 1);
    enable("ActionExportOutlookSelected", outlook && selected > 0);
    enable("ActionSaveSelectedToFile", listPage ? s.ListRows > 0 : selected > 0);

    enable("ActionDeleteAllEvents", s.ListRows > 0);
    for (const char *name : {"ActionLoadFromFile", "ActionMergeWithFile", "ActionSaveToFile", "ActionLoadButton"})
        enable(name, true);
    for (const char *name : {"ActionImportFromOutlook", "ActionImportFromOutlookSelected",
                             "ActionImportFromOutlookCustom"})
        enable(name, outlook);
    enable("ActionExportOutlook", outlook && s.ListRows > 0);
    enable("ActionExportOutlookCustom", outlook && s.ListRows > 0);
    enable("MiImpLotus", s.NotesInstalled);
    enable("MiExpLotus", s.NotesInstalled);
    // The next month's import has a button of its own, there only with Notes.
    enable("ActionImpPim", s.NotesInstalled);
    a["ActionImpPim"].Visible = s.NotesInstalled;

    static constexpr std::array<std::pair<const char *, int>, 5> scales{{{"Action5Minutes", 5},
                                                                         {"Action10Minutes", 10},
                                                                         {"Action15Minutes", 15},
                                                                         {"Action30Minutes", 30},
                                                                         {"Action1Hour", 60}}};
    for (const auto &[name, minutes] : scales)
        check(name, s.PlannerScale == minutes);

    enable("ActionViewNoteInfo", s.Page == 1);
    check("ActionShowPhotos", s.ShowPhotos);
    // The task list shows no contacts.
    enable("ActionShowPhotos", s.Filter != cekTask);
    check("ActionShowAdvancedSubject", s.ShowAdvancedSubject);
    enable("ActionShowAdvancedSubject", listPage);
    check("ActionShowAllEvents", s.FilterLocation == 3);
    check("ActionShowPhoneEvents", s.FilterLocation & 1);
    check("ActionShowDiskEvents", s.FilterLocation & 2);
    return states;
}

TCalendarSet CountedKinds(int filter)
{
    if (filter == cefAllEntries)
        return {0, 1, 2, 3, 4, 5, 6};
    if (filter == cefDeletedEntries)
        return {0, 1, 2, 3, 4, 5};
    if (filter >= cekMeeting && filter <= cekTask)
        return {filter};
    return {};
}

bool CountsDeleted(int filter)
{
    return filter == cefDeletedEntries;
}

TCalendarStatusTexts CalendarStatusTexts(const TCalendarCounts &counts, int listSelected, int focusedRow)
{
    TCalendarStatusTexts texts;
    const auto blue = [](int value) { return QStringLiteral("<font color=\"clBlue\">%1</font>").arg(value); };
    if (listSelected >= 2)
        texts.Position = CalendarRulesTexts::tr("Selected %1 of %2").arg(blue(listSelected), blue(counts.Total));
    else
        texts.Position = CalendarRulesTexts::tr("Event %1 of %2").arg(blue(focusedRow + 1), blue(counts.Total));
    texts.Counts = CalendarRulesTexts::tr("Total: %1   Phone: %2   Disk: %3  Deleted: %4")
                       .arg(blue(counts.Total), blue(counts.OnPhone), blue(counts.LocalOnly), blue(counts.Deleted));
    // One event takes the singular in every language.
    if (counts.Today == 0)
        texts.CaptionInfo = CalendarRulesTexts::tr("You have no events today");
    else if (counts.Today == 1)
        texts.CaptionInfo = CalendarRulesTexts::tr("You have one event today");
    else
        texts.CaptionInfo = CalendarRulesTexts::tr("You have %1 events today").arg(counts.Today);
    return texts;
}
