#pragma once
// The backup history ("BRHistory.dat") and a backup's description
// ("Backup.ini") over arbitrary bytes; the first byte chooses the reader:
//   0  the history
//   1  the description
// Whatever a reader makes of the bytes is written again, and what was
// written reads back into the same (the second writing equals the first).

#include "FuzzInput.h"
#include "exchange/backup/BackupRestoreClasses.h"

#include <QBuffer>

namespace BackupHistoryFuzz {

template <typename Kept>
QByteArray WrittenBackupRecord(const Kept &kept)
{
    return FuzzInput::Written([&](QIODevice &d) { return kept.SaveToStream(&d); });
}

template <typename Kept>
void ReadWriteRead(const QByteArray &bytes)
{
    QByteArray input = bytes;
    QBuffer device(&input);
    device.open(QIODevice::ReadOnly);
    Kept read;
    if (!read.LoadFromStream(&device))
        return;
    const QByteArray written = WrittenBackupRecord(read);
    QByteArray copy = written;
    QBuffer again(&copy);
    again.open(QIODevice::ReadOnly);
    Kept reread;
    ZANDREL_FUZZ_CHECK(reread.LoadFromStream(&again));
    ZANDREL_FUZZ_CHECK(WrittenBackupRecord(reread) == written);
}

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = FuzzInput::Bytes(data + 1, size - 1);
    if (data[0] % 2 == 0)
        ReadWriteRead<Zandrel::TPhonesHistory>(bytes);
    else
        ReadWriteRead<Zandrel::TSections>(bytes);
    return 0;
}

} // namespace BackupHistoryFuzz
