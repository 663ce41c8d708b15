/*
 * Exercises the phonebook's field commands on two levels. The plain tests pass a typed text, or a
 * kind, location and model number, to the decision functions and need no window. The window tests
 * open a phonebook with given contacts, focus a field or select rows, run a command through its
 * menu item or directly, and read the outcome from the field objects, the contact's Changed flag
 * and the grid. Commands for a focused field or selected rows take their target from the grid, so
 * Focus or SelectRows has to come before them.
 */
#include "windows/phonebook/commands/PhonebookFieldCommands.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/phone/n7650pbk.h"
#include "GridTestContacts.h"
#include "link/core/ModelTables.h"
#include "link/core/DisplayTexts.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "OnePhoneWindow.h"
#include "options/OptionsModel.h"
#include "platform/Registry.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "support/shell/InputAnswers.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace GridTest;
using namespace OnePhone;

// A Nokia phone, and a UIQ phone of Sony Ericsson's.

// ---- the decisions without a window ----------------------------------------------------

TEST(PhonebookFieldCommands, TypedLabelsLoseBlanksAndTheCharactersALabelMayNotHold)
{
    // The blanks at the ends go, but those inside stay: "Dr. Who = me" loses its dot and equals
    // sign and keeps both blanks that stood around the sign. The cut comes last and the ends are
    // not trimmed again, so "Head office switchboard 0123456789 " keeps its blank as the 35th
    // character. The dotted row cleans to 26 letters and 10 digits, 36 in all, and loses just the
    // final 9.
    const struct
    {
        const char *typed;
        const char *stored;
    } cases[] = {
        {"  [Office: main, 2]  ", "Office main 2"},
        {"\t\x01Home\r\n", "Home"},
        {"Dr. Who = me", "Dr Who  me"},
        {"[]=.:,", ""},
        {"   ", ""},
        {"", ""},
        // Cut to 35 after the cleaning, so removed characters make room.
        {"  Head office, switchboard: 0123456789 extension", "Head office switchboard 0123456789 "},
        {"a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z.0.1.2.3.4.5.6.7.8.9",
         "abcdefghijklmnopqrstuvwxyz012345678"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CleanTypedLabel(S(c.typed)), S(c.stored));
    }
    // Letters of any script stay as typed.
    EXPECT_EQ(CleanTypedLabel(QStringLiteral(" Büro: Москва ")), QStringLiteral("Büro Москва"));
}

TEST(PhonebookFieldCommands, UIQModelsKeepNoGeneralNumbersAfterATypeChange)
{
    const int nokia = ProductCodeToModelNumber(QLatin1String(NokiaCode));
    const int uiq = ProductCodeToModelNumber(QLatin1String(UIQCode));
    // The rows below mean something only if the two product codes fall on different sides of
    // IsUIQModel, so a mismatch ends the test here.
    ASSERT_TRUE(IsUIQModel(uiq));
    ASSERT_FALSE(IsUIQModel(nokia));
    namespace L = FieldLocation;
    // On the UIQ model a number at General moves to Business, a number at Home stays, and a note
    // goes to General from wherever it was. On the other model the location passes through
    // unchanged, even for a note at Home.
    const struct
    {
        const char *name;
        int location;
        int newKind;
        int model;
        int expected;
    } cases[] = {
        {"Nokia keeps general", L::General, FieldKind::Mobile, nokia, L::General},
        {"Nokia keeps home", L::Home, FieldKind::Note, nokia, L::Home},
        {"UIQ general to business", L::General, FieldKind::Mobile, uiq, L::Business},
        {"UIQ keeps home", L::Home, FieldKind::Fax, uiq, L::Home},
        {"UIQ note to general", L::Business, FieldKind::Note, uiq, L::General},
        {"UIQ note stays general", L::General, FieldKind::Note, uiq, L::General},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocationAfterKindChange(c.location, c.newKind, c.model), c.expected);
    }
}

TEST(PhonebookFieldCommands, MessageMarksAreNotOfferedOnUIQModels)
{
    const int nokia = ProductCodeToModelNumber(QLatin1String(NokiaCode));
    const int uiq = ProductCodeToModelNumber(QLatin1String(UIQCode));
    // The three message marks share one rule, so each is checked against both models; the streamed
    // mark tells which one failed, as there is no trace in this loop.
    for (int mark : {DefaultMark::SMS, DefaultMark::MMS, DefaultMark::Email}) {
        EXPECT_TRUE(DefaultMarkAvailable(mark, nokia)) << mark;
        EXPECT_FALSE(DefaultMarkAvailable(mark, uiq)) << mark;
    }
    EXPECT_TRUE(DefaultMarkAvailable(DefaultMark::Call, uiq));
    // All is refused even on the model that accepts each of the message marks, so it can't be used
    // to ask whether every mark is available.
    EXPECT_FALSE(DefaultMarkAvailable(DefaultMark::All, nokia));
    // Calls, video calls and internet calls of a model that keeps no video
    // or internet call numbers.
    const int nokia7650 = 7650;
    // Makes sure the chosen model really lacks the video call field. The two expectations after it
    // then show that Call does not depend on that field while VideoCall does.
    ASSERT_FALSE(TSymbianPhoneNumber::IsFieldSupported(FieldKind::VideoCall, FieldLocation::Any, nokia7650));
    EXPECT_TRUE(DefaultMarkAvailable(DefaultMark::Call, nokia7650));
    EXPECT_FALSE(DefaultMarkAvailable(DefaultMark::VideoCall, nokia7650));
}

// ---- the commands in the window --------------------------------------------------------

// The phone's labels differ from the built-in ones, so that a test can tell
// them apart.
class PhonebookFieldCommandsTest : public OnePhoneWindowTest
{
protected:
    void PrepareBook(T7650Phonebook &contacts) override
    {
        // Each entry is kind, location, text. Fax has two texts, "Telefax" at location 0 and
        // "Office fax" at location 2, so a lookup that ignored the location would give itself
        // away.
        contacts.FieldLabelList().Labels = {{FieldKind::Mobile, 0, S("Cell")},
                                            {FieldKind::Fax, 0, S("Telefax")},
                                            {FieldKind::Fax, 2, S("Office fax")}};
    }

    // The contacts' rows alone selected, the first one focused.
    void SelectRows(std::initializer_list<const char *> firsts)
    {
        QItemSelectionModel *selection = Grid()->selectionModel();
        selection->clearSelection();
        bool first = true;
        for (const char *name : firsts) {
            const int row = window->GridModel()->VisibleRowOfEntry(Contact(name));
            // A fatal assertion in a helper leaves only the helper, not the test that called it,
            // so the streamed name is what shows which contact had no visible row.
            ASSERT_GE(row, 0) << name;
            // NoUpdate in the next step moves the focus without touching the selection; the rows
            // are then added one by one with Select, which keeps those already chosen.
            const QModelIndex index = window->GridModel()->index(row, ColumnIndexOfTag(PhonebookColumnTag::Name));
            if (first)
                selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            first = false;
        }
        QApplication::processEvents();
        // Two names that resolve to the same row, or a selection altered while the events ran,
        // would make this count differ from the number of names.
        ASSERT_EQ(Grid()->SelectedRowCount(), int(firsts.size()));
    }

    // The field focused in its cell, as a click on its line leaves it.
    void Focus(TSymbianPhonebookEntry *contact, TSymbianPhoneNumber *field)
    {
        // The commands read the focused field from the grid, so a test that went on with another
        // field focused would change the wrong one; the check after the events guards against
        // that.
        window->LocateContact(contact, field);
        QApplication::processEvents();
        ASSERT_EQ(Grid()->FocusedField(), field);
    }

    // The item of the context menu, as the menu opens with it.
    void Trigger(const char *item)
    {
        window->PBPopupMenuPopup();
        QAction *action = window->Actions().Action(item);
        ASSERT_NE(action, nullptr) << item;
        // A user can't pick a disabled item, so a command run from one would prove nothing about
        // the menu.
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        QApplication::processEvents();
    }

};

TEST_F(PhonebookFieldCommandsTest, ChangingTheTypeRenewsThePhonesLabelAndKeepsTheUsers)
{
    // A label equal to the phone's text for the old kind and location is replaced by the text for
    // the new pair; another text is taken as the user's and stays. So "Cell" becomes "Telefax",
    // while "Boss" remains "Boss". In the UIQ row the location moves from 0 to 2 as well, and the
    // label has to follow the new location: "Office fax", not "Telefax".
    const struct
    {
        const char *name;
        const char *productCode;
        TFieldKind kind;
        int location;
        // Null: the phone's label for the kind and location.
        const char *label;
        const char *item;
        TFieldKind newKind;
        int newLocation;
        const char *newLabel;
        // Through the context menu; else the command itself, for a field
        // the menu does not offer types for.
        bool menu;
    } cases[] = {
        {"phone's label", NokiaCode, FieldKind::Mobile, 0, nullptr, "TypeFaxItem", FieldKind::Fax, 0, "Telefax", true},
        {"user's label", NokiaCode, FieldKind::Mobile, 0, "Boss", "TypeFaxItem", FieldKind::Fax, 0, "Boss", true},
        {"UIQ general to business", UIQCode, FieldKind::Telephone, 0, nullptr, "TypeFaxItem", FieldKind::Fax, 2,
         "Office fax", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open({{.First = "Anna", .Fields = {{FieldKind::Telephone, 1, "+49301"}, {c.kind, c.location, "+49302"}}},
              {.First = "Boris"}},
             c.productCode);
        TSymbianPhonebookEntry *anna = Contact("Anna");
        TSymbianPhoneNumber *field = anna->Fields().FindKind(c.kind, c.location);
        ASSERT_NE(field, nullptr);
        // The phone's own text is fetched from the list and not written out, because the command
        // recognises the phone's label by comparing with that list.
        field->SetFieldLabel(c.label ? S(c.label) : book->FieldLabelList().GetFieldLabel(c.kind, c.location));
        // Setting the label may count as a change, so the flag is cleared to let the check below
        // speak for the command alone.
        anna->Changed = false;
        Focus(anna, field);

        // The menu item carries the new kind as its data, so the direct call hands over the same
        // number that belongs to the item.
        if (c.menu)
            Trigger(c.item);
        else
            window->Fields().ChangeFieldKind(window->Actions().Action(c.item)->data().toInt());
        EXPECT_EQ(field->GetKind(), c.newKind);
        EXPECT_EQ(field->GetLocation(), c.newLocation);
        EXPECT_EQ(field->FieldLabel(), S(c.newLabel));
        EXPECT_TRUE(anna->Changed);
        // The focus starts over at the first line of the cell.
        EXPECT_EQ(Grid()->FocusedLine(), 1);
        EXPECT_NE(Grid()->FocusedField(), field);
        // The row shows the number in its new column.
        const QModelIndex fax = window->GridModel()->index(window->GridModel()->VisibleRowOfEntry(anna),
                                                           ColumnIndexOfTag(PhonebookColumnTag::Fax));
        // Only "+49302" may appear here: "+49301" is still a telephone and belongs to another
        // column.
        EXPECT_EQ(fax.data(TPhonebookGridModel::LinesRole).toStringList(), Texts({"+49302"}));
        // Ends this round's window before the next Open. The contact and field pointers belong to
        // this round and are looked up again in the next.
        form.reset();
    }
}

TEST_F(PhonebookFieldCommandsTest, TheModifierChangesOnlyWhereTheModelKeepsTheKind)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "+49170"}, {FieldKind::Note, 0, "likes tea"}}}});
    TSymbianPhonebookEntry *anna = Contact("Anna");
    TSymbianPhoneNumber *mobile = anna->Fields().FindKind(FieldKind::Mobile, 0);
    TSymbianPhoneNumber *note = anna->Fields().FindKind(FieldKind::Note, 0);
    const int model = window->ModelNumber;
    // The first half needs a model that keeps a mobile number at Home; without that the command
    // would have a reason to refuse and the test would fail for the wrong cause.
    ASSERT_TRUE(TSymbianPhoneNumber::IsFieldSupported(FieldKind::Mobile, FieldLocation::Home, model));

    Focus(anna, mobile);
    Trigger("ModifierHomeItem");
    EXPECT_EQ(mobile->GetLocation(), FieldLocation::Home);
    EXPECT_TRUE(anna->Changed);

    // A note has no modifier, whatever the model keeps.
    anna->Changed = false;
    Focus(anna, note);
    // Called directly with a valid location, so the refusal has to come from the command itself.
    // Both the note's location and the Changed flag must be left alone.
    window->Fields().ModifierGeneralItemClick(FieldLocation::Business);
    EXPECT_EQ(note->GetLocation(), FieldLocation::General);
    EXPECT_FALSE(anna->Changed);
}

TEST_F(PhonebookFieldCommandsTest, AnEditedLabelIsStoredCleanAndCancelChangesNothing)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "+49170"}}}});
    TSymbianPhonebookEntry *anna = Contact("Anna");
    TSymbianPhoneNumber *mobile = anna->Fields().FindKind(FieldKind::Mobile, 0);
    // Gives the first round a known starting text, which the input box is expected to offer.
    mobile->SetFieldLabel(QStringLiteral("Cell"));
    Focus(anna, mobile);

    // The rows run in one window and build on each other: the second and third expect the label
    // the first one stored, so their order matters. A text that cleans to nothing, such as " [:,]
    // ", counts as no new label and does not erase the old one. The last row types 38 characters
    // and keeps 35.
    const struct
    {
        const char *name;
        // Null: Cancel.
        const char *typed;
        const char *label;
    } cases[] = {
        {"blanks, brackets, colon and comma", "  [Private: mine, really]  ", "Private mine really"},
        {"cancelled", nullptr, "Private mine really"},
        {"nothing left after cleaning", " [:,] ", "Private mine really"},
        {"longer than the phone keeps", "12345678901234567890123456789012345678",
         "12345678901234567890123456789012345"},
    };
    QString before = QStringLiteral("Cell");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null string stands for Cancel, which is different from a typed text that is empty once
        // cleaned.
        TInputAnswers answers({c.typed ? S(c.typed) : QString()});
        window->Fields().EditLabelItemClick();
        // One entry equal to the current label shows both that the box was asked exactly once and
        // that it opened with that label filled in.
        EXPECT_EQ(answers.Asked, QStringList{before});
        EXPECT_EQ(mobile->FieldLabel(), S(c.label));
        before = mobile->FieldLabel();
    }
}

TEST_F(PhonebookFieldCommandsTest, DefaultMarksMoveBetweenFieldsAndAreClearedPerMark)
{
    using TGetter = bool (TSymbianPhoneNumber::*)() const;
    // The getter is held as a member function pointer, so one loop can drive all the marks; the
    // kind picks a field that can carry the mark, an email address for the email mark and a mobile
    // number for the others.
    const struct
    {
        const char *set;
        const char *clear;
        TGetter has;
        // The kind of field that carries the mark.
        TFieldKind kind;
    } marks[] = {
        {"SetDefaultCallItem", "ClearDefaultCallItem", &TSymbianPhoneNumber::GetDefaultCall, FieldKind::Mobile},
        {"SetDefaultSMSItem", "ClearDefaultSMSItem", &TSymbianPhoneNumber::GetDefaultSMS, FieldKind::Mobile},
        {"SetDefaultMMSItem", "ClearDefaultMMSItem", &TSymbianPhoneNumber::GetDefaultMMS, FieldKind::Mobile},
        {"SetDefaultEmailItem", "ClearDefaultEmailItem", &TSymbianPhoneNumber::GetDefaultEmail, FieldKind::Email},
    };
    // Anna has two fields of each kind, which lets a mark move within one contact, and Boris has
    // one of each, which shows that marking one contact leaves the other alone.
    Open({{.First = "Anna",
           .Fields = {{FieldKind::Mobile, 0, "+49170"}, {FieldKind::Mobile, 1, "+49171"},
                      {FieldKind::Email, 0, "anna@example.org"}, {FieldKind::Email, 1, "anna@example.net"}}},
          {.First = "Boris",
           .Fields = {{FieldKind::Mobile, 0, "+49172"}, {FieldKind::Email, 0, "boris@example.org"}}}});
    TSymbianPhonebookEntry *anna = Contact("Anna");
    TSymbianPhonebookEntry *boris = Contact("Boris");
    // SetDefaultEmailItemClick serves every mark, not only email: the number from the item's data
    // decides which one is set on the focused field.
    const auto setMark = [&](const char *item, TSymbianPhonebookEntry *contact, TSymbianPhoneNumber *field) {
        Focus(contact, field);
        window->Fields().SetDefaultEmailItemClick(window->Actions().Action(item)->data().toInt());
    };
    for (const auto &m : marks) {
        SCOPED_TRACE(m.set);
        TSymbianPhoneNumber *first = anna->Fields().FindKind(m.kind, 0);
        TSymbianPhoneNumber *second = anna->Fields().FindKind(m.kind, 1);
        TSymbianPhoneNumber *other = boris->Fields().FindKind(m.kind, 0);
        // The mark goes to Anna's first field, then to her second, which has to take it away from
        // the first. Boris gets his own afterwards and keeps it when Anna's is cleared.
        setMark(m.set, anna, first);
        EXPECT_TRUE((first->*m.has)());
        setMark(m.set, anna, second);
        EXPECT_FALSE((first->*m.has)()) << "one field of a contact carries a mark";
        EXPECT_TRUE((second->*m.has)());
        setMark(m.set, boris, other);
        EXPECT_TRUE((other->*m.has)());

        // Clearing takes the mark from the selected contacts only.
        SelectRows({"Anna"});
        Trigger(m.clear);
        EXPECT_FALSE((second->*m.has)());
        EXPECT_TRUE((other->*m.has)());
    }

    // "All above" clears every mark of every selected contact.
    for (const auto &m : marks)
        setMark(m.set, anna, anna->Fields().FindKind(m.kind, 0));
    // Boris still has the marks given to him in the loop, since the clearing there had only Anna
    // selected. So both contacts carry marks at this point although only Anna was marked again.
    SelectRows({"Anna", "Boris"});
    Trigger("ClearDefaultAllItem");
    for (const auto &m : marks) {
        EXPECT_FALSE((anna->Fields().FindKind(m.kind, 0)->*m.has)()) << m.clear;
        EXPECT_FALSE((boris->Fields().FindKind(m.kind, 0)->*m.has)()) << m.clear;
    }
}

TEST_F(PhonebookFieldCommandsTest, UIQModelsTakeNoMessageMarks)
{
    // The number sits at location 2, Business, because General is not where a UIQ model keeps
    // numbers.
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, 2, "+49170"}}}}, UIQCode);
    TSymbianPhonebookEntry *anna = Contact("Anna");
    TSymbianPhoneNumber *mobile = anna->Fields().FindKind(FieldKind::Mobile, 2);
    Focus(anna, mobile);
    window->Fields().SetDefaultEmailItemClick(DefaultMark::SMS);
    EXPECT_FALSE(mobile->GetDefaultSMS());
    EXPECT_FALSE(anna->Changed);
    // The same field and the same method accept a call mark, so the refusal above was due to the
    // kind of mark and not to a missing focus.
    window->Fields().SetDefaultEmailItemClick(DefaultMark::Call);
    EXPECT_TRUE(mobile->GetDefaultCall());
}

TEST_F(PhonebookFieldCommandsTest, MarkedContactsAreWhatTheNextChangedWriteSends)
{
    Open({{.First = "Anna"}, {.First = "Boris"}, {.First = "Clara"}, {.First = "Dora", .Deleted = true}});
    // The deleted contact waits for the phone on its own account.
    Contact("Dora")->Changed = false;
    // Marking a contact must set its flag without raising its change event, so the counter is
    // expected to stay at 0 through all the commands below.
    int events = 0;
    for (const char *name : {"Anna", "Boris", "Clara", "Dora"})
        Contact(name)->OnChange = [&events](TSymbianPhonebookEntry *) { ++events; };
    // Walks the names in a fixed order, so the result can be compared as a list whatever order the
    // contacts were marked in.
    const auto changed = [&] {
        QStringList names;
        for (const char *name : {"Anna", "Boris", "Clara", "Dora"}) {
            if (Contact(name)->Changed)
                names << S(name);
        }
        return names;
    };
    // SelectRows needs a visible row for each name, and Dora, being deleted, has one only while
    // deleted contacts are shown.
    window->Options.ShowDeletedContacts = true;
    window->ApplyFilter();
    ASSERT_FALSE(book->IsModified());

    // The flags are not reset between rows, so the order counts. The command for selected contacts
    // does nothing with one row selected, and the one for the current contact skips a deleted one.
    // The third row marks Boris; the fourth adds Anna and Clara, and Boris is still in its list
    // from the round before.
    const struct
    {
        const char *name;
        std::initializer_list<const char *> selected;
        void (TPhonebookFieldCommands::*command)();
        QStringList changed;
    } cases[] = {
        {"selected, one row", {"Boris"}, &TPhonebookFieldCommands::MarkChangedSelectedItemClick, {}},
        {"current, deleted", {"Dora"}, &TPhonebookFieldCommands::MarkChangedCurrentItemClick, {}},
        {"current", {"Boris"}, &TPhonebookFieldCommands::MarkChangedCurrentItemClick, Texts({"Boris"})},
        {"selected, deleted left out", {"Anna", "Clara", "Dora"}, &TPhonebookFieldCommands::MarkChangedSelectedItemClick,
         Texts({"Anna", "Boris", "Clara"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SelectRows(c.selected);
        (window->Fields().*c.command)();
        EXPECT_EQ(changed(), c.changed);
        // The book counts as modified as soon as one contact is marked, and not before, so the
        // first two rows must leave it unmodified.
        EXPECT_EQ(book->IsModified(), !c.changed.isEmpty());
    }

    // "All contacts": every shown contact but the deleted one, whatever the
    // selection.
    for (const char *name : {"Anna", "Boris", "Clara", "Dora"})
        Contact(name)->Changed = false;
    // Selecting only the deleted contact is the hardest case for "All": a command that looked at
    // the selection would mark nobody.
    SelectRows({"Dora"});
    window->Fields().MarkChangedAllItemClick();
    EXPECT_EQ(changed(), Texts({"Anna", "Boris", "Clara"}));
    EXPECT_EQ(events, 0);
}

TEST_F(PhonebookFieldCommandsTest, MovingContactsChangesTheirStorageAndRestoresADeletedOne)
{
    Open({{.First = "Anna"},
          {.First = "Boris"},
          {.First = "Clara", .Storage = 1},
          {.First = "Dora", .Storage = 1, .Deleted = true}});
    TSymbianPhonebookEntry *anna = Contact("Anna");
    TSymbianPhonebookEntry *boris = Contact("Boris");
    TSymbianPhonebookEntry *clara = Contact("Clara");
    // Reads the values afresh at each call, in the order Anna, Boris, Clara. Dora is left out
    // because these steps never select her.
    const auto storages = [&] {
        return QList<int>{anna->PhoneStorage(), boris->PhoneStorage(), clara->PhoneStorage()};
    };

    // The focused contact alone, and nothing where it is already.
    SelectRows({"Anna"});
    // Anna starts in storage 0, so moving her there changes nothing and must not mark her for
    // writing. The move to storage 1 that follows does.
    Trigger("LocPhoneItem");
    EXPECT_FALSE(anna->Changed);
    Trigger("LocDiskItem");
    EXPECT_EQ(storages(), (QList<int>{1, 0, 1}));
    EXPECT_TRUE(anna->Changed);

    // Every selected contact.
    SelectRows({"Anna", "Boris", "Clara"});
    Trigger("LocPhoneItem");
    EXPECT_EQ(storages(), (QList<int>{0, 0, 0}));
    Trigger("LocDiskItem");
    EXPECT_EQ(storages(), (QList<int>{1, 1, 1}));

    // A deleted contact taken back into the phone's memory is restored and
    // leaves the deleted-items view.
    form.reset();
    // The last argument opens the window on the deleted contacts, which the check for Dora as the
    // only name shown confirms.
    Open({{.First = "Anna"}, {.First = "Dora", .Storage = 1, .Deleted = true}}, NokiaCode, true);
    TSymbianPhonebookEntry *dora = Contact("Dora");
    ASSERT_EQ(ShownFirstNames(*window->GridModel()), Texts({"Dora"}));
    SelectRows({"Dora"});
    // The argument is the target storage. Moving Dora from 1 to 0 also lifts her deletion, so she
    // no longer fits the view and the list becomes empty.
    window->Fields().LocPhoneItemClick(0);
    EXPECT_EQ(dora->PhoneStorage(), 0);
    EXPECT_FALSE(dora->Deleted);
    EXPECT_TRUE(dora->Changed);
    EXPECT_TRUE(ShownFirstNames(*window->GridModel()).isEmpty());
}

TEST_F(PhonebookFieldCommandsTest, ProperCaseTakesTheSelectedContactsNames)
{
    Open({{.First = "aNNA", .Last = "VAN DER berg"}, {.First = "bORIS", .Last = "o'NEILL"}, {.First = "cLARA"}});
    TSymbianPhonebookEntry *anna = Contact("aNNA");
    TSymbianPhonebookEntry *boris = Contact("bORIS");
    TSymbianPhonebookEntry *clara = Contact("cLARA");
    anna->SetMiddleName(QStringLiteral("MARIA-LUISA"));
    // Boris stays unselected and keeps his odd spelling, which shows that the command follows the
    // selection and not the whole book.
    SelectRows({"aNNA", "cLARA"});
    Trigger("ProperCaseItem");
    EXPECT_EQ(anna->GetFirstName(), QStringLiteral("Anna"));
    EXPECT_EQ(anna->GetLastName(), QStringLiteral("Van Der Berg"));
    // The expectation comes from CapitalizeWords, so this checks that the middle name goes through
    // that rule without fixing here how a hyphenated name turns out.
    EXPECT_EQ(anna->GetMiddleName(), CapitalizeWords(QStringLiteral("MARIA-LUISA")));
    EXPECT_EQ(clara->GetFirstName(), QStringLiteral("Clara"));
    EXPECT_EQ(boris->GetFirstName(), QStringLiteral("bORIS"));
    EXPECT_EQ(boris->GetLastName(), QStringLiteral("o'NEILL"));
    // The grid shows the new names, and the tree's events run again.
    EXPECT_TRUE(ShownFirstNames(*window->GridModel()).contains(QStringLiteral("Anna")));
    // The count must be back at 0; a command that raised it and returned without lowering it would
    // leave the events held back.
    EXPECT_EQ(form->TreeEventsCount(), 0);
}

TEST_F(PhonebookFieldCommandsTest, ClearingVoiceTagsAsksFirst)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "+49170"}}},
          {.First = "Boris", .Fields = {{FieldKind::Telephone, 0, "+49301"}}}});
    // The field pointers are kept so the tags can be counted before and after each answer. The two
    // fields belong to different contacts and kinds, and no row is selected, because the command
    // covers the whole book.
    QList<TSymbianPhoneNumber *> tagged{Contact("Anna")->Fields().FindKind(FieldKind::Mobile, 0),
                                        Contact("Boris")->Fields().FindKind(FieldKind::Telephone, 0)};
    for (TSymbianPhoneNumber *field : tagged)
        field->SetVoiceDial(true);
    const auto voiceTags = [&] {
        int count = 0;
        for (const TSymbianPhoneNumber *field : tagged)
            count += field->VoiceDial() ? 1 : 0;
        return count;
    };

    boxAnswer = QMessageBox::No;
    window->Fields().ClearVoiceTagsItemClick();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Are you sure you want to clear ALL voice tags?")});
    ASSERT_EQ(boxButtons.size(), 1);
    // The button set is a combination of flags, so a single bit is tested and the other buttons
    // are left open.
    EXPECT_TRUE(boxButtons.first() & SafeDefaultButton) << "Enter keeps the tags";
    EXPECT_EQ(voiceTags(), 2);

    boxAnswer = QMessageBox::Yes;
    window->Fields().ClearVoiceTagsItemClick();
    // The list of boxes is not emptied after the first answer, so two entries mean that the second
    // run asked again.
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(voiceTags(), 0);
}

} // namespace
