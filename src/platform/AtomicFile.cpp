// The one place a file for keeping is opened, written and committed.

#include "platform/AtomicFile.h"

#include <QSaveFile>

#include <fcntl.h>

namespace Zandrel {

bool WriteAllTo(QIODevice &device, const QByteArray &bytes, QString *reason)
{
    // A file that takes part of a large write (the disk filled up during it)
    // reports no error for that write; the next one fails with the reason.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = device.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            if (reason)
                *reason = device.errorString();
            return false;
        }
        written += step;
    }
    return true;
}

void StartWritingToDisk(QFileDevice &file)
{
    // The kernel would hold the bytes until the commit's flush, or until
    // far more of them are waiting; the flush only hands Qt's buffer over.
    if (!file.flush() || file.handle() < 0)
        return;
    ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool IsSaveTemporaryName(QStringView name, QStringView targetName)
{
    // QSaveFile names its file after the template "<target>.XXXXXX".
    constexpr qsizetype uniqueLetters = 6;
    if (targetName.isEmpty() || name.size() != targetName.size() + 1 + uniqueLetters || !name.startsWith(targetName)
        || name[targetName.size()] != QLatin1Char('.'))
        return false;
    for (QChar c : name.sliced(targetName.size() + 1)) {
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

namespace {

// A disk that fills up during a flush takes part of the buffer and reports
// no error for it; flushing what is left then fails with the reason.
bool FlushWhole(QFileDevice &file)
{
    qint64 pending = file.bytesToWrite();
    while (!file.flush()) {
        const qint64 left = file.bytesToWrite();
        if (left == 0 || left >= pending)
            return false;
        pending = left;
    }
    return true;
}

} // namespace

SaveResult SaveFileAtomically(const QString &fileName, const DeviceWriter &write, QString *reason,
                              QFileDevice::Permissions permissions)
{
    auto fail = [reason](SaveResult result, const QString &why) {
        if (reason)
            *reason = why;
        return result;
    };
    // Without a commit, the file's end discards the temporary file, also when
    // the writer throws.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(SaveResult::NotOpened, file.errorString());
    if (permissions != QFileDevice::Permissions())
        file.setPermissions(permissions);
    QString why;
    if (!write(file, &why)) {
        file.cancelWriting();
        return fail(SaveResult::NotWritten, why.isEmpty() ? file.errorString() : why);
    }
    // A buffered write that failed (a full disk) shows only at the flush;
    // renaming then would put a short file in place of the old one.
    if (!FlushWhole(file) || file.error() != QFileDevice::NoError) {
        why = file.errorString();
        file.cancelWriting();
        return fail(SaveResult::NotWritten, why);
    }
    if (!file.commit())
        return fail(SaveResult::NotWritten, file.errorString());
    return SaveResult::Saved;
}

} // namespace Zandrel
