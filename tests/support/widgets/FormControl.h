#pragma once
// A window's control by its objectName, as its Designer form names it: tests
// reach controls the way a screen reader or a script would, not through the
// window's members. A control that is missing, or not of the type asked for,
// ends the test with its name rather than a crash.

#include <QLatin1String>
#include <QObject>

#include <stdexcept>
#include <string>

template <typename T>
T *FormControl(const QObject &window, const char *name)
{
    T *control = window.findChild<T *>(QLatin1String(name));
    if (!control)
        throw std::logic_error(std::string("no control named ") + name + " of the type asked for");
    return control;
}
