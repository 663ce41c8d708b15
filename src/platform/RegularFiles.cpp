#include "platform/RegularFiles.h"

#include "platform/BoundedRead.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Asked each time: the user's language can change while the program runs.
QString NotRegular()
{
    return QCoreApplication::translate("DesktopFiles", "It is not a regular file.");
}

QString SystemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

bool OpenRegularFileForReading(QFile &file, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error
                = QCoreApplication::translate("DesktopFiles", "Cannot open file \"%1\". %2").arg(file.fileName(), why);
        return false;
    };
    // Without O_NONBLOCK the open of a FIFO waits for a writer before the
    // type can be looked at. A link is not followed: what it leads to is no
    // file of the program's, and a save in its place must not reach it.
    const QByteArray path = QFile::encodeName(file.fileName());
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int code = errno;
        return fail(code == ELOOP ? NotRegular() : SystemReason(code));
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int code = errno;
        ::close(fd);
        return fail(S_ISREG(status.st_mode) ? SystemReason(code) : NotRegular());
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}

TKeptFileRead ReadKeptFile(const QString &fileName, qint64 limit, QByteArray &bytes, QString *error)
{
    bytes.clear();
    struct stat status = {};
    if (::lstat(QFile::encodeName(fileName).constData(), &status) != 0 && errno == ENOENT) {
        if (error)
            error->clear();
        return TKeptFileRead::Missing;
    }
    QFile file(fileName);
    if (!OpenRegularFileForReading(file, error))
        return TKeptFileRead::Refused;
    const auto tooBig = [&] {
        bytes.clear();
        if (error)
            *error
                = QCoreApplication::translate(
                      "DesktopFiles", "Cannot read file \"%1\". It is larger than the %2 bytes such a file may hold.")
                      .arg(fileName)
                      .arg(limit);
        return TKeptFileRead::Refused;
    };
    if (file.size() > limit)
        return tooBig();
    // One byte more than the bound shows a file that grew meanwhile.
    bytes = ReadAtMost(file, limit + 1);
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        if (error)
            *error = QCoreApplication::translate("DesktopFiles", "Cannot read file \"%1\". %2")
                         .arg(fileName, file.errorString());
        return TKeptFileRead::Refused;
    }
    if (bytes.size() > limit)
        return tooBig();
    return TKeptFileRead::Read;
}

int CreateKeptFile(const QByteArray &nativePath, mode_t mode, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QCoreApplication::translate("DesktopFiles", "Cannot create file \"%1\". %2")
                         .arg(QFile::decodeName(nativePath), why);
        return -1;
    };
    // The name is the program's own (it holds its one-copy lock): whatever
    // stands there is a leftover of an earlier run or was put there by
    // someone else, and goes, a link without what it names.
    struct stat status = {};
    if (::lstat(nativePath.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return fail(NotRegular());
        if (::unlink(nativePath.constData()) != 0 && errno != ENOENT)
            return fail(SystemReason(errno));
    }
    // O_EXCL makes no file where a link stands, even a dangling one, and
    // O_NOFOLLOW says so for a link that came meanwhile.
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          mode);
    if (fd < 0)
        return fail(errno == EEXIST || errno == ELOOP ? NotRegular() : SystemReason(errno));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool CreateKeptFile(QFile &file, QString *error)
{
    const int fd = CreateKeptFile(QFile::encodeName(file.fileName()), 0666, error);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = QCoreApplication::translate("DesktopFiles", "Cannot create file \"%1\". %2")
                         .arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}
