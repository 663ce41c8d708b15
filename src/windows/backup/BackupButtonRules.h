#pragma once
// Which buttons the backup wizard shows on each page, and when "Next >" may
// be pressed: pure rules over a widget-free snapshot of the wizard.

#include <QString>

enum class TBackupPage { Welcome, Sections, File, Review, Progress, Finish, Error };

struct TBackupSnapshot
{
    TBackupPage Page = TBackupPage::Welcome;
    bool AnySectionChecked = false;
    bool FileNameGiven = false; // the name box is not empty
    bool PasswordsOK = false;
};

struct TBackupButtons
{
    bool BackVisible = false;
    bool NextVisible = false;
    bool CancelVisible = false;
    bool NextEnabled = false;
    // The last two pages' only button closes the wizard as "Finish".
    bool CancelIsFinish = false;

    bool operator==(const TBackupButtons &) const = default;
};

TBackupButtons BackupButtons(const TBackupSnapshot &snapshot);

// No password wanted, or a password that is more than blanks and that the
// confirmation repeats exactly (letter case and blanks count).
bool BackupPasswordsOK(bool usePassword, const QString &password, const QString &confirmation);
