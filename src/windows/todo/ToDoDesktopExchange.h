#pragma once
// The to-do window's exchange with the desktop's task folders: the three
// imports (the tasks selected on the desktop, the default folder, a folder
// the user picks) and the three exports (the selected rows to a picked
// folder, all rows to the default or a picked folder), with the progress
// window, its stop question and the outcome in a box. A command group over
// IToDoContext; the exchange itself is the to-do service's.

#include <QString>

#include <functional>

class IToDoContext;

// The export items' tags.
enum : int { tdxSelectedRows = 0, tdxDefaultFolder = 1, tdxPickedFolder = 2 };

class TToDoDesktopExchange
{
public:
    explicit TToDoDesktopExchange(IToDoContext &context);

    // The major version of the desktop's task store, asked again by each
    // command (GetOutlookVersion unless a test answers).
    std::function<int()> OutlookVersion;
    // Runs the events waiting between steps (where the user's stop
    // arrives); tests stand in for the user here.
    std::function<void()> ProcessMessages;

    // `mode`: exCalendarSelection, exCalendarDefault or exCalendarPicked.
    void ImportOutlook(quint8 mode);
    // `tag`: tdxSelectedRows, tdxDefaultFolder or tdxPickedFolder.
    void ExportOutlook(int tag);

    // The progress callbacks; `stop` is the user's Yes to the stop question.
    void ImportProgress(int maximum, int position, int added, bool &stop);
    void OutlookUpdateProgress(int maximum, int position, int updated, bool &stop);
    void ExportProgress(int maximum, int position, bool &stop);

private:
    void ShowStep(const QString &text, int maximum, int position, bool &stop);
    void StartWait(const QString &text);
    void Finish();
    int Box(int icon, const QString &text) const;

    IToDoContext &context_;
    QString waitText_;
};

// The window's commands.
void ToDoImportOutlook(IToDoContext &context, quint8 mode);
void ToDoExportOutlook(IToDoContext &context, int tag);
