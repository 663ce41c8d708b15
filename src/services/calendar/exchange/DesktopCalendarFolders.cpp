// The store and folders a desktop calendar exchange works on: the default
// calendar and task folders, the one the user picks, the selection of the
// desktop's window, and the files they passed over, told to the user.
//
// Failures: no store, no folder or a picked folder of the wrong kind is a
// false answer or a null store; nothing is thrown.

#include "services/calendar/exchange/DesktopCalendarFolders.h"

#include "link/core/SafeFileName.h"
#include "platform/DesktopCalendar.h"
#include "services/calendar/exchange/DesktopCalendarFields.h"

std::unique_ptr<IDesktopCalendarStore> OpenSafeCalendarStore()
{
    return OpenDesktopCalendarStore([](const QString &name) { return IsSafeFileName(name); });
}

int ItemCountOf(IDesktopCalendarFolder *folder)
{
    return folder ? folder->Count() : 0;
}

void ReportSkippedFiles(IDesktopCalendarFolder *folder, const TDesktopCalendarErrorText &report,
                        const QString &exchange)
{
    if (!folder)
        return;
    for (const QString &line : folder->Problems())
        TellLine(exchange, line, report);
}

// ---- declared with the exchange

bool OpenOutlookFolder(IDesktopCalendarStore *store, int folderId, int itemType, bool useDefault,
                       IDesktopCalendarFolder *&folder)
{
    folder = nullptr;
    if (!store)
        return false;
    if (useDefault) {
        if (folderId == exFolderCalendar)
            folder = store->DefaultCalendarFolder();
        else if (folderId == exFolderTasks)
            folder = store->DefaultTaskFolder();
        return folder != nullptr;
    }
    IDesktopCalendarFolder *picked = store->PickFolder(itemType);
    if (!picked || picked->DefaultItemType() != itemType)
        return false;
    folder = picked;
    return true;
}

bool OpenOutlookCalendarFolder(IDesktopCalendarStore *store, bool useDefault, IDesktopCalendarFolder *&folder)
{
    return OpenOutlookFolder(store, exFolderCalendar, dtAppointmentItem, useDefault, folder);
}

bool OpenOutlookTaskFolder(IDesktopCalendarStore *store, bool useDefault, IDesktopCalendarFolder *&folder)
{
    return OpenOutlookFolder(store, exFolderTasks, dtTaskItem, useDefault, folder);
}

bool PickOutlookCalendarOrTaskFolder(IDesktopCalendarStore *store, IDesktopCalendarFolder *&calendarFolder,
                                     IDesktopCalendarFolder *&taskFolder)
{
    calendarFolder = nullptr;
    taskFolder = nullptr;
    IDesktopCalendarFolder *picked = store ? store->PickFolder(0) : nullptr;
    if (!picked)
        return false;
    if (picked->DefaultItemType() == dtAppointmentItem)
        calendarFolder = picked;
    else if (picked->DefaultItemType() == dtTaskItem)
        taskFolder = picked;
    return true;
}

bool GetOutlookExplorerSelection(IDesktopCalendarStore *store, IDesktopCalendarFolder *&selection)
{
    selection = store ? store->Selection() : nullptr;
    return selection != nullptr;
}

QString PassedOverFilesText(const QStringList &lines)
{
    constexpr qsizetype shown = 10;
    QStringList text = lines.first(qMin(lines.size(), shown));
    if (lines.size() > shown)
        text << QStringLiteral("... and %1 more").arg(lines.size() - shown);
    return text.join(u'\n');
}
