#pragma once
// The one codec for every "8-bit" text the program reads or writes: fixed to
// Windows-1252, so files stay byte-compatible with those made on Windows
// whatever the machine's locale is.

#include <QByteArray>
#include <QString>

namespace Zandrel::AnsiCodec {

// Characters without a Windows-1252 form become "?".
QByteArray fromUnicode(const QString &text);
QString toUnicode(const QByteArray &bytes);

} // namespace Zandrel::AnsiCodec
