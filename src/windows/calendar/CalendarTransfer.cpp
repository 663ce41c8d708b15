#include "windows/calendar/CalendarTransfer.h"

TCalendarDialogsFactory &CalendarDialogsFactory()
{
    static TCalendarDialogsFactory factory;
    return factory;
}

std::unique_ptr<ICalendarFileDialogs> MakeCalendarDialogs(IShellHost &host, QWidget *parent)
{
    if (const TCalendarDialogsFactory &factory = CalendarDialogsFactory())
        return factory(host, parent);
    return std::make_unique<TCalendarFileDialogs>(host, parent);
}
