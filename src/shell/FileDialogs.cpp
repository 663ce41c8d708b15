// The file and folder dialogs of the windows.

#include "shell/FileDialogs.h"

#include "shell/Main.h"
#include "shell/MainIntf.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

QStringList RealFileDialog(QWidget *owner, const TFileDialogSpec &spec)
{
    if (spec.Kind == TFileDialogSpec::Folder) {
        const QString folder = QFileDialog::getExistingDirectory(owner, spec.Title, spec.InitialDir);
        return folder.isEmpty() ? QStringList() : QStringList{folder};
    }
    QFileDialog dialog(owner, spec.Title, spec.InitialDir);
    dialog.setNameFilters(QtNameFilters(spec.Filter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(spec.DefaultExt);
    if (spec.Kind == TFileDialogSpec::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !spec.OverwritePrompt);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(spec.MultiSelect ? QFileDialog::ExistingFiles
                                            : (spec.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    }
    if (!spec.FileName.isEmpty())
        dialog.selectFile(spec.FileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QStringList RunFileDialog(QWidget *owner, TFileDialogSpec &dialog, const TFileDialogHook &hook)
{
    QStringList names = hook ? hook(owner, dialog) : RealFileDialog(owner, dialog);
    names.removeAll(QString());
    for (QString &name : names) {
        // An open dialog may be given a file that has no extension at all.
        if (dialog.Kind == TFileDialogSpec::Save || !QFileInfo::exists(name))
            name = WithDefaultExt(name, dialog.DefaultExt);
    }
    if (!names.isEmpty()) {
        dialog.FileName = names.constFirst();
        dialog.InitialDir = QFileInfo(dialog.FileName).absolutePath();
    }
    return names;
}

} // namespace

QStringList QtNameFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        if (i + 1 >= parts.size() && parts[i].trimmed().isEmpty())
            break;
        QStringList patterns;
        if (i + 1 < parts.size()) {
            for (const QString &pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QString trimmed = pattern.trimmed();
                // "*.*" would leave out the files without an extension here.
                patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
            }
        }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

QString WithDefaultExt(const QString &name, const QString &defaultExt)
{
    if (defaultExt.isEmpty() || name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name.endsWith(QLatin1Char('.')) ? name + defaultExt : name + QLatin1Char('.') + defaultExt;
}

QStringList ExecOpenDialog(QWidget *owner, TFileDialogSpec &dialog, const TFileDialogHook &hook)
{
    dialog.Kind = TFileDialogSpec::Open;
    return RunFileDialog(owner, dialog, hook);
}

QStringList ExecSaveDialog(QWidget *owner, TFileDialogSpec &dialog, const TFileDialogHook &hook)
{
    dialog.Kind = TFileDialogSpec::Save;
    return RunFileDialog(owner, dialog, hook);
}

QString SelectDirectory(QWidget *owner, const QString &caption, const QString &startFolder,
                        const TFileDialogHook &hook)
{
    TFileDialogSpec spec;
    spec.Kind = TFileDialogSpec::Folder;
    spec.Title = caption;
    spec.InitialDir = startFolder;
    const QStringList chosen = hook ? hook(owner, spec) : RealFileDialog(owner, spec);
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

TFileDialogHook ShellFileDialogHook()
{
    return MainForm ? MainForm->Services().FileDialog : TFileDialogHook();
}
