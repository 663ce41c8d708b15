// The players come from the sound module, loaded when first asked for.

#include "shell/controls/SoundModule.h"

#include "link/core/TraceLog.h"
#include "platform/ProgramModule.h"
#include "shell/controls/MelodyDlg.h"
#include "shell/controls/WavPlayer.h"


#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// RTLD_NOLOAD yields a handle only when the library is already in the process, so asking the
// question never loads it and cannot make the answer true.
bool MultimediaLoaded()
{
    void *handle = dlopen("libQt6Multimedia.so.6", RTLD_LAZY | RTLD_NOLOAD);
    // Even with RTLD_NOLOAD a successful dlopen adds a reference, which has to be given back.
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

TEST(SoundModule, ThePlayersComeFromTheModuleWithQtMultimedia)
{
    // The log may already hold lines from earlier work, so only those added from this index on are
    // examined.
    const qsizetype traced = CallLogger.Lines().size();
    HasSoundOutput();
    EXPECT_TRUE(MultimediaLoaded());
    EXPECT_NE(MakeMediaWavOutput(), nullptr);
    const std::unique_ptr<IMelodyOutput> melody = MakeMediaMelodyOutput();
    ASSERT_NE(melody, nullptr);
    QString error;
    // Playing a missing file is allowed to fail; what fails the test is an error that names the
    // module itself.
    if (!melody->Play(QStringLiteral("missing.mid"), error)) {
        EXPECT_FALSE(error.contains(QStringLiteral("zandrel_sound"))) << error.toStdString();
    }
    melody->Stop();
    for (qsizetype i = traced; i < CallLogger.Lines().size(); ++i)
        EXPECT_FALSE(CallLogger.Lines().at(i).contains("zandrel_sound")) << CallLogger.Lines().at(i).constData();
}

// The program finds it by this name and takes it as one of its own.
TEST(SoundModule, TheModuleLoadsByTheNameTheProgramLooksFor)
{
    const char *const functions[] = {"ZandrelMakeWavOutput", "ZandrelMakeMelodyOutput", "ZandrelHasSoundOutput"};
    const TProgramModule module(QStringLiteral("zandrel_sound"), {functions[0], functions[1], functions[2]});
    ASSERT_TRUE(module.Loaded()) << module.Error().toStdString();
    // Every name given to the constructor must also resolve to an address afterwards.
    for (const char *function : functions)
        EXPECT_NE(module.Function<void (*)()>(function), nullptr) << function;
}
