// The "Find Message" window over a phone's message tree: which messages a
// search finds (dates, letter case, scope, attachments, services), that the
// hits outlive "New search", that Stop ends a long search, that Delete
// marks the hits and refills the messages window, that Enter opens a hit,
// and that the layout survives a restart.

#include "MessagesWindowRig.h"

#include "link/core/DateTimeValue.h"
#include "support/TestText.h"
#include "windows/messages/FindResultModel.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessagesFind.h"
#include "windows/messages/MoveMsgUnit.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>

namespace {

// Fills a phone's message tree with a few messages around one fixed day and runs searches over it
// through the form's own controls. The form keeps the hits of the last search apart from the rows
// it shows for them, and several tests rest on that difference. Opening a modal window or running
// a long search blocks the caller, so such tests queue a zero timer first and act from inside it.
// The fixed day keeps the expected ids independent of the date on which the tests run.
const QDate kFindDay(2026, 3, 5);

class MessageFindWindowTest : public MessagesWindowRig
{
protected:
    void SetUp() override
    {
        MessagesWindowRig::SetUp();
        // The first two messages lie one minute apart across midnight, so a limit set to kFindDay
        // shows whether the whole day counts: 0x3001 is at 23:59 on that day, 0x3002 at 00:00 on
        // the next.
        Sms(0x3001, msgInboxId, "ANNA", kFindDay, QTime(23, 59));
        Sms(0x3002, msgInboxId, "Борис", kFindDay.addDays(1), QTime(0, 0));
        Sms(0x3003, msgInboxId, "Carl", kFindDay.addDays(-5), QTime(12, 0));
        Sms(0x3004, msgInboxId, "Dora", kFindDay.addDays(-2), QTime(12, 0));
        Sms(0x3005, msgMyFoldersId, "Eve", kFindDay.addDays(-10), QTime(12, 0));
        // Work lies below My folders and holds Fred, while Eve lies in My folders directly. A
        // search in My folders therefore finds Fred only if it goes into subfolders.
        Add(MakeMessagesEntry(0x3100, msgMyFoldersId, mekFolder, 0, S("Work")));
        Sms(0x3006, 0x3100, "Fred", kFindDay.addDays(-10), QTime(12, 0));
        // Fred's picture lies in a folder of its own below the message.
        Add(MakeMessagesEntry(0x3200, 0x3006, mekFolder));
        // The attachment is two levels below its message, 0x3006 to 0x3200 to 0x3201, so a look at
        // the message's direct children alone would miss it.
        Add(MakeMessagesEntry(0x3201, 0x3200, mekAttachment, mmkSms, S("pic.jpg")));
        // A mailbox whose name would match: found, never listed.
        Add(MakeMessagesEntry(0x3300, msgRootId, mekService, mmkPop3, S("Anna's mail")));
        BuildTree();
    }

    void TearDown() override
    {
        // Opening a hit leaves the single editor instance alive when its test ends. It goes before
        // the rig is torn down, so that it neither outlives the rig nor turns up in the next test.
        delete TShortMessageEditForm::Instance();
        MessagesWindowRig::TearDown();
    }

    // The sender is built from the id in decimal, so each message has a number of its own: 0x3001
    // is 12289 and gives +35812289. The body repeats the name, which lets a text search pick out a
    // single message.
    TMessageData *Sms(qint32 id, qint32 parent, const char *details, QDate day, QTime time)
    {
        TMessageData *sms = Add(MakeMessagesEntry(id, parent, mekMessage, mmkSms, QString::fromUtf8(details)));
        sms->Message.From = QStringLiteral("+358%1").arg(id);
        sms->Message.Body = QStringLiteral("Body of %1").arg(QString::fromUtf8(details));
        sms->Message.Date = EncodeDateTime(day, time);
        return sms;
    }

    // A missing control fails the test by name, but null is still returned and the callers use it
    // at once. The name must therefore be the object name of a control of type T in the form.
    template <class T> static T *Control(QWidget &form, const char *name)
    {
        T *control = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // The ids are sorted, so a comparison says which messages were found and doesn't depend on the
    // order of the grid.
    static QList<qint32> Listed(const TMessagesFindForm &find)
    {
        QList<qint32> ids;
        for (int row = 0; row < find.Results()->rowCount(); ++row)
            ids << find.Results()->HitAt(row)->Message.Id;
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

} // namespace

TEST_F(MessageFindWindowTest, SearchFindsWhatTheCriteriaAskFor)
{
    struct Row
    {
        const char *situation;
        std::function<void(TMessagesFindForm &)> set;
        QList<qint32> found;
    };
    // The day is captured by value, as the setter returned here runs long after this call has
    // ended. A limit needs both its date and its tick; the date alone isn't meant to count.
    const auto before = [](QDate day) {
        return [day](TMessagesFindForm &f) {
            Control<QDateEdit>(f, "DateBefore")->setDate(day);
            Control<QCheckBox>(f, "DateBeforeCheck")->setChecked(true);
        };
    };
    // With both limits set the search takes what lies on either side of the gap, not an overlap.
    // Before D-3 gives 0x3003 (D-5) and 0x3005 and 0x3006 (D-10); after D adds 0x3001, late on D
    // itself, and 0x3002. Dora at D-2 falls into the gap and is left out. The day of a limit
    // counts too: 0x3001 at 23:59 is also found by "before D".
    const Row rows[] = {
        {"before D", before(kFindDay), {0x3001, 0x3003, 0x3004, 0x3005, 0x3006}},
        {"before D-3, after D",
         [&](TMessagesFindForm &f) {
             before(kFindDay.addDays(-3))(f);
             Control<QDateEdit>(f, "DateAfter")->setDate(kFindDay);
             Control<QCheckBox>(f, "DateAfterCheck")->setChecked(true);
         },
         {0x3001, 0x3002, 0x3003, 0x3005, 0x3006}},
        {"nothing ticked", [](TMessagesFindForm &) {}, {0x3001, 0x3002, 0x3003, 0x3004, 0x3005, 0x3006}},
        {"small letters", [](TMessagesFindForm &f) { Control<QLineEdit>(f, "FromEdit")->setText(S("anna")); },
         {0x3001}},
        {"Cyrillic in capitals",
         [](TMessagesFindForm &f) { Control<QLineEdit>(f, "FromEdit")->setText(S("БОРИС")); }, {0x3002}},
        {"text", [](TMessagesFindForm &f) { Control<QLineEdit>(f, "TextEdit")->setText(S("of dora")); }, {0x3004}},
        {"my folders with subfolders",
         [](TMessagesFindForm &f) { f.SetScope(msgMyFoldersId, S("My folders")); }, {0x3005, 0x3006}},
        {"my folders alone",
         [](TMessagesFindForm &f) {
             f.SetScope(msgMyFoldersId, S("My folders"));
             // Without subfolders the scope is My folders itself, so Fred in Work drops out and
             // Eve remains.
             Control<QCheckBox>(f, "IncludeSubFoldersCheck")->setChecked(false);
         },
         {0x3005}},
        {"attachment in a child folder",
         [](TMessagesFindForm &f) { Control<QCheckBox>(f, "HasAttachmentsCheck")->setChecked(true); }, {0x3006}},
        {"e-mail kind", [](TMessagesFindForm &f) { Control<QComboBox>(f, "MessageKindCombo")->setCurrentIndex(3); },
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.situation);
        TMessagesFindForm find(host, nullptr);
        find.SetPhone(&phone);
        row.set(find);
        find.Search();
        EXPECT_EQ(Listed(find), row.found);
        // The hits are checked as well as the rows, because a hit may have no row. Work and the
        // folder below Fred must not be among them even when no criterion is set.
        for (int i = 0; i < find.Hits().Count(); ++i)
            EXPECT_NE(find.Hits().Get(i)->Message.GetEntryKind(), int(mekFolder));
    }
}

TEST_F(MessageFindWindowTest, FindNowWaitsForACriterionAndCountsTheRows)
{
    TMessagesFindForm find(host, nullptr);
    find.SetPhone(&phone);
    auto *findNow = Control<QPushButton>(find, "btnFindNow");
    EXPECT_FALSE(findNow->isEnabled());
    // Blanks alone are no criterion, so the button stays disabled until there is real text.
    Control<QLineEdit>(find, "FromEdit")->setText(S("   "));
    EXPECT_FALSE(findNow->isEnabled());
    Control<QLineEdit>(find, "FromEdit")->setText(S("anna"));
    ASSERT_TRUE(findNow->isEnabled());
    findNow->click();
    // The mailbox is a hit but no row.
    EXPECT_EQ(find.Hits().Count(), 2);
    EXPECT_EQ(Listed(find), QList<qint32>{0x3001});
    EXPECT_TRUE(Control<QTreeView>(find, "FindResultGrid")->isVisibleTo(&find));
    EXPECT_EQ(find.findChild<QLabel *>(QStringLiteral("TextPanel"))->text(), S("1 message(s) found"));
}

TEST_F(MessageFindWindowTest, NewSearchKeepsTheHitsUntilTheNextSearch)
{
    TMessagesFindForm find(host, nullptr);
    find.SetPhone(&phone);
    Control<QLineEdit>(find, "FromEdit")->setText(S("carl"));
    find.btnFindNowClick();
    ASSERT_EQ(Listed(find), QList<qint32>{0x3003});
    // New search empties the rows and the criteria but leaves the hits alone, so they can still be
    // read until another search starts.
    find.btnNewSearchClick();
    EXPECT_EQ(find.Results()->rowCount(), 0);
    EXPECT_EQ(Control<QLineEdit>(find, "FromEdit")->text(), QString());
    ASSERT_EQ(find.Hits().Count(), 1);
    EXPECT_EQ(find.Hits().Get(0)->Message.Id, 0x3003);
    Control<QLineEdit>(find, "FromEdit")->setText(S("dora"));
    find.btnFindNowClick();
    // One hit and not two: the second search replaces Carl with Dora instead of adding to the old
    // hits.
    ASSERT_EQ(find.Hits().Count(), 1);
    EXPECT_EQ(find.Hits().Get(0)->Message.Id, 0x3004);
}

TEST_F(MessageFindWindowTest, StopEndsALongSearch)
{
    // The number has to be large enough that the search is still running when it first lets events
    // through; with a few messages it would be over before Stop could be clicked.
    constexpr int count = 20000;
    for (int i = 0; i < count; ++i) {
        TMessageData *sms = Add(MakeMessagesEntry(0x100000 + i, msgInboxId, mekMessage, mmkSms, S("Bulk")));
        sms->Message.Body = S("bulk text");
    }
    TMessagesFindForm find(host, nullptr);
    find.SetPhone(&phone);
    Control<QLineEdit>(find, "TextEdit")->setText(S("bulk"));
    auto *stop = Control<QPushButton>(find, "btnStop");
    // Queued before the search starts, because btnFindNowClick returns only when the search has
    // ended. The timer can fire during it just because the search processes events on its way, and
    // that is also what makes the Stop button work.
    QTimer::singleShot(0, stop, [stop] {
        EXPECT_TRUE(stop->isEnabled());
        stop->click();
    });
    find.btnFindNowClick();
    EXPECT_GT(find.Hits().Count(), 0);
    // Some hits but fewer than the bulk messages prove that the search was cut short and that what
    // it had found so far was kept.
    EXPECT_LT(find.Hits().Count(), count);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(find, "btnFindNow")->isEnabled());
    // The stop request is cleared again by the time the search returns, so it can't end the next
    // one.
    EXPECT_FALSE(find.Stopped());
}

TEST_F(MessageFindWindowTest, DeleteMarksTheHitsRefillsTheWindowAndKeepsThemListed)
{
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    ASSERT_GE(window.MessageRows()->RowOfEntry(0x3001), 0);
    bool ran = false;
    // Triggering FindButton below runs the find window modally and doesn't return before it is
    // closed. Everything done in that window therefore has to be queued beforehand.
    QTimer::singleShot(0, [&] {
        auto *find = qobject_cast<TMessagesFindForm *>(QApplication::activeModalWidget());
        // An ASSERT inside the lambda leaves just the lambda, not the test. The flag set after it
        // lets the test see at the end that the steps were reached.
        ASSERT_NE(find, nullptr);
        ran = true;
        EXPECT_EQ(find->Scope(), msgInboxId);
        Control<QLineEdit>(*find, "FromEdit")->setText(S("anna"));
        find->btnFindNowClick();
        auto *grid = Control<QTreeView>(*find, "FindResultGrid");
        // The key has to arrive at the grid with a selected and current row; in an edit field
        // Delete would merely remove a character.
        grid->setFocus();
        grid->selectAll();
        grid->setCurrentIndex(find->Results()->index(0, TFindResultModel::ColumnFrom));
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_TRUE(messages->FindEntry(0x3001)->MarkedDeleted);
        // The messages window has been refilled without the marked message, while the find window
        // goes on listing it, now with the picture for a marked entry.
        EXPECT_EQ(window.MessageRows()->RowOfEntry(0x3001), -1);
        ASSERT_EQ(find->Results()->rowCount(), 1);
        const TMessageData *hit = find->Results()->HitAt(0);
        EXPECT_TRUE(hit->MarkedDeleted);
        EXPECT_EQ(find->Results()->StorageImage(*hit), 20);
        // Closing the find window ends its modal loop and lets the trigger call return.
        find->reject();
    });
    window.Action("FindButton")->trigger();
    EXPECT_TRUE(ran);
}

TEST_F(MessageFindWindowTest, EnterOpensTheHitReadOnly)
{
    TMessagesFindForm find(host, nullptr);
    find.SetPhone(&phone);
    Control<QLineEdit>(find, "FromEdit")->setText(S("dora"));
    find.btnFindNowClick();
    auto *grid = Control<QTreeView>(find, "FindResultGrid");
    grid->setCurrentIndex(find.Results()->index(0, TFindResultModel::ColumnFrom));
    QTest::keyClick(grid, Qt::Key_Return);
    // The hit opens in the shared editor instance, which TearDown deletes.
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetEditMode(), int(TShortMessageEditForm::ViewMode));
    EXPECT_EQ(editor->EntryId, 0x3004);
    // Enter went to the hit, not to a new search.
    EXPECT_EQ(find.Hits().Count(), 1);
}

TEST_F(MessageFindWindowTest, LayoutSurvivesARestart)
{
    {
        TMessagesFindForm find(host, nullptr);
        Control<QCheckBox>(find, "IncludeSubFoldersCheck")->setChecked(false);
        // The first click makes the date the sort column and keeps the direction, the second turns
        // it. That leaves direction 1, which the second form must come up with.
        find.FindResultGridHeaderClick(TFindResultModel::ColumnDate);
        find.FindResultGridHeaderClick(TFindResultModel::ColumnDate);
        Control<QTreeView>(find, "FindResultGrid")->header()->resizeSection(TFindResultModel::ColumnTo, 177);
        find.SetPhone(&phone);
        Control<QLineEdit>(find, "FromEdit")->setText(S("anna"));
        find.btnFindNowClick();
        // The size is set after the search, when the grid is showing, so the height of 700 belongs
        // to the form with its grid. The block then ends the first form before the second one is
        // built on the same host.
        find.setGeometry(40, 50, 640, 700);
    }
    TMessagesFindForm find(host, nullptr);
    find.SetPhone(&phone);
    EXPECT_FALSE(Control<QCheckBox>(find, "IncludeSubFoldersCheck")->isChecked());
    EXPECT_EQ(find.SortColumn(), int(TFindResultModel::ColumnDate));
    EXPECT_EQ(find.SortDirection(), 1);
    EXPECT_EQ(Control<QTreeView>(find, "FindResultGrid")->header()->sectionSize(TFindResultModel::ColumnTo), 177);
    EXPECT_EQ(find.width(), 640);
    // The grid, and with it the height kept, shows from the first search on.
    EXPECT_LT(find.height(), 700);
    Control<QLineEdit>(find, "FromEdit")->setText(S("anna"));
    find.btnFindNowClick();
    // The first search shows the grid, and with it the kept height comes back; the width of 640
    // was in place from the start.
    EXPECT_EQ(find.geometry().size(), QSize(640, 700));
}

TEST_F(MessageFindWindowTest, TheWindowOpensOnItsParentAndTheHitsShowWhole)
{
    QWidget parent;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The parent is placed away from the corner of the usable screen area, so a form that opened
    // at a default position would not be centred on it by chance.
    parent.setGeometry(area.x() + 100, area.y() + 80, 700, 500);
    parent.show();
    TMessagesFindForm find(host, nullptr, &parent);
    find.SetPhone(&phone);
    find.show();
    QApplication::processEvents();
    const QPoint offset = find.frameGeometry().center() - parent.frameGeometry().center();
    // A few pixels are allowed because the centre of a frame is rounded to whole pixels and the
    // two windows differ in size. The limit is on the horizontal and vertical offsets added
    // together.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();

    Control<QLineEdit>(find, "TextEdit")->setText(S("Body"));
    find.btnFindNowClick();
    QApplication::processEvents();
    auto *grid = Control<QTreeView>(find, "FindResultGrid");
    ASSERT_GT(find.Results()->rowCount(), 0);
    // A cell keeps this margin on both sides of its text. With a style margin of 2 it comes to 3,
    // so a text 60 pixels wide needs a column of at least 66.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // The columns that hold text; picture columns have no text that could be cut off.
    for (int column : {TFindResultModel::ColumnFrom, TFindResultModel::ColumnTo, TFindResultModel::ColumnDate,
                       TFindResultModel::ColumnFolder}) {
        for (int row = 0; row < find.Results()->rowCount(); ++row) {
            const QString text = find.Results()->index(row, column).data().toString();
            EXPECT_LE(grid->fontMetrics().horizontalAdvance(text) + 2 * margin, grid->header()->sectionSize(column))
                << "column " << column << ": " << text.toStdString();
        }
    }
}

TEST_F(MessageFindWindowTest, EveryControlHasAnAccessibleName)
{
    TMessagesFindForm find(host, nullptr);
    for (QWidget *control : find.findChildren<QWidget *>()) {
        // A date picker's inner edit is read out as the picker.
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(&find)
            || qobject_cast<QAbstractSpinBox *>(control->parentWidget()))
            continue;
        const auto *button = qobject_cast<QAbstractButton *>(control);
        // A button without an accessible name of its own is read out by its caption, so the
        // caption is enough for it. Other controls must have the name set.
        const QString name = button && control->accessibleName().isEmpty() ? button->text() : control->accessibleName();
        EXPECT_FALSE(name.trimmed().isEmpty()) << control->objectName().toStdString();
    }
}

TEST_F(MessageFindWindowTest, BrowseOffersTheStandardFoldersAndTheUsersAndSetsTheScope)
{
    TMessagesFindForm find(host, nullptr);
    find.SetPhone(&phone);
    QStringList offered;
    // Queued first, since btnBrowseClick blocks until the folder dialog is closed. Accepting it
    // with Work as the current item is what sets the scope.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TMoveMsgForm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTreeWidget *tree = dialog->FoldersTree();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        EXPECT_EQ(TMoveMsgForm::FolderOf(root)->Message.Id, msgLocalServiceId);
        for (int i = 0; i < root->childCount(); ++i) {
            const TMessageData *folder = TMoveMsgForm::FolderOf(root->child(i));
            offered << QString::number(folder->Message.Id);
            if (folder->Message.Id == msgMyFoldersId) {
                ASSERT_EQ(root->child(i)->childCount(), 1);
                tree->setCurrentItem(root->child(i)->child(0));
            }
        }
        dialog->accept();
    });
    find.btnBrowseClick();
    // The ids are collected as decimal text in the order of the tree, so the order of the folders
    // is checked along with the choice.
    EXPECT_EQ(offered, (QStringList{S("4098"), S("4099"), S("4100"), S("4101"), S("4104")}));
    EXPECT_EQ(find.Scope(), 0x3100);
    // The folder's name is shown with a blank in front of it.
    EXPECT_EQ(Control<QLabel>(find, "CurFolderPanel")->text(), S(" Work"));
}

TEST_F(MessageFindWindowTest, HeaderClicksSortTheHitsAndTurnTheOrder)
{
    // Bob has the very same time as Anna, which makes a tie for the sort by date.
    Sms(0x3007, msgInboxId, "Bob", kFindDay, QTime(23, 59));
    TMessagesFindForm find(host, nullptr);
    find.SetPhone(&phone);
    Control<QComboBox>(find, "MessageKindCombo")->setCurrentIndex(1);
    find.btnFindNowClick();
    const auto order = [&] {
        QList<qint32> ids;
        for (int row = 0; row < find.Results()->rowCount(); ++row)
            ids << find.Results()->HitAt(row)->Message.Id;
        return ids;
    };
    // Another column keeps the direction, the same one turns it; equal
    // dates go by their details.
    const QList<qint32> byDate{0x3005, 0x3006, 0x3003, 0x3004, 0x3001, 0x3007, 0x3002};
    find.FindResultGridHeaderClick(TFindResultModel::ColumnDate);
    EXPECT_EQ(order(), byDate);
    find.FindResultGridHeaderClick(TFindResultModel::ColumnDate);
    QList<qint32> reversed = order();
    std::reverse(reversed.begin(), reversed.end());
    // Turning the order reverses the whole list, ties included, so Bob now comes before ANNA.
    EXPECT_EQ(reversed, byDate);
    find.FindResultGridHeaderClick(TFindResultModel::ColumnFolder);
    // The direction is still the turned one, so the folder names run backwards and Fred in Work
    // comes ahead of Eve in My folders.
    EXPECT_EQ(order().mid(0, 2), (QList<qint32>{0x3006, 0x3005}));
    EXPECT_EQ(find.SortColumn(), int(TFindResultModel::ColumnFolder));
    EXPECT_EQ(find.SortDirection(), 1);
    // A picture column is no sort key.
    find.FindResultGridHeaderClick(TFindResultModel::ColumnKind);
    EXPECT_EQ(find.SortColumn(), int(TFindResultModel::ColumnFolder));
}

// The number is added in angle brackets only where it differs from the name, so it isn't shown
// twice. Messages in Sent and Drafts have no sender to show and give an empty text, a fax does so
// even in the Inbox, and the Bio message shows its details without the number.
TEST(FindResultTexts, FromNamesTheSenderByKindAndFolder)
{
    struct Row
    {
        qint32 folder;
        int mtm;
        const char *from;
        const char *details;
        const char *shown;
    };
    const Row rows[] = {
        {msgInboxId, mmkSms, "+3581", "Anna", "Anna <+3581>"},
        {msgInboxId, mmkSms, "+3581", "+3581", "+3581"},
        {msgInboxId, mmkMms, "", "Anna", "Anna"},
        {msgSentId, mmkSms, "+3581", "Anna", ""},
        {msgDraftsId, mmkSms, "+3581", "Anna", ""},
        {msgInboxId, mmkBio, "+3581", "Card", "Card"},
        {msgInboxId, mmkFax, "+3581", "Fax", ""},
    };
    TFindResultModel model;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.shown);
        TMessageData hit;
        hit.ParentId = row.folder;
        hit.Message.SetMtmKind(row.mtm);
        hit.Message.From = QString::fromLatin1(row.from);
        hit.Message.Details = QString::fromLatin1(row.details);
        EXPECT_EQ(model.FromText(hit), QString::fromLatin1(row.shown));
    }
}
