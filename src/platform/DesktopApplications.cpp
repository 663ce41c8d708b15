// The desktop's applications through their module, or none, with the reason,
// when it could not be loaded.

#include "platform/DesktopApplications.h"

#include "platform/DesktopApplicationsModule.h"
#include "platform/ProgramModule.h"

namespace Zandrel {

namespace {

// Stands in when the module is missing: nothing is offered, and a start is
// refused with the reason.
class TMissingDesktopApplications : public IDesktopApplications
{
public:
    explicit TMissingDesktopApplications(QString reason) : reason_(std::move(reason)) {}

    QList<TDesktopApplication> ApplicationsFor(const QString &) override { return {}; }

    bool Launch(const QString &, const QString &, QString &error) override
    {
        error = reason_;
        return false;
    }

    QString Unavailable() const override { return reason_; }

private:
    QString reason_;
};

} // namespace

IDesktopApplications &DesktopApplications()
{
    static IDesktopApplications *const applications = []() -> IDesktopApplications * {
#ifdef ZANDREL_DESKTOP_APPLICATIONS_MODULE
        const QString buildPlace = QStringLiteral(ZANDREL_DESKTOP_APPLICATIONS_MODULE);
#else
        const QString buildPlace;
#endif
        const auto module = LoadModuleFunction<TDesktopApplicationsFunction>(
            QStringLiteral("zandrel_applications"), buildPlace, DesktopApplicationsSymbol);
        if (module.Function)
            return module.Function();
        const QString reason =
            QStringLiteral("The desktop applications module zandrel_applications could not be loaded:") + module.Error;
        qWarning("%s", qUtf8Printable(reason));
        static TMissingDesktopApplications missing(reason);
        return &missing;
    }();
    return *applications;
}

} // namespace Zandrel
