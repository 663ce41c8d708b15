// The profile edit panel over a phone full of sound files: its three tone
// lists filled with 5,000 tones and the profile's tones selected in them;
// should stay under 100 ms.

#include "services/profiles/SymbianProfileTypes.h"
#include "support/widgets/FormControl.h"
#include "windows/profiles/ProfileEditPanel.h"

#include <QComboBox>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

constexpr int kTones = 5000;

void BM_FillToneLists(benchmark::State &state)
{
    QStringList tones;
    for (int i = 0; i < kTones; ++i)
        tones << QStringLiteral("E:\\Sounds\\Digital\\tone %1.mp3").arg(i);
    TProfile profile(2, 0);
    // Found by a case-blind match at the end of the list: the longest search.
    profile.RingTone = tones.last().toUpper();
    TProfileEditPanel panel;
    panel.ShowProfile(&profile);
    const QComboBox *ringtones = FormControl<QComboBox>(panel, "RingtoneCombo");
    for (auto _ : state) {
        panel.FillToneLists(tones);
        if (ringtones->currentIndex() != kTones - 1)
            state.SkipWithError("the profile's ring tone was not selected");
    }
    state.counters["tones"] = kTones;
}
BENCHMARK(BM_FillToneLists)->Unit(benchmark::kMillisecond);

} // namespace
