#pragma once
// What the first opening of a section window pays for once a process and
// never again: the picture theme's look-ups and each picture drawn at the
// sizes the rows and tool bars show it, the desktop's icons of the file
// types that the windows' menus name (and the MIME database under them),
// the image plugins that the windows' own pictures load, and the bold face
// of the window's font. The main window does it in idle time once it is
// whole, in slices short enough that a click between two is served at once,
// so that the user's first click on a section finds it done.

#include "shell/EventLoopPasses.h"

#include <QObject>

#include <functional>
#include <vector>

class TIdleWarmUp : public QObject
{
public:
    // Starts at the next pass of the event loop; ends with `parent` or when
    // every step is done.
    explicit TIdleWarmUp(QObject *parent);

    // Whether every step has run.
    bool Done() const { return next_ >= steps_.size(); }

    // The steps, in the order they run (the tests').
    static std::vector<std::function<void()>> Steps();

private:
    void Slice();

    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    // A slice a pass: the loop serves input and painting between two.
    TEventLoopPasses passes_;
};
