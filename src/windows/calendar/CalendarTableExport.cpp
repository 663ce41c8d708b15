/*
 * Writes the listed calendar entries to a file the user chooses. A command table gives each format
 * its action, file filter and extension; the entries are then turned into rows of text. HTML, both
 * text formats and CSV go to a file writer directly, while Excel, RTF and XML go through an
 * in-memory table that three exporters share. Both routes report a failure in the same message
 * box. The order of the commands and of the table's fields matters, as both are addressed by
 * number.
 */
#include "windows/calendar/CalendarTableExport.h"

#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/calendar/Calendar.h"

#include <QCoreApplication>
#include <QMessageBox>

using namespace Zandrel;

namespace {

QString CalendarExportText(const char *text)
{
    // The context matches the one in the QT_TRANSLATE_NOOP marks, without which the marked texts
    // would not be found in the translations.
    return QCoreApplication::translate("TCalendarForm", text);
}

// The formats differ between exporters only in the time: with "h:mm" the combined format is
// "dd.MM.yyyy h:mm".
void SetCalendarExportFormats(TVFormats &formats, const QString &timeFormat)
{
    formats.SetDateTimeFormat(QStringLiteral("dd.MM.yyyy ") + timeFormat);
    formats.SetDateFormat(QStringLiteral("dd.MM.yyyy"));
    formats.SetTimeFormat(timeFormat);
    formats.SetIntegerFormat(QStringLiteral("#,###,##0"));
    formats.SetFloatFormat(QStringLiteral("#,###,##0.00"));
    formats.SetBooleanTrue(QStringLiteral("True"));
    formats.SetBooleanFalse(QStringLiteral("False"));
}

TCalendarFileKind CalendarOwnFileKind(TCalendarExportKind kind)
{
    switch (kind) {
    case TCalendarExportKind::TextTab: return TCalendarFileKind::TextTab;
    case TCalendarExportKind::TextFixed: return TCalendarFileKind::TextFixed;
    case TCalendarExportKind::CSV: return TCalendarFileKind::CSV;
    // HTML comes here by design of the switch. Excel, RTF and XML would too, but ExportToFile
    // sends only the four text-based kinds to this function.
    default: return TCalendarFileKind::HTML;
    }
}

} // namespace

const QList<TCalendarExportCommand> &CalendarExportCommands()
{
    using K = TCalendarExportKind;
    // ExportExecute picks a row by the number of its kind, so the rows must stand in the order of
    // the enum. The filters are stored untranslated and translated at each use, since this list is
    // built only once.
    static const QList<TCalendarExportCommand> commands = {
        {K::HTML, "ActionExportHTML",
         QT_TRANSLATE_NOOP("TCalendarForm", "HTML files (*.html, *.htm)|*.html;*.htm|All files (*.*)|*.*"), "html"},
        {K::TextTab, "ActionExportTextTab",
         QT_TRANSLATE_NOOP("TCalendarForm", "Text files (*.txt)|*.txt|All files (*.*)|*.*"), "txt"},
        {K::TextFixed, "ActionExportTextFixed",
         QT_TRANSLATE_NOOP("TCalendarForm", "Text files (*.txt)|*.txt|All files (*.*)|*.*"), "txt"},
        {K::CSV, "ActionExportCSV", QT_TRANSLATE_NOOP("TCalendarForm", "CSV files (*.csv)|*.csv|All files (*.*)|*.*"),
         "csv"},
        {K::Excel, "ActionExportExcel",
         QT_TRANSLATE_NOOP("TCalendarForm", "Microfoft Excel files (*.xls)|*.xls|All files (*.*)|*.*"), "xls"},
        {K::RTF, "ActionExportRTF", QT_TRANSLATE_NOOP("TCalendarForm", "RTF files (*.rtf)|*.rtf|All files (*.*)|*.*"),
         "rtf"},
        {K::XML, "ActionExportXML", QT_TRANSLATE_NOOP("TCalendarForm", "XML files (*.xml)|*.xml|All files (*.*)|*.*"),
         "xml"},
    };
    return commands;
}

TCalendarTableExport::TCalendarTableExport(IShellHost &host, QWidget *dialogParent)
    : host_(host), dialogParent_(dialogParent)
{
    const TShellServices &services = host_.Services();
    // The host may leave the BaseUrl callback unset; calling an empty std::function would throw,
    // so it is tested first.
    const QString baseUrl = services.BaseUrl ? services.BaseUrl() : DefaultBaseUrl();

    ExcelExp.ExcelOptions().SetPageFooter(QStringLiteral("Page &P of &N"));
    ExcelExp.ExcelOptions().SetRowHeaderFont(BoldFontOf(ExcelExp.ExcelOptions().DefaultFont()));
    ExcelExp.SetColumnsWidth({QStringLiteral("From = 30"), QStringLiteral("To = 30"), QStringLiteral("Date/Time = 30"),
                              QStringLiteral("Description = 25"), QStringLiteral("Text = 255")});
    ExcelExp.SetHeader({CalendarExportText(QT_TRANSLATE_NOOP("TCalendarForm", "This file was created by Zandrel II")),
                        baseUrl});
    SetCalendarExportFormats(ExcelExp.Formats(), QStringLiteral("h:mm"));

    RTFExp.SetHeader(
        {CalendarExportText(QT_TRANSLATE_NOOP("TCalendarForm", "This file was created by Zandrel II for Symbian OS phones")),
         baseUrl});
    SetCalendarExportFormats(RTFExp.Formats(), QStringLiteral("hh:mm"));

    // The exporter writes, and declares, Windows-1252 or UTF-8 as the
    // file's characters need.
    XMLExp.XMLOptions().SetVersion(QStringLiteral("1.0"));
    XMLExp.XMLOptions().SetEncoding(QStringLiteral("windows-1252"));
    SetCalendarExportFormats(XMLExp.Formats(), QStringLiteral("h:mm"));

    // The exporters keep working on this one table, so the fields are defined before it is handed
    // to them, and only one export can use it at a time.
    DefineCalendarExportFields(MemData);
    for (TVExport *exporter : std::initializer_list<TVExport *>{&ExcelExp, &RTFExp, &XMLExp})
        exporter->SetDataset(&MemData);

    ExportSaveDlg.Kind = TFileDialogSetup::Save;
    ExportSaveDlg.OverwritePrompt = true;
}

// The order of these calls gives the fields their numbers, which FillCalendarExportTable uses:
// Kind is 0 and Recurrence 4. A field put in the middle shifts the numbers after it.
void DefineCalendarExportFields(TMemoryData &table)
{
    const auto field = [&table](const char *name, int size, const char *label) {
        table.AddField(QLatin1String(name), TFieldType::ftWideString, size).SetDisplayLabel(CalendarExportText(label));
    };
    field("Kind", 15, QT_TRANSLATE_NOOP("TCalendarForm", "Kind"));
    field("Subject", 100, QT_TRANSLATE_NOOP("TCalendarForm", "Subject"));
    field("DateTime", 50, QT_TRANSLATE_NOOP("TCalendarForm", "Date\\Time"));
    field("Alarm", 25, QT_TRANSLATE_NOOP("TCalendarForm", "Alarm"));
    field("Recurrence", 30, QT_TRANSLATE_NOOP("TCalendarForm", "Recurrence"));
}

void FillCalendarExportTable(TMemoryData &table, const QList<TCalendarExportRow> &rows)
{
    // Rows of an earlier export are dropped first, so the table holds exactly the given rows; an
    // empty list leaves it open with none.
    table.Close();
    table.EmptyTable();
    table.Open();
    for (const TCalendarExportRow &row : rows) {
        table.Append();
        table.SetValue(0, row.Kind);
        table.SetValue(1, row.Subject);
        table.SetValue(2, row.DateTime);
        table.SetValue(3, row.Alarm);
        table.SetValue(4, row.Recurrence);
    }
}

void TCalendarTableExport::FillExportTable(const QList<TCalendarExportRow> &rows)
{
    FillCalendarExportTable(MemData, rows);
}

void TCalendarTableExport::ExportExecute(TCalendarExportKind kind, const TCalendarExportSource &source)
{
    // Without a phone there is no alias to propose as a file name, so not even the dialog opens.
    if (!source.Phone)
        return;
    const TCalendarExportCommand &command = CalendarExportCommands().at(int(kind));
    ExportSaveDlg.Filter = CalendarExportText(command.Filter);
    ExportSaveDlg.DefaultExt = QLatin1String(command.DefaultExt);
    ExportSaveDlg.FileName = source.Phone->GetAlias() + QLatin1Char(' ')
                             + CalendarExportText(QT_TRANSLATE_NOOP("TCalendarForm", "Calendar"));
    const QStringList names = ExecSaveDialog(dialogParent_, ExportSaveDlg, host_.Services().FileDialog);
    // An empty list means the dialog was cancelled, and nothing is written or reported.
    if (!names.isEmpty())
        ExportToFile(kind, source, names.first());
}

// True only when the file was written. A missing phone, calendar or file name gives false without
// a message; a failed write gives false after one.
bool TCalendarTableExport::ExportToFile(TCalendarExportKind kind, const TCalendarExportSource &source,
                                        const QString &fileName)
{
    if (!source.Phone || !source.Calendar || fileName.isEmpty())
        return false;
    // A DateFormat set on this object wins over the general export format.
    const QString dateFormat = DateFormat.isEmpty() ? CalendarExportDateFormat() : DateFormat;
    const QList<TCalendarExportRow> rows = CalendarExportRows(source.Entries, dateFormat);
    switch (kind) {
    case TCalendarExportKind::HTML:
    case TCalendarExportKind::TextTab:
    case TCalendarExportKind::TextFixed:
    case TCalendarExportKind::CSV: {
        const TShellServices &services = host_.Services();
        const TCalendarFileInfo info{source.Phone->GetAlias(), source.Phone->GetPhoneModel(),
                                     services.BaseUrl ? services.BaseUrl() : DefaultBaseUrl()};
        QString reason;
        if (SaveCalendarFile(fileName, CalendarOwnFileKind(kind), rows, info, &reason))
            return true;
        ReportFailure(fileName, reason);
        return false;
    }
    case TCalendarExportKind::Excel:
    case TCalendarExportKind::RTF:
    case TCalendarExportKind::XML: break;
    }
    // The casts give all three branches the common base type; the conditional operator cannot find
    // one for unrelated derived classes by itself.
    TVExport &exporter = kind == TCalendarExportKind::Excel ? static_cast<TVExport &>(ExcelExp)
                         : kind == TCalendarExportKind::RTF ? static_cast<TVExport &>(RTFExp)
                                                            : static_cast<TVExport &>(XMLExp);
    // Set only after Execute returns, so an exception at any step before leaves it false. The
    // table is closed below in either case.
    bool written = false;
    try {
        FillExportTable(rows);
        exporter.SetFileName(fileName);
        exporter.Execute();
        written = true;
    } catch (...) {
        ReportFailure(fileName, CurrentExceptionMessage());
    }
    MemData.Close();
    return written;
}

void TCalendarTableExport::ReportFailure(const QString &fileName, const QString &reason)
{
    host_.ShowMessageBox(QMessageBox::Critical,
                         CalendarExportText(QT_TRANSLATE_NOOP("TCalendarForm", "Cannot write to file %1 (%2)"))
                             .arg(fileName, reason),
                         int(QMessageBox::Ok));
}

// Exports what the list shows, in its order. The exporter object is local, which is enough because
// the dialog and the writing both finish before ExportExecute returns.
void CalendarExportExecute(TCalendarForm &form, TCalendarExportKind kind)
{
    TCalendarExportSource source;
    source.Phone = form.SectionPhone();
    source.Calendar = form.ShownCalendar();
    for (T7650CalendarBasicEntry *entry : form.ListedEntries())
        source.Entries << entry;
    TCalendarTableExport exports(form.Host(), &form);
    exports.ExportExecute(kind, source);
}
