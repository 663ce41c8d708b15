// Loading the image-format plugins off the main thread.

#include "shell/ImagePluginPreload.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// A reader asked for a format that the built-in handlers read offers it to
// each plugin first, loading them all; Qt hands the loaded plugins to the
// main thread, where the pictures are read.
void LoadImagePlugins()
{
    QBuffer nothing;
    QImageReader(&nothing, "png").canRead();
}

} // namespace

TImagePluginPreload::TImagePluginPreload() : thread_(QThread::create(LoadImagePlugins))
{
    thread_->setObjectName(QStringLiteral("ImagePluginPreload"));
    thread_->start();
}

TImagePluginPreload::~TImagePluginPreload()
{
    Wait();
}

void TImagePluginPreload::Wait()
{
    thread_->wait();
}
