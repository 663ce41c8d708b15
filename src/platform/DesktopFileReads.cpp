// Size-bounded reads of exchange files and parsing off the event thread.

#include "platform/DesktopFileReads.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <memory>

namespace Zandrel {

std::optional<QByteArray> ReadDesktopFile(const QString &path, QStringList &problems)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt; // a file that cannot be read holds nothing to show
    if (file.size() > DesktopFileSizeLimit) {
        problems << QStringLiteral("%1 was skipped: at %2 MB it is larger than the %3 MB an exchange file may be")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(file.size() / (1024 * 1024))
                        .arg(DesktopFileSizeLimit / (1024 * 1024));
        return std::nullopt;
    }
    return file.readAll();
}

void RunOffTheEventThread(const std::function<void()> &work)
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
    worker->start();
    loop.exec();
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
