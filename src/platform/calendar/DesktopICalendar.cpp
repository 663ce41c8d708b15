// Loading the libical module and asking it for calendar objects.

#include "platform/calendar/DesktopICalendar.h"

#include "platform/ProgramModule.h"
#include "platform/calendar/ICalendarModule.h"
#include "platform/calendar/ICalendarNesting.h"

#include <QCoreApplication>

namespace Zandrel {

namespace {

// The function-local static is built on the first call and shared by New, Parse and Unavailable,
// so nothing is set up at program start.
const TProgramModule &ICalendarModule()
{
    static const TProgramModule module(QStringLiteral("zandrel_ical"), {NewICalendarSymbol, ParseICalendarSymbol});
    return module;
}

} // namespace

std::unique_ptr<TICalendar> TICalendar::New(bool task)
{
    const auto make = ICalendarModule().Function<TNewICalendarFunction>(NewICalendarSymbol);
    // Without the module's maker the result is null, with no reason given; Unavailable has the
    // text.
    return std::unique_ptr<TICalendar>(make ? make(task) : nullptr);
}

std::unique_ptr<TICalendar> TICalendar::Parse(const QByteArray &bytes, QString *error, bool *refused)
{
    // Cleared first, so that a missing module, which returns further down, is not taken for a
    // refused file.
    if (refused)
        *refused = false;
    // Refused before libical sees it, whoever asks.
    if (ICalendarNestsDeeperThan(bytes)) {
        // With the limit of 10, an eleventh open component brings the file here, whether or not
        // the module can be loaded.
        if (refused)
            *refused = true;
        if (error)
            *error = QCoreApplication::translate("DesktopCalendar", "The file's components nest deeper than %1 levels")
                         .arg(ICalendarNestingLimit);
        return nullptr;
    }
    const TProgramModule &module = ICalendarModule();
    if (!module.Loaded()) {
        if (error)
            *error = module.Error();
        return nullptr;
    }
    // The pointer is called untested, so this must stay behind the Loaded() check.
    const auto parse = module.Function<TParseICalendarFunction>(ParseICalendarSymbol);
    return std::unique_ptr<TICalendar>(parse(bytes, error, refused));
}

QString TICalendar::Unavailable()
{
    return ICalendarModule().Error();
}

} // namespace Zandrel
