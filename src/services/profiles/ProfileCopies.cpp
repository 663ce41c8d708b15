// A profile read from the phone, settled with the list's through the one loop
// between copies (link/copies/CopiesSync.h). Every phone has the five
// profiles in their five places: a profile is bound to the phone's of its
// place, is never new nor gone, and the copy the two last agreed on is its
// PhoneCopy. The user's change is a difference from the phone's copy; a
// profile both sides changed keeps the settings the user edited, marked, and
// takes the others from the phone.

#include "services/profiles/SymbianProfileTypes.h"

#include "link/copies/CopiesSync.h"

namespace {

class TProfileCopies final : public ICopiesAdapter<TProfile, TProfile, int>
{
public:
    TProfileCopies(TNokiaProfiles &list, TProfile &mine, const TProfile &read)
        : List(list), Mine(mine), Key(read.Id), ReadSettings(read.Settings())
    {
    }

    // Both sides changed the profile.
    bool BothChanged = false;

    QList<TProfile *> Ours() override { return {&Mine}; }
    std::optional<int> BoundKey(const TProfile &) const override { return Key; }
    // A change the phone's copy already holds leaves nothing to write: the
    // copies agree again.
    bool UserChanged(const TProfile &profile) const override
    {
        return profile.Changed && !profile.Settings().SameAs(ReadSettings);
    }
    bool Mark(const TProfile &profile) const override { return profile.Changed; }
    void SetMark(TProfile &profile, bool mark) override { profile.Changed = mark; }
    QString NameOf(const TProfile &profile) const override { return profile.ShownName(); }
    QString NameOfOther(const TProfile &other) const override { return other.ShownName(); }
    // Not knowing what the phone held when the user began is no proof that
    // it kept it: the user is told rather than left to believe it.
    bool OtherChanged(const TProfile &profile, const TProfile &other) const override
    {
        return !profile.PhoneCopy || !profile.PhoneCopy->SameAs(other.Settings());
    }

    // The five places are always there: nothing is new or gone.
    void TakeNew(std::unique_ptr<TProfile>) override {}
    void DropOurs(TProfile &) override {}
    bool KeepOursOnly(TProfile &) override { return true; }

    TProfile *TakeOther(TProfile &profile, std::unique_ptr<TProfile> other) override
    {
        List.CopyProfile(other->Id, *other);
        return &profile;
    }
    void KeepOurs(TProfile &profile, const TProfile &other) override { TakeUnedited(profile, other); }
    void KeepBoth(TProfile &profile, std::unique_ptr<TProfile> other) override
    {
        TakeUnedited(profile, *other);
        BothChanged = true;
    }

private:
    // The user's settings stay as they are, with their marks; the others
    // come from the phone, which is no edit of the user's.
    static void TakeUnedited(TProfile &mine, const TProfile &read)
    {
        const quint16 mineOnly = mine.Edited;
        const auto take = [mineOnly](quint16 setting, auto &field, const auto &value) {
            if ((mineOnly & setting) == 0)
                field = value;
        };
        if ((mineOnly & psName) == 0) {
            mine.Name = read.Name;
            mine.HasBuiltInName = read.HasBuiltInName;
        }
        take(psRingTone, mine.RingTone, read.RingTone);
        take(psRingType, mine.RingType, read.RingType);
        take(psVolume, mine.Volume, read.Volume);
        take(psMsgTone, mine.MsgTone, read.MsgTone);
        take(psChatTone, mine.ChatTone, read.ChatTone);
        take(psVibro, mine.Vibro, read.Vibro);
        take(psKeypad, mine.Keypad, read.Keypad);
        take(psWarning, mine.Warning, read.Warning);
        mine.PlatformClass = read.PlatformClass;
        mine.PhoneCopy = read.Settings();
        // Every setting is now the phone's as read, or the user's to be sent.
        mine.ReadWhole = true;
    }

    TNokiaProfiles &List;
    TProfile &Mine;
    const int Key;
    const TProfileSettings ReadSettings;
};

} // namespace

bool TNokiaProfiles::SettleProfile(std::unique_ptr<TProfile> read)
{
    if (!read || read->Id < 0 || read->Id >= int(Profiles.size()))
        return false;
    const int key = read->Id;
    TProfileCopies copies(*this, *Profiles[size_t(key)], *read);
    TCopiesSync<TProfile, TProfile, int> sync(copies);
    sync.Begin();
    sync.Meet(key, std::move(read));
    sync.End(true);
    return copies.BothChanged;
}
