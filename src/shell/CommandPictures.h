#pragma once
// Gives a window's commands their shared pictures by the commands' object
// names, whether a command is an action, a tool button or a drop-down menu,
// so a window names each picture once beside the command's name.

#include <initializer_list>

class QObject;

struct TCommandPicture
{
    const char *Name; // the command's objectName
    int Picture;      // a ThemePicture number
};

// Every child of `window` named in `pictures` shows its picture; a name
// the window lacks is passed over (a command a model does not offer).
void ApplyCommandPictures(QObject *window, std::initializer_list<TCommandPicture> pictures);
