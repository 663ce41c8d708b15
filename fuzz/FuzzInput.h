#pragma once
// What every fuzz entry point shares: the input as bytes, a property check that
// stops the run the way a crash does (libFuzzer keeps the input, a test
// program fails), and a scratch folder for readers that take a file name.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
inline QString ScratchFolder()
{
    static QTemporaryDir folder;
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

} // namespace FuzzInput
