/*
 * Moves the window's settings between TAppManSettings and the registry. Loading lays the stored
 * values over what the caller passes in, so the caller fills the structure with its defaults
 * first. The run history is one text with a line break between entries, the filter is the raw
 * record, and the columns go through EncodeAppColumns and DecodeAppColumns, which fix their byte
 * layout. Registry exceptions are logged here and do not reach the window.
 */
#include "windows/applications/AppManSettings.h"

#include "link/core/TraceLog.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"

#include <QtEndian>

#include <cstring>
#include <exception>

namespace {

QString AppManKey()
{
    return QString::fromLatin1(ProgramRegistryKey) + QStringLiteral("\\AppMan");
}

const QString RunHistoryValue = QStringLiteral("RunHistory");
const QString FilterValue = QStringLiteral("Filter");
const QString ColumnsValue = QStringLiteral("Columns");
const QString LineBreak = QStringLiteral("\r\n");

} // namespace

QByteArray EncodeAppColumns(const TAppColumnEntries &columns)
{
    // The zero fill supplies the unused bytes after the visible byte, so the stored form does not
    // depend on how the compiler pads TAppColumnEntry. Column 2, for example, starts at byte 16
    // and has its width in bytes 20 to 23.
    QByteArray bytes(AppColumnsValueSize, '\0');
    for (int i = 0; i < AppStoredColumnCount; ++i) {
        char *entry = bytes.data() + 8 * i;
        entry[0] = columns[size_t(i)].Visible ? 1 : 0;
        qToLittleEndian<qint32>(columns[size_t(i)].Width, entry + 4);
    }
    return bytes;
}

bool DecodeAppColumns(const QByteArray &bytes, TAppColumnEntries &columns)
{
    if (bytes.size() > AppColumnsValueSize)
        return false;
    // The present settings are encoded first and the stored bytes copied over their front, so a
    // short value changes only what it covers: 12 bytes replace column 0 and the visibility of
    // column 1, whose width stays.
    QByteArray record = EncodeAppColumns(columns);
    std::memcpy(record.data(), bytes.constData(), size_t(bytes.size()));
    for (int i = 0; i < AppStoredColumnCount; ++i) {
        const char *entry = record.constData() + 8 * i;
        columns[size_t(i)].Visible = entry[0] != 0;
        columns[size_t(i)].Width = qFromLittleEndian<qint32>(entry + 4);
    }
    return true;
}

void LoadAppManSettings(TAppManSettings &settings)
{
    try {
        Zandrel::Registry registry;
        if (!registry.OpenKeyReadOnly(AppManKey()))
            return;
        if (registry.ValueExists(RunHistoryValue)) {
            const QString text = registry.ReadString(RunHistoryValue);
            settings.RunHistory = text.isEmpty() ? QStringList() : text.split(LineBreak);
            // Text that ends in a line break splits into one empty entry too many, which is
            // dropped here.
            if (!settings.RunHistory.isEmpty() && settings.RunHistory.last().isEmpty())
                settings.RunHistory.removeLast();
        }
        if (registry.ValueExists(FilterValue)) {
            const QByteArray filter = registry.ReadBinaryData(FilterValue);
            if (filter.size() > qsizetype(sizeof(TAppFilter)))
                return;
            // A shorter value overwrites only the leading fields: a single byte changes UseFilter
            // and leaves both sets.
            std::memcpy(&settings.Filter, filter.constData(), size_t(filter.size()));
        }
        if (registry.ValueExists(ColumnsValue))
            DecodeAppColumns(registry.ReadBinaryData(ColumnsValue), settings.Columns);
    } catch (const std::exception &error) {
        // The values read before the failing one stay.
        CallLogger.Log(QStringLiteral("AppManForm settings - ") + QString::fromUtf8(error.what()));
    }
}

bool SaveAppManSettings(const TAppManSettings &settings)
{
    try {
        Zandrel::Registry registry;
        if (!registry.OpenKey(AppManKey(), true))
            return false;
        // The values are written one after another, so an exception at a later one leaves the
        // earlier ones stored although the result is false.
        registry.WriteString(RunHistoryValue, settings.RunHistory.join(LineBreak));
        registry.WriteBinaryData(FilterValue, QByteArray(reinterpret_cast<const char *>(&settings.Filter),
                                                         qsizetype(sizeof(TAppFilter))));
        registry.WriteBinaryData(ColumnsValue, EncodeAppColumns(settings.Columns));
        return true;
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("AppManForm settings - ") + QString::fromUtf8(error.what()));
        return false;
    }
}
