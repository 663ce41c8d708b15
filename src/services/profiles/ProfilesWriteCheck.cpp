// The look a profiles write takes at the phone's copy before it sends a
// profile: each setting it is about to send is asked for first and compared
// with the value the two copies last agreed on, so that a setting changed on
// the handset since is never put back to the computer's old value. What is
// done with a setting the handset changed is the one loop between copies'
// (link/copies/CopiesSync.h), one setting at a time.

#include "services/profiles/SymbianProfileTypes.h"

#include "link/copies/CopiesSync.h"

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

// One setting of a profile on the one loop between copies, for the write's
// look: the profile is bound to the phone's of its place, and the setting is
// asked only where the handset changed it since the copies last agreed.
class TSettingCopies final : public ICopiesWriteAdapter<TProfile, TProfileSettings, int>
{
public:
    TSettingCopies(const TProfileSettings &phone, const TProfileSettings &agreed) : Phone(phone), Agreed(agreed) {}

    const TSettingAccess *Setting = nullptr;

    QList<TProfile *> Ours() override { return {}; }
    std::optional<int> BoundKey(const TProfile &profile) const override { return profile.Id; }
    // A value the phone already holds is no change left to send.
    bool UserChanged(const TProfile &profile) const override
    {
        return (profile.Edited & Setting->Bit) != 0 && !Setting->Same(profile.Settings(), Phone);
    }
    bool Mark(const TProfile &profile) const override { return profile.Changed; }
    void SetMark(TProfile &profile, bool mark) override { profile.Changed = mark; }
    QString NameOf(const TProfile &profile) const override { return profile.ShownName(); }
    QString NameOfOther(const TProfileSettings &phone) const override { return phone.Name; }
    bool OtherChanged(const TProfile &, const TProfileSettings &phone) const override
    {
        return !Setting->Same(phone, Agreed);
    }
    // The phone's own change is taken as a read takes it, and not sent.
    void OtherChangedBeforeWrite(TProfile &profile, std::unique_ptr<TProfileSettings> phone) override
    {
        Setting->Take(profile, *phone);
        profile.Edited &= quint16(~Setting->Bit);
    }
    // Settled as a read settles it: the user's value stays, marked, over the
    // phone's, and the user is told; the next write sends it.
    void KeepBoth(TProfile &, std::unique_ptr<TProfileSettings>) override {}

    // A profile's place is the phone's for good: nothing comes in or goes,
    // and the look takes no copy whole (nor keeps ours: that is a read's).
    void TakeNew(std::unique_ptr<TProfileSettings>) override {}
    TProfile *TakeOther(TProfile &profile, std::unique_ptr<TProfileSettings>) override { return &profile; }
    void KeepOurs(TProfile &, const TProfileSettings &) override {}
    void DropOurs(TProfile &) override {}
    bool KeepOursOnly(TProfile &) override { return true; }

private:
    const TProfileSettings &Phone;
    const TProfileSettings &Agreed;
};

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

    TProfileSettings &agreed = *profile.PhoneCopy;
    TSettingCopies copies(phone, agreed);
    TCopiesSync<TProfile, TProfileSettings, int> sync(copies);
    bool bothChanged = false;
    for (const TSettingAccess &setting : Settings()) {
        if ((settings & setting.Bit) == 0 || setting.Same(phone, agreed))
            continue;
        // The handset changed this setting since the copies last agreed.
        copies.Setting = &setting;
        if (sync.Look(profile, std::make_unique<TProfileSettings>(phone)) == TWriteOutcome::SettleAsRead)
            bothChanged = true;
        else
            settings &= quint16(~setting.Bit);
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
