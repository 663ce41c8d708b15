#pragma once
// A section window's table export as the user runs it: the file asked for,
// the window's rows copied into the table, the chosen writer run with
// progress and Stop in the shared progress window, and every outcome told in
// the window's box. The window says what its table holds and how its rows
// fill it; the texts it shows stay in the window's own translation context.

#include "shell/FileDialogs.h"
#include "shell/TableExportProgress.h"
#include "shell/TableExportWriters.h"

#include <QList>
#include <QString>

#include <functional>

class IShellHost;
class QWidget;

// The files of the section windows' table exports, in the order of the
// messages' and the to-dos' export menus. Their names and filters are the
// file kinds' own, the same in every window.
const QList<TTableExportMenuCommand> &TableFileMenu();

// The window's texts of its table export, untranslated, in
// `Progress.Context`.
struct TWindowTableExportTexts
{
    TTableExportTexts Progress;
    // "Export to %1": the file dialog's title, the kind's name in it.
    const char *ExportTo;
    // The heading on the progress window, the kind's name in it.
    const char *Exporting;
    // The box after a whole export, the count of rows in it.
    const char *Exported;
    // The box after a failed one, the reason after it.
    const char *Failed;
    // When set, the failed box names the file between them:
    // "<Failed><CannotWrite> <file> (<reason>)".
    const char *CannotWrite = nullptr;
};

class TWindowTableExport : public TTableExportWriters
{
public:
    TWindowTableExport(IShellHost &shell, const TWindowTableExportTexts &texts);
    virtual ~TWindowTableExport() = default;
    TWindowTableExport(const TWindowTableExport &) = delete;
    TWindowTableExport &operator=(const TWindowTableExport &) = delete;

    // Asks for the file ("Export to ...", `proposedName` proposed), then
    // ExportToFile. Nothing for Cancel.
    void AskForFileAndExport(TTableFileKind kind, QWidget *dialogParent, const QString &proposedName);
    // The window's rows into `fileName`; every outcome ends in a box.
    // Nothing at all while the window has no row.
    void ExportToFile(TTableFileKind kind, const QString &fileName);

    // Runs the events waiting while a row is written (where the user's
    // Stop arrives); tests stand in for the user here.
    std::function<void()> ProcessMessages;
    // How often, at most, the progress is drawn and ProcessMessages runs
    // while the file is written; 0: after every row.
    qint64 ProgressIntervalMs = 0;

    // The exporter of the running export; null between exports.
    Zandrel::TVExport *CurrentExporter = nullptr;
    // The last record the exporter reported.
    int ExportedCount = 0;
    TFileDialogSetup ExportSaveDialog;

protected:
    // Translated in the window's context.
    QString Tr(const char *text) const;
    // The writers report to the progress window; called once the window
    // has set them up.
    void ConnectWriters() { TTableExportWriters::ConnectWriters(progress_); }

private:
    virtual bool HasRows() const = 0;
    // The table made anew from the window's rows, for a file of `kind`.
    virtual void FillTable(TTableFileKind kind) = 0;
    // After every export, whole or not: the window's commands follow.
    virtual void Finished() = 0;
    // The kind's name in the file dialog's title, untranslated: the menu's
    // title name unless the window names it otherwise.
    virtual const char *DialogKindName(const TTableExportMenuCommand &command) const { return command.TitleName; }
    // The failed box's text; called while the failure is being handled.
    QString FailureText(const QString &fileName) const;

    IShellHost &shell_;
    TWindowTableExportTexts texts_;
    TTableExportProgress progress_;
};
