// The call-log window of a phone that arrives through the simulated agent:
// reading its log, names of its contacts, calling a number and deleting
// events from the window's own controls; its "XML file" entry writing the
// read log through the report module.

#include "windows/calllog/CallsLogUnit.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/ContactsService.h"
#include "exchange/reports/FastExportSections.h"
#include "link/transport/AgentRequests.h"
#include "services/log/LogPhoneService.h"
#include "shell/DesktopHandoff.h"
#include "shell/SectionSwitch.h"
#include "shell/SharedDialogs.h"
#include "support/shell/ModalDialogs.h"
#include "support/shell/PhoneSimRig.h"
#include "shell/reports/ReportModuleUnit.h"
#include "windows/calllog/CallsLogGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// OpenLog waits for this IMEI and finds the phone by it, so it has to be the one given in
// calllog.json; otherwise the wait runs out.
const QString kCallLogSimIMEI = QStringLiteral("356789012345682");

// The report module over every section's cursor with its menu hooks on, for
// one test, and the files its entries would open kept instead of opened.
class TReportMenus
{
public:
    // The cursors are registered before the module receives them, and the hooks go in last, when
    // the module is ready to answer them. Tests create this object before OpenLog, so the hooks
    // are in place before the window appears.
    TReportMenus()
    {
        RegisterFastExporters(Cursors);
        Module.SetCursors(Cursors);
        Module.DataModuleCreate();
        // A section without a cursor counts as unsupported, as does one whose cursor declines the
        // phone.
        Module.SectionSupported = [this](int section, IPhone *phone) {
            const TCustomFastExport *cursor = Cursors.FindBySection(section);
            return cursor && cursor->IsSupported(phone);
        };
        Module.FileTypeIcon = {};
        Module.InstallMenuHooks();
        // Answering true reports the file as opened, so no outside program starts and the test can
        // count the files in Opened.
        SetURLOpener([this](const QUrl &url) {
            Opened.append(url);
            return true;
        });
    }
    ~TReportMenus()
    {
        // The opener holds a pointer to this object. It has to be taken out before the object
        // goes, or a later export would append to a destroyed list.
        SetURLOpener({});
        TReportModule::RemoveMenuHooks();
    }
    // The lambdas keep the address of the object they were made in, so a copy would still report
    // to the original.
    TReportMenus(const TReportMenus &) = delete;
    TReportMenus &operator=(const TReportMenus &) = delete;

    // Declared ahead of Module, so it is destroyed after it and the module does not outlive the
    // cursors it was given.
    TFastExportersList Cursors;
    TReportModule Module{false};
    QList<QUrl> Opened;
};

class CallsLogLinkTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        RegisterContactsService();
        RegisterLogService();
        RegisterCallsLogWindow();
        services.AskConfirmation = [](QWidget *, const QString &) { return false; };
        // Takes the place of the modal box: the text is kept in order of appearance and the preset
        // answer comes back at once, so a delete runs through without anyone clicking.
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return boxAnswer;
        };
    }

    void TearDown() override
    {
        // The call test leaves this switched off through the check box; it is put back so the
        // change does not outlast the test.
        PromptBillableEvents = true;
        PhoneSimRig::TearDown();
    }

    // The phone connected, its log read and its window shown.
    void OpenLog()
    {
        ShowMainWindow(true, false);
        // A failed ASSERT leaves only the function it stands in. After each helper that may fail,
        // the caller therefore has to ask HasFatalFailure() itself, and the tests do the same
        // after OpenLog().
        ASSERT_FALSE(HasFatalFailure());
        sim = std::make_unique<PhoneSim>(
            PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/calllog.json")));
        StartSim();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitFor([&] { return Connected(kCallLogSimIMEI); }, kArrivalMs));
        phone = phones.GetPhone(phones.IndexOfIMEI(kCallLogSimIMEI));
        ASSERT_TRUE(form->PhoneTree->FocusNode(phone->Nodes().LogNode));
        // Runs the timer's handler directly, so the switch to the focused log section does not
        // depend on the timer firing.
        form->SectionSwitcher->ChangeNodeTimerTimer();
        ASSERT_TRUE(WaitFor([] { return ActiveCallsLogForm() && ActiveCallsLogForm()->isVisible(); }, 5000));
        window = ActiveCallsLogForm();
        ASSERT_TRUE(window->aReadReport->isEnabled());
        // The rows are counted right after this, so the read has to be finished when trigger()
        // returns.
        window->aReadReport->trigger();
        ASSERT_EQ(window->Rows->rowCount(), 11);
        window->ResolveNames();
    }

    // Gives -1 when no row shows the event, which the tests use to tell that a row was removed.
    // Each row looked at must still have its event, because the result of EventAt is used
    // directly.
    int RowOfEvent(qint32 id) const
    {
        for (int row = 0; row < window->Rows->rowCount(); ++row)
            if (window->Rows->EventAt(row)->EventId == id)
                return row;
        return -1;
    }

    void Focus(qint32 id)
    {
        window->LogRecordsList->setCurrentIndex(window->Rows->index(RowOfEvent(id), 0));
        // Brings the enabled state of the actions up to date with the new current row at once; the
        // call test reads it right after focusing.
        window->UpdateActions();
    }

    // The export menu's last entry whose caption begins with `caption`.
    QAction *ExportEntry(const char *caption) const
    {
        // Stays null when no caption matches, so the tests assert on it before use. Matching only
        // the beginning lets a caption carry further text.
        QAction *entry = nullptr;
        for (QAction *item : GetFastMenuItems(window->ExportPopup)) {
            if (item->text().startsWith(QLatin1String(caption)))
                entry = item;
        }
        return entry;
    }

    // The payloads of the dial requests in the order the simulated agent received them, so both
    // the number sent and how often it was sent can be checked.
    QList<QByteArray> DialledNumbers() const
    {
        QList<QByteArray> numbers;
        for (const SimFrame &frame : sim->Requests())
            if (frame.Request() == AgentRequest::DialNumber)
                numbers << frame.payload;
        return numbers;
    }

    IPhone *phone = nullptr;
    TCallsLogForm *window = nullptr;
    QStringList boxes;
    // Yes lets DeleteSelected pass its question. The same answer is given to the report boxes,
    // where only the text is of interest.
    int boxAnswer = QMessageBox::Yes;
};

} // namespace

TEST_F(CallsLogLinkTest, TheReadLogShowsTheContactsNames)
{
    OpenLog();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(phone->Service<IContactsService>()->ReadFromPhone(0, false, {}), 0);
    // Selecting the log node again takes the contacts just read.
    window->UpdateForm();
    window->PhoneDataChanged();
    // OpenLog resolved the names before any contacts had been read, so it has to be done again now
    // that they are there.
    window->ResolveNames();
    window->SetShowNames(true);
    EXPECT_EQ(window->Rows->index(RowOfEvent(1), lcNumber).data().toString(), QStringLiteral("Walsh Nora"));
    // A blank among the last seven characters: no key, no name.
    EXPECT_EQ(window->Rows->index(RowOfEvent(2), lcNumber).data().toString(), QStringLiteral("07700 900123"));
    // With names on, only the number column changes to the contact; the description keeps the
    // event's own text.
    EXPECT_EQ(window->Rows->index(RowOfEvent(4), lcNumber).data().toString(), QStringLiteral("Okafor Daniel"));
    EXPECT_EQ(window->Rows->index(RowOfEvent(4), lcDescription).data().toString(), QStringLiteral("Running late"));
}

TEST_F(CallsLogLinkTest, ACallAsksOnceAndReachesThePhone)
{
    OpenLog();
    ASSERT_FALSE(HasFatalFailure());
    // Event 3 comes first to show that the action is really off for a number with dashes, and that
    // moving to event 1 turns it on again.
    Focus(3);
    EXPECT_FALSE(window->aMakeCall->isEnabled()) << "dashes are not dialled";
    Focus(1);
    ASSERT_TRUE(window->aMakeCall->isEnabled());
    PromptBillableEvents = true;
    QString asked;
    // trigger() does not return while the modal prompt is open, so the answer must be queued
    // beforehand. The prompt's own event loop then runs it and finds the prompt as the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<TWMessageForm *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->Message->text();
        // Unticking the box and accepting is what switches PromptBillableEvents off; the call
        // itself still goes out.
        box->CheckBox->setChecked(false);
        box->DefaultButton->click();
    });
    window->aMakeCall->trigger();
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Zandrel will now dial a phone number.")));
    EXPECT_FALSE(PromptBillableEvents);
    EXPECT_EQ(DialledNumbers(), QList<QByteArray>({"+447700900123"}));

    // The prompt is off now: the next call goes at once.
    Focus(9);
    window->aMakeCall->trigger();
    // One request from each call. Nothing is queued to answer a prompt this time, so a second
    // prompt would have kept trigger() from returning.
    EXPECT_EQ(DialledNumbers().size(), 2);
}

TEST_F(CallsLogLinkTest, DeleteKeepsTheRowDrawnAsDeletedAndShiftDeleteRemovesIt)
{
    OpenLog();
    ASSERT_FALSE(HasFatalFailure());
    // Opening the log may leave a row selected. Clearing first and then adding rows makes sure
    // that the deletion gets just the events named here.
    window->LogRecordsList->clearSelection();
    Focus(5);
    window->LogRecordsList->selectionModel()->select(window->Rows->index(RowOfEvent(5), 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->DeleteSelected(false);
    EXPECT_EQ(boxes.value(0), QStringLiteral("Delete selected event(s)?"));
    ASSERT_GE(RowOfEvent(5), 0);
    EXPECT_TRUE(window->Rows->EventAt(RowOfEvent(5))->NotOnPhone);
    // Painting into a pixmap makes the grid draw the row in its deleted state; the picture is not
    // compared.
    window->grab();

    // The row is still selected from the first delete, so this acts on the event already marked as
    // gone and takes it out of the grid and the cache.
    window->DeleteSelected(true);
    EXPECT_EQ(RowOfEvent(5), -1);
    EXPECT_EQ(PhoneLog(*phone)->IndexOfId(5), -1);
}

TEST_F(CallsLogLinkTest, ADeleteThePhoneRefusesIsToldAndTheEventStays)
{
    OpenLog();
    ASSERT_FALSE(HasFatalFailure());
    window->LogRecordsList->clearSelection();
    for (const qint32 id : {5, 6})
        window->LogRecordsList->selectionModel()->select(window->Rows->index(RowOfEvent(id), 0),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The phone refuses the first of the two.
    sim->RefuseRequest(AgentRequest::DeleteLogEvent, QByteArray(2, '\0'));

    window->DeleteSelected(false);

    // The whole list is compared, so a further box, or the report coming before the question,
    // would fail as well.
    EXPECT_EQ(boxes, QStringList({QStringLiteral("Delete selected event(s)?"),
                                  QStringLiteral("1 of 2 events could not be deleted from the phone; they stay in "
                                                 "the log.")}));
    // The first delete sent need not be that of the first row selected. The test therefore asks
    // the phone which of the two events it still holds, and checks the mark on that row.
    QList<qint32> onPhone;
    for (const auto &event : sim->Phone().logs.events)
        if (event.id == 5 || event.id == 6)
            onPhone << qint32(event.id);
    ASSERT_EQ(onPhone.size(), 1);
    // The row of the refused event shows it as the phone still holds it.
    ASSERT_GE(RowOfEvent(onPhone.constFirst()), 0);
    EXPECT_FALSE(window->Rows->EventAt(RowOfEvent(onPhone.constFirst()))->NotOnPhone);
}

// The line goes with the answer to the second of three deletes: the phone did
// delete that event, so it is told as maybe deleted, and the third, never
// sent, as not deleted; none of them as refused.
TEST_F(CallsLogLinkTest, ADeleteWhoseAnswerTheLostLinkTookStopsThereAndSaysItMayBeDone)
{
    OpenLog();
    ASSERT_FALSE(HasFatalFailure());
    window->LogRecordsList->clearSelection();
    for (const qint32 id : {5, 6, 7})
        window->LogRecordsList->selectionModel()->select(window->Rows->index(RowOfEvent(id), 0),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Counts the delete requests: the first is answered, the second is carried out but its answer
    // is lost.
    sim->DropReplyAt(AgentRequest::DeleteLogEvent, 2);

    window->DeleteSelected(false);

    // Of the three events, the answered one is not mentioned, the one with the lost answer is told
    // as possibly deleted, and only the unsent one makes up the "1 of 3".
    EXPECT_EQ(boxes, QStringList({QStringLiteral("Delete selected event(s)?"),
                                  QStringLiteral("Connection lost. The phone may have deleted one event before its "
                                                 "answer was lost; read the log again once the phone is connected.\n"
                                                 "1 of 3 events were not deleted from the phone; they stay in the "
                                                 "log.")}));
    // Two requests for three events show that the deletion stopped at the lost link and did not
    // try the third.
    EXPECT_EQ(RequestsOf(AgentRequest::DeleteLogEvent), 2);
    int shownGone = 0;
    for (const qint32 id : {5, 6, 7}) {
        ASSERT_GE(RowOfEvent(id), 0) << id;
        // All three rows must still be there. The event whose answer was lost is not marked,
        // although the phone has deleted it, because the window has no confirmation.
        shownGone += window->Rows->EventAt(RowOfEvent(id))->NotOnPhone ? 1 : 0;
    }
    EXPECT_EQ(shownGone, 1) << "only the delete the phone answered is shown as done";
}

TEST_F(CallsLogLinkTest, TheDeleteQuestionIsCaptionedWarning)
{
    OpenLog();
    ASSERT_FALSE(HasFatalFailure());
    window->LogRecordsList->clearSelection();
    Focus(5);
    window->LogRecordsList->selectionModel()->select(window->Rows->index(RowOfEvent(5), 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Without the replacement the real message box appears, and only that one has a caption to
    // check.
    services.MessageBox = nullptr;
    QString caption;
    QString text;
    // Has to be set up before DeleteSelected, which stays inside the box until a button is
    // clicked.
    OnModal([&](QDialog &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        // Answering No also covers the declined question: the row stays and its event is not
        // marked.
        box->button(QMessageBox::No)->click();
    });

    window->DeleteSelected(false);

    EXPECT_EQ(caption, QStringLiteral("Warning"));
    EXPECT_EQ(text, QStringLiteral("Delete selected event(s)?"));
    ASSERT_GE(RowOfEvent(5), 0);
    EXPECT_FALSE(window->Rows->EventAt(RowOfEvent(5))->NotOnPhone);
}

TEST_F(CallsLogLinkTest, TheXmlEntryWritesTheReadLogAndOpensItOnce)
{
    TReportMenus menus;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calls.xml"));
    // The save dialog is replaced by a fixed answer, so the export goes straight to the temporary
    // folder.
    services.FileDialog = [&path](QWidget *, const TFileDialogSetup &) { return QStringList{path}; };
    OpenLog();
    ASSERT_FALSE(HasFatalFailure());

    QAction *xml = ExportEntry("XML file");
    ASSERT_NE(xml, nullptr);
    ASSERT_TRUE(xml->isEnabled());
    xml->trigger();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // One record for each row of the grid. The two leading blanks belong to the search text, so
    // the indentation of the file matters here.
    EXPECT_EQ(bytes.count("  <Record>"), window->Rows->rowCount());
    // Reading through to the end is what brings out any error in the markup; hasError() only knows
    // about the part already read.
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Comparing the whole list proves that the file was opened exactly once. The canonical path is
    // used because the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(menus.Opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath())});
    // Once the export is over, the main window must no longer count as busy and the cursor must
    // have let go of the data it was reading.
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(menus.Cursors.FindBySection(rsCallLog)->DataObject(), nullptr);
}

TEST_F(CallsLogLinkTest, EachPageOutputEntryWritesTheReadLogAndOpensItOnce)
{
    TReportMenus menus;
    QTemporaryDir folder;
    QString answer;
    // The answer is captured by reference, so each case can set its own before triggering the
    // entry.
    services.FileDialog = [&answer](QWidget *, const TFileDialogSetup &) { return QStringList{answer}; };
    OpenLog();
    ASSERT_FALSE(HasFatalFailure());

    // Entry is the beginning of the menu caption, Written the file name expected in the folder,
    // and Starts the bytes the file must begin with. An empty Starts fits any content, so the text
    // file is only checked for not being empty.
    struct TPageOutputCase
    {
        const char *Entry;
        const char *Written;
        const char *Starts;
    };
    // The log's Greek and Cyrillic names need the sheet form with 16-bit
    // text, a workbook inside a compound document.
    for (const TPageOutputCase &c : {TPageOutputCase{"Microsoft Excel file", "calls.xls", "\xd0\xcf\x11\xe0"},
                                     TPageOutputCase{"RTF file", "calls.rtf", "{\\rtf1"},
                                     TPageOutputCase{"Image file", "calls.jpg", "\xff\xd8"},
                                     TPageOutputCase{"Text file", "calls.txt", ""},
                                     TPageOutputCase{"HTML file", "calls.html", "<!DOCTYPE html>"}}) {
        SCOPED_TRACE(c.Entry);
        // The name is given without an extension and the export has to add the one of its format:
        // "calls" becomes "calls.xls" for the first entry and "calls.rtf" for the second.
        answer = folder.filePath(QStringLiteral("calls"));
        // Drops the file opened by the case before, so the list compared below holds this case's
        // file alone.
        menus.Opened.clear();
        QAction *entry = ExportEntry(c.Entry);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();

        const QString path = folder.filePath(QString::fromLatin1(c.Written));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.startsWith(c.Starts));
        EXPECT_EQ(menus.Opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath())});
        EXPECT_EQ(form->BusyCount(), 0);
    }
    EXPECT_EQ(menus.Cursors.FindBySection(rsCallLog)->DataObject(), nullptr);
}

TEST_F(CallsLogLinkTest, AtASmallScreensSizeEveryColumnShowsWithoutSidewaysScrolling)
{
    OpenLog();
    ASSERT_FALSE(HasFatalFailure());
    form->resize(1024, 768);
    // Handling the resize can post further layout events, so a second round lets the column widths
    // settle before they are measured.
    QApplication::processEvents();
    QApplication::processEvents();
    QTreeView *grid = window->LogRecordsList;
    QHeaderView *header = grid->header();
    // The check of the right edge below stands for all columns only if the duration is the last
    // one as displayed, wherever it is in the model.
    ASSERT_EQ(header->logicalIndex(header->count() - 1), int(lcDuration));
    // A hidden section has no width and would pass the width check without being seen.
    ASSERT_FALSE(header->isSectionHidden(lcDuration));
    EXPECT_LE(header->sectionViewportPosition(lcDuration) + header->sectionSize(lcDuration), grid->viewport()->width());
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    // The durations show whole; the description keeps at least its caption.
    for (int row = 0; row < window->Rows->rowCount(); ++row) {
        const QString text = window->Rows->index(row, lcDuration).data().toString();
        // The text needs 9 pixels besides its own width: a duration 40 pixels wide asks for a
        // section of at least 49.
        EXPECT_LE(8 + 1 + grid->fontMetrics().horizontalAdvance(text), header->sectionSize(lcDuration)) << row;
    }
    EXPECT_GE(header->sectionSize(lcDescription), header->sectionSizeHint(lcDescription));
}
