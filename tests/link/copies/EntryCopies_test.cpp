/*
 * Runs two tables of states through the code that settles an entry held both here and on a phone:
 * ResolveCopies says what a read does to our copy, ResolveWrite what a write may do to the
 * phone's. Both take the same TEntryCopies flags and answer with an outcome, so the rows serve as
 * the rule book for each direction. A write also needs to be told separately that the entry is
 * known to be gone from the phone.
 */
#include "link/copies/EntryCopies.h"

#include <gtest/gtest.h>

namespace {

// A bound entry that is missing from the phone counts as deleted only after a whole read: then it
// is dropped, or kept as ours alone if the user changed it. After a partial read its absence
// proves nothing, so it stays as it is.
TEST(EntryCopies, EachStateOfTheTwoCopiesHasOneOutcome)
{
    // bound, listed, whole, phone changed, user changed -> outcome
    const struct
    {
        // The five values fill the leading members by position. All are bools, so changing the
        // member order would still compile but give every row another meaning.
        TEntryCopies Copies;
        TCopyOutcome Outcome;
    } cases[] = {
        {{true, true, true, false, false}, TCopyOutcome::TakeOther},
        {{true, true, true, true, false}, TCopyOutcome::TakeOther},
        {{true, true, false, true, false}, TCopyOutcome::TakeOther},
        {{true, true, true, false, true}, TCopyOutcome::KeepOurs},
        {{true, true, false, false, true}, TCopyOutcome::KeepOurs},
        {{true, true, true, true, true}, TCopyOutcome::KeepBoth},
        {{true, false, true, false, false}, TCopyOutcome::DropOurs},
        {{true, false, true, false, true}, TCopyOutcome::KeepOursOnly},
        {{true, false, false, false, false}, TCopyOutcome::KeepAsIs},
        {{true, false, false, false, true}, TCopyOutcome::KeepAsIs},
        // A new entry of the user's is never touched by a read, whole or not.
        {{false, false, true, false, true}, TCopyOutcome::KeepNew},
        {{false, false, false, false, true}, TCopyOutcome::KeepNew},
        {{false, false, true, false, false}, TCopyOutcome::KeepNew},
    };
    for (const auto &c : cases) {
        const TEntryCopies &s = c.Copies;
        SCOPED_TRACE(testing::Message() << "bound " << s.BoundToPhone << " listed " << s.OnPhone << " whole "
                                        << s.ReadWhole << " phone changed " << s.PhoneChanged << " user changed "
                                        << s.UserChanged);
        // Comparing names instead of enum values makes a failure print readable outcomes, but two
        // outcomes sharing one name would pass as equal.
        EXPECT_STREQ(CopyOutcomeName(ResolveCopies(s)), CopyOutcomeName(c.Outcome));
    }
}

TEST(EntryCopies, AWriteSendsOnlyTheUsersChangesOverTheAgreedCopyAndAsksBeforeMakingAgainWhatThePhoneDeleted)
{
    const struct
    {
        // KnownGone is not part of the copies and goes to ResolveWrite as its second argument.
        // With a bound entry the user changed, it turns Write into AskBeforeMakingAgain; an
        // unbound one with the same change is simply written.
        bool Bound, UserChanged, KnownGone, OnPhone, PhoneChanged, IdHoldsAnother;
        TWriteOutcome Outcome;
    } cases[] = {
        {true, false, false, true, false, false, TWriteOutcome::Skip},
        {true, false, true, false, false, false, TWriteOutcome::Skip},
        {true, true, false, true, false, false, TWriteOutcome::Write},
        {true, true, true, false, false, false, TWriteOutcome::AskBeforeMakingAgain},
        {false, true, false, false, false, false, TWriteOutcome::Write},
        {false, false, false, false, false, false, TWriteOutcome::Skip},
        // The phone's copy changed since the two last agreed: nothing goes
        // over it, whatever the user did.
        {true, true, false, true, true, false, TWriteOutcome::SettleAsRead},
        {true, false, false, true, true, false, TWriteOutcome::Skip},
        // The id now holds another entry: never written over or deleted.
        {true, true, false, true, true, true, TWriteOutcome::AskBeforeMakingAgain},
        {true, true, false, true, false, true, TWriteOutcome::AskBeforeMakingAgain},
    };
    for (const auto &c : cases) {
        TEntryCopies copies;
        copies.BoundToPhone = c.Bound;
        copies.UserChanged = c.UserChanged;
        copies.OnPhone = c.OnPhone;
        copies.PhoneChanged = c.PhoneChanged;
        copies.IdHoldsAnother = c.IdHoldsAnother;
        EXPECT_EQ(ResolveWrite(copies, c.KnownGone), c.Outcome)
            << "bound " << c.Bound << " changed " << c.UserChanged << " gone " << c.KnownGone << " on phone "
            << c.OnPhone << " phone changed " << c.PhoneChanged << " id holds another " << c.IdHoldsAnother;
    }
}

} // namespace
