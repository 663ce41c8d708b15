#pragma once
// The small pictures the messages window draws, known by the number the
// program's image list gives them: the folders' kinds, the messages'
// storage, kind, read state and priority, the deleted and joined marks, and
// the tool bars' commands. They are the shared picture table's.

#include <QIcon>
#include <QPixmap>

// The picture of an image number at the rows' size; a null pixmap for a
// number the table does not name.
QPixmap MessagesImage(int index);

// The same picture as an icon, for actions and item views.
QIcon MessagesIcon(int index);
