#pragma once
// TBackupForm: the wizard in which the user backs up one phone. It leads
// through the sections to keep, the file name and an optional password and
// a review, then writes the backup (exchange/BackupFile.h) from its
// Progress page and shows how it went. It holds the backup history while
// it is open and writes it back at every close.

#include "exchange/backup/BackupFile.h"
#include "exchange/backup/BackupRestoreClasses.h"
#include "shell/FileDialogs.h"
#include "windows/backup/BackupButtonRules.h"
#include "windows/backup/BackupRowModel.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>

// The wizard's help topic (F1).
inline constexpr int BackupHelpContext = 47100;

class IPhone;
class IShellHost;
class QTreeView;

namespace Ui {
class TBackupForm;
}

class TBackupForm : public QDialog
{
    Q_OBJECT

public:
    explicit TBackupForm(IShellHost &host, QWidget *parent = nullptr);
    ~TBackupForm() override;

    // The phone to back up (not owned) and a fresh choice of its sections.
    void SetPhone(IPhone *phone);
    IPhone *Phone() const { return phone_; }
    const Zandrel::TSections *Sections() const { return sections_.get(); }
    Zandrel::TPhonesHistory &History() { return history_; }

    TBackupPage Page() const;
    // The button bar by the page's rule; the password edits follow the
    // password choice.
    void UpdateButtons();
    bool PasswordsOK() const;
    // Empties the three trees and fills `tree` with the sections the phone
    // offers (only the chosen ones with `checkedOnly`), and with `headers`
    // the review's headers, file name and password note.
    void BuildTree(QTreeView *tree, bool checkedOnly, bool headers);
    // The choice from the Sections page's check boxes.
    void ReadChecks();
    // Fills an empty name box with the documents folder's "My Phones
    // Backups" and the phone's model, and offers the phone's earlier
    // backups that still exist.
    void DefaultBackupFileName();
    // True when no new file can be made in the name's folder (or in the
    // nearest one that exists, the backup making the rest); true for a name
    // of blanks.
    static bool FolderIsReadOnly(const QString &fileName);
    void BtnBrowseClick();
    // The section's row on the Progress page shows it written.
    void MarkDone(Zandrel::TBackupSection section);

    // The name box offers no earlier backups: it is a plain edit.
    bool FileNameIsPlainEdit() const;
    // Why the last backup failed.
    QString LastError() const { return lastError_; }
    // The sections the last backup took from an earlier run's read of the
    // phone, one line each ("Phonebook: from the read of ...").
    QStringList EarlierReads() const { return earlierReads_; }
    // The backup runs now.
    bool Running() const { return running_; }
    // On the Progress page, waiting for the backup or running it, the
    // wizard does not close.
    bool ClosingRefused() const;

    // The save dialog's description, kept between runs.
    TFileDialogSetup SaveDialog;

public Q_SLOTS:
    void reject() override;
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BtnNextClick();
    void BtnBackClick();
    void TimerBackupStartTimer();
    bool CreateBackupFile();
    void ShowPage(TBackupPage page);
    // The side picture of the step shown.
    void ShowPagePicture();
    void SelectRows(int how); // 0 none, 1 all, 2 invert
    TBackupRowModel *ModelOf(QTreeView *tree) const;

    std::unique_ptr<Ui::TBackupForm> ui_;
    IShellHost &host_;
    IPhone *phone_ = nullptr;
    std::unique_ptr<Zandrel::TSections> sections_;
    Zandrel::TPhonesHistory history_;
    // The history as it was read: a close writes it only when it changed.
    QByteArray historyAsRead_;
    TBackupRowModel *sectionsModel_;
    TBackupRowModel *reviewModel_;
    TBackupRowModel *progressModel_;
    // The rows of the sections in the tree built last.
    TBackupRowModel *builtModel_ = nullptr;
    QTimer *timerBackupStart_;
    bool running_ = false;
    QString lastError_;
    QStringList earlierReads_;
};

// Opens the wizard for the phone, modal over `owner`; one at a time. An
// error while opening it frees it and goes no further than the trace log.
void ExecuteBackupWizard(IShellHost &host, QWidget *owner, IPhone *phone);
// From now on the main window's "Backup all data..." opens the wizard.
void RegisterBackupWizard();
