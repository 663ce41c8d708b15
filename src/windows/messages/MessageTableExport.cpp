#include "windows/messages/MessageTableExport.h"

#include "link/core/DateTimeValue.h"
#include "options/OptionsModel.h"
#include "platform/Exception.h"
#include "services/messages/SymbianMsgTypes.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/TableExportStyle.h"
#include "shell/controls/Wait2.h"
#include "windows/messages/MessageExportContext.h"

#include <QCoreApplication>
#include <QMessageBox>

using namespace Zandrel;

namespace {

QString MessageExportTr(const char *text)
{
    return QCoreApplication::translate("TMessagesForm", text);
}

// The sheet groups its numbers; the other writers write them plain. The
// HTML, RTF and XML files give the date alone.
enum class TMessageExportFormats { Sheet, Text, DateOnly };

void SetMessageExportFormats(TVFormats &formats, TMessageExportFormats kind)
{
    SetTableExportFormats(formats,
                          kind == TMessageExportFormats::DateOnly ? QStringLiteral("dd.MM.yyyy")
                                                                  : QStringLiteral("dd.MM.yyyy h:mm:ss"),
                          kind == TMessageExportFormats::Sheet);
}

QString MessageTypeText(int category)
{
    switch (category) {
    case mcShortMessage: return MessageExportTr(QT_TRANSLATE_NOOP("TMessagesForm", "Short message"));
    case mcMultimedia: return MessageExportTr(QT_TRANSLATE_NOOP("TMessagesForm", "Multimedia message"));
    case mcEmail: return MessageExportTr(QT_TRANSLATE_NOOP("TMessagesForm", "Email"));
    case mcBio: return MessageExportTr(QT_TRANSLATE_NOOP("TMessagesForm", "Bio message"));
    case mcBeamed: return MessageExportTr(QT_TRANSLATE_NOOP("TMessagesForm", "File"));
    default: return QString();
    }
}

} // namespace

const QList<TMessageExportCommand> &MessageExportCommands()
{
    using K = TMessageExportKind;
    static const QList<TMessageExportCommand> commands = {
        {K::CSV, "ExportCSVItem", QT_TRANSLATE_NOOP("TMessagesForm", "CSV file"),
         QT_TRANSLATE_NOOP("TMessagesForm", "CSV file"), "csv",
         QT_TRANSLATE_NOOP("TMessagesForm", "CSV files (*.csv)|*.csv|All files (*.*)|*.*"), "csv"},
        {K::Excel, "ExportExcelItem", QT_TRANSLATE_NOOP("TMessagesForm", "Miscrosoft Excel"),
         QT_TRANSLATE_NOOP("TMessagesForm", "Microsoft Excel"), "xls",
         QT_TRANSLATE_NOOP("TMessagesForm", "Microsoft Excel files (*.xls)|*.xls|All files (*.*)|*.*"), "xls"},
        {K::TextTab, "ExportTextTabItem", QT_TRANSLATE_NOOP("TMessagesForm", "Text file"),
         QT_TRANSLATE_NOOP("TMessagesForm", "Text file"), "txt",
         QT_TRANSLATE_NOOP("TMessagesForm", "Text files (*.txt; *.tab)|*.txt;*.tab|All files (*.*)|*.*"), "txt"},
        {K::TextFixed, "ExportTextFixedItem", QT_TRANSLATE_NOOP("TMessagesForm", "Text file"),
         QT_TRANSLATE_NOOP("TMessagesForm", "Text file"), "txt",
         QT_TRANSLATE_NOOP("TMessagesForm", "Text files (*.txt)|*.txt|All files (*.*)|*.*"), "txt"},
        {K::HTML, "ExportHTMLItem", QT_TRANSLATE_NOOP("TMessagesForm", "HTML file"),
         QT_TRANSLATE_NOOP("TMessagesForm", "HTML file"), "html",
         QT_TRANSLATE_NOOP("TMessagesForm", "HTML files (*.html, *.htm)|*.html;*.htm|All files (*.*)|*.*"), "html"},
        {K::SYLK, "ExportSYLKItem", QT_TRANSLATE_NOOP("TMessagesForm", "SYLK file"),
         QT_TRANSLATE_NOOP("TMessagesForm", "SYLK file"), "slk",
         QT_TRANSLATE_NOOP("TMessagesForm", "SYLK files (*.slk)|*.slk|All files (*.*)|*.*"), "slk|sylk"},
        {K::RTF, "ExportRTFItem", QT_TRANSLATE_NOOP("TMessagesForm", "RTF file"),
         QT_TRANSLATE_NOOP("TMessagesForm", "RTF file"), "rtf",
         QT_TRANSLATE_NOOP("TMessagesForm", "RTF files (*.rtf)|*.rtf|All files (*.*)|*.*"), "rtf"},
        {K::DIF, "ExportDIFItem", QT_TRANSLATE_NOOP("TMessagesForm", "DIFF file"),
         QT_TRANSLATE_NOOP("TMessagesForm", "DIFF file"), "dif",
         QT_TRANSLATE_NOOP("TMessagesForm", "DIFF files (*.dif)|*.dif|All files (*.*)|*.*"), "dif"},
        {K::XML, "ExportXMLItem", QT_TRANSLATE_NOOP("TMessagesForm", "XML file"),
         QT_TRANSLATE_NOOP("TMessagesForm", "XML file"), "xml",
         QT_TRANSLATE_NOOP("TMessagesForm", "XML files (*.xml)|*.xml|All files (*.*)|*.*"), "xml"},
        {K::DBF, "ExportDBFItem", QT_TRANSLATE_NOOP("TMessagesForm", "DBF file"),
         QT_TRANSLATE_NOOP("TMessagesForm", "DBF file"), "dbf",
         QT_TRANSLATE_NOOP("TMessagesForm", "DBF files (*.dbf)|*.dbf|All files (*.*)|*.*"), "dbf"},
    };
    return commands;
}

bool IsMessageExportItem(const QByteArray &name)
{
    for (const TMessageExportCommand &command : MessageExportCommands())
        if (name == command.ItemName)
            return true;
    return false;
}

QString MessageExportTextDelimiter()
{
    const QString delimiter = OptionsModel().SMS.CSVDelimiter;
    return delimiter.isEmpty() ? QStringLiteral(" ") : delimiter;
}

TMessageTableExport::TMessageTableExport(IMessageExportContext &context, const QString &baseUrl)
    : context_(context),
      progress_(context.Shell(), MemData,
                {"TMessagesForm", QT_TRANSLATE_NOOP("TMessagesForm", "Exporting entry %1 of %2"),
                 QT_TRANSLATE_NOOP("TMessagesForm", "Export process was interrupted by user")})
{
    ProcessMessages = [] { QCoreApplication::processEvents(); };
    progress_.RecordExported = [this](int recordNumber) { ExportedCount = recordNumber; };
    progress_.ProcessMessages = [this] {
        if (ProcessMessages)
            ProcessMessages();
    };
    // Wide texts: a message keeps every character it has.
    MemData.AddField(QStringLiteral("Type"), TFieldType::ftWideString, 50);
    MemData.AddField(QStringLiteral("From"), TFieldType::ftWideString, 50);
    MemData.AddField(QStringLiteral("To"), TFieldType::ftWideString, 50);
    MemData.AddField(QStringLiteral("Details"), TFieldType::ftWideString, 255);
    MemData.AddField(QStringLiteral("Description"), TFieldType::ftWideString, 255);
    MemData.AddField(QStringLiteral("DateTime"), TFieldType::ftDateTime);
    MemData.AddField(QStringLiteral("Size"), TFieldType::ftInteger);
    MemData.AddField(QStringLiteral("Text"), TFieldType::ftWideString, 8192);
    SetUpExporters(baseUrl);
    ExportSaveDialog.Kind = TFileDialogSetup::Save;
    ExportSaveDialog.OverwritePrompt = true;
}

void TMessageTableExport::SetUpExporters(const QString &baseUrl)
{
    ExcelExp.ExcelOptions().SetPageFooter(QStringLiteral("Page &P of &N"));
    ExcelExp.ExcelOptions().SetDefaultFont(TableExportArial(10));
    ExcelExp.ExcelOptions().SetRowHeaderFont(TableExportArial(12, true));
    ExcelExp.ExcelOptions().SetRowHeaderFontColor(TExcelColor::eclBlue);
    // The columns as wide as the window's table shows them.
    ExcelExp.SetColumnsWidth({QStringLiteral("Type=20"), QStringLiteral("From=20"), QStringLiteral("To=20"),
                              QStringLiteral("Details=30"), QStringLiteral("Description=50"),
                              QStringLiteral("DateTime=25"), QStringLiteral("Text=100")});
    ExcelExp.SetHeader(
        {MessageExportTr(QT_TRANSLATE_NOOP("TMessagesForm", "This file was created by Zandrel II for Symbian OS phones")),
         baseUrl});
    SetMessageExportFormats(ExcelExp.Formats(), TMessageExportFormats::Sheet);

    const QString createdBy = MessageExportTr(QT_TRANSLATE_NOOP("TMessagesForm", "This file was created by Zandrel II"));
    ASCIIExp.SetExportType(TASCIIExportType::etTxt);
    ASCIIExp.SetHeader({createdBy, baseUrl});
    SetMessageExportFormats(ASCIIExp.Formats(), TMessageExportFormats::Text);

    SetTableExportPage(HTMLExp, QStringLiteral("Tasks - Zandrel"), baseUrl);
    HTMLExp.SetBoolAsCheckBox(true);
    HTMLExp.HTMLOptions().TextFont = TableExportArial(8);
    SetMessageExportFormats(HTMLExp.Formats(), TMessageExportFormats::DateOnly);

    RTFExp.RTFOptions().SetDefaultFont(TableExportArial(10));
    RTFExp.RTFOptions().SetHeaderFont(TableExportArial(10, true));
    RTFExp.SetHeader({createdBy, baseUrl});
    SetMessageExportFormats(RTFExp.Formats(), TMessageExportFormats::DateOnly);

    // The exporter writes, and declares, Windows-1252 or UTF-8 as the
    // file's characters need.
    XMLExp.XMLOptions().SetVersion(QStringLiteral("1.0"));
    XMLExp.XMLOptions().SetEncoding(QStringLiteral("windows-1252"));
    SetMessageExportFormats(XMLExp.Formats(), TMessageExportFormats::DateOnly);

    ConnectWriters(progress_);
}

void TMessageTableExport::FillExportData(const QString &textDelimiter)
{
    MemData.Close();
    MemData.EmptyTable();
    MemData.Open();
    for (const TMessageData *entry : context_.ShownMessages()) {
        if (!entry)
            continue;
        const TBasicMessage &message = entry->Message;
        MemData.Append();
        MemData.SetValue(mefType, MessageTypeText(message.GetCategory()));
        MemData.SetValue(mefFrom, message.From);
        // As the message's header lines show the recipients.
        MemData.SetValue(mefTo, message.ToList.join(QStringLiteral("; ")));
        MemData.SetValue(mefDetails, message.Details);
        MemData.SetValue(mefDescription, message.Description);
        MemData.SetValue(mefDateTime, DecodeDateTime(message.Date));
        MemData.SetValue(mefSize, message.Size);
        QString text = message.Body;
        text.replace(QChar::ParagraphSeparator, textDelimiter);
        MemData.SetValue(mefText, text);
    }
}

int TMessageTableExport::Box(int icon, const QString &text, int buttons) const
{
    return context_.Shell().ShowMessageBox(icon, text, buttons);
}

void TMessageTableExport::ExportItemClick(TMessageExportKind kind)
{
    const TMessageData *folder = context_.CurrentFolder();
    if (!folder)
        return;
    const TMessageExportCommand &command = MessageExportCommands().at(int(kind));
    ExportSaveDialog.Title =
        MessageExportTr(QT_TRANSLATE_NOOP("TMessagesForm", "Export to %1")).arg(MessageExportTr(command.TitleName));
    ExportSaveDialog.FileName = FolderDisplayName(*folder);
    ExportSaveDialog.DefaultExt = QLatin1String(command.DefaultExt);
    ExportSaveDialog.Filter = MessageExportTr(command.Filter);
    const QStringList names =
        ExecSaveDialog(context_.DialogParent(), ExportSaveDialog, context_.Shell().Services().FileDialog);
    if (!names.isEmpty())
        ExportToFile(kind, names.first());
}

void TMessageTableExport::ExportToFile(TMessageExportKind kind, const QString &fileName)
{
    if (context_.ListedMessages().isEmpty())
        return;
    const TMessageExportCommand &command = MessageExportCommands().at(int(kind));
    ExportedCount = 0;
    IShellHost &shell = context_.Shell();
    shell.BeginBusy(true);
    try {
        FillExportData(MessageExportTextDelimiter());
        const QString operation =
            MessageExportTr(QT_TRANSLATE_NOOP("TMessagesForm", "Exporting contacts to %1 file..."))
                .arg(MessageExportTr(command.ProgressName));
        TTableExportProgress::ShowOperation(operation);
        TVExport &exporter = PrepareWriter(kind);
        CurrentExporter = &exporter;
        exporter.SetFileName(fileName);
        exporter.Execute();
        CurrentExporter = nullptr;
        progress_.WarnOfUnkeptTexts(exporter, MessageExportTr(command.ProgressName));
        Box(QMessageBox::Information,
            MessageExportTr(QT_TRANSLATE_NOOP("TMessagesForm", "%1 entries were exported successfully"))
                .arg(ExportedCount),
            int(QMessageBox::Ok));
    } catch (...) {
        CurrentExporter = nullptr;
        HideWaitForm();
        Box(QMessageBox::Critical,
            MessageExportTr(QT_TRANSLATE_NOOP("TMessagesForm", "Error exporting entries: "))
                + CurrentExceptionMessage(),
            int(QMessageBox::Ok));
    }
    MemData.Close();
    shell.EndBusy();
    context_.UpdateCommands();
}
