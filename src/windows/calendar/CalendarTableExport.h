#pragma once
// The calendar window's file exports of its listed entries: its own HTML,
// tab-separated, fixed-width and CSV files, and Excel, RTF and XML through
// the table exporters, fed by a five-column memory table. Every failure
// ends in a box; no half-written file stays.

#include "exchange/tables/MemoryData.h"
#include "exchange/tables/VExcelExport.h"
#include "exchange/tables/VRTFExport.h"
#include "exchange/tables/VXMLExport.h"
#include "services/calendar/files/CalendarExportCells.h"
#include "services/calendar/files/CalendarExportFiles.h"
#include "shell/FileDialogs.h"

#include <QList>
#include <QString>

class IPhone;
class IShellHost;
class QWidget;
class T7650CalendarBasicEntry;
class TCalendarForm;
class TSymbianCalendar;

enum class TCalendarExportKind { HTML, TextTab, TextFixed, CSV, Excel, RTF, XML };

// One export command: its action, the dialog's filter and extension.
struct TCalendarExportCommand
{
    TCalendarExportKind Kind;
    const char *ActionName;
    const char *Filter;
    const char *DefaultExt;
};
const QList<TCalendarExportCommand> &CalendarExportCommands();

// What an export reads of the window.
struct TCalendarExportSource
{
    IPhone *Phone = nullptr;
    TSymbianCalendar *Calendar = nullptr;
    // The listed entries, in list order.
    QList<T7650CalendarBasicEntry *> Entries;
};

class TCalendarTableExport
{
public:
    TCalendarTableExport(IShellHost &host, QWidget *dialogParent);
    TCalendarTableExport(const TCalendarTableExport &) = delete;
    TCalendarTableExport &operator=(const TCalendarTableExport &) = delete;

    // Asks for the file (proposing "<alias> Calendar"), then ExportToFile.
    void ExportExecute(TCalendarExportKind kind, const TCalendarExportSource &source);
    // Writes the file; false (after the box) when it failed. Nothing without
    // a phone, a calendar or a file name.
    bool ExportToFile(TCalendarExportKind kind, const TCalendarExportSource &source, const QString &fileName);

    // The memory table made anew from `rows`, open.
    void FillExportTable(const QList<TCalendarExportRow> &rows);

    // The user's short date format unless set (tests fix one).
    QString DateFormat;

    Zandrel::TMemoryData MemData;
    Zandrel::TVExcelExport ExcelExp;
    Zandrel::TVRTFExport RTFExp;
    Zandrel::TVXMLExport XMLExp;
    TFileDialogSetup ExportSaveDlg;

private:
    void ReportFailure(const QString &fileName, const QString &reason);

    IShellHost &host_;
    QWidget *dialogParent_;
};

// The memory table's five text fields, cut to the sizes the Excel, RTF and
// XML files keep.
void DefineCalendarExportFields(Zandrel::TMemoryData &table);
// The table emptied, opened and given one record per row.
void FillCalendarExportTable(Zandrel::TMemoryData &table, const QList<TCalendarExportRow> &rows);

// The window's command: the listed entries exported as `kind`.
void CalendarExportExecute(TCalendarForm &form, TCalendarExportKind kind);
