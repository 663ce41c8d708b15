// Size-bounded reads of exchange files and parsing off the event thread.

#include "platform/DesktopFileReads.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zandrel {

bool OpenRegularDesktopFile(QFile &file, bool *notRegular)
{
    *notRegular = false;
    // Without O_NONBLOCK the open of a FIFO waits for a writer before its
    // type can be looked at, and the reading thread, and the program's
    // exit behind it, would wait with it.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *notRegular = S_ISREG(status.st_mode) == 0;
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool OpenOutsideFileForReading(QFile &file, QString *error)
{
    bool notRegular = false;
    errno = 0;
    if (OpenRegularDesktopFile(file, &notRegular))
        return true;
    const int code = errno;
    if (error) {
        const QString name = QDir::toNativeSeparators(file.fileName());
        if (notRegular)
            *error = QCoreApplication::translate("DesktopFiles", "\"%1\" is not a regular file.").arg(name);
        else if (file.error() != QFileDevice::NoError)
            *error = file.errorString();
        else
            *error = QString::fromLocal8Bit(std::strerror(code != 0 ? code : EIO));
    }
    return false;
}

std::optional<QByteArray> ReadDesktopFile(const QString &path, QStringList &problems)
{
    QFile file(path);
    bool notRegular = false;
    if (!OpenRegularDesktopFile(file, &notRegular)) {
        if (notRegular)
            problems << QCoreApplication::translate("DesktopFiles", "%1 was skipped: it is not a regular file")
                            .arg(QDir::toNativeSeparators(path));
        return std::nullopt; // a file that cannot be read holds nothing to show
    }
    if (file.size() > DesktopFileSizeLimit) {
        problems << QCoreApplication::translate(
                        "DesktopFiles", "%1 was skipped: at %2 MB it is larger than the %3 MB an exchange file may be")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(file.size() / (1024 * 1024))
                        .arg(DesktopFileSizeLimit / (1024 * 1024));
        return std::nullopt;
    }
    return file.readAll();
}

void RunOffTheEventThread(const std::function<void()> &work)
{
    RunOffTheEventThread(work, {});
}

void RunOffTheEventThread(const std::function<void()> &work, const std::function<void()> &tick)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create(work));
    // Queued to this thread: the loop ends once it serves the signal, also
    // when the worker ends before the loop has started.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer ticks;
    if (tick) {
        QObject::connect(&ticks, &QTimer::timeout, &loop, [&tick] { tick(); });
        ticks.start(50);
    }
    worker->start();
    loop.exec();
    ticks.stop();
    worker->wait();
}

QString BoundedDesktopValue(const QString &value, qsizetype limit)
{
    if (value.size() <= limit)
        return value;
    qsizetype cut = limit;
    if (cut > 0 && value.at(cut - 1).isHighSurrogate())
        --cut;
    return value.left(cut);
}

} // namespace Zandrel
