#pragma once
// INI files over arbitrary bytes: what a file reads as is written again, and
// that file reads as the same sections and values and is written the same.

#include "FuzzInput.h"
#include "platform/IniFile.h"

#include <QBuffer>

namespace IniFuzz {

inline QByteArray Written(const Zandrel::IniFile &ini)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ZANDREL_FUZZ_CHECK(ini.WriteTo(out));
    return out.data();
}

inline QStringList Contents(const Zandrel::IniFile &ini)
{
    QStringList contents;
    for (const QString &section : ini.ReadSections()) {
        contents.append(QLatin1Char('[') + section + QLatin1Char(']'));
        for (const QString &name : ini.ReadSection(section))
            contents.append(name + QLatin1Char('=') + ini.ReadString(section, name, QStringLiteral("<none>")));
    }
    return contents;
}

inline int RunOne(const uint8_t *data, size_t size)
{
    const Zandrel::IniFile first(FuzzInput::ScratchFile(QStringLiteral("in.ini"), FuzzInput::Bytes(data, size)));
    const QByteArray written = Written(first);
    const Zandrel::IniFile second(FuzzInput::ScratchFile(QStringLiteral("again.ini"), written));
    ZANDREL_FUZZ_CHECK(Written(second) == written);
    ZANDREL_FUZZ_CHECK(Contents(second) == Contents(first));
    return 0;
}

} // namespace IniFuzz
