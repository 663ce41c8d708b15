// The to-do window's phone commands against the simulated Series 60 phone:
// reading, editing, writing back, a refused write, a line lost mid-read,
// and to-dos copied to a second phone written there.

#include "ToDoWindowFixture.h"

#include "link/transport/AgentRequests.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/calendar/phone/n7650agn.h"
#include "tests/support/BytesByHand.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestText.h"
#include "windows/calendaredit/TaskEditUnit.h"
#include "windows/calendaredit/ToDoEditors.h"
#include "windows/todo/TasksGrid.h"
#include "support/shell/CellEditors.h"
#include "support/widgets/FormControl.h"
#include "support/shell/MainFormControls.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

namespace {

class ToDoCommandsSimTest : public ToDoWindowFixture
{
protected:
    void SetUp() override
    {
        ToDoWindowFixture::SetUp();
        services.MessageBox = [this](QWidget *, int, const QString &text, int buttons) {
            Boxes.append(text);
            if (buttons & QMessageBox::Yes)
                return int(QMessageBox::Yes);
            return buttons & QMessageBox::Abort ? int(QMessageBox::Abort) : int(QMessageBox::Ok);
        };
        // The progress window's own report of a failure.
        services.ShowError = [this](QWidget *, const QString &text) { Boxes.append(text); };
    }

    void TearDown() override
    {
        ToDoEditorRunner() = nullptr;
        for (const auto &phone : phones.phones_)
            phone->System().StopKeepAlive();
        ToDoWindowFixture::TearDown();
        for (auto &sim : sims)
            sim->Stop();
        for (const QString &imei : imeis)
            QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
    }

    // A phone played by the simulator from the description, attached.
    TSymbianPhone *SimulatedPhone(const char *description, const QString &alias = QString())
    {
        sims.push_back(std::make_unique<PhoneSim>(
            PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/") + QLatin1String(description))));
        PhoneSim &sim = *sims.back();
        EXPECT_TRUE(sim.Start()) << sim.LastError().toStdString();
        auto link = std::make_unique<TComReader>();
        EXPECT_TRUE(link->OpenDevice(sim.SlavePath(), false));
        const QString imei = link->GetIMEI();
        imeis.append(imei);
        QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
        auto phone = std::make_unique<TSymbianPhone>();
        phone->Attach(link.release());
        EXPECT_TRUE(phone->IsConnected());
        phone->System().StopKeepAlive();
        if (!alias.isEmpty())
            phone->SetAlias(alias);
        if (phones.phones_.empty())
            toDo = PhoneToDo(*phone);
        phones.phones_.push_back(std::move(phone));
        return phones.phones_.back().get();
    }

    // The subjects of the to-dos that are not deleted, sorted.
    static QStringList LiveSubjects(const TSymbianCalendar &list)
    {
        QStringList subjects;
        for (int k = 0; k < list.GetCount(); ++k)
            if (!list.GetEntry(k)->Deleted)
                subjects.append(list.GetEntry(k)->GetText());
        subjects.sort();
        return subjects;
    }

    // The in-place editor of a new to-do's subject, left with Escape.
    void EndSubjectEdit()
    {
        QLineEdit *editor = OpenCellEditor<QLineEdit>(*FormControl<TTasksGrid>(*window, "TasksGrid"));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }

    int RowOf(const QString &subject) const
    {
        for (int row = 0; row < window->Rows()->RowCount(); ++row)
            if (window->Rows()->EntryAt(row)->GetText() == subject)
                return row;
        return -1;
    }

    void Focus(const QString &subject)
    {
        const int row = RowOf(subject);
        ASSERT_GE(row, 0) << subject.toStdString();
        window->ClearRowSelection();
        window->FocusRow(row, tcSubject, true);
    }


    std::vector<std::unique_ptr<PhoneSim>> sims;
    QStringList imeis;
    QStringList Boxes;
};

} // namespace

TEST_F(ToDoCommandsSimTest, EditsWrittenToThePhoneReadBackTheSame)
{
    TSymbianPhone *phone = SimulatedPhone("calendar-s60.json");
    // The calendar's own cache, which writing the to-do list must leave be.
    const QString folder = PhoneDataFolder::PathOf(imeis.first());
    TCalendarPhoneService *calendar = PhoneCalendar(*phone);
    ASSERT_EQ(calendar->ReadAll(0, clCalendarTypes, true), clDone);
    ASSERT_TRUE(CreateFolderPath(folder));
    ASSERT_TRUE(calendar->TSymbianCalendar::SaveToDisk(folder, TCalendarSet{1, 3, 4}));
    const QString calendarFile = TSymbianCalendar::CacheFileName(folder, 1);
    const QByteArray calendarBytes = ReadFile(calendarFile);
    ASSERT_FALSE(calendarBytes.isEmpty());

    Open();
    window->ReadButtonClick();
    ASSERT_EQ(Subjects().size(), 12) << Boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A subject edited in the task editor, a to-do added, one deleted.
    ToDoEditorRunner() = [](QDialog &dialog) {
        FormControl<QTextEdit>(dialog, "TaskRichEdit")->setPlainText(S("Buy oat milk"));
        return int(QDialog::Accepted);
    };
    Focus(S("Buy milk"));
    window->TasksGridDblClick();
    window->AddButtonClick();
    ASSERT_TRUE(FormControl<TTasksGrid>(*window, "TasksGrid")->Editing());
    EndSubjectEdit();
    ASSERT_FALSE(FormControl<TTasksGrid>(*window, "TasksGrid")->Editing());
    Focus(S("Book flights"));
    window->DeleteButtonClick();
    const QStringList expected = LiveSubjects(*toDo);
    ASSERT_TRUE(expected.contains(S("Buy oat milk")));
    ASSERT_TRUE(expected.contains(S("New task")));
    ASSERT_FALSE(expected.contains(S("Book flights")));

    Boxes.clear();
    ASSERT_TRUE(window->Actions().Action("WriteButton")->isEnabled());
    window->WriteButtonClick();
    EXPECT_EQ(Boxes.value(Boxes.size() - 1), S("Tasks are written successfully")) << Boxes.join(QLatin1Char('|')).toStdString();
    // The command stays, for what the user changes next or a write kept
    // beside; with nothing left to write it waits disabled.
    EXPECT_TRUE(window->Actions().Action("WriteButton")->isVisible());
    EXPECT_FALSE(window->Actions().Action("WriteButton")->isEnabled());
    EXPECT_EQ(ReadFile(calendarFile), calendarBytes) << "the calendar's cache is not the to-do list's";
    EXPECT_TRUE(QFile::exists(TSymbianCalendar::CacheFileName(folder, 2)));

    // What the phone now holds reads back as the list was.
    toDo->Clear();
    toDo->ClearDeletedEntries();
    window->RefreshGrid();
    window->ReadButtonClick();
    EXPECT_EQ(LiveSubjects(*toDo), expected);
    Focus(S("Buy oat milk"));
    window->DeleteButtonClick();
    EXPECT_TRUE(window->Actions().Action("WriteButton")->isVisible());
    EXPECT_TRUE(window->Actions().Action("WriteButton")->isEnabled()) << "the next change is written as the first was";
}

// Edits made here and not written survive a read of the list; a to-do
// changed on the phone too is kept twice, and the user hears which.
TEST_F(ToDoCommandsSimTest, AReadKeepsUnwrittenEditsAndNamesTheTasksKeptTwice)
{
    SimulatedPhone("calendar-s60.json");
    Open();
    window->ReadButtonClick();
    ASSERT_EQ(Subjects().size(), 12);
    const auto find = [this](const QString &text) -> T7650CalendarBasicEntry * {
        for (int k = 0; k < toDo->GetCount(); ++k)
            if (toDo->GetEntry(k)->GetText() == text)
                return toDo->GetEntry(k);
        return nullptr;
    };
    ASSERT_NE(find(S("Buy milk")), nullptr);
    ASSERT_NE(find(S("Book flights")), nullptr);
    find(S("Buy milk"))->SetText(S("Buy oat milk"));
    find(S("Book flights"))->SetText(S("Book flights to Oslo"));
    sims.front()->WithPhone([](PhoneDescription &p) {
        for (SimCalendarEntry &e : p.calendar.entries)
            if (e.text == S("Buy milk"))
                e.text = S("Buy soy milk");
    });
    window->RefreshGrid();

    Boxes.clear();
    window->ReadButtonClick();
    const QStringList subjects = LiveSubjects(*toDo);
    EXPECT_TRUE(subjects.contains(S("Buy oat milk")));
    EXPECT_TRUE(subjects.contains(S("Buy soy milk")));
    EXPECT_TRUE(subjects.contains(S("Book flights to Oslo")));
    EXPECT_FALSE(subjects.contains(S("Buy milk")));
    EXPECT_FALSE(subjects.contains(S("Book flights")));
    ASSERT_EQ(Boxes.size(), 1) << Boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Boxes.first().contains(S("Buy oat milk")));
    EXPECT_FALSE(Boxes.first().contains(S("Book flights")));

    // The write sends both edits: the phone then holds what the list shows.
    window->WriteButtonClick();
    EXPECT_EQ(Boxes.last(), S("Tasks are written successfully"));
    QStringList onPhone = sims.front()->WithPhone([](PhoneDescription &p) {
        QStringList texts;
        for (const SimCalendarEntry &e : p.calendar.entries)
            if (e.type == 2)
                texts << e.text;
        return texts;
    });
    onPhone.sort();
    EXPECT_EQ(onPhone, LiveSubjects(*toDo));
}

// A write that keeps to-dos back says so, never that it succeeded: how
// many went, which did not and why, and what the user can do. The phone
// changed "Buy milk" since the read, and renumbered its to-dos so that
// "Book flights" now has a new ID and "Pay bills" its old one; the user
// edited both and "Renew passport". "Renew passport" is written, and so is
// "Book flights", under the new ID where the phone keeps its agreed copy;
// "Pay bills" and the phone's "Buy soy milk" stay as they are, and one
// warning names "Buy milk today" with its reason, as an indented list (the
// box moves long lists to its details).
TEST_F(ToDoCommandsSimTest, AWriteThatKeepsTasksBackSaysHowManyWentAndWhyTheOthersDidNot)
{
    SimulatedPhone("calendar-s60.json");
    Open();
    window->ReadButtonClick();
    ASSERT_EQ(Subjects().size(), 12);
    for (const char *subject : {"Buy milk", "Book flights", "Renew passport"}) {
        T7650CalendarBasicEntry *entry = toDo->FindByText(S(subject), nullptr);
        ASSERT_NE(entry, nullptr);
        entry->SetText(S(subject) + S(" today"));
    }
    sims.front()->WithPhone([](PhoneDescription &p) {
        SimCalendarEntry pay;
        for (SimCalendarEntry &e : p.calendar.entries) {
            if (e.text == S("Buy milk")) {
                e.text = S("Buy soy milk");
            } else if (e.text == S("Book flights")) {
                pay = e;
                e.id += 100;
                e.uid += "-moved";
            }
        }
        pay.uid = "u-pay";
        pay.text = S("Pay bills");
        p.calendar.entries << pay;
    });
    const auto store = [this] {
        return sims.front()->WithPhone([](PhoneDescription &p) {
            QStringList texts;
            for (const SimCalendarEntry &e : p.calendar.entries)
                texts << QString::number(e.id) + QLatin1Char(' ') + e.text;
            texts.sort();
            return texts;
        });
    };
    QStringList expected = store();
    expected.replaceInStrings(S(" Renew passport"), S(" Renew passport today"));
    expected.replaceInStrings(S(" Book flights"), S(" Book flights today"));
    window->RefreshGrid();

    QList<int> icons;
    services.MessageBox = [&](QWidget *, int icon, const QString &text, int) {
        icons.append(icon);
        Boxes.append(text);
        return int(QMessageBox::Ok);
    };
    Boxes.clear();
    window->WriteButtonClick();
    EXPECT_EQ(store(), expected) << "only the to-dos the phone kept as agreed are written";
    ASSERT_EQ(Boxes.size(), 1) << Boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(icons.first(), int(QMessageBox::Warning));
    const QStringList lines = Boxes.first().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), S("2 task(s) written to the phone, 0 deleted there, 1 not written."));
    const auto after = [&lines](const QString &start) {
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return lines[i + 1];
        return QString();
    };
    EXPECT_EQ(after(S("These tasks were changed on the phone and here.")), S("  Buy milk today"));
    EXPECT_FALSE(Boxes.first().contains(S("The phone now keeps other tasks"))) << Boxes.first().toStdString();
    EXPECT_FALSE(Boxes.first().contains(S("deleted on the phone"))) << Boxes.first().toStdString();
}

// A write the line cuts says which to-dos reached the phone and which are
// left for the next write, as the phone's store has them.
TEST_F(ToDoCommandsSimTest, AWriteCutByTheLineSaysWhatWasAndWasNotWritten)
{
    SimulatedPhone("calendar-s60.json");
    Open();
    window->ReadButtonClick();
    ASSERT_EQ(Subjects().size(), 12);
    for (const char *subject : {"Buy milk", "Renew passport"}) {
        T7650CalendarBasicEntry *entry = toDo->FindByText(S(subject), nullptr);
        ASSERT_NE(entry, nullptr);
        entry->SetText(S(subject) + S(" today"));
    }
    Focus(S("Book flights"));
    window->DeleteButtonClick();
    window->RefreshGrid();
    // The first to-do's commit goes through; the line is cut at the second.
    sims.front()->HangUpAt(AgentRequest::CommitEntry, 2);

    Boxes.clear();
    window->WriteButtonClick();
    const auto error = std::find_if(Boxes.cbegin(), Boxes.cend(), [](const QString &text) {
        return text.startsWith(S("Error writing to-do list: "));
    });
    ASSERT_NE(error, Boxes.cend()) << Boxes.join(QLatin1Char('|')).toStdString();
    const QString said = *error;
    EXPECT_FALSE(said.contains(S("-5"))) << said.toStdString();
    const QStringList lines = said.split(QLatin1Char('\n'));
    const auto lineWith = [&lines](const QString &start) {
        for (const QString &line : lines)
            if (line.startsWith(start))
                return line;
        return QString();
    };
    EXPECT_EQ(lineWith(S("Deleted on the phone: ")), S("Deleted on the phone: Book flights")) << said.toStdString();
    EXPECT_EQ(lineWith(S("Written to the phone: ")), S("Written to the phone: Buy milk today")) << said.toStdString();
    EXPECT_EQ(lineWith(S("Not written yet")), S("Not written yet (kept for the next write): Renew passport today"))
        << said.toStdString();
    const QStringList onPhone = sims.front()->WithPhone([](PhoneDescription &p) {
        QStringList texts;
        for (const SimCalendarEntry &e : p.calendar.entries)
            texts << e.text;
        return texts;
    });
    EXPECT_TRUE(onPhone.contains(S("Buy milk today")));
    EXPECT_FALSE(onPhone.contains(S("Book flights")));
    EXPECT_FALSE(onPhone.contains(S("Renew passport today")));
}

TEST_F(ToDoCommandsSimTest, ARefusedWriteIsAnErrorNeverASuccess)
{
    SimulatedPhone("calendar-s60.json");
    Open();
    window->ReadButtonClick();
    ASSERT_EQ(Subjects().size(), 12);
    window->AddButtonClick();
    EndSubjectEdit();
    sims.front()->RefuseRequest(AgentRequest::CreateEntry, H("00 05"));
    Boxes.clear();
    window->WriteButtonClick();
    ASSERT_FALSE(Boxes.isEmpty());
    EXPECT_TRUE(Boxes.last().startsWith(S("Error writing to-do list: "))) << Boxes.last().toStdString();
    EXPECT_FALSE(Boxes.contains(S("Tasks are written successfully")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ToDoCommandsSimTest, AWriteWhoseCacheCannotBeSavedSaysSoBesideItsSuccess)
{
    SimulatedPhone("calendar-s60.json");
    Open();
    window->ReadButtonClick();
    // An edit: a new to-do is not sent while its create cannot be noted
    // in the phone's folder first.
    T7650CalendarBasicEntry *edited = toDo->FindByText(S("Buy milk"), nullptr);
    ASSERT_NE(edited, nullptr);
    edited->SetText(S("Buy milk today"));
    window->RefreshGrid();
    // A file where the phone's folder belongs fails for root as well.
    const QString folder = PhoneDataFolder::PathOf(imeis.first());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Boxes.clear();

    window->WriteButtonClick();
    ASSERT_EQ(Boxes.size(), 2) << Boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Boxes[0], S("Tasks are written successfully"));
    const QString failed = S("Tasks could not be saved to the phone's folder: ");
    EXPECT_TRUE(Boxes[1].startsWith(failed) && Boxes[1].size() > failed.size()) << Boxes[1].toStdString();
    EXPECT_TRUE(QFileInfo(folder).isFile());
    QFile::remove(folder);
}

TEST_F(ToDoCommandsSimTest, ARefusedWriteSaysWhatThePhoneAnswered)
{
    SimulatedPhone("calendar-s60.json");
    Open();
    window->ReadButtonClick();
    ASSERT_EQ(Subjects().size(), 12);
    window->AddButtonClick();
    EndSubjectEdit();
    // The agent answers with the phone's error code, -14: "in use".
    sims.front()->RefuseRequest(AgentRequest::CommitEntry, H("FF F2"));
    Boxes.clear();
    window->WriteButtonClick();
    ASSERT_FALSE(Boxes.isEmpty());
    // The phone's reason first, then what the write did not get there.
    const QStringList lines = Boxes.last().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), S("Error writing to-do list: In use (phone error -14)"));
    EXPECT_TRUE(lines.contains(S("Nothing was written to the phone."))) << Boxes.last().toStdString();
    EXPECT_TRUE(lines.contains(S("Not written yet (kept for the next write): New task"))) << Boxes.last().toStdString();
}

TEST_F(ToDoCommandsSimTest, ALineLostMidReadUnlocksTheWindow)
{
    SimulatedPhone("calendar-s60.json");
    Open();
    sims.front()->HangUpAfter(8);
    window->ReadButtonClick();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(FormControl<QStackedWidget>(*form, "DataFormContainer")->isEnabled());
    EXPECT_TRUE(form->PhoneTree->isEnabled());
    ASSERT_FALSE(Boxes.isEmpty());
    EXPECT_TRUE(Boxes.last().startsWith(S("Error reading to-do list: "))) << Boxes.last().toStdString();
}

TEST_F(ToDoCommandsSimTest, CopiesToASecondPhoneAreWrittenThereAsNewEntries)
{
    SimulatedPhone("calendar-s60.json");
    TSymbianPhone *second = SimulatedPhone("calendar-s60.json", S("Second"));
    TCalendarPhoneService *secondList = PhoneToDo(*second);
    ASSERT_EQ(secondList->ReadAll(0, clToDoTypes, true), clDone);
    QMap<qint32, QString> ownEntries;
    for (int k = 0; k < secondList->GetCount(); ++k)
        ownEntries.insert(secondList->GetEntry(k)->GetID(), secondList->GetEntry(k)->GetText());
    // Its own list differs from the first phone's by one to-do, so the copy
    // is no duplicate there.
    T7650CalendarBasicEntry *renamed = secondList->FindByText(S("Buy milk"));
    ASSERT_NE(renamed, nullptr);
    renamed->SetText(S("Buy bread"));

    Open();
    window->ReadButtonClick();
    Focus(S("Buy milk"));
    window->CopyToListClick(second);
    EXPECT_EQ(Boxes.last(), S("One entry was copied"));
    T7650CalendarBasicEntry *copy = secondList->FindByText(S("Buy milk"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetID(), 0);

    ASSERT_EQ(secondList->WriteChanges(true, 0, true, clToDoTypes), clDone);
    EXPECT_NE(copy->GetID(), 0);
    EXPECT_FALSE(ownEntries.contains(copy->GetID())) << "a new entry, none of the phone's own";
    // Forgotten here, not deleted by the user: read afresh.
    secondList->Clear();
    secondList->ClearDeletedEntries();
    ASSERT_EQ(secondList->ReadAll(0, clToDoTypes, true), clDone);
    EXPECT_EQ(secondList->GetCount(), int(ownEntries.size()) + 1);
    EXPECT_NE(secondList->FindByText(S("Buy bread")), nullptr);
    EXPECT_NE(secondList->FindByText(S("Buy milk")), nullptr);
}
