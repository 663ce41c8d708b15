// GIF writing comes from the GIF module, loaded when first asked for.

#include "link/media/GifWriter.h"
#include "link/media/GifWriterModule.h"
#include "platform/ProgramModule.h"

#include <QImage>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

bool GifLibraryLoaded()
{
    void *handle = dlopen("libgif.so.7", RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

TEST(GifWriterModule, AGifIsWrittenByTheModuleWithGiflib)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QByteArray gif = EncodeGif(picture);
    EXPECT_TRUE(gif.startsWith("GIF89a"));
    EXPECT_TRUE(GifLibraryLoaded());
}

// The program finds it by this name and takes it as one of its own.
TEST(GifWriterModule, TheModuleLoadsByTheNameTheProgramLooksFor)
{
    const TProgramModule module(QStringLiteral("zandrel_gif"), {EncodeGifSymbol});
    ASSERT_TRUE(module.Loaded()) << module.Error().toStdString();
    EXPECT_NE(module.Function<TEncodeGifFunction>(EncodeGifSymbol), nullptr);
}
