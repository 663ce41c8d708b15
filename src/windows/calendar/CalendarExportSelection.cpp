/*
 * Narrows a report's setup to the selected list rows. The selected entries are gathered once into
 * a set, which the setup's entry test then carries along with the form's filter.
 */
#include "windows/calendar/CalendarExportSelection.h"

#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/CalendarFilters.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

QSet<const T7650CalendarBasicEntry *> SelectedListEntries(const TCalendarForm &form)
{
    QSet<const T7650CalendarBasicEntry *> entries;
    const QAbstractItemView *list = form.EntryList();
    const TCalendarEventsModel *rows = form.EventsModel();
    // An empty set makes the entry test below refuse every entry.
    if (!list || !rows || !list->selectionModel())
        return entries;
    // The ranges, not selectedRows(): asking for the rows costs the square
    // of their number.
    for (const QItemSelectionRange &range : list->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (const T7650CalendarBasicEntry *entry = rows->EntryAt(row))
                entries.insert(entry);
    return entries;
}

TCalendarReportSetup GetExportSelectionSource(const TCalendarForm &form)
{
    TCalendarReportSetup setup = form.ReportSetup();
    // AcceptSelectedEntry: passes the filter and is a selected row's entry.
    setup.EntryFilter = [filter = form.EntryFilter(), entries = SelectedListEntries(form)](
                            T7650CalendarBasicEntry &entry) {
        // Entries are matched by address against the set captured when the setup was built, so a
        // later change of selection has no effect on it.
        return EntryMatchesFilter(filter, entry) && entries.contains(&entry);
    };
    return setup;
}
