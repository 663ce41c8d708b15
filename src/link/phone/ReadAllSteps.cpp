// The registry of the whole-phone read's steps.

#include "link/phone/ReadAllSteps.h"

#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneReadTimes.h"

#include <QCoreApplication>

IReadAllProgress::~IReadAllProgress() = default;

namespace {

// The map sorts by step number, so walking it yields the read order whatever order the steps were
// registered in.
std::map<int, TReadAllStep> &StepRegistry()
{
    static std::map<int, TReadAllStep> steps;
    return steps;
}

} // namespace

void RegisterReadAllStep(TReadAllStep step)
{
    // An empty Read means removal; erasing a number that was never registered does nothing.
    if (!step.Read)
        StepRegistry().erase(step.Step);
    else
        StepRegistry()[step.Step] = std::move(step);
}

std::map<int, TReadAllStep> ReadAllSteps()
{
    return StepRegistry();
}

QString ReadAllErrorPrefix(const TReadAllStep &step)
{
    if (!step.ErrorPrefix)
        return QString();
    // A step with a prefix but no context is looked up under "TMainForm".
    return QCoreApplication::translate(step.ErrorContext ? step.ErrorContext : "TMainForm", step.ErrorPrefix);
}

bool SaveReadAllCache(IPhone &phone, TPhoneService &service, QString *error)
{
    // A phone without a data folder counts as success, so its step is not reported as failed.
    if (!phone.HasDataDir())
        return true;
    // Both writes share this reason, and the first failure skips the second write.
    QString why;
    // The time of the read is kept only with the cache that holds it.
    if (phone.SaveServiceCache(service, &why) && SaveServiceReadTime(service, phone.GetDataDir(), &why))
        return true;
    CallLogger.Log(QStringLiteral("ReadAllPhoneData - a cache was not written: ") + why);
    // The trace always gets the reason; the caller gets it only when it passed a pointer.
    if (error)
        *error = why;
    return false;
}
