#include "windows/calendar/CalendarFileCommands.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "platform/DesktopFileReads.h"
#include "platform/Exception.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/files/CalendarFile.h"
#include "services/calendar/CalendarPhoneService.h"
#include "shell/VTProcs.h"
#include "windows/calendar/CalendarEntryCommands.h"
#include "windows/calendar/CalendarFileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Appointments, events and anniversaries: what the calendar takes of a file
// on phones whose to-dos live apart.
constexpr TCalendarSet kFileCalendarTypes{1, 3, 4};
constexpr TCalendarSet kFileToDoTypes{2};

// The context of this file's texts in the language files.
struct CalendarFileTexts
{
    Q_DECLARE_TR_FUNCTIONS(TCalendarForm)
};

// Null for a phone whose calendar keeps its to-dos itself (and for none).
TSymbianCalendar *SeparateToDoList(IPhone *phone)
{
    if (!phone)
        return nullptr;
    // The phone's model decides, as it does for the calendar service.
    if (!PhoneCalendar(*phone) || UsesNewCalendarCommands(phone->GetModelNumber()))
        return nullptr;
    return PhoneToDo(*phone);
}

// Reads the file into a calendar of the same phone family that nobody
// sees, so that a file which cannot be read is known before the real
// calendar is touched.
bool CalendarFileReadable(const TSymbianCalendar &calendar, const QString &fileName, QString *why)
{
    if (!QFileInfo(fileName).isFile()) {
        *why = CalendarFileTexts::tr("The file does not exist.");
        return false;
    }
    TSymbianCalendar probe;
    probe.DisableControls();
    probe.ModelNumber = calendar.ModelNumber;
    probe.ModelIsUIQ = calendar.ModelIsUIQ;
    probe.ModelIsSymbian9 = calendar.ModelIsSymbian9;
    probe.ModelIsS60Third = calendar.ModelIsS60Third;
    probe.ModelIsUIQ3 = calendar.ModelIsUIQ3;
    probe.ModelIsSeries80Or90 = calendar.ModelIsSeries80Or90;
    return probe.LoadFromFile(fileName, kAllEntryTypes, false, why);
}

QString ToDoQuestion(const QString &first)
{
    return first + QLatin1Char('\n') +
           CalendarFileTexts::tr("Do you want to add them to %1 section?").arg(CalendarFileTexts::tr("To-Do list"));
}

// The to-dos of a file joined to the phone's separate to-do list; they
// lose their phone identity as the calendar's entries do.
bool MergeToDos(TSymbianCalendar &toDoList, const QString &fileName, QString *why)
{
    toDoList.SetClearIdsOnLoad(true);
    const bool merged = toDoList.MergeFromFile(fileName, kFileToDoTypes, why);
    toDoList.SetClearIdsOnLoad(false);
    toDoList.SetLoadedFromDisk(false);
    return merged;
}

// A file's entries arrive without a change report each: a shown list still
// holds rows of the entries a load has just freed, and it is refilled once
// afterwards anyway. One change report for the whole file follows.
class TQuietLoad
{
public:
    explicit TQuietLoad(TSymbianCalendar &calendar) : Calendar(calendar), WasOn(calendar.ControlsEnabled())
    {
        Calendar.DisableControls();
    }
    ~TQuietLoad()
    {
        if (!WasOn)
            return;
        Calendar.EnableControls();
        Calendar.NotifyCalendarChanged();
    }
    TQuietLoad(const TQuietLoad &) = delete;
    TQuietLoad &operator=(const TQuietLoad &) = delete;

private:
    TSymbianCalendar &Calendar;
    bool WasOn;
};

} // namespace

QString CalendarLoadFilters()
{
    return CalendarFileTexts::tr("Symbian Calendar files (*.scf)") + QStringLiteral(";;")
        + CalendarFileTexts::tr("Kestar To-Do List files (*.tdl)") + QStringLiteral(";;")
        + CalendarFileTexts::tr("ZDL2 Calendar files (*.qcf)") + QStringLiteral(";;")
        + CalendarFileTexts::tr("All Files (*)");
}

QString CalendarSaveFilters()
{
    return CalendarFileTexts::tr("Symbian Calendar files (*.scf)") + QStringLiteral(";;")
        + CalendarFileTexts::tr("All Files (*)");
}

QString CalendarMenuFilters()
{
    return CalendarFileTexts::tr("Symbian Calendar Files (*.scf)") + QStringLiteral(";;")
        + CalendarFileTexts::tr("All Files (*)");
}

QString CalendarLoadError(const QString &fileName, const QString &reason)
{
    return CalendarFileTexts::tr("Error loading %1 :").arg(QDir::toNativeSeparators(fileName)) + QLatin1Char('\n')
        + reason;
}

QString CalendarSaveError(const QString &fileName, const QString &reason)
{
    return CalendarFileTexts::tr("Error saving %1 :").arg(QDir::toNativeSeparators(fileName)) + QLatin1Char('\n')
        + reason;
}

void TCalendarFileCommands::LoadButton(bool loadNewRecords)
{
    LoadOrMerge(loadNewRecords);
}

void TCalendarFileCommands::LoadOrMerge(bool merge)
{
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!calendar)
        return;
    int filterIndex = 1;
    const QString fileName =
        Dialogs.OpenFileName(merge ? CalendarFileTexts::tr("Merge with file") : CalendarFileTexts::tr("Load from file"),
                             CalendarLoadFilters(), &filterIndex);
    if (fileName.isEmpty()) {
        Context.RefreshStates();
        return;
    }
    QString why;
    // The calendar is only emptied once the file is known to be readable.
    // An older calendar file is read once, whole, on a worker: the events
    // read are the events added.
    const bool olderFormat = filterIndex == 3;
    QList<TZDL2Event> olderEvents;
    bool readable = false;
    if (olderFormat && QFileInfo(fileName).isFile()) {
        Zandrel::RunOffTheEventThread(
            [&] { readable = ReadCalendarFileEvents(fileName, olderEvents, &why); });
    } else if (olderFormat) {
        why = CalendarFileTexts::tr("The file does not exist.");
    } else {
        readable = CalendarFileReadable(*calendar, fileName, &why);
    }
    // The wait served events: the phone may have gone meanwhile.
    calendar = Context.EntryCalendar();
    if (!calendar)
        return;
    if (!readable) {
        Dialogs.ShowError(CalendarLoadError(fileName, why));
        Context.RefreshStates();
        return;
    }
    TSymbianCalendar *toDoList = SeparateToDoList(Context.EntryPhone());
    bool read = true;
    Context.BeginListUpdate();
    calendar->SetClearIdsOnLoad(true);
    try {
        const TQuietLoad quiet(*calendar);
        if (!merge)
            calendar->Clear();
        if (olderFormat) {
            calendar->AddCalendarFileEvents(olderEvents);
        } else if (filterIndex == 2) {
            if (!toDoList)
                read = merge ? calendar->MergeFromFile(fileName, kFileToDoTypes, &why)
                             : calendar->LoadFromFile(fileName, kFileToDoTypes, false, &why);
            else if (Dialogs.Confirm(ToDoQuestion(CalendarFileTexts::tr("This is ToDo list file!"))))
                read = MergeToDos(*toDoList, fileName, &why);
        } else if (!toDoList) {
            read = merge ? calendar->MergeFromFile(fileName, kAllEntryTypes, &why)
                         : calendar->LoadFromFile(fileName, kAllEntryTypes, true, &why);
        } else {
            bool hasToDo = false;
            read = merge ? calendar->MergeFromFileEx(fileName, kFileCalendarTypes, nullptr, &hasToDo, &why)
                         : calendar->LoadFromFileEx(fileName, kFileCalendarTypes, true, nullptr, &hasToDo, &why);
            if (read && hasToDo
                && Dialogs.Confirm(ToDoQuestion(CalendarFileTexts::tr("There are some ToDo items in this file!"))))
                read = MergeToDos(*toDoList, fileName, &why);
        }
    } catch (...) {
        read = false;
        why = Zandrel::CurrentExceptionMessage();
    }
    calendar->SetClearIdsOnLoad(false);
    Context.RefillList();
    Context.EndListUpdate();
    Context.RefreshPlannerNow();
    calendar->SetLoadedFromDisk(false);
    Context.RefreshStates();
    if (!read)
        Dialogs.ShowError(CalendarLoadError(fileName, why));
}

void TCalendarFileCommands::Save()
{
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!calendar)
        return;
    const QString fileName = Dialogs.SaveFileName(CalendarFileTexts::tr("Save to file"), CalendarSaveFilters());
    QString why;
    if (!fileName.isEmpty() && !calendar->SaveToFile(fileName, kAllEntryTypes, &why))
        Dialogs.ShowError(CalendarSaveError(fileName, why));
}

void TCalendarFileCommands::SaveSelected()
{
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!calendar)
        return;
    std::vector<T7650CalendarBasicEntry *> entries;
    if (Context.ShownPage() != 0) {
        entries = Context.PlannerEntries(true);
    } else {
        TItemsArray items;
        GetSelectedObjects(Context.EntryList(), items);
        for (const TNodeObject &item : items) {
            if (T7650CalendarBasicEntry *entry = item.As<T7650CalendarBasicEntry>())
                entries.push_back(entry);
        }
    }
    if (entries.empty())
        return;
    const QString fileName = Dialogs.SaveFileName(CalendarFileTexts::tr("Save to file"), CalendarSaveFilters());
    QString why;
    if (!fileName.isEmpty() && !calendar->SaveEntriesToFile(fileName, entries, &why))
        Dialogs.ShowError(CalendarSaveError(fileName, why));
}

void LoadCalendarFile(IPhone *phone, ICalendarFileDialogs &dialogs, bool loadNewRecords)
{
    TCalendarPhoneService *calendar = phone ? PhoneCalendar(*phone) : nullptr;
    if (!calendar)
        return;
    const QString fileName = dialogs.OpenFileName(loadNewRecords ? CalendarFileTexts::tr("Merge with file")
                                                                 : CalendarFileTexts::tr("Load from file"),
                                                  CalendarMenuFilters(), nullptr);
    QString why;
    if (!fileName.isEmpty() && !CalendarFileReadable(*calendar, fileName, &why)) {
        dialogs.ShowError(CalendarLoadError(fileName, why));
    } else if (!fileName.isEmpty()) {
        // A calendar that keeps no to-dos would drop them at its next save:
        // they join the phone's own to-do list instead.
        TSymbianCalendar *toDoList = SeparateToDoList(phone);
        const TCalendarSet types = toDoList ? TCalendarSet{1, 3, 4, 5} : kAllEntryTypes;
        bool read = false;
        try {
            const TQuietLoad quiet(*calendar);
            if (loadNewRecords) {
                read = calendar->MergeFromFile(fileName, types, &why);
            } else {
                calendar->Clear();
                read = calendar->LoadFromFile(fileName, types, true, &why);
            }
            if (read && toDoList) {
                read = toDoList->MergeFromFile(fileName, kFileToDoTypes, &why);
                toDoList->SetLoadedFromDisk(false);
            }
        } catch (...) {
            read = false;
            why = Zandrel::CurrentExceptionMessage();
        }
        if (!read)
            dialogs.ShowError(CalendarLoadError(fileName, why));
    }
    calendar->SetLoadedFromDisk(false);
}

void SaveCalendarFile(IPhone *phone, ICalendarFileDialogs &dialogs)
{
    TCalendarPhoneService *calendar = phone ? PhoneCalendar(*phone) : nullptr;
    if (!calendar)
        return;
    const QString fileName = dialogs.SaveFileName(CalendarFileTexts::tr("Save to file"), CalendarMenuFilters());
    QString why;
    if (!fileName.isEmpty() && !calendar->SaveToFile(fileName, kAllEntryTypes, &why))
        dialogs.ShowError(CalendarSaveError(fileName, why));
}
