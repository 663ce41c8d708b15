/*
 * Checks an address or a file before it is opened outside the program, and also copies text to the
 * clipboard. OpenURL passes its text to CheckedURL, which chooses the web or the media check by
 * how the text begins; an invalid QUrl stands for refusal. OpenWrittenExport has a check of its
 * own, by file suffix. Both log a refusal, and both end at the opener set through SetURLOpener, or
 * at the desktop when none is set.
 */
#include "shell/DesktopHandoff.h"

#include "link/core/TraceLog.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace {

TURLOpener &Opener()
{
    // Built at the first call, so it is ready whatever the order in which other files' statics are
    // set up.
    static TURLOpener opener;
    return opener;
}

bool HaveGuiApplication()
{
    // Null without an application object and also for a plain QCoreApplication, as in a console
    // program; desktop services and the clipboard need the GUI kind.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

bool OpenWithDesktop(const QUrl &url)
{
    return HaveGuiApplication() && QDesktopServices::openUrl(url);
}

// Pictures, sounds and videos; not SVG, whose content may carry scripts.
bool IsMediaType(const QMimeType &type)
{
    const QString name = type.name();
    // Has to come before the "image/" test, which these types would pass. The prefix also covers
    // the longer names, such as image/svg+xml.
    if (name.startsWith(QLatin1String("image/svg")))
        return false;
    if (name.startsWith(QLatin1String("image/")) || name.startsWith(QLatin1String("audio/"))
        || name.startsWith(QLatin1String("video/"))) {
        return true;
    }
    // Media containers that the shared MIME database files under "application".
    return name == QLatin1String("application/ogg") || name == QLatin1String("application/vnd.rn-realmedia");
}

QUrl CheckedWebAddress(const QString &text, QString &refusal)
{
    // TolerantMode mends small slips, such as a blank in the path, instead of rejecting them.
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty()) {
        refusal = QCoreApplication::translate("DesktopHandoff", "not a valid web address");
        return QUrl();
    }
    return url;
}

QUrl CheckedMediaFile(const QString &path, QString &refusal)
{
    const QFileInfo given(path);
    // A relative path would depend on the program's current directory.
    if (!given.isAbsolute()) {
        refusal = QCoreApplication::translate("DesktopHandoff", "not an absolute path");
        return QUrl();
    }
    // Resolves links and ".." parts and is empty when nothing exists there. The checks and the
    // returned URL thus concern the same real file: a link song.mp3 that leads to run.sh is judged
    // as run.sh.
    const QString target = given.canonicalFilePath();
    const QFileInfo file(target);
    if (target.isEmpty() || !file.isFile()) {
        refusal = QCoreApplication::translate("DesktopHandoff", "not an existing file");
        return QUrl();
    }
    const QMimeDatabase types;
    const QMimeType byContent = types.mimeTypeForFile(target, QMimeDatabase::MatchContent);
    if (!IsMediaType(byContent)) {
        refusal = QCoreApplication::translate("DesktopHandoff", "the file holds %1, not a picture, sound or video")
                      .arg(byContent.name());
        return QUrl();
    }
    // The desktop may pick the application by the name: the name must not
    // call the file something else either.
    const QMimeType byName = types.mimeTypeForFile(target, QMimeDatabase::MatchExtension);
    // A missing or unknown suffix gives the default type, which is let through because the content
    // has already passed. A PNG named "photo" is accepted, the same file named "photo.html" is
    // refused.
    if (!byName.isDefault() && !IsMediaType(byName)) {
        refusal = QCoreApplication::translate("DesktopHandoff", "the file's name makes it %1").arg(byName.name());
        return QUrl();
    }
    return QUrl::fromLocalFile(target);
}

QUrl CheckedURL(const QString &text, QString &refusal)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        refusal = QStringLiteral("empty address");
        return QUrl();
    }
    // Such a text has no scheme and would fail the pattern below, so it is given one here.
    if (trimmed.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return CheckedWebAddress(QStringLiteral("http://") + trimmed, refusal);
    if (trimmed.startsWith(QLatin1Char('/')))
        return CheckedMediaFile(trimmed, refusal);
    // Takes a letter followed by letters, digits, "+", "." or "-" up to the first colon.
    // "mailto:x" gives "mailto", which matches no case below and ends in the last refusal.
    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch scheme = schemePattern.match(trimmed);
    if (!scheme.hasMatch()) {
        refusal = QCoreApplication::translate("DesktopHandoff", "neither a web address nor an absolute path");
        return QUrl();
    }
    // Schemes are compared in lower case, so "HTTP:" counts as "http:".
    const QString name = scheme.captured(1).toLower();
    if (name == QLatin1String("http") || name == QLatin1String("https"))
        return CheckedWebAddress(trimmed, refusal);
    if (name == QLatin1String("file")) {
        const QUrl url(trimmed, QUrl::TolerantMode);
        const QString host = url.host();
        // isLocalFile looks only at the scheme, so the host is tested apart: a file address can
        // name another machine.
        if (!url.isValid() || !url.isLocalFile()
            || !(host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)) {
            refusal = QCoreApplication::translate("DesktopHandoff", "not a local file address");
            return QUrl();
        }
        return CheckedMediaFile(url.toLocalFile(), refusal);
    }
    refusal = QStringLiteral("the scheme \"") + name + QStringLiteral("\" is not opened");
    return QUrl();
}

} // namespace

bool OpenURL(const QString &text, QString *refusal)
{
    QString reason;
    const QUrl url = CheckedURL(text, reason);
    // CheckedURL returns an empty QUrl with each refusal, and an empty one is not valid.
    if (!url.isValid()) {
        CallLogger.Log(QStringLiteral("OpenURL: refused - ") + reason);
        if (refusal)
            *refusal = reason;
        return false;
    }
    // Cleared once the check has passed, so false with an empty refusal means that the opening
    // itself failed.
    if (refusal)
        refusal->clear();
    const TURLOpener &opener = Opener();
    return opener ? opener(url) : OpenWithDesktop(url);
}

bool OpenWrittenExport(const QString &path, QString *refusal)
{
    // Compared with the last suffix in lower case: Report.PDF passes, while report.csv.sh counts
    // as "sh" and is refused.
    static const QStringList outputTypes{QStringLiteral("pdf"), QStringLiteral("xls"),  QStringLiteral("rtf"),
                                         QStringLiteral("jpg"), QStringLiteral("txt"),  QStringLiteral("html"),
                                         QStringLiteral("htm"), QStringLiteral("csv"), QStringLiteral("xml")};
    QString reason;
    const QFileInfo given(path);
    // A relative path leaves the target empty and so falls under the same refusal as a missing
    // file. Links are resolved first, so the suffix tested is that of the file they lead to.
    const QString target = given.isAbsolute() ? given.canonicalFilePath() : QString();
    if (target.isEmpty() || !QFileInfo(target).isFile())
        reason = QCoreApplication::translate("DesktopHandoff", "not an existing file given by its absolute path");
    else if (!outputTypes.contains(QFileInfo(target).suffix().toLower()))
        reason = QCoreApplication::translate("DesktopHandoff", "not a report output's file type");
    if (!reason.isEmpty()) {
        CallLogger.Log(QStringLiteral("OpenWrittenExport: refused - ") + reason);
        if (refusal)
            *refusal = reason;
        return false;
    }
    if (refusal)
        refusal->clear();
    const QUrl url = QUrl::fromLocalFile(target);
    const TURLOpener &opener = Opener();
    return opener ? opener(url) : OpenWithDesktop(url);
}

void SetURLOpener(TURLOpener opener)
{
    // Replaces the opener for both functions above; an empty one brings the desktop back.
    Opener() = std::move(opener);
}

bool CopyWideTextToClipboard(const QString &text)
{
    if (!HaveGuiApplication())
        return false;
    // Sets the ordinary clipboard only, not the separate mouse selection that X11 has. The result
    // true means that the text was handed over, not that it was read back.
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    return true;
}
