/*
 * Hands out the shared theme pictures by number, as pixmap or icon.
 */
#include "windows/messages/MessagesImages.h"

#include "shell/ThemePictures.h"

QPixmap MessagesImage(int index)
{
    return ThemePixmap(index);
}

QIcon MessagesIcon(int index)
{
    return ThemePicture(index);
}
