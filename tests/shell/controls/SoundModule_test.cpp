// The players come from the sound module, loaded when first asked for.

#include "shell/controls/SoundModule.h"

#include "link/core/TraceLog.h"
#include "shell/controls/MelodyDlg.h"
#include "shell/controls/WavPlayer.h"

#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

bool MultimediaLoaded()
{
    void *handle = dlopen("libQt6Multimedia.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

TEST(SoundModule, ThePlayersComeFromTheModuleWithQtMultimedia)
{
    const qsizetype traced = CallLogger.Lines().size();
    HasSoundOutput();
    EXPECT_TRUE(MultimediaLoaded());
    EXPECT_NE(MakeMediaWavOutput(), nullptr);
    const std::unique_ptr<IMelodyOutput> melody = MakeMediaMelodyOutput();
    ASSERT_NE(melody, nullptr);
    QString error;
    if (!melody->Play(QStringLiteral("missing.mid"), error)) {
        EXPECT_FALSE(error.contains(QStringLiteral("zandrel_sound"))) << error.toStdString();
    }
    melody->Stop();
    for (qsizetype i = traced; i < CallLogger.Lines().size(); ++i)
        EXPECT_FALSE(CallLogger.Lines().at(i).contains("zandrel_sound")) << CallLogger.Lines().at(i).constData();
}

// The program looks for it by this name in its own folder.
TEST(SoundModule, TheModuleLoadsByTheNameTheProgramLooksFor)
{
    QLibrary module(QFileInfo(QStringLiteral(ZANDREL_SOUND_MODULE)).absolutePath() + QStringLiteral("/zandrel_sound"));
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    EXPECT_NE(module.resolve("ZandrelMakeWavOutput"), nullptr);
    EXPECT_NE(module.resolve("ZandrelMakeMelodyOutput"), nullptr);
    EXPECT_NE(module.resolve("ZandrelHasSoundOutput"), nullptr);
}
