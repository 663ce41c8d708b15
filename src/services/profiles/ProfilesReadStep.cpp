#include "services/profiles/ProfilesReadStep.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "link/phone/ReadAllSteps.h"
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
    step.Applies = [](IPhone *phone) { return ProfilesOf(phone) && SupportsProfiles(phone->GetModelNumber()); };
    step.Read = [](IReadAllProgress &progress, IPhone *phone) {
        if (TProfilesPhoneService *service = ProfilesOf(phone)) {
            service->Profiles().ReadFromPhone(0, true, progress.EntryCallbacks(ProfileEntryTexts()));
            progress.Tell(BothChangedProfilesText(service->Profiles().LastBothChanged));
        }
    };
    step.Cache = [](IPhone *phone) -> TPhoneService * { return ProfilesOf(phone); };
    RegisterReadAllStep(std::move(step));
}
