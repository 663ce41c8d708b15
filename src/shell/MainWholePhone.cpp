// The main window's operations on a phone as a whole: reading every section
// in one run, the backup that offers that read first, setting the phone's
// clock and handing the phone's cache folder to a virus scanner.

#include "shell/Main.h"

bool TMainForm::ReadAllPhoneData(IPhone *, bool, bool)
{
    return false;
}

void TMainForm::BackupPhone(IPhone *, bool) {}

bool TMainForm::SyncPhoneTime(IPhone *)
{
    return false;
}

void TMainForm::PhoneCheckAntivirusItemClick() {}
void TMainForm::PhoneReadDataItemClick() {}
void TMainForm::PhoneBackupItemClick() {}
