#include "link/store/UnreadableFiles.h"

#include "link/core/TraceLog.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Far more than a second of failed loads could ever make; the bound only
// keeps a broken file system from looping here.
constexpr int MaxSuffix = 1000;

thread_local TSetAsideRecord *currentRecord = nullptr;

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

QString SetAsideUnreadableFile(const QString &fileName, const QString &reason, const QDateTime &when)
{
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink()) {
        CallLogger.Log(QStringLiteral("Unreadable file \"%1\" (%2) is gone; nothing set aside").arg(fileName, reason));
        return QString();
    }
    const QString stem = fileName + u'.' + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int suffix = 1; suffix <= MaxSuffix; ++suffix) {
        const QString target = suffix == 1 ? stem + QStringLiteral(".err")
                                           : stem + u'-' + QString::number(suffix) + QStringLiteral(".err");
        const QFileInfo targetInfo(target);
        if (targetInfo.exists() || targetInfo.isSymLink())
            continue;
        QFile file(fileName);
        if (file.rename(target)) {
            CallLogger.Log(QStringLiteral("Unreadable file \"%1\" (%2) set aside as \"%3\"")
                               .arg(fileName, reason, QFileInfo(target).fileName()));
            TSetAsideRecord::Note({fileName, target});
            return target;
        }
        CallLogger.Log(QStringLiteral("Unreadable file \"%1\" (%2) could not be set aside: %3")
                           .arg(fileName, reason, file.errorString()));
        return QString();
    }
    CallLogger.Log(QStringLiteral("Unreadable file \"%1\" (%2) could not be set aside: no free name").arg(fileName, reason));
    return QString();
}
