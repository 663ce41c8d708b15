/*
 * Makes the call log a step of the combined read of a phone. The step applies only to a phone with
 * a log service and a supported model, and merges what it reads into the cached events. For the
 * read it borrows the log's progress callback, which carries the position to the progress window
 * and a stop request back.
 */
#include "services/log/LogReadStep.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "link/phone/ReadAllSteps.h"
#include "platform/Exception.h"
#include "services/log/LogPhoneService.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

TLogPhoneService *LogOf(IPhone *phone)
{
    return dynamic_cast<TLogPhoneService *>(phone->Service(TPhoneServiceRole::Log));
}

} // namespace

TLogReadProgress LogReadProgress(IReadAllProgress &progress)
{
    // Holds the progress object by reference, so the callback must not outlive it.
    return [&progress](int total, int index, bool, int kind, bool &cancel) {
        if (kind != 0)
            return;
        const QString format = QCoreApplication::translate("TMainForm", "Reading log records (%d of %d)");
        progress.SetOverall(FillProgressText(format, {QString::number(index + 1), QString::number(total)}), index,
                            total);
        cancel = progress.Stopped();
    };
}

void RegisterLogReadSteps()
{
    TReadAllStep step;
    step.Step = rasLog;
    step.Extra = true;
    step.ErrorContext = "TMainForm";
    step.ErrorPrefix = QT_TRANSLATE_NOOP("TMainForm", "Error reading call log: ");
    step.Errors = TReadAllStep::CollectFailureOfStep;
    step.Applies = [](IPhone *phone) { return LogOf(phone) && SupportsCallLog(phone->GetModelNumber()); };
    step.Read = [](IReadAllProgress &progress, IPhone *phone) {
        TLogPhoneService *service = LogOf(phone);
        if (!service)
            return;
        T7650Log &log = service->Log();
        progress.ShowProgress(false);
        // The log's own listener (a window) gets its event back afterwards.
        const TLogReadProgress previous = log.OnProgress;
        // Runs on every way out, the exception below included; otherwise the log would keep a
        // callback into a progress object that may be gone.
        const auto restore = qScopeGuard([&] {
            log.OnProgress = previous;
            progress.HideProgress();
        });
        log.OnProgress = LogReadProgress(progress);
        const QString failed =
            QCoreApplication::translate("TMainForm", "The call log could not be read from the phone.");
        // A stopped read also returns false but is no error: the list is back as it was.
        if (!log.ReadFromPhone(false) && !progress.Stopped())
            throw Zandrel::Exception(failed);
    };
    step.Cache = [](IPhone *phone) -> TPhoneService * { return LogOf(phone); };
    RegisterReadAllStep(std::move(step));
}
