// The calendar window's Notes commands end to end over the Notes data
// folder: the calendar chosen in the window's list, parts that go out as
// one appointment and come back as the same parts, and the items' states.

#include "CalendarWindowFixture.h"

#include "tests/exchange/notes/LotusCalendarRig.h"
#include "windows/calendar/ImportChoose.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

class CalendarLotusWindowTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            Shown << text;
            return int(QMessageBox::Ok);
        };
        ForgetNotes();
        Zandrel::Registry machine(Zandrel::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(machine.OpenKey(S("Software\\Lotus\\Notes"), true));
        machine.WriteString(S("Path"), rig.dir.path());
    }

    void TearDown() override
    {
        CalendarWindowFixture::TearDown();
        ForgetNotes();
    }

    static void ForgetNotes()
    {
        Zandrel::Registry user(Zandrel::HKEY_CURRENT_USER);
        user.DeleteKey(S("Software\\Lotus"));
        Zandrel::Registry machine(Zandrel::HKEY_LOCAL_MACHINE);
        machine.DeleteKey(S("Software\\Lotus"));
    }

    // A part of an earlier import: one instance of appointment AB12.
    void AddPart(int number, int daysFromToday)
    {
        T7650CalendarBasicEntry *entry = AddEntry(cekMeeting, S("Review - [Part %1]").arg(number), 1, daysFromToday);
        ASSERT_NE(entry, nullptr);
        entry->NotesUid = "AB12";
        entry->IsRepeating = false;
        entry->Recurrence = 0;
        entry->RepEndDate = EncodeDateTime(QDate::currentDate().addDays(20), QTime(0, 0));
    }

    void Trigger(const char *name)
    {
        QAction *action = window->Actions().Action(name);
        ASSERT_NE(action, nullptr);
        window->RefreshStates();
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }

    // Picks the calendar of the row once the choice is shown (a command asks
    // only when the folder holds more than one calendar).
    void AnswerChoice(int row)
    {
        auto *timer = new QTimer(window);
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, row] {
            auto *choice = qobject_cast<TImportChoose *>(QApplication::activeModalWidget());
            if (!choice)
                return;
            timer->deleteLater();
            timer->stop();
            Offered.clear();
            for (int i = 0; i < FormControl<QListWidget>(*choice, "TntListView1")->count(); ++i)
                Offered << FormControl<QListWidget>(*choice, "TntListView1")->item(i)->text();
            OkEnabledBefore = FormControl<QPushButton>(*choice, "TntBitBtn1")->isEnabled();
            if (row < 0) {
                FormControl<QPushButton>(*choice, "TntBitBtn2")->click();
                return;
            }
            FormControl<QListWidget>(*choice, "TntListView1")->setCurrentRow(row);
            FormControl<QPushButton>(*choice, "TntBitBtn1")->click();
        });
        timer->start();
    }

    LotusCalendarRig rig{QList<LotusDocumentRef>{}};
    QStringList Shown;
    QStringList Offered;
    bool OkEnabledBefore = true;
};

} // namespace

TEST_F(CalendarLotusWindowTest, PartsGoOutAsOneAppointmentAndComeBackAsTheSameParts)
{
    MakePhone();
    AddPart(1, 1);
    AddPart(2, 8);
    AddPart(3, 20);
    Open();

    // This machine's one calendar is taken without a question.
    Trigger("MiExpLotus");
    EXPECT_EQ(Shown, QStringList{S("Export done")});
    EXPECT_TRUE(Offered.isEmpty());

    rig.Open({});
    rig.calendar->LoadEvents();
    ASSERT_EQ(rig.calendar->GetEventCount(), 1);
    const TLotusEvent *event = rig.calendar->GetEvent(0);
    EXPECT_EQ(event->UNID, QByteArray("AB12"));
    EXPECT_EQ(event->RepeatRule.RepeatType, lrtCustom);
    ASSERT_EQ(event->Dates.size(), 3);
    EXPECT_EQ(event->Dates[1].Start.date(), QDate::currentDate().addDays(8));

    // Importing replaces the parts it made before, as often as it runs.
    for (int round = 0; round < 2; ++round) {
        Shown.clear();
        Trigger("MiImpLotus");
        EXPECT_EQ(Shown, QStringList{S("Import from Lotus Notes done.")});
        ASSERT_EQ(calendar->GetCount(), 3) << "round " << round;
    }
    QStringList texts;
    for (int i = 0; i < calendar->GetCount(); ++i)
        texts << calendar->GetEntry(i)->GetText();
    texts.sort();
    // The parts went out as one appointment under their common subject and
    // come back numbered as they were.
    EXPECT_EQ(texts, (QStringList{S("Review - [Part 1]"), S("Review - [Part 2]"), S("Review - [Part 3]")}));
}

TEST_F(CalendarLotusWindowTest, CancelInTheChoiceEndsTheCommand)
{
    // A mail file with two calendar views: the command asks which.
    Zandrel::TNotesDatabaseData mail;
    mail.FileName = S("jdoe.nsf");
    mail.Title = S("John Doe");
    mail.Views << Zandrel::TNotesViewData{S("($Calendar)"), true} << Zandrel::TNotesViewData{S("($Meetings)"), true};
    WriteFile(rig.MailPath(), Zandrel::NotesDatabaseJson(mail));
    MakePhone();
    AddPart(1, 1);
    Open();
    AnswerChoice(-1);
    Trigger("MiExpLotus");
    EXPECT_EQ(Offered.size(), 2);
    EXPECT_FALSE(OkEnabledBefore);
    EXPECT_TRUE(Shown.isEmpty());
    rig.Open({});
    rig.calendar->LoadEvents();
    EXPECT_EQ(rig.calendar->GetEventCount(), 0);
}

TEST_F(CalendarLotusWindowTest, WithoutNotesTheItemsStayDisabled)
{
    ForgetNotes();
    MakePhone();
    Open();
    window->RefreshStates();
    EXPECT_FALSE(window->Actions().Action("MiImpLotus")->isEnabled());
    EXPECT_FALSE(window->Actions().Action("MiExpLotus")->isEnabled());
}
