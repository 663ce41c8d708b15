// The one place a file for keeping is opened, written and committed.

#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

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

QString SystemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// QSaveFile writes to what a link leads to, and would make the file a
// dangling link names. Here the file goes in the link's place: the temporary
// file beside the link is renamed over the link itself, so nothing outside
// the folder the name was given in is written or made, and a failed save
// keeps the link as it was.
SaveResult SaveInPlaceOfLink(const QString &fileName, const DeviceWriter &write, QString *reason,
                             QFileDevice::Permissions permissions)
{
    auto fail = [reason](SaveResult result, const QString &why) {
        if (reason)
            *reason = why;
        return result;
    };
    // Named as QSaveFile names its temporary files, so that what a killed
    // save leaves is known for what it is (IsSaveTemporaryName).
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        QString unique(6, QLatin1Char('a'));
        for (QChar &c : unique)
            c = QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        temporary = fileName + QLatin1Char('.') + unique;
        // 0666 under the user's umask, as a file the program makes anew.
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    0666);
        if (fd < 0 && errno != EEXIST)
            return fail(SaveResult::NotOpened, SystemReason(errno));
    }
    if (fd < 0)
        return fail(SaveResult::NotOpened, SystemReason(EEXIST));
    bool renamed = false;
    // Also when the writer throws.
    const auto removeTemporary = qScopeGuard([&] {
        if (!renamed)
            ::unlink(QFile::encodeName(temporary).constData());
    });
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(SaveResult::NotOpened, file.errorString());
    }
    if (permissions != QFileDevice::Permissions())
        file.setPermissions(permissions);
    QString why;
    if (!write(file, &why))
        return fail(SaveResult::NotWritten, why.isEmpty() ? file.errorString() : why);
    if (!FlushWhole(file) || file.error() != QFileDevice::NoError)
        return fail(SaveResult::NotWritten, file.errorString());
    if (::fsync(file.handle()) != 0)
        return fail(SaveResult::NotWritten, SystemReason(errno));
    file.close();
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(fileName).constData()) != 0)
        return fail(SaveResult::NotWritten, SystemReason(errno));
    renamed = true;
    return SaveResult::Saved;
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
    if (QFileInfo(fileName).isSymLink())
        return SaveInPlaceOfLink(fileName, write, reason, permissions);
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
