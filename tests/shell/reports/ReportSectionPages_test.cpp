// Each section's report laid out on pages, pinned as a text dump
// (tests/data/shell/reports/pages/<case>.txt.ref): the phone of each case is built
// below, the reports are the program's own definitions.

#include "shell/reports/PreparedHtml.h"
#include "shell/reports/PreparedRtf.h"
#include "shell/reports/PreparedSheet.h"
#include "shell/reports/PreparedText.h"
#include "shell/reports/ReportModuleUnit.h"

#include "exchange/reports/FastExportSections.h"
#include "exchange/reports/ReportTestPhone.h"
#include "link/core/DateTimeValue.h"
#include "shell/FileDialogs.h"
#include "support/Golden.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QLocale>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// Hour and minute default to midnight, and seconds are left at zero: SectionPagesAt(2024, 3, 1,
// 14) is 14:00 on 1 March 2024. Fixed dates keep the dumps equal from run to run.
TDateTime SectionPagesAt(int year, int month, int day, int hour = 0, int minute = 0)
{
    return EncodeDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Takes the place of the user interface, so that no dialog can stop the run. Error texts are
// gathered in Errors, which the test expects to be empty after the reports are prepared.
struct TSectionPagesHost : IReportModuleHost
{
    QStringList Errors;
    void BeginBusy() override {}
    void EndBusy() override {}
    void ShowWait(const QString &) override {}
    void HideWait() override {}
    QString AskFileName(TFileDialogSetup &) override { return {}; }
    int AskOverwrite(const QString &, const QString &) override { return QMessageBox::Cancel; }
    void ShowError(const QString &text) override { Errors.append(text); }
    bool OpenFile(const QString &) override { return true; }
    TStructuredDelimiters Delimiters() override { return {}; }
};

void AddSectionPagesToDo(TCalendarPhoneService &todos, const char *text, bool dated, int priority)
{
    auto entry = todos.CreateEntryByType(2);
    entry->SetText(S(text));
    auto &todo = static_cast<T7650CalendarToDo &>(*entry);
    todo.SetPriority(priority);
    if (dated)
        todo.SetDueDate(SectionPagesAt(2024, 3, 1, 14));
    todos.AddEntry(std::move(entry));
}

// One appointment on 5 February 2024, from 9:00 to 10:30. The calendar and union cases share it,
// so a change here alters the references of both.
void AddSectionPagesAppointment(TCalendarPhoneService &calendar)
{
    auto appointment = calendar.CreateEntryByType(1);
    appointment->SetText(S("Dentist"));
    appointment->Location = S("Town hall");
    appointment->SetStartDate(SectionPagesAt(2024, 2, 5, 9));
    appointment->SetEndDate(SectionPagesAt(2024, 2, 5, 10, 30));
    calendar.AddEntry(std::move(appointment));
}

// The kind is the case's Name. An unknown kind matches no branch and leaves the phone as it was,
// so a new case needs a branch here with exactly the same spelling.
void FillSectionPagesPhone(TReportTestPhone &phone, const std::string &kind)
{
    if (kind == "calendar") {
        AddSectionPagesAppointment(phone.Calendar());
    } else if (kind == "todo") {
        // The task of priority 2 goes in before the one of priority 1, so the order of adding
        // differs from the order by priority.
        TCalendarPhoneService &todos = phone.ToDo();
        AddSectionPagesToDo(todos, "Undated task", false, 2);
        AddSectionPagesToDo(todos, "Pay the rent", true, 1);
    } else if (kind == "union") {
        AddSectionPagesAppointment(phone.Calendar());
        AddSectionPagesToDo(phone.ToDo(), "Undated task", false, 2);
    } else if (kind == "messages") {
        T7650Messages &messages = phone.Messages();
        // The third argument ties an entry to its parent: the folders hang below
        // msgLocalServiceId, message 100 below the inbox and message 101 below the sent folder.
        AddReportMessage(messages, msgInboxId, msgLocalServiceId, mekFolder, 0, "Inbox");
        AddReportMessage(messages, msgSentId, msgLocalServiceId, mekFolder, 0, "Sent");
        TMessageData &received = AddReportMessage(messages, 100, msgInboxId, mekMessage, 0, "Anna");
        received.Message.Description = S("See you at eight");
        received.Message.From = S("+4912345");
        received.Message.Date = SectionPagesAt(2024, 2, 2, 8, 15);
        TMessageData &sent = AddReportMessage(messages, 101, msgSentId, mekMessage, 5, "Bert");
        sent.Message.Description = S("On my way");
        sent.Message.Date = SectionPagesAt(2024, 2, 2, 19, 40);
    } else if (kind == "files") {
        TFilesPhoneService &files = phone.Files();
        TFileTreeItem *folder = files.Root()->AddPath(S("E:\\Videos\\"), 0);
        auto big = std::make_unique<TMobileFile>();
        big->Path = S("E:\\Videos\\film.mp4");
        // The qint64 comes first so that the whole product is computed in 64 bits: 3 * 1024 * 1024
        // * 1024 is 3221225472, more than the 2147483647 a 32-bit int can hold.
        big->Size = qint64(3) * 1024 * 1024 * 1024;
        big->Date = SectionPagesAt(2024, 1, 20, 21, 5);
        folder->InsertFile(std::move(big), 0, true);
    } else if (kind == "applications") {
        TApplicationsPhoneService &apps = phone.Applications();
        TOneApplication *app = apps.Applications().Add();
        app->Title = S("Chess");
        app->Path = S("C:\\sys\\bin\\");
    } else if (kind == "contact") {
        T7650Phonebook &phonebook = phone.Contacts();
        // Telephone, Fax and Mobile rows differ by kind and by the number after it: Telephone
        // occurs with 0 and with 1. The two notes share both kind and number, so the contact also
        // covers a repeated field.
        AddReportContact(phonebook, 1,
                         {{FieldKind::FirstName, 0, "Anna", "First name"},
                          {FieldKind::LastName, 0, "Petrova", "Last name"},
                          {FieldKind::Company, 0, "Kestrel Ltd", "Company"},
                          {FieldKind::Telephone, 0, "+4930111", "Telephone"},
                          {FieldKind::Mobile, 0, "+49170222", "Mobile"},
                          {FieldKind::Telephone, 1, "+4930333", "Tel. (home)"},
                          {FieldKind::Fax, 1, "+4930444", "Fax (home)"},
                          {FieldKind::Street, 1, "Lindenstr. 5", "Street"},
                          {FieldKind::City, 1, "Berlin", "City"},
                          {FieldKind::Country, 1, "Germany", "Country"},
                          {FieldKind::Note, 0, "Prefers mornings", "Note"},
                          {FieldKind::Note, 0, "Allergic to cats", "Note"}});
    } else if (kind == "profiles") {
        TNokiaProfiles &profiles = phone.Profiles();
        auto profile = std::make_unique<TProfile>(1, 0);
        profile->Name = S("Meeting");
        profile->RingType = 4;
        profile->Vibro = true;
        profile->RingTone = S("C:\\Sounds\\Bells.aac");
        profiles.Profiles.push_back(std::move(profile));
    }
}

// Name serves three ends: it picks the phone's contents, names the reference files and ends the
// test's own name. It must therefore be unique and hold only letters, digits and underscores, as
// GoogleTest demands of parameter names.
struct TSectionPagesCase
{
    const char *Name;
    // Names of report definitions, compared exactly with those the module registers; their order
    // here is the order in which the reports are passed on.
    QList<const char *> Reports;
    // The page outputs are pinned too (export/<name>.<ext>).
    bool Outputs = false;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const TSectionPagesCase &c, std::ostream *out)
{
    *out << c.Name;
}

class ReportSectionPages : public testing::TestWithParam<TSectionPagesCase>
{
};

TEST_P(ReportSectionPages, LayOutAsTheReference)
{
    // Text formatted through the default locale would otherwise follow the machine's settings. The
    // default holds for the whole process and is not put back afterwards.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    TSectionPagesHost host;
    TReportModule module(false);
    module.SetCursors(cursors);
    // The module keeps only a pointer. The host is declared before the module and so is destroyed
    // after it.
    module.Host = &host;
    module.DataModuleCreate();
    TReportTestPhone phone(ReportTestS60Model);
    FillSectionPagesPhone(phone, GetParam().Name);
    T_FastReports reports;
    // The outer loop runs over the case's names, so the reports follow the case and not the
    // module's list: union gives RepFrCalendar first, then RepFrToDo.
    for (const char *name : GetParam().Reports) {
        for (const T_FastReportReg &reg : std::as_const(module.Reports)) {
            if (reg.Report.Report == QLatin1String(name))
                reports.append(reg.Report);
        }
    }
    // A misspelt name finds no definition and leaves the list short, for example one report
    // instead of two for union. Stopping here keeps the cause apart from a mere difference in the
    // dump.
    ASSERT_EQ(reports.size(), GetParam().Reports.size());
    // The section id is ignored: whichever section asks, its source gets the same phone. The
    // lambda holds the phone by reference, so the phone must outlive the PrepareReports call.
    const ReportCallback callback = [&phone](const void *, ReportSectionId, TReportSource &source) {
        source.Phone = &phone;
    };
    T_FastFillerInfo pdf;
    // No PDF is compared in this test. What it reads is module.PreparedPages, once for the dump
    // and again for each writer below.
    pdf.Kind = okPdfFile;
    module.PrepareReports(pdf, reports, callback);
    // A reported error does not end the test, so the dump is still compared and both findings show
    // in one run.
    EXPECT_TRUE(host.Errors.isEmpty()) << host.Errors.join(S("; ")).toStdString();
    const QString name = QString::fromLatin1(GetParam().Name) + QStringLiteral(".txt");
    // The calendar case asks for shell/reports/pages/calendar.txt; the .ref ending of the stored
    // reference is not added here.
    const GoldenCase golden{TestDataPath(QStringLiteral("shell/reports/pages/") + name), name};
    EXPECT_TRUE(MatchesGoldenFile(golden, module.PreparedPages.Dump().toUtf8(), GoldenForm::Text));
    if (!GetParam().Outputs)
        return;
    using TPageWriter = bool (*)(const TPreparedPages &, QIODevice &, QString *);
    // The lambdas bring the writers to one signature, since the HTML writer also takes a title.
    // They capture nothing, which lets them convert to plain function pointers.
    const std::pair<const char *, TPageWriter> writers[] = {
        {".txt", [](const TPreparedPages &pages, QIODevice &device, QString *error) {
             return WritePreparedText(pages, device, error);
         }},
        {".html", [](const TPreparedPages &pages, QIODevice &device, QString *error) {
             return WritePreparedHtml(pages, QStringLiteral("Report"), device, error);
         }},
        {".rtf", [](const TPreparedPages &pages, QIODevice &device, QString *error) {
             return WritePreparedRtf(pages, device, error);
         }},
        {".xls", [](const TPreparedPages &pages, QIODevice &device, QString *error) {
             return WritePreparedSheet(pages, device, error);
         }},
    };
    for (const auto &[extension, write] : writers) {
        // Each writer gets a new buffer, so output.data() holds the bytes of one format only.
        QBuffer output;
        output.open(QIODevice::WriteOnly);
        QString error;
        // A writer that fails ends the test and the later formats are not tried, whereas a mere
        // mismatch below lets the loop go on.
        ASSERT_TRUE(write(module.PreparedPages, output, &error)) << extension << ": " << error.toStdString();
        const QString file = QString::fromLatin1(GetParam().Name) + QLatin1String(extension);
        const GoldenCase exported{TestDataPath(QStringLiteral("shell/reports/export/") + file), file};
        // Only the sheet is compared in hex form: calendar.xls goes as Hex, calendar.rtf as Text.
        const GoldenForm form = QLatin1String(extension) == QLatin1String(".xls") ? GoldenForm::Hex : GoldenForm::Text;
        EXPECT_TRUE(MatchesGoldenFile(exported, output.data(), form)) << extension;
    }
}

// The last argument turns the case name into the end of the test name, as in
// Cases/ReportSectionPages.LayOutAsTheReference/calendar. Only calendar and contact set Outputs
// and so need references under export as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportSectionPages,
    testing::Values(TSectionPagesCase{"calendar", {"RepFrCalendar"}, true}, TSectionPagesCase{"todo", {"RepFrToDo"}},
                    TSectionPagesCase{"union", {"RepFrCalendar", "RepFrToDo"}},
                    TSectionPagesCase{"messages", {"RepFrMessages"}}, TSectionPagesCase{"files", {"RepfrFiles"}},
                    TSectionPagesCase{"applications", {"RepfrAppMan"}},
                    TSectionPagesCase{"profiles", {"RepFrProfiles"}},
                    TSectionPagesCase{"contact", {"RepFrPB"}, true}),
    [](const testing::TestParamInfo<TSectionPagesCase> &info) { return std::string(info.param.Name); });

} // namespace
