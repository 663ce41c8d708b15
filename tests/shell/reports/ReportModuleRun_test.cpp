// The report module's running side: the save dialog and its overwrite
// question, the structured files written from a window's menu entry, the
// busy phase and the cursors' attachment on every way out, the datasets.

#include "shell/reports/ReportModuleUnit.h"

#include "exchange/reports/FastExportSections.h"
#include "exchange/reports/ReportTestPhone.h"
#include "shell/DesktopHandoff.h"
#include "shell/FileDialogs.h"
#include "support/TestFiles.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ModalDialogs.h"
#include "support/TestText.h"

#include <QAbstractButton>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Answers the dialogs from lists and records what the module asked.
struct TRecordingReportHost : IReportModuleHost
{
    // A name is taken from the front each time the dialog is asked for. A list that has run out
    // cancels as well, so a module that asks more often than a test expects stops instead of
    // asking forever.
    QStringList Names;    // the save dialog's answers in turn; "" cancels
    QList<int> Answers;   // the overwrite question's
    QList<TFileDialogSetup> Dialogs;
    QStringList Captions;
    QStringList Questions;
    QStringList Errors;
    QStringList Opened;
    QStringList Waits;
    // The depth of the busy phase: it is back at 0 when each BeginBusy has had its EndBusy, on
    // failing ways out too.
    int Busy = 0;
    // Counts up and never down, so a test can tell a busy phase that ended from one that never
    // began; Busy is 0 in both cases.
    int BusyPhases = 0;
    bool WaitShown = false;

    void BeginBusy() override
    {
        ++Busy;
        ++BusyPhases;
    }
    void EndBusy() override { --Busy; }
    void ShowWait(const QString &text) override
    {
        Waits.append(text);
        WaitShown = true;
    }
    void HideWait() override { WaitShown = false; }
    QString AskFileName(TFileDialogSetup &dialog) override
    {
        // The setup is copied before the answer is given, so Dialogs.first() shows how the module
        // opened the dialog the first time.
        Dialogs.append(dialog);
        return Names.isEmpty() ? QString() : Names.takeFirst();
    }
    int AskOverwrite(const QString &caption, const QString &text) override
    {
        Captions.append(caption);
        Questions.append(text);
        // With no answer left the question is cancelled, so a test that sets no Answers checks
        // that the file is left alone.
        return Answers.isEmpty() ? int(QMessageBox::Cancel) : Answers.takeFirst();
    }
    void ShowError(const QString &text) override { Errors.append(text); }
    bool OpenFile(const QString &path) override
    {
        // Recorded before the attempt, so Opened also lists a path that OpenWrittenExport then
        // refuses.
        Opened.append(path);
        // Goes on to the program's own opening function, so its checks run too and the URL ends up
        // in the opener that TRunTestModule installs.
        return OpenWrittenExport(path);
    }
    TStructuredDelimiters Delimiters() override { return {}; }
};

// The module with its own cursors, a phone with one call, and the host.
struct TRunTestModule
{
    // Members are destroyed in the reverse of this order. Cursors and Host stand before Module so
    // that they are still there while the module is torn down; Module.Host is a plain pointer to
    // Host.
    TFastExportersList Cursors;
    TRecordingReportHost Host;
    TReportModule Module{false};
    TReportTestPhone Phone{ReportTestS60Model};
    QList<QUrl> OpenedUrls;

    // Puts the module together by hand in place of the program: the cursors are registered before
    // the module is given them, and the host is set before any test can make it ask something.
    TRunTestModule()
    {
        RegisterFastExporters(Cursors);
        Module.SetCursors(Cursors);
        Module.Host = &Host;
        Module.DataModuleCreate();
        // Each section counts as supported, so what the test phone can do does not decide which
        // reports are offered.
        Module.SectionSupported = [](int, IPhone *) { return true; };
        Module.FileTypeIcon = {};
        T7650Log &log = Phone.Log();
        // Two events with the same number and different ids. A filter can tell them apart by id,
        // while counting the number in a written file gives the count of rows.
        for (qint32 id : {1, 2}) {
            auto event = std::make_unique<TLogEventRecord>();
            event->EventId = id;
            event->EventType = 1;
            event->Number = S("+4912345");
            log.AddEvent(std::move(event));
        }
        // The opener is set for the whole process and captures this fixture. Returning true
        // reports success without starting a desktop program.
        SetURLOpener([this](const QUrl &url) {
            OpenedUrls.append(url);
            return true;
        });
    }
    // Without this the process-wide opener would keep a pointer to a fixture that is gone, and the
    // next test to open a file would call it.
    ~TRunTestModule() { SetURLOpener({}); }

    ReportCallback Callback()
    {
        // Gives the phone on each call, whether or not a report is named, and sets no filter, so
        // both events are written. The callback points into this fixture and must not outlive it.
        return [this](const void *, ReportSectionId, TReportSource &source) { source.Phone = &Phone; };
    }

    // Finds an output by the title the user sees. The reference points into Module.Fillers, so it
    // holds as long as that list is left unchanged.
    const T_FastFillerInfo &Output(const char *title)
    {
        for (const T_FastFillerInfoReg &output : std::as_const(Module.Fillers)) {
            if (output.Info.Title == S(title))
                return output.Info;
        }
        // A title that matches nothing ends the test with an exception, as there is no entry to
        // return a reference to.
        throw std::logic_error("no such output");
    }

    // A selection of one report, the second of the module's list; its cursor is the one for
    // section 1, which the tests look up in Cursors.
    T_FastReports LogReport() const { return {Module.Reports.at(1).Report}; }
};

struct TSaveFlowCase
{
    const char *Name;
    QStringList Names;     // relative to the folder; "" cancels
    QList<int> Answers;
    const char *Written;   // the file written, or nullptr
    // Answering No brings the dialog back, so such a case needs two names and counts two dialogs;
    // Yes and Cancel both end the flow after one.
    int DialogCount;
};

// googletest finds this through the argument's namespace and prints the case's name on a failure,
// not the raw bytes of the struct.
void PrintTo(const TSaveFlowCase &c, std::ostream *out)
{
    *out << c.Name;
}

class ReportModuleSaveFlow : public testing::TestWithParam<TSaveFlowCase>
{
};

TEST_P(ReportModuleSaveFlow, AsksUntilANameIsAcceptedAndWritesOnlyThen)
{
    const TSaveFlowCase &c = GetParam();
    QTemporaryDir folder;
    const QString existing = folder.filePath(S("old.xml"));
    WriteFile(existing, "old contents");
    TRunTestModule test;
    // The empty name has to stay empty: joined to the folder it would become the folder's own path
    // and no longer mean Cancel.
    for (const QString &name : c.Names)
        test.Host.Names.append(name.isEmpty() ? QString() : folder.filePath(name));
    test.Host.Answers = c.Answers;

    test.Module.WriteXMLExport(test.Output("XML file"), test.LogReport(), test.Callback(), 0);

    EXPECT_EQ(test.Host.Dialogs.size(), c.DialogCount);
    // Asserted, not just expected, because first() on an empty list is not allowed and the next
    // lines call it.
    ASSERT_FALSE(test.Host.Dialogs.isEmpty());
    EXPECT_EQ(test.Host.Dialogs.first().Filter, S("XML file (*.xml)|*.xml"));
    EXPECT_TRUE(test.Host.Dialogs.first().FileName.isEmpty());
    EXPECT_EQ(test.Host.Busy, 0);
    // The cursor must have let go of the phone on each way out, cancelled runs included, or it
    // would point at a phone the window may since have closed.
    EXPECT_EQ(test.Cursors.FindBySection(1)->DataObject(), nullptr) << "detached";
    QStringList files = QDir(folder.path()).entryList(QDir::Files);
    files.removeAll(S("old.xml"));
    if (c.Written) {
        const QString written = folder.filePath(QString::fromLatin1(c.Written));
        EXPECT_TRUE(ReadFile(written).contains("<Sections ver=\"2.2\">"));
        EXPECT_EQ(test.Host.Opened, QStringList{written});
        // The opener gets the path with its links resolved. Comparing canonical paths keeps the
        // test right where the temporary folder is itself reached through a link.
        EXPECT_EQ(test.OpenedUrls, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(written).canonicalFilePath())});
    } else {
        EXPECT_TRUE(test.Host.Opened.isEmpty());
    }
    // In each case but the one that writes old.xml, the old file must keep its contents to the
    // byte, even after the overwrite question was put.
    if (!c.Written || QLatin1String(c.Written) != QLatin1String("old.xml")) {
        EXPECT_EQ(ReadFile(existing), QByteArray("old contents"));
    }
    EXPECT_TRUE(test.Host.Errors.isEmpty());
}

// The names show the order of the steps: the extension is settled first, then the existence of the
// file is checked. So "calls.txt" is written as calls.xml without a question, while "old.txt"
// becomes old.xml, which exists, and is asked about. The last argument turns Name into a part of
// the test's name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportModuleSaveFlow,
    testing::Values(TSaveFlowCase{"Cancel", {S("")}, {}, nullptr, 1},
                    TSaveFlowCase{"ExistingThenNoThenNewName", {S("old.xml"), S("new.xml")}, {QMessageBox::No},
                                  "new.xml", 2},
                    TSaveFlowCase{"ExistingThenCancel", {S("old.xml")}, {QMessageBox::Cancel}, nullptr, 1},
                    TSaveFlowCase{"ExistingThenYes", {S("old.xml")}, {QMessageBox::Yes}, "old.xml", 1},
                    TSaveFlowCase{"NoExtension", {S("calls")}, {}, "calls.xml", 1},
                    TSaveFlowCase{"OtherExtension", {S("calls.txt")}, {}, "calls.xml", 1},
                    // The file written is the one asked about, whatever
                    // extension was typed.
                    TSaveFlowCase{"OtherExtensionOfAnExistingFileThenNo", {S("old.txt"), S("new.xml")},
                                  {QMessageBox::No}, "new.xml", 2},
                    TSaveFlowCase{"OtherExtensionOfAnExistingFileThenCancel", {S("old.txt")}, {QMessageBox::Cancel},
                                  nullptr, 1},
                    TSaveFlowCase{"OtherExtensionOfAnExistingFileThenYes", {S("old.txt")}, {QMessageBox::Yes},
                                  "old.xml", 1}),
    [](const testing::TestParamInfo<TSaveFlowCase> &info) { return std::string(info.param.Name); });

TEST(ReportModuleRun, TheOverwriteQuestionIsAWarningThatNamesTheFileToBeWritten)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(S("old.csv"));
    WriteFile(existing, "x");
    // All three typed names, old.csv, old.txt and old, lead to old.csv, so the question must be
    // the same and name that file, not what was typed.
    for (const QString &typed : {existing, folder.filePath(S("old.txt")), folder.filePath(S("old"))}) {
        // A new module and host for each name, so that Captions and Questions hold the records of
        // one run.
        TRunTestModule test;
        test.Host.Names = {typed};
        test.Module.WriteXMLExport(test.Output("CSV file"), test.LogReport(), test.Callback(), 0);
        EXPECT_EQ(test.Host.Captions, QStringList{S("Warning")}) << typed.toStdString();
        EXPECT_EQ(test.Host.Questions,
                  QStringList{S("File exists: \r\t") + existing + S("\r\rDo you wish to overwrite it?")})
            << typed.toStdString();
        // No answer was set, so the host cancelled and the file must still hold its single byte.
        EXPECT_EQ(ReadFile(existing), QByteArray("x")) << typed.toStdString();
    }
}

TEST(ReportModuleRun, APageOutputAsksAboutTheFileItWrites)
{
    QTemporaryDir folder;
    const QString kept = folder.filePath(S("keepme.pdf"));
    WriteFile(kept, "keep me");
    TRunTestModule test;
    // The typed keepme.txt does not exist but keepme.pdf does. A check made before the extension
    // is changed would find nothing and overwrite the PDF without asking.
    test.Host.Names = {folder.filePath(S("keepme.txt"))};
    test.Module.ExportWithFilter(test.Output("PDF file"), test.LogReport(), test.Callback(), 0);
    EXPECT_EQ(test.Host.Questions,
              QStringList{S("File exists: \r\t") + kept + S("\r\rDo you wish to overwrite it?")});
    EXPECT_EQ(ReadFile(kept), QByteArray("keep me"));
    EXPECT_TRUE(test.Host.Opened.isEmpty());
    // The typed name must not appear on the disk either, not even as an empty file left by a test
    // for writing.
    EXPECT_FALSE(QFile::exists(folder.filePath(S("keepme.txt"))));
}

TEST(ReportModuleRun, TheProgramsOverwriteQuestionIsCaptionedWarning)
{
    TFakeShellHost shell;
    TShellReportHost host(shell);
    QString caption;
    QString text;
    // The handler has to be in place before AskOverwrite, which does not return until its box is
    // closed. It reads caption and text first, as the click ends the dialog.
    OnModal([&caption, &text](QDialog &dialog) {
        auto &box = static_cast<QMessageBox &>(dialog);
        caption = box.windowTitle();
        text = box.text();
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(host.AskOverwrite(S("Warning"), S("File exists")), int(QMessageBox::No));
    EXPECT_EQ(caption, S("Warning"));
    EXPECT_EQ(text, S("File exists"));
    EXPECT_TRUE(shell.Boxes.isEmpty()) << "not the main window's box with the program's title";
}

TEST(ReportModuleRun, AFileThatCannotBeWrittenIsAnErrorAndIsNotOpened)
{
    QTemporaryDir folder;
    TRunTestModule test;
    // The folder "missing" is never made, so the file cannot be created there, although the name
    // itself is accepted without a question.
    test.Host.Names = {folder.filePath(S("missing/calls.htm"))};
    test.Module.WriteXMLExport(test.Output("Simple HTML file"), test.LogReport(), test.Callback(), 0);
    ASSERT_EQ(test.Host.Errors.size(), 1);
    EXPECT_TRUE(test.Host.Errors.first().contains(S("calls.htm")));
    EXPECT_TRUE(test.Host.Opened.isEmpty());
    EXPECT_EQ(test.Host.Busy, 0);
}

// The window's filter and sort keys reach the cursor of each section.
TEST(ReportModuleRun, TheWindowsFilterChoosesTheRows)
{
    QTemporaryDir folder;
    TRunTestModule test;
    const QString path = folder.filePath(S("calls.csv"));
    test.Host.Names = {path};
    int sectionCalls = 0;
    const ReportCallback callback = [&](const void *report, ReportSectionId section, TReportSource &source) {
        source.Phone = &test.Phone;
        // The callback is also called with a null report, when just the phone is wanted. The
        // filter belongs to a section, so it is set, and counted, for calls that name a report.
        if (report) {
            ++sectionCalls;
            EXPECT_EQ(section, rsCallLog);
            // The filter gets its items untyped. In the call log section they are log events,
            // which is what makes this cast right; another section would need another type.
            source.Filter = [](const void *item) { return static_cast<const TLogEventRecord *>(item)->EventId == 2; };
        }
    };
    test.Module.WriteXMLExport(test.Output("CSV file"), test.LogReport(), callback, 0);
    EXPECT_EQ(sectionCalls, 1);
    // Both events carry this number, so finding it once means that one row was written and event 1
    // was left out.
    EXPECT_EQ(ReadFile(path).count("+4912345"), 1);
}

TEST(ReportModuleRun, AFaultWhilePreparingEndsTheBusyPhaseAndDetaches)
{
    TRunTestModule test;
    // Throws at the call that names a report and not at the first one, so the fault comes when the
    // busy phase has begun and there is something to undo.
    const ReportCallback failing = [&test](const void *report, ReportSectionId, TReportSource &source) {
        source.Phone = &test.Phone;
        if (report)
            throw std::runtime_error("window gone");
    };
    // The exception must still reach the caller: the module cleans up after itself but does not
    // swallow the fault.
    EXPECT_THROW(test.Module.PrepareReports(test.Output("PDF file"), test.LogReport(), failing), std::runtime_error);
    EXPECT_EQ(test.Host.Busy, 0);
    EXPECT_EQ(test.Host.BusyPhases, 1);
    EXPECT_FALSE(test.Host.WaitShown);
    EXPECT_EQ(test.Host.Waits, QStringList{S("Preapring report. Please wait...")});
    EXPECT_EQ(test.Cursors.FindBySection(1)->DataObject(), nullptr);
}

TEST(ReportModuleRun, PreparingFillsTheDatasetsAndRendersEachReport)
{
    TRunTestModule test;
    QStringList rendered;
    QStringList fields;
    // Takes the place of the drawing. The field names are read inside the hook because the dataset
    // has to be filled by the time a report is rendered, not merely after PrepareReports returns.
    test.Module.RenderReport = [&](const T_FastReport &report) {
        rendered.append(report.Caption);
        fields = test.Module.Datasets.at(0).FieldNames;
    };
    test.Module.PrepareReports(test.Output("PDF file"), test.LogReport(), test.Callback());
    EXPECT_EQ(rendered, QStringList{S("Log records")});
    QStringList cursorFields;
    test.Cursors.FindBySection(1)->GetFieldNames(cursorFields);
    EXPECT_EQ(fields, cursorFields);
    // Two empty lists would compare equal above, so the list must also be shown to hold something.
    EXPECT_FALSE(fields.isEmpty());
}

TEST(ReportDataset, PriorAfterNextReturnsAndASectionWithoutCursorIsAtItsEnd)
{
    TRunTestModule test;
    // No module run attaches the phone here, so the test does it by hand; BuildList needs it to
    // find the events.
    test.Cursors.SetMobileAll(&test.Phone);
    // Declared after the fixture, so it runs before the fixture's phone is destroyed and no cursor
    // keeps a pointer to it.
    const auto detach = qScopeGuard([&test] { test.Cursors.SetMobileAll(nullptr); });
    test.Cursors.FindBySection(1)->BuildList({});
    TReportDataset log(1, test.Cursors);
    log.DS_First();
    EXPECT_EQ(log.DS_GetValue(S("Entry")), QVariant(1));
    log.DS_Next();
    EXPECT_EQ(log.DS_GetValue(S("Entry")), QVariant(2));
    log.DS_Prior();
    EXPECT_EQ(log.DS_GetValue(S("Entry")), QVariant(1));
    EXPECT_FALSE(log.DS_CheckEOF());

    TFastExportersList none;
    TReportDataset empty(1, none);
    // With no cursor registered for section 1 the dataset is at its end at once, so a loop over
    // its rows runs zero times.
    EXPECT_TRUE(empty.DS_CheckEOF());
    // The value is an empty string and not an invalid QVariant; the two do not compare equal.
    EXPECT_EQ(empty.DS_GetValue(S("Entry")), QVariant(QString()));
}

// A window's menu entry, clicked: the file is written and opened once, and
// the busy phase is over.
TEST(ReportModuleRun, TheMenusXmlEntryWritesAndOpensTheFile)
{
    QTemporaryDir folder;
    TRunTestModule test;
    const QString path = folder.filePath(S("log.xml"));
    test.Host.Names = {path};
    QMenu menu;
    test.Module.BuildExportMenu(&menu, {rsCallLog}, 3, ExportMenuModes, test.Callback());
    QAction *xml = nullptr;
    for (QAction *item : GetFastMenuItems(&menu)) {
        // Compared by its beginning, as the menu text may go on after the output's title.
        if (item->text().startsWith(S("XML file")))
            xml = item;
    }
    ASSERT_NE(xml, nullptr);
    // Triggering a disabled action does nothing, so without this check the failure would show up
    // later as a missing file.
    ASSERT_TRUE(xml->isEnabled());
    xml->trigger();
    EXPECT_TRUE(ReadFile(path).contains("<Section Title=\"Log records\" ID=\"1\">"));
    EXPECT_EQ(test.OpenedUrls.size(), 1);
    EXPECT_EQ(test.Host.Busy, 0);
}

TEST(ReportModuleRun, TheDesktopOpensOnlyReportOutputFiles)
{
    QTemporaryDir folder;
    QList<QUrl> opened;
    SetURLOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // The opener captures a local list by reference. The guard is declared after that list and so
    // takes the opener away before the list is destroyed.
    const auto restore = qScopeGuard([] { SetURLOpener({}); });
    const QString xml = folder.filePath(S("a.xml"));
    const QString script = folder.filePath(S("a.sh"));
    WriteFile(xml, "<a/>");
    WriteFile(script, "echo");
    EXPECT_TRUE(OpenWrittenExport(xml));
    // The three refusals each have their own cause: an extension that is no report output, a file
    // that does not exist, and a path that is not absolute.
    EXPECT_FALSE(OpenWrittenExport(script));
    EXPECT_FALSE(OpenWrittenExport(folder.filePath(S("none.csv"))));
    EXPECT_FALSE(OpenWrittenExport(S("relative.csv")));
    // One URL for four calls: a refused file must not reach the opener at all, whatever the
    // function returns.
    EXPECT_EQ(opened.size(), 1);
}

} // namespace
