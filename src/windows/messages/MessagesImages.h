#pragma once
// The small pictures the messages window draws, known by the index the
// program's image list gives them: the folders' kinds, the messages'
// storage, kind, read state and priority, the deleted and joined marks, and
// one picture for each toolbar button. Drawn once and kept in
// share/Pictures/Messages, built into the library as ":/Messages/<name>.png".

#include <QPixmap>

// The picture of an image index; a null pixmap for an index the window
// does not draw.
QPixmap MessagesImage(int index);
