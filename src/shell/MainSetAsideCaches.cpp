// The main window's word on the files the program keeps that did not load
// whole: a phone's caches, set aside (under their ".err" names) or, where
// that failed, left in place and never saved over, and the registry's
// settings file. The user learns once, when they load, which they were,
// where they are kept, and what makes them anew.

#include "shell/Main.h"

#include "link/phone/Phone.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// The folder that holds every one of `files` and what each kept copy is
// named, so that a long path is told once.
QString CommonFolder(const QList<TSetAsideFile> &files)
{
    QString common = QFileInfo(files.first().FileName).absolutePath();
    for (const TSetAsideFile &file : files) {
        const QString folder = QFileInfo(file.FileName).absolutePath();
        const auto holds = [&folder](const QString &outer) {
            return folder == outer || folder.startsWith(outer.endsWith(u'/') ? outer : outer + u'/');
        };
        while (!common.isEmpty() && !holds(common)) {
            const QString up = QFileInfo(common).path();
            common = up == common ? QString() : up;
        }
    }
    return common;
}

// A path as a box shows it: it breaks only after a separator, never at a
// blank, so a long path wraps to the box's width and still reads as one.
QString PathHtml(const QString &path)
{
    QString html = path.toHtmlEscaped();
    html.replace(QLatin1Char(' '), QChar(0x00A0));
    for (const QChar separator : {QLatin1Char('/'), QLatin1Char('\\')})
        html.replace(separator, QString(separator) + QChar(0x200B));
    return html;
}

// A paragraph of a translated text with a path in it.
QString Paragraph(const QString &text, const QString &path = QString())
{
    QString html = text.toHtmlEscaped();
    if (!path.isNull())
        html = html.arg(PathHtml(path));
    return QStringLiteral("<p>") + html + QStringLiteral("</p>");
}

} // namespace

void TMainForm::TellSetAsideCaches(IPhone &phone)
{
    const QList<TSetAsideFile> files = phone.TakeSetAsideFiles();
    if (!files.isEmpty())
        ShowMessageBox(QMessageBox::Warning, SetAsideCachesText(files), QMessageBox::Ok);
}

QString TMainForm::SetAsideCachesText(const QList<TSetAsideFile> &files)
{
    const QDir folder(CommonFolder(files));
    // The folder on a line of its own, each file by its name in it: paths
    // told in full for every file ran twice per file.
    QString names;
    for (const TSetAsideFile &file : files) {
        const QString name = QDir::toNativeSeparators(folder.relativeFilePath(file.FileName));
        names += file.KeptAs.isEmpty()
                     ? Paragraph(tr("%1, left as it is: it could not be set aside, and nothing is saved over it"), name)
                     : Paragraph(tr("%1, kept as %2").arg(QStringLiteral("%1"), QFileInfo(file.KeptAs).fileName()),
                                 name);
    }
    // The cache may have held changes not yet written to the phone: a read
    // brings back the phone's data, not those.
    return Paragraph(tr("These cache files could not be read whole:")) + names
           + Paragraph(tr("Folder: %1"), QDir::toNativeSeparators(folder.path()))
           + Paragraph(tr("Reading the phone again brings back what the phone holds. Changes not yet written to the "
                          "phone may be among what was set aside."));
}

void TMainForm::TellSetAsideSettings()
{
    const QList<TSetAsideFile> files = Zandrel::Registry::TakeSetAsideFiles();
    if (!files.isEmpty())
        ShowMessageBox(QMessageBox::Warning, SetAsideSettingsText(files), QMessageBox::Ok);
}

QString TMainForm::SetAsideSettingsText(const QList<TSetAsideFile> &files)
{
    QString names;
    // A file that could not be opened at all (no regular file, say) gave
    // nothing; one read in part gave what was sound in it.
    bool somethingRead = false;
    for (const TSetAsideFile &file : files) {
        somethingRead = somethingRead || !file.Reason.startsWith(QLatin1String(Zandrel::RegistryUnopenedReason));
        const QString name = QDir::toNativeSeparators(file.FileName);
        names += file.KeptAs.isEmpty()
                     ? Paragraph(tr("%1, left as it is: it could not be set aside, and the settings are not saved "
                                    "over it"),
                                 name)
                     : Paragraph(tr("%1, kept as %2").arg(QStringLiteral("%1"), QFileInfo(file.KeptAs).fileName()),
                                 name);
    }
    return Paragraph(tr("The settings file could not be read whole:")) + names
           + Paragraph(somethingRead
                           ? tr("What was sound in it was read; the other settings are back at their defaults.")
                           : tr("Nothing could be read from it; the settings are back at their defaults."));
}

void TMainForm::TellSetAsideCaches()
{
    // The settings were read before any phone.
    TellSetAsideSettings();
    if (!services_.Phones)
        return;
    for (int i = 0; i < services_.Phones->Count(); ++i) {
        if (IPhone *phone = services_.Phones->GetPhone(i))
            TellSetAsideCaches(*phone);
    }
}
