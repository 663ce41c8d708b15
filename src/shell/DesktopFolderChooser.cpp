/*
 * Asks the user for a contact folder or for single cards. ChooseFolder runs a list dialog over the
 * names it is given, while Selection runs a file dialog and takes the chosen paths apart into one
 * folder name and the file names in it. Selection asks for the configured root at each call, so it
 * keeps no path between calls.
 */
#include "shell/DesktopFolderChooser.h"

#include "platform/DesktopContactStore.h"

#include "ui_DesktopFolderChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

TDesktopFolderDlg::TDesktopFolderDlg(const QStringList &folders, QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TDesktopFolderDlg>())
{
    ui_->setupUi(this);
    // The first folder is preselected, so accepting at once returns it; an empty list leaves
    // nothing current.
    ui_->FolderList->addItems(folders);
    if (!folders.isEmpty())
        ui_->FolderList->setCurrentRow(0);
    connect(ui_->Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui_->FolderList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // The accessible name drops the mnemonic mark, "&OK" becoming "OK". text() returns a copy, so
    // the visible label keeps its shortcut.
    for (QAbstractButton *button : ui_->Buttons->buttons())
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
}

TDesktopFolderDlg::~TDesktopFolderDlg() = default;

QString TDesktopFolderDlg::ChosenFolder() const
{
    const QListWidgetItem *item = ui_->FolderList->currentItem();
    // An item can be current without being selected, so both are checked.
    return item && item->isSelected() ? item->text() : QString();
}

TDesktopFolderChooser::TDesktopFolderChooser(QWidget *owner) : owner_(owner)
{
    RunFolderDialog = [](TDesktopFolderDlg &dialog) { return dialog.exec(); };
}

QString TDesktopFolderChooser::ChooseFolder(const QStringList &folders)
{
    TDesktopFolderDlg dialog(folders, owner_);
    // An unset function gives the same empty answer as Cancel.
    if (!RunFolderDialog || RunFolderDialog(dialog) != QDialog::Accepted)
        return QString();
    return dialog.ChosenFolder();
}

bool TDesktopFolderChooser::Selection(QString &folder, QStringList &fileNames)
{
    const Zandrel::TDesktopContactStore store(Zandrel::TDesktopContactStore::ConfiguredRoot());
    TFileDialogSetup dialog;
    dialog.Kind = TFileDialogSetup::Open;
    dialog.Title = QCoreApplication::translate("TDesktopFolderChooser", "Select contacts");
    dialog.Filter = QCoreApplication::translate("TDesktopFolderChooser", "vCard files (*.vcf)|*.vcf");
    dialog.DefaultExt = QStringLiteral("vcf");
    dialog.InitialDir = store.DefaultFolderPath();
    dialog.MustExist = true;
    dialog.MultiSelect = true;
    const QStringList chosen = ExecOpenDialog(owner_, dialog, FileDialog);
    // On this and the other false return, folder and fileNames keep what the caller had in them.
    if (chosen.isEmpty())
        return false;
    // The store takes a folder of its own root and file names in it.
    const QDir root(store.Root());
    const QFileInfo first(chosen.first());
    const QString folderPath = QDir::cleanPath(first.absolutePath());
    // The folder must lie directly below the root. With the root /c, /c/Work/a.vcf passes, while
    // /c/a.vcf and /c/Work/Old/a.vcf are refused. The paths are compared as cleaned text, without
    // resolving links.
    if (QDir::cleanPath(QFileInfo(folderPath).absolutePath()) != QDir::cleanPath(root.absolutePath()))
        return false;
    folder = QFileInfo(folderPath).fileName();
    fileNames.clear();
    for (const QString &path : chosen) {
        const QFileInfo file(path);
        // The first path decided the folder, and files from another one are skipped. The first
        // always passes, so a true result comes with at least one name.
        if (QDir::cleanPath(file.absolutePath()) == folderPath)
            fileNames << file.fileName();
    }
    return true;
}
