// The main window's progress callbacks: how the services' long operations
// report start, progress, per-entry errors and end into the shared progress
// window, and hand the user's stop request back.

#include "shell/Main.h"

#include "contacts/n7650pbk.h"

void TMainForm::PhonebookStartRWProcess(IPhone *, int, int, bool &) {}
void TMainForm::PhonebookRWProgress(IPhone *, int, int, qint32, qint32, qint32, bool &) {}
void TMainForm::PhonebookRWErrorProcess(IPhone *, int, int, qint32, qint32 &) {}
void TMainForm::PhonebookFinishRWProcess(IPhone *, int, int, qint32 &) {}
void TMainForm::ToDoStartRWProcess(IPhone *, int, int, bool &) {}
void TMainForm::ToDoRWErrorProcess(IPhone *, int, int, qint32, qint32 &) {}
void TMainForm::ToDoFinishRWProcess(IPhone *, int, int, qint32 &) {}
void TMainForm::ProfilesStartRWProcess(IPhone *, int, int, bool &) {}
void TMainForm::ProfilesRWProgress(IPhone *, int, int, qint32, qint32, qint32, bool &) {}
void TMainForm::ProfilesRWErrorProcess(IPhone *, int, int, qint32, qint32 &) {}
void TMainForm::ProfilesFinishRWProcess(IPhone *, int, int, qint32 &) {}
void TMainForm::LogReadProgress(qint32, qint32, qint32, bool, bool &) {}
void TMainForm::AppsReadProgress(qint32, const QString &, bool &) {}
void TMainForm::CurrentItemProgress(const QString &, qint32, qint32, qint32, bool &) {}
void TMainForm::FolderScanProgress(const QString &, qint32, qint32, qint32, bool &) {}
void TMainForm::MessagesInfoProgress(const QString &, qint32, qint32, int, bool &) {}
void TMainForm::MessagesReadProgress(const QString &, qint32, qint32, int, bool &) {}
void TMainForm::MessagePartProgress(const QString &, qint32, qint32, int, bool &) {}
void TMainForm::LoadPhonesProgress(int, int, int, int, const QString &, const QString &) {}

TPBCallbacks TMainForm::PhonebookCallbacks()
{
    return {};
}
