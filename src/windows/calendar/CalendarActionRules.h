#pragma once
// When the calendar window's commands are shown, enabled, checked and marked
// as the default add command, and what its status bar says, from a snapshot
// of the window's state that holds no widget: the rules run on every focus
// change, and are tested as tables.

#include "services/calendar/model/Calendar.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The calendar families of the add commands, in the order they are tested.
enum class TCalendarFamily {
    S60Third,
    UIQ3,
    NokiaPlatform,
    // Also the family of a phone whose tests fail.
    OtherUIQ,
};

// The model tests that decide the family (ModelTables.h by default); a test
// that throws makes the phone one of the last family.
struct TCalendarFamilyTests
{
    std::function<bool(int model)> UsesNewCalendarCommands;
    std::function<bool(int model)> IsGeneration3Model;
    std::function<bool(int model)> IsNokiaPlatformModel;
    std::function<bool(int model)> IsGeneration1Model;
};
TCalendarFamilyTests ModelFamilyTests();
TCalendarFamily CalendarFamilyOf(int model, const TCalendarFamilyTests &tests = ModelFamilyTests());

// Meeting, Memo, Anniversary (and Task) rather than Appointment, Reminder
// and All day event.
bool IsNokiaCalendarFamily(TCalendarFamily family);

// The add commands shown and the default ones (painted bold) for a filter.
struct TCalendarAddActions
{
    QList<QByteArray> Shown;
    // The window's default add command; empty for none. The main menu's
    // Calendar menu marks its own default (CalendarMainMenu), after this.
    QByteArray Default;
};
TCalendarAddActions CalendarAddActions(TCalendarFamily family, int filter);
// Every add command, in the order of the window's table.
const QList<QByteArray> &CalendarAddActionNames();

// What the window's command rules read.
struct TCalendarSnapshot
{
    bool PhoneSet = false;
    bool Connected = false;
    // 0 list, 1 planner, 2 "Calendar Now".
    int Page = 0;
    int Filter = cefAllEntries;
    int FilterLocation = 3;
    int ListRows = 0;
    bool ListHasFocusedRow = false;
    int ListSelected = 0;
    int PlannerSelected = 0;
    // Phones the program knows.
    int KnownPhones = 0;
    int OutlookVersion = 0;
    // A Notes client (or its data folder) is on this machine.
    bool NotesInstalled = false;
    // The last outdated-entry marking found one.
    bool HasOutdated = false;
    TCalendarFamily Family = TCalendarFamily::OtherUIQ;
    bool ShowPhotos = false;
    bool ShowAdvancedSubject = false;
    int PlannerScale = 30;
    // The report module has filled the Print menu.
    bool PrintOffered = false;
};

// What the rules say of one command; what they leave unsaid stays as it is.
struct TCalendarActionState
{
    std::optional<bool> Enabled;
    std::optional<bool> Visible;
    std::optional<bool> Checked;
};

// The states of the commands the rules speak of, by action name (commands
// left out keep theirs), and the caption of the page switch.
struct TCalendarActionStates
{
    QHash<QByteArray, TCalendarActionState> Actions;
    QString SwitchCaption;

    TCalendarActionState State(const QByteArray &name) const { return Actions.value(name); }
};
TCalendarActionStates CalendarActionStates(const TCalendarSnapshot &snapshot);

// The entry kinds counted for a filter, and whether the deleted entries are.
TCalendarSet CountedKinds(int filter);
bool CountsDeleted(int filter);

struct TCalendarStatusTexts
{
    QString Position; // panel 1
    QString Counts;   // panel 2
    QString CaptionInfo;
};
// `focusedRow` counts from 0, -1 without a focused row.
TCalendarStatusTexts CalendarStatusTexts(const TCalendarCounts &counts, int listSelected, int focusedRow);
