#include "platform/UnreadableFiles.h"

#include "platform/PlatformTrace.h"
#include "platform/RegularFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace {

// Far more than a second of failed loads could ever make; the bound only
// keeps a broken file system from looping here.
constexpr int MaxSuffix = 1000;

thread_local TSetAsideRecord *currentRecord = nullptr;

std::atomic<TSetAsideClock> setAsideClock = nullptr;

// A link counts as there even when it leads nowhere: renaming over it, or
// writing through it, would still lose it.
bool IsThere(const QFileInfo &info)
{
    return info.exists() || info.isSymLink();
}

// A save in a link's place would write wherever the link leads. (What else
// is no file, a FIFO or a folder, its load already set aside, and a save
// over one made since fails and says so.)
bool IsForeignThing(const QFileInfo &info)
{
    return info.isSymLink();
}

} // namespace

TSetAsideRecord::TSetAsideRecord() : outer_(currentRecord)
{
    currentRecord = this;
}

TSetAsideRecord::~TSetAsideRecord()
{
    currentRecord = outer_;
}

void TSetAsideRecord::Note(const TSetAsideFile &file)
{
    if (currentRecord)
        currentRecord->files_.append(file);
}

QString StampedSetAsideName(const QString &fileName, const QDateTime &when, int suffix)
{
    const QString stem = fileName + u'.' + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return suffix == 1 ? stem + QStringLiteral(".err") : stem + u'-' + QString::number(suffix) + QStringLiteral(".err");
}

void SetSetAsideClock(TSetAsideClock clock)
{
    setAsideClock = clock;
}

QDateTime SetAsideTime()
{
    const TSetAsideClock clock = setAsideClock.load();
    return clock ? clock() : QDateTime::currentDateTime();
}

QString SetAsideUnreadableFile(const QString &fileName, const QString &reason, const QDateTime &when,
                               TSetAsideNaming naming)
{
    if (!IsThere(QFileInfo(fileName))) {
        Zandrel::PlatformTrace(QStringLiteral("Unreadable file \"%1\" (%2) is gone; nothing set aside").arg(fileName, reason));
        return QString();
    }
    for (int suffix = 1; suffix <= MaxSuffix; ++suffix) {
        const QString target = naming(fileName, when, suffix);
        if (IsThere(QFileInfo(target)))
            continue;
        QFile file(fileName);
        if (file.rename(target)) {
            Zandrel::PlatformTrace(QStringLiteral("Unreadable file \"%1\" (%2) set aside as \"%3\"")
                               .arg(fileName, reason, QFileInfo(target).fileName()));
            TSetAsideRecord::Note({fileName, target, reason});
            return target;
        }
        Zandrel::PlatformTrace(QStringLiteral("Unreadable file \"%1\" (%2) could not be set aside: %3")
                           .arg(fileName, reason, file.errorString()));
        return QString();
    }
    Zandrel::PlatformTrace(QStringLiteral("Unreadable file \"%1\" (%2) could not be set aside: no free name").arg(fileName, reason));
    return QString();
}

bool TUnreadCacheFiles::OpenForLoad(QFile &file, QString *error, const QDateTime &when)
{
    const QString fileName = file.fileName();
    if (!IsThere(QFileInfo(fileName))) {
        LoadedWhole(fileName);
        if (error)
            error->clear();
        return false;
    }
    QString why;
    if (OpenRegularFileForReading(file, &why))
        return true;
    LoadedInPart(fileName, why, when);
    if (error)
        *error = why;
    return false;
}

void TUnreadCacheFiles::LoadedNone(const QString &fileName, const QDateTime &when)
{
    const QFileInfo info(fileName);
    if (!IsThere(info))
        LoadedWhole(fileName);
    else
        LoadedInPart(fileName,
                     info.isSymLink() || !info.isFile()
                         ? QCoreApplication::translate("DesktopFiles", "It is not a regular file.")
                         : QCoreApplication::translate("DesktopFiles", "It could not be opened."),
                     when);
}

void TUnreadCacheFiles::LoadedWhole(const QString &fileName)
{
    reasons_.remove(QFileInfo(fileName).absoluteFilePath());
}

void TUnreadCacheFiles::LoadedInPart(const QString &fileName, const QString &reason, const QDateTime &when)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    reasons_.remove(path);
    if (SetAsideUnreadableFile(fileName, reason, when, naming_).isEmpty() && IsThere(QFileInfo(fileName))) {
        reasons_.insert(path, reason);
        TSetAsideRecord::Note({fileName, QString(), reason});
    }
}

bool TUnreadCacheFiles::MayWrite(const QString &fileName, const QString &refusal, QString *error,
                                 const QDateTime &when)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // Put there after the load, or found there by one that read nothing.
    if (!reasons_.contains(path) && IsForeignThing(QFileInfo(fileName)))
        reasons_.insert(path, QCoreApplication::translate("DesktopFiles", "It is not a regular file."));
    const auto found = reasons_.constFind(path);
    if (found == reasons_.cend())
        return true;
    if (IsThere(QFileInfo(fileName)) && SetAsideUnreadableFile(fileName, found.value(), when, naming_).isEmpty()) {
        if (error)
            *error = refusal.arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    reasons_.remove(path);
    return true;
}

bool TUnreadCacheFiles::Holds(const QString &fileName) const
{
    return reasons_.contains(QFileInfo(fileName).absoluteFilePath());
}
