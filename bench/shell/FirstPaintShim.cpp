// Preloaded into a program by StartupFirstPaint_bench: ends the process the
// moment a window whose title begins with $FIRSTPAINT_TITLE (any window when
// unset) has painted its first frame, so that the process's run time is its
// time to that paint. Every widget window paints through its backing store.

#include <QBackingStore>
#include <QWindow>

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

void QBackingStore::endPaint()
{
    const char *wanted = std::getenv("FIRSTPAINT_TITLE");
    if (!wanted || (window() && window()->title().startsWith(QString::fromUtf8(wanted))))
        _exit(0);
    using TEndPaint = void (*)(QBackingStore *);
    static const auto qtEndPaint = reinterpret_cast<TEndPaint>(dlsym(RTLD_NEXT, "_ZN13QBackingStore8endPaintEv"));
    qtEndPaint(this);
}
