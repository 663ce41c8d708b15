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

// A paragraph of `text` that a message box never breaks: a path broken
// at a blank or a separator reads as two.
QString UnbrokenParagraph(const QString &text)
{
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

void TMainForm::TellSetAsideCaches(IPhone &phone)
{
    const QList<TSetAsideFile> files = phone.TakeSetAsideFiles();
    if (files.isEmpty())
        return;
    const QDir folder(CommonFolder(files));
    // The folder on a line of its own, each file by its name in it: paths
    // told in full for every file ran twice per file and broke mid-path.
    QString names;
    for (const TSetAsideFile &file : files) {
        const QString name = QDir::toNativeSeparators(folder.relativeFilePath(file.FileName));
        names += UnbrokenParagraph(file.KeptAs.isEmpty()
                                       ? tr("%1, left as it is: it could not be set aside, and nothing is saved "
                                            "over it")
                                             .arg(name)
                                       : tr("%1, kept as %2").arg(name, QFileInfo(file.KeptAs).fileName()));
    }
    const QString text = QStringLiteral("<p>") + tr("These cache files could not be read whole:").toHtmlEscaped()
                         + QStringLiteral("</p>") + names
                         + UnbrokenParagraph(tr("Folder: %1").arg(QDir::toNativeSeparators(folder.path())))
                         + QStringLiteral("<p>") + tr("Reading the phone again rebuilds what it held.").toHtmlEscaped()
                         + QStringLiteral("</p>");
    ShowMessageBox(QMessageBox::Warning, text, QMessageBox::Ok);
}

void TMainForm::TellSetAsideSettings()
{
    const QList<TSetAsideFile> files = Zandrel::Registry::TakeSetAsideFiles();
    if (files.isEmpty())
        return;
    QString names;
    // A file that could not be opened at all (no regular file, say) gave
    // nothing; one read in part gave what was sound in it.
    bool somethingRead = false;
    for (const TSetAsideFile &file : files) {
        somethingRead = somethingRead || !file.Reason.startsWith(QLatin1String(Zandrel::RegistryUnopenedReason));
        const QString name = QDir::toNativeSeparators(file.FileName);
        names += UnbrokenParagraph(file.KeptAs.isEmpty()
                                       ? tr("%1, left as it is: it could not be set aside, and the settings are "
                                            "not saved over it")
                                             .arg(name)
                                       : tr("%1, kept as %2").arg(name, QFileInfo(file.KeptAs).fileName()));
    }
    const QString text = QStringLiteral("<p>") + tr("The settings file could not be read whole:").toHtmlEscaped()
                         + QStringLiteral("</p>") + names + QStringLiteral("<p>")
                         + (somethingRead
                                ? tr("What was sound in it was read; the other settings are back at their defaults.")
                                : tr("Nothing could be read from it; the settings are back at their defaults."))
                               .toHtmlEscaped()
                         + QStringLiteral("</p>");
    ShowMessageBox(QMessageBox::Warning, text, QMessageBox::Ok);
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
