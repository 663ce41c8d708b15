/*
 * Adds the profiles to the reading of all data, as one step made of small functions that each look
 * the service up again from the phone they are given. The step runs only for a phone that has the
 * service and a model that supports profiles. Its read settles the phone's profiles with the list,
 * tells of those changed on both sides, and reports a failure by throwing.
 */
#include "services/profiles/ProfilesReadStep.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "link/phone/ReadAllSteps.h"
#include "platform/Exception.h"
#include "services/profiles/ProfilesPhoneService.h"
#include "services/profiles/ProfilesProgressTexts.h"

namespace {

TProfilesPhoneService *ProfilesOf(IPhone *phone)
{
    return dynamic_cast<TProfilesPhoneService *>(phone->Service(TPhoneServiceRole::Profiles));
}

} // namespace

void RegisterProfilesReadSteps()
{
    TReadAllStep step;
    step.Step = rasProfiles;
    step.ErrorContext = "TMainForm";
    step.ErrorPrefix = QT_TRANSLATE_NOOP("TMainForm", "Error reading profiles: ");
    // The end callback has words only for a busy link: a read the phone
    // stopped answering in, or one that passed profiles over, says so by
    // itself. The user's stop ends the whole read.
    step.Errors = TReadAllStep::CollectFailure;
    step.Applies = [](IPhone *phone) { return ProfilesOf(phone) && SupportsProfiles(phone->GetModelNumber()); };
    step.Read = [](IReadAllProgress &progress, IPhone *phone) {
        if (TProfilesPhoneService *service = ProfilesOf(phone)) {
            TNokiaProfiles &profiles = service->Profiles();
            const int result = profiles.ReadFromPhone(0, true, progress.EntryCallbacks(ProfileEntryTexts()));
            // Told before the throw below, which would otherwise lose the news of profiles already
            // settled.
            progress.Tell(BothChangedProfilesText(profiles.CopiesReport.Names(TCopyDone::KeptBeside)));
            // For a busy link the finish callback has already run, so its text is taken; if that
            // is empty, the general failure text stands in.
            const QString told = result == profCheckingConnection ? progress.LastErrorText() : QString();
            if (const QString failure = told.isEmpty()
                                            ? ProfilesReadFailureText(result, profiles.LastSkipped, profiles.LastCount)
                                            : told;
                !failure.isEmpty())
                throw Zandrel::Exception(failure);
        }
    };
    step.Cache = [](IPhone *phone) -> TPhoneService * { return ProfilesOf(phone); };
    RegisterReadAllStep(std::move(step));
}
