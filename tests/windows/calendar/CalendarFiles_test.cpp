// The calendar window's files and clipboard: loading, merging and saving
// calendar files with their to-do questions, the main menu's routines, and
// copying and pasting entries through the program's clipboard.

#include "CalendarWindowFixture.h"

#include "link/core/ModelTables.h"
#include "link/core/StrmPrcs.h"
#include "services/calendar/files/CalendarFile.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestText.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/CalendarTransfer.h"
#include "windows/calendar/DayPlanner.h"

#include <QAction>
#include <QBuffer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <bit>

namespace {

// What the test answers to the window's dialogs, and what it was asked.
struct TFileAnswers
{
    QString OpenFile;
    // Handed back as the file type picked in the open dialog. The tests use 1 for a calendar file,
    // 2 to load it as a to-do list and 3 for the older .qcf files.
    int FilterIndex = 1;
    QString SaveFile;
    // One answer for all questions of a run; No unless a test says otherwise.
    bool Yes = false;
    int Opened = 0;
    int SaveAsked = 0;
    QStringList Questions;
    QStringList Errors;
    IPhone *Target = nullptr;
    // Stays -1 until a target phone is asked for.
    int TargetMode = -1;
};

// Answers the window's dialogs at once from the shared TFileAnswers and notes what was asked, so
// an action can run without a user. It keeps a reference only: the answers must outlive it, and a
// test that assigns a new TFileAnswers to them also changes what existing dialogs reply.
class TAnsweringDialogs final : public ICalendarFileDialogs
{
public:
    explicit TAnsweringDialogs(TFileAnswers &answers) : Answers(answers) {}
    QString OpenFileName(const QString &, const QString &, int *filterIndex) override
    {
        ++Answers.Opened;
        // The filter is optional for the caller, hence the null check.
        if (filterIndex)
            *filterIndex = Answers.FilterIndex;
        return Answers.OpenFile;
    }
    QString SaveFileName(const QString &, const QString &) override
    {
        // Counted even when the name returned is empty, so a test can tell an unanswered dialog
        // from one that never appeared.
        ++Answers.SaveAsked;
        return Answers.SaveFile;
    }
    bool Confirm(const QString &text) override
    {
        Answers.Questions.append(text);
        return Answers.Yes;
    }
    void ShowError(const QString &text) override { Answers.Errors.append(text); }
    IPhone *SelectTargetPhone(const IPhoneList &, IPhone *, int mode) override
    {
        Answers.TargetMode = mode;
        return Answers.Target;
    }
    bool AskBirthdayAlarm(TBirthdayAlarm *) override { return false; }

private:
    TFileAnswers &Answers;
};

// A phone whose to-dos live in a to-do list of their own (Nokia 6600).
constexpr const char *kSeparateToDoPhone = "NHL-10";

// Gives each test a temporary folder and a set of prepared answers. A test sets the answers,
// triggers an action of the window or the main form, then checks the calendar, the to-do list and
// the questions and errors collected.
class CalendarFilesTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Each request makes a new dialogs object, but all of them share the fixture's answers, so
        // a test can set these before or after opening the window.
        CalendarDialogsFactory() = [this](IShellHost &, QWidget *) {
            return std::make_unique<TAnsweringDialogs>(answers);
        };
    }

    void TearDown() override
    {
        // The factory captured this fixture and must not be called after it.
        CalendarDialogsFactory() = {};
        CalendarWindowFixture::TearDown();
    }

    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A calendar file with an appointment, an event and a to-do of a phone
    // with the newer commands; each entry carries a phone identity.
    QString MixedFile()
    {
        TSymbianCalendar source;
        int id = 40;
        // The to-do, type 2, comes last. With the identity raised before use, the entries get 41,
        // 42 and 43, so the to-do is 43, which the main menu's test relies on. The type also
        // serves as the day in March, which keeps the dates apart.
        for (int type : {1, 3, 2}) {
            auto entry = source.CreateEntryByType(type);
            entry->SetText(QStringLiteral("entry %1").arg(type));
            entry->SetStartDate(EncodeDateTime(QDate(2026, 3, type), QTime(9, 0)));
            entry->SetEndDate(EncodeDateTime(QDate(2026, 3, type), QTime(10, 0)));
            entry->SetID(++id);
            source.AddEntry(std::move(entry));
        }
        const QString path = Path("mixed.scf");
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(source.SaveToFile(path, kAllEntryTypes));
        return path;
    }

    // Counts by the entry type that CreateEntryByType takes (2 is the to-do), not by the cek kinds
    // that AddEntry is given.
    int CountOfType(const TSymbianCalendar &of, int type) const
    {
        int count = 0;
        for (int i = 0; i < of.GetCount(); ++i)
            count += of.GetEntry(i)->GetEntryType() == type ? 1 : 0;
        return count;
    }

    // Goes through the action as a click would, so a disabled action does nothing. The handler has
    // finished when this returns, unless it defers work itself.
    void Run(const char *action) { window->Actions().Action(action)->trigger(); }

    void SelectRows(std::initializer_list<T7650CalendarBasicEntry *> entries)
    {
        QItemSelectionModel *selection = EventList()->selectionModel();
        selection->clearSelection();
        // Rows are found through the model, so callers need not know the order of the list. An
        // empty list of entries just clears the selection.
        for (T7650CalendarBasicEntry *entry : entries)
            selection->select(window->EventsModel()->index(window->EventsModel()->RowOf(entry), 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QTemporaryDir dir;
    TFileAnswers answers;
};

} // namespace

TEST_F(CalendarFilesTest, SavedFileLoadsBackEqualWithoutPhoneIdentities)
{
    MakePhone();
    // Text outside Latin-1 and both sorts of identity, a number here and a string below, go into
    // the file.
    AddEntry(cekMeeting, S("Встреча"))->SetID(7);
    AddEntry(cekAnniversary, QStringLiteral("Ann"), 0, 3)->SetStrUid("uid-1");
    Open();
    answers.SaveFile = Path("all.scf");
    Run("ActionSaveToFile");
    ASSERT_TRUE(answers.Errors.isEmpty()) << answers.Errors.join(u'\n').toStdString();

    QStringList before;
    // Texts are copied now because the load replaces the entries. Comparing the lists later checks
    // the order as well as the content.
    for (int i = 0; i < calendar->GetCount(); ++i)
        before << calendar->GetEntry(i)->GetText();
    answers.OpenFile = answers.SaveFile;
    Run("ActionLoadFromFile");

    QStringList after;
    for (int i = 0; i < calendar->GetCount(); ++i) {
        after << calendar->GetEntry(i)->GetText();
        // Entries loaded through the window count as new ones: no number, no string identity, and
        // marked as changed.
        EXPECT_EQ(calendar->GetEntry(i)->GetID(), 0);
        EXPECT_TRUE(calendar->GetEntry(i)->GetStrUid().isEmpty());
        EXPECT_TRUE(calendar->GetEntry(i)->GetChanged());
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(window->ListRowCount(), 2);
    EXPECT_FALSE(calendar->IsSaved());
    // Clearing identities is for this one load. The flag has to be down afterwards, as the main
    // menu's load keeps them.
    EXPECT_FALSE(calendar->ClearIdsOnLoad);
}

TEST_F(CalendarFilesTest, ToDosOfAFileGoToTheSeparateToDoListOnlyOnYes)
{
    const QString file = MixedFile();
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        MakePhone(kSeparateToDoPhone);
        Open();
        // A fresh set of answers keeps the question of the first pass out of the count of the
        // second.
        answers = TFileAnswers();
        answers.OpenFile = file;
        answers.Yes = yes;
        Run("ActionLoadFromFile");
        EXPECT_EQ(answers.Questions.size(), 1);
        // The appointment and the event arrive whatever the answer is. The to-do never enters the
        // calendar: Yes puts it in the to-do list, No leaves it out.
        EXPECT_EQ(calendar->GetCount(), 2);
        EXPECT_EQ(CountOfType(*calendar, 2), 0);
        EXPECT_EQ(PhoneToDo(*phones.phone_)->GetCount(), yes ? 1 : 0);
        // Closes the window before the next pass makes another phone.
        form.reset();
    }
}

TEST_F(CalendarFilesTest, ToDoListFileLoadedEmptiesTheCalendarAndYesMergesIt)
{
    const QString file = MixedFile();
    MakePhone(kSeparateToDoPhone);
    AddEntry(cekMeeting, QStringLiteral("kept until the load"));
    Open();
    answers.OpenFile = file;
    // With this filter only the file's to-do is of interest: its appointment and event are not
    // loaded, yet the calendar's own entry is removed.
    answers.FilterIndex = 2;
    answers.Yes = true;
    Run("ActionLoadFromFile");
    EXPECT_EQ(answers.Questions.size(), 1);
    EXPECT_EQ(calendar->GetCount(), 0);
    EXPECT_EQ(PhoneToDo(*phones.phone_)->GetCount(), 1);
    // The file gave this to-do the identity 43; coming in through the window it loses it.
    EXPECT_EQ(PhoneToDo(*phones.phone_)->GetEntry(0)->GetID(), 0);
}

TEST_F(CalendarFilesTest, MergingTwiceKeepsOneCopy)
{
    const QString file = MixedFile();
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("own"));
    Open();
    answers.OpenFile = file;
    Run("ActionMergeWithFile");
    // The first merge adds the file's three entries to the one already there, the second finds
    // nothing new: 4, not 7.
    Run("ActionMergeWithFile");
    // This phone's calendar keeps its to-dos: no question, all in it.
    EXPECT_EQ(calendar->GetCount(), 4);
    EXPECT_TRUE(answers.Questions.isEmpty());
}

TEST_F(CalendarFilesTest, DamagedOrMissingFileIsReportedAndTheCalendarKept)
{
    const QString damaged = Path("damaged.scf");
    WriteFile(damaged, QByteArray("ZDL2Fnot really a calendar"));
    const QString foreign = Path("foreign.qcf");
    WriteFile(foreign, QByteArray("Some other file, long enough to have a header"));
    struct TCase
    {
        QString File;
        int Filter;
        const char *Action;
    };
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("precious"));
    Open();
    // Covers a broken file both loaded and merged, a path that does not exist, and a file of
    // another sort opened as an older calendar.
    for (const TCase &c : {TCase{damaged, 1, "ActionLoadFromFile"}, TCase{Path("missing.scf"), 1, "ActionLoadFromFile"},
                           TCase{damaged, 4, "ActionMergeWithFile"}, TCase{foreign, 3, "ActionLoadFromFile"}}) {
        SCOPED_TRACE(c.File.toStdString());
        // Errors of the case before would otherwise add up and break the count of one.
        answers = TFileAnswers();
        answers.OpenFile = c.File;
        answers.FilterIndex = c.Filter;
        Run(c.Action);
        ASSERT_EQ(answers.Errors.size(), 1);
        EXPECT_TRUE(answers.Errors[0].startsWith(QStringLiteral("Error loading "))) << answers.Errors[0].toStdString();
        // Fatal, because the next line reads entry 0.
        ASSERT_EQ(calendar->GetCount(), 1);
        EXPECT_EQ(calendar->GetEntry(0)->GetText(), QStringLiteral("precious"));
    }
}

namespace {

// An older calendar file of the first version: its header counts
// `count` records, and each record holds one meeting.
QByteArray OlderCalendarFileBytes(qint32 count, int records)
{
    // Count and records are separate arguments so that a file can promise more than it holds: (3,
    // 2) announces three meetings and ends after two.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    bytes.write(kCalendarFileMagicV1);
    StreamWriteInteger(&bytes, count);
    StreamWriteInteger(&bytes, 0);
    StreamWriteByte(&bytes, 0);
    // The fields follow one another without names or markers, so their order and widths must match
    // what the loader reads; one wrong field shifts everything behind it.
    for (int i = 0; i < records; ++i) {
        StreamWriteByte(&bytes, 0);
        StreamWriteWideString(&bytes, QStringLiteral("old meeting"));
        StreamWriteWideString(&bytes, QString());
        StreamWriteWideString(&bytes, QString());
        // Each record falls a day later, the first on 6 May 2004 and the third on 8 May, so
        // meetings with the same text still differ.
        const TDateTime start = EncodeDateTime(QDate(2004, 5, 6).addDays(i), QTime(8, 0));
        StreamWriteInt64(&bytes, std::bit_cast<qint64>(start));
        // The bits of the date are stored as they are, not rounded to a whole number. A TDateTime
        // counts days, so 1.0 / 24 adds an hour: 8:00 to 9:00.
        StreamWriteInt64(&bytes, std::bit_cast<qint64>(start + 1.0 / 24));
        StreamWriteByte(&bytes, 0);
        StreamWriteInt64(&bytes, std::bit_cast<qint64>(TDateTime(0)));
        bytes.write(QByteArray(36 + 8, '\0'));
        StreamWriteInteger(&bytes, 0);
    }
    return bytes.data();
}

} // namespace

TEST_F(CalendarFilesTest, OlderCalendarFileOfTheFirstVersionLoads)
{
    const QString file = Path("old.qcf");
    WriteFile(file, OlderCalendarFileBytes(1, 1));

    MakePhone();
    Open();
    answers.OpenFile = file;
    answers.FilterIndex = 3;
    Run("ActionLoadFromFile");
    EXPECT_TRUE(answers.Errors.isEmpty()) << answers.Errors.join(u'\n').toStdString();
    ASSERT_EQ(calendar->GetCount(), 1);
    EXPECT_EQ(calendar->GetEntry(0)->GetText(), QStringLiteral("old meeting"));
}

// A file that counts more records than it holds, or ends inside one, is cut:
// loading or merging it is an error and the calendar stays as it was.
TEST_F(CalendarFilesTest, ACutOlderCalendarFileIsAnErrorAndTheCalendarKept)
{
    const QByteArray whole = OlderCalendarFileBytes(3, 3);
    const QString fewer = Path("fewer.qcf");
    // Ends cleanly after the second record, so only the count in the header shows that one is
    // missing.
    WriteFile(fewer, OlderCalendarFileBytes(3, 2));
    const QString inside = Path("inside.qcf");
    // The last record closes with 44 zero bytes and an integer, so taking off 10 bytes stops
    // inside it while the first two stay whole.
    WriteFile(inside, whole.left(whole.size() - 10));
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("precious"));
    Open();
    for (const QString &file : {fewer, inside}) {
        for (const char *action : {"ActionLoadFromFile", "ActionMergeWithFile"}) {
            SCOPED_TRACE(file.toStdString() + action);
            answers = TFileAnswers();
            answers.OpenFile = file;
            answers.FilterIndex = 3;
            Run(action);
            ASSERT_EQ(answers.Errors.size(), 1);
            EXPECT_TRUE(answers.Errors[0].contains(QStringLiteral("cut short"))) << answers.Errors[0].toStdString();
            // The records ahead of the cut are readable, yet none of them may get into the
            // calendar, not even when merging.
            ASSERT_EQ(calendar->GetCount(), 1);
            EXPECT_EQ(calendar->GetEntry(0)->GetText(), QStringLiteral("precious"));
        }
    }
}

// The file is read on a worker while the window serves its events, and
// before anything of the calendar changes.
TEST_F(CalendarFilesTest, AnOlderCalendarFileIsReadWhileTheWindowServesEvents)
{
    const QString file = Path("many.qcf");
    WriteFile(file, OlderCalendarFileBytes(200, 200));
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("precious"));
    Open();
    answers.OpenFile = file;
    answers.FilterIndex = 3;
    bool loading = false;
    int countServed = -1;
    // A timer of 0 fires only when events are processed. The action runs to its end inside Run, so
    // the flag is seen raised only if the load itself serves events; otherwise countServed stays
    // -1.
    QTimer::singleShot(0, [&] {
        if (loading)
            countServed = calendar->GetCount();
    });
    loading = true;
    Run("ActionLoadFromFile");
    loading = false;
    // One entry means the calendar still held just its own meeting while the file was being read.
    EXPECT_EQ(countServed, 1);
    EXPECT_TRUE(answers.Errors.isEmpty()) << answers.Errors.join(u'\n').toStdString();
    // A load replaces: 200, not 201.
    EXPECT_EQ(calendar->GetCount(), 200);
}

TEST_F(CalendarFilesTest, SaveSelectedAsksNothingWithoutSelectionAndWritesTheSelected)
{
    MakePhone();
    T7650CalendarBasicEntry *first = AddEntry(cekMeeting, QStringLiteral("one"));
    AddEntry(cekMeeting, QStringLiteral("two"), 0, 1);
    Open();
    EventList()->selectionModel()->clearSelection();
    Run("ActionSaveSelectedToFile");
    // Without a selection the command stops before asking for a name.
    EXPECT_EQ(answers.SaveAsked, 0);

    SelectRows({first});
    answers.SaveFile = Path("one.scf");
    Run("ActionSaveSelectedToFile");
    EXPECT_EQ(answers.SaveAsked, 1);
    // Reads the file into a calendar of its own, so the check does not depend on what the window
    // shows.
    TSymbianCalendar back;
    ASSERT_TRUE(back.LoadFromFile(answers.SaveFile, kAllEntryTypes, false));
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetEntry(0)->GetText(), QStringLiteral("one"));
}

TEST_F(CalendarFilesTest, FailedSaveIsReportedAndLeavesTheOldFile)
{
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("one"));
    Open();
    // A folder that is a file fails for every user, root included.
    const QString blocker = Path("blocker");
    // The save needs a folder where this file stands, so it cannot succeed; the file's one byte
    // must still be there afterwards.
    WriteFile(blocker, QByteArray("x"));
    answers.SaveFile = blocker + QStringLiteral("/cal.scf");
    Run("ActionSaveToFile");
    ASSERT_EQ(answers.Errors.size(), 1);
    EXPECT_TRUE(answers.Errors[0].startsWith(QStringLiteral("Error saving "))) << answers.Errors[0].toStdString();
    EXPECT_EQ(ReadFile(blocker), QByteArray("x"));
}

TEST_F(CalendarFilesTest, MainMenuLoadKeepsIdentitiesAndGivesToDosToTheToDoList)
{
    const QString file = MixedFile();
    MakePhone(kSeparateToDoPhone);
    // The main menu's routines take the phone and the dialogs as arguments, so no window is opened
    // here.
    TAnsweringDialogs dialogs(answers);
    answers.OpenFile = file;
    LoadCalendarFile(phones.phone_.get(), dialogs, false);
    EXPECT_TRUE(answers.Errors.isEmpty());
    ASSERT_EQ(calendar->GetCount(), 2);
    EXPECT_NE(calendar->GetEntry(0)->GetID(), 0);
    TSymbianCalendar *toDo = PhoneToDo(*phones.phone_);
    // The to-do arrives although the prepared answer is No; the window's own load needs a Yes for
    // that.
    ASSERT_EQ(toDo->GetCount(), 1);
    EXPECT_EQ(toDo->GetEntry(0)->GetID(), 43);
    // Merged again: nothing doubles.
    LoadCalendarFile(phones.phone_.get(), dialogs, true);
    // The last argument was true this time, which merges instead of replacing.
    EXPECT_EQ(calendar->GetCount(), 2);
    EXPECT_EQ(toDo->GetCount(), 1);

    answers.SaveFile = Path("menu.scf");
    SaveCalendarFile(phones.phone_.get(), dialogs);
    TSymbianCalendar back;
    ASSERT_TRUE(back.LoadFromFile(answers.SaveFile, kAllEntryTypes, false));
    // Only the calendar is written: the to-do in its separate list is not in the file, so 2 and
    // not 3.
    EXPECT_EQ(back.GetCount(), 2);
    LoadCalendarFile(nullptr, dialogs, false);
    // Without a phone the routine returns before the open dialog; the two counted are from the
    // load and the merge above.
    EXPECT_EQ(answers.Opened, 2);
}

TEST_F(CalendarFilesTest, CopiedAndPastedEntriesAreAddedOnceWithoutIdentity)
{
    MakePhone();
    T7650CalendarBasicEntry *meeting = AddEntry(cekMeeting, S("Совещание"));
    meeting->SetID(12);
    meeting->SetStrUid("uid-12");
    Open();
    SelectRows({meeting});
    Run("ActionCopyToClipboard");
    ASSERT_TRUE(answers.Errors.isEmpty()) << answers.Errors.join(u'\n').toStdString();
    Run("ActionPasteFromClipboard");
    Run("ActionPasteFromClipboard");
    // The first paste puts a copy beside the original, though their texts are equal; the second
    // adds nothing: 2, not 3.
    ASSERT_EQ(calendar->GetCount(), 2);
    // The copy may stand on either side of the original, so it is found by not being the original.
    T7650CalendarBasicEntry *pasted = calendar->GetEntry(0) == meeting ? calendar->GetEntry(1) : calendar->GetEntry(0);
    EXPECT_EQ(pasted->GetText(), S("Совещание"));
    EXPECT_EQ(pasted->GetID(), 0);
    EXPECT_TRUE(pasted->GetStrUid().isEmpty());
    EXPECT_EQ(window->ListRowCount(), 2);
}

// A UIQ 3 reminder and to-do pasted into a Series 60 phone's calendar are
// kept as that phone keeps them: the reminder as a meeting at its own
// moment, the to-do in the phone's to-do list. They survive saving the
// phone and loading it back; a second paste adds nothing.
TEST_F(CalendarFilesTest, PastedEntriesGoWhereASeries60PhoneKeepsThem)
{
    TSymbianCalendar uiq3;
    uiq3.ModelNumber = ProductCodeToModelNumber(QLatin1String(CalendarWindowTest::UIQ3Code));
    // The flags come from the model number, so this call must follow each change of it. The
    // assertion stops the test if the code is not taken for a UIQ 3 phone.
    uiq3.UpdateModelFlags();
    ASSERT_TRUE(uiq3.ModelIsUIQ3);
    const QDateTime moment(QDate(2008, 6, 6), QTime(17, 30));
    // Half an hour before the reminder's own moment, so a mix-up of alarm and start would show.
    const QDateTime ringing(QDate(2008, 6, 6), QTime(17, 0));
    auto reminder = uiq3.CreateEntryByKind(cekReminder);
    reminder->SetText(QStringLiteral("Pick up the suit"));
    reminder->SetStartDate(EncodeDateTime(moment.date(), moment.time()));
    reminder->SetAlarmDateTime(EncodeDateTime(ringing.date(), ringing.time()));
    reminder->SetHasAlarm(true);
    auto toDo = uiq3.CreateEntryByKind(cekTask);
    toDo->SetText(QStringLiteral("Buy a tie"));
    // The due date belongs to the to-do class alone, hence the cast from the basic entry.
    static_cast<T7650CalendarToDo &>(*toDo).SetDueDate(EncodeDateTime(QDate(2008, 6, 5), QTime(0, 0)));
    // The calendar takes ownership and AddEntry returns the plain pointer, so the copied entries
    // stay valid as long as uiq3 does.
    ASSERT_TRUE(CopyCalendarEntriesToClipboard({uiq3.AddEntry(std::move(reminder)), uiq3.AddEntry(std::move(toDo))}));

    MakePhone(kSeparateToDoPhone);
    AddEntry(cekMeeting, QStringLiteral("own"));
    Open();
    Run("ActionPasteFromClipboard");
    Run("ActionPasteFromClipboard");
    // The list shows the own meeting and the former reminder. The to-do is not among the rows, as
    // this phone keeps it elsewhere.
    EXPECT_EQ(window->ListRowCount(), 2);
    ASSERT_TRUE(phones.phone_->SaveToDisk(true)) << phones.phone_->LastSaveError().toStdString();
    form.reset();

    // A second phone object with the same IMEI reads the folder just saved, so the checks below
    // see what reached the disk and not what was left in memory.
    TSymbianPhone back;
    back.SetIMEI(CalendarWindowTest::kIMEI);
    back.LoadFromDisk(PhoneDataFolder::PathOf(CalendarWindowTest::kIMEI), false);
    TCalendarPhoneService *backCalendar = PhoneCalendar(back);
    TCalendarPhoneService *backToDos = PhoneToDo(back);
    ASSERT_TRUE(backCalendar && backToDos);
    ASSERT_EQ(backCalendar->GetCount(), 2);
    T7650CalendarBasicEntry *meeting = backCalendar->FindByText(QStringLiteral("Pick up the suit"));
    ASSERT_NE(meeting, nullptr);
    EXPECT_EQ(meeting->GetEntryKind(), cekMeeting);
    EXPECT_EQ(DecodeDateTime(meeting->GetStartDate()), moment);
    // A reminder has no length, so the meeting made from it starts and ends at 17:30.
    EXPECT_EQ(DecodeDateTime(meeting->GetEndDate()), moment);
    EXPECT_TRUE(meeting->GetHasAlarm());
    EXPECT_EQ(DecodeDateTime(meeting->GetAlarmDateTime()), ringing);
    ASSERT_EQ(backToDos->GetCount(), 1);
    // The cast also checks that the entry came back from disk as a to-do and not as some other
    // entry.
    auto *due = dynamic_cast<T7650CalendarToDo *>(backToDos->GetEntry(0));
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->GetText(), QStringLiteral("Buy a tie"));
    EXPECT_EQ(DatePart(due->GetDueDate()), QDate(2008, 6, 5));
}

TEST_F(CalendarFilesTest, CalendarMenuLoadsIntoTheShownWindow)
{
    const QString file = MixedFile();
    MakePhone();
    Open();
    CalendarOptions.LoadNewRecords = false;
    answers.OpenFile = file;
    // Triggered from the main form's menu, not from the window. The calendar was empty and this
    // phone keeps to-dos in it, so all three entries of the file arrive, and the open window has
    // to show them.
    form->MenuItem("CalendarLoadFromFileItem")->trigger();
    EXPECT_EQ(answers.Opened, 1);
    EXPECT_EQ(calendar->GetCount(), 3);
    EXPECT_EQ(window->ListRowCount(), 3);
    answers.SaveFile = Path("menu.scf");
    form->MenuItem("CalendarSaveToFileItem")->trigger();
    EXPECT_TRUE(QFileInfo::exists(answers.SaveFile));
}

TEST_F(CalendarFilesTest, LoadButtonMergesOrLoadsAsTheOptionsSay)
{
    const QString file = MixedFile();
    for (const bool merge : {true, false}) {
        SCOPED_TRACE(merge);
        MakePhone();
        AddEntry(cekMeeting, QStringLiteral("own"));
        Open();
        CalendarOptions.LoadNewRecords = merge;
        answers.OpenFile = file;
        window->Actions().Button("BtnLoad")->click();
        // Merging keeps the own meeting beside the file's three entries, 4 in all; loading removes
        // it and leaves 3.
        EXPECT_EQ(calendar->GetCount(), merge ? 4 : 3);
        EXPECT_EQ(calendar->FindByText(QStringLiteral("own")) != nullptr, merge);
        form.reset();
    }
}

TEST_F(CalendarFilesTest, RefusedClipboardIsReported)
{
    MakePhone();
    T7650CalendarBasicEntry *meeting = AddEntry(cekMeeting, QStringLiteral("meet"));
    Open();
    int offered = 0;
    // Takes the place of the real clipboard and refuses whatever it is given.
    window->Transfer().Clipboard.PutOnClipboard = [&offered](const std::vector<T7650CalendarBasicEntry *> &entries) {
        offered = int(entries.size());
        return false;
    };
    EventList()->selectionModel()->clearSelection();
    Run("ActionCopyToClipboard");
    EXPECT_EQ(offered, 0) << "nothing selected, nothing offered";
    // A call with an empty list would leave offered at 0 too, but its refusal would be reported;
    // no error means that no call was made.
    EXPECT_TRUE(answers.Errors.isEmpty());
    SelectRows({meeting});
    Run("ActionCopyToClipboard");
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(answers.Errors, QStringList{QStringLiteral("Cannot save events to clipboard!")});
}

TEST_F(CalendarFilesTest, SaveSelectedOnThePlannerTakesTheSelectedItems)
{
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("one"));
    T7650CalendarBasicEntry *two = AddEntry(cekMeeting, QStringLiteral("two"));
    Open();
    Pages()->setCurrentIndex(1);
    window->ViewExecute(1);
    ASSERT_EQ(Planner()->ItemCount(), 2);
    answers.SaveFile = Path("planned.scf");
    Run("ActionSaveSelectedToFile");
    EXPECT_EQ(answers.SaveAsked, 0) << "no item selected, no dialog";
    // The two items may come in either order, so the one holding the wanted entry is looked up.
    Planner()->SelectItem(Planner()->Item(0).Entry == two ? 0 : 1, false);
    // The item was selected by code, so the actions are brought up to date before the command is
    // run; a disabled action would ignore the trigger.
    window->UpdateActions();
    Run("ActionSaveSelectedToFile");
    EXPECT_EQ(answers.SaveAsked, 1);
    TSymbianCalendar back;
    ASSERT_TRUE(back.LoadFromFile(answers.SaveFile, kAllEntryTypes, false));
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetEntry(0)->GetText(), QStringLiteral("two"));
}
