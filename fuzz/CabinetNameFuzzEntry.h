#pragma once
// Names inside cabinets over arbitrary text: a name accepted for extraction
// stays inside the target folder (no root, drive, "..", empty part or control
// character) and is accepted again unchanged.

#include "FuzzInput.h"
#include "link/store/cabfiles.h"

namespace CabinetNameFuzz {

inline int RunOne(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzInput::Bytes(data, size);
    // Both ways a name may arrive: UTF-8 and UTF-16.
    const QString names[] = {QString::fromUtf8(bytes),
                             QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2)};
    for (const QString &name : names) {
        const QString safe = TCABFile::SafeRelativeName(name);
        if (safe.isEmpty())
            continue;
        ZANDREL_FUZZ_CHECK(!safe.startsWith(QLatin1Char('/')) && !safe.contains(QLatin1Char('\\'))
                           && !safe.contains(QLatin1Char(':')));
        for (const QString &part : safe.split(QLatin1Char('/'))) {
            ZANDREL_FUZZ_CHECK(!part.isEmpty() && part != QLatin1String(".") && part != QLatin1String(".."));
            for (QChar c : part)
                ZANDREL_FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7F);
        }
        ZANDREL_FUZZ_CHECK(TCABFile::SafeRelativeName(safe) == safe);
    }
    return 0;
}

} // namespace CabinetNameFuzz
