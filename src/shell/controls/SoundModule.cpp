// Loading the sound module and making its players.

#include "shell/controls/SoundModule.h"

#include "link/core/TraceLog.h"
#include "platform/ProgramModule.h"
#include "shell/controls/MelodyDlg.h"
#include "shell/controls/WavPlayer.h"

namespace {

// Each name is used twice: in the list SoundModule() loads with, and as the key of the Function()
// lookup below.
constexpr char HasSoundOutputSymbol[] = "ZandrelHasSoundOutput";
constexpr char MakeWavOutputSymbol[] = "ZandrelMakeWavOutput";
constexpr char MakeMelodyOutputSymbol[] = "ZandrelMakeMelodyOutput";

// Loaded on first use; the players it made run its code.
const TProgramModule &SoundModule()
{
    // A function-local static is built once, by the first call, even when several threads arrive
    // together.
    static const TProgramModule module(QStringLiteral("zandrel_sound"),
                                       {HasSoundOutputSymbol, MakeWavOutputSymbol, MakeMelodyOutputSymbol});
    return module;
}

void LogToTrace(const QString &line)
{
    CallLogger.Log(line);
}

// What plays when the module is missing: nothing, as without a device.
class TSilentWavOutput : public IWavOutput
{
public:
    void Play(const QByteArray &) override {}
    void Stop() override {}
};

class TSilentMelodyOutput : public IMelodyOutput
{
public:
    // The reason is what Play() hands back as its error, so a caller learns why there is no
    // melody.
    explicit TSilentMelodyOutput(QString reason) : reason_(std::move(reason)) {}

    bool Play(const QString &, QString &error) override
    {
        error = reason_;
        return false;
    }
    void Stop() override {}

private:
    QString reason_;
};

} // namespace

bool HasSoundOutput()
{
    const auto has = SoundModule().Function<bool (*)()>(HasSoundOutputSymbol);
    // A missing function comes back as null, which counts as no sound output.
    return has && has();
}

std::unique_ptr<IWavOutput> MakeMediaWavOutput()
{
    // The module returns a bare pointer; the unique_ptr takes ownership of it and deletes it
    // through the interface.
    if (const auto make = SoundModule().Function<IWavOutput *(*)()>(MakeWavOutputSymbol))
        return std::unique_ptr<IWavOutput>(make());
    return std::make_unique<TSilentWavOutput>();
}

std::unique_ptr<IMelodyOutput> MakeMediaMelodyOutput()
{
    // The maker takes a plain function pointer for logging, through which the module's lines reach
    // the program's own CallLogger.
    const auto make = SoundModule().Function<IMelodyOutput *(*)(void (*)(const QString &))>(MakeMelodyOutputSymbol);
    if (make)
        return std::unique_ptr<IMelodyOutput>(make(&LogToTrace));
    return std::make_unique<TSilentMelodyOutput>(SoundModule().Error());
}
