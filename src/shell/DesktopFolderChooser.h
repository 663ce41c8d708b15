#pragma once
// What the desktop's contact store asks the user: one of its folders for
// an exchange with a custom folder, and the cards chosen in its default
// folder for an exchange with "selected items". The program installs one
// chooser at start (SetDesktopFolderChooser); the contacts and calendar
// exchanges ask it through the store.

#include "platform/DesktopContacts.h"
#include "shell/FileDialogs.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TDesktopFolderDlg;
}

// The list of the store's folders; the one chosen or none.
class TDesktopFolderDlg : public QDialog
{
    Q_OBJECT
public:
    TDesktopFolderDlg(const QStringList &folders, QWidget *parent = nullptr);
    ~TDesktopFolderDlg() override;

    // The selected folder; empty when none is.
    QString ChosenFolder() const;

private:
    std::unique_ptr<Ui::TDesktopFolderDlg> ui_;
};

class TDesktopFolderChooser : public IDesktopFolderChooser
{
public:
    // The dialogs belong to `owner` (none: top-level).
    explicit TDesktopFolderChooser(QWidget *owner = nullptr);

    // Empty when the user cancels or chooses nothing.
    QString ChooseFolder(const QStringList &folders) override;
    // The ".vcf" files the user picks in the store's default folder; false
    // (nothing chosen) on Cancel or for files outside the store's folders.
    bool Selection(QString &folder, QStringList &fileNames) override;

    // Runs the folder dialog; tests answer in its place.
    std::function<int(TDesktopFolderDlg &dialog)> RunFolderDialog;
    // Answers the file dialog in place of the real one when set.
    TFileDialogHook FileDialog;

private:
    QWidget *owner_;
};
