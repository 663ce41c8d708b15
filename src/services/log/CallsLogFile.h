#pragma once
// The pieces of "Callslog.dat" (T7650Log's cache file): little-endian 32-bit
// integers and strings that are an int32 n followed by n bytes of hex text
// (two upper-case digits a byte) of the UCS-2 big-endian form. The reader
// never trusts a count or a length: each is bounded by the bytes that remain.

#include <QByteArray>
#include <QString>

namespace CallsLogFile {

// The tags that open the file: version 1 and version 2 (the one written).
inline const QString TagVersion1 = QStringLiteral("$%#!");
inline const QString TagVersion2 = QStringLiteral("$%#2");

void PutInteger(QByteArray &out, qint32 value);
void PutString(QByteArray &out, const QString &text);

// Reads forward through the bytes; the first read that would run past the
// end fails and every read after it fails too.
class TReader
{
public:
    explicit TReader(const QByteArray &bytes) : Bytes(bytes) {}

    bool Integer(qint32 &value);
    bool Double(double &value);
    bool Byte(quint8 &value);
    bool String(QString &text);
    bool Failed() const { return Fail; }
    qsizetype Left() const { return Bytes.size() - Pos; }

private:
    bool Take(qsizetype count, const char *&data);

    const QByteArray &Bytes;
    qsizetype Pos = 0;
    bool Fail = false;
};

} // namespace CallsLogFile
