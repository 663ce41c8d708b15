// The file and folder dialogs of the windows.

#include "shell/FileDialogs.h"


#include <QFileDialog>
#include <QFileInfo>

namespace {

QStringList RealFileDialog(QWidget *owner, const TFileDialogSetup &setup)
{
    // Choosing a folder needs none of the filter, suffix or overwrite settings, so Qt's ready-made
    // picker is used; it returns an empty string on Cancel.
    if (setup.Kind == TFileDialogSetup::Folder) {
        const QString folder = QFileDialog::getExistingDirectory(owner, setup.Title, setup.InitialDir);
        return folder.isEmpty() ? QStringList() : QStringList{folder};
    }
    QFileDialog dialog(owner, setup.Title, setup.InitialDir);
    const QStringList filters = QtNameFilters(setup.Filter);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1 and the list from 0: index 2 selects filters.at(1). An index
    // outside the list skips the call.
    if (setup.FilterIndex >= 1 && setup.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(setup.FilterIndex - 1));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(setup.DefaultExt);
    if (setup.Kind == TFileDialogSetup::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's option is worded the other way round, hence the negation.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !setup.OverwritePrompt);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // MultiSelect wins over MustExist: with several files allowed, each must exist whatever
        // MustExist says.
        dialog.setFileMode(setup.MultiSelect ? QFileDialog::ExistingFiles
                                            : (setup.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    }
    if (!setup.FileName.isEmpty())
        dialog.selectFile(setup.FileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QStringList RunFileDialog(QWidget *owner, TFileDialogSetup &dialog, const TFileDialogHook &hook)
{
    QStringList names = hook ? hook(owner, dialog) : RealFileDialog(owner, dialog);
    // Dropping empty names first means that a hook answering with one empty string counts as
    // Cancel.
    names.removeAll(QString());
    for (QString &name : names) {
        // An open dialog may be given a file that has no extension at all.
        if (dialog.Kind == TFileDialogSetup::Save || !QFileInfo::exists(name))
            name = WithDefaultExt(name, dialog.DefaultExt);
    }
    // After Cancel the description keeps its earlier name and folder. The name is stored with its
    // extension already added.
    if (!names.isEmpty()) {
        dialog.FileName = names.constFirst();
        dialog.InitialDir = QFileInfo(dialog.FileName).absolutePath();
    }
    return names;
}

} // namespace

// Walks the parts two at a time, text then patterns: "Text|*.a;*.b|All|*.*" gives "Text (*.a *.b)"
// and "All (*)".
QStringList QtNameFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        // A filter ending in "|" leaves one blank part without a partner, which must not become an
        // entry.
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
        // A text with no patterns after it matches every file.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

QString WithDefaultExt(const QString &name, const QString &defaultExt)
{
    // Whatever follows the last dot counts as an extension, so "list.2" stays as it is. "list."
    // has an empty one and gets only the missing letters: "list.txt" for "txt".
    if (defaultExt.isEmpty() || name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name.endsWith(QLatin1Char('.')) ? name + defaultExt : name + QLatin1Char('.') + defaultExt;
}

QStringList ExecOpenDialog(QWidget *owner, TFileDialogSetup &dialog, const TFileDialogHook &hook)
{
    dialog.Kind = TFileDialogSetup::Open;
    return RunFileDialog(owner, dialog, hook);
}

QStringList ExecSaveDialog(QWidget *owner, TFileDialogSetup &dialog, const TFileDialogHook &hook)
{
    dialog.Kind = TFileDialogSetup::Save;
    return RunFileDialog(owner, dialog, hook);
}

QString SelectDirectory(QWidget *owner, const QString &caption, const QString &startFolder,
                        const TFileDialogHook &hook)
{
    // The description is local, so no choice is remembered between calls, and RunFileDialog is
    // bypassed because a folder name must not be given an extension.
    TFileDialogSetup setup;
    setup.Kind = TFileDialogSetup::Folder;
    setup.Title = caption;
    setup.InitialDir = startFolder;
    const QStringList chosen = hook ? hook(owner, setup) : RealFileDialog(owner, setup);
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

