/*
 * Wraps one stream of bytes in a compound document while it is being written. The constructor
 * reserves the header, the caller then writes the stream directly to the shared output, and Finish
 * pads it and appends the allocation table, its extension sectors and the directory in that order.
 * The header goes in last, because it holds sector numbers and counts known only once the stream
 * has ended. Sector numbers count from the first byte after the header, so the stream starts at
 * sector 0.
 */
#include "exchange/tables/CompoundFile.h"

#include "exchange/tables/VBaseExport.h"

#include <QCoreApplication>
#include <QtEndian>

namespace Zandrel {

namespace {

constexpr int SectorSize = 512;
constexpr int CompoundHeaderSize = 512;
constexpr int EntriesPerSector = SectorSize / 4;
constexpr int HeaderDifatPlaces = 109;
constexpr qint64 SmallStreamLimit = 4096;
constexpr int DirectoryEntrySize = 128;

constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 TableSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;

void Put16(QByteArray &bytes, int at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void Put32(QByteArray &bytes, int at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// Rounds up, so a partly filled sector counts as a whole one: 4097 bytes in sectors of 512 give 9.
qint64 SectorsFor(qint64 bytes, qint64 perSector)
{
    return (bytes + perSector - 1) / perSector;
}

// One directory entry: its name, type (5 root, 2 stream), child, first
// sector and size; siblings none, colour black.
QByteArray DirectoryEntry(const QString &name, char type, quint32 child, quint32 start, quint32 size)
{
    QByteArray entry(DirectoryEntrySize, '\0');
    for (qsizetype i = 0; i < name.size(); ++i)
        Put16(entry, int(2 * i), name.at(i).unicode());
    // The length is in bytes and includes the closing zero: "Root Entry" gives 22. A name of 31
    // characters gives 64, which just fills the space before this field.
    Put16(entry, 64, quint16(2 * (name.size() + 1)));
    entry[66] = type;
    entry[67] = 1;
    Put32(entry, 68, NoStream);
    Put32(entry, 72, NoStream);
    Put32(entry, 76, child);
    Put32(entry, 116, start);
    Put32(entry, 120, size);
    return entry;
}

QByteArray EmptyDirectoryEntry()
{
    QByteArray entry(DirectoryEntrySize, '\0');
    Put32(entry, 68, NoStream);
    Put32(entry, 72, NoStream);
    Put32(entry, 76, NoStream);
    return entry;
}

} // namespace

TCompoundFileWriter::TCompoundFileWriter(TVExportStream &out) : out_(out), start_(out.Size())
{
    out_.WriteBytes(QByteArray(CompoundHeaderSize, '\0'));
}

qint64 TCompoundFileWriter::StreamPosition() const
{
    // Subtracting start_ keeps the count right when the output already held bytes before the
    // header. After Finish the result would include the tables too.
    return out_.Size() - start_ - CompoundHeaderSize;
}

void TCompoundFileWriter::Finish(const QString &name)
{
    qint64 streamSize = StreamPosition();
    if (streamSize < SmallStreamLimit)
        out_.WriteBytes(QByteArray(int(SmallStreamLimit - streamSize), '\0'));
    streamSize = qMax(streamSize, SmallStreamLimit);
    // Checked before the casts to int and quint32 below; by then the stream's bytes have already
    // gone to the output.
    if (streamSize > qint64(0x7FFFFFFF))
        throw TExportError(QCoreApplication::translate("VExcelExport", "The sheet is too large for a workbook file"));
    const qint64 streamSectors = SectorsFor(streamSize, SectorSize);
    out_.WriteBytes(QByteArray(int(streamSectors * SectorSize - streamSize), '\0'));

    // The table covers every sector, its own and its extension's too.
    qint64 tableSectors = 0;
    qint64 difatSectors = 0;
    // The table needs entries for its own sectors, so adding some can call for more; the counts
    // are recomputed until they settle. For 8 stream sectors the first pass finds 9 sectors and
    // one table sector, the second finds 10 and still one, and the loop ends.
    for (;;) {
        const qint64 total = streamSectors + tableSectors + difatSectors + 1;
        const qint64 neededTable = SectorsFor(total, EntriesPerSector);
        const qint64 neededDifat =
            neededTable > HeaderDifatPlaces ? SectorsFor(neededTable - HeaderDifatPlaces, EntriesPerSector - 1) : 0;
        if (neededTable == tableSectors && neededDifat == difatSectors)
            break;
        tableSectors = neededTable;
        difatSectors = neededDifat;
    }
    const quint32 firstTable = quint32(streamSectors);
    const quint32 firstDifat = quint32(firstTable + tableSectors);
    const quint32 directory = quint32(firstDifat + difatSectors);

    // Filled with FreeSector, so entries past the directory's read as unused.
    QByteArray table(int(tableSectors * SectorSize), '\xFF');
    // Each entry names the sector that follows it: with 8 sectors, entries 0 to 6 hold 1 to 7 and
    // entry 7 ends the chain.
    for (qint64 s = 0; s < streamSectors; ++s)
        Put32(table, int(4 * s), s + 1 < streamSectors ? quint32(s + 1) : EndOfChain);
    for (qint64 s = 0; s < tableSectors; ++s)
        Put32(table, int(4 * (firstTable + s)), TableSector);
    for (qint64 s = 0; s < difatSectors; ++s)
        Put32(table, int(4 * (firstDifat + s)), DifatSector);
    Put32(table, int(4 * directory), EndOfChain);
    out_.WriteBytes(table);

    // The table sectors beyond the header's places, 127 a sector, each
    // sector ending with the next one's number.
    QByteArray difat(int(difatSectors * SectorSize), '\xFF');
    // Table sector 236 has place 127, so it opens the second extension sector.
    for (qint64 t = HeaderDifatPlaces; t < tableSectors; ++t) {
        const qint64 place = t - HeaderDifatPlaces;
        const qint64 sector = place / (EntriesPerSector - 1);
        Put32(difat, int(sector * SectorSize + 4 * (place % (EntriesPerSector - 1))), quint32(firstTable + t));
    }
    for (qint64 s = 0; s < difatSectors; ++s) {
        Put32(difat, int(s * SectorSize + SectorSize - 4),
              s + 1 < difatSectors ? quint32(firstDifat + s + 1) : EndOfChain);
    }
    out_.WriteBytes(difat);

    // Four entries of 128 bytes fill exactly one sector. The root's child, 1, is the index of the
    // stream's entry.
    out_.WriteBytes(DirectoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0)
                    + DirectoryEntry(name.left(31), 2, NoStream, 0, quint32(streamSize)) + EmptyDirectoryEntry()
                    + EmptyDirectoryEntry());

    QByteArray header(CompoundHeaderSize, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    Put16(header, 24, 0x003E);
    Put16(header, 26, 0x0003);
    Put16(header, 28, 0xFFFE);
    Put16(header, 30, 9);
    Put16(header, 32, 6);
    Put32(header, 44, quint32(tableSectors));
    Put32(header, 48, directory);
    Put32(header, 56, quint32(SmallStreamLimit));
    Put32(header, 60, EndOfChain);
    Put32(header, 68, difatSectors > 0 ? firstDifat : EndOfChain);
    Put32(header, 72, quint32(difatSectors));
    for (int place = 0; place < HeaderDifatPlaces; ++place)
        Put32(header, 76 + 4 * place, place < tableSectors ? quint32(firstTable + place) : FreeSector);
    out_.WriteAt(start_, header);
}

} // namespace Zandrel
