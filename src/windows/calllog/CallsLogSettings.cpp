/*
 * Moves the call-log window's settings between memory and one registry key. Loading lays stored
 * values over those the caller already holds, so defaults must be set before it; saving writes the
 * complete set and flushes it. The column layout travels as one binary value and the filter's
 * numbers as one text, each with a pair of helpers that must stay mirror images. Registry
 * exceptions end in the log here and do not reach the caller.
 */
#include "windows/calllog/CallsLogSettings.h"

#include "link/core/TraceLog.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"

#include <QtEndian>

namespace {

constexpr int ColumnStateSize = 8;

QString CallsLogKey()
{
    return QString::fromLatin1(ProgramRegistryKey) + QStringLiteral("\\Options\\Calls Log");
}

// The numbers' value: each number followed by CR LF.
QString JoinNumbers(const QStringList &numbers)
{
    QString text;
    // The break follows the last number as well, which is what SplitNumbers expects when it drops
    // one empty piece at the end.
    for (const QString &number : numbers)
        text += number + QStringLiteral("\r\n");
    return text;
}

QStringList SplitNumbers(const QString &text)
{
    // "12\r\n34\r\n" splits into "12", "34" and an empty piece, and only that last piece is
    // dropped. An empty text splits into a single empty piece and so comes back as an empty list.
    QStringList numbers = text.split(QStringLiteral("\r\n"));
    if (!numbers.isEmpty() && numbers.constLast().isEmpty())
        numbers.removeLast();
    return numbers;
}

} // namespace

QByteArray EncodeColumnStates(const TColumnStates &columns)
{
    // Filled with zeros up front, so the three bytes after each visible byte need no writing.
    // Seven columns of eight bytes make 56.
    QByteArray bytes(StoredColumnCount * ColumnStateSize, '\0');
    for (int i = 0; i < StoredColumnCount; ++i) {
        char *entry = bytes.data() + i * ColumnStateSize;
        qToLittleEndian<qint32>(columns[size_t(i)].Width, entry);
        entry[4] = columns[size_t(i)].Visible ? 1 : 0;
    }
    return bytes;
}

bool DecodeColumnStates(const QByteArray &bytes, TColumnStates &columns)
{
    // The size is tested before the first write, so a refused value leaves no half-changed layout.
    if (bytes.size() != StoredColumnCount * ColumnStateSize)
        return false;
    for (int i = 0; i < StoredColumnCount; ++i) {
        const char *entry = bytes.constData() + i * ColumnStateSize;
        columns[size_t(i)].Width = qFromLittleEndian<qint32>(entry);
        // Reading accepts any value but zero as visible, though EncodeColumnStates writes just 0
        // or 1.
        columns[size_t(i)].Visible = entry[4] != 0;
    }
    return true;
}

void LoadCallsLogSettings(TCallsLogSettings &settings)
{
    try {
        Zandrel::Registry registry;
        if (!registry.OpenKeyReadOnly(CallsLogKey()))
            return;
        auto has = [&](const char *name) { return registry.ValueExists(QString::fromLatin1(name)); };
        auto name = [](const char *text) { return QString::fromLatin1(text); };
        if (has("SortBy"))
            settings.SortColumn = registry.ReadInteger(name("SortBy"));
        if (has("SortDir"))
            settings.SortAscending = registry.ReadBool(name("SortDir"));
        // The result is not looked at: a layout of the wrong size simply leaves the columns the
        // caller set.
        if (has("Columns"))
            DecodeColumnStates(registry.ReadBinaryData(name("Columns")), settings.Columns);
        if (has("ShowNames"))
            settings.ShowNames = registry.ReadBool(name("ShowNames"));
        if (has("ShowFotos"))
            settings.ShowPhotos = registry.ReadBool(name("ShowFotos"));
        if (has("ShowDeleted"))
            settings.ShowDeleted = registry.ReadBool(name("ShowDeleted"));
        TCallLogFilter &filter = settings.Filter;
        // Must be read before the switch, which picks the values to read by it. The mask keeps the
        // low byte, so 0x102 becomes 2; a number without a case of its own is kept and reads
        // nothing further.
        if (has("FilterBy"))
            filter.FilterBy = quint8(registry.ReadInteger(name("FilterBy")) & 0xFF);
        switch (filter.FilterBy) {
        case cfDirection:
            if (has("FilterDirection"))
                filter.Direction = quint8(registry.ReadInteger(name("FilterDirection")));
            break;
        case cfNumbers:
            if (has("FilterNumbers"))
                filter.Numbers = SplitNumbers(registry.ReadString(name("FilterNumbers")));
            break;
        case cfKind:
            if (has("FilterKind"))
                filter.Kind = quint8(registry.ReadInteger(name("FilterKind")));
            break;
        case cfDateRange:
            if (has("FilterDateUseBefore"))
                filter.UseBefore = registry.ReadBool(name("FilterDateUseBefore"));
            if (has("FilterDateUseAfter"))
                filter.UseAfter = registry.ReadBool(name("FilterDateUseAfter"));
            if (has("FilterDateBefore"))
                filter.Before = registry.ReadDateTime(name("FilterDateBefore"));
            if (has("FilterDateAfter"))
                filter.After = registry.ReadDateTime(name("FilterDateAfter"));
            break;
        default:
            break;
        }
    } catch (const std::exception &error) {
        // The values read before the damaged one stay.
        CallLogger.Log(QStringLiteral("CallsLogForm settings - ") + QString::fromUtf8(error.what()));
    }
}

bool SaveCallsLogSettings(const TCallsLogSettings &settings)
{
    try {
        Zandrel::Registry registry;
        // Opened with leave to create the key, unlike the read-only opening in
        // LoadCallsLogSettings, since a first run finds none.
        if (!registry.OpenKey(CallsLogKey(), true))
            return false;
        const TCallLogFilter &filter = settings.Filter;
        registry.WriteInteger(QStringLiteral("SortBy"), settings.SortColumn);
        registry.WriteBool(QStringLiteral("SortDir"), settings.SortAscending);
        registry.WriteBinaryData(QStringLiteral("Columns"), EncodeColumnStates(settings.Columns));
        registry.WriteBool(QStringLiteral("ShowNames"), settings.ShowNames);
        registry.WriteBool(QStringLiteral("ShowFotos"), settings.ShowPhotos);
        registry.WriteBool(QStringLiteral("ShowDeleted"), settings.ShowDeleted);
        registry.WriteInteger(QStringLiteral("FilterBy"), filter.FilterBy);
        registry.WriteInteger(QStringLiteral("FilterDirection"), filter.Direction);
        // Wide text: a number is never narrowed to a code page.
        registry.WriteString(QStringLiteral("FilterNumbers"), JoinNumbers(filter.Numbers));
        registry.WriteInteger(QStringLiteral("FilterKind"), filter.Kind);
        registry.WriteBool(QStringLiteral("FilterDateUseBefore"), filter.UseBefore);
        registry.WriteBool(QStringLiteral("FilterDateUseAfter"), filter.UseAfter);
        registry.WriteDateTime(QStringLiteral("FilterDateBefore"), filter.Before);
        registry.WriteDateTime(QStringLiteral("FilterDateAfter"), filter.After);
        registry.CloseKey();
        // The flush decides the answer, so a failure there is reported as not saved even when each
        // write above went through.
        return registry.Flush();
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("CallsLogForm settings - ") + QString::fromUtf8(error.what()));
        return false;
    }
}
