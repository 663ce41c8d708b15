// The contact editor's number lists as the editor drives them: filled from
// a contact and written back, the default-for marks, the location menu and
// the list menu.

#include "windows/phonebook/editor/VCardEdit.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "OnePhoneWindow.h"
#include "options/OptionsModel.h"
#include "windows/phonebook/editor/ContactNumberList.h"
#include "windows/phonebook/editor/ContactNumberMenus.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QHeaderView>

#include <gtest/gtest.h>

namespace {

// Drives the editor form against a contact held in memory, with a fake shell host in place of the
// program. Add puts fields into the contact, Fill hands one kind of them to the form, and the
// form's CollectNumberList takes the rows back. The form is shown only where a test needs laid-out
// columns.
class VCardEditNumbersTest : public ::testing::Test
{
protected:
    // The options outlive a single test, so they go back to their defaults on both sides: a test
    // that turns a delete warning off changes nothing for the next one.
    void SetUp() override { OptionsModel().Phonebook = TPhonebookPage(); }
    void TearDown() override { OptionsModel().Phonebook = TPhonebookPage(); }

    // Fields are appended, so the order of the calls is the order in which the rows are expected.
    // The returned pointer lets a test check that a row still stands for the same field, not just
    // for an equal value.
    TSymbianPhoneNumber *Add(TFieldKind kind, int location, const char *label, const char *value)
    {
        return Contact.Fields().AddNewField(0, QString::fromUtf8(label), QString::fromUtf8(value),
                                            TSymbianPhoneNumber::TextValue, kind, location, false,
                                            TSymbianPhoneNumberList::Append);
    }

    // Null when the form has no list for the kind and location. Telephone and Mobile are asked for
    // by location; Email and Pager are found with Any.
    TContactNumberList *List(TFieldKind kind, int location = FieldLocation::Any)
    {
        TEditorNumberList *entry = Form.NumberListFor(kind, location);
        return entry ? entry->List : nullptr;
    }

    // Passes the fields of the kind from every location at once. The form spreads them over its
    // lists by location and returns their values joined into one text.
    QString Fill(TFieldKind kind)
    {
        return Form.FillNumberList(kind, Contact.Fields().ListKind(kind, FieldLocation::Any));
    }

    // Declared before the form so that it is destroyed after it: the form's rows hold pointers to
    // this contact's fields, and the form itself is built on Shell.
    TSymbianPhonebookEntry Contact;
    TFakeShellHost Shell;
    TVCardEditForm Form{Shell};
};

TEST_F(VCardEditNumbersTest, FillAndCollectKeepLabelsValuesLocationsPositionsAndMarks)
{
    TSymbianPhoneNumber *first = Add(FieldKind::Mobile, FieldLocation::General, "Mobile", "0401");
    // The empty value matters: this field still gets a row, but adds nothing to the joined text.
    TSymbianPhoneNumber *second = Add(FieldKind::Mobile, FieldLocation::General, "Work", "");
    TSymbianPhoneNumber *home = Add(FieldKind::Mobile, FieldLocation::Home, "Mobile (home)", "0403");
    Add(FieldKind::Telephone, FieldLocation::General, "Telephone", "0900");
    first->SetDefaultCall(true);

    // Three mobile fields go in and two values come out, with no doubled separator where the empty
    // one stood.
    EXPECT_EQ(Fill(FieldKind::Mobile), QStringLiteral("0401; 0403"));
    TContactNumberList *general = List(FieldKind::Mobile, FieldLocation::General);
    ASSERT_EQ(general->RowCount(), 2);
    // The row keeps a pointer to its field. That link lets the later write-back change this field
    // instead of adding a copy.
    EXPECT_EQ(general->Row(0).Number, first);
    EXPECT_EQ(general->Row(0).Label, QStringLiteral("Mobile"));
    EXPECT_TRUE(general->Row(0).DefaultCall);
    EXPECT_EQ(general->Row(1).Number, second);
    EXPECT_FALSE(general->Row(1).AnyMark());
    ASSERT_EQ(List(FieldKind::Mobile, FieldLocation::Home)->RowCount(), 1);
    EXPECT_EQ(List(FieldKind::Mobile, FieldLocation::Home)->Row(0).Location, FieldLocation::Home);
    EXPECT_EQ(List(FieldKind::Telephone, FieldLocation::General)->RowCount(), 0) << "other kinds are skipped";

    // The user reorders, retypes and adds.
    general->SetFocusedRow(0);
    // The two rows change places, so from here Row(0) is the field called second and Row(1) is the
    // field called first.
    general->MoveFocusedRow(TRowMove::Down);
    general->Row(0).Value = QStringLiteral("0402");
    general->Row(1).Label = QStringLiteral("Own");
    // This row has no Number, which is what makes the collecting step create a field for it.
    TNumberData added;
    added.Label = QStringLiteral("Mobile");
    added.Value = QStringLiteral("0404");
    added.DefaultSMS = true;
    general->AddRow(added);

    // Each location is collected separately, and positions count from 1 within each list: the
    // general rows end as 1, 2 and 3, while the only home row is 1 again.
    Form.CollectNumberList(&Contact, FieldKind::Mobile, FieldLocation::General);
    Form.CollectNumberList(&Contact, FieldKind::Mobile, FieldLocation::Home);

    // The value typed into the top row belongs to second, since rows are matched to fields by
    // pointer and not by their place in the list.
    EXPECT_EQ(second->ValueText(), QStringLiteral("0402"));
    EXPECT_EQ(second->Position, 1);
    EXPECT_EQ(first->FieldLabel(), QStringLiteral("Own"));
    EXPECT_EQ(first->Position, 2);
    // The mark went with its number.
    EXPECT_TRUE(first->GetDefaultCall());
    EXPECT_FALSE(second->GetDefaultCall());
    // Collecting stores the new field in the row, so a later collect would find it there.
    TSymbianPhoneNumber *created = general->Row(2).Number;
    ASSERT_NE(created, nullptr);
    EXPECT_GE(Contact.Fields().IndexOf(created), 0);
    EXPECT_EQ(created->GetKind(), FieldKind::Mobile);
    // The added row was given no location; the field takes the one it was collected for.
    EXPECT_EQ(created->GetLocation(), FieldLocation::General);
    EXPECT_EQ(created->FieldLabel(), QStringLiteral("Mobile"));
    EXPECT_EQ(created->ValueText(), QStringLiteral("0404"));
    EXPECT_EQ(created->Position, 3);
    EXPECT_EQ(home->Position, 1);
    EXPECT_EQ(home->GetLocation(), FieldLocation::Home);
}

TEST_F(VCardEditNumbersTest, ALongLabelShowsWhole)
{
    Add(FieldKind::Telephone, FieldLocation::Business, "Telephone (business)", "0900");
    Add(FieldKind::Telephone, FieldLocation::Business, "Telephone (business, second line)", "0901");
    Fill(FieldKind::Telephone);
    // Column widths are only settled once the form is shown and its pending events have run.
    Form.show();
    QApplication::processEvents();
    TContactNumberList *business = List(FieldKind::Telephone, FieldLocation::Business);
    ASSERT_EQ(business->RowCount(), 2);
    // Turns the column's identity into its place in the header, which is what sectionSize expects.
    const int column = business->ColumnOf(TContactNumberList::LabelColumn);
    for (int row = 0; row < business->RowCount(); ++row) {
        const QModelIndex label = business->IndexOf(row, TContactNumberList::LabelColumn);
        // Each row is measured, so the longer second label also has to fit, not just the first
        // one.
        EXPECT_GE(business->header()->sectionSize(column), business->sizeHintForIndex(label).width())
            << label.data().toString().toStdString();
    }
}

TEST_F(VCardEditNumbersTest, ACallDefaultSetOnASecondRowLeavesTheFirst)
{
    Add(FieldKind::Mobile, FieldLocation::General, "Mobile", "0401")->SetDefaultCall(true);
    Add(FieldKind::Mobile, FieldLocation::General, "Mobile", "0402");
    Fill(FieldKind::Mobile);
    TContactNumberList *list = List(FieldKind::Mobile, FieldLocation::General);
    // The mark is visible to the user as an underlined value, so the test reads the font the model
    // gives out as well as the row's flag.
    const auto underlined = [&](int row) {
        return list->IndexOf(row, TContactNumberList::TextColumn).data(Qt::FontRole).value<QFont>().underline();
    };
    EXPECT_TRUE(underlined(0));
    EXPECT_EQ(Form.FindDefaultValue(NumberMark::Call), QStringLiteral("0401"));

    list->SetFocusedRow(1);
    // Opening the menu prepares its items for the focused row, so it has to come before the
    // trigger.
    ASSERT_TRUE(Form.NumberPopupMenuPopup(list));
    EXPECT_TRUE(Form.DefaultCallItem->isEnabled());
    // The caption shows the present default, 0401, although the focused row is 0402: the user sees
    // which number would lose the mark.
    EXPECT_EQ(Form.DefaultCallItem->text(), QStringLiteral("Default &Call number (0401)"));
    Form.DefaultCallItem->trigger();

    // One call default exists at a time, so setting it on row 1 must clear it on row 0.
    EXPECT_FALSE(list->Row(0).DefaultCall);
    EXPECT_TRUE(list->Row(1).DefaultCall);
    EXPECT_FALSE(underlined(0));
    EXPECT_TRUE(underlined(1));
    EXPECT_EQ(Form.FindDefaultValue(NumberMark::Call), QStringLiteral("0402"));
    EXPECT_TRUE(Form.Modified);
}

TEST_F(VCardEditNumbersTest, AnEmailRowMovedHomeTakesTheHomeLabelUnlessTyped)
{
    // Email has one list for all locations, so the location is kept per row and a row can change
    // it without leaving the list.
    TContactNumberList *list = List(FieldKind::Email);
    ASSERT_NE(list, nullptr);
    TNumberData defaultLabel;
    defaultLabel.Label = QStringLiteral("E-mail");
    defaultLabel.Value = QStringLiteral("me@example.com");
    list->AddRow(defaultLabel);
    // A copy that differs only in label and value, so any difference in the outcome comes from the
    // label.
    TNumberData typedLabel = defaultLabel;
    typedLabel.Label = QStringLiteral("Private");
    typedLabel.Value = QStringLiteral("private@example.com");
    list->AddRow(typedLabel);

    for (int row = 0; row < 2; ++row) {
        list->SetFocusedRow(row);
        // The menu is opened again for each row, because which locations it offers depends on the
        // row in focus.
        ASSERT_TRUE(Form.SetTypeMenuPopup(list));
        ASSERT_TRUE(Form.HomeItem->isEnabled());
        Form.HomeItem->trigger();
    }
    // "E-mail" is the default label and follows the move, becoming "E-mail (home)". "Private" was
    // typed by the user and stays, though its row moves home as well.
    EXPECT_EQ(list->Row(0).Label, QStringLiteral("E-mail (home)"));
    EXPECT_EQ(list->Row(1).Label, QStringLiteral("Private"));
    EXPECT_EQ(list->Row(0).Location, FieldLocation::Home);
    EXPECT_EQ(list->Row(1).Location, FieldLocation::Home);
    EXPECT_TRUE(Form.Modified);

    // Any collects the single list whole; each field then gets the location of its own row.
    Form.CollectNumberList(&Contact, FieldKind::Email, FieldLocation::Any);
    const QList<TSymbianPhoneNumber *> homeEmails = Contact.Fields().ListKind(FieldKind::Email, FieldLocation::Home);
    ASSERT_EQ(homeEmails.size(), 2);
    EXPECT_EQ(homeEmails[0]->FieldLabel(), QStringLiteral("E-mail (home)"));
    EXPECT_EQ(homeEmails[0]->GetLocation(), FieldLocation::Home);

    // An existing home field is not offered Home again.
    list->SetFocusedRow(0);
    ASSERT_TRUE(Form.SetTypeMenuPopup(list));
    EXPECT_FALSE(Form.HomeItem->isEnabled());
    EXPECT_TRUE(Form.OfficeItem->isEnabled());
}

TEST_F(VCardEditNumbersTest, TheNumberMenuNeverOpensOnCommunicators)
{
    Add(FieldKind::Telephone, FieldLocation::General, "Telephone", "0900");
    Add(FieldKind::Mobile, FieldLocation::General, "Mobile", "0401");
    Add(FieldKind::Pager, FieldLocation::General, "Pager", "0402");
    Fill(FieldKind::Telephone);
    Fill(FieldKind::Mobile);
    Fill(FieldKind::Pager);
    TContactNumberList *const lists[] = {List(FieldKind::Telephone, FieldLocation::General),
                                         List(FieldKind::Mobile, FieldLocation::General), List(FieldKind::Pager)};
    // A focused row is given to each list first, so a refused menu below cannot be due to a
    // missing row.
    for (TContactNumberList *list : lists)
        list->SetFocusedRow(0);

    for (const int model : {9300, 9500, 7700, 7710}) {
        Form.ModelNumber = model;
        for (TContactNumberList *list : lists) {
            EXPECT_FALSE(Form.NumberPopupMenuPopup(list)) << model << " " << list->objectName().toStdString();
            // A refused menu must not leave a row behind for a later menu action to work on.
            EXPECT_EQ(Form.PopupRow, -1);
        }
    }
    // The same lists and rows with another model: the menu opens, so the model number alone made
    // the difference.
    Form.ModelNumber = 6600;
    for (TContactNumberList *list : lists)
        EXPECT_TRUE(Form.NumberPopupMenuPopup(list)) << list->objectName().toStdString();
}

TEST_F(VCardEditNumbersTest, DeleteAllQueuesEveryField)
{
    // Without this, Clear would ask a question first.
    OptionsModel().Phonebook.WarnPhonebookAllItemsDelete = false;
    TSymbianPhoneNumber *first = Add(FieldKind::Mobile, FieldLocation::Home, "Mobile (home)", "0401");
    TSymbianPhoneNumber *second = Add(FieldKind::Mobile, FieldLocation::Home, "Mobile (home)", "0402");
    Fill(FieldKind::Mobile);
    TContactNumberList *list = List(FieldKind::Mobile, FieldLocation::Home);
    // A row never saved to the contact: it has no field to delete.
    TNumberData added;
    added.Value = QStringLiteral("0403");
    list->AddRow(added);

    // This menu is opened by the list's tag, and MenuList records which list its items act on.
    ASSERT_TRUE(Form.GridsPopupMenuPopup(NumberListTag::HomeMobilePhones));
    EXPECT_EQ(Form.MenuList, list);
    EXPECT_TRUE(Form.AddItem->isEnabled());
    EXPECT_FALSE(Form.EditItem->isEnabled()) << "no row is focused";
    EXPECT_FALSE(Form.DeleteItem->isEnabled());
    EXPECT_TRUE(Form.ClearItem->isEnabled());
    Form.ClearItem->trigger();

    EXPECT_EQ(list->RowCount(), 0);
    // Three rows disappear but two fields are queued, in row order: the added row had no field
    // behind it.
    EXPECT_EQ(Form.DeletedFields, (QList<TSymbianPhoneNumber *>{first, second}));
    EXPECT_TRUE(Form.Modified);

    ASSERT_TRUE(Form.GridsPopupMenuPopup(NumberListTag::HomeMobilePhones));
    // The list is empty now, so there is nothing left to clear.
    EXPECT_FALSE(Form.ClearItem->isEnabled());
}

// The questions go to the main window's message box.
class VCardEditNumbersQuestionTest : public OnePhoneWindowTest
{};

TEST_F(VCardEditNumbersQuestionTest, DeletesAskWhenTheOptionsSayYes)
{
    Open({});
    OptionsModel().Phonebook.WarnPhonebookItemDelete = true;
    OptionsModel().Phonebook.WarnPhonebookAllItemsDelete = true;
    // Built on the main form of the base fixture, whose message box records its questions in boxes
    // and answers them with boxAnswer.
    TVCardEditForm editor(*form);
    TContactNumberList *list = editor.NumberListFor(FieldKind::Mobile, FieldLocation::Home)->List;
    for (const char *value : {"0401", "0402"}) {
        TNumberData row;
        row.Value = QString::fromLatin1(value);
        list->AddRow(row);
    }

    boxAnswer = QMessageBox::No;
    list->SetFocusedRow(0);
    list->DeleteFocusedRow();
    ASSERT_TRUE(editor.GridsPopupMenuPopup(NumberListTag::HomeMobilePhones));
    editor.ClearItem->trigger();
    // The list's caption goes into the question as it stands, with its ampersand and colon.
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("Delete current item?"),
                                  QStringLiteral("Delete all items of type \"&Mobile phones:\"?")}));
    ASSERT_EQ(boxButtons.size(), 2);
    for (const int buttons : std::as_const(boxButtons))
        EXPECT_TRUE(buttons & SafeDefaultButton) << "Enter keeps the numbers";
    EXPECT_EQ(list->RowCount(), 2);
    // Refused deletes are no change, and neither are rows added directly through AddRow.
    EXPECT_FALSE(editor.Modified);

    boxAnswer = QMessageBox::Yes;
    list->DeleteFocusedRow();
    EXPECT_EQ(list->RowCount(), 1);
    // The menu is not opened again: the item still acts on the list chosen before.
    editor.ClearItem->trigger();
    EXPECT_EQ(list->RowCount(), 0);
    // Two refused questions and two accepted ones.
    EXPECT_EQ(boxes.size(), 4);
    EXPECT_TRUE(editor.Modified);
}

} // namespace
