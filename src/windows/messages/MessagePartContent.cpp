/*
 * Turns a part's kind and bytes into the page that shows it. PartContentOf picks the page by kind,
 * and whatever cannot be shown ends in UnknownPage with a caption. Playable kinds get the sound
 * page without their bytes being decoded here.
 */
#include "windows/messages/MessagePartContent.h"

#include "link/media/MediaDetection.h"
#include "services/messages/model/SmartMessages.h"

#include <QCoreApplication>

namespace {

// The context must match the one in the QT_TRANSLATE_NOOP marks below, or the captions are not
// found in the translations.
QString PartTr(const char *text)
{
    return QCoreApplication::translate("TMessagesForm", text);
}

// The pointer itself is kept in Caption, so pass a string literal, which lives as long as the
// program.
TPartContent UnknownPage(const char *caption)
{
    TPartContent content;
    content.Page = cpUnknown;
    content.Text = PartTr(caption);
    content.Caption = caption;
    return content;
}

} // namespace

bool IsPlayablePartKind(int partKind)
{
    // The range relies on the enum's numbers: 13 to 17 are playable, as are 22 and 24 on their
    // own, but 23, mpkRingingTone, is not.
    return (partKind >= mpkWave && partKind <= mpkMP3) || partKind == mpkAVI || partKind == mpk3GPP;
}

QString PlayedPartExtension(int partKind)
{
    switch (partKind) {
    case mpkMIDI: return QStringLiteral(".mid");
    case mpkAMR: return QStringLiteral(".amr");
    case mpkAWB: return QStringLiteral(".awb");
    case mpkMP3: return QStringLiteral(".mp3");
    case mpkAVI: return QStringLiteral(".avi");
    case mpk3GPP: return QStringLiteral(".3gp");
    default: return QString();
    }
}

TPartContent PartContentOf(int partKind, const QByteArray &bytes)
{
    TPartContent content;
    switch (partKind) {
    case mpkText:
        if (bytes.isEmpty())
            return UnknownPage(QT_TRANSLATE_NOOP("TMessagesForm", "Empty"));
        content.Page = cpText;
        // A leading FF FE marks little-endian UTF-16 and is cut off before decoding: FF FE 41 00
        // leaves 41 00, the letter A. Text without the mark is read as UTF-8.
        content.Text = bytes.startsWith("\xFF\xFE") ? UCS2LEToWide(bytes.mid(2)) : QString::fromUtf8(bytes);
        return content;
    case mpkHTML:
        content.Page = cpHTML;
        content.Text = QString::fromUtf8(bytes.trimmed());
        return content;
    case mpkGIF:
    case mpkJPEG:
    case mpkTIFF:
    case mpkPNG:
    case mpkBMP: {
        bool animated = false;
        int width = 0;
        int height = 0;
        // The loader also sets the animated flag, which decides between the two picture pages.
        content.Picture = LoadImageFromString(bytes, animated, width, height);
        if (content.Picture.isNull())
            return UnknownPage(QT_TRANSLATE_NOOP("TMessagesForm", "Empty"));
        content.Page = animated ? cpGifAnimation : cpImage;
        return content;
    }
    case mpkInstallation: return UnknownPage(QT_TRANSLATE_NOOP("TMessagesForm", "Installation file"));
    default: break;
    }
    if (IsPlayablePartKind(partKind)) {
        if (bytes.isEmpty())
            return UnknownPage(QT_TRANSLATE_NOOP("TMessagesForm", "Empty"));
        content.Page = cpSound;
        return content;
    }
    return UnknownPage(bytes.isEmpty() ? QT_TRANSLATE_NOOP("TMessagesForm", "Empty")
                                       : QT_TRANSLATE_NOOP("TMessagesForm", "Unknown format"));
}
