// Loading the sound module and making its players.

#include "shell/controls/SoundModule.h"

#include "link/core/TraceLog.h"
#include "platform/ProgramModule.h"
#include "shell/controls/MelodyDlg.h"
#include "shell/controls/WavPlayer.h"

#include <QLibrary>

namespace {

// The module stays loaded to the end: the players it made run its code.
QLibrary *SoundLibrary()
{
    static QLibrary *const loaded = [] {
#ifdef ZANDREL_SOUND_MODULE
        const QString buildPlace = QStringLiteral(ZANDREL_SOUND_MODULE);
#else
        const QString buildPlace;
#endif
        const TProgramModule module =
            LoadProgramModule(QStringLiteral("zandrel_sound"), buildPlace, "ZandrelHasSoundOutput");
        if (!module.Library)
            CallLogger.Log(QStringLiteral("SoundModule - not loaded:") + module.Error);
        return module.Library;
    }();
    return loaded;
}

template <typename TFunction>
TFunction SoundFunction(const char *name)
{
    QLibrary *library = SoundLibrary();
    return library ? reinterpret_cast<TFunction>(library->resolve(name)) : nullptr;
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
    bool Play(const QString &, QString &error) override
    {
        error = QStringLiteral("no sound module");
        return false;
    }
    void Stop() override {}
};

} // namespace

bool HasSoundOutput()
{
    const auto has = SoundFunction<bool (*)()>("ZandrelHasSoundOutput");
    return has && has();
}

std::unique_ptr<IWavOutput> MakeMediaWavOutput()
{
    if (const auto make = SoundFunction<IWavOutput *(*)()>("ZandrelMakeWavOutput"))
        return std::unique_ptr<IWavOutput>(make());
    return std::make_unique<TSilentWavOutput>();
}

std::unique_ptr<IMelodyOutput> MakeMediaMelodyOutput()
{
    if (const auto make = SoundFunction<IMelodyOutput *(*)(void (*)(const QString &))>("ZandrelMakeMelodyOutput"))
        return std::unique_ptr<IMelodyOutput>(make(&LogToTrace));
    return std::make_unique<TSilentMelodyOutput>();
}
