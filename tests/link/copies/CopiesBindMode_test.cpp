/*
 * Checks which copy of ours a sync pairs with which listed copy, under each binding mode that
 * BindingOf can make. Here and There build small copies, and TBindFake holds them, answers the
 * sync's questions from their fields and writes what the sync settles to its log. The fake is both
 * the adapter and the source of the facts a mode goes by, so it has to exist before the binding
 * and the sync. A run is Begin, one Meet per listed copy in listing order, then End. The log is
 * then compared as a whole, so the order of the steps counts as much as the pairs.
 */
#include "link/copies/CopiesBindMode.h"
#include "link/copies/CopiesSync.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A copy as the fake keeps it on either side. Ours go by a label; the other
// side's by the key they are listed under.
struct TBindCopy
{
    QString Label;
    int Key = 0; // ours: 0 is bound to nothing
    QString Name;
    QString Uid;
    QString Look;
    // Both sides start out on the same value, so a pair counts as unchanged and as holding the
    // agreed content until a case calls AgreedOn on one of them.
    QString Agreed = QStringLiteral("v");
    // Ours only: taken off the other side, bound while its UID proves it.
    bool Disk = false;

    // These return a changed copy and leave the original alone, so a case can chain them on a
    // temporary, as in Here("a", 1).Named("Anna").WithUid(u1).
    TBindCopy Named(const QString &name) const { return With(&TBindCopy::Name, name); }
    TBindCopy WithUid(const QString &uid) const { return With(&TBindCopy::Uid, uid); }
    TBindCopy Looks(const QString &look) const { return With(&TBindCopy::Look, look); }
    TBindCopy AgreedOn(const QString &agreed) const { return With(&TBindCopy::Agreed, agreed); }
    TBindCopy OffThere() const
    {
        TBindCopy copy = *this;
        copy.Disk = true;
        return copy;
    }

private:
    // The field is passed as a pointer to member, so the four text setters share one
    // copy-and-assign. Disk is a bool and therefore has its own method.
    TBindCopy With(QString TBindCopy::*field, const QString &value) const
    {
        TBindCopy copy = *this;
        copy.*field = value;
        return copy;
    }
};

// Ours, labelled, bound to `key` (0: to nothing).
TBindCopy Here(const QString &label, int key)
{
    // Name, UID and look stay empty here, so a plain Here("a", 1) offers nothing but its key to
    // bind by.
    TBindCopy copy;
    copy.Label = label;
    copy.Key = key;
    return copy;
}

// The other side's copy listed under `key`.
TBindCopy There(int key)
{
    // No label is set: the log names the other side's copies by their key.
    TBindCopy copy;
    copy.Key = key;
    return copy;
}

// Every binding the loop made, as the outcomes tell it: "a=5" (ours "a"
// settled with the copy listed under 5), "new 5", "-a" (ours dropped as
// gone); every copy agreed, so that the rule takes the other's.
class TBindFake : public ICopiesAdapter<TBindCopy, TBindCopy, int>,
                  public ICopiesByLookAlike<TBindCopy, TBindCopy>,
                  public ICopiesRenumbered<TBindCopy, TBindCopy, int>
{
public:
    TBindFake(const QList<TBindCopy> &ours, const QList<TBindCopy> &removed, const QList<TBindCopy> &listed)
    {
        for (const TBindCopy &copy : ours)
            ours_.push_back(std::make_unique<TBindCopy>(copy));
        for (const TBindCopy &copy : removed)
            removed_.push_back(std::make_unique<TBindCopy>(copy));
        // The keys are known before the first Meet. A mode that looks for renumbered copies can
        // thus tell that a key of ours is still to come: with 5 and then 1 listed, "a" under key 1
        // is left for the second Meet, giving "new 5" and "a=1".
        for (const TBindCopy &copy : listed)
            listed_.insert(copy.Key);
    }

    QList<TBindCopy *> Ours() override
    {
        QList<TBindCopy *> list;
        for (const auto &copy : ours_)
            list.append(copy.get());
        return list;
    }
    std::optional<int> BoundKey(const TBindCopy &ours) const override
    {
        // Key 0 becomes "no key" here, so an unbound copy can't be found by a key.
        return ours.Key > 0 ? std::optional<int>(ours.Key) : std::nullopt;
    }
    // The exact opposite of having a bound key: a bound copy counts as untouched, so when the
    // listing lacks it, it goes; an unbound one counts as the user's own new entry.
    bool UserChanged(const TBindCopy &ours) const override { return ours.Key <= 0; }
    // The change mark plays no part in these cases, so it reads as unset and setting it does
    // nothing.
    bool Mark(const TBindCopy &) const override { return false; }
    void SetMark(TBindCopy &, bool) override {}
    // The names for the report are the label and the key, kept apart from the names used for
    // matching, which NameKeyOfOurs and NameKeyOfOther give. Two copies named "Anna" therefore
    // still differ in a report.
    QString NameOf(const TBindCopy &ours) const override { return ours.Label; }
    QString NameOfOther(const TBindCopy &other) const override { return QString::number(other.Key); }
    bool OtherChanged(const TBindCopy &ours, const TBindCopy &other) const override
    {
        return other.Agreed != ours.Agreed;
    }
    bool HoldsAnother(const TBindCopy &ours, const TBindCopy &other) const override
    {
        // A missing UID proves nothing, so both must be there and differ. "uid-1" against "uid-2"
        // is another entry, while "uid-1" against none is not, and the key may still bind.
        return !ours.Uid.isEmpty() && !other.Uid.isEmpty() && ours.Uid != other.Uid;
    }

    QString UidOf(const TBindCopy &ours) const override { return ours.Uid; }
    QString UidOfOther(const TBindCopy &other) const override { return other.Uid; }
    // For such a copy a matching key is not enough: "d" under key 1 with "uid-1" binds to a listed
    // 1 that has the same UID, but a listed 1 without a UID comes in as new and "d" is dropped.
    bool BoundByUidOnly(const TBindCopy &ours) const override { return ours.Disk; }
    bool HoldsAgreedCopy(const TBindCopy &ours, const TBindCopy &other) const override
    {
        // In this fake it is the reverse of OtherChanged, so the one field Agreed steers both
        // answers.
        return other.Agreed == ours.Agreed;
    }
    // A pointer, because null has a meaning of its own: the listing has not named its keys yet. An
    // empty set would instead say that it lists nothing.
    const QSet<int> *ListedKeys() const override { return &listed_; }
    // Kept apart from Ours so that these copies can be bound without being swept when the listing
    // lacks them.
    QList<TBindCopy *> Removed() const override
    {
        QList<TBindCopy *> list;
        for (const auto &copy : removed_)
            list.append(copy.get());
        return list;
    }
    QString LookAlikeOf(const TBindCopy &ours) const override { return ours.Look; }
    QString LookAlikeOfOther(const TBindCopy &other) const override { return other.Look; }
    QString NameKeyOfOurs(const TBindCopy &ours) const override { return ours.Name; }
    QString NameKeyOfOther(const TBindCopy &other) const override { return other.Name; }

    void TakeNew(TOtherCopy other) override { log.append(QStringLiteral("new %1").arg(other->Key)); }
    TBindCopy *TakeOther(TBindCopy &ours, TOtherCopy other) override
    {
        // TakeOther, KeepOurs and KeepBoth all log through Bound, so a case checks which two
        // copies met and not which of the three outcomes the rule chose.
        Bound(ours, *other);
        return &ours;
    }
    void KeepOurs(TBindCopy &ours, const TBindCopy &other) override { Bound(ours, other); }
    void KeepBoth(TBindCopy &ours, TOtherCopy other) override { Bound(ours, *other); }
    // Only logged, not erased, so pointers handed out by Ours stay valid through the sweep.
    void DropOurs(TBindCopy &ours) override { log.append(QLatin1Char('-') + ours.Label); }
    bool KeepOursOnly(TBindCopy &ours) override
    {
        // Written just as DropOurs writes it: "-a" says that the pairing ended, not whether the
        // copy was dropped or kept as ours alone.
        log.append(QLatin1Char('-') + ours.Label);
        return true;
    }

    QStringList log;

private:
    void Bound(TBindCopy &ours, const TBindCopy &other)
    {
        // The label and the new key are logged, and then the key moves over, so from here on
        // BoundKey answers with the other side's number.
        log.append(QStringLiteral("%1=%2").arg(ours.Label).arg(other.Key));
        ours.Key = other.Key;
    }

    // Each copy sits in its own allocation, so its address holds however the vector grows.
    std::vector<std::unique_ptr<TBindCopy>> ours_;
    std::vector<std::unique_ptr<TBindCopy>> removed_;
    QSet<int> listed_;
};

using TBinding = TCopiesSync<TBindCopy, TBindCopy, int>::TBinding;

// The mode of a case, made from the fake's facts.
TBinding BindingOf(TBindMode mode, const TBindFake &facts)
{
    // There is no default; ById leaves the switch for the return at the end, which needs no facts.
    switch (mode) {
    case TBindMode::ByUidThenId:
        return TBinding::ByUidThenId(facts);
    case TBindMode::ByUidThenIdThenLookAlike:
        return TBinding::ByUidThenIdThenLookAlike(facts);
    case TBindMode::ByIdThenName:
        return TBinding::ByIdThenName(facts);
    case TBindMode::ByIdThenRenumbered:
        return TBinding::ByIdThenRenumbered(facts);
    case TBindMode::ById:
        break;
    }
    return TBinding::ById();
}

// A mode is made only from the facts it goes by: a kind that gives only its
// adapter binds by the key.
template <class TFacts>
concept BindsByUid = requires(const TFacts &facts) { TBinding::ByUidThenId(facts); };
template <class TFacts>
concept BindsRenumbered = requires(const TFacts &facts) { TBinding::ByIdThenRenumbered(facts); };
template <class TFacts>
concept BindsByName = requires(const TFacts &facts) { TBinding::ByIdThenName(facts); };
// The positive check gives the negative ones below their worth: a concept that could never hold
// would pass those for the wrong reason.
static_assert(BindsByUid<TBindFake> && BindsRenumbered<TBindFake> && BindsByName<TBindFake>);
static_assert(!BindsByUid<ICopiesAdapter<TBindCopy, TBindCopy, int>>);
static_assert(!BindsRenumbered<ICopiesAdapter<TBindCopy, TBindCopy, int>>);
static_assert(!BindsByName<ICopiesAdapter<TBindCopy, TBindCopy, int>>);
// Facts for look-alikes don't stand in for those that renumbering needs.
static_assert(!BindsRenumbered<ICopiesByLookAlike<TBindCopy, TBindCopy>>);

struct TBindCase
{
    const char *Case;
    TBindMode Mode;
    QList<TBindCopy> Ours;
    // The other side's whole listing, in order.
    QList<TBindCopy> Listed;
    // What the loop did, in order: each listed copy as met, then the end
    // of the read (a name binds there), then the sweep.
    QStringList Done;
    // The report names a binding by name, for the user to look at.
    bool ByName = false;
    // Last, so that most rows can leave it out. Fields are filled by position, so a row that gives
    // removed copies must spell out ByName first.
    QList<TBindCopy> Removed = {};
};

// Each row is a small world of its own, with a fresh fake and a fresh sync, so no binding carries
// over from one row to the next.
TEST(CopiesBindMode, EachModeBindsWhatItsFactsProveAndNeverANamesakeAnotherUidOrAKeyGivenAway)
{
    using M = TBindMode;
    const QString u1 = QStringLiteral("uid-1"), u2 = QStringLiteral("uid-2");
    // To read a row, follow the listing and then the sweep. With "a" agreed on "x" and "b" on the
    // default "v", both named Anna, a listed 5 that is Anna on "x" holds the agreed content of "a"
    // alone: "a=5", and "b", whose key 2 is not listed, ends as "-b". If both are on "v", the
    // listed copy fits either, so neither is bound: "new 5", "-a", "-b".
    const TBindCase cases[] = {
        // ---- by the key alone
        {"by id: the key binds", M::ById, {Here("a", 1)}, {There(1)}, {"a=1"}},
        {"by id: a namesake under a new key comes in", M::ById,
         {Here("a", 1).Named("Anna")}, {There(1).Named("Anna"), There(7).Named("Anna")},
         {"a=1", "new 7"}},
        {"by id: a key holding another entry binds nothing", M::ById, {Here("a", 1).WithUid(u1)},
         {There(1).WithUid(u2)}, {"new 1", "-a"}},
        {"by id: a UID alone binds nothing", M::ById, {Here("a", 1).WithUid(u1)},
         {There(5).WithUid(u1)}, {"new 5", "-a"}},
        // ---- by UID, then the key
        {"by UID: under a key new here", M::ByUidThenId, {Here("a", 1).WithUid(u1)},
         {There(5).WithUid(u1)}, {"a=5"}},
        {"by UID: the key, where the other copy has none", M::ByUidThenId, {Here("a", 1).WithUid(u1)},
         {There(1)}, {"a=1"}},
        {"by UID: a UID that differs under our key binds nothing", M::ByUidThenId,
         {Here("a", 1).WithUid(u1)}, {There(1).WithUid(u2)}, {"new 1", "-a"}},
        {"by UID: one of ours binds once", M::ByUidThenId, {Here("a", 1).WithUid(u1)},
         {There(1).WithUid(u1), There(5).WithUid(u1)}, {"a=1", "new 5"}},
        {"by UID: a removed entry's copy, after ours", M::ByUidThenId, {Here("a", 1).WithUid(u1)},
         {There(1).WithUid(u1), There(3).WithUid(u2), There(4)},
         {"a=1", "r=3", "s=4"}, false,
         {Here("r", 3).WithUid(u2), Here("s", 4)}},
        {"by UID: a look-alike binds nothing", M::ByUidThenId, {Here("a", 1).Looks("L")},
         {There(7).Looks("L")}, {"new 7", "-a"}},
        // ---- by UID, then the key, then a look-alike
        {"look-alike: one of ours bound there", M::ByUidThenIdThenLookAlike,
         {Here("a", 1).Looks("L")}, {There(7).Looks("L")}, {"a=7"}},
        {"look-alike: the first that looks so is the user's new entry", M::ByUidThenIdThenLookAlike,
         {Here("n", 0).Looks("L"), Here("a", 1).Looks("L")}, {There(7).Looks("L")},
         {"new 7", "-a"}},
        {"look-alike: never one of ours met already", M::ByUidThenIdThenLookAlike,
         {Here("a", 1).Looks("L")}, {There(1).Looks("L"), There(7).Looks("L")},
         {"a=1", "new 7"}},
        {"look-alike: a UID that differs under our key is no look-alike", M::ByUidThenIdThenLookAlike,
         {Here("a", 1).WithUid(u1).Looks("L")}, {There(1).WithUid(u2).Looks("L")},
         {"new 1", "-a"}},
        // ---- by the key, then a name one copy on each side goes by
        {"by name: one on each side", M::ByIdThenName, {Here("a", 1).Named("Anna")},
         {There(7).Named("Anna")}, {"a=7"}, true},
        {"by name: two namesakes here", M::ByIdThenName,
         {Here("a", 1).Named("Anna"), Here("b", 2).Named("Anna")},
         {There(7).Named("Anna")}, {"new 7", "-a", "-b"}},
        {"by name: two namesakes there", M::ByIdThenName, {Here("a", 1).Named("Anna")},
         {There(7).Named("Anna"), There(8).Named("Anna")}, {"new 7", "new 8", "-a"}},
        {"by name: a UID that differs", M::ByIdThenName, {Here("a", 1).Named("Anna").WithUid(u1)},
         {There(7).Named("Anna").WithUid(u2)}, {"new 7", "-a"}},
        {"by name: ours whose key holds another entry is not missing", M::ByIdThenName,
         {Here("a", 1).Named("Anna").WithUid(u1)},
         {There(1).Named("Bert").WithUid(u2), There(7).Named("Anna")}, {"new 1", "new 7", "-a"}},
        // ---- numbered anew
        {"renumbered: by UID", M::ByIdThenRenumbered, {Here("a", 1).WithUid(u1)},
         {There(5).WithUid(u1)}, {"a=5"}},
        {"renumbered: by the agreed content of the one of its name", M::ByIdThenRenumbered,
         {Here("a", 1).Named("Anna").AgreedOn("x"), Here("b", 2).Named("Anna")},
         {There(5).Named("Anna").AgreedOn("x")}, {"a=5", "-b"}},
        {"renumbered: two namesakes holding the agreed content", M::ByIdThenRenumbered,
         {Here("a", 1).Named("Anna"), Here("b", 2).Named("Anna")},
         {There(5).Named("Anna")}, {"new 5", "-a", "-b"}},
        {"renumbered: a UID two of ours hold", M::ByIdThenRenumbered,
         {Here("a", 1).WithUid(u1), Here("b", 2).WithUid(u1)}, {There(5).WithUid(u1)},
         {"new 5", "-a", "-b"}},
        {"renumbered: ours the listing brings under its own key", M::ByIdThenRenumbered,
         {Here("a", 1).WithUid(u1)}, {There(5).WithUid(u1), There(1).WithUid(u1)}, {"new 5", "a=1"}},
        {"renumbered: a UID that differs under our key", M::ByIdThenRenumbered,
         {Here("a", 1).WithUid(u1)}, {There(1).WithUid(u2)}, {"new 1", "-a"}},
        {"renumbered: taken off there, its UID proves it", M::ByIdThenRenumbered,
         {Here("d", 1).WithUid(u1).OffThere()}, {There(1).WithUid(u1)}, {"d=1"}},
        {"renumbered: taken off there, its key without its UID", M::ByIdThenRenumbered,
         {Here("d", 1).WithUid(u1).OffThere()}, {There(1)}, {"new 1", "-d"}},
        {"renumbered: then by name", M::ByIdThenRenumbered,
         {Here("a", 1).Named("Anna").AgreedOn("x")}, {There(5).Named("Anna").AgreedOn("y")},
         {"a=5"}, true},
    };
    for (const TBindCase &c : cases) {
        SCOPED_TRACE(c.Case);
        // Declared before the sync, which works on it, and so destroyed after it.
        TBindFake adapter(c.Ours, c.Removed, c.Listed);
        TCopiesSync<TBindCopy, TBindCopy, int> sync(adapter, BindingOf(c.Mode, adapter));
        sync.Begin();
        // Meet takes ownership, so it is given a copy and the row stays whole. The order matters:
        // with 1 and 5 both holding the UID of "a", the first met takes "a" and the second comes
        // in as new.
        for (const TBindCopy &copy : c.Listed)
            sync.Meet(copy.Key, std::make_unique<TBindCopy>(copy));
        // True says that the listing was complete; only then does a copy's absence from it mean
        // that it is gone.
        const TCopiesReport &report = sync.End(true);

        EXPECT_EQ(adapter.log, c.Done);
        // Sharing a name is not enough to be reported: the row bound by agreed content has
        // matching names too, yet expects 0. Only a binding that rests on the name alone counts.
        EXPECT_EQ(report.Count(TCopyDone::BoundByName), c.ByName ? 1 : 0);
    }
}

// Two edges the table can't express: a removed copy with nothing listed, and a fake whose listed
// keys are unknown.
TEST(CopiesBindMode, ARemovedEntrysCopyNoListingMetStaysAndTheBindingByRenumberingWaitsForTheListingsKeys)
{
    // A removed entry's copy is no copy of ours to sweep.
    TBindFake removed({}, {Here("r", 3)}, {});
    TCopiesSync<TBindCopy, TBindCopy, int> byUid(removed, TBinding::ByUidThenId(removed));
    byUid.Begin();
    // A complete listing without entries is the harshest sweep, since whatever could be swept
    // would be; "r" must still leave no "-r" in the log.
    byUid.End(true);
    EXPECT_TRUE(removed.log.isEmpty());

    // Until the listing names its keys nothing is known to be numbered anew.
    class TUnlisted : public TBindFake
    {
    public:
        using TBindFake::TBindFake;
        // Hides the set the constructor filled, so the sync can't tell whether key 1 is still to
        // come.
        const QSet<int> *ListedKeys() const override { return nullptr; }
    } unlisted({Here("a", 1).WithUid(QStringLiteral("uid-1"))}, {}, {});
    TCopiesSync<TBindCopy, TBindCopy, int> renumbered(unlisted, TBinding::ByIdThenRenumbered(unlisted));
    renumbered.Begin();
    // The same pair as in the table's "renumbered: by UID" row, where it gives "a=5". Without the
    // listed keys the equal UIDs don't bind, and the copy comes in as new.
    renumbered.Meet(5, std::make_unique<TBindCopy>(There(5).WithUid(QStringLiteral("uid-1"))));
    renumbered.End(true);
    // The sweep still runs, as key 1 was never met. The extra parentheses keep the macro from
    // splitting its argument at the comma inside the braces.
    EXPECT_EQ(unlisted.log, (QStringList{"new 5", "-a"}));
}

} // namespace
