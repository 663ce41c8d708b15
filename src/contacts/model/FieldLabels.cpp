/*
 * Turns a label list into tab-separated text lines and back, and answers lookups from it. Both
 * saving forms get their bytes from FileBytes and both loading forms parse through ParseFile; the
 * path forms add the folder, the atomic replacement and the size check around them. Loading
 * empties the list before anything can fail, so after a failed load a lookup gives the built-in
 * labels.
 */
#include "contacts/model/FieldLabels.h"

#include "link/core/Converters.h"
#include "link/core/StrF.h"
#include "link/store/CacheFile.h"
#include "platform/RegularFiles.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString Tab = QStringLiteral("\t");

// A number of the file as the byte it is kept in; false when the text is not
// a decimal number of that range.
bool ToByte(const QString &text, quint8 &value)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!ok || number < 0 || number > 255)
        return false;
    value = quint8(number);
    return true;
}

// The label goes in as hex digits, so a tab or line break inside it cannot split its line, and the
// code page cannot lose a character of it.
QByteArray FileBytes(const TFieldLabelList &list)
{
    QString text;
    for (const TFieldLabelData &label : list.Labels) {
        text += QString::number(label.Kind) + Tab + QString::number(label.Location) + Tab +
                QString::fromLatin1(WideStrToHex(label.Label)) + Tab + QStringLiteral("\r\n");
    }
    return Zandrel::AnsiCodec::fromUnicode(text);
}

// False when a line that is not empty was skipped.
bool ParseFile(TFieldLabelList &list, const QByteArray &bytes)
{
    bool whole = true;
    const QString text = Zandrel::AnsiCodec::toUnicode(bytes);
    // Lines may end in CR LF (as written), LF or CR alone.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        const QString line = text.mid(start, end - start);
        if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
            text[end + 1] == QLatin1Char('\n'))
            ++end;
        // For a last line without a line end, this puts start one past the text, which ends the
        // loop.
        start = end + 1;

        TFieldLabelData label;
        if (!ToByte(GetToken(1, line, Tab), label.Kind) || !ToByte(GetToken(2, line, Tab), label.Location)) {
            // An empty line fails the number test too but leaves the result as it is; once a line
            // with content was skipped, the result stays false.
            whole = whole && line.isEmpty();
            continue;
        }
        label.Label = HexToWideStr(GetToken(3, line, Tab));
        list.Labels.append(label);
    }
    return whole;
}

} // namespace

QString TFieldLabelList::GetFieldLabel(TFieldKind kind, int location) const
{
    if (location == FieldLocation::Any)
        return QString();
    // A label the phone reported as empty text is still a match and is returned empty; the
    // built-in label steps in only when the pair is absent.
    for (const TFieldLabelData &label : Labels)
        if (label.Kind == kind && label.Location == location)
            return label.Label;
    return BuiltInFieldLabel(kind, location);
}

bool SaveFieldLabels(const TFieldLabelList &list, QIODevice &device)
{
    return Zandrel::WriteAllTo(device, FileBytes(list));
}

bool SaveFieldLabels(const TFieldLabelList &list, const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const auto write = [&list](QIODevice &device, QString *reason) {
        return Zandrel::WriteAllTo(device, FileBytes(list), reason);
    };
    return Zandrel::SaveFileAtomically(path, write) == Zandrel::SaveResult::Saved;
}

bool LoadFieldLabels(TFieldLabelList &list, QIODevice &device, bool *whole)
{
    list.Labels.clear();
    if (!device.isReadable())
        return false;
    const bool linesRead = ParseFile(list, device.readAll());
    // On the failing return above, the caller's flag is left untouched.
    if (whole) {
        // readAll gives what it got before a read error, and that part may parse without a fault,
        // so a file's error state is asked as well. Other devices are judged by their lines alone.
        const auto *file = qobject_cast<const QFileDevice *>(&device);
        *whole = linesRead && (!file || file->error() == QFileDevice::NoError);
    }
    return true;
}

bool LoadFieldLabels(TFieldLabelList &list, const QString &path, bool *whole)
{
    list.Labels.clear();
    QFile file(path);
    if (!OpenRegularFileForReading(file))
        return false;
    if (!CacheFileSizeRefusal(file, path).isEmpty()) {
        // Not read: the built-in labels stand, and the file is not whole.
        if (whole)
            *whole = false;
        return true;
    }
    return LoadFieldLabels(list, file, whole);
}
