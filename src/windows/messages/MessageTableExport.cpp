/*
 * Turns the messages on show into rows of an in-memory table that the inherited writers put into
 * files. The constructor defines the fields and gives each writer its header, fonts and number and
 * date formats once. For an export, ExportItemClick passes the folder's name to the base class,
 * and the overrides HasRows, FillTable and Finished supply the rows and refresh the window's
 * commands. MemData is shared by all writers and is refilled by each FillTable.
 */
#include "windows/messages/MessageTableExport.h"

#include "link/core/DateTimeValue.h"
#include "options/OptionsModel.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "shell/TableExportStyle.h"
#include "windows/messages/MessageExportContext.h"

#include <QCoreApplication>

using namespace Zandrel;

namespace {

// Looks the text up under TMessagesForm, the context the QT_TRANSLATE_NOOP marks here name. Under
// another context the lookup would miss and return the source text.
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

// A category without a case gives an empty string, so its Type cell stays blank and the row is
// still exported.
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

QString MessageExportTextDelimiter()
{
    // Read at each call, so a delimiter changed between two exports applies to the next one.
    const QString delimiter = OptionsModel().SMS.CSVDelimiter;
    return delimiter.isEmpty() ? QStringLiteral(" ") : delimiter;
}

TMessageTableExport::TMessageTableExport(IMessageExportContext &context, const QString &baseUrl)
    : TWindowTableExport(context.Shell(),
                         {{"TMessagesForm", QT_TRANSLATE_NOOP("TMessagesForm", "Exporting entry %1 of %2"),
                           QT_TRANSLATE_NOOP("TMessagesForm", "Export process was interrupted by user")},
                          QT_TRANSLATE_NOOP("TMessagesForm", "Export to %1"),
                          QT_TRANSLATE_NOOP("TMessagesForm", "Exporting contacts to %1 file..."),
                          QT_TRANSLATE_NOOP("TMessagesForm", "%1 entries were exported successfully"),
                          QT_TRANSLATE_NOOP("TMessagesForm", "Error exporting entries: ")}),
      context_(context)
{
    // Wide texts: a message keeps every character it has.
    MemData.AddField(QStringLiteral("Type"), TFieldType::ftWideString, 50);
    // Fields are added in the order of TMessageExportField because SetValue addresses them by
    // position: From is added second and mefFrom is 1. A field added or moved here needs the same
    // change in the enum, or values land in the wrong column.
    MemData.AddField(QStringLiteral("From"), TFieldType::ftWideString, 50);
    MemData.AddField(QStringLiteral("To"), TFieldType::ftWideString, 50);
    MemData.AddField(QStringLiteral("Details"), TFieldType::ftWideString, 255);
    MemData.AddField(QStringLiteral("Description"), TFieldType::ftWideString, 255);
    MemData.AddField(QStringLiteral("DateTime"), TFieldType::ftDateTime);
    MemData.AddField(QStringLiteral("Size"), TFieldType::ftInteger);
    MemData.AddField(QStringLiteral("Text"), TFieldType::ftWideString, 8192);
    SetUpExporters(baseUrl);
}

void TMessageTableExport::SetUpExporters(const QString &baseUrl)
{
    // &P and &N are Excel's own codes for the page number and the page count, so they must stay
    // untranslated.
    ExcelExp.ExcelOptions().SetPageFooter(QStringLiteral("Page &P of &N"));
    ExcelExp.ExcelOptions().SetDefaultFont(TableExportArial(10));
    ExcelExp.ExcelOptions().SetRowHeaderFont(TableExportArial(12, true));
    ExcelExp.ExcelOptions().SetRowHeaderFontColor(TExcelColor::eclBlue);
    // The columns as wide as the window's table shows them.
    ExcelExp.SetColumnsWidth({QStringLiteral("Type=20"), QStringLiteral("From=20"), QStringLiteral("To=20"),
                              QStringLiteral("Details=30"), QStringLiteral("Description=50"),
                              QStringLiteral("DateTime=25"), QStringLiteral("Text=100")});
    ExcelExp.SetHeader(
        {Tr(QT_TRANSLATE_NOOP("TMessagesForm", "This file was created by Zandrel II for Symbian OS phones")),
         baseUrl});
    // Each writer owns its Formats object, so the choice has to be made once per writer; setting
    // one does not reach the others.
    SetMessageExportFormats(ExcelExp.Formats(), TMessageExportFormats::Sheet);

    const QString createdBy = Tr(QT_TRANSLATE_NOOP("TMessagesForm", "This file was created by Zandrel II"));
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

    ConnectWriters();
}

void TMessageTableExport::FillExportData(const QString &textDelimiter)
{
    // Emptied before it is filled, or the rows of the previous export would be written again ahead
    // of the new ones.
    MemData.Close();
    MemData.EmptyTable();
    MemData.Open();
    for (const TMessageData *entry : context_.ShownMessages()) {
        if (!entry)
            continue;
        const TBasicMessage &message = entry->Message;
        // Opens the row that the SetValue calls below fill, so it must come after the null check
        // or a missing entry would leave a blank row.
        MemData.Append();
        MemData.SetValue(mefType, MessageTypeText(message.GetCategory()));
        MemData.SetValue(mefFrom, message.From);
        // As the message's header lines show the recipients.
        MemData.SetValue(mefTo, message.ToList.join(QStringLiteral("; ")));
        MemData.SetValue(mefDetails, message.Details);
        MemData.SetValue(mefDescription, message.Description);
        MemData.SetValue(mefDateTime, DecodeDateTime(message.Date));
        MemData.SetValue(mefSize, message.Size);
        // A copy, so the stored body keeps its separators. With a blank as delimiter, two
        // paragraphs "Hi" and "Bob" become "Hi Bob"; with an unbroken text nothing changes.
        QString text = message.Body;
        text.replace(QChar::ParagraphSeparator, textDelimiter);
        MemData.SetValue(mefText, text);
    }
}

bool TMessageTableExport::HasRows() const
{
    // Asks the context and not MemData, which holds the previous export's rows until FillTable
    // runs.
    return !context_.ListedMessages().isEmpty();
}

// The kind is not needed: the rows are the same for each format, and the differences lie in the
// writers' settings.
void TMessageTableExport::FillTable(TTableFileKind)
{
    FillExportData(MessageExportTextDelimiter());
}

void TMessageTableExport::Finished()
{
    context_.UpdateCommands();
}

void TMessageTableExport::ExportItemClick(TMessageExportKind kind)
{
    if (const TMessageData *folder = context_.CurrentFolder())
        AskForFileAndExport(kind, context_.DialogParent(), FolderDisplayName(*folder));
}
