#include "phonesim/SimWakeLead.h"

#include <algorithm>

void SimWakeLead::Woke(Clock::time_point target, Clock::time_point woke)
{
    const Clock::duration late = std::max(woke - target, Clock::duration::zero());
    if (late > lead_) {
        lead_ = std::min<Clock::duration>(late, kMaxLead);
        return;
    }
    // Each wake-up on time closes a sixteenth of the gap to it: a short
    // quiet spell does not forget what a busy machine does.
    lead_ = std::max<Clock::duration>(lead_ - (lead_ - late) / 16, kMinLead);
}
