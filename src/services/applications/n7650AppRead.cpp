// Reading the applications from the phone: the list, the Java applications
// behind their launcher entries, and each application's details.

#include "services/applications/n7650App.h"

#include "services/files/n7650files.h"

#include "link/phone/n7650sys.h"
#include "platform/AnsiCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <QSet>

namespace {

// The path with the extension of its last component replaced (or added).
QString ChangeFileExt(const QString &path, const QString &extension)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name does not count: "c:\a.b\game" with ".txt" becomes "c:\a.b\game.txt",
    // as does "c:\a.b\game.app".
    return (dot > slash ? path.left(dot) : path) + extension;
}

// The file name of a phone path without its extension.
QString BaseName(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

QString ExtensionUpper(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot is part of the result, so callers compare with ".FAKEAPP" and not "FAKEAPP".
    return dot >= 0 ? name.mid(dot).toUpper() : QString();
}

// A text file of the phone as lines: UTF-16 or UTF-8 behind their byte-order
// marks, else 8-bit text.
QStringList LoadWideLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A longer file is cut at this limit, which bounds the memory used; ResolveFakeApp needs no
    // more than the second line.
    const QByteArray bytes = file.read(MaxManifestBytes);
    QString text;
    // The cast reads units in the machine's own byte order, which fits this low-byte-first mark on
    // a little-endian machine; the next branch joins its high-byte-first pairs by hand. An odd
    // byte at the end is dropped in both.
    if (bytes.startsWith("\xFF\xFE"))
        text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    else if (bytes.startsWith("\xFE\xFF")) {
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text.append(QChar(char16_t(quint8(bytes[i]) << 8 | quint8(bytes[i + 1]))));
    } else if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = Zandrel::AnsiCodec::toUnicode(bytes);
    // The pairs must go first: replacing single CRs before them would turn each CR LF into two
    // breaks, and the empty line between would push the archive's name off the second line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The title in double quotes, as the progress texts show it.
QString ProgressTitle(const TOneApplication &app)
{
    return QLatin1Char('"') + app.Title + QLatin1Char('"');
}

} // namespace

// Answers are matched with the old records and update them in place, so what the phone does not
// send again, such as the icon, survives. `old` shrinks with each match; what is left at the end
// was not reported by the phone and is removed only after a complete pass. The early returns skip
// that removal and leave updated and old records side by side.
bool T7650AppMan::ReadApplications(bool readDetails)
{
    // Set before the first exchange, so a read that ends early still counts as a change.
    Changed = true;
    QList<TOneApplication *> old;
    for (int i = 0; i < applications_->Count(); ++i)
        old.append(applications_->GetItem(i));
    auto dropOld = [&] {
        for (TOneApplication *app : old)
            applications_->Remove(app);
    };

    T7650System *system = fileManager_->System();
    // Only a count of 0 says the phone has no applications; a refused or
    // lost count says nothing, and the list stays as it was.
    const int count = system ? system->GetApplicationCount() : -1;
    if (count < 0)
        return false;
    // An application that cannot be read is passed over; the old ones are
    // then not dropped, since that one may be among them.
    bool whole = true;
    for (int i = 0; i < count; ++i) {
        TApplicationInfo info;
        if (!system->GetApplicationInfo(info)) {
            whole = false;
            continue;
        }
        TOneApplication *app = nullptr;
        for (TOneApplication *candidate : old)
            if (candidate->UID == info.UID) {
                app = candidate;
                break;
            }
        // The path is the second key, for an application whose UID is not among the old ones; it
        // is compared without regard to case.
        if (!app) {
            const QString path = info.Path.toUpper();
            for (TOneApplication *candidate : old)
                if (candidate->PathToRun.toUpper() == path) {
                    app = candidate;
                    break;
                }
        }
        // A matched record leaves `old`, which saves it from dropOld and also keeps two answers
        // with the same UID from sharing one record: the second finds another match or gets a new
        // record.
        if (app)
            old.removeOne(app);
        else
            app = applications_->Add();

        app->Title = info.Title;
        app->UID = info.UID;
        app->PathToRun = info.Path;
        // A blank title is replaced by the file's name: "c:\system\apps\game\game.app" becomes
        // "game".
        if (app->Title.trimmed().isEmpty())
            app->Title = BaseName(info.Path);
        app->Storage = quint8(fileManager_->GetDriveKind(info.Path));

        const QString text = ProgressTitle(*app) + QLatin1Char(' ') +
                             QCoreApplication::translate("T7650AppMan", "[%1 of %2 ]").arg(i + 1).arg(count);
        // Asked before the details are read, so a cancel leaves this record with its new title,
        // UID and path but with its kind, files and icon as they were.
        if (!Report(i, count, text))
            return false;
        ResolveFakeApp(*app);
        if (readDetails)
            ReadApplicationDetails(*app);
        else
            CollectApplicationFiles(*app);
        system->Handshake(false);
        // Tested after this record's exchanges, so a link lost during them ends the read before
        // any old record is dropped.
        if (!Connected())
            return false;
    }
    if (whole)
        dropOld();
    return whole;
}

// Refreshes the records already listed without asking the phone which applications it has. The
// count is taken once, so the list must keep its length during the loop, also while OnProgress
// runs.
void T7650AppMan::ReadAllDetails()
{
    Changed = true;
    T7650System *system = fileManager_->System();
    const int count = applications_->Count();
    for (int i = 0; i < count; ++i) {
        if (system)
            system->Handshake(false);
        if (!Connected())
            return;
        TOneApplication *app = applications_->GetItem(i);
        const QString text = ProgressTitle(*app) + QStringLiteral(" [%1 of %2]").arg(i + 1).arg(count);
        if (!Report(i, count, text))
            return;
        ReadApplicationDetails(*app);
    }
}

// An empty result stands for a null node, a failed download or a node without an entry. The copy
// is temporary: both callers delete the file after use and clear LocalPath, so that the tree does
// not point at a file that is gone.
QString T7650AppMan::DownloadToLocal(TFileTreeItem *node, const TFilePartProgress &progress)
{
    int status = 0;
    if (!node || !fileManager_->DownloadFile(node, status, true, progress) || !node->Entry())
        return QString();
    return node->Entry()->LocalPath;
}

// Starts from native and changes to Java only on evidence, so the early returns for a missing
// companion, an unreadable copy or an empty second line all leave the application native. The file
// lists are emptied here, and CollectApplicationFiles has to run afterwards to fill them.
void T7650AppMan::ResolveFakeApp(TOneApplication &app)
{
    app.Kind = akNative;
    app.RunFiles.clear();
    app.IniFiles.clear();
    if (ExtensionUpper(app.PathToRun) == QLatin1String(".FAKEAPP")) {
        // The extension alone settles the kind and names no archive, so ArchivePath is not
        // touched.
        app.Kind = akJava;
        return;
    }
    // For "c:\system\apps\game\game.app" this looks for "c:\system\apps\game\game.txt".
    TFileTreeItem *companion = FindPath(ChangeFileExt(app.PathToRun, QStringLiteral(".txt")));
    if (!companion)
        return;
    const QString local = DownloadToLocal(companion, TFilePartProgress());
    if (local.isEmpty() || !QFileInfo::exists(local))
        return;
    const QStringList lines = LoadWideLines(local);
    QFile::remove(local);
    if (companion->Entry())
        companion->Entry()->LocalPath.clear();
    const QString archive = lines.size() >= 2 ? lines[1].trimmed() : QString();
    if (archive.isEmpty())
        return;
    // The archive must be found in the phone's tree, and its path is stored as the tree spells it,
    // not as the text file does.
    if (TFileTreeItem *node = FindPath(archive)) {
        app.Kind = akJava;
        app.ArchivePath = node->GetPath();
    }
}

void T7650AppMan::ReadApplicationDetails(TOneApplication &app)
{
    // Must come before the files are collected: CollectApplicationFiles starts from ArchivePath
    // for a Java application, and resolving may also change the kind, which selects the detail
    // file below.
    if (app.Kind == akJava && app.ArchivePath.isEmpty())
        ResolveFakeApp(app);
    CollectApplicationFiles(app);
    const QString detail =
        app.Kind == akNative ? ChangeFileExt(app.PathToRun, QStringLiteral(".aif")) : app.ArchivePath;
    // A Java application whose archive is still unknown has no detail file; it ends here with its
    // icon unchanged.
    TFileTreeItem *node = detail.isEmpty() ? nullptr : FindPath(detail);
    if (!node)
        return;
    const QString local = DownloadToLocal(node, OnTransfer);
    if (!local.isEmpty()) {
        if (app.Kind == akNative)
            ReadAifIcon(local, app);
        else
            ReadMidletIcon(local, app);
    }
    if (!local.isEmpty() && QFileInfo::exists(local))
        QFile::remove(local);
    // Done even when the download gave nothing, so no stale path stays in the entry.
    if (node->Entry())
        node->Entry()->LocalPath.clear();
}
