// How early the simulator's I/O thread wakes for a paced reply piece: the
// lead follows the thread's late wake-ups up at once, down slowly, within
// its bounds.

#include "phonesim/SimWakeLead.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;

struct WakeLeadCase
{
    const char *name;
    // How late each timed wake-up in turn ended, in microseconds; negative:
    // it ended before its target.
    std::initializer_list<int> lateUs;
    nanoseconds lead;
};

void PrintTo(const WakeLeadCase &c, std::ostream *os)
{
    *os << c.name;
}

class SimWakeLeadLearning : public ::testing::TestWithParam<WakeLeadCase>
{
};

TEST_P(SimWakeLeadLearning, FollowsLateWakeUpsUpAtOnceAndDownSlowly)
{
    const WakeLeadCase &c = GetParam();
    SimWakeLead lead;
    const SimWakeLead::Clock::time_point target{std::chrono::seconds(100)};
    for (const int late : c.lateUs)
        lead.Woke(target, target + microseconds(late));
    EXPECT_EQ(nanoseconds(lead.Lead()), c.lead);
}

// The lead starts at 50 us; a late wake-up sets it, one on time closes a
// sixteenth of the gap.
const WakeLeadCase kWakeLeadCases[] = {
    {"StartsAtItsInitialLead", {}, microseconds(50)},
    {"ALateWakeUpRaisesItAtOnce", {120}, microseconds(120)},
    {"AVeryLateWakeUpRaisesItNoFurtherThanTheBound", {5000}, microseconds(200)},
    {"AnOnTimeWakeUpLowersItBySixteenthOfTheGap", {0}, nanoseconds(50000 - 50000 / 16)},
    {"AnEarlyEndCountsAsOnTime", {-40}, nanoseconds(50000 - 50000 / 16)},
    {"AWakeUpWithinTheLeadLowersItTowardsIt", {200, 40}, nanoseconds(200000 - 160000 / 16)},
};

INSTANTIATE_TEST_SUITE_P(Cases, SimWakeLeadLearning, ::testing::ValuesIn(kWakeLeadCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SimWakeLead, ManyOnTimeWakeUpsLeaveTheSmallestLead)
{
    SimWakeLead lead;
    const SimWakeLead::Clock::time_point target{std::chrono::seconds(100)};
    for (int i = 0; i < 1000; ++i)
        lead.Woke(target, target);
    EXPECT_EQ(lead.Lead(), SimWakeLead::kMinLead);
}

TEST(SimWakeLead, WakesTheLeadBeforeTheMomentItIsFor)
{
    SimWakeLead lead;
    const SimWakeLead::Clock::time_point due{std::chrono::seconds(100)};
    lead.Woke(due, due + microseconds(80));
    EXPECT_EQ(lead.WakeFor(due), due - microseconds(80));
}

} // namespace
