#pragma once
// Registry files over arbitrary bytes: what is read from a file is written
// whole, and that file reads back without damage and is written the same.

#include "FuzzInput.h"
#include "platform/Registry.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace RegistryFuzz {

inline QByteArray Written()
{
    Zandrel::Registry reg;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ZANDREL_FUZZ_CHECK(reg.Flush(out));
    return out.data();
}

inline void Replace(const QByteArray &bytes)
{
    Zandrel::Registry::DiscardLoadedState();
    const QString path = Zandrel::Registry::FilePath(Zandrel::HKEY_CURRENT_USER);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

inline int RunOne(const uint8_t *data, size_t size)
{
    // The registry lives in the program folder: the runner chooses it.
    Replace(FuzzInput::Bytes(data, size));
    const QByteArray written = Written();
    Replace(written);
    const QByteArray again = Written();
    ZANDREL_FUZZ_CHECK(Zandrel::Registry::LoadProblems(Zandrel::HKEY_CURRENT_USER).isEmpty());
    ZANDREL_FUZZ_CHECK(again == written);
    Zandrel::Registry::DiscardLoadedState();
    return 0;
}

} // namespace RegistryFuzz
