/*
 * Carries out the calendar window's import from and export to the desktop calendar. Each command
 * first fetches the window's calendar and checks the desktop store, and returns silently if either
 * is lacking. The exchange functions then do the transfer, reporting through callbacks built from
 * the host and handing over a line of text for what was left out. Those lines gather in a local
 * list, which is shown in one warning box after the window's states are refreshed.
 */
#include "windows/calendar/CalendarExchangeCommands.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "shell/ShellHost.h"
#include "shell/VTProcs.h"
#include "windows/calendar/CalendarEntryCommands.h"
#include "windows/calendar/DesktopCalendarProgress.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>

bool TCalendarExchangeCommands::StoreUsable() const
{
    // An empty function is tested first because calling it would throw std::bad_function_call; it
    // counts as no store, as does a version of 0 or less.
    return StoreVersion && StoreVersion() >= 1;
}

// The desktop's tasks travel with the calendar on phones whose calendar
// keeps the to-dos.
bool TCalendarExchangeCommands::ToDosTravel() const
{
    // Without a phone the answer is false, so the exchange is told to leave the tasks out.
    const IPhone *phone = Context.EntryPhone();
    return phone && UsesNewCalendarCommands(phone->GetModelNumber());
}

void TCalendarExchangeCommands::Import(quint8 source)
{
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!calendar || !StoreUsable())
        return;
    const TDesktopCalendarCallbacks callbacks = DesktopCalendarCallbacks(Host);
    // This reference points into callbacks, which must therefore outlive the exchange call. A
    // source that is neither picked nor selection falls back to the default folder.
    const TDesktopCalendarEvent &start = source == exCalendarPicked      ? callbacks.ImportCustomStart
                                         : source == exCalendarSelection ? callbacks.ImportSelectedStart
                                                                         : callbacks.ImportDefaultStart;
    QStringList passedOver;
    // The lambda appends to the local list by reference, so it may be called only while this
    // method is still running.
    ImportOutlookCalendar(*calendar, source, ToDosTravel(), start, callbacks.ImportProgress, callbacks.ImportEnd,
                          [&passedOver](const QString &line) { passedOver << line; });
    calendar->SetLoadedFromDisk(false);
    Context.RefillList();
    Context.RefreshPlannerNow();
    Context.RefreshStates();
    // Told once the list shows what did come in: files passed over, items
    // not taken whole, and items changed on both sides.
    if (!passedOver.isEmpty())
        Host.ShowMessageBox(QMessageBox::Warning,
                            QCoreApplication::translate("TCalendarEvents",
                                                        "Not everything in the desktop calendar came in:")
                                + QStringLiteral("\n\n") + PassedOverFilesText(passedOver),
                            QMessageBox::Ok);
}

void TCalendarExchangeCommands::ExportAll(quint8 target)
{
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!calendar || !StoreUsable())
        return;
    const TDesktopCalendarCallbacks callbacks = DesktopCalendarCallbacks(Host);
    // No entries: the exchange takes every entry of the calendar.
    QStringList told;
    ExportOutlookCalendar(*calendar, {}, target, callbacks.ExportStart, callbacks.ExportProgress,
                          callbacks.UpdateProgress, callbacks.ExportEnd, ToDosTravel(),
                          [&told](const QString &line) { told << line; });
    Context.RefreshStates();
    TellNotWritten(told);
}

// Items left as they were, files passed over and failed writes of an
// export, told once it has ended.
void TCalendarExchangeCommands::TellNotWritten(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    Host.ShowMessageBox(QMessageBox::Warning,
                        QCoreApplication::translate("TCalendarEvents",
                                                    "Not everything went to the desktop calendar:")
                            + QStringLiteral("\n\n") + PassedOverFilesText(lines),
                        QMessageBox::Ok);
}

void TCalendarExchangeCommands::ExportSelected()
{
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!calendar || !StoreUsable())
        return;
    QList<T7650CalendarBasicEntry *> entries;
    // Page 0 is the list, whose selected rows are asked; on other pages the planner supplies the
    // entries.
    if (Context.ShownPage() != 0) {
        for (T7650CalendarBasicEntry *entry : Context.PlannerEntries(true))
            entries.append(entry);
    } else {
        TItemsArray items;
        GetSelectedObjects(Context.EntryList(), items);
        for (const TNodeObject &item : items) {
            // A selected object that is not a calendar entry gives null here and is skipped.
            if (T7650CalendarBasicEntry *entry = item.As<T7650CalendarBasicEntry>())
                entries.append(entry);
        }
    }
    // This return must stay: ExportOutlookCalendar takes an empty list to mean the whole calendar,
    // so going on with nothing selected would export everything.
    if (entries.isEmpty())
        return;
    const TDesktopCalendarCallbacks callbacks = DesktopCalendarCallbacks(Host);
    QStringList told;
    ExportOutlookCalendar(*calendar, entries, exCalendarDefault, callbacks.ExportStart, callbacks.ExportProgress,
                          callbacks.UpdateProgress, callbacks.ExportEnd, ToDosTravel(),
                          [&told](const QString &line) { told << line; });
    Context.RefreshStates();
    TellNotWritten(told);
}
