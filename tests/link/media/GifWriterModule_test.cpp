// GIF writing comes from the GIF module, loaded when first asked for.

#include "link/media/GifWriter.h"
#include "link/media/GifWriterModule.h"

#include <QFileInfo>
#include <QImage>
#include <QLibrary>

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

// The program looks for it by this name in its own folder.
TEST(GifWriterModule, TheModuleLoadsByTheNameTheProgramLooksFor)
{
    QLibrary module(QFileInfo(QStringLiteral(ZANDREL_GIF_MODULE)).absolutePath() + QStringLiteral("/zandrel_gif"));
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    EXPECT_NE(module.resolve(EncodeGifSymbol), nullptr);
}
