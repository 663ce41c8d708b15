/*
 * Checks how a WAVE player derives a sound's length, starts it and reports its end, without making
 * any noise. A fake output records what the player hands over, and a small rig counts the start
 * and stop notices. Sounds are built in memory with chosen header fields, loaded through a stream
 * and then played. The end comes either from an explicit stop or from the player's single-shot
 * timer, which needs a running event loop, so the timer tests wait in one.
 */
#include "shell/controls/WavPlayer.h"

#include <QBuffer>
#include <QEventLoop>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Records what the player hands the sound output.
class FakeWavOutput : public IWavOutput
{
public:
    QList<QByteArray> Played;
    int Stops = 0;

    void Play(const QByteArray &wave) override { Played.append(wave); }
    void Stop() override { ++Stops; }
};

// A canonical 44-byte WAVE header with the given RIFF size and average
// bytes per second, followed by `dataBytes` bytes of sound.
QByteArray WaveBytes(qint32 riffSize, qint32 bytesPerSecond, int dataBytes = 16)
{
    // The 16 bytes of text and 28 zeros make up the 44-byte header. The four dots hold the place
    // of the RIFF size at offset 4, and the average bytes per second go to offset 28; the other
    // fields stay zero.
    QByteArray bytes("RIFF....WAVEfmt ", 16);
    bytes.append(QByteArray(28, '\0'));
    qToLittleEndian<qint32>(riffSize, bytes.data() + 4);
    qToLittleEndian<qint32>(bytesPerSecond, bytes.data() + 28);
    for (int i = 0; i < dataBytes; ++i)
        bytes.append(char(i * 7));
    return bytes;
}

struct TWavRig
{
    FakeWavOutput *Output = nullptr;
    std::unique_ptr<TWavPlayer> Player;
    int Starts = 0;
    int Stops = 0;

    TWavRig()
    {
        auto output = std::make_unique<FakeWavOutput>();
        // The player takes ownership of the output, so the plain pointer is fetched before the
        // move and is valid only while Player lives.
        Output = output.get();
        Player = std::make_unique<TWavPlayer>(std::move(output));
        Player->OnStart = [this](TWavPlayer &) { ++Starts; };
        Player->OnStop = [this](TWavPlayer &) { ++Stops; };
    }

    void Load(const QByteArray &bytes)
    {
        // The buffer is gone when Load returns, so whatever is played or compared later must be
        // the player's own copy.
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadOnly);
        stream.seek(bytes.size() / 2); // read from the start wherever it stands
        Player->LoadFromStream(&stream);
    }

    // Serves the event queue until the player reports its end (or 5 s pass).
    void WaitForStop()
    {
        QEventLoop loop;
        const auto previous = Player->OnStop;
        // The earlier handler still runs, so the stop is counted before the loop ends. This
        // handler refers to the local loop and must be taken off again before the method returns.
        Player->OnStop = [&](TWavPlayer &player) {
            previous(player);
            loop.quit();
        };
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        Player->OnStop = previous;
    }
};

} // namespace

TEST(WavPlayer, LoadFromStreamTakesTheLengthFromTheHeader)
{
    // The length in milliseconds is the RIFF size times 1000 divided by the bytes per second, a
    // half going to the even neighbour: 8036 at 8000 B/s gives 1004.5 and so 1004, while 8012
    // gives 1001.5 and so 1002. A header that yields no usable length gives the fallback.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        int Expected;
    } rows[] = {
        {"8036 bytes at 8000 B/s: 1004.5 rounds to even", WaveBytes(8036, 8000), 1004},
        {"1001.5 rounds to even", WaveBytes(8012, 8000), 1002},
        {"a whole second", WaveBytes(8000, 8000), 1000},
        {"0 B/s", WaveBytes(8036, 0), TWavPlayer::FallbackDuration},
        {"negative size", WaveBytes(-8036, 8000), TWavPlayer::FallbackDuration},
        {"negative rate", WaveBytes(8036, -8000), TWavPlayer::FallbackDuration},
        {"beyond the timer's range", WaveBytes(INT_MAX, 1), TWavPlayer::FallbackDuration},
        {"20 bytes", WaveBytes(8036, 8000).left(20), TWavPlayer::FallbackDuration},
        {"no RIFF", QByteArray("RIFX") + WaveBytes(8036, 8000).mid(4), TWavPlayer::FallbackDuration},
        {"no WAVE", WaveBytes(8036, 8000).replace(8, 4, "AVI "), TWavPlayer::FallbackDuration},
    };
    for (const auto &row : rows) {
        TWavRig rig;
        rig.Load(row.Bytes);
        EXPECT_EQ(rig.Player->GetDuration(), row.Expected) << row.Name;
        EXPECT_EQ(rig.Player->GetData(), row.Bytes) << row.Name;
    }
}

TEST(WavPlayer, PlayHandsTheOutputTheWholeStreamAndArmsOneTimer)
{
    TWavRig rig;
    const QByteArray wave = WaveBytes(8036, 8000, 300);
    rig.Load(wave);
    rig.Player->Play();
    // Playing again without a stop counts as a new start, sends no stop notice and leaves a single
    // timer to end the sound.
    rig.Player->Play();
    EXPECT_EQ(rig.Starts, 2);
    EXPECT_EQ(rig.Stops, 0);
    ASSERT_EQ(rig.Output->Played.size(), 2);
    EXPECT_EQ(rig.Output->Played.at(1), wave);
    EXPECT_TRUE(rig.Player->EndTimer().isActive());
    EXPECT_TRUE(rig.Player->EndTimer().isSingleShot());
    EXPECT_EQ(rig.Player->EndTimer().interval(), 1004);
    EXPECT_TRUE(rig.Player->IsPlaying());

    rig.Player->Stop();
    EXPECT_EQ(rig.Stops, 1);
    EXPECT_EQ(rig.Output->Stops, 1);
    EXPECT_FALSE(rig.Player->EndTimer().isActive());
    EXPECT_FALSE(rig.Player->IsPlaying());
}

TEST(WavPlayer, StopWithoutPlayStillTellsTheOwner)
{
    TWavRig rig;
    rig.Player->Stop();
    EXPECT_EQ(rig.Stops, 1);
    EXPECT_EQ(rig.Starts, 0);
}

TEST(WavPlayer, TheTimersEndTellsTheOwnerOnce)
{
    TWavRig rig;
    rig.Load(WaveBytes(8, 8000)); // 1 ms
    rig.Player->Play();
    rig.WaitForStop();
    EXPECT_EQ(rig.Stops, 1);
    EXPECT_FALSE(rig.Player->IsPlaying());
    EXPECT_FALSE(rig.Player->EndTimer().isActive());
    // When the time simply runs out, the output is not told to stop; that call belongs to an
    // explicit Stop.
    EXPECT_EQ(rig.Output->Stops, 0);
}

TEST(WavPlayer, DataWithoutAValidHeaderStartsAndEndsButPlaysNothing)
{
    TWavRig rig;
    // Twenty bytes still carry the RIFF and WAVE marks but end before the rate at offset 28.
    rig.Load(WaveBytes(8036, 8000).left(20));
    rig.Player->Play();
    EXPECT_EQ(rig.Starts, 1);
    EXPECT_TRUE(rig.Output->Played.isEmpty());
    EXPECT_EQ(rig.Player->EndTimer().interval(), TWavPlayer::FallbackDuration);
    rig.WaitForStop();
    EXPECT_EQ(rig.Stops, 1);
    EXPECT_TRUE(rig.Output->Played.isEmpty());
}
