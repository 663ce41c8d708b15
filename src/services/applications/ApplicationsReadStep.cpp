/*
 * Adds the applications to the run that reads everything from the phone. The registered step looks
 * up the phone's applications service, lends it progress callbacks bound to the run, reads the
 * list and turns a failure into an exception. Both callbacks keep a reference to the progress
 * object and must not outlive it, so the step puts the service's former ones back however the read
 * ends.
 */
#include "services/applications/ApplicationsReadStep.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "link/phone/ReadAllSteps.h"
#include "platform/Exception.h"
#include "services/applications/ApplicationsPhoneService.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

// Null when the phone has no service in this role or one of another type; Applies and Read both
// test for that.
TApplicationsPhoneService *ApplicationsOf(IPhone *phone)
{
    return dynamic_cast<TApplicationsPhoneService *>(phone->Service(TPhoneServiceRole::Applications));
}

} // namespace

T7650AppMan::TAppProgress ApplicationsReadProgress(IReadAllProgress &progress)
{
    return [&progress](int position, const QString &name, bool &cancel) {
        const QString format = QCoreApplication::translate("TMainForm", "Reading applications:\n%s");
        progress.SetOverall(FillProgressText(format, {name}), position, T7650AppMan::DefaultProgressScale);
        // Asked again at each item, so a stop requested during the read reaches the service with
        // its next report.
        cancel = progress.Stopped();
    };
}

TFilePartProgress ApplicationItemProgress(IReadAllProgress &progress)
{
    return [&progress](const QString &file, qint32 part, qint32 parts, quint8, bool &cancel) {
        // A line that goes away leaves the stop alone.
        if (part <= 0) {
            progress.ShowCurrent(false);
            return;
        }
        progress.ShowCurrent(true);
        progress.SetCurrent(file, part, parts);
        cancel = progress.Stopped();
    };
}

void RegisterApplicationsReadSteps()
{
    TReadAllStep step;
    step.Step = rasApplications;
    step.Extra = true;
    step.ErrorContext = "TMainForm";
    step.ErrorPrefix = QT_TRANSLATE_NOOP("TMainForm", "Error reading applications: ");
    step.Errors = TReadAllStep::CollectFailureOfStep;
    step.Applies = [](IPhone *phone) {
        return ApplicationsOf(phone) && SupportsApplications(phone->GetModelNumber());
    };
    step.Read = [](IReadAllProgress &progress, IPhone *phone) {
        TApplicationsPhoneService *service = ApplicationsOf(phone);
        if (!service)
            return;
        progress.ShowProgress(false);
        // The service's own listeners (a window's) come back afterwards: these
        // would outlive the read.
        const T7650AppMan::TAppProgress listProgress = service->OnProgress;
        const TFilePartProgress itemProgress = service->OnTransfer;
        // Set up before the callbacks are replaced, and run on the throw below as well as on a
        // normal return.
        const auto restore = qScopeGuard([&] {
            service->OnProgress = listProgress;
            service->OnTransfer = itemProgress;
            progress.HideProgress();
        });
        service->OnProgress = ApplicationsReadProgress(progress);
        service->OnTransfer = ApplicationItemProgress(progress);
        const QString failed =
            QCoreApplication::translate("TMainForm", "The applications could not be read from the phone.");
        // A read that ends early because the user stopped it is not an error, so only an unstopped
        // failure throws.
        if (!service->ReadApplications(true) && !progress.Stopped())
            throw Zandrel::Exception(failed);
    };
    step.Cache = [](IPhone *phone) -> TPhoneService * { return ApplicationsOf(phone); };
    RegisterReadAllStep(std::move(step));
}
