// Loading the GIF module and asking it.

#include "link/media/GifWriter.h"

#include "link/core/TraceLog.h"
#include "link/media/GifWriterModule.h"
#include "platform/ProgramModule.h"

namespace {

// The module stays loaded to the end.
const TModuleFunction<TEncodeGifFunction> &GifWriterModule()
{
    static const auto loaded = [] {
#ifdef ZANDREL_GIF_MODULE
        const QString buildPlace = QStringLiteral(ZANDREL_GIF_MODULE);
#else
        const QString buildPlace;
#endif
        auto module = LoadModuleFunction<TEncodeGifFunction>(QStringLiteral("zandrel_gif"), buildPlace, EncodeGifSymbol);
        if (!module.Function)
            CallLogger.Log(QStringLiteral("GifWriterModule - not loaded:") + module.Error);
        return module;
    }();
    return loaded;
}

} // namespace

QByteArray EncodeGif(const QImage &image)
{
    QByteArray gif;
    if (const TEncodeGifFunction encode = GifWriterModule().Function)
        encode(&image, &gif);
    return gif;
}
