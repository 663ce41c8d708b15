// The sound players over Qt Multimedia, built as a module of their own: Qt
// Multimedia brings the desktop's sound stack and codecs with it, which the
// program loads only when it first plays or looks for a sound device
// (SoundModule), not at every start.

#include "shell/controls/MelodyDlg.h"
#include "shell/controls/WavPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <memory>

namespace {

// Qt 6.4's GStreamer back end crashes while it makes its first player on a
// machine without GStreamer's base plugins; the FFmpeg back end (Qt's
// default from 6.5) needs nothing beyond Qt's own packages. Chosen before
// the first media object exists, unless the user chose one.
void ChooseMediaBackend()
{
    static const bool chosen = [] {
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    Q_UNUSED(chosen);
}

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

class TMediaMelodyOutput : public IMelodyOutput
{
public:
    explicit TMediaMelodyOutput(void (*log)(const QString &)) : log_(log) {}

    bool Play(const QString &fileName, QString &error) override
    {
        // Without a sound device there is nothing to play on.
        if (QMediaDevices::audioOutputs().isEmpty()) {
            error = QStringLiteral("no sound device");
            return false;
        }
        if (!player_) {
            player_ = std::make_unique<QMediaPlayer>();
            audio_ = std::make_unique<QAudioOutput>();
            player_->setAudioOutput(audio_.get());
            QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
                if ((s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia) && OnFinished)
                    OnFinished();
            });
            QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error, const QString &text) {
                if (log_)
                    log_(QStringLiteral("MelodyDialog.Play - ") + text);
                if (OnFinished)
                    OnFinished();
            });
        }
        player_->stop();
        player_->setSource(QUrl::fromLocalFile(fileName));
        player_->play();
        return true;
    }

    void Stop() override
    {
        if (player_)
            player_->stop();
    }

private:
    void (*log_)(const QString &);
    std::unique_ptr<QAudioOutput> audio_;
    std::unique_ptr<QMediaPlayer> player_;
};

} // namespace

// The module's entry points, found by name (SoundModule.cpp).
extern "C" {

Q_DECL_EXPORT IWavOutput *ZandrelMakeWavOutput()
{
    ChooseMediaBackend();
    return new TMediaWavOutput;
}

Q_DECL_EXPORT IMelodyOutput *ZandrelMakeMelodyOutput(void (*log)(const QString &))
{
    ChooseMediaBackend();
    return new TMediaMelodyOutput(log);
}

Q_DECL_EXPORT bool ZandrelHasSoundOutput()
{
    ChooseMediaBackend();
    return !QMediaDevices::audioOutputs().isEmpty();
}

} // extern "C"
