#pragma once
// What every fuzz entry point shares: the input as bytes, a property check that
// stops the run the way a crash does (libFuzzer keeps the input, a test
// program fails), and a scratch folder for readers that take a file name.

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace FuzzInput {

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

#define ZANDREL_FUZZ_CHECK(condition)                                                                              \
    do {                                                                                                           \
        if (!(condition)) {                                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);                \
            std::abort();                                                                                          \
        }                                                                                                          \
    } while (false)

// One folder for the whole run, removed at its end.
// In memory where the machine offers it: the savers sync each file they
// write, and a sync to a disk holds a run for tens of milliseconds.
inline QString ScratchFolder()
{
    static QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                    ? QStringLiteral("/dev/shm/zandrel_fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/zandrel_fuzz-XXXXXX"));
    return folder.path();
}

inline QString ScratchFile(const QString &name, const QByteArray &bytes)
{
    const QString path = ScratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

// Readers that make timers or queued calls want an application object; a
// fuzz run has none of its own.
inline void NeedApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "zandrel_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// What a writer puts on a device, which must take it whole.
inline QByteArray Written(const std::function<bool(QIODevice &)> &write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ZANDREL_FUZZ_CHECK(write(buffer));
    return bytes;
}

} // namespace FuzzInput
