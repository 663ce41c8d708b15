#include "shell/controls/WavPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QtEndian>

#include <climits>
#include <cmath>

namespace {

class TMediaWavOutput : public IWavOutput
{
public:
    void Play(const QByteArray &wave) override
    {
        // Without a sound device there is nothing to play on (and Qt 6.4's
        // players fail badly trying): the sound is skipped, as a failed
        // play always was, and the player's timer still ends it.
        if (QMediaDevices::audioOutputs().isEmpty())
            return;
        if (!player_) {
            player_ = std::make_unique<QMediaPlayer>();
            audio_ = std::make_unique<QAudioOutput>();
            player_->setAudioOutput(audio_.get());
        }
        player_->stop();
        // The player reads the buffer while it plays: it is swapped only
        // once the player has let go of it.
        player_->setSourceDevice(nullptr);
        buffer_.close();
        buffer_.setData(wave);
        buffer_.open(QIODevice::ReadOnly);
        player_->setSourceDevice(&buffer_, QUrl(QStringLiteral("sound.wav")));
        player_->play();
    }

    void Stop() override
    {
        if (player_)
            player_->stop();
    }

private:
    // Declared first, so that the player, which reads it, goes before it.
    QBuffer buffer_;
    std::unique_ptr<QAudioOutput> audio_;
    std::unique_ptr<QMediaPlayer> player_;
};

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
    const double milliseconds = double(riffSize) / double(bytesPerSecond) * 1000.0;
    if (!std::isfinite(milliseconds) || milliseconds <= 0 || milliseconds > INT_MAX)
        return -1;
    // Half to even, as the timer has always been set (1004.5 gives 1004).
    const double whole = std::floor(milliseconds);
    const double fraction = milliseconds - whole;
    int rounded = int(whole);
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0))
        ++rounded;
    return rounded > 0 ? rounded : -1;
}

} // namespace

std::unique_ptr<IWavOutput> MakeMediaWavOutput()
{
    // Qt 6.4's GStreamer back end crashes while it makes its first player on
    // a machine without GStreamer's base plugins; the FFmpeg back end (Qt's
    // default from 6.5) needs nothing beyond Qt's own packages. Chosen
    // before the first media object exists, unless the user chose one.
    static const bool backendChosen = [] {
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    Q_UNUSED(backendChosen);
    return std::make_unique<TMediaWavOutput>();
}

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
