#pragma once
// TWavPlayer plays a WAVE sound held in memory (the sound parts of
// multimedia messages) and tells its owner when playing starts and ends.
// The sound output gives no reliable end notice for every back end, so the
// player arms a timer with the clip's length from the WAVE header and
// reports the end when it fires.

#include <QByteArray>
#include <QTimer>

#include <functional>
#include <memory>

class QIODevice;

// Where the player's sound goes: the desktop's audio through Qt
// Multimedia, or a stand-in in tests (no sound device needed).
class IWavOutput
{
public:
    virtual ~IWavOutput() = default;
    // Starts playing the whole WAVE file image asynchronously, in place of
    // any sound still playing.
    virtual void Play(const QByteArray &wave) = 0;
    virtual void Stop() = 0;
};

// The desktop's default audio output, fed from memory.
std::unique_ptr<IWavOutput> MakeMediaWavOutput();

class TWavPlayer
{
public:
    // The length given to a sound whose header tells none: long enough for
    // the owner to see a start and an end.
    static constexpr int FallbackDuration = 100;

    // Plays through the desktop's audio output.
    TWavPlayer();
    explicit TWavPlayer(std::unique_ptr<IWavOutput> output);
    ~TWavPlayer();
    TWavPlayer(const TWavPlayer &) = delete;
    TWavPlayer &operator=(const TWavPlayer &) = delete;

    std::function<void(TWavPlayer &)> OnStart;
    std::function<void(TWavPlayer &)> OnStop;

    // Takes the whole stream, read from its start (nothing for a missing
    // stream). The length is the RIFF size (header bytes 4 to 7) divided by
    // the average bytes per second (bytes 28 to 31), in milliseconds,
    // rounded half to even. A stream of fewer than 44 bytes, one that is not
    // "RIFF" ... "WAVE", or a length that is not a positive number of
    // milliseconds that fits gives FallbackDuration, and the sound is not
    // handed to the output: it is not trusted to be one.
    void LoadFromStream(QIODevice *stream);
    int GetDuration() const { return Duration; }

    // Arms the timer for the sound's length, fires OnStart and starts the
    // sound. Playing again restarts both and fires OnStart again.
    void Play();
    // Stops the sound and the timer and fires OnStop, playing or not.
    void Stop();

    bool IsPlaying() const { return Playing; }
    const QTimer &EndTimer() const { return Timer; }
    const QByteArray &GetData() const { return Data; }

private:
    void TimerEnd();

    std::unique_ptr<IWavOutput> Output;
    QTimer Timer;
    QByteArray Data;
    int Duration = 0;
    bool Playable = false;
    bool Playing = false;
};
