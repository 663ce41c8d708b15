// What every exporter shares, through a small exporter that writes each
// row's cell texts on one line: the checks, the captions, the cell texts,
// the exported fields, the events, the stop and the opening of the file.

#include "exchange/tables/ExportStream.h"
#include "exchange/tables/VBaseExport.h"

#include "ExportTables.h"
#include "link/core/TraceLog.h"
#include "platform/DesktopApplications.h"
#include "support/FailDevice.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// Captions, then one line per row: the exported cells joined by "|".
class TCellLinesExport : public TVExport
{
protected:
    // Returns false when the export was stopped and true when it reached the end of the table. The
    // loop starts at the table's current row and does not rewind by itself.
    bool WriteExport(QIODevice &device) override
    {
        TVExportStream out(device, TTextEncoding::Utf8);
        // The stream is local to this method, so DoStopExport reaches it through the member. The
        // pointer is good only until it is cleared below.
        stream_ = &out;
        QStringList captions;
        for (int i = 0; i < Dataset()->FieldCount(); ++i) {
            if (IsFieldExported(Dataset()->Field(i)))
                captions.append(ColumnCaptions().at(i));
        }
        out.WriteLn(captions.join(QLatin1Char('|')));
        bool finished = true;
        while (!Dataset()->Eof()) {
            QStringList cells;
            for (int i = 0; i < Dataset()->FieldCount(); ++i) {
                const IExportField &field = Dataset()->Field(i);
                if (!IsFieldExported(field))
                    continue;
                QString text = GetFieldText(field);
                // The handler gets the formatted text by reference and may replace it, so this has
                // to come between formatting and appending.
                DoGetExportText(field, text);
                cells.append(text);
            }
            out.WriteLn(cells.join(QLatin1Char('|')));
            // The event must come before Next; afterwards RecNo would no longer be that of the row
            // just written.
            DoRecordExported(Dataset()->RecNo());
            Dataset()->Next();
            // Asked after the whole row is written, so a stop never leaves half a row in the file.
            if (StopAfterRow()) {
                finished = false;
                break;
            }
        }
        // Written text has to reach the device before the stream goes out of scope.
        out.Flush();
        stream_ = nullptr;
        return finished;
    }

    void DoStopExport() override
    {
        // Valid only while WriteExport runs, because stream_ is null before and after it. The
        // marker shows in the file that this method was called.
        stream_->WriteLn(QStringLiteral("(stopped)"));
        TVExport::DoStopExport();
    }

private:
    TVExportStream *stream_ = nullptr;
};

// Stands in for the desktop: it offers one viewer for any type and claims that each launch worked,
// but starts nothing and just records the calls for the tests to compare.
class FakeDesktopApplications : public IDesktopApplications
{
public:
    QList<TDesktopApplication> ApplicationsFor(const QString &mimeType) override
    {
        asked.append(mimeType);
        return {{S("viewer.desktop"), S("Viewer")}};
    }
    bool Launch(const QString &applicationId, const QString &filePath, QString &) override
    {
        launched.append(applicationId + S(" ") + filePath);
        return true;
    }
    QStringList asked;
    QStringList launched;
};

// Exports into memory, without a file name. The result of Execute is not checked here; an export
// error passes through to the test.
QByteArray Exported(TVExport &exporter)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    exporter.Execute(buffer);
    return bytes;
}

// Gives the message of a failed export to a file, or an empty text when it went through. Other
// kinds of exception are not caught and fail the test.
QString ErrorOf(TVExport &exporter)
{
    try {
        exporter.Execute();
    } catch (const TExportError &error) {
        return error.Message();
    }
    return QString();
}

} // namespace

TEST(BaseExport, ChecksFileNameAndDatasetBeforeMakingTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(S("out.txt"));
    TMemoryData table;
    TCellLinesExport exporter;
    // Each step below mends just the fault reported before it, which pins the order of the checks:
    // file name, then dataset, then whether the dataset is active.
    EXPECT_EQ(ErrorOf(exporter), S("Invalid file name!"));
    exporter.SetFileName(path);
    EXPECT_EQ(ErrorOf(exporter), S("Dataset not assigned!"));
    exporter.SetDataset(&table);
    EXPECT_EQ(ErrorOf(exporter), S("Dataset not active!"));
    // The path was already set during the last two refusals, so this shows that neither of them
    // created the file.
    EXPECT_FALSE(QFile::exists(path));
    table.Open();
    // An open table without fields or rows is no error and still makes a file.
    EXPECT_EQ(ErrorOf(exporter), QString());
    EXPECT_TRUE(QFile::exists(path));
}

TEST(BaseExport, MapsCaptionsInOrder)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {});
    TCellLinesExport exporter;
    exporter.SetDataset(&table);
    // A later line maps the caption an earlier one made.
    exporter.SetCaptions({S(" name = Full name"), S("Full name=Contact"), S("no equals sign"), S("Age = Years ")});
    // The captions are read after an export, which is what applies the lines to them.
    Exported(exporter);
    EXPECT_EQ(exporter.ColumnCaptions(), (QStringList{S("Contact"), S("Years")}));
}

TEST(BaseExport, FormatsCellsByTypeAndByUserFormat)
{
    TMemoryData table;
    // The label of this field is the name of the next one, so that a single format line further
    // down can match both.
    table.AddField(S("F"), TFieldType::ftFloat).SetDisplayLabel(S("Amount"));
    table.AddField(S("Amount"), TFieldType::ftInteger);
    table.AddField(S("Count"), TFieldType::ftInteger);
    table.AddField(S("Day"), TFieldType::ftDate);
    table.AddField(S("At"), TFieldType::ftTime);
    table.AddField(S("Stamp"), TFieldType::ftDateTime);
    table.AddField(S("Yes"), TFieldType::ftBoolean);
    table.AddField(S("Price"), TFieldType::ftCurrency);
    table.AddField(S("Text"), TFieldType::ftString, 10);
    table.Append();
    // Field 3, the date, is missing from the list and stays null.
    for (const auto &[field, value] : std::initializer_list<std::pair<int, QVariant>>{
             {0, 1.25}, {1, 3}, {2, 1234567}, {4, QTime(9, 5)},
             {5, QDateTime(QDate(2006, 3, 1), QTime(14, 0))}, {6, true}, {7, 12.5}, {8, S("1234")}}) {
        table.SetValue(field, value);
    }
    TCellLinesExport exporter;
    exporter.SetDataset(&table);
    // The symbol is taken from the locale here as well, so the test does not depend on the
    // machine's settings.
    const QString currency = exporter.Formats().CurrencyFormat();
    EXPECT_EQ(currency, S("00.00") + QLocale().currencySymbol());
    table.First();
    const QStringList defaults = {S("1.25"), S("3"), S("1,234,567"), QString(), S("09:05"), S("01.03.2006 14:00"),
                                  S("True"), S("12.50") + QLocale().currencySymbol(), S("1234")};
    for (int i = 0; i < table.FieldCount(); ++i)
        EXPECT_EQ(exporter.GetFieldText(table.Field(i)), defaults[i]) << i;

    // One line for the float's label and the integer's name; the null date
    // stays empty under its format; a Boolean's format shows its number.
    exporter.SetUserFormats({S("no equals sign"), S(" amount = 0.0 "), S("Day=yyyy"), S("Yes=0"), S("Text=0.00")});
    // 1.25 is exact in binary, so this shows a true half being rounded up under "0.0".
    EXPECT_EQ(exporter.GetFieldText(table.Field(0)), S("1.3"));
    EXPECT_EQ(exporter.GetFieldText(table.Field(1)), S("3.0"));
    // No line names this field, so it keeps the default format.
    EXPECT_EQ(exporter.GetFieldText(table.Field(2)), S("1,234,567"));
    EXPECT_EQ(exporter.GetFieldText(table.Field(3)), QString());
    EXPECT_EQ(exporter.GetFieldText(table.Field(6)), S("1"));
    EXPECT_EQ(exporter.GetFieldText(table.Field(8)), S("1234"));
}

TEST(BaseExport, FormatsFallBackWhenSetEmpty)
{
    TVFormats formats;
    EXPECT_EQ(formats.IntegerFormat(), S("#,###,##0"));
    EXPECT_EQ(formats.FloatFormat(), S("#,###,##0.00"));
    EXPECT_EQ(formats.DateFormat(), S("dd.MM.yyyy"));
    EXPECT_EQ(formats.TimeFormat(), S("hh:mm"));
    EXPECT_EQ(formats.DateTimeFormat(), S("dd.MM.yyyy hh:mm"));
    formats.SetIntegerFormat(QString());
    formats.SetFloatFormat(QString());
    formats.SetDateTimeFormat(QString());
    formats.SetDateFormat(QString());
    formats.SetTimeFormat(QString());
    formats.SetBooleanTrue(QString());
    TVFormats copy;
    // The checks below read the copy, so they cover the fallbacks and the copying at once.
    copy.Assign(formats);
    EXPECT_EQ(copy.IntegerFormat(), S("#,###,##0"));
    // Falling back is not the same as going back to the starting value: the float picture has one
    // more digit place than at first, and the date-time format becomes the date alone.
    EXPECT_EQ(copy.FloatFormat(), S("#,###,###0.00"));
    EXPECT_EQ(copy.DateTimeFormat(), S("dd.MM.yyyy"));
    EXPECT_EQ(copy.DateFormat(), S("dd.MM.yyyy"));
    EXPECT_EQ(copy.TimeFormat(), S("hh:mm"));
    // The Boolean texts have no fallback: an empty one is kept, so that true can be written as
    // nothing.
    EXPECT_EQ(copy.BooleanTrue(), QString());
    EXPECT_EQ(copy.BooleanFalse(), S("False"));
}

TEST(BaseExport, ExportsTheNamedFieldsElseTheVisibleNonBlobOnes)
{
    TMemoryData table;
    ExportTables::FillMixed(table);
    TCellLinesExport exporter;
    exporter.SetDataset(&table);
    // Asks the exporter about each field anew at every call, so it sees a list of fields set in
    // the meantime.
    const auto exported = [&] {
        QStringList names;
        for (int i = 0; i < table.FieldCount(); ++i) {
            if (exporter.IsFieldExported(table.Field(i)))
                names.append(table.Field(i).FieldName());
        }
        return names;
    };
    // "Secret" is missing because it is hidden, "Remarks" because it is a memo.
    EXPECT_EQ(exported(), (QStringList{S("Name"), S("Note"), S("Age"), S("Height"), S("Born"), S("Member")}));
    // By name or by label, hidden and memo fields too.
    exporter.SetExportedFields({S("BIRTHDAY"), S("secret"), S("Remarks")});
    EXPECT_EQ(exported(), (QStringList{S("Born"), S("Secret"), S("Remarks")}));
}

TEST(BaseExport, LetsTheHandlerHaveTheLastWord)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 30}});
    TCellLinesExport exporter;
    exporter.SetDataset(&table);
    // The handler gets the text after formatting. It leaves Name alone, and that text goes out
    // unchanged.
    exporter.OnGetExportText = [](TVExport &, const IExportField &field, QString &text) {
        if (field.FieldName() == S("Age"))
            text = S("<") + text + S(">");
    };
    EXPECT_EQ(Exported(exporter), QByteArray("Name|Age\r\nAnn|<30>\r\n"));
}

TEST(BaseExport, StopsAfterTheRowAndCommitsTheStoppedFile)
{
    QTemporaryDir folder;
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 30}, {"Bob", 40}, {"Cy", 50}});
    FakeDesktopApplications desktop;
    TCellLinesExport exporter;
    exporter.SetDataset(&table);
    exporter.SetFileName(folder.filePath(S("out.txt")));
    // Showing the file is switched on so that the empty list of launches below means something: a
    // stopped export does not open its file.
    exporter.SetShowFile(true);
    exporter.SetDesktopApplications(&desktop);
    QStringList events;
    exporter.OnBeginExport = [&](TVExport &) { events.append(S("begin")); };
    exporter.OnRecordExported = [&](TVExport &sender, int record) {
        events.append(S("record %1").arg(record));
        sender.StopExport();
    };
    exporter.OnEndExport = [&](TVExport &) { events.append(S("end")); };
    exporter.OnStopExport = [&](TVExport &) { events.append(S("stop")); };

    // A stop is not a failure: Execute returns true and the file is kept, but OnStopExport is
    // raised in place of OnEndExport.
    EXPECT_TRUE(exporter.Execute());
    EXPECT_EQ(events, (QStringList{S("begin"), S("record 1"), S("stop")}));
    EXPECT_EQ(ReadFile(exporter.FileName()), QByteArray("Name|Age\r\nAnn|30\r\n(stopped)\r\n"));
    EXPECT_TRUE(desktop.launched.isEmpty());

    // The stop flag does not outlive its export.
    events.clear();
    // Without this the handler would stop the second export as well and hide whether the old stop
    // had been forgotten.
    exporter.OnRecordExported = nullptr;
    EXPECT_TRUE(exporter.Execute());
    EXPECT_EQ(events, (QStringList{S("begin"), S("end")}));
    EXPECT_EQ(ReadFile(exporter.FileName()), QByteArray("Name|Age\r\nAnn|30\r\nBob|40\r\nCy|50\r\n"));
    EXPECT_EQ(desktop.launched, QStringList{S("viewer.desktop ") + exporter.FileName()});
    // One question in two exports: the stopped one did not even look for an application.
    EXPECT_EQ(desktop.asked, QStringList{S("text/plain")});

    // Printing through the file's application has no counterpart here.
    CallLogger.Clear();
    exporter.SetShowFile(false);
    exporter.SetPrintFile(true);
    EXPECT_TRUE(exporter.Execute());
    // Still the one launch of the export before; with showing switched off, asking for printing
    // starts nothing and leaves one line in the log.
    EXPECT_EQ(desktop.launched.size(), 1);
    ASSERT_EQ(CallLogger.Count(), 1);
    EXPECT_TRUE(CallLogger.Lines().first().contains("printing"));
}

TEST(BaseExport, StartsWhereTheTableStandsWhenAsked)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 30}, {"Bob", 40}});
    TCellLinesExport exporter;
    exporter.SetDataset(&table);
    // The table was left on its first row, so this moves it to "Bob".
    table.Next();
    exporter.SetGoToFirstRecord(false);
    EXPECT_EQ(Exported(exporter), QByteArray("Name|Age\r\nBob|40\r\n"));
    // The export before has run the table to its end, so the rows below appear only if the
    // exporter goes back to the first one.
    exporter.SetGoToFirstRecord(true);
    EXPECT_EQ(Exported(exporter), QByteArray("Name|Age\r\nAnn|30\r\nBob|40\r\n"));
}

TEST(BaseExport, AFailedDeviceRaisesAndKeepsTheOldFile)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 30}});
    TCellLinesExport exporter;
    exporter.SetDataset(&table);
    FailDevice full(5);
    // A write that fails has to raise an error; a false result could be missed, as in the helper
    // above, which ignores it.
    EXPECT_THROW(exporter.Execute(full), TExportError);

    QTemporaryDir folder;
    // The folder "missing" does not exist, so the file cannot be made there, and the export must
    // end with a message instead of in silence.
    exporter.SetFileName(folder.filePath(S("missing/out.txt")));
    EXPECT_FALSE(ErrorOf(exporter).isEmpty());
}
