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
        const TProgramModule module(QStringLiteral("zandrel_applications"), {DesktopApplicationsSymbol});
        if (module.Loaded())
            return module.Function<TDesktopApplicationsFunction>(DesktopApplicationsSymbol)();
        static TMissingDesktopApplications missing(module.Error());
        return &missing;
    }();
    return *applications;
}

} // namespace Zandrel
