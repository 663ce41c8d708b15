// Loading the GIF module and asking it.

#include "link/media/GifWriter.h"

#include "link/media/GifWriterModule.h"
#include "platform/ProgramModule.h"

QByteArray EncodeGif(const QImage &image)
{
    // The static makes one module object on the first call and later calls share it; without the
    // function, the result stays empty.
    static const TProgramModule module(QStringLiteral("zandrel_gif"), {EncodeGifSymbol});
    QByteArray gif;
    if (const auto encode = module.Function<TEncodeGifFunction>(EncodeGifSymbol))
        encode(&image, &gif);
    return gif;
}
