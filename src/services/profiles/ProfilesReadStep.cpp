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

TProfileCallbacks ProfileReadCallbacks(const TPhoneCallbacks &entry)
{
    TProfileCallbacks callbacks;
    callbacks.OnStart = [start = entry.OnStart](IPhone *phone, int flag, int, int &value) {
        bool goOn = value != 0;
        if (start)
            start(phone, flag, profRead, goOn);
        value = goOn ? 1 : 0;
    };
    callbacks.OnProgress = entry.OnProgress;
    callbacks.OnError = entry.OnError;
    callbacks.OnDone = [finish = entry.OnFinish](IPhone *phone, int flag, int, int &result) {
        qint32 code = result;
        if (finish)
            finish(phone, flag, profRead, code);
        result = code;
    };
    return callbacks;
}

void RegisterProfilesReadSteps()
{
    TReadAllStep step;
    step.Step = rasProfiles;
    step.ErrorContext = "TMainForm";
    step.ErrorPrefix = QT_TRANSLATE_NOOP("TMainForm", "Error reading profiles: ");
    step.Applies = [](IPhone *phone) { return ProfilesOf(phone) && SupportsProfiles(phone->GetModelNumber()); };
    step.Read = [](IReadAllProgress &progress, IPhone *phone) {
        if (TProfilesPhoneService *service = ProfilesOf(phone))
            service->Profiles().ReadFromPhone(0, true,
                                              ProfileReadCallbacks(progress.EntryCallbacks(ProfileEntryTexts())));
    };
    step.Cache = [](IPhone *phone) -> TPhoneService * { return ProfilesOf(phone); };
    RegisterReadAllStep(std::move(step));
}
