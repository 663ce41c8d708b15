// The calendar service's entry points into the desktop exchange, which works
// on the container alone.

#include "services/calendar/phone/n7650agn.h"

qint32 T7650Calendar::ImportOutlookCalendar(quint8 mode, bool withTasks, const TDesktopCalendarEvent &start,
                                            const TDesktopCalendarProgress &progress,
                                            const TDesktopCalendarEvent &finish)
{
    // The leading :: is needed: inside the class the plain name finds this member first, which
    // hides the free function that takes the calendar as its first argument.
    return ::ImportOutlookCalendar(*this, mode, withTasks, start, progress, finish);
}

// The list is const but the entries it points to are not, so an exchange can still write into
// them, as BindToItem does with DesktopUid.
qint32 T7650Calendar::ExportOutlookCalendar(const QList<T7650CalendarBasicEntry *> &entries, quint8 mode,
                                            const TDesktopCalendarEvent &start,
                                            const TDesktopCalendarProgress &creating,
                                            const TDesktopCalendarProgress &matching,
                                            const TDesktopCalendarEvent &finish, bool withTasks,
                                            const TDesktopCalendarErrorText &errorText)
{
    // `creating` and `matching` share one type, as do `start` and `finish`, so a swapped pair
    // would still compile and call the wrong callback.
    return ::ExportOutlookCalendar(*this, entries, mode, start, creating, matching, finish, withTasks, errorText);
}

qint32 T7650Calendar::ImportOutlookTasks(quint8 mode, const TDesktopCalendarProgress &progress)
{
    return ::ImportOutlookTasks(*this, mode, progress);
}

// Unlike the appointment export, this takes the list by non-const reference, so a caller cannot
// pass a temporary. There is no errorText to pass, just as FillOutlookTask takes none.
qint32 T7650Calendar::ExportOutlookTasks(QList<T7650CalendarBasicEntry *> &list, quint8 mode,
                                         const TDesktopCalendarProgress &creating,
                                         const TDesktopCalendarProgress &matching)
{
    return ::ExportOutlookTasks(*this, list, mode, creating, matching);
}
