#pragma once
// A form's control by the name its Designer form gives it, for tests that
// reach the controls from outside the form; null when the form has no
// such control of type T.

#include <QObject>
#include <QString>

template <class T>
T *FindChild(QObject *parent, const char *name)
{
    return parent ? parent->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}
