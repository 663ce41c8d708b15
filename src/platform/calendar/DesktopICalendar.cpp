// Loading the libical module and asking it for calendar objects.

#include "platform/calendar/DesktopICalendar.h"

#include "platform/ProgramModule.h"
#include "platform/calendar/ICalendarModule.h"

#include <QLibrary>

namespace Zandrel {

namespace {

struct TICalendarModule
{
    TNewICalendarFunction New = nullptr;
    TParseICalendarFunction Parse = nullptr;
    QString Error;
};

// The module stays loaded to the end; its absence is told once.
const TICalendarModule &ICalendarModule()
{
    static const TICalendarModule loaded = [] {
#ifdef ZANDREL_ICAL_MODULE
        const QString buildPlace = QStringLiteral(ZANDREL_ICAL_MODULE);
#else
        const QString buildPlace;
#endif
        const TProgramModule module = LoadProgramModule(QStringLiteral("zandrel_ical"), buildPlace, NewICalendarSymbol);
        TICalendarModule functions;
        if (module.Library) {
            functions.New = reinterpret_cast<TNewICalendarFunction>(module.Library->resolve(NewICalendarSymbol));
            functions.Parse = reinterpret_cast<TParseICalendarFunction>(module.Library->resolve(ParseICalendarSymbol));
        }
        if (!functions.New || !functions.Parse) {
            functions = {};
            functions.Error = QStringLiteral("The calendar file module zandrel_ical could not be loaded:") +
                              (module.Error.isEmpty() ? QStringLiteral(" a function is missing") : module.Error);
            qWarning("%s", qUtf8Printable(functions.Error));
        }
        return functions;
    }();
    return loaded;
}

} // namespace

std::unique_ptr<TICalendar> TICalendar::New(bool task)
{
    const TICalendarModule &module = ICalendarModule();
    return std::unique_ptr<TICalendar>(module.New ? module.New(task) : nullptr);
}

std::unique_ptr<TICalendar> TICalendar::Parse(const QByteArray &bytes, QString *error)
{
    const TICalendarModule &module = ICalendarModule();
    if (!module.Parse) {
        if (error)
            *error = module.Error;
        return nullptr;
    }
    return std::unique_ptr<TICalendar>(module.Parse(bytes, error));
}

QString TICalendar::Unavailable()
{
    return ICalendarModule().Error;
}

} // namespace Zandrel
