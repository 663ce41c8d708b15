#include "phonesim/SimWakeLead.h"

#include <algorithm>

void SimWakeLead::Woke(Clock::time_point target, Clock::time_point woke)
{
    const Clock::duration late = std::max(woke - target, Clock::duration::zero());
    // A late wake-up closes a quarter of the gap, one on time a sixteenth:
    // the lead settles where most wake-ups come, and the rare one that a
    // busy machine holds back for long does not keep the thread awake.
    if (late > lead_)
        lead_ = std::min<Clock::duration>(lead_ + (late - lead_) / 4, kMaxLead);
    else
        lead_ = std::max<Clock::duration>(lead_ - (lead_ - late) / 16, kMinLead);
}
