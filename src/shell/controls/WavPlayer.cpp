/*
 * Holds one WAVE clip in memory and reports its start and end to the owner through two callbacks.
 * Loading takes the bytes and works out the length from the header, and playing arms a single-shot
 * timer with that length, so a natural end is reported by the timer and never by the sound output.
 * Load a clip before playing: until then the length is 0.
 */
#include "shell/controls/WavPlayer.h"

#include <QtEndian>

#include <climits>
#include <cmath>

namespace {

constexpr int WaveHeaderSize = 44;

// The clip's length in milliseconds by its canonical header, or -1 when the
// header tells none.
int DurationFromHeader(const QByteArray &data)
{
    if (data.size() < WaveHeaderSize || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return -1;
    const qint32 riffSize = qFromLittleEndian<qint32>(data.constData() + 4);
    const qint32 bytesPerSecond = qFromLittleEndian<qint32>(data.constData() + 28);
    if (bytesPerSecond == 0)
        return -1;
    // The RIFF size also counts the header after its first 8 bytes: 8000 bytes of samples behind a
    // 44-byte header at 16000 bytes a second give 8036 / 16000, so 502.25 ms, rounded to 502.
    const double milliseconds = double(riffSize) / double(bytesPerSecond) * 1000.0;
    if (!std::isfinite(milliseconds) || milliseconds <= 0 || milliseconds > INT_MAX)
        return -1;
    // Half to even, as the timer has always been set (1004.5 gives 1004).
    const double whole = std::floor(milliseconds);
    const double fraction = milliseconds - whole;
    int rounded = int(whole);
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0))
        ++rounded;
    // A length under half a millisecond rounds to 0 and counts as none.
    return rounded > 0 ? rounded : -1;
}

} // namespace

TWavPlayer::TWavPlayer() : TWavPlayer(MakeMediaWavOutput())
{
}

TWavPlayer::TWavPlayer(std::unique_ptr<IWavOutput> output) : Output(std::move(output))
{
    Timer.setSingleShot(true);
    QObject::connect(&Timer, &QTimer::timeout, [this] { TimerEnd(); });
}

TWavPlayer::~TWavPlayer()
{
    Playing = false;
    Data.clear();
}

void TWavPlayer::LoadFromStream(QIODevice *stream)
{
    if (!stream)
        return;
    // A stream that cannot seek to its start loads as empty and so gets the fallback length.
    Data = stream->seek(0) ? stream->readAll() : QByteArray();
    const int fromHeader = DurationFromHeader(Data);
    Playable = fromHeader > 0;
    Duration = Playable ? fromHeader : FallbackDuration;
}

void TWavPlayer::Play()
{
    Timer.start(Duration);
    if (OnStart)
        OnStart(*this);
    if (Playable && Output)
        Output->Play(Data);
    Playing = true;
}

void TWavPlayer::Stop()
{
    if (Output)
        Output->Stop();
    Timer.stop();
    if (OnStop)
        OnStop(*this);
    Playing = false;
}

void TWavPlayer::TimerEnd()
{
    Timer.stop();
    if (OnStop)
        OnStop(*this);
    Playing = false;
}
