// Preloaded into the program by the start-up test: when the main window has
// painted its first frame, copies the process's memory map (every library
// and plugin loaded so far) to $ZANDREL_TEST_MAPS_FILE and ends the process
// at once. Every widget window paints through its backing store.

#include <QBackingStore>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

void QBackingStore::endPaint()
{
    if (window() && window()->title().startsWith(QLatin1String("Zandrel II"))) {
        int status = 3;
        if (const char *target = std::getenv("ZANDREL_TEST_MAPS_FILE")) {
            FILE *in = std::fopen("/proc/self/maps", "r");
            FILE *out = std::fopen(target, "w");
            if (in && out) {
                char buffer[4096];
                size_t read = 0;
                status = 0;
                while ((read = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
                    if (std::fwrite(buffer, 1, read, out) != read)
                        status = 3;
                }
            }
            if (in)
                std::fclose(in);
            if (out && std::fclose(out) != 0)
                status = 3;
        }
        _exit(status);
    }
    using TEndPaint = void (*)(QBackingStore *);
    static const auto qtEndPaint = reinterpret_cast<TEndPaint>(dlsym(RTLD_NEXT, "_ZN13QBackingStore8endPaintEv"));
    qtEndPaint(this);
}
