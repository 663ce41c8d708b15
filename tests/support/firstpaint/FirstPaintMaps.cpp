// Preloaded into the program by the start-up test: when the main window has
// painted its first frame, copies the process's memory map (every library
// and plugin loaded so far) to $ZANDREL_TEST_MAPS_FILE, the names of its
// threads (the main thread's first, one a line) to $ZANDREL_TEST_THREADS_FILE
// and the classes of its top-level widgets (one a line) to
// $ZANDREL_TEST_WIDGETS_FILE when set, and ends the process at once. Every
// widget window paints through its backing store.

#include <QApplication>
#include <QBackingStore>
#include <QFile>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// The name the system gives a thread, without the line's end.
bool ReadThreadName(const char *task, char *name, size_t size)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%s/comm", task);
    FILE *in = std::fopen(path, "r");
    if (!in)
        return false;
    const bool read = std::fgets(name, int(size), in) != nullptr;
    std::fclose(in);
    if (read)
        name[std::strcspn(name, "\n")] = 0;
    return read;
}

bool WriteThreadNames(const char *target)
{
    FILE *out = std::fopen(target, "w");
    if (!out)
        return false;
    char name[64];
    char main[16];
    std::snprintf(main, sizeof main, "%d", int(getpid()));
    bool written = ReadThreadName(main, name, sizeof name) && std::fprintf(out, "%s\n", name) > 0;
    if (DIR *tasks = opendir("/proc/self/task")) {
        while (const dirent *task = readdir(tasks)) {
            if (task->d_name[0] == '.' || std::strcmp(task->d_name, main) == 0)
                continue;
            // A thread that ended meanwhile is simply not listed.
            if (ReadThreadName(task->d_name, name, sizeof name))
                written = written && std::fprintf(out, "%s\n", name) > 0;
        }
        closedir(tasks);
    } else {
        written = false;
    }
    return std::fclose(out) == 0 && written;
}

bool WriteTopLevelWidgets(const char *target)
{
    QFile out(QString::fromLocal8Bit(target));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    bool written = true;
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        written = written && out.write(QByteArray(widget->metaObject()->className()) + '\n') > 0;
        // A box's words, so that a test can tell the language it speaks.
        if (const auto *box = qobject_cast<const QMessageBox *>(widget))
            written = written && out.write("text: " + box->text().toUtf8() + '\n') > 0;
    }
    return out.flush() && written;
}

} // namespace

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
        if (const char *target = std::getenv("ZANDREL_TEST_THREADS_FILE"); target && !WriteThreadNames(target))
            status = 3;
        if (const char *target = std::getenv("ZANDREL_TEST_WIDGETS_FILE"); target && !WriteTopLevelWidgets(target))
            status = 3;
        _exit(status);
    }
    using TEndPaint = void (*)(QBackingStore *);
    static const auto qtEndPaint = reinterpret_cast<TEndPaint>(dlsym(RTLD_NEXT, "_ZN13QBackingStore8endPaintEv"));
    qtEndPaint(this);
}
