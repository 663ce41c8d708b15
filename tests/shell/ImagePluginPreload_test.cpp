// The image plugins loaded on a worker thread serve the main thread's
// pictures afterwards.

#include "shell/ImagePluginPreload.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

TEST(ImagePluginPreload, PluginsLoadedOnTheWorkerReadAndWriteOnTheMainThread)
{
    {
        TImagePluginPreload preload;
        preload.Wait();
    }
    ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("ico")) << "no ICO plugin installed";
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 200, 30, 255));
    // Each format by a plugin, then the built-in PNG after the plugins
    // have been offered it.
    for (const char *format : {"ico", "png"}) {
        QBuffer file;
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(QImageWriter(&file, format).write(picture)) << format;
        file.seek(0);
        QImageReader reader(&file, format);
        const QImage read = reader.read();
        ASSERT_FALSE(read.isNull()) << format << ": " << reader.errorString().toStdString();
        EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), picture) << format;
    }
}
