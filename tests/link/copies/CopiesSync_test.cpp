#include "link/copies/CopiesSync.h"

#include <gtest/gtest.h>

#include <QMap>

#include <functional>
#include <memory>
#include <vector>

namespace {

// An entry as the fake keeps it on either side: a name, a value and the
// UID that proves which entry a key holds.
struct TFakeEntry
{
    int Key = 0; // 0: bound to nothing
    QString Name;
    QString Value;
    QString Uid;
    // Ours only: the value the two last agreed on, and the change mark.
    QString Agreed;
    bool Mark = false;
};

// The other side's entry under `key`.
TFakeEntry Theirs(int key, const QString &name, const QString &value, const QString &uid = QString())
{
    return {key, name, value, uid, QString(), false};
}

// Ours, bound to `key` (0: to nothing), agreed on `agreed`.
std::unique_ptr<TFakeEntry> Ours(int key, const QString &name, const QString &value, const QString &agreed, bool mark,
                                 const QString &uid = QString())
{
    auto entry = std::make_unique<TFakeEntry>(Theirs(key, name, value, uid));
    entry->Agreed = agreed;
    entry->Mark = mark;
    return entry;
}

// The other side: entries by key, listed in key order. The listing may
// stop (cut), end in part, or fail to read one entry.
struct TFakeSide
{
    QMap<int, TFakeEntry> Entries;
    int CutAt = -1;        // the listing stops before this step
    int PartAfter = -1;    // the listing ends in part after this many
    int UnreadableKey = 0; // this entry cannot be read
    bool LookCut = false;  // a write's look fails
};

// The other side holding, under Anna's key 1, an entry of `name` with the
// value `theirs` ("": nothing) and the UID `uid` ("": Anna's own).
TFakeSide SideHolding(const QString &name, const QString &theirs, const QString &uid)
{
    TFakeSide side;
    if (!theirs.isEmpty())
        side.Entries.insert(1, Theirs(1, name, theirs, uid.isEmpty() ? QStringLiteral("uid-anna") : uid));
    return side;
}

// The fake's copies, on the adapter `TBase`: a kind that only reads, or
// one that writes through the loop too (TFakeAdapter).
template <class TBase>
class TFakeKind : public TBase
{
public:
    using TOtherCopy = std::unique_ptr<TFakeEntry>;

    explicit TFakeKind(std::vector<std::unique_ptr<TFakeEntry>> &ours) : ours_(ours) {}

    QList<TFakeEntry *> Ours() override
    {
        QList<TFakeEntry *> list;
        for (const auto &entry : ours_)
            list.append(entry.get());
        return list;
    }
    std::optional<int> BoundKey(const TFakeEntry &ours) const override
    {
        return ours.Key > 0 ? std::optional<int>(ours.Key) : std::nullopt;
    }
    bool UserChanged(const TFakeEntry &ours) const override { return ours.Key <= 0 || ours.Value != ours.Agreed; }
    bool Mark(const TFakeEntry &ours) const override { return ours.Mark; }
    void SetMark(TFakeEntry &ours, bool mark) override { ours.Mark = mark; }
    QString NameOf(const TFakeEntry &ours) const override { return ours.Name; }
    QString NameOfOther(const TFakeEntry &other) const override { return other.Name; }

    bool OtherChanged(const TFakeEntry &ours, const TFakeEntry &other) const override
    {
        return other.Value != ours.Agreed;
    }
    bool HoldsAnother(const TFakeEntry &ours, const TFakeEntry &other) const override
    {
        return !ours.Uid.isEmpty() && !other.Uid.isEmpty() && ours.Uid != other.Uid;
    }

    void TakeNew(TOtherCopy other) override { ours_.push_back(Agreed(std::move(other))); }
    TFakeEntry *TakeOther(TFakeEntry &ours, TOtherCopy other) override
    {
        ours = *Agreed(std::move(other));
        return &ours;
    }
    void KeepOurs(TFakeEntry &, const TFakeEntry &) override {}
    void KeepBoth(TFakeEntry &ours, TOtherCopy other) override
    {
        ours.Key = 0;
        TakeNew(std::move(other));
    }
    void DropOurs(TFakeEntry &ours) override
    {
        std::erase_if(ours_, [&ours](const std::unique_ptr<TFakeEntry> &e) { return e.get() == &ours; });
    }
    bool KeepOursOnly(TFakeEntry &ours) override
    {
        ours.Key = 0;
        return true;
    }

private:
    static std::unique_ptr<TFakeEntry> Agreed(TOtherCopy other)
    {
        other->Agreed = other->Value;
        other->Mark = false;
        return other;
    }

    std::vector<std::unique_ptr<TFakeEntry>> &ours_;
};

// A kind that only reads: it never sees a write's steps.
using TFakeReader = TFakeKind<ICopiesAdapter<TFakeEntry, TFakeEntry, int>>;

// A kind that writes through the loop too: a write's look reads the other
// side's entry by its key, and the user is asked before one is made again.
class TFakeAdapter : public TFakeKind<ICopiesWriteAdapter<TFakeEntry, TFakeEntry, int>>
{
public:
    using TLooked = TLookedCopy<TFakeEntry>;

    TFakeAdapter(std::vector<std::unique_ptr<TFakeEntry>> &ours, TFakeSide &side) : TFakeKind(ours), side_(side) {}

    TLooked ReadOne(const TFakeEntry &ours)
    {
        ++reads;
        if (side_.LookCut)
            return {TLooked::TKind::Cut, nullptr};
        const auto theirs = side_.Entries.constFind(ours.Key);
        if (theirs == side_.Entries.cend())
            return {TLooked::TKind::Gone, nullptr};
        return {TLooked::TKind::Found, std::make_unique<TFakeEntry>(*theirs)};
    }
    bool AskMakeAgain(const QStringList &names) override
    {
        asked.append(names);
        return makeAgain;
    }
    void MakeNew(TFakeEntry &ours) override { ours.Key = 0; }
    void Unbind(TFakeEntry &ours) override { ours.Key = 0; }

    bool makeAgain = false;
    QStringList asked;
    int reads = 0;

private:
    TFakeSide &side_;
};

using TFakeSync = TCopiesSync<TFakeEntry, TFakeEntry, int>;

// The fake's read of one entry, for a write's plan.
TFakeSync::TReadOne ReadingFrom(TFakeAdapter &adapter)
{
    return [&adapter](const TFakeEntry &ours) { return adapter.ReadOne(ours); };
}

// The other side's listing in key order, driven as a kind drives its own:
// it may stop before a step (cut), end in part after some, or meet an
// entry it cannot read. `breathe` goes to the end of the read.
const TCopiesReport &ListAll(TFakeSync &sync, const TFakeSide &side, const std::function<void()> &breathe = {})
{
    sync.Begin();
    for (int step = 0;; ++step) {
        if (step == side.CutAt)
            return sync.Cut();
        if (step == side.PartAfter)
            return sync.End(false, breathe);
        if (step >= side.Entries.size())
            return sync.End(true, breathe);
        const TFakeEntry &theirs = std::next(side.Entries.cbegin(), step).value();
        if (theirs.Key == side.UnreadableKey)
            sync.Unreadable();
        else
            sync.Meet(theirs.Key, std::make_unique<TFakeEntry>(theirs));
    }
}

// Ours: key 1 agreed on "a". `value` is ours now, `theirs` the other side's
// ("" = not listed), `mark` the change mark.
struct TOneEntry
{
    const char *Case;
    QString Ours;
    bool Mark;
    QString Theirs;
    QString TheirUid; // "" = the same entry as ours
    // How the listing goes.
    int CutAt = -1;
    int PartAfter = -1;
    bool Unreadable = false;
    // After the read: ours (key, value, mark), the entries held, the report.
    int Key = 1;
    QString Value;
    bool MarkAfter = false;
    size_t Held = 1;
    TCopyDone Done = TCopyDone::Written; // Written: nothing reported
};

TEST(CopiesSync, AReadSettlesEachEntryByTheRuleAndTellsWhatItDid)
{
    const TOneEntry cases[] = {
        {"neither changed", "a", false, "a", "", -1, -1, false, 1, "a", false, 1},
        {"changed there", "a", false, "b", "", -1, -1, false, 1, "b", false, 1, TCopyDone::Taken},
        {"changed here", "c", true, "a", "", -1, -1, false, 1, "c", true, 1, TCopyDone::Kept},
        {"changed on both sides", "c", true, "b", "", -1, -1, false, 0, "c", true, 2, TCopyDone::KeptBeside},
        {"an edit undone, changed there", "a", true, "b", "", -1, -1, false, 1, "b", false, 1, TCopyDone::Taken},
        {"gone there, untouched here", "a", false, "", "", -1, -1, false, 1, "", false, 0, TCopyDone::Dropped},
        {"gone there, changed here", "c", true, "", "", -1, -1, false, 0, "c", true, 1, TCopyDone::KeptOnly},
        {"not listed by a listing in part", "c", true, "", "", -1, 0, false, 1, "c", true, 1},
        {"not read by a listing with an unreadable entry", "a", false, "b", "", -1, -1, true, 1, "a", false, 1},
        {"cut before it", "c", true, "b", "", 0, -1, false, 1, "c", true, 1},
        {"its key given to another, untouched here", "a", false, "z", "other", -1, -1, false, 1, "z", false, 1,
         TCopyDone::Dropped},
        {"its key given to another, changed here", "c", true, "z", "other", -1, -1, false, 0, "c", true, 2,
         TCopyDone::KeptOnly},
    };
    for (const TOneEntry &c : cases) {
        SCOPED_TRACE(c.Case);
        std::vector<std::unique_ptr<TFakeEntry>> ours;
        ours.push_back(Ours(1, "Anna", c.Ours, "a", c.Mark, "uid-anna"));
        TFakeSide side = SideHolding("Anna", c.Theirs, c.TheirUid);
        side.CutAt = c.CutAt;
        side.PartAfter = c.PartAfter;
        side.UnreadableKey = c.Unreadable ? 1 : 0;
        TFakeReader adapter(ours);
        TFakeSync sync(adapter);
        const TCopiesReport &report = ListAll(sync, side);

        EXPECT_EQ(report.Cut, c.CutAt >= 0);
        ASSERT_EQ(ours.size(), c.Held);
        if (c.Value.isEmpty())
            continue;
        // Ours is the first entry; an entry that came in follows it.
        EXPECT_EQ(ours.front()->Key, c.Key);
        EXPECT_EQ(ours.front()->Value, c.Value);
        EXPECT_EQ(ours.front()->Mark, c.MarkAfter);
        if (c.Held == 2) {
            EXPECT_EQ(ours.back()->Value, c.Theirs);
            EXPECT_FALSE(ours.back()->Mark);
        }
        QStringList told;
        for (const TCopyDoneEntry &entry : report.Entries()) {
            if (entry.What != TCopyDone::New)
                told.append(CopyDoneName(entry.What));
        }
        EXPECT_EQ(told, c.Done == TCopyDone::Written ? QStringList() : QStringList{CopyDoneName(c.Done)});
    }
}

TEST(CopiesSync, ACutReadLeavesWhatItDidNotReachAsItWasAndKeepsWhatItSettled)
{
    std::vector<std::unique_ptr<TFakeEntry>> ours;
    ours.push_back(Ours(1, "Anna", "a", "a", false));
    ours.push_back(Ours(2, "Bert", "c", "b", true));
    ours.push_back(Ours(0, "Cleo", "new", "", true));
    TFakeSide side;
    side.Entries.insert(1, Theirs(1, "Anna", "a2"));
    side.Entries.insert(2, Theirs(2, "Bert", "b2"));
    side.Entries.insert(5, Theirs(5, "Dora", "d"));
    side.CutAt = 1;
    TFakeReader adapter(ours);
    TFakeSync sync(adapter);

    const TCopiesReport &report = ListAll(sync, side);

    EXPECT_TRUE(report.Cut);
    ASSERT_EQ(ours.size(), 3u);
    EXPECT_EQ(ours[0]->Value, "a2");
    // Not reached: neither kept beside nor dropped, its mark as it was.
    EXPECT_EQ(ours[1]->Key, 2);
    EXPECT_EQ(ours[1]->Value, "c");
    EXPECT_TRUE(ours[1]->Mark);
    EXPECT_TRUE(ours[2]->Mark);
    EXPECT_EQ(report.Names(TCopyDone::Taken), QStringList{"Anna"});
}

TEST(CopiesSync, AReadBindsByKeyOnlyAndLeavesTheUsersNewEntriesAlone)
{
    // The other side holds an entry with Anna's very name and value under
    // a key none of ours has: it is another entry, not Anna's copy.
    std::vector<std::unique_ptr<TFakeEntry>> ours;
    ours.push_back(Ours(1, "Anna", "a", "a", false));
    ours.push_back(Ours(0, "Anna", "a", "", true));
    TFakeSide side;
    side.Entries.insert(1, Theirs(1, "Anna", "a"));
    side.Entries.insert(7, Theirs(7, "Anna", "a"));
    TFakeReader adapter(ours);
    TFakeSync sync(adapter);

    const TCopiesReport &report = ListAll(sync, side);

    ASSERT_EQ(ours.size(), 3u);
    EXPECT_EQ(ours[0]->Key, 1);
    EXPECT_EQ(ours[1]->Key, 0);
    EXPECT_TRUE(ours[1]->Mark);
    EXPECT_EQ(ours[2]->Key, 7);
    EXPECT_EQ(report.Names(TCopyDone::New), QStringList{"Anna"});
    EXPECT_FALSE(report.HasNews());
}

// A kind whose side numbers its entries anew, found by UID or by the
// agreed content, and that knows a change both sides made alike.
class TUidAdapter : public TFakeReader, public ICopiesRenumbered<TFakeEntry, TFakeEntry, int>
{
public:
    using TFakeReader::TFakeReader;

    QString UidOf(const TFakeEntry &ours) const override { return ours.Uid; }
    QString UidOfOther(const TFakeEntry &other) const override { return other.Uid; }
    // None of ours was taken off the other side.
    bool BoundByUidOnly(const TFakeEntry &) const override { return false; }
    bool HoldsAgreedCopy(const TFakeEntry &ours, const TFakeEntry &other) const override
    {
        return other.Value == ours.Agreed;
    }
    const QSet<int> *ListedKeys() const override { return &listing; }
    QString NameKeyOfOurs(const TFakeEntry &ours) const override { return ours.Name; }
    QString NameKeyOfOther(const TFakeEntry &other) const override { return other.Name; }
    bool SameContent(const TFakeEntry &ours, const TFakeEntry &other) const override
    {
        return ours.Value == other.Value;
    }

    QSet<int> listing;
};

TEST(CopiesSync, AKindThatDrivesItsOwnListingBindsByItsOwnIdentityAndTakesAChangeBothSidesMadeAlike)
{
    std::vector<std::unique_ptr<TFakeEntry>> ours;
    ours.push_back(Ours(1, "Anna", "c", "a", true, "uid-anna"));
    ours.push_back(Ours(2, "Bert", "d", "b", true, "uid-bert"));
    ours.push_back(Ours(3, "Cleo", "e", "e", false, "uid-cleo"));
    ours.push_back(Ours(4, "Dora", "g", "f", true, "uid-dora"));
    TUidAdapter adapter(ours);
    adapter.listing = {9, 2, 8};
    TFakeSync sync(adapter, TFakeSync::TBinding::ByIdThenRenumbered(adapter));

    sync.Begin();
    EXPECT_EQ(sync.Awaiting().size(), 4);
    // Anna, renumbered to 9, with the very change the user made here.
    EXPECT_EQ(sync.Meet(9, std::make_unique<TFakeEntry>(Theirs(9, "Anna", "c", "uid-anna"))),
              TCopyOutcome::TakeOther);
    EXPECT_FALSE(sync.Awaiting().contains(1));
    // Bert listed, not read: his stamp, on the copy still awaited under his
    // key, is the agreed one.
    EXPECT_EQ(sync.Awaiting().value(2), ours[1].get());
    sync.Pass(2);
    EXPECT_FALSE(sync.Awaiting().contains(2));
    // Dora numbered anew, with a UID of the new number: proven hers, she is
    // not taken for another entry.
    EXPECT_EQ(sync.Meet(8, std::make_unique<TFakeEntry>(Theirs(8, "Dora", "f", "uid-eight"))),
              TCopyOutcome::KeepOurs);
    const TCopiesReport &report = sync.End(true);

    ASSERT_EQ(ours.size(), 3u);
    EXPECT_EQ(ours[2]->Value, "g");
    EXPECT_TRUE(ours[2]->Mark);
    EXPECT_EQ(report.Names(TCopyDone::Kept), QStringList{"Dora"});
    EXPECT_EQ(ours[0]->Key, 9);
    EXPECT_EQ(ours[0]->Value, "c");
    EXPECT_FALSE(ours[0]->Mark);
    EXPECT_EQ(ours[1]->Key, 2);
    EXPECT_TRUE(ours[1]->Mark);
    EXPECT_EQ(report.Names(TCopyDone::Taken), QStringList{"Anna"});
    EXPECT_EQ(report.Names(TCopyDone::Dropped), QStringList{"Cleo"});
    EXPECT_FALSE(report.HasNews());
}

// A kind whose entries may be bound by name as a last resort.
class TNamedAdapter : public TFakeReader, public ICopiesByName<TFakeEntry, TFakeEntry>
{
public:
    using TFakeReader::TFakeReader;

    QString NameKeyOfOurs(const TFakeEntry &ours) const override { return ours.Name; }
    QString NameKeyOfOther(const TFakeEntry &other) const override { return other.Name; }
};

struct TNamedRead
{
    const char *Case;
    // Ours: Anna bound to key 1 (agreed on "a", changed to "c"), and
    // `oursAlike` more of her name bound to keys 2, 3 ...
    int OursAlike;
    // The other side, numbered anew: Anna under key 11 with `theirs` and
    // `uid`, and `theirsAlike` more of her name from key 12 on.
    QString Theirs;
    QString Uid;
    int TheirsAlike;
    bool InPart;
    // Anna's copy here was bound by name to key 11.
    bool Bound;
};

TEST(CopiesSync, AReadBindsByNameOnlyTheOneEntryOfANameOnEachSideAndTellsIt)
{
    const TNamedRead cases[] = {
        {"one of the name on each side", 0, "b", "uid-anna", 0, false, true},
        {"one of the name on each side, with no UID there", 0, "b", "", 0, false, true},
        {"two of the name here", 1, "b", "", 0, false, false},
        {"two of the name there", 0, "b", "", 1, false, false},
        {"a UID that tells them apart", 0, "b", "uid-other", 0, false, false},
        {"a listing in part", 0, "b", "", 0, true, false},
    };
    for (const TNamedRead &c : cases) {
        SCOPED_TRACE(c.Case);
        std::vector<std::unique_ptr<TFakeEntry>> ours;
        ours.push_back(Ours(1, "Anna", "c", "a", true, "uid-anna"));
        for (int i = 0; i < c.OursAlike; ++i)
            ours.push_back(Ours(2 + i, "Anna", "x", "x", false));
        TFakeSide side;
        side.Entries.insert(11, Theirs(11, "Anna", c.Theirs, c.Uid));
        for (int i = 0; i < c.TheirsAlike; ++i)
            side.Entries.insert(12 + i, Theirs(12 + i, "Anna", "y"));
        if (c.InPart)
            side.PartAfter = int(side.Entries.size());
        TNamedAdapter adapter(ours);
        TFakeSync sync(adapter, TFakeSync::TBinding::ByIdThenName(adapter));
        const TCopiesReport &report = ListAll(sync, side);

        // Changed on both sides when bound: both kept, named; else the
        // other side's come in and ours is the computer's own (or, after a
        // listing in part, as it was).
        EXPECT_EQ(report.Names(TCopyDone::BoundByName), c.Bound ? QStringList{"Anna"} : QStringList());
        EXPECT_EQ(report.Names(TCopyDone::KeptBeside), c.Bound ? QStringList{"Anna"} : QStringList());
        EXPECT_EQ(report.Count(TCopyDone::New), c.Bound ? 0 : 1 + c.TheirsAlike);
        EXPECT_EQ(ours.front()->Value, "c");
        EXPECT_TRUE(ours.front()->Mark);
        EXPECT_EQ(ours.front()->Key, c.InPart ? 1 : 0);
    }
}

TEST(CopiesSync, TheEndOfAReadBreathesBetweenTheEntriesItTakesInByNameAndSweeps)
{
    // Ours: three bound to keys 1-3 that the other side no longer lists;
    // there: four entries under new keys, each of a name of its own.
    std::vector<std::unique_ptr<TFakeEntry>> ours;
    for (int key = 1; key <= 3; ++key)
        ours.push_back(Ours(key, QStringLiteral("Ours %1").arg(key), "a", "a", false));
    TFakeSide side;
    for (int key = 11; key <= 14; ++key)
        side.Entries.insert(key, Theirs(key, QStringLiteral("Theirs %1").arg(key), "b"));
    TNamedAdapter adapter(ours);
    TFakeSync sync(adapter, TFakeSync::TBinding::ByIdThenName(adapter));
    // The kind counts the breaths the end of its read gives it, and what
    // had come in and gone by the last of them.
    int breaths = 0;
    size_t heldAtLastBreath = 0;
    const TCopiesReport &report = ListAll(sync, side, [&] {
        ++breaths;
        heldAtLastBreath = ours.size();
    });

    EXPECT_EQ(report.Count(TCopyDone::New), 4);
    EXPECT_EQ(report.Count(TCopyDone::Dropped), 3);
    // One breath before each entry taken in and each of ours swept; the
    // last comes before the last of ours goes.
    EXPECT_EQ(breaths, 7);
    EXPECT_EQ(heldAtLastBreath, size_t(5));
    EXPECT_EQ(ours.size(), size_t(4));
}

// A write's plan for one entry of ours bound to key 1, agreed on "a".
struct TOneWrite
{
    const char *Case;
    QString Ours;
    bool Mark;
    QString Theirs; // "" = gone there
    QString TheirUid;
    bool SendAgreed;
    bool MakeAgain;
    // Sent, asked, ours' key and mark after, entries held, what is told.
    bool Sent;
    bool Asked;
    int Key;
    bool MarkAfter;
    size_t Held;
    TCopyDone Done = TCopyDone::Written; // Written: nothing told
};

TEST(CopiesSync, AWriteSendsOnlyOverTheAgreedCopyAndAsksBeforeMakingAgain)
{
    const TOneWrite cases[] = {
        {"changed here", "c", true, "a", "", false, false, true, false, 1, true, 1},
        {"changed on both sides", "c", true, "b", "", false, false, false, false, 0, true, 2, TCopyDone::KeptBeside},
        {"changed there only", "a", false, "b", "", true, false, false, false, 1, false, 1},
        {"an edit undone", "a", true, "a", "", false, false, false, false, 1, false, 1},
        {"neither changed, all asked for", "a", false, "a", "", true, false, true, false, 1, false, 1},
        {"gone there, changed here, made again", "c", true, "", "", false, true, true, true, 0, true, 1},
        {"gone there, changed here, not made again", "c", true, "", "", false, false, false, true, 1, true, 1,
         TCopyDone::NotMadeAgain},
        {"gone there, untouched here", "a", false, "", "", true, true, false, false, 1, false, 1},
        {"its key given to another", "c", true, "z", "other", false, false, false, true, 0, true, 2,
         TCopyDone::NotMadeAgain},
        {"its key given to another, made again", "c", true, "z", "other", false, true, true, true, 0, true, 2},
    };
    for (const TOneWrite &c : cases) {
        SCOPED_TRACE(c.Case);
        std::vector<std::unique_ptr<TFakeEntry>> ours;
        ours.push_back(Ours(1, "Anna", c.Ours, "a", c.Mark, "uid-anna"));
        TFakeSide side = SideHolding("Zed", c.Theirs, c.TheirUid);
        TFakeAdapter adapter(ours, side);
        adapter.makeAgain = c.MakeAgain;
        TFakeSync sync(adapter);
        TFakeEntry *anna = ours.front().get();

        const std::optional<QList<TFakeEntry *>> due = sync.PlanWrite({anna}, c.SendAgreed, ReadingFrom(adapter));

        ASSERT_TRUE(due.has_value());
        EXPECT_EQ(due->contains(anna), c.Sent);
        EXPECT_EQ(!adapter.asked.isEmpty(), c.Asked);
        EXPECT_EQ(adapter.reads, 1);
        EXPECT_EQ(anna->Key, c.Key);
        EXPECT_EQ(anna->Mark, c.MarkAfter);
        EXPECT_EQ(ours.size(), c.Held);
        const QStringList told = sync.Report().HasNews() ? QStringList{CopyDoneName(sync.Report().Entries().front().What)}
                                                         : QStringList();
        EXPECT_EQ(told, c.Done == TCopyDone::Written ? QStringList() : QStringList{CopyDoneName(c.Done)});
        if (!told.isEmpty()) {
            EXPECT_EQ(sync.Report().Entries().front().KeyHeldByAnother, !c.TheirUid.isEmpty());
        }
        // Nothing is ever put over the other side's copy by the plan.
        if (!c.Theirs.isEmpty()) {
            EXPECT_EQ(side.Entries.value(1).Value, c.Theirs);
        }
    }
}

TEST(CopiesSync, AWriteWhoseLookIsCutSendsNothing)
{
    std::vector<std::unique_ptr<TFakeEntry>> ours;
    ours.push_back(Ours(0, "New", "n", "", true));
    ours.push_back(Ours(1, "Anna", "c", "a", true));
    TFakeSide side;
    side.LookCut = true;
    TFakeAdapter adapter(ours, side);
    TFakeSync sync(adapter);

    EXPECT_FALSE(sync.PlanWrite({ours[0].get(), ours[1].get()}, false, ReadingFrom(adapter)).has_value());
    EXPECT_TRUE(sync.Report().Cut);
    EXPECT_TRUE(ours[1]->Mark);
}

} // namespace
