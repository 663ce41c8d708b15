/*
 * Drives the main window's progress callbacks by hand, as a read or a write would call them, and
 * checks the progress window, the message boxes and the flags handed back. A start creates the
 * shared WaitForm2 and sets its heading, progress reports fill its bars and lines and return its
 * Cancelled flag as the stop, an error turns the user's answer into an action, and a finish tells
 * the result. The window is global, so the fixture frees it before and after a test. The last
 * tests delete the window, or the form, under callbacks still held.
 */
#include "shell/Main.h"

#include "contacts/ContactsProgressTexts.h"
#include "contacts/phone/n7650pbk.h"
#include "link/core/TraceLog.h"
#include "services/applications/ApplicationsReadStep.h"
#include "services/calendar/CalendarProgressTexts.h"
#include "services/calendar/phone/n7650agn.h"
#include "services/log/LogReadStep.h"
#include "services/messages/MessagesReadStep.h"
#include "services/profiles/ProfilesProgressTexts.h"
#include "shell/controls/Wait2.h"
#include "shell/controls/WaitAnim.h"
#include "support/shell/ModalDialogs.h"
#include "support/shell/ShellFakes.h"
#include "support/widgets/FormControl.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Which service a case is about. The phonebook's callbacks come from the form and the others' from
// its progress object; the helpers below hide that difference.
enum TFamily { Phonebook, ToDo, Profiles, Calendar };

// Each service's own texts.
const IEntryTexts &TextsOf(TFamily family)
{
    switch (family) {
    case ToDo: return ToDoEntryTexts();
    case Profiles: return ProfileEntryTexts();
    case Calendar: return CalendarEntryTexts();
    default: return PhonebookEntryTexts();
    }
}

class MainProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearProgramSettings();
        shell.Services.MessageBox = [this](QWidget *, int icon, const QString &text, int buttons) {
            Boxes.append(text);
            LastIcon = icon;
            LastButtons = buttons;
            return Answer;
        };
        // The window is global, so one left by an earlier test would make it look as if this test
        // had opened it.
        FreeWaitForm();
    }
    void TearDown() override { FreeWaitForm(); }

    // The progress window's bars and lines by their names in its form.
    static QProgressBar *Bar(const char *name) { return FormControl<QProgressBar>(*WaitForm2, name); }
    // Both helpers dereference WaitForm2, so the window has to exist when they are called.
    static QLabel *Line(const char *name) { return FormControl<QLabel>(*WaitForm2, name); }

    void Start(TFamily family, IPhone *sender, int memory, int operation, bool &goOn)
    {
        if (family == Phonebook)
            form.EntryCallbacks(PhonebookEntryTexts()).OnStart(sender, memory, operation, goOn);
        else
            Entry(family).OnStart(sender, memory, operation, goOn);
    }
    void Finish(TFamily family, IPhone *sender, int operation, qint32 result)
    {
        if (family == Phonebook)
            form.EntryCallbacks(PhonebookEntryTexts()).OnFinish(sender, 0, operation, result);
        else
            Entry(family).OnFinish(sender, 0, operation, result);
    }
    // The action is a copy that the callback may change. It starts with the caller's value, so an
    // answer that sets nothing hands that value back.
    qint32 EntryError(TFamily family, int operation, qint32 entry, qint32 action)
    {
        if (family == Phonebook)
            form.EntryCallbacks(PhonebookEntryTexts()).OnError(&phone, 0, operation, entry, action);
        else
            Entry(family).OnError(&phone, 0, operation, entry, action);
        return action;
    }
    TPhoneCallbacks Entry(TFamily family) { return form.Progress().EntryCallbacks(TextsOf(family)); }

    TFakeShell shell;
    TMainForm form{shell.Services};
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    QStringList Boxes;
    int LastIcon = 0;
    int LastButtons = 0;
    int Answer = QMessageBox::NoButton;
};

} // namespace

// A phone session that is not connected is refused by setting goOn to false, and no window opens.
// A missing sender or a device marked WinCE opens none either, but goOn stays true and the
// operation may go on.
TEST_F(MainProgressTest, StartShowsTheOperationOnlyForAConnectedPhone)
{
    TFakePhone &mobileDevice = shell.Phones.Add(QStringLiteral("350000000000002"));
    mobileDevice.WinCE = true;
    const struct
    {
        TFamily family;
        IPhone *sender;
        bool connected;
        // For the phonebook 0 is the phone's memory, and 1 and 2 are both shown as the SIM card.
        // The calendar's heading names no memory.
        int memory;
        int operation;
        bool goOn; // as the callback leaves it, from true
        const char *text; // nullptr: no progress window
    } cases[] = {
        {Phonebook, &phone, true, 0, pbOpRead, true, "Reading phonebook (Phone memory)..."},
        {Phonebook, &phone, true, 1, pbOpWrite, true, "Writing phonebook (SIM card)..."},
        {Phonebook, &phone, true, 2, pbOpDelete, true, "Deleting from phonebook (SIM card)..."},
        {ToDo, &phone, true, 0, pbOpWrite, true, "Writing to-do list (Phone memory)..."},
        {ToDo, &phone, true, 1, pbOpDelete, true, "Deleting from to-do list ()..."},
        {Profiles, &phone, true, 0, pbOpRead, true, "Reading profiles (Phone memory)..."},
        {Profiles, &phone, true, 0, pbOpDelete, true, "Deleting from profiles (Phone memory)..."},
        {Calendar, &phone, true, 0, pbOpRead, true, "Reading calendar events."},
        {Calendar, &phone, true, 0, pbOpWrite, true, "Writing calendar events."},
        {Phonebook, &phone, false, 0, pbOpRead, false, nullptr},
        {ToDo, &phone, false, 0, pbOpRead, false, nullptr},
        {Profiles, &phone, false, 0, pbOpRead, false, nullptr},
        // Only the phone sessions report here; the others are let through.
        {Phonebook, nullptr, true, 0, pbOpRead, true, nullptr},
        {Profiles, &mobileDevice, false, 0, pbOpRead, true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no window");
        FreeWaitForm();
        phone.Connected = c.connected;
        bool goOn = true;
        Start(c.family, c.sender, c.memory, c.operation, goOn);
        EXPECT_EQ(goOn, c.goOn);
        if (!c.text) {
            EXPECT_FALSE(WaitForm2);
            continue;
        }
        ASSERT_TRUE(WaitForm2);
        EXPECT_EQ(WaitForm2->OperationText, QString::fromUtf8(c.text));
        EXPECT_EQ(WaitForm2->GetFullText(), QString::fromUtf8(c.text));
        // Before the first report the total is not known, so the bar begins at 0 of 100, with the
        // second bar and the log switched off.
        EXPECT_EQ(Bar("pbFull")->minimum(), 0);
        EXPECT_EQ(Bar("pbFull")->maximum(), 100);
        EXPECT_EQ(Bar("pbFull")->value(), 0);
        EXPECT_FALSE(WaitForm2->ShowCurrent);
        EXPECT_FALSE(WaitForm2->ShowLog);
    }
}

// Starts an operation, reports one entry and compares the window with the report. The total
// becomes the bar's maximum and the position its value: entry 150 of 200 gives 150 on a bar up to
// 200.
TEST_F(MainProgressTest, ProgressShowsTheEntryUnderTheOperationAndHandsBackTheStop)
{
    const struct
    {
        TFamily family;
        int operation;
        // A position of -1, as in the first profile case, is shown as 0 in the line and on the
        // bar.
        qint32 total, position, count;
        bool cancelled;
        const char *line;
        int shownPosition;
    } cases[] = {
        {Phonebook, pbOpRead, 10, 3, 2, false, "Processing entry 3 of 10. Added: 2", 3},
        {Phonebook, pbOpWrite, 200, 150, 149, true, "Processing entry 150 of 200. Added: 149", 150},
        {Phonebook, pbOpDelete, 10, 4, 3, false, "Deleting entry 4 of 10", 4},
        {Profiles, pbOpRead, 5, -1, 0, false, "Reading profile 0 of 5. Read: 0", 0},
        {Profiles, pbOpWrite, 5, 2, 1, true, "Writing profile 2 of 5. Written: 1", 2},
        {Profiles, pbOpDelete, 5, 2, 1, false, "Processing entry 2 of 5. Added: 1", 2},
        {ToDo, pbOpRead, 8, 5, 4, true, "Processing entry 5 of 8. Added: 4", 5},
        {Calendar, pbOpRead, 40, 7, 6, false, "Processing: 7   Added: 6   Total: 40", 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // From false, so the start has to set it to true for this phone. The window of the case
        // before is still there when the next one starts.
        bool goOn = false;
        Start(c.family, &phone, 0, c.operation, goOn);
        ASSERT_TRUE(goOn);
        ASSERT_TRUE(WaitForm2);
        const QString heading = WaitForm2->OperationText;
        WaitForm2->Cancelled = c.cancelled;
        // Set to the opposite of what is expected, so a callback that leaves the flag alone fails.
        bool stop = !c.cancelled;
        if (c.family == Phonebook)
            form.EntryCallbacks(PhonebookEntryTexts()).OnProgress(&phone, 0, c.operation, c.total, c.position, c.count, stop);
        else
            Entry(c.family).OnProgress(&phone, 0, c.operation, c.total, c.position, c.count, stop);
        ASSERT_TRUE(WaitForm2);
        // The calendar's line follows its heading on the same line.
        EXPECT_EQ(WaitForm2->GetFullText(),
                  heading + (c.family == Calendar ? u' ' : u'\n') + QString::fromUtf8(c.line));
        EXPECT_EQ(Bar("pbFull")->maximum(), c.total);
        EXPECT_EQ(Bar("pbFull")->value(), c.shownPosition);
        EXPECT_EQ(stop, c.cancelled);
    }
}

// A read reports every entry; the window may skip lines in between, but the
// first and the last entry show and every call hands the stop back.
TEST_F(MainProgressTest, ABurstOfEntriesShowsItsEndsAndHandsBackEveryStop)
{
    bool goOn = false;
    Start(Phonebook, &phone, 0, pbOpRead, goOn);
    ASSERT_TRUE(goOn);
    ASSERT_TRUE(WaitForm2);
    const QString heading = WaitForm2->OperationText;
    const TPBCallbacks callbacks = form.EntryCallbacks(PhonebookEntryTexts());
    bool stop = false;
    callbacks.OnProgress(&phone, 0, pbOpRead, 5000, 1, 0, stop);
    EXPECT_EQ(WaitForm2->GetFullText(), heading + u'\n' + QStringLiteral("Processing entry 1 of 5000. Added: 0"));
    // Positions 2 to 3999 must leave the stop false. At 4000 the window is cancelled, that same
    // call hands back true, and the loop ends there although 999 entries would follow in the
    // range. The text is not compared here, since lines may be skipped.
    for (qint32 position = 2; position < 5000 && !stop; ++position) {
        if (position == 4000)
            WaitForm2->Cancelled = true;
        callbacks.OnProgress(&phone, 0, pbOpRead, 5000, position, position - 1, stop);
        EXPECT_EQ(stop, position >= 4000) << position;
    }
    EXPECT_TRUE(stop);
    // The cancel is taken back while stop is still true, so the last call has to write false over
    // it: the flag follows the window in both directions.
    WaitForm2->Cancelled = false;
    callbacks.OnProgress(&phone, 0, pbOpRead, 5000, 5000, 4999, stop);
    EXPECT_FALSE(stop);
    EXPECT_EQ(WaitForm2->GetFullText(), heading + u'\n' + QStringLiteral("Processing entry 5000 of 5000. Added: 4999"));
    EXPECT_EQ(Bar("pbFull")->value(), 5000);
}

TEST_F(MainProgressTest, EntryErrorAsksAbortRetryIgnore)
{
    const struct
    {
        TFamily family;
        int operation;
        int answer;
        // The action goes in as 7. A button the box does not offer, such as Yes, leaves it at 7,
        // while the three offered and a closed box replace it.
        qint32 action; // from 7
        const char *text;
    } cases[] = {
        {Phonebook, pbOpRead, QMessageBox::Abort, pbActionAbort, "Error reading phonebook entry #4"},
        {Phonebook, pbOpWrite, QMessageBox::Retry, pbActionRetry, "Error writing phonebook entry #4"},
        {Phonebook, pbOpDelete, QMessageBox::Ignore, pbActionIgnore, "Error deleting from phonebook (entry 4)"},
        // Closing the box must not mean Retry: a dead link would ask for ever.
        {ToDo, pbOpRead, QMessageBox::NoButton, pbActionAbort, "Error reading to-do entry #4"},
        {ToDo, pbOpWrite, QMessageBox::Ignore, pbActionIgnore, "Error writing to-do entry #4"},
        {ToDo, pbOpDelete, QMessageBox::Yes, 7, "Error deleting from to-do list (entry 4)"},
        {Profiles, pbOpRead, QMessageBox::Retry, pbActionRetry, "Error reading Profile #4"},
        {Profiles, pbOpWrite, QMessageBox::NoButton, pbActionAbort, "Error writing Profile #4"},
        {Profiles, pbOpDelete, QMessageBox::Abort, pbActionAbort, "Error deleting from Profiles (entry 4)"},
        {Calendar, pbOpRead, QMessageBox::Ignore, pbActionIgnore, "Error reading Calendar entry #4"},
        {Calendar, pbOpDelete, QMessageBox::NoButton, pbActionAbort, "Error deleting from Calendar (entry 4)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Boxes.clear();
        Answer = c.answer;
        EXPECT_EQ(EntryError(c.family, c.operation, 4, 7), c.action);
        EXPECT_EQ(Boxes, QStringList{QString::fromUtf8(c.text)});
        EXPECT_EQ(LastButtons, int(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore));
    }
}

// The text depends on the service and the operation as well as on the result. A result with an
// empty text raises no error and leaves no message behind.
TEST_F(MainProgressTest, FinishShowsAndKeepsTheResultsMessage)
{
    const QString checking = QStringLiteral("The program is checking connection. Please repeat later.");
    const struct
    {
        TFamily family;
        // False passes a null sender. The to-do read then says just that it cannot read now,
        // without the reason it gives when the phone is known.
        bool withSender;
        int operation;
        // Plain numbers differ by service and operation: -8 after a phonebook read tells nothing,
        // while -14 after a to-do write is shown with the phone's own error number.
        qint32 result;
        QString text; // empty: no box
    } cases[] = {
        {Phonebook, true, pbOpRead, pbReadContactsListError, QStringLiteral("Error reading contacts list")},
        {Phonebook, true, pbOpRead, pbNotNow, QStringLiteral("Can't read phonebook now")},
        {Phonebook, true, pbOpWrite, pbNotNow, QStringLiteral("Can't write phonebook now")},
        {Phonebook, true, pbOpDelete, pbNotNow, QStringLiteral("Can't delete from phonebook now")},
        {Phonebook, true, pbOpRead, 0, QString()},
        {Phonebook, true, pbOpRead, -8, QString()},
        {ToDo, true, pbOpRead, pbNotNow, QStringLiteral("Can't read to-do list now: ") + checking},
        {ToDo, false, pbOpRead, pbNotNow, QStringLiteral("Can't read to-do list now")},
        {ToDo, true, pbOpDelete, pbNotNow, QStringLiteral("Can't delete from to-do list now: ") + checking},
        {ToDo, true, pbOpRead, pbMemoryParametersError, QStringLiteral("Can't read to-do list memory parameters")},
        {ToDo, true, pbOpRead, pbInterrupted, QStringLiteral("Process was interrupted by user")},
        {ToDo, true, pbOpRead, pbReadContactsListError, QString()},
        // A write the phone refused names the phone's error.
        {ToDo, true, pbOpWrite, -14, QStringLiteral("In use (phone error -14)")},
        {Profiles, true, pbOpWrite, pbNotNow, QStringLiteral("Can't write Profiles now: ") + checking},
        {Profiles, true, pbOpRead, pbMemoryParametersError, QStringLiteral("Can't read Profiles memory parameters")},
        {Profiles, true, pbOpRead, pbCheckingConnection, checking},
        {Profiles, false, pbOpRead, pbAccessError, QStringLiteral("Error accessing entry")},
        {Profiles, true, pbOpRead, 0, QString()},
        {Calendar, true, pbOpRead, pbNoMemory, QStringLiteral("No memory available")},
        {Calendar, true, pbOpWrite, pbNotNow, QStringLiteral("Can't write calendar now")},
        {Calendar, true, pbOpRead, pbMemoryParametersError, QStringLiteral("Can't read calendar memory parameters")},
        {Calendar, true, pbOpRead, pbInterrupted, QStringLiteral("Process was interrupted by user")},
        {Calendar, true, pbOpRead, clLastEntryUnreadable, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        SCOPED_TRACE(c.text.toStdString());
        shell.Errors.clear();
        // A leftover text, so that a finish without a message has to clear it and not merely leave
        // it.
        form.LastErrorText = QStringLiteral("from before");
        Finish(c.family, c.withSender ? &phone : nullptr, c.operation, c.result);
        EXPECT_EQ(form.LastErrorText, c.text);
        EXPECT_EQ(shell.Errors, c.text.isEmpty() ? QStringList() : QStringList{c.text});
    }
}

// Contacts the phone did not give whole are told after a read that went
// well: a warning, not an error; with a failure, the failure's error.
TEST_F(MainProgressTest, FinishTellsContactsReadInPartAsAWarning)
{
    // Attached to the phone by address, and a local of this test while the phone belongs to the
    // fixture; hence the clear at the end, before the book is gone.
    T7650Phonebook book;
    book.ContactsReadInPart = 2;
    phone.MoreServices.append(&book);
    const QString notice = QStringLiteral("2 contact(s) could not be read whole from the phone. They are read again "
                                          "at the next read.");
    const struct
    {
        // With result 0 the notice stands alone in a warning box. With pbNotNow it follows the
        // failure's text on a new line, goes to the errors, and no box is shown.
        qint32 result;
        QString text;
        bool warning; // else an error
    } cases[] = {
        {0, notice, true},
        {pbNotNow, QStringLiteral("Can't read phonebook now.\n") + notice, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        shell.Errors.clear();
        Boxes.clear();
        LastIcon = 0;
        Finish(Phonebook, &phone, pbOpRead, c.result);
        if (c.warning) {
            EXPECT_EQ(Boxes, QStringList{c.text});
            EXPECT_EQ(LastIcon, int(QMessageBox::Warning));
            EXPECT_TRUE(shell.Errors.isEmpty()) << shell.Errors.join(u'|').toStdString();
        } else {
            EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
            EXPECT_EQ(shell.Errors, QStringList{c.text});
        }
    }
    phone.MoreServices.clear();
}

// A read that keeps a thousand contacts beside the phone's tells them in a
// box that fits the screen: the count and what to do in view, the names
// under the details.
TEST_F(MainProgressTest, AThousandContactsKeptBesideAreToldInABoxThatFitsTheScreen)
{
    T7650Phonebook book;
    // Names run from Contact 0 to Contact 999, so the last one shows whether the list got into the
    // main text.
    for (int i = 0; i < 1000; ++i)
        book.ContactsReport.Add(TCopyDone::KeptBeside, QStringLiteral("Contact %1").arg(i));
    phone.MoreServices.append(&book);
    // Without the hook a real message box opens, since its size on the screen is what is measured.
    // OnModal has to be set up before Finish, which does not return until the box is closed.
    shell.Services.MessageBox = nullptr;
    QString shown;
    QString details;
    int height = 0;
    int screenHeight = 0;
    // The box lasts only as long as Finish, so its texts and heights are copied out here and
    // checked later. The locals captured by reference are still alive then.
    OnModal([&](QDialog &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        details = box->detailedText();
        height = box->frameGeometry().height();
        screenHeight = box->screen()->availableGeometry().height();
        box->button(QMessageBox::Ok)->click();
    });
    Finish(Phonebook, &phone, pbOpRead, 0);
    phone.MoreServices.clear();

    EXPECT_TRUE(shown.contains(QStringLiteral("1000 contact(s) you changed")));
    EXPECT_TRUE(shown.contains(QStringLiteral("into the phone's copy")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Contact 999")));
    EXPECT_EQ(details.count(QStringLiteral("  Contact ")), 1000);
    // Both heights begin at 0, so the next check would hold even if no box had opened; this one
    // rules that out.
    EXPECT_GT(height, 0);
    EXPECT_LE(height, screenHeight);
}

TEST_F(MainProgressTest, FinishHidesTheWindowUnlessTheWholePhoneReadKeepsIt)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        // The first round creates the window. In the second it already exists, and the right side
        // of the condition accepts that.
        ASSERT_TRUE(CreateWaitForm() || WaitForm2);
        WaitForm2->show();
        form.KeepProgress = keep;
        Finish(ToDo, &phone, pbOpRead, 0);
        ASSERT_TRUE(WaitForm2);
        EXPECT_EQ(WaitForm2->isVisible(), keep);
    }
    form.KeepProgress = false;
}

TEST_F(MainProgressTest, LoadingPhonesGivesEachPhoneEightSteps)
{
    ASSERT_TRUE(CreateWaitForm());
    const auto progress = form.LoadPhonesProgressEvent();
    // Phone index 2 of 5 is shown counted from one, as phone 3. At eight steps a phone the bar
    // runs to 5 x 8 = 40 and stands at 2 x 8 = 16.
    progress(2, 5, QString(), QString(), 0, -1);
    EXPECT_EQ(WaitForm2->GetFullText(), QStringLiteral("Loading phone 3 of 5"));
    EXPECT_EQ(Bar("pbFull")->maximum(), 40);
    EXPECT_EQ(Bar("pbFull")->value(), 16);

    // -1 for phone and count keeps the phone of the call before, so the place reached is
    // remembered between calls. Step 3 of 8 moves the full bar to 16 + 3 = 19 and sets the second
    // bar to 3 of 8.
    progress(-1, -1, QStringLiteral("Reading contacts"), QStringLiteral("not shown"), 8, 3);
    EXPECT_EQ(Bar("pbFull")->value(), 19);
    EXPECT_EQ(Bar("pbCurrent")->maximum(), 8);
    EXPECT_EQ(Bar("pbCurrent")->value(), 3);
    EXPECT_EQ(Line("lblCurrentText")->text(), QStringLiteral("Reading contacts"));
    EXPECT_EQ(WaitForm2->GetFullText(), QStringLiteral("Loading phone 3 of 5"));
}

TEST_F(MainProgressTest, OtherServicesProgressTexts)
{
    ASSERT_TRUE(CreateWaitForm());
    IReadAllProgress &progress = form.Progress();
    const TLogReadProgress log = LogReadProgress(progress);
    const T7650AppMan::TAppProgress apps = ApplicationsReadProgress(progress);
    const TFilePartProgress appItem = ApplicationItemProgress(progress);
    const TFilePartProgress messagesInfo = MessagesInfoProgress(progress);
    const TFilePartProgress messagesRead = MessagesReadProgress(progress);
    const TFilePartProgress messagePart = MessagePartProgress(progress);
    const struct
    {
        std::function<void(bool &)> report;
        const char *full;
        const char *current;
        // The log counts from 0 and shows from 1: index 4 of 30 reads "5 of 30" while the bar
        // stands at 4. Messages are shown as given, 3 of 9, and a message part with -1 for both
        // numbers reads as part 0 of 1.
        int fullMax, fullPosition;
    } cases[] = {
        {[&](bool &stop) { log(30, 4, false, 0, stop); }, "Reading log records (5 of 30)", "", 30, 4},
        {[&](bool &stop) { apps(12, QStringLiteral("Chess"), stop); }, "Reading applications:\nChess", "", 200, 12},
        {[&](bool &stop) { messagesRead(QString(), 3, 9, 0, stop); }, "Reading messages (3 of 9)", "", 9, 3},
        {[&](bool &stop) { messagesRead(QString(), -2, -1, 2, stop); }, "Deleting messages from Deleted Items.", "",
         1, 0},
        {[&](bool &stop) { messagePart(QStringLiteral("Hi"), 1, 2, 1, stop); }, "",
         "Writing message \"Hi\", part 1 of 2", 100, 0},
        {[&](bool &stop) { messagePart(QStringLiteral("a.jpg"), -1, -1, 0, stop); }, "",
         "Reading file \"a.jpg\", part 0 of 1", 100, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.full);
        SCOPED_TRACE(c.current);
        ResetWaitForm();
        for (const bool cancelled : {false, true}) {
            WaitForm2->Cancelled = cancelled;
            bool stop = !cancelled;
            c.report(stop);
            EXPECT_EQ(stop, cancelled);
        }
        EXPECT_EQ(WaitForm2->GetFullText(), QString::fromUtf8(c.full));
        EXPECT_EQ(Line("lblCurrentText")->text(), QString::fromUtf8(c.current));
        EXPECT_EQ(Bar("pbFull")->maximum(), c.fullMax);
        EXPECT_EQ(Bar("pbFull")->value(), c.fullPosition);
    }

    // A skipped log record and an item without a position leave the stop.
    ResetWaitForm();
    // Cancelled is set and stop is false, so a report that counted would turn stop to true. The
    // skipped record and the item at position 0 do not; position 150 of 300 does, and brings up
    // the second bar.
    WaitForm2->Cancelled = true;
    bool stop = false;
    log(30, 4, false, 1, stop);
    appItem(QStringLiteral("Chess"), 0, 10, 0, stop);
    EXPECT_FALSE(stop);
    EXPECT_EQ(WaitForm2->GetFullText(), QString());
    EXPECT_FALSE(WaitForm2->ShowCurrent);
    appItem(QStringLiteral("Chess"), 150, 300, 0, stop);
    EXPECT_TRUE(stop);
    EXPECT_TRUE(WaitForm2->ShowCurrent);
    EXPECT_EQ(Bar("pbCurrent")->maximum(), 300);
    EXPECT_EQ(Bar("pbCurrent")->value(), 150);

    // The counts are added to the numbers the labels show, so these need a start value: 0 + 2 + 1
    // folders and 0 + 7 + 3 files. The folder name is replaced by the latest.
    Line("lbDirsCount")->setText(QStringLiteral("0"));
    Line("lbFilesCount")->setText(QStringLiteral("0"));
    progress.ShowFolderScan(QStringLiteral("C:\\Images"), 2, 7);
    progress.ShowFolderScan(QStringLiteral("C:\\Sounds"), 1, 3);
    EXPECT_EQ(Line("lbDirName")->text(), QStringLiteral("C:\\Sounds"));
    EXPECT_EQ(Line("lbDirsCount")->text(), QStringLiteral("3"));
    EXPECT_EQ(Line("lbFilesCount")->text(), QStringLiteral("10"));

    // The messages information goes to the other waiting window and not to WaitForm2. The label
    // belongs to that window and must not be used after it is freed.
    ASSERT_TRUE(RecreateWaitAnimForm());
    const QLabel *waitLine = FormControl<QLabel>(*WaitAnimForm, "WaitLabel");
    messagesInfo(QStringLiteral("Inbox"), -1, -1, 0, stop);
    EXPECT_EQ(waitLine->text(), QStringLiteral("Reading \"Inbox\" messages information... (0 of 1)"));
    // With 1 as the last number the line speaks of files and shows the position alone; the total
    // of 9 is left out.
    messagesInfo(QStringLiteral("Sent"), 4, 9, 1, stop);
    EXPECT_EQ(waitLine->text(), QStringLiteral("Reading \"Sent\" files information... (4)"));
    FreeWaitAnimForm();
}

// A service may go on calling back after its window is gone. Each call is made twice: with no
// window at all, and with one that is deleted while or just after the call runs.
TEST_F(MainProgressTest, CallbacksOutliveTheProgressWindow)
{
    qint32 result = pbReadContactsListError;
    qint32 action = pbActionRetry;
    Answer = QMessageBox::Ignore;
    const TPBCallbacks phonebook = form.EntryCallbacks(PhonebookEntryTexts());
    const TPhoneCallbacks profiles = form.Progress().EntryCallbacks(ProfileEntryTexts());
    const TPhoneCallbacks toDo = form.Progress().EntryCallbacks(ToDoEntryTexts());
    IReadAllProgress &progress = form.Progress();
    const std::function<void(bool &)> calls[] = {
        [&](bool &stop) { phonebook.OnProgress(&phone, 0, pbOpRead, 10, 3, 2, stop); },
        [&](bool &) { phonebook.OnError(&phone, 0, pbOpRead, 3, action); },
        [&](bool &) { phonebook.OnFinish(&phone, 0, pbOpRead, result); },
        [&](bool &stop) { profiles.OnProgress(&phone, 0, pbOpRead, 10, 3, 2, stop); },
        [&](bool &) { toDo.OnError(&phone, 0, pbOpRead, 3, action); },
        [&](bool &) { toDo.OnFinish(&phone, 0, pbOpRead, result); },
        [&](bool &) { profiles.OnFinish(&phone, 0, pbOpRead, result); },
        [&](bool &stop) { LogReadProgress(progress)(30, 4, false, 0, stop); },
        [&](bool &stop) { ApplicationsReadProgress(progress)(12, QStringLiteral("Chess"), stop); },
        [&](bool &stop) { ApplicationItemProgress(progress)(QStringLiteral("Chess"), 5, 10, 0, stop); },
        [&](bool &) { progress.ShowFolderScan(QStringLiteral("C:\\"), 1, 1); },
        [&](bool &stop) { MessagesInfoProgress(progress)(QStringLiteral("Inbox"), 1, 2, 0, stop); },
        [&](bool &stop) { MessagesReadProgress(progress)(QString(), 1, 2, 0, stop); },
        [&](bool &stop) { MessagePartProgress(progress)(QStringLiteral("a"), 1, 2, 0, stop); },
        [&](bool &) { form.LoadPhonesProgress(2, 5, 3, 8, QString(), QStringLiteral("Reading")); },
    };
    FreeWaitAnimForm();
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(i);
        // Gone before the callback...
        FreeWaitForm();
        bool stop = false;
        calls[i](stop);
        EXPECT_FALSE(stop);
        EXPECT_FALSE(WaitForm2);
        // ... and gone while the callback lets pending events run.
        ASSERT_TRUE(CreateWaitForm());
        WaitForm2->Cancelled = true;
        // The timer fires when events are next processed, which may be inside the callback.
        // WaitForm2 is a guarded pointer, so it reads null once its window is deleted; if it is
        // null already, the delete does nothing.
        QTimer::singleShot(0, [] { delete WaitForm2.data(); });
        calls[i](stop);
        QCoreApplication::processEvents();
        EXPECT_FALSE(WaitForm2);
    }

    // A start creates the window it reports into.
    FreeWaitForm();
    bool goOn = false;
    phonebook.OnStart(&phone, 0, pbOpRead, goOn);
    EXPECT_TRUE(goOn);
    EXPECT_TRUE(WaitForm2);
}

// Here the form itself is gone too, while the callbacks taken from it live on. They must notice
// that and do nothing: no window, no error told and no change to the flags.
TEST(MainProgress, PhonebookCallbacksOutliveTheWindow)
{
    TFakeShell shell;
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    auto form = std::make_unique<TMainForm>(shell.Services);
    const TPBCallbacks callbacks = form->EntryCallbacks(PhonebookEntryTexts());
    form.reset();
    // No fixture frees the window here, so this does; one found at the end would then come from
    // the callbacks.
    FreeWaitForm();
    bool goOn = true;
    callbacks.OnStart(&phone, 0, pbOpRead, goOn);
    qint32 action = pbActionRetry;
    callbacks.OnError(&phone, 0, pbOpRead, 1, action);
    // With a living form this result would tell an error, so the empty error list shows that
    // nothing was done.
    qint32 result = pbReadContactsListError;
    callbacks.OnFinish(&phone, 0, pbOpRead, result);
    EXPECT_TRUE(goOn);
    EXPECT_EQ(action, pbActionRetry);
    EXPECT_TRUE(shell.Errors.isEmpty());
    EXPECT_FALSE(WaitForm2);
}
