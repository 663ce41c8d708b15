// The contact picker: choosing by a typed prefix and by rows, the photo
// column, and what comes back to the editor.

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/media/BitmapImage.h"
#include "windows/calendaredit/SelectFromPhonebook.h"

#include "AccessibleNames.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Drives the contact picker against an in-memory phonebook. Fill stores the contacts and then
// hands the phonebook to the form, so tests that need rows call it first. Selection is made by
// typing into the name field, by clicking rows or through the selection model, and is read back as
// display names in list order. The dialog function itself runs through a replaceable runner, which
// the tests put back to empty after use because it outlives the fixture.
class SelectFromPhonebookTest : public ::testing::Test
{
protected:
    // Contacts in this order; a name with a "*" gets a photo.
    void Fill(const QStringList &names)
    {
        for (QString name : names) {
            auto contact = std::make_unique<TSymbianPhonebookEntry>();
            if (name.endsWith(QLatin1Char('*'))) {
                // The star is cut off before the name is stored, so expected names are written
                // without it: "Anna*" is stored as "Anna".
                name.chop(1);
                QImage photo(40, 50, QImage::Format_RGB32);
                photo.fill(Qt::red);
                const TBitmap bitmap = ImageToBitmap(photo);
                contact->SetPicture(&bitmap);
            }
            contact->SetFirstName(name);
            // A failed ASSERT returns from Fill alone, not from the calling test, and the form is
            // then left without its phonebook.
            ASSERT_NE(phonebook.AddEntry(std::move(contact), true), nullptr);
        }
        form.SetPhonebook(&phonebook);
    }

    QLineEdit *EditName() const { return form.findChild<QLineEdit *>(QStringLiteral("EditName")); }
    QPushButton *BtnOk() const { return form.findChild<QPushButton *>(QStringLiteral("BtnOk")); }

    QStringList Names(const QList<TSymbianPhonebookEntry *> &contacts) const
    {
        QStringList names;
        for (const TSymbianPhonebookEntry *contact : contacts)
            names.append(contact ? contact->GetDisplayName() : QString());
        return names;
    }

    void CtrlClick(int row)
    {
        QTreeView *tree = form.Tree();
        // Column 2 stays visible while the photo column 1 is hidden; a hidden column has an empty
        // rectangle and no centre to click.
        const QRect cell = tree->visualRect(tree->model()->index(row, 2));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    }

    // Declared before the form so that it is destroyed after it: the form holds a pointer to this
    // phonebook.
    TSymbianPhonebook phonebook;
    TSelectFromPhonebookForm form;
};

} // namespace

TEST_F(SelectFromPhonebookTest, APrefixSelectsEveryMatchAndFocusesTheLast)
{
    Fill({"Anna", "Bob", "Andrew", "Carl", "ANTON", "Brian"});
    form.show();
    QTest::keyClicks(EditName(), QStringLiteral("an"));
    EXPECT_EQ(Names(form.SelectedContacts()), QStringList({"Anna", "Andrew", "ANTON"}));
    ASSERT_NE(form.GetFocusedEntry(), nullptr);
    // Matches sit in rows 0, 2 and 4, and the focus goes to the last of them, row 4, although its
    // case differs from the typed text.
    EXPECT_EQ(form.GetFocusedEntry()->GetDisplayName(), QStringLiteral("ANTON"));
    EXPECT_TRUE(BtnOk()->isEnabled());

    // Clearing the field leaves the selection; a text matching nobody
    // clears it, and OK still follows the focused row.
    EditName()->clear();
    EXPECT_EQ(form.SelectedContacts().size(), 3);
    QTest::keyClicks(EditName(), QStringLiteral("?"));
    EXPECT_TRUE(form.SelectedContacts().isEmpty());
    EXPECT_TRUE(BtnOk()->isEnabled());
}

TEST_F(SelectFromPhonebookTest, NonLatinNamesMatchAPrefixInTheOtherCase)
{
    Fill({"Дмитрий", "Анна", "Δήμητρα", "ДМИТРИЙ Петров"});
    // Typed as one input (the test keyboard has no Cyrillic keys).
    EditName()->insert(QStringLiteral("дМ"));
    // Rows 0 and 3 match, one in mixed case and one in capitals, so case folding has to work
    // beyond Latin letters.
    EXPECT_EQ(Names(form.SelectedContacts()), QStringList({"Дмитрий", "ДМИТРИЙ Петров"}));
    // setText replaces the whole field, so the Cyrillic matches must give way to the Greek one and
    // not add to it.
    EditName()->setText(QStringLiteral("δ"));
    EXPECT_EQ(Names(form.SelectedContacts()), QStringList({"Δήμητρα"}));
}

TEST_F(SelectFromPhonebookTest, ChosenRowsComeBackInListOrder)
{
    Fill({"Anna", "Bob", "Carl", "Dora", "Emil", "Fred"});
    // The window must be laid out before CtrlClick can ask for the rectangles of its rows.
    form.show();
    for (int row : {4, 0, 2})
        CtrlClick(row);
    // The runner takes the place of the modal loop; the number it returns is the dialog's result.
    SetSelectFromPhonebookRunner([this](TSelectFromPhonebookForm &shown) {
        // The runner's own window stands for the user's: the same rows.
        shown.SetPhonebook(&phonebook);
        for (int row : {4, 0, 2}) {
            QTreeView *tree = shown.Tree();
            // Select adds to the selection without clearing it, and Rows widens the single cell to
            // its whole row, as a Ctrl click does.
            tree->selectionModel()->select(tree->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        return int(QDialog::Accepted);
    });
    QList<TSymbianPhonebookEntry *> chosen;
    EXPECT_TRUE(SelectFromPhonebook(nullptr, chosen));
    // The runner is shared state and captures this fixture, so leaving it set would hand later
    // tests a dangling pointer.
    SetSelectFromPhonebookRunner({});
    // Rows were picked as 4, 0, 2 but come back as 0, 2, 4, which gives Anna, Carl, Emil.
    EXPECT_EQ(Names(chosen), QStringList({"Anna", "Carl", "Emil"}));
    EXPECT_EQ(Names(form.SelectedContacts()), QStringList({"Anna", "Carl", "Emil"}));
}

TEST_F(SelectFromPhonebookTest, CancelOrNoContactsGiveNothing)
{
    form.show();
    EXPECT_FALSE(BtnOk()->isEnabled());
    SetSelectFromPhonebookRunner([](TSelectFromPhonebookForm &) { return int(QDialog::Rejected); });
    // The list starts with one null entry, so the check below proves that a cancelled dialog
    // empties it.
    QList<TSymbianPhonebookEntry *> chosen{nullptr};
    EXPECT_FALSE(SelectFromPhonebook(nullptr, chosen));
    EXPECT_TRUE(chosen.isEmpty());
    SetSelectFromPhonebookRunner([](TSelectFromPhonebookForm &) { return int(QDialog::Accepted); });
    // Accepting is not enough: this runner sets no phonebook, nothing is selected, and the result
    // is still false.
    EXPECT_FALSE(SelectFromPhonebook(nullptr, chosen));
    SetSelectFromPhonebookRunner({});
}

TEST_F(SelectFromPhonebookTest, AltF12ShowsAndHidesThePhotos)
{
    Fill({"Anna*", "Bob"});
    form.show();
    QApplication::setActiveWindow(&form);
    // The key presses below need an active window, so the test stops here if the form does not
    // become one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTreeView *tree = form.Tree();
    EXPECT_TRUE(tree->isColumnHidden(1));
    QTest::keyClick(EditName(), Qt::Key_F12, Qt::AltModifier);
    EXPECT_TRUE(form.ShowPhotos());
    EXPECT_FALSE(tree->isColumnHidden(1));
    // Anna's photo is 50 pixels high and her row is 100; Bob has no photo and keeps a lower row.
    EXPECT_EQ(tree->visualRect(tree->model()->index(0, 2)).height(), 100);
    EXPECT_LT(tree->visualRect(tree->model()->index(1, 2)).height(), 100);
    QTest::keyClick(EditName(), Qt::Key_F12, Qt::AltModifier);
    EXPECT_FALSE(form.ShowPhotos());
    EXPECT_TRUE(tree->isColumnHidden(1));
}

TEST_F(SelectFromPhonebookTest, EveryReachableControlHasAName)
{
    Fill({"Anna"});
    // Comparing with an empty list, not a count, prints the offending controls when the test
    // fails.
    EXPECT_EQ(UnnamedControls(form), QStringList());
}
