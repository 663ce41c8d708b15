// The recipients dialog and the favourites dialog driven offscreen over a
// phone whose contacts the test makes: where the numbers come from, what a
// recipient without a contact shows, the buttons, searching, sorting,
// groups and favourites, and what the editor takes back.

#include "contacts/model/CallerGroups.h"
#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "link/phone/n7650Phone.h"
#include "services/messages/MessagesPhoneService.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "windows/messages/FavoritesUnit.h"
#include "windows/messages/MessageContSelect.h"
#include "windows/messages/SMSEditUnit.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QHeaderView>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <QTranslator>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class MessageRecipientsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the test as well as after it, so settings left by an earlier run cannot
        // influence what the dialogs show.
        ClearProgramSettings();
        auto owned = std::make_unique<T7650Phonebook>();
        // Kept before ownership moves to the phone, so tests can go on filling the phonebook; it
        // is valid as long as phone lives.
        book = owned.get();
        phone.AddService(std::move(owned));
    }

    void TearDown() override { ClearProgramSettings(); }

    // A contact with telephone numbers; a value starting with "m" is a
    // mobile number.
    TSymbianPhonebookEntry *Contact(const char *first, const char *last, QList<const char *> numbers,
                                    QList<int> groups = {})
    {
        auto owned = std::make_unique<TSymbianPhonebookEntry>();
        // An empty string adds no field, so the contact truly lacks that name instead of having a
        // blank one.
        if (*first)
            owned->SetFirstName(S(first));
        if (*last)
            owned->SetLastName(S(last));
        for (const char *number : numbers) {
            // The "m" is a marker and not part of the number: "m222" is stored as the mobile
            // number 222, "111" as the telephone number 111.
            const bool mobile = number[0] == 'm';
            owned->Fields().AddNewField(-1, QString(), S(mobile ? number + 1 : number), 0,
                                        mobile ? FieldKind::Mobile : FieldKind::Telephone, 0, false, 0);
        }
        for (int group : groups)
            owned->Groups.Add(group);
        // Gives 1, 2, 3 and so on in the order of creation, which stays unique because the tests
        // remove no contacts.
        owned->SetID(book->Count() + 1);
        return book->AddEntry(std::move(owned), true);
    }

    // Fills the contacts list at once, so a test makes its contacts, groups and favourites before
    // calling this. The phone has to be set before the list can be filled from it.
    std::unique_ptr<TSelectMsgRecipientsForm> Dialog()
    {
        auto dialog = std::make_unique<TSelectMsgRecipientsForm>();
        dialog->SetPhone(&phone);
        dialog->FillContacts(false);
        return dialog;
    }

    // Writes each row as "name=number" in the order of the list, so one comparison checks contents
    // and sorting together. A row without a name starts with the equals sign.
    static QStringList Names(const TNumberRowsModel *rows)
    {
        QStringList names;
        for (const TRecipientNumber &row : rows->Rows())
            names << row.Name + QLatin1Char('=') + row.Value;
        return names;
    }

    template <class T>
    static T *Child(QWidget *dialog, const char *name)
    {
        T *child = dialog->findChild<T *>(QString::fromLatin1(name));
        // An ASSERT cannot be used in a function that returns a value, so a wrong object name is
        // reported here and the caller still gets the null pointer.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    TSymbianPhone phone;
    T7650Phonebook *book = nullptr;
};

TEST_F(MessageRecipientsTest, ListsTelephoneAndMobileNumbersSortedByName)
{
    Contact("zed", "", {"111", "m222"});
    // Known by the last name without a first name.
    Contact("", "Brown", {"333"});
    Contact("Zed", "", {"444"});
    Contact("ann", "", {"555"});
    // A default-constructed QLocale is the current default, which makes this the value to put
    // back.
    const QLocale before;
    // Sorting names depends on the locale, so it is fixed while the list is built and the expected
    // order does not vary with the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto dialog = Dialog();
    QLocale::setDefault(before);
    // By character code "Brown" and "Zed" would come before "ann"; here letters count before case.
    // The contact with two numbers gives two rows.
    EXPECT_EQ(Names(dialog->ContactRows()),
              QStringList({S("ann=555"), S("Brown=333"), S("zed=111"), S("zed=222"), S("Zed=444")}));
    // Row 3 is zed's 222, the number made with the "m" marker.
    EXPECT_EQ(dialog->ContactRows()->Row(3).Kind, 2);
    // Column 1 holds the numbers, so 111 moves to the top and ann's 555, first by name, to the
    // last of the five rows.
    dialog->SortContacts(1);
    EXPECT_EQ(dialog->ContactRows()->Row(0).Value, S("111"));
    EXPECT_EQ(dialog->ContactRows()->Row(4).Value, S("555"));
}

// Stands in for the German language pack for one built-in label.
class GermanMobileTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null string tells Qt that this translator has no answer, and the source text is used
        // as it stands.
        return QByteArray(context) == "FieldLabels" && QByteArray(sourceText) == "Mobile" ? S("Mobil") : QString();
    }
    // A translator with no file loaded counts as empty, and installTranslator returns false for an
    // empty one, which would stop the test at its assertion.
    bool isEmpty() const override { return false; }
};

TEST_F(MessageRecipientsTest, ANumbersLabelShowsInTheProgramsLanguageWhenThePhoneGaveTheBuiltInOne)
{
    TSymbianPhonebookEntry *ann = Contact("Ann", "", {"m111", "m222", "m333"});
    // One label for each number in order: the built-in one, one of the user's own, and none.
    const char *labels[] = {"Mobile", "Work", ""};
    for (int i = 0; i < 3; ++i)
        ann->Fields().ListKind(FieldKind::Mobile, FieldLocation::Any).at(i)->SetFieldLabel(S(labels[i]));
    GermanMobileTranslator german;
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    auto dialog = Dialog();
    // Removed before the rows are looked at, so the expected "Mobil" must have been put into the
    // row while the dialog was filling.
    QCoreApplication::removeTranslator(&german);
    QStringList shown;
    for (const TRecipientNumber &row : dialog->ContactRows()->Rows())
        shown << row.Value + QLatin1Char('=') + row.Label;
    // The three rows share one name, so they are put in a fixed order here and the test does not
    // depend on how the list orders them.
    shown.sort();
    // Just the built-in label is translated. "Work" is shown as the phone gave it, and an empty
    // label stays empty instead of turning into the default.
    EXPECT_EQ(shown, QStringList({S("111=Mobil"), S("222=Work"), S("333=")}));
}

TEST_F(MessageRecipientsTest, RecipientWithoutAContactShowsAnEmptyName)
{
    Contact("Ann", "", {"555"});
    auto dialog = Dialog();
    // The last value of a recipient decides whether it is listed: 999 has false and does not
    // appear. 12345 has no contact and is listed with nothing before the equals sign, not with its
    // number repeated as a name.
    TRecipientList recipients{{S("555"), S("Ann"), true}, {S("12345"), QString(), true}, {S("999"), QString(), false}};
    dialog->LoadCurrentRecipients(recipients);
    EXPECT_EQ(Names(dialog->ToListRows()), QStringList({S("Ann=555"), S("=12345")}));
}

TEST_F(MessageRecipientsTest, NamesAndNumbersShowWholeInBothLists)
{
    Contact("Maximiliane", "Oberhollenzer-Wittgenstein", {"m+44770090000", "+44770090001"});
    Contact("Bo", "", {"+4477009000012345"});
    auto dialog = Dialog();
    dialog->LoadCurrentRecipients({{S("+44770090000"), S("Maximiliane Oberhollenzer-Wittgenstein"), true}});
    dialog->show();
    // Column widths and layout are settled by events that follow show(), so these must run before
    // anything is measured.
    QApplication::processEvents();
    for (const char *name : {"ContactsTree", "ToListTree"}) {
        auto *tree = Child<QTreeView>(dialog.get(), name);
        // The style's margin either side of a name; a number also has its
        // 16-pixel picture before it and its bold default form.
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        // Numbers are measured in bold even where a row is drawn in the normal font, as the wider
        // form must fit too.
        QFont bold = tree->font();
        bold.setBold(true);
        for (int row = 0; row < tree->model()->rowCount(); ++row) {
            const QString person = tree->model()->index(row, 0).data().toString();
            const QString number = tree->model()->index(row, 1).data().toString();
            SCOPED_TRACE(testing::Message() << name << ": " << person.toStdString() << " " << number.toStdString());
            EXPECT_LE(tree->fontMetrics().horizontalAdvance(person) + 2 * margin, tree->columnWidth(0));
            // 18 pixels are the 16-pixel picture and 2 more beside it; the bold width of the
            // number comes on top.
            EXPECT_LE(18 + QFontMetrics(bold).horizontalAdvance(number), tree->columnWidth(1));
        }
    }
}

TEST_F(MessageRecipientsTest, ButtonsFollowTheLists)
{
    // With no contacts there is nothing to add and nobody to send to, so both buttons are off.
    auto empty = Dialog();
    EXPECT_FALSE(Child<QPushButton>(empty.get(), "btnTo")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(empty.get(), "btnOK")->isEnabled());

    Contact("Ann", "", {"555"});
    auto dialog = Dialog();
    auto *contacts = Child<QTreeView>(dialog.get(), "ContactsTree");
    EXPECT_TRUE(Child<QPushButton>(dialog.get(), "btnTo")->isEnabled());
    contacts->selectAll();
    Child<QPushButton>(dialog.get(), "btnTo")->click();
    EXPECT_EQ(dialog->ToListRows()->rowCount(), 1);
    EXPECT_TRUE(Child<QPushButton>(dialog.get(), "btnOK")->isEnabled());
    // A double click in the recipients list takes the row out again.
    dialog->show();
    auto *toList = Child<QTreeView>(dialog.get(), "ToListTree");
    // The signal is emitted directly, which tests the dialog's response without depending on where
    // the row lies on the screen.
    Q_EMIT toList->doubleClicked(dialog->ToListRows()->index(0, 0));
    EXPECT_EQ(dialog->ToListRows()->rowCount(), 0);
    // Taking out the last recipient must switch the button off again; it is not enough that it was
    // off at the start.
    EXPECT_FALSE(Child<QPushButton>(dialog.get(), "btnOK")->isEnabled());
}

TEST_F(MessageRecipientsTest, SearchSelectsTheFirstNameBeginningWithTheText)
{
    Contact("Bob", "", {"1"});
    Contact("Andrew", "", {"2"});
    Contact("anna", "", {"3"});
    Contact("\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0", "", {"4"});
    auto dialog = Dialog();
    auto *contacts = Child<QTreeView>(dialog.get(), "ContactsTree");
    // "an" fits both Andrew and anna, and Andrew comes first in the list; "ANN" passes over Andrew
    // at the third letter and ignores case. The escaped pair does the same outside ASCII, and "x"
    // fits nobody.
    const struct
    {
        const char *Typed;
        const char *Selected;
    } cases[] = {{"an", "Andrew"}, {"ANN", "anna"}, {"\xd0\xb0\xd0\xbd", "\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0"},
                 {"x", ""}};
    for (const auto &c : cases) {
        Child<QLineEdit>(dialog.get(), "FindEdit")->setText(S(c.Typed));
        const QModelIndexList selected = contacts->selectionModel()->selectedRows();
        if (!*c.Selected) {
            // The case before this one selected a row, so an empty selection proves that a failed
            // search clears the old one.
            EXPECT_TRUE(selected.isEmpty()) << c.Typed;
            continue;
        }
        ASSERT_EQ(selected.size(), 1) << c.Typed;
        EXPECT_EQ(dialog->ContactRows()->Row(selected[0].row()).Name, S(c.Selected)) << c.Typed;
    }
}

TEST_F(MessageRecipientsTest, GroupDoubleClickAddsItsMembers)
{
    book->CallerGroupList().NewGroup(7, S("Family"), true);
    book->CallerGroupList().NewGroup(8, S("Work"), true);
    Contact("Ann", "", {"1"}, {7});
    Contact("Bob", "", {"2"}, {8});
    Contact("Cid", "", {"3", "m4"}, {7});
    auto dialog = Dialog();
    // isVisible is false for a child of a window that has not been shown, so the check on the
    // groups list needs this.
    dialog->show();
    dialog->ChooseSource(TSelectMsgRecipientsForm::Groups);
    auto *groups = Child<QTreeWidget>(dialog.get(), "GroupsTree");
    EXPECT_TRUE(groups->isVisible());
    // The first group's members are listed as soon as the groups are chosen, without a click on a
    // group. Cid gives two rows because he has two numbers.
    EXPECT_EQ(Names(dialog->ContactRows()), QStringList({S("Ann=1"), S("Cid=3"), S("Cid=4")}));
    Q_EMIT groups->itemDoubleClicked(groups->topLevelItem(0), 1);
    // The double click adds the whole group, although no row in the contacts list was selected.
    EXPECT_EQ(Names(dialog->ToListRows()), QStringList({S("Ann=1"), S("Cid=3"), S("Cid=4")}));
    groups->setCurrentItem(groups->topLevelItem(1));
    EXPECT_EQ(Names(dialog->ContactRows()), QStringList({S("Bob=2")}));
}

TEST_F(MessageRecipientsTest, UntickedFavouriteLeavesTheFavouritesList)
{
    TSymbianPhonebookEntry *ann = Contact("Ann", "", {"1", "2"});
    const QList<TSymbianPhoneNumber *> numbers = ann->Fields().ListKind(FieldKind::Telephone, 3);
    ASSERT_EQ(numbers.size(), 2);
    numbers[0]->SetFavorite(true);
    numbers[1]->SetFavorite(true);
    // Set after the two favourites are marked, so when the book later counts as unsaved, the
    // untick must be the cause.
    book->SetSaved(true);

    TFavoritesForm favorites;
    favorites.SetPhone(&phone);
    favorites.FillFavorites();
    TNumberRowsModel *rows = favorites.Rows();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // setData must return true, which is how a Qt model says that it accepted the change.
    ASSERT_TRUE(rows->setData(rows->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(book->Saved());

    auto dialog = Dialog();
    dialog->ChooseSource(TSelectMsgRecipientsForm::Favorites);
    // The dialog is built after the untick and reads the phonebook, so it shows that the change
    // reached the contact's number and not just the form.
    EXPECT_EQ(Names(dialog->ContactRows()), QStringList({S("Ann=2")}));
}

TEST_F(MessageRecipientsTest, EditorTakesTheChosenList)
{
    phone.AddService(std::make_unique<TMessagesPhoneService>(phone));
    TFakeShellHost host;
    TShortMessageEditForm editor(host);
    editor.SetPhone(&phone);
    editor.SetEditMode(TShortMessageEditForm::NewMode);
    TRecipientNumber ann;
    ann.Name = S("Ann");
    ann.Value = S("+44 20 1");
    editor.TakeRecipients({ann, BareNumberRow(S("777"))});
    // The edit line keeps each number as it was written, spaces included, and joins them with a
    // semicolon.
    EXPECT_EQ(editor.findChild<QLineEdit *>(S("EditTo"))->text(), S("+44 20 1;777"));
    ASSERT_TRUE(editor.PrepareMessage(false, 4100));
    // Preparing the message strips the spaces, "+44 20 1" becoming "+44201", while Details below
    // uses the name where there is one and the number where there is none.
    EXPECT_EQ(editor.RecipientNumbers, QStringList({S("+44201"), S("777")}));
    EXPECT_EQ(editor.Details, S("Ann; 777"));
    // Taking the same list again registers nothing new.
    editor.TakeRecipients({ann});
    // Still two: Ann is not registered twice, and 777 is not dropped although the second list
    // lacks it.
    EXPECT_EQ(editor.Recipients().size(), 2);
}

} // namespace

// The contacts list's columns are as wide as their names, numbers and
// labels: the dialog opens wide enough to show them side by side, as far as
// the screen has room, rather than leaving the labels behind a sideways
// scroll bar.
TEST_F(MessageRecipientsTest, TheContactsListShowsItsWholeRowsWhereTheScreenHasRoom)
{
    Contact("Maxi", "Ober", {"m+44770090000", "+44770090001"});
    auto dialog = Dialog();
    dialog->show();
    QApplication::processEvents();
    // The second pass handles what the first one queued, such as a new layout after the window
    // changes its size.
    QApplication::processEvents();
    auto *tree = Child<QTreeView>(dialog.get(), "ContactsTree");
    // The width the list needs: its columns together and the frame on both sides.
    const int rows = tree->header()->length() + 2 * tree->frameWidth();
    const int screen = dialog->screen()->availableGeometry().width();
    // Adds what the list still lacks to the present width of the dialog. If the rows need 500, the
    // list has 450 and the dialog 900, then 950 must fit on the screen; otherwise the checks below
    // would mean nothing.
    ASSERT_LT(rows - tree->width() + dialog->frameGeometry().width(), screen) << "the screen has room";
    EXPECT_GE(tree->viewport()->width(), tree->header()->length());
    // A scroll bar whose maximum is 0 has nowhere to go, so no column is hidden.
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(dialog->frameGeometry().width(), screen);
    // The room comes from the screen, not from the lists beside.
    auto *shortcuts = Child<QWidget>(dialog.get(), "InspectorBar");
    // A bar at its maximum width has given up none of its room to the contacts list.
    EXPECT_EQ(shortcuts->width(), shortcuts->maximumWidth());
    EXPECT_GE(Child<QWidget>(dialog.get(), "ToListTree")->width(), tree->width() / 2);
}
