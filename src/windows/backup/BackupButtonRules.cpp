/*
 * Maps a page and three facts about the input to button states; nothing is stored, so equal
 * snapshots give equal buttons.
 */
#include "windows/backup/BackupButtonRules.h"

TBackupButtons BackupButtons(const TBackupSnapshot &s)
{
    switch (s.Page) {
    case TBackupPage::Welcome:
        // The values follow the struct's members: Back, Next and Cancel visible, Next enabled,
        // Cancel shown as Finish.
        return {false, true, true, true, false};
    case TBackupPage::Sections:
        return {true, true, true, s.AnySectionChecked, false};
    case TBackupPage::File:
        return {true, true, true, s.FileNameGiven && s.PasswordsOK, false};
    case TBackupPage::Review:
        return {true, true, true, true, false};
    case TBackupPage::Progress:
        // Nothing may interrupt the writer.
        return {false, false, false, false, false};
    case TBackupPage::Finish:
    case TBackupPage::Error:
        return {false, false, true, false, true};
    }
    return {};
}

bool BackupPasswordsOK(bool usePassword, const QString &password, const QString &confirmation)
{
    if (!usePassword)
        return true;
    return !password.trimmed().isEmpty() && password == confirmation;
}
