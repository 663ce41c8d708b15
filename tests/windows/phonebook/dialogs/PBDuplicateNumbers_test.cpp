// The duplicate numbers window over the contacts window of a stored phone:
// the search from the context menu, the rows and their order, following the
// focus into the contacts window, deleting through the contacts window's
// own command, and the settings.

#include "windows/phonebook/dialogs/PBDuplicateNumbers.h"

#include "contacts/model/PhonebookEntry.h"
#include "GridTestContacts.h"
#include "OnePhoneWindow.h"
#include "platform/Registry.h"
#include "support/TestText.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSlider>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace GridTest;

class PBDuplicateNumbersTest : public OnePhoneWindowTest
{
protected:
    void TearDown() override
    {
        delete PBDuplicateNumbersForm.data();
        OnePhoneWindowTest::TearDown();
    }

    void Check() { window->Actions().Action("CheckDuplicatesItem")->trigger(); }

    QStringList Rows() const
    {
        QStringList rows;
        for (const TDuplicateNumber &row : PBDuplicateNumbersForm->ListedDuplicates())
            rows << row.Entry->GetFirstName() + S(": ") + row.Field->GetValueText();
        return rows;
    }

    const TSymbianPhonebookEntry *FocusedContact() const
    {
        const QModelIndex current = Grid()->currentIndex();
        return current.isValid() ? window->GridModel()->RowAt(current.row())->Entry : nullptr;
    }
};

} // namespace

TEST_F(PBDuplicateNumbersTest, ListsTheRepeatsAndFollowsTheFocus)
{
    Open({{.First = "Zora", .Fields = {{FieldKind::Mobile, 0, "+4917011"}}},
          {.First = "Adam", .Fields = {{FieldKind::Mobile, 0, "+4917011"}, {FieldKind::Fax, 0, "030"}}},
          {.First = "Ute", .Fields = {{FieldKind::Mobile, 0, "+4917099"}}}});
    Check();
    ASSERT_NE(PBDuplicateNumbersForm, nullptr);
    EXPECT_TRUE(PBDuplicateNumbersForm->isVisible());
    EXPECT_EQ(Rows(), Texts({"Adam: +4917011", "Zora: +4917011"}));
    EXPECT_EQ(PBDuplicateNumbersForm->StatusText(), S(" Total: 2 duplicate numbers"));
    EXPECT_EQ(FocusedContact(), Contact("Adam"));

    QTreeWidget *grid = FormControl<QTreeWidget>(*PBDuplicateNumbersForm, "ContactsGrid");
    grid->setCurrentItem(grid->topLevelItem(1));
    EXPECT_EQ(FocusedContact(), Contact("Zora"));

    // "Name" does not sort; "Phone number" turns the order round.
    Q_EMIT grid->header()->sectionClicked(0);
    EXPECT_EQ(Rows(), Texts({"Adam: +4917011", "Zora: +4917011"}));
    Q_EMIT grid->header()->sectionClicked(1);
    EXPECT_EQ(Rows(), Texts({"Zora: +4917011", "Adam: +4917011"}));

    // A second search comes back to the same window.
    TPBDuplicateNumbersForm *first = PBDuplicateNumbersForm;
    Check();
    EXPECT_EQ(PBDuplicateNumbersForm, first);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PBDuplicateNumbersTest, WithoutRepeatsTheUserIsToldAndNothingShows)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "1"}}},
          {.First = "Bert", .Storage = 1, .Fields = {{FieldKind::Mobile, 0, "1"}}}});
    Check();
    EXPECT_EQ(boxes, QStringList{S("No duplicate phone numbers were found")});
    ASSERT_NE(PBDuplicateNumbersForm, nullptr);
    EXPECT_FALSE(PBDuplicateNumbersForm->isVisible());
}

TEST_F(PBDuplicateNumbersTest, DeletingTheLastRepeatClosesTheWindow)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "1"}}},
          {.First = "Bert", .Fields = {{FieldKind::Mobile, 0, "1"}}},
          {.First = "Carl", .Fields = {{FieldKind::Mobile, 0, "2"}}}});
    Check();
    ASSERT_TRUE(PBDuplicateNumbersForm->isVisible());
    boxAnswer = QMessageBox::Yes;
    // The Del key in the grid, as the toolbar's button.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(FormControl<QTreeWidget>(*PBDuplicateNumbersForm, "ContactsGrid"), &del);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.contains(S("No duplicate phone numbers were found"))) << boxes.join(S(" | ")).toStdString();
    EXPECT_FALSE(PBDuplicateNumbersForm->isVisible());
    EXPECT_TRUE(PBDuplicateNumbersForm->ListedDuplicates().isEmpty());
}

TEST_F(PBDuplicateNumbersTest, ARefillOfTheContactsLeavesNoRow)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "1"}}},
          {.First = "Bert", .Fields = {{FieldKind::Mobile, 0, "1"}}}});
    Check();
    ASSERT_TRUE(PBDuplicateNumbersForm->isVisible());
    window->GridModel()->FillGrid();
    EXPECT_FALSE(PBDuplicateNumbersForm->isVisible());
    EXPECT_TRUE(PBDuplicateNumbersForm->ListedDuplicates().isEmpty());
}

TEST_F(PBDuplicateNumbersTest, GoesWithTheContactsWindowAndSearchesAgainAfterAnEdit)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "1"}}},
          {.First = "Bert", .Fields = {{FieldKind::Mobile, 0, "1"}, {FieldKind::Telephone, 0, "2"}}},
          {.First = "Carl", .Fields = {{FieldKind::Mobile, 0, "3"}}}});
    Check();
    ASSERT_TRUE(PBDuplicateNumbersForm->isVisible());
    // An edit in the contacts grid (here Carl's number becoming Bert's
    // telephone) is searched again once it has ended.
    TSymbianPhonebookEntry *carl = Contact("Carl");
    carl->Fields().FindKind(FieldKind::Mobile, 0)->SetValueText(S("2"));
    int carlRow = 0;
    while (carlRow < window->GridModel()->rowCount() && window->GridModel()->RowAt(carlRow)->Entry != carl)
        ++carlRow;
    const QModelIndex carlIndex = window->GridModel()->index(carlRow, 0);
    Q_EMIT window->GridModel()->dataChanged(carlIndex, carlIndex);
    QApplication::processEvents();
    EXPECT_EQ(Rows(), Texts({"Anna: 1", "Bert: 1", "Bert: 2", "Carl: 2"}));

    delete PhonebookForm.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PBDuplicateNumbersForm, nullptr);
}

TEST_F(PBDuplicateNumbersTest, EveryControlHasAnAccessibleName)
{
    TPBDuplicateNumbersForm form;
    const char *controls[] = {"DeleteItemButton", "CloseButton", "TransparencyTrack", "ContactsGrid"};
    for (const char *name : controls) {
        const QWidget *control = form.findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
    }
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(PBDuplicateNumbersTest, KeepsItsSettingsAndSetsItsOpacity)
{
    {
        TPBDuplicateNumbersForm form;
        EXPECT_EQ(FormControl<QSlider>(form, "TransparencyTrack")->value(), 20);
        EXPECT_NEAR(form.windowOpacity(), 235 / 255.0, 0.01);
        FormControl<QSlider>(form, "TransparencyTrack")->setValue(50);
        EXPECT_NEAR(form.windowOpacity(), 205 / 255.0, 0.01);
        form.resize(600, 420);
    }
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    EXPECT_EQ(ini.ReadInteger(S("Phonebook\\Duplicates"), S("Transparency"), 0), 50);
    EXPECT_EQ(ini.ReadInteger(S("Phonebook\\Duplicates"), S("PhoneNumberWidth"), 0), 324);
    TPBDuplicateNumbersForm again;
    EXPECT_EQ(FormControl<QSlider>(again, "TransparencyTrack")->value(), 50);
    EXPECT_EQ(again.size(), QSize(600, 420));
}
