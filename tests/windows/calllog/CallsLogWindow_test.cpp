// The call-log window offscreen over a stored phone: names and photos,
// status texts, sorting, the filter dialogs and the reports' counting.

#include "exchange/reports/FastExportFunctions.h"
#include "windows/calllog/CallsLogUnit.h"

#include "LogTestEvents.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhoneNumberList.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "link/phone/n7650Phone.h"
#include "platform/Registry.h"
#include "services/log/LogPhoneService.h"
#include "shell/DesktopHandoff.h"
#include "shell/EventLoopPasses.h"
#include "shell/MainIntf.h"
#include "shell/controls/Wait2.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/CommandPictureChecks.h"
#include "support/widgets/FirstFrameProbe.h"
#include "support/widgets/FormControl.h"
#include "windows/calllog/CallLogFilter.h"
#include "windows/calllog/CallsLogGrid.h"
#include "windows/calllog/CallsLogModel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QKeyEvent>
#include <QMenu>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QScopeGuard>
#include <QToolButton>
#include <QUrl>

#include <QHelpEvent>
#include <QToolTip>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

using namespace CallsLogTest;

namespace {

// One phonebook entry as the tests list it. The texts are plain pointers that the struct does not
// own; they have to live until SetContacts() has made its strings of them. The photo switch comes
// last with a default, so most lists leave it out.
struct TLogContact
{
    qint32 id;
    const char *first;
    const char *number;
    bool photo = false;
};

class CallsLogWindowTest : public ::testing::Test
{
protected:
    // Deletes the program's whole key, so that a window opens with its defaults. Tests that open
    // several windows call this again between them, after deleting the old form, since a window's
    // settings outlast it and would shape the next one.
    void SetUp() override
    {
        Zandrel::Registry registry;
        registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
        registry.Flush();
        RegisterContactsService();
        RegisterLogService();
    }

    void TearDown() override
    {
        // The form goes first because it still refers to a phone. A test that deletes its form
        // itself has to set the pointer to null, or it would be deleted twice here.
        delete form;
        phones.clear();
    }

    // The phone stays owned by the fixture until TearDown(). The vector holds pointers, so a
    // reference returned earlier stays good when a later call makes the vector grow; the tests
    // with two phones rely on that.
    TSymbianPhone &NewPhone(const std::vector<TEventFacts> &events, const std::vector<TLogContact> &contacts)
    {
        phones.push_back(std::make_unique<TSymbianPhone>());
        TSymbianPhone &phone = *phones.back();
        T7650Log *log = PhoneLog(phone);
        EXPECT_NE(log, nullptr);
        for (const TEventFacts &facts : events)
            log->AddEvent(MakeEvent(facts));
        SetContacts(phone, contacts);
        return phone;
    }

    // Replaces the whole phonebook instead of adding to it, so a test can call it a second time to
    // stand for a new read of the contacts. The old entries are deleted, and whatever still points
    // at them is left dangling.
    static void SetContacts(TSymbianPhone &phone, const std::vector<TLogContact> &contacts)
    {
        T7650Phonebook *book = PhoneContacts(phone);
        while (book->Count() > 0)
            book->DeleteEntry(0);
        for (const TLogContact &c : contacts) {
            auto entry = std::make_unique<TSymbianPhonebookEntry>();
            entry->SetFirstName(QString::fromUtf8(c.first));
            // The entry gets the negated id: contact 7 of a test's list is stored with ID -7.
            entry->SetID(-c.id);
            entry->SetStorage(1);
            entry->Fields().AddNewField(-1, QString(), QString::fromUtf8(c.number), 0, FieldKind::Mobile, 0, false, 0);
            if (c.photo) {
                QImage picture(160, 120, QImage::Format_RGB32);
                picture.fill(Qt::blue);
                const TBitmap bitmap = ImageToBitmap(picture);
                entry->SetPicture(&bitmap);
            }
            book->AddEntry(std::move(entry), true);
        }
    }

    // Shows the window, hands it the phone and then resolves the names directly, so that a test
    // finds them in place without waiting for the timer. Tests about the stages before that build
    // the form themselves. The pointer is overwritten, so an earlier form must be deleted first.
    void Open(IPhone &phone)
    {
        form = CreateSectionForm<TCallsLogForm>(nullptr, host);
        form->resize(900, 500);
        form->show();
        form->SetPhone(&phone);
        form->ResolveNames();
    }

    // The number column's texts from the top.
    QStringList NumberColumn() const
    {
        QStringList texts;
        for (int row = 0; row < form->Rows->rowCount(); ++row)
            texts << form->Rows->index(row, lcNumber).data().toString();
        return texts;
    }

    // Reads the panels' accessible names, not their label texts. In order they are the event
    // position or selection count, the number of filtered records, the period and the duration.
    QStringList StatusTexts() const
    {
        QStringList texts;
        for (QLabel *panel : form->StatusPanels)
            texts << panel->accessibleName();
        return texts;
    }

    // Closes the next modal dialog with `accept`.
    static void AnswerNextDialog(bool accept)
    {
        // Has to be called before the step that opens the dialog. That step does not return until
        // the dialog closes, and the dialog's own event loop is what fires this timer; queued any
        // later, the answer would never come.
        QTimer::singleShot(0, [accept] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            accept ? dialog->accept() : dialog->reject();
        });
    }

    TFakeShellHost host;
    std::vector<std::unique_ptr<TSymbianPhone>> phones;
    TCallsLogForm *form = nullptr;
};

// A fixed midday time, so that events set a few minutes later still fall on the same day.
const QDateTime Noon(QDate(2006, 3, 1), QTime(12, 0));

} // namespace

TEST_F(CallsLogWindowTest, EveryCommandAndEveryDirectionAndKindHasAPictureOfItsOwn)
{
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = "555 1234", .time = Noon}}, {});
    Open(phone);
    EXPECT_GE(ExpectTablePicturesOnBars(form), 1);
    // The filter menu's directions and kinds.
    EXPECT_GE(ExpectThemePicturesInMenus(form), 9);
    // The filter menu's items and the grid's cells draw these; both voice
    // kinds are one kind to the filter and share its picture.
    QHash<qint64, QString> seen;
    // Copies of one QIcon have the same cacheKey(), so a picture used twice is found by its key,
    // without comparing pixels. The hash remembers who had the picture first, so that the failure
    // can name both.
    const auto expectOwn = [&seen](const QIcon &picture, const QString &what) {
        EXPECT_GE(ThemePictureIndexOf(picture), 0) << what.toStdString();
        const auto alike = seen.constFind(picture.cacheKey());
        if (alike != seen.cend())
            ADD_FAILURE() << what.toStdString() << " looks like " << alike.value().toStdString();
        seen.insert(picture.cacheKey(), what);
    };
    for (const int direction : {logIncoming, logOutgoing, logMissed})
        expectOwn(LogDirectionIcon(direction), QStringLiteral("direction %1").arg(direction));
    for (const int kind : {int(lkVoice), int(lkCSD), int(lkFax), int(lkWiFi), int(lkSMS), int(lkGPRS), 6})
        expectOwn(LogKindIcon(quint8(kind)), QStringLiteral("kind %1").arg(kind));
    EXPECT_EQ(LogKindIcon(lkVoiceToo).cacheKey(), LogKindIcon(lkVoice).cacheKey());
}

TEST_F(CallsLogWindowTest, NamesReplaceNumbersWhileNamesAreOn)
{
    // Contacts are matched by the last seven digits. Events 1 and 3 end in 1234567, as do both
    // contacts' numbers, so the two rows have two candidates each and the earlier entry wins. No
    // contact ends in 5551234, so the middle row keeps its number.
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = "+49 170 1234567", .time = Noon},
                                     {.id = 2, .number = "555 1234", .time = Noon.addSecs(60)},
                                     {.id = 3, .number = "01701234567", .time = Noon.addSecs(120)}},
                                    {{1, "Ann", "1234567"}, {2, "Bob", "+491701234567"}});
    Open(phone);
    EXPECT_EQ(form->Rows->headerData(lcNumber, Qt::Horizontal).toString(), S("Phone number"));
    form->SetShowNames(true);
    EXPECT_EQ(form->Rows->headerData(lcNumber, Qt::Horizontal).toString(), S("Names"));
    // The number with a blank has no key; Ann comes first in the phonebook.
    EXPECT_EQ(NumberColumn(), QStringList({S("Ann"), S("555 1234"), S("Ann")}));
}

TEST_F(CallsLogWindowTest, AReloadOfTheContactsShowsTheNewNames)
{
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = "1234567"}}, {{1, "Ann", "1234567", true}});
    Open(phone);
    form->SetShowNames(true);
    form->SetShowPhotos(true);
    EXPECT_EQ(NumberColumn(), QStringList({S("Ann")}));
    EXPECT_FALSE(form->Rows->RowData(0).Photo.isNull());

    // The old contacts are freed; the grid must not reach them.
    SetContacts(phone, {{7, "Cy", "1234567"}});
    // Painting now, between the deletion of the old contacts and the window's update, is what
    // would follow a name or photo pointer kept from them.
    form->grab();
    // UpdateForm() drops the contact numbers filed so far, PhoneDataChanged() lets the window take
    // the phone's new data, and ResolveNames() then looks the names up at once instead of leaving
    // them to the timer.
    form->UpdateForm();
    form->PhoneDataChanged();
    form->ResolveNames();
    EXPECT_EQ(NumberColumn(), QStringList({S("Cy")}));
    EXPECT_TRUE(form->Rows->RowData(0).Photo.isNull());
    form->grab();
}

// A big log, the window made in its container and handed the phone before
// it shows, as the section switch does: the first frame shows the window
// with an empty list, the events come in a pass after it.
TEST_F(CallsLogWindowTest, ABigLogListsItsEventsInThePassAfterTheWindowsFirstFrame)
{
    // Fifty events over the bound, so that the window puts off filling its list. With a short log
    // the rows would not wait for a later pass, and the check for an empty first frame would mean
    // nothing.
    const int count = TCallsLogForm::DeferredRefillEvents + 50;
    std::vector<TEventFacts> events;
    for (int i = 0; i < count; ++i)
        events.push_back({.id = i + 1, .number = "+441111111", .time = Noon.addSecs(60 * i)});
    TSymbianPhone &phone = NewPhone(events, {{1, "Ann", "+441111111"}});
    QWidget container;
    container.resize(900, 500);
    container.show();
    // The container gets its own showing done before the form exists, so that the frame probed
    // below belongs to the form.
    QApplication::processEvents();
    form = CreateSectionForm<TCallsLogForm>(&container, host);
    form->hide();
    form->resize(900, 500);
    form->SetPhone(&phone);
    EXPECT_EQ(form->Rows->rowCount(), 0);
    // The probe reads the row count at the moment of the form's first frame, so it has to be in
    // place before show().
    const TFirstFrameProbe<int> firstFrame(form, [&] { return form->Rows->rowCount(); });
    form->show();
    // The limit of ten seconds only ends the wait when the rows never come; the row count asserted
    // after the loop then fails the test instead of leaving it hanging.
    const QDeadlineTimer deadline(10000);
    while (form->Rows->rowCount() < count && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(form->Rows->rowCount(), count);
    ASSERT_TRUE(firstFrame.AtFirstFrame().has_value());
    EXPECT_EQ(*firstFrame.AtFirstFrame(), 0);
    // Then as any refill: the first row focused, the names resolved.
    EXPECT_TRUE(form->LogRecordsList->currentIndex().isValid());
    form->ResolveNames();
    EXPECT_TRUE(form->Rows->RowData(0).HasContact);
    // The container deletes its window; the fixture must not.
    delete form;
    form = nullptr;
}

TEST_F(CallsLogWindowTest, TheOpeningFilesNoContactNumbersTheNamesRunDoes)
{
    // Filing every number of a big phonebook would hold the window's first
    // showing: the names' run files them, and a new read of the contacts
    // leaves them to be filed again when next needed.
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = "+441111111", .time = Noon}},
                                    {{1, "Ann", "+441111111"}, {2, "Bob", "+442222222"}});
    // Built without Open(), which would resolve the names and so file the numbers before the first
    // check.
    form = CreateSectionForm<TCallsLogForm>(nullptr, host);
    form->resize(900, 500);
    form->show();
    form->SetPhone(&phone);
    EXPECT_TRUE(form->NumberIndex().IsEmpty());
    form->ResolveNames();
    EXPECT_EQ(form->NumberIndex().Count(), 2);
    EXPECT_TRUE(form->Rows->RowData(0).HasContact);

    form->UpdateForm();
    EXPECT_TRUE(form->NumberIndex().IsEmpty());
    // Asking about a single contact is enough to file the whole phonebook again, which is why the
    // count below is 2 and not 1.
    EXPECT_TRUE(form->EventMatchesContact(PhoneContacts(phone)->GetEntry(0), *form->Rows->EventAt(0)));
    EXPECT_EQ(form->NumberIndex().Count(), 2);
}

TEST_F(CallsLogWindowTest, ARowWithAPhotoIsTallOnlyWhilePhotosShow)
{
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = "+441111111", .time = Noon},
                                     {.id = 2, .number = "+442222222", .time = Noon.addSecs(60)}},
                                    {{1, "Ann", "+441111111", true}});
    // Photos off, photos switched on in an open window, and photos already on when the window
    // opens. The last two reach the row heights by different ways: one has to resize rows that are
    // laid out, the other has to start with the right height.
    enum TPhotos { Off, SwitchedOn, StoredOn };
    for (const TPhotos photos : {Off, SwitchedOn, StoredOn}) {
        SCOPED_TRACE(int(photos));
        delete form;
        form = nullptr;
        // Clears the settings again, so that the photo switch of one round does not carry over
        // into the next.
        SetUp();
        // The first window only stores the switch and is deleted; the window measured below is a
        // second one that finds it in the registry.
        if (photos == StoredOn) {
            Open(phone);
            form->SetShowPhotos(true);
            delete form;
            form = nullptr;
            Zandrel::Registry::DiscardLoadedState();
        }
        Open(phone);
        if (photos == SwitchedOn)
            form->SetShowPhotos(true);
        QApplication::processEvents();
        QTreeView *grid = form->LogRecordsList;
        // Finds the row by its event id, so that sorting does not matter, and gives -1 when the
        // event is not listed. The duration column is measured because it shows in all three
        // rounds; the photo column is hidden while photos are off and would have no rectangle.
        const auto rowHeight = [&](qint32 id) {
            for (int row = 0; row < form->Rows->rowCount(); ++row)
                if (form->Rows->RowData(row).EventId == id)
                    return grid->visualRect(form->Rows->index(row, lcDuration)).height();
            return -1;
        };
        const int withPhoto = rowHeight(1);
        const int without = rowHeight(2);
        ASSERT_GT(without, 0);
        if (photos == Off) {
            EXPECT_EQ(withPhoto, without);
        } else {
            EXPECT_EQ(withPhoto, TCallsLogModel::PhotoRowHeight);
            EXPECT_LT(without, withPhoto);
        }
    }
}

TEST_F(CallsLogWindowTest, AnotherPhoneShowsNoneOfTheFirstPhonesNames)
{
    // Both phones hold an event with the same number but only the first has a contact for it. A
    // name kept by number across SetPhone() would therefore show up as "Ann" in the second phone's
    // list.
    TSymbianPhone &first = NewPhone({{.id = 1, .number = "1234567"}}, {{1, "Ann", "1234567"}});
    TSymbianPhone &second = NewPhone({{.id = 1, .number = "1234567"}}, {});
    Open(first);
    form->SetShowNames(true);
    EXPECT_EQ(NumberColumn(), QStringList({S("Ann")}));
    form->SetPhone(&second);
    form->ResolveNames();
    EXPECT_EQ(NumberColumn(), QStringList({S("1234567")}));
}

// Calls `before` as each slice of a form's work begins, a slice being one
// step of a TEventLoopPasses the form owns.
class TSliceWatch : public QObject
{
public:
    TSliceWatch(QObject *form, std::function<void()> before) : form_(form), before_(std::move(before)) {}

protected:
    // Installed on the application, this sees events before their receivers do, so the callback
    // runs before the slice has done its work. Other objects' events are passed over, as are those
    // of passes that belong to another parent. Returning false lets the event go on to its
    // receiver; true would swallow the slice.
    bool eventFilter(QObject *watched, QEvent *) override
    {
        if (watched->parent() == form_ && dynamic_cast<TEventLoopPasses *>(watched))
            before_();
        return false;
    }

private:
    QObject *form_;
    std::function<void()> before_;
};

TEST_F(CallsLogWindowTest, NamesResolveInSlicesThatLetTheEventLoopRun)
{
    // More rows, and more contacts with photos, than one slice takes.
    const int contactCount = 2 * TCallsLogForm::ResolveContactsPerPass + 40;
    const int eventCount = 2 * TCallsLogForm::ResolveRowsPerPass + 300;
    // This list owns the characters that the contacts and events below merely point to, so it must
    // stay alive and unchanged for as long as those two lists are in use.
    std::vector<QByteArray> texts;
    texts.reserve(size_t(2 * contactCount));
    std::vector<TLogContact> contacts;
    for (int i = 0; i < contactCount; ++i) {
        // Counting from 1000000 keeps the tail at seven digits, so each contact has a number of
        // its own under the seven-digit match: +491711000000, +491711000001 and so on.
        texts.push_back("+49171" + QByteArray::number(1000000 + i));
        const char *number = texts.back().constData();
        texts.push_back("C" + QByteArray::number(i));
        contacts.push_back({i + 1, texts.back().constData(), number, true});
    }
    std::vector<TEventFacts> events;
    // Goes round the contacts again when they run out. Each event thus belongs to some contact,
    // and the count of resolved rows has to end at exactly eventCount.
    for (int i = 0; i < eventCount; ++i)
        events.push_back({.id = i + 1, .number = contacts[size_t(i % contactCount)].number});
    TSymbianPhone &phone = NewPhone(events, contacts);
    form = CreateSectionForm<TCallsLogForm>(nullptr, host);
    form->resize(900, 500);
    form->show();
    form->SetPhone(&phone);
    // With the timer stopped, the run cannot begin until StartResolvingNames() is called, by which
    // time the watch is installed and sees the first slice too.
    form->tmGetNames->stop();

    // Each slice notes, as it begins, how far the names came in the one
    // before it. (Counting per processEvents here is no measure: on a busy
    // machine the progress window shows while the names come, and showing
    // it runs passes of its own.)
    int passes = 0;
    int rowsBefore = 0;
    int contactsBefore = 0;
    const auto resolvedRows = [this] {
        int rows = 0;
        for (int row = 0; row < form->Rows->rowCount(); ++row)
            rows += form->Rows->RowData(row).HasContact ? 1 : 0;
        return rows;
    };
    // Compares the rows and cached contacts with the figures noted last time; the difference is
    // what the slice in between did. It is held to an upper bound only, since a slice may end
    // early.
    const auto noteSlice = [&] {
        const int rows = resolvedRows();
        const int contactsNow = int(form->NameCache().size());
        EXPECT_LE(rows - rowsBefore, TCallsLogForm::ResolveRowsPerPass);
        EXPECT_LE(contactsNow - contactsBefore, TCallsLogForm::ResolveContactsPerPass);
        rowsBefore = rows;
        contactsBefore = contactsNow;
        ++passes;
    };
    TSliceWatch watch(form, noteSlice);
    qApp->installEventFilter(&watch);
    form->StartResolvingNames();
    // Nothing is resolved before the event loop runs: the pass that asked
    // for the names ends at once.
    EXPECT_EQ(resolvedRows(), 0);
    EXPECT_TRUE(form->ResolvingNames());
    // A run counts as one piece of work for the host from the moment it is asked for. The count
    // must be back at 0 when the run ends, or the program would go on looking busy.
    EXPECT_EQ(host.Busy, 1);
    // A slow machine ends slices sooner (they have a time limit too), but
    // each takes a row: the bound only keeps a fault from looping forever.
    for (int pass = 0; pass <= eventCount && form->ResolvingNames(); ++pass)
        QCoreApplication::processEvents();
    qApp->removeEventFilter(&watch);
    // A slice is measured when the next one begins, and the last slice has no next one. This call
    // by hand measures it.
    noteSlice();

    EXPECT_FALSE(form->ResolvingNames());
    EXPECT_EQ(host.Busy, 0);
    EXPECT_GE(passes, 2);
    EXPECT_EQ(resolvedRows(), eventCount);
    EXPECT_EQ(int(form->NameCache().size()), contactCount);
    form->SetShowNames(true);
    EXPECT_EQ(form->Rows->index(0, lcNumber).data().toString().front(), QLatin1Char('C'));
    EXPECT_FALSE(form->Rows->RowData(0).Photo.isNull());
}

TEST_F(CallsLogWindowTest, RowsMovedWhileNamesComeAllGetTheirNames)
{
    // Three slices' worth of rows, so that the run is still going after the one pass made before
    // the rows are moved.
    const int eventCount = 3 * TCallsLogForm::ResolveRowsPerPass;
    std::vector<TEventFacts> events;
    for (int i = 0; i < eventCount; ++i)
        events.push_back({.id = i + 1, .number = i % 2 ? "1234567" : "7654321", .time = Noon.addSecs(i)});
    // Each case shifts rows under a run that has got partway. With the first row removed, for
    // instance, row 500 becomes row 499, so a run that went on from a bare row number would step
    // over one row and leave it nameless.
    const struct
    {
        const char *what;
        std::function<void(TCallsLogForm &)> move;
    } cases[] = {
        {"sorted", [](TCallsLogForm &window) { window.SetSortColumn(lcNumber); }},
        {"first row removed", [](TCallsLogForm &window) { window.Rows->RemoveRowAt(0); }},
        {"last row removed", [](TCallsLogForm &window) { window.Rows->RemoveRowAt(window.Rows->rowCount() - 1); }},
    };
    for (const auto &c : cases) {
        // Each case gets a phone of its own. The previous phone stays in the fixture's list, so
        // the previous form still has a valid phone when it is deleted on the next line.
        TSymbianPhone &phone = NewPhone(events, {{1, "Ann", "1234567"}, {2, "Bob", "7654321"}});
        delete form;
        form = CreateSectionForm<TCallsLogForm>(nullptr, host);
        form->SetPhone(&phone);
        form->tmGetNames->stop();
        form->StartResolvingNames();
        // One pass takes the run partway; the assertion after it makes sure that the move really
        // falls in the middle of a run.
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->ResolvingNames()) << c.what;
        c.move(*form);
        for (int pass = 0; pass <= eventCount && form->ResolvingNames(); ++pass)
            QCoreApplication::processEvents();
        EXPECT_FALSE(form->ResolvingNames()) << c.what;
        // Counts the rows left without a contact and not those that have one, because two of the
        // cases remove a row and so change the total.
        int nameless = 0;
        for (int row = 0; row < form->Rows->rowCount(); ++row)
            nameless += form->Rows->RowData(row).HasContact ? 0 : 1;
        EXPECT_EQ(nameless, 0) << c.what;
        EXPECT_EQ(host.Busy, 0) << c.what;
    }
}

TEST_F(CallsLogWindowTest, TheNamesProgressWindowComesUpWithinOneSlice)
{
    // Rows for many slices, so that the run is far from its half when the
    // progress window is due.
    const int eventCount = 10 * TCallsLogForm::ResolveRowsPerPass;
    std::vector<TEventFacts> events;
    for (int i = 0; i < eventCount; ++i)
        events.push_back({.id = i + 1, .number = "1234567", .time = Noon.addSecs(i)});
    TSymbianPhone &phone = NewPhone(events, {{1, "Ann", "1234567"}});
    form = CreateSectionForm<TCallsLogForm>(nullptr, host);
    form->show();
    form->SetPhone(&phone);
    form->tmGetNames->stop();
    form->StartResolvingNames();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->ResolvingNames());
    // Sleeping keeps the event loop from running, so no slice is done meanwhile. Twice the delay
    // passes, and the next slice finds the progress window due.
    QThread::msleep(2 * TCallsLogForm::NamesProgressDelayMs);

    // The slice that shows the window serves the queue as the window comes
    // up and takes its texts: the run's later slices wait for passes of
    // their own rather than run inside that one, one inside the other.
    const auto resolvedRows = [this] {
        int rows = 0;
        for (int row = 0; row < form->Rows->rowCount(); ++row)
            rows += form->Rows->RowData(row).HasContact ? 1 : 0;
        return rows;
    };
    const int before = resolvedRows();
    // This one call may serve more events than usual, since the progress window comes up inside
    // it. Even so, no more than one slice's rows may be resolved when it returns, and the run must
    // still be going.
    QCoreApplication::processEvents();
    EXPECT_LE(resolvedRows() - before, TCallsLogForm::ResolveRowsPerPass);
    EXPECT_TRUE(form->ResolvingNames());

    for (int pass = 0; pass <= eventCount && form->ResolvingNames(); ++pass)
        QCoreApplication::processEvents();
    EXPECT_FALSE(form->ResolvingNames());
    EXPECT_EQ(host.Busy, 0);
    EXPECT_TRUE(form->Rows->RowData(eventCount - 1).HasContact);
    // The progress window is either not there at all or hidden again; left visible, it would
    // outlast the run it reports on.
    EXPECT_FALSE(WaitForm2 && WaitForm2->isVisible());
}

TEST_F(CallsLogWindowTest, ARefillEndsTheNamesRunOfTheRowsItReplaced)
{
    std::vector<TEventFacts> events;
    // Two slices' worth of rows, so that the run is still under way when the refill comes.
    for (int i = 0; i < 2 * TCallsLogForm::ResolveRowsPerPass; ++i)
        events.push_back({.id = i + 1, .number = "1234567"});
    TSymbianPhone &phone = NewPhone(events, {{1, "Ann", "1234567"}});
    form = CreateSectionForm<TCallsLogForm>(nullptr, host);
    form->SetPhone(&phone);
    form->tmGetNames->stop();
    form->StartResolvingNames();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->ResolvingNames());

    form->RefillList();
    QCoreApplication::processEvents();
    // The new rows wait for their own run; the window is usable meanwhile.
    EXPECT_FALSE(form->ResolvingNames());
    EXPECT_EQ(host.Busy, 0);
    // The timer stopped above is running again after the refill, so the new rows will get their
    // names without anyone asking. ResolveNames() below only saves the wait.
    EXPECT_TRUE(form->tmGetNames->isActive());
    form->ResolveNames();
    EXPECT_TRUE(form->Rows->RowData(form->Rows->rowCount() - 1).HasContact);
    EXPECT_EQ(host.Busy, 0);
}

TEST_F(CallsLogWindowTest, StatusTextsForNoneOneSeveralAndSelectedRows)
{
    // The durations add up to 75 + 86400 = 86475 seconds, which is 1 day and 00:01:15. The two
    // listed events lie 14 days apart, and widening the period at both ends makes 16. The third
    // event is gone from the phone, so neither its 60 seconds nor its row is counted.
    TSymbianPhone &phone = NewPhone({{.id = 1, .time = Noon, .duration = 75},
                                     {.id = 2, .time = Noon.addDays(14), .duration = 86400},
                                     {.id = 3, .time = Noon.addDays(1), .duration = 60, .gone = true}},
                                    {});
    Open(phone);
    form->LogRecordsList->setCurrentIndex(form->Rows->index(0, 0));
    form->UpdateStatusText();
    // Both ends' times of day widen the period to whole days.
    EXPECT_EQ(StatusTexts(), QStringList({S("Event 1 of 2"), S("Filtered: 2"), S("Period: 16 day(s) "),
                                          S("Summary duration: 1 day(s)00:01:15")}));
    form->LogRecordsList->selectAll();
    form->UpdateStatusText();
    EXPECT_EQ(StatusTexts().at(0), S("Selected 2 events of 2"));
    EXPECT_EQ(StatusTexts().at(3), S("Duration of selected: 1 day(s)00:01:15"));

    // Only the event gone from the phone: nothing listed.
    form->Settings.Filter.FilterBy = cfKind;
    form->Settings.Filter.Kind = lkSMS;
    // The filter's fields were written directly, so the list has to be refilled by hand before the
    // grid and the status texts follow them.
    form->RefillList();
    form->UpdateStatusText();
    EXPECT_EQ(StatusTexts(), QStringList({S("No events"), S("No filtered records"), S("Period: "),
                                          S("Summary duration: 00:00:00")}));
}

TEST_F(CallsLogWindowTest, TheEmptyGridSaysWhy)
{
    TSymbianPhone &phone = NewPhone({}, {});
    Open(phone);
    EXPECT_EQ(form->LogRecordsList->EmptyText(), S("There is nothing to display"));
    // The log is as empty as before; only the error flag differs. PhoneDataChanged() has to choose
    // the other text from that flag, and the grab then paints it.
    PhoneLog(phone)->LoadError = true;
    form->PhoneDataChanged();
    EXPECT_TRUE(form->LogRecordsList->EmptyText().startsWith(S("Events log is empty due errors")));
    form->grab();
}

TEST_F(CallsLogWindowTest, SortingByAnyColumnOrdersTiesByDateTime)
{
    // The events differ in nothing but id and time, so in other columns than the time all three
    // rows tie. By time they stand at 0, 60 and 120 seconds, which gives the ids 2, 3, 1.
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = "1", .time = Noon.addSecs(120)},
                                     {.id = 2, .number = "1", .time = Noon},
                                     {.id = 3, .number = "1", .time = Noon.addSecs(60)}},
                                    {});
    Open(phone);
    for (int column = 0; column < LogColumnCount; ++column) {
        // Calling SetSortColumn() for the column already sorting turns the order round, so there
        // it takes two calls to come back to ascending. For another column a single call sorts
        // ascending.
        if (form->Rows->SortColumn == column)
            form->SetSortColumn(column);
        form->SetSortColumn(column);
        ASSERT_TRUE(form->Rows->SortAscending) << column;
        QList<qint32> ids;
        for (int row = 0; row < 3; ++row)
            ids << form->Rows->EventAt(row)->EventId;
        EXPECT_EQ(ids, QList<qint32>({2, 3, 1})) << column;
        // Leaves this column descending, so that the next one has to return to ascending by itself
        // and cannot simply inherit it.
        form->SetSortColumn(column);
    }
}

TEST_F(CallsLogWindowTest, SortingOrdersByTheCellsValues)
{
    // Each column's order differs from the others' and from the times'.
    TSymbianPhone &phone =
        NewPhone({{.id = 1, .direction = "Missed call", .number = "100", .time = Noon, .party = "Bob"},
                  {.id = 2, .direction = "Incoming", .number = "300", .time = Noon.addSecs(60), .party = "Cid"},
                  {.id = 3, .direction = "Outgoing", .number = "200", .time = Noon.addSecs(120), .party = "Abe"}},
                 {{.id = 7, .first = "Zed", .number = "100"}});
    Open(phone);
    form->ResolveNames();
    // The direction column does not go by its captions: alphabetically "Missed call" would stand
    // before "Outgoing", but the expected order is Incoming, Outgoing, Missed call, hence 2, 3, 1.
    // The parties do go by name: Abe, Bob, Cid gives 3, 1, 2.
    const struct
    {
        int column;
        bool names;
        QList<qint32> ids;
    } cases[] = {
        {lcDirection, false, {2, 3, 1}},
        {lcNumber, false, {1, 3, 2}},
        // "Zed" stands for 100 and sorts after the bare numbers.
        {lcNumber, true, {3, 2, 1}},
        {lcRemoteParty, false, {3, 1, 2}},
    };
    for (const auto &c : cases) {
        // Set before the clicks because the number column sorts by what it shows: with names on,
        // "Zed" takes the place of 100 and moves event 1 from the first row to the last.
        form->SetShowNames(c.names);
        // A click on the column sorts by it; one on the sorting column turns it.
        for (int click = 0; click < 2 && !(form->Rows->SortColumn == c.column && form->Rows->SortAscending); ++click)
            form->SetSortColumn(c.column);
        ASSERT_TRUE(form->Rows->SortAscending) << c.column;
        QList<qint32> ids;
        for (int row = 0; row < 3; ++row)
            ids << form->Rows->EventAt(row)->EventId;
        EXPECT_EQ(ids, c.ids) << c.column << " names " << c.names;
        // Descending turns the whole order round.
        form->SetSortColumn(c.column);
        ASSERT_FALSE(form->Rows->SortAscending) << c.column;
        QList<qint32> back;
        for (int row = 0; row < 3; ++row)
            back << form->Rows->EventAt(row)->EventId;
        EXPECT_EQ(back, QList<qint32>({c.ids[2], c.ids[1], c.ids[0]})) << c.column << " names " << c.names;
    }
}

TEST_F(CallsLogWindowTest, CancelledDialogsKeepTheFilter)
{
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = "1"}, {.id = 2, .number = "2"}}, {});
    Open(phone);
    form->Settings.Filter.FilterBy = cfNumbers;
    // This filter lists one of the two events, so a filter lost by a cancelled dialog would show
    // in the row count as well as in the settings.
    form->Settings.Filter.Numbers = {S("2")};
    form->RefillList();

    AnswerNextDialog(false);
    form->ExecuteNumbersFilter();
    EXPECT_EQ(form->Settings.Filter.FilterBy, cfNumbers);
    EXPECT_EQ(form->Settings.Filter.Numbers, QStringList({S("2")}));
    EXPECT_EQ(form->Rows->rowCount(), 1);

    AnswerNextDialog(false);
    form->ExecuteDateFilter();
    EXPECT_EQ(form->Settings.Filter.FilterBy, cfNumbers);
    EXPECT_EQ(form->Rows->SortColumn, lcDateTime);
    EXPECT_EQ(form->Rows->rowCount(), 1);

    // The same dialog, now accepted without touching its fields. The range filter replaces the
    // numbers filter, and as offered it takes in both events, so the second row comes back.
    AnswerNextDialog(true);
    form->ExecuteDateFilter();
    EXPECT_EQ(form->Settings.Filter.FilterBy, cfDateRange);
    EXPECT_EQ(form->Rows->rowCount(), 2);
}

TEST_F(CallsLogWindowTest, CountingTakesEventsTheGridHides)
{
    // The kind filter leaves one row: event 1 is an SMS and event 2 is gone from the phone.
    // Counting ignores both facts, and since 1234567 and +441234567 share their last seven digits,
    // Ann has 2 events while none of the three is left for Bob.
    TSymbianPhone &phone = NewPhone({{.id = 1, .kind = lkSMS, .number = "1234567"},
                                     {.id = 2, .number = "+441234567", .gone = true},
                                     {.id = 3, .number = "7654321"}},
                                    {{1, "Ann", "1234567"}, {2, "Bob", "001234567"}});
    Open(phone);
    form->Settings.Filter.FilterBy = cfKind;
    form->Settings.Filter.Kind = lkVoice;
    form->RefillList();
    ASSERT_EQ(form->Rows->rowCount(), 1);
    const T7650Phonebook *book = PhoneContacts(phone);
    // Bob shares Ann's last seven digits but comes second.
    EXPECT_EQ(form->CountContactEvents(book->GetEntry(0)), 2);
    EXPECT_EQ(form->CountContactEvents(book->GetEntry(1)), 0);
    // Index 1 is the second event, the one gone from the phone: matching takes it although the
    // grid does not list it.
    EXPECT_TRUE(form->EventMatchesContact(book->GetEntry(0), *PhoneLog(phone)->GetEvent(1)));
    // The report functions reach the same counting while the window exists.
    ASSERT_NE(ReportCallLogSide(), nullptr);
    EXPECT_EQ(ReportCallLogSide()->CountContactEvents(book->GetEntry(0)), 2);
    // The window must withdraw from the report functions when it is destroyed; a pointer left
    // behind would lead the next report into a freed form.
    delete form;
    form = nullptr;
    EXPECT_EQ(ReportCallLogSide(), nullptr);
}

TEST_F(CallsLogWindowTest, AnEventWithoutANumberCannotBeCalled)
{
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = ""}}, {});
    Open(phone);
    // A row is made current first, so that the actions have an event to judge and are off for want
    // of a number, not for want of a selection.
    form->LogRecordsList->setCurrentIndex(form->Rows->index(0, 0));
    form->UpdateActions();
    EXPECT_FALSE(form->aMakeCall->isEnabled());
    EXPECT_FALSE(form->ToolButtonatpb->isEnabled());
}

TEST_F(CallsLogWindowTest, WebSupportOpensTheSupportAddressOfTheList)
{
    TSymbianPhone &phone = NewPhone({}, {});
    host.ShellServices.SupportUrl = [] { return S("https://reseller.example/support"); };
    Open(phone);
    QStringList opened;
    // Takes the place of the system's opener, so that no browser starts and the address can be
    // compared. The function refers to a local list and therefore must not remain installed after
    // the test.
    SetURLOpener([&opened](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    // The guard restores the opener on every way out, including the early return of a failed
    // assertion below.
    const auto restore = qScopeGuard([] { SetURLOpener({}); });
    ASSERT_NE(form->BtnSupport, nullptr);
    form->BtnSupport->trigger();
    EXPECT_EQ(opened, QStringList{S("https://reseller.example/support")});
}

TEST_F(CallsLogWindowTest, EveryToolbarControlHasAnAccessibleName)
{
    TSymbianPhone &phone = NewPhone({}, {});
    Open(phone);
    for (QWidget *control : FormControl<QToolBar>(*form, "MainToolBar")->findChildren<QWidget *>()) {
        // Only controls that are shown and can take the focus need a name; the tool bar's inner
        // helper widgets do not fail the test.
        if (control->isVisibleTo(form) && control->focusPolicy() != Qt::NoFocus) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        }
    }
    EXPECT_FALSE(form->LogRecordsList->accessibleName().isEmpty());
}

TEST_F(CallsLogWindowTest, TheFirstWindowShowsEveryColumnButThePhoto)
{
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = "1"}}, {});
    Open(phone);
    // The comparison checks both ways: the photo column must be hidden and each other column must
    // not be.
    for (int column = 0; column < form->Rows->columnCount(); ++column)
        EXPECT_EQ(form->LogRecordsList->isColumnHidden(column), column == lcPhoto) << column;
}

TEST_F(CallsLogWindowTest, NumbersNamesAndDatesShowWholeInTheFirstWindow)
{
    // The last event falls 300 days after 1 March, on 26 December 2006, so the date column is
    // measured with days and months of different widths.
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = "+44770090000", .time = Noon},
                                     {.id = 2, .number = "+44770090001", .time = Noon.addSecs(60)},
                                     {.id = 3, .number = "+44770090002", .time = Noon.addDays(300)}},
                                    {});
    Open(phone);
    QApplication::processEvents();
    QTreeView *grid = form->LogRecordsList;
    for (int column : {lcNumber, lcDateTime, lcDuration}) {
        for (int row = 0; row < form->Rows->rowCount(); ++row) {
            const QString text = form->Rows->index(row, column).data().toString();
            // The grid draws its own texts 8 pixels in, with a 1-pixel shadow.
            EXPECT_LE(8 + 1 + grid->fontMetrics().horizontalAdvance(text), grid->header()->sectionSize(column))
                << "column " << column << ": " << text.toStdString();
        }
    }
}

// The log as it shows beside the phone tree on a 1,024×768 screen, in
// English and after a switch to German with the window open: every caption
// shows whole, and a description the row has no room for (a connection's
// traffic) is read whole under the pointer.
TEST_F(CallsLogWindowTest, CaptionsAndTrafficShowWholeOnASmallScreenInEitherLanguage)
{
#ifndef ZANDREL_LANGUAGES_DIR
    GTEST_SKIP() << "the build has no language files";
#else
    // One event with plain defaults, one with a subject and one with traffic, so that the
    // description column holds short texts as well as one that may be too long for it.
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = "+44770090000", .time = Noon},
                                     {.id = 2, .kind = lkSMS, .number = "+44770090001", .time = Noon.addSecs(60),
                                      .subject = "Running late"},
                                     {.id = 3, .kind = lkGPRS, .direction = "Outgoing", .time = Noon.addSecs(120),
                                      .duration = 600, .received = 1234567, .sent = 98765}},
                                    {});
    Open(phone);
    // What a first start leaves the section at 1,024×768: the screen less
    // the phone tree and the splitter.
    form->resize(1024 - 265 - 6, 600);
    // The window is now 753 pixels wide. The events are processed before anything is measured, so
    // that the columns are laid out for that width.
    QApplication::processEvents();
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(ZANDREL_LANGUAGES_DIR "/de.qm")));
    for (const bool inGerman : {false, true}) {
        SCOPED_TRACE(inGerman ? "German" : "English");
        if (inGerman) {
            QCoreApplication::installTranslator(&german);
            // Installing a translator posts language-change events, and handling them can queue
            // further layout work, so a single pass might measure the captions halfway through the
            // change.
            for (int pass = 0; pass < 3; ++pass)
                QApplication::processEvents();
        }
        QTreeView *grid = form->LogRecordsList;
        QHeaderView *header = grid->header();
        for (int column = lcNumber; column < form->Rows->columnCount(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            // sectionSizeHint() is the width the caption asks for in the current language; a
            // section narrower than that would cut it off.
            EXPECT_LE(header->sectionSizeHint(column), header->sectionSize(column))
                << form->Rows->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
        }
        for (int row = 0; row < form->Rows->rowCount(); ++row) {
            const QModelIndex cell = form->Rows->index(row, lcDescription);
            const QString text = cell.data().toString();
            // The grid draws its own texts 8 pixels in, with a 1-pixel shadow.
            if (8 + 8 + 1 + grid->fontMetrics().horizontalAdvance(text) <= header->sectionSize(lcDescription))
                continue;
            SCOPED_TRACE(text.toStdString());
            // Put away first, so that the tip of the row before is not taken for this one's.
            QToolTip::hideText();
            const QRect place = grid->visualRect(cell);
            // The event is sent straight to the viewport, which is where an item view receives its
            // tool tip requests, so neither a real pointer nor the hover delay is needed.
            QHelpEvent help(QEvent::ToolTip, place.center(), grid->viewport()->mapToGlobal(place.center()));
            QCoreApplication::sendEvent(grid->viewport(), &help);
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), text);
        }
        EXPECT_LE(header->length(), grid->viewport()->width()) << "no sideways scrolling";
    }
    // The translator is a local object, and the tests that follow expect English texts, so it is
    // taken out before the test ends.
    QCoreApplication::removeTranslator(&german);
#endif
}

TEST_F(CallsLogWindowTest, TheFirstWindowFitsItsNumberColumnToTheRowsInView)
{
    // Measuring every row of a long log would hold the window's first
    // showing: a long number in view widens the column, one scrolled far
    // out of it does not.
    const QString longNumber = QStringLiteral("+44770090000123456789012345678901234");
    const struct
    {
        int longEvent;
        // The rows are in time order, so the event's index is also its row: 0 is at the top of the
        // view, while 400 of 600 lies far below a window 500 pixels high.
        bool widened;
    } cases[] = {{0, true}, {400, false}};
    for (const auto &c : cases) {
        delete form;
        form = nullptr;
        // Clears the settings between the rounds; a column width stored by the first window would
        // otherwise decide the second one's.
        SetUp();
        const QByteArray number = longNumber.toLatin1();
        std::vector<TEventFacts> events;
        for (int i = 0; i < 600; ++i)
            events.push_back({.id = i + 1,
                              .number = i == c.longEvent ? number.constData() : "+44770090000",
                              .time = Noon.addSecs(i)});
        Open(NewPhone(events, {}));
        QApplication::processEvents();
        QTreeView *grid = form->LogRecordsList;
        const QStringList numbers = NumberColumn();
        const qsizetype longRow = numbers.indexOf(longNumber);
        ASSERT_GE(longRow, 0) << c.longEvent;
        const QRect longRect = grid->visualRect(form->Rows->index(int(longRow), lcNumber));
        // Checks the case's premise first: the long number really is in view in the one round and
        // out of it in the other. Only then does the column's width say anything.
        EXPECT_EQ(longRect.intersects(grid->viewport()->rect()), c.widened) << c.longEvent;
        const int longWidth = 8 + 1 + grid->fontMetrics().horizontalAdvance(longNumber);
        EXPECT_EQ(grid->header()->sectionSize(lcNumber) >= longWidth, c.widened) << c.longEvent;
    }
}

TEST_F(CallsLogWindowTest, TheLayoutAndSwitchesComeBackInTheNextWindow)
{
    TSymbianPhone &phone = NewPhone({{.id = 1, .number = "1"}}, {});
    Open(phone);
    // The first call sorts by duration ascending and the second turns it to descending, so both
    // the stored column and the stored direction differ from a new window's.
    form->SetSortColumn(lcDuration);
    form->SetSortColumn(lcDuration);
    form->SetShowNames(true);
    form->SetShowPhotos(true);
    form->SetColumnVisible(lcRemoteParty, false);
    form->LogRecordsList->header()->resizeSection(lcDescription, 301);
    delete form;
    form = nullptr;
    // The second window must get its layout from the stored values and not from what the first one
    // left in memory.
    Zandrel::Registry::DiscardLoadedState();

    Open(phone);
    EXPECT_EQ(form->Rows->SortColumn, lcDuration);
    EXPECT_FALSE(form->Rows->SortAscending);
    EXPECT_TRUE(form->Settings.ShowNames);
    EXPECT_TRUE(form->Settings.ShowPhotos);
    EXPECT_TRUE(form->LogRecordsList->isColumnHidden(lcRemoteParty));
    EXPECT_FALSE(form->LogRecordsList->isColumnHidden(lcPhoto));
    EXPECT_EQ(form->LogRecordsList->header()->sectionSize(lcDescription), 301);
}

TEST_F(CallsLogWindowTest, KeysMoveAndSelectInTheGrid)
{
    TSymbianPhone &phone = NewPhone({{.id = 1, .time = Noon}, {.id = 2, .time = Noon.addSecs(1)},
                                     {.id = 3, .time = Noon.addSecs(2)}},
                                    {});
    Open(phone);
    auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // Sent to the grid directly, so the test does not depend on the window having the keyboard
        // focus.
        QApplication::sendEvent(form->LogRecordsList, &event);
    };
    press(Qt::Key_End);
    EXPECT_EQ(form->LogRecordsList->currentIndex().row(), 2);
    press(Qt::Key_Home);
    EXPECT_EQ(form->LogRecordsList->currentIndex().row(), 0);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->LogRecordsList->selectionModel()->selectedRows().size(), 3);
    // Not connected: Delete asks nothing and deletes nothing.
    press(Qt::Key_Delete);
    EXPECT_TRUE(host.Boxes.isEmpty());
    EXPECT_EQ(form->Rows->rowCount(), 3);
}

// Without a report module the report menus offer nothing: Export, Print and
// the list's "Export selected" stand off, as the window's rules say.
TEST_F(CallsLogWindowTest, WithoutAReportModuleTheReportMenusAreOff)
{
    // Has to come before Open(), because the menus are built while the window opens. It also takes
    // off any builder set before.
    SetExportMenuBuilder({});
    Open(NewPhone({{.id = 1, .time = Noon}}, {}));
    EXPECT_FALSE(form->BtnExport->isEnabled());
    EXPECT_FALSE(form->BtnPrint->isEnabled());
    EXPECT_FALSE(form->MIExpSel->menuAction()->isEnabled());
}

TEST_F(CallsLogWindowTest, TheReportMenusTakeTheListedAndSelectedEvents)
{
    QList<ReportCallback> callbacks;
    // The window calls this for each of its report menus as it opens, handing over the callback
    // that would fill in a report's source. The test keeps the callbacks and calls them itself,
    // with no report module needed.
    SetExportMenuBuilder([&](QMenu *, const QList<ReportSectionId> &sections, int, TReportModes,
                             const ReportCallback &source) {
        EXPECT_EQ(sections, QList<ReportSectionId>({rsCallLog}));
        callbacks << source;
    });
    TSymbianPhone &phone = NewPhone({{.id = 1, .time = Noon}, {.id = 2, .time = Noon.addSecs(1)},
                                     {.id = 3, .time = Noon.addSecs(2), .gone = true}},
                                    {});
    Open(phone);
    // Taken off as soon as the menus are built, since the builder writes to a list local to this
    // test.
    SetExportMenuBuilder({});
    ASSERT_GE(callbacks.size(), 3);
    EXPECT_TRUE(form->BtnExport->isEnabled());
    // Only the address counts: a pointer that is not null stands for a chosen report, while the
    // null passed further down asks for the phone alone.
    const int report = 0;
    TReportSource all;
    // The last three callbacks belong to this window's menus, in the order all listed events,
    // selected events and phone only. Counting from the end keeps earlier ones out of the way.
    callbacks.at(callbacks.size() - 3)(&report, rsCallLog, all);
    TReportSource selected;
    callbacks.at(callbacks.size() - 2)(&report, rsCallLog, selected);
    EXPECT_EQ(all.Phone, &phone);
    EXPECT_EQ(all.SortKeys, QList<int>({5}));
    const T7650Log &log = *PhoneLog(phone);
    // Puts each event of the log through the source's filter, the gone one too, which is how a
    // report would pick its events.
    auto taken = [&](const TReportSource &source) {
        QList<qint32> ids;
        for (int i = 0; i < log.GetCount(); ++i)
            if (source.Filter(log.GetEvent(i)))
                ids << log.GetEvent(i)->EventId;
        return ids;
    };
    // One row selected: all listed events; the gone one is not listed.
    form->LogRecordsList->setCurrentIndex(form->Rows->index(0, 0));
    EXPECT_EQ(taken(all), QList<qint32>({1, 2}));
    EXPECT_EQ(taken(selected).size(), 1);
    // The same source object is asked again without a new callback: it gave one event before and
    // gives two now, so its filter reads the selection when it is called and keeps no copy.
    form->LogRecordsList->selectAll();
    EXPECT_EQ(taken(selected), QList<qint32>({1, 2}));

    TReportSource phoneOnly;
    // Without a report the source gets its phone but no filter function, so a caller has to test
    // the filter before calling it.
    callbacks.at(callbacks.size() - 1)(nullptr, rsCallLog, phoneOnly);
    EXPECT_EQ(phoneOnly.Phone, &phone);
    EXPECT_FALSE(bool(phoneOnly.Filter));
}

TEST_F(CallsLogWindowTest, TheFilterMenuTicksTheActiveFilter)
{
    TSymbianPhone &phone = NewPhone({{.id = 1, .kind = lkVoiceToo}}, {});
    Open(phone);
    form->SetFilterKind(lkVoiceToo);
    // The ticks are brought up to date when the menu is about to show. Emitting the signal does
    // that without opening a popup, which would wait for input.
    Q_EMIT form->FilterPopup->aboutToShow();
    auto ticked = [&](const char *name) {
        return form->findChild<QAction *>(QString::fromLatin1(name))->isChecked();
    };
    // Filtering by the second voice kind ticks the one voice entry, its submenu and nothing else
    // looked at here: neither the entry for no filter nor the one for SMS.
    EXPECT_TRUE(ticked("F1"));
    EXPECT_TRUE(ticked("MIFilterbyKind"));
    EXPECT_FALSE(ticked("MiDont"));
    EXPECT_FALSE(ticked("Sms1"));
    EXPECT_EQ(form->Rows->rowCount(), 1);
    EXPECT_TRUE(form->ToolButtonFilterSwitch->isChecked());
    // With a filter on, the button switches it off.
    form->ToolButtonFilterSwitch->trigger();
    // Switching off resets the filter's kind of choice itself, not just the button, and the
    // button's tick has to follow.
    EXPECT_EQ(form->Settings.Filter.FilterBy, cfNoFilter);
    EXPECT_FALSE(form->ToolButtonFilterSwitch->isChecked());
}
