#include "platform/RegularFiles.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OpenRegularFileForReading(QFile &file, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(file.fileName(), why);
        return false;
    };
    // Without O_NONBLOCK the open of a FIFO waits for a writer before the
    // type can be looked at. A link is not followed: what it leads to is no
    // file of the program's, and a save in its place must not reach it.
    const QByteArray path = QFile::encodeName(file.fileName());
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int code = errno;
        return fail(code == ELOOP ? QStringLiteral("It is not a regular file.")
                                  : QString::fromLocal8Bit(std::strerror(code)));
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int code = errno;
        ::close(fd);
        return fail(S_ISREG(status.st_mode) ? QString::fromLocal8Bit(std::strerror(code))
                                            : QStringLiteral("It is not a regular file."));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}
