// Copying and moving calendar entries to another known phone, and the
// dialog that picks it.

#include "CalendarWindowFixture.h"

#include "link/core/ModelTables.h"
#include "windows/calendar/CalCMDlg.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/CalendarTransfer.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace {

// A fixed IMEI gives the second phone a known data folder, which is emptied before and after each
// test.
const QString kOtherIMEI = QStringLiteral("352099001761493");

class TCopyPhones : public IPhoneList
{
public:
    int Count() const override { return int(List.size()); }
    IPhone *GetPhone(int index) const override { return index >= 0 && index < Count() ? List[size_t(index)] : nullptr; }
    std::vector<IPhone *> List;
};

// Target points at the fixture's own pointer, not at a phone, and is read at each question. A test
// can therefore change the answer after the window is open, or set it to null for a user who picks
// nothing. It must be set before the first question. Each question's mode is kept: the tests
// expect 0 for a copy and 1 for a move.
class TPickingDialogs final : public ICalendarFileDialogs
{
public:
    QString OpenFileName(const QString &, const QString &, int *) override { return {}; }
    QString SaveFileName(const QString &, const QString &) override { return {}; }
    bool Confirm(const QString &) override { return false; }
    void ShowError(const QString &) override {}
    IPhone *SelectTargetPhone(const IPhoneList &, IPhone *, int mode) override
    {
        Modes.append(mode);
        return *Target;
    }
    bool AskBirthdayAlarm(TBirthdayAlarm *) override { return false; }
    IPhone **Target = nullptr;
    QList<int> Modes;
};

class CalendarCopyToPhoneTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        // Removes what a run that broke off may have left, as MakeOther would otherwise load it
        // with the phone.
        QDir(PhoneDataFolder::PathOf(kOtherIMEI)).removeRecursively();
        CalendarDialogsFactory() = [this](IShellHost &, QWidget *) {
            auto dialogs = std::make_unique<TPickingDialogs>();
            dialogs->Target = &target;
            // The caller owns the dialogs; the fixture keeps only a plain pointer to the latest
            // ones to read their modes, valid as long as the window holds them.
            picker = dialogs.get();
            return dialogs;
        };
    }

    // The factory captures the fixture, so it is cleared first. The other phone is released only
    // after the base class's teardown, because the services still reach it through the known list.
    void TearDown() override
    {
        CalendarDialogsFactory() = {};
        CalendarWindowFixture::TearDown();
        other.reset();
        QDir(PhoneDataFolder::PathOf(kOtherIMEI)).removeRecursively();
    }

    // Phone B, stored, of the model; both phones are known.
    void MakeOther(const char *productCode)
    {
        // No link is involved: the phone is written to disk as a stored one and loaded back. The
        // basic info has to be saved before LoadFromDisk, which takes the phone's details from
        // that folder. MakePhone must have run before, since its phone goes into the known list
        // too.
        TPhoneBasicInfo info;
        info.IMEI = kOtherIMEI;
        info.Model = QString::fromLatin1(productCode);
        const QString folder = PhoneDataFolder::PathOf(kOtherIMEI);
        ASSERT_TRUE(CreateFolderPath(folder));
        ASSERT_TRUE(info.SaveToFile(folder + QStringLiteral("/BasicInfo.dat"),
                                    ProductCodeToModelNumber(QLatin1String(productCode)), QString()));
        other = std::make_unique<TSymbianPhone>();
        other->SetIMEI(kOtherIMEI);
        other->LoadFromDisk(folder, true);
        other->SetDataLoaded();
        known.List = {phones.phone_.get(), other.get()};
        services.Phones = &known;
        // The new phone becomes the answer to the target question; a test that wants another
        // answer changes it after this call.
        target = other.get();
    }

    // Each entry needs a row in the list at this moment, as the row number comes from RowOf. The
    // selection is emptied first, then the entries' rows are added one by one.
    void SelectRows(std::initializer_list<T7650CalendarBasicEntry *> entries)
    {
        QItemSelectionModel *selection = EventList()->selectionModel();
        selection->clearSelection();
        for (T7650CalendarBasicEntry *entry : entries)
            selection->select(window->EventsModel()->index(window->EventsModel()->RowOf(entry), 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void Run(const char *action) { window->Actions().Action(action)->trigger(); }

    std::unique_ptr<TSymbianPhone> other;
    TCopyPhones known;
    IPhone *target = nullptr;
    TPickingDialogs *picker = nullptr;
};

} // namespace

TEST_F(CalendarCopyToPhoneTest, DialogOffersOnlyOtherPhones)
{
    MakePhone();
    TCopyPhones alone;
    // The only phone known is the one the entries come from, so the tree keeps its root row with
    // nothing below it and OK stays disabled.
    alone.List = {phones.phone_.get()};
    TCalCMDlgForm dialog;
    dialog.Setup(alone, phones.phone_.get(), TCalCMDlgForm::Copy);
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("Tree"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("BtnOk"));
    auto *prompt = dialog.findChild<QLabel *>(QStringLiteral("Label1"));
    ASSERT_TRUE(tree && ok && prompt);
    QAbstractItemModel *model = tree->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("My smartphones"));
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    EXPECT_FALSE(ok->isEnabled());

    MakeOther(CalendarWindowTest::UIQ3Code);
    // The same dialog is set up a second time, and the model pointer taken earlier is still used
    // below, so Setup has to refill the tree's model and not replace it.
    dialog.Setup(known, phones.phone_.get(), TCalCMDlgForm::Move);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Move"));
    EXPECT_EQ(prompt->text(), QStringLiteral("Move the item(s) to the selected phone:"));
    const QModelIndex root = model->index(0, 0);
    // Two phones are known now, but the source is left out: 2 - 1 = 1 row.
    ASSERT_EQ(model->rowCount(root), 1);
    EXPECT_FALSE(ok->isEnabled());
    tree->setCurrentIndex(model->index(0, 0, root));
    EXPECT_TRUE(ok->isEnabled());
    // Focusing a phone's row is enough for FocusedPhone and for enabling OK; ChosenPhone is
    // checked only after the click.
    EXPECT_EQ(dialog.FocusedPhone(), other.get());
    ok->click();
    EXPECT_EQ(dialog.ChosenPhone(), other.get());
}

TEST_F(CalendarCopyToPhoneTest, CopiesAreAddedOnceWithoutIdentityAndTheSourceStays)
{
    MakePhone();
    T7650CalendarBasicEntry *meeting = AddEntry(cekMeeting, QStringLiteral("meet"));
    // The source gets an ID and a UID of its own, so that the empty ones in the copies prove they
    // were dropped and not merely absent from the start.
    meeting->SetID(21);
    meeting->SetStrUid("uid-21");
    T7650CalendarBasicEntry *memo = AddEntry(cekMemo, QStringLiteral("memo"), 0, 2);
    MakeOther(CalendarWindowTest::S60ThirdCode);
    Open();
    SelectRows({meeting, memo});
    Run("ActionCopyToPhone");
    // The second run asks for the phone again, hence two modes, but finds both copies there: the
    // count stays at 2 and does not become 4.
    Run("ActionCopyToPhone");
    EXPECT_EQ(picker->Modes, (QList<int>{0, 0}));
    TSymbianCalendar *theirs = PhoneCalendar(*other);
    ASSERT_EQ(theirs->GetCount(), 2);
    for (int i = 0; i < theirs->GetCount(); ++i) {
        EXPECT_EQ(theirs->GetEntry(i)->GetID(), 0);
        EXPECT_TRUE(theirs->GetEntry(i)->GetStrUid().isEmpty());
    }
    EXPECT_EQ(calendar->GetCount(), 2);
    EXPECT_EQ(meeting->GetID(), 21);
    EXPECT_FALSE(meeting->Deleted);
}

TEST_F(CalendarCopyToPhoneTest, MovedToDoGoesToTheOlderPhonesToDoListAndTheSourceIsDeleted)
{
    MakePhone(CalendarWindowTest::UIQ3Code);
    Open();
    T7650CalendarBasicEntry *task = AddEntry(cekTask, QStringLiteral("buy milk"));
    MakeOther("NHL-10");
    window->RefillList();
    SelectRows({task});
    Run("ActionMoveToPhone");
    EXPECT_EQ(picker->Modes, QList<int>{1});
    // On this model the to-do list is a calendar of its own, so the task must be in it and the
    // main calendar must stay empty.
    TSymbianCalendar *toDo = PhoneToDo(*other);
    ASSERT_EQ(toDo->GetCount(), 1);
    EXPECT_EQ(toDo->GetEntry(0)->GetText(), QStringLiteral("buy milk"));
    EXPECT_EQ(PhoneCalendar(*other)->GetCount(), 0);
    // The source entry is still counted after the move; it only carries the deleted mark.
    ASSERT_EQ(calendar->GetCount(), 1);
    EXPECT_TRUE(calendar->GetEntry(0)->Deleted);
}

TEST_F(CalendarCopyToPhoneTest, NothingMovesWithoutAChosenPhone)
{
    MakePhone();
    T7650CalendarBasicEntry *meeting = AddEntry(cekMeeting, QStringLiteral("meet"));
    MakeOther("NHL-10");
    Open();
    // MakeOther has set the target, so it is cleared after that call. The picker then returns
    // null, and the move must neither add a copy nor mark the source.
    target = nullptr;
    SelectRows({meeting});
    Run("ActionMoveToPhone");
    EXPECT_EQ(PhoneCalendar(*other)->GetCount(), 0);
    EXPECT_FALSE(meeting->Deleted);
}

TEST_F(CalendarCopyToPhoneTest, ToDoCopiedToASymbianNinePhoneJoinsItsCalendar)
{
    MakePhone(CalendarWindowTest::UIQ3Code);
    Open();
    T7650CalendarBasicEntry *task = AddEntry(cekTask, QStringLiteral("call back"));
    MakeOther(CalendarWindowTest::UIQ3Code);
    window->RefillList();
    SelectRows({task});
    Run("ActionCopyToPhone");
    // The case rests on this: a target that uses the new calendar commands takes the task into its
    // calendar, unlike the older phone above with its separate to-do list.
    ASSERT_TRUE(UsesNewCalendarCommands(other->GetModelNumber()));
    ASSERT_EQ(PhoneCalendar(*other)->GetCount(), 1);
    EXPECT_EQ(PhoneCalendar(*other)->GetEntry(0)->GetEntryKind(), cekTask);
    EXPECT_EQ(calendar->GetCount(), 1);
    EXPECT_FALSE(task->Deleted);
}

TEST_F(CalendarCopyToPhoneTest, TreeDropRunsTheCopyAndTheMove)
{
    MakePhone();
    T7650CalendarBasicEntry *meeting = AddEntry(cekMeeting, QStringLiteral("meet"));
    MakeOther("NHL-10");
    Open();
    // The cast goes through QWidget, so the interface is found at run time from the widget alone,
    // without relying on the window's own type.
    auto *section = dynamic_cast<ICalendarSection *>(static_cast<QWidget *>(window));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->TreeEvents(), EventList());
    SelectRows({meeting});
    // The target is passed in directly, so this path does not depend on the picker's answer.
    section->CopySelectedToPhone(other.get());
    EXPECT_EQ(PhoneCalendar(*other)->GetCount(), 1);
    EXPECT_FALSE(meeting->Deleted);
    SelectRows({meeting});
    section->MoveSelectedToPhone(other.get());
    // The count stays at 1 because the move finds the copy made just before and adds no second
    // one, yet the source is still marked as deleted.
    EXPECT_EQ(PhoneCalendar(*other)->GetCount(), 1);
    EXPECT_TRUE(meeting->Deleted);
}
