/*
 * Keeps the applications list in a tagged binary file. A header of tag, spare bytes, two integers
 * and a record count is followed by the records, which carry no length of their own: ReadRecord
 * and WriteRecord must therefore handle the same fields in the same order, or everything after the
 * difference is misread. Stream errors travel as exceptions up to ReadAppsFile and WriteAppsFile,
 * which turn them into results.
 */
#include "services/applications/AppsFile.h"

#include "services/applications/AppsList.h"

#include "link/core/Converters.h"
#include "link/core/StrmPrcs.h"
#include "link/media/AppIcons.h"
#include "platform/AtomicFile.h"

#include <QIODevice>

namespace {

const QByteArray Tag = QByteArrayLiteral("#$ApMn%!");
constexpr int SpareBytes = 3;
// Kind, Storage, IsCorrect, four hex-text counts, UID, Version, two more
// counts and the icon flag: what the smallest record takes.
constexpr qint64 SmallestRecord = 3 + 4 + 4 + 8 + 4 + 4 + 4 + 4 + 1;
// The BMP file header that tells the icon's size.
constexpr qint64 BmpFileHeaderBytes = 14;

const QString LineBreak = QStringLiteral("\r\n");

// The count is that of the hex bytes, not of the text's characters, because the reader fetches
// that many raw bytes before decoding them.
void WriteHexText(QIODevice *device, const QString &text)
{
    const QByteArray hex = WideStrToHex(text);
    StreamWriteInteger(device, qint32(hex.size()));
    StreamWriteRawString(device, hex);
}

QString ReadHexText(QIODevice *device)
{
    const qint32 count = StreamReadInteger(device);
    if (count < 0)
        throw EReadError(QStringLiteral("negative text length"));
    // StreamReadRawString holds the count against the bytes left.
    return HexToWideStr(StreamReadRawString(device, count));
}

// Splitting an empty text would give a list with one empty entry; this way an empty list comes
// back empty.
QStringList Lines(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(LineBreak);
}

void WriteRecord(QIODevice *device, const TOneApplication &app)
{
    StreamWriteByte(device, app.Kind);
    StreamWriteByte(device, app.Storage);
    StreamWriteBoolean(device, app.IsCorrect);
    WriteHexText(device, app.Title);
    StreamWriteInteger(device, qint32(app.UID));
    StreamWriteInteger(device, app.Version[0]);
    StreamWriteInteger(device, app.Version[1]);
    WriteHexText(device, app.PathToRun);
    WriteHexText(device, app.Path);
    WriteHexText(device, app.RunFiles.join(LineBreak));
    WriteHexText(device, app.IniFiles.join(LineBreak));
    const bool icon = !app.Icon.isEmpty();
    StreamWriteByte(device, icon ? 1 : 0);
    // No length is written: the reader takes it from the BMP header, so the size stated there must
    // match the icon's bytes or the next record starts at the wrong place.
    if (icon)
        StreamWriteRawString(device, app.Icon);
}

void ReadRecord(QIODevice *device, TOneApplication &app)
{
    app.Kind = StreamReadByte(device);
    app.Storage = StreamReadByte(device);
    app.IsCorrect = StreamReadBoolean(device);
    app.Title = ReadHexText(device);
    app.UID = quint32(StreamReadInteger(device));
    app.Version[0] = StreamReadInteger(device);
    app.Version[1] = StreamReadInteger(device);
    app.PathToRun = ReadHexText(device);
    app.Path = ReadHexText(device);
    app.RunFiles = Lines(ReadHexText(device));
    app.IniFiles = Lines(ReadHexText(device));
    if (StreamReadByte(device) == 0)
        return;
    QByteArray icon = StreamReadRawString(device, BmpFileHeaderBytes);
    const qint64 size = BmpFileSize(icon);
    // The size covers the header too: for 1000 bytes, 14 are already read and 986 follow. Anything
    // below 14 would make the second read negative.
    if (size < BmpFileHeaderBytes)
        throw EReadError(QStringLiteral("icon without a BMP header"));
    icon += StreamReadRawString(device, size - BmpFileHeaderBytes);
    app.Icon = icon;
}

} // namespace

// ForeignTag puts the device back at its start and leaves the list alone. Damaged keeps the
// records read before the break.
TAppsFileRead ReadAppsFile(QIODevice &device, TApplicationsList &list, QByteArray *spare)
{
    const qint64 start = device.pos();
    try {
        const quint8 length = StreamReadByte(&device);
        const QByteArray tag = StreamReadRawString(&device, Tag.size());
        if (length != Tag.size() || tag != Tag) {
            device.seek(start);
            return TAppsFileRead::ForeignTag;
        }
        const QByteArray found = StreamReadRawString(&device, SpareBytes);
        if (spare)
            *spare = found;
        // Read past without a check; the writer puts 1 in both.
        StreamReadInteger(&device);
        StreamReadInteger(&device);
    } catch (const EStreamError &) {
        device.seek(start);
        return TAppsFileRead::ForeignTag;
    }
    // Cleared only once the whole header has been read, so a foreign file costs the caller
    // nothing.
    list.Clear();
    qint64 count = 0;
    try {
        // Taken as unsigned, a stored -1 becomes 4294967295 and is caught by the limit below
        // instead of passing for an empty list.
        count = quint32(StreamReadInteger(&device));
    } catch (const EStreamError &) {
        return TAppsFileRead::Damaged;
    }
    // A count from garbage cannot make more records than the bytes hold.
    const bool countFits = count <= StreamBytesLeft(&device) / SmallestRecord;
    // With 100 bytes left and 36 for the smallest record, at most 2 are tried. The result is
    // Damaged even if both read well.
    if (!countFits)
        count = StreamBytesLeft(&device) / SmallestRecord;
    for (qint64 i = 0; i < count; ++i) {
        TOneApplication *app = list.Add();
        try {
            ReadRecord(&device, *app);
        } catch (const EStreamError &) {
            // The record joined the list before it was filled, so a half-read one has to be taken
            // out again.
            list.Remove(app);
            return TAppsFileRead::Damaged;
        }
    }
    return countFits ? TAppsFileRead::Read : TAppsFileRead::Damaged;
}

bool WriteAppsFile(QIODevice &device, const TApplicationsList &list, const QByteArray &spare)
{
    try {
        StreamWriteByte(&device, quint8(Tag.size()));
        StreamWriteRawString(&device, Tag);
        // Always exactly three bytes: a shorter spare is filled up with zeros, a longer one cut.
        // Passing on what ReadAppsFile returned keeps those bytes through a rewrite.
        StreamWriteRawString(&device, (spare + QByteArray(SpareBytes, '\0')).left(SpareBytes));
        StreamWriteInteger(&device, 1);
        StreamWriteInteger(&device, 1);
        StreamWriteInteger(&device, list.Count());
        for (int i = 0; i < list.Count(); ++i)
            WriteRecord(&device, *list.GetItem(i));
    } catch (const EStreamError &) {
        return false;
    }
    return true;
}

bool SaveAppsFile(const QString &fileName, const TApplicationsList &list, const QByteArray &spare)
{
    const auto write = [&](QIODevice &device, QString *) { return WriteAppsFile(device, list, spare); };
    return Zandrel::SaveFileAtomically(fileName, write) == Zandrel::SaveResult::Saved;
}
