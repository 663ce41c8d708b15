// The look a profiles write takes at the phone's copy before it sends a
// profile: each setting it is about to send is asked for first and compared
// with the value the two copies last agreed on, so that a setting changed on
// the handset since is never put back to the computer's old value.

#include "services/profiles/SymbianProfileTypes.h"

#include "link/copies/EntryCopies.h"

#include <array>

namespace {

// One setting as a profile, its agreed copy and the phone's answer hold it.
struct TSettingAccess
{
    TProfileSetting Bit;
    // The phone's value into `phone`: the agent's status.
    int (*Get)(TNokiaProfiles &list, int index, TProfileSettings &phone);
    bool (*Same)(const TProfileSettings &a, const TProfileSettings &b);
    // The phone's value into the profile, as a read takes it (no edit).
    void (*Take)(TProfile &profile, const TProfileSettings &phone);
    // The phone's value into the agreed copy.
    void (*Agree)(TProfileSettings &agreed, const TProfileSettings &phone);
};

#define ZANDREL_PROFILE_SETTING(bit, member, getter)                                                                \
    TSettingAccess                                                                                                  \
    {                                                                                                               \
        bit, [](TNokiaProfiles &list, int index, TProfileSettings &phone) { return list.getter(index, phone.member); }, \
            [](const TProfileSettings &a, const TProfileSettings &b) { return a.member == b.member; },              \
            [](TProfile &profile, const TProfileSettings &phone) { profile.member = phone.member; },                \
            [](TProfileSettings &agreed, const TProfileSettings &phone) { agreed.member = phone.member; }           \
    }

const std::array<TSettingAccess, 9> &Settings()
{
    static const std::array<TSettingAccess, 9> settings = {
        TSettingAccess{
            psName,
            [](TNokiaProfiles &list, int index, TProfileSettings &phone) {
                return list.GetName(index, phone.Name, &phone.HasBuiltInName);
            },
            // A built-in name is the same name in whatever language it was read.
            [](const TProfileSettings &a, const TProfileSettings &b) {
                return a.HasBuiltInName == b.HasBuiltInName && (a.HasBuiltInName || a.Name == b.Name);
            },
            [](TProfile &profile, const TProfileSettings &phone) {
                profile.Name = phone.Name;
                profile.HasBuiltInName = phone.HasBuiltInName;
            },
            [](TProfileSettings &agreed, const TProfileSettings &phone) {
                agreed.Name = phone.Name;
                agreed.HasBuiltInName = phone.HasBuiltInName;
            }},
        ZANDREL_PROFILE_SETTING(psVolume, Volume, GetVolume),
        ZANDREL_PROFILE_SETTING(psRingTone, RingTone, GetRingTone),
        ZANDREL_PROFILE_SETTING(psChatTone, ChatTone, GetChatTone),
        ZANDREL_PROFILE_SETTING(psMsgTone, MsgTone, GetMsgTone),
        ZANDREL_PROFILE_SETTING(psRingType, RingType, GetRingType),
        ZANDREL_PROFILE_SETTING(psVibro, Vibro, GetVibro),
        ZANDREL_PROFILE_SETTING(psKeypad, Keypad, GetKeypad),
        ZANDREL_PROFILE_SETTING(psWarning, Warning, GetWarning),
    };
    return settings;
}

#undef ZANDREL_PROFILE_SETTING

} // namespace

int TNokiaProfiles::LookBeforeWrite(TProfile &profile, quint16 &settings, TWriteCheck &check)
{
    check = TWriteCheck::Write;
    settings = SettingsToWrite(profile);
    // Without a copy the two agreed on (a profile never read whole) there is
    // nothing to compare with: only the settings the user changed go.
    if (!profile.PhoneCopy || settings == 0)
        return 0;
    const int index = profile.Id - 1;
    TProfileSettings phone = *profile.PhoneCopy;
    for (const TSettingAccess &setting : Settings()) {
        if ((settings & setting.Bit) == 0)
            continue;
        const int status = setting.Get(*this, index, phone);
        if (status != 0)
            return status;
    }

    const TProfileSettings mine = profile.Settings();
    TProfileSettings &agreed = *profile.PhoneCopy;
    bool bothChanged = false;
    for (const TSettingAccess &setting : Settings()) {
        if ((settings & setting.Bit) == 0 || setting.Same(phone, agreed))
            continue;
        // The handset changed this setting since the copies last agreed.
        TEntryCopies copies;
        copies.BoundToPhone = true;
        copies.OnPhone = true;
        copies.ReadWhole = true;
        copies.PhoneChanged = true;
        copies.UserChanged = (profile.Edited & setting.Bit) != 0 && !setting.Same(mine, phone);
        if (ResolveWrite(copies, false) == TWriteOutcome::SettleAsRead) {
            // Settled as a read settles it: the user's value stays, marked,
            // over the phone's, and the user is told; the next write sends it.
            bothChanged = true;
        } else {
            // The phone's own change is taken as a read takes it.
            setting.Take(profile, phone);
            profile.Edited &= quint16(~setting.Bit);
            settings &= quint16(~setting.Bit);
        }
        setting.Agree(agreed, phone);
    }
    if ((profile.Edited & psName) == 0)
        profile.NameChanged = false;
    if (profile.Edited == 0)
        profile.Changed = false;
    if (bothChanged)
        check = TWriteCheck::Settled;
    else if (settings == 0 || (!profile.Changed && !profile.ReadWhole))
        check = TWriteCheck::Agreed;
    return 0;
}
