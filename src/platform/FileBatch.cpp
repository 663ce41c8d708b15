// Temporary files written now, flushed together and renamed at the commit.

#include "platform/FileBatch.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zandrel {

namespace {

thread_local TFileBatch *currentBatch = nullptr;

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Six letters, as a save's temporary file has them.
QString UniqueLetters()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString text(6, Qt::Uninitialized);
    for (QChar &c : text)
        c = QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return text;
}

// A new temporary file beside `target`, open for writing: its descriptor
// (or -1 with errno set) and its name.
int CreateTemporary(const QString &target, QString &temporary)
{
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + QLatin1Char('.') + UniqueLetters() + QStringLiteral(".tmp");
        const int fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        // The new file may be read by whoever could read the old one.
        if (fd >= 0 && replacing)
            ::fchmod(fd, old.st_mode & 07777);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

// Flushes the file systems the files are on, each once.
bool FlushFileSystems(const std::vector<QString> &files, QString *reason)
{
    std::set<dev_t> flushed;
    for (const QString &file : files) {
        const QByteArray native = QFile::encodeName(file);
        struct stat info {};
        if (::stat(native.constData(), &info) != 0) {
            *reason = SystemError(errno);
            return false;
        }
        if (!flushed.insert(info.st_dev).second)
            continue;
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            *reason = SystemError(errno);
            return false;
        }
        // Also reports a write-back error of the file system's data.
        const int result = ::syncfs(fd);
        const int error = errno;
        ::close(fd);
        if (result != 0) {
            *reason = SystemError(error);
            return false;
        }
    }
    return true;
}

} // namespace

TFileBatch::TFileBatch() : outer_(currentBatch)
{
    currentBatch = this;
}

TFileBatch::~TFileBatch()
{
    RemoveTemporaries(0);
    currentBatch = outer_;
}

TFileBatch *TFileBatch::Current()
{
    return currentBatch;
}

bool TFileBatch::IsLeftoverOf(QStringView name, QStringView suffix)
{
    // "<base><suffix>.<six letters>.tmp", as CreateTemporary names them.
    const QStringView tmp = u".tmp";
    constexpr qsizetype uniqueLetters = 6;
    if (!name.endsWith(tmp) || name.size() <= suffix.size() + 1 + uniqueLetters + tmp.size())
        return false;
    const QStringView stem = name.chopped(tmp.size());
    const QStringView unique = stem.right(uniqueLetters);
    const QStringView target = stem.chopped(uniqueLetters + 1);
    if (stem.at(stem.size() - uniqueLetters - 1) != QLatin1Char('.') || !target.endsWith(suffix)
        || target.size() == suffix.size())
        return false;
    return std::all_of(unique.begin(), unique.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
}

void TFileBatch::SweepLeftovers(const QString &fileName)
{
    // A batch that a kill ended before its commit left its temporary files
    // beside their targets, each a whole item: the first write of a later
    // batch into that folder removes those of its files' kind. The program
    // runs once, and a batch lives only while it writes, so none of them is
    // in use.
    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    if (!swept_.insert(folder).second)
        return;
    const QString suffix = target.suffix().isEmpty() ? QString() : QLatin1Char('.') + target.suffix();
    if (suffix.isEmpty())
        return;
    const QStringList names = QDir(folder).entryList({QLatin1Char('*') + suffix + QStringLiteral(".*.tmp")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!IsLeftoverOf(name, suffix))
            continue;
        const QString full = folder + QLatin1Char('/') + name;
        // A batch around this one may be writing there too.
        bool held = false;
        for (const TFileBatch *batch = this; batch && !held; batch = batch->outer_)
            held = std::any_of(batch->pending_.begin(), batch->pending_.end(), [&](const TPending &each) {
                return QFileInfo(each.temporary).absoluteFilePath() == full;
            });
        if (held)
            continue;
        const QByteArray path = QFile::encodeName(full);
        struct stat info {};
        // Only a regular file of its own; a link goes without what it names.
        if (::lstat(path.constData(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
            ::unlink(path.constData());
    }
}

bool TFileBatch::Write(const QString &fileName, const QByteArray &bytes, QString *reason)
{
    SweepLeftovers(fileName);
    QString temporary;
    const int fd = CreateTemporary(fileName, temporary);
    if (fd < 0) {
        if (reason)
            *reason = SystemError(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        ::unlink(QFile::encodeName(temporary).constData());
        if (reason)
            *reason = SystemError(error);
        return false;
    }
    const auto same = std::find_if(pending_.begin(), pending_.end(),
                                   [&fileName](const TPending &each) { return each.target == fileName; });
    if (same != pending_.end()) {
        ::unlink(QFile::encodeName(same->temporary).constData());
        same->temporary = temporary;
    } else {
        pending_.push_back({fileName, temporary});
    }
    return true;
}

bool TFileBatch::Holds(const QString &fileName) const
{
    return std::any_of(pending_.begin(), pending_.end(),
                       [&fileName](const TPending &each) { return each.target == fileName; });
}

bool TFileBatch::Commit(QString *reason)
{
    QString why;
    std::vector<QString> temporaries;
    temporaries.reserve(pending_.size());
    for (const TPending &each : pending_)
        temporaries.push_back(each.temporary);
    if (!FlushFileSystems(temporaries, &why)) {
        RemoveTemporaries(0);
        if (reason)
            *reason = why;
        return false;
    }
    for (size_t i = 0; i < pending_.size(); ++i) {
        // rename() replaces the old file in one step.
        if (std::rename(QFile::encodeName(pending_[i].temporary).constData(),
                        QFile::encodeName(pending_[i].target).constData())
            != 0) {
            why = SystemError(errno);
            RemoveTemporaries(i);
            if (reason)
                *reason = why;
            return false;
        }
    }
    pending_.clear();
    return true;
}

void TFileBatch::RemoveTemporaries(size_t from)
{
    for (size_t i = from; i < pending_.size(); ++i)
        ::unlink(QFile::encodeName(pending_[i].temporary).constData());
    pending_.clear();
}

bool SaveBytesAtomically(const QString &fileName, const QByteArray &bytes, QString *reason)
{
    if (TFileBatch *batch = TFileBatch::Current())
        return batch->Write(fileName, bytes, reason);
    const auto write = [&bytes](QIODevice &device, QString *why) { return WriteAllTo(device, bytes, why); };
    return SaveFileAtomically(fileName, write, reason) == SaveResult::Saved;
}

} // namespace Zandrel
