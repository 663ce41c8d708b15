// The contact editor between its controls and the contact: what SetContact
// shows, what ApplyChanges writes back (and what it leaves alone), a new
// contact joining the contacts window, and the model's limits on the edits.

#include "windows/phonebook/editor/VCardEdit.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/phone/n7650pbk.h"
#include "GridTestContacts.h"
#include "link/core/ModelTables.h"
#include "OnePhoneWindow.h"
#include "shell/controls/HoverLabel.h"
#include "shell/controls/OptionalDateEdit.h"
#include "support/shell/ShellFakes.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace GridTest;
using namespace FieldKind;
using FieldLocation::Any;
using FieldLocation::Business;
using FieldLocation::General;
using FieldLocation::Home;

// Collects the values in the order in which the contact lists its fields, so comparisons with it
// check order and number as well as text. With the default location, fields from everywhere are
// included.
QStringList ValuesOf(const TSymbianPhonebookEntry *entry, TFieldKind kind, int location = Any)
{
    QStringList values;
    for (const TSymbianPhoneNumber *field : entry->Fields().ListKind(kind, location))
        values << field->ValueText();
    return values;
}

// Gives null if the contact has no such field; tests use that to check that a field was taken
// away.
const TSymbianPhoneNumber *FieldOf(const TSymbianPhonebookEntry *entry, TFieldKind kind, int location)
{
    return entry->Fields().FindKind(kind, location);
}

// An editor on one contact of a phonebook of its own, typed into as a user
// types: the text changes and the control knows it was changed.
class VCardEditContactTest : public ::testing::Test
{
protected:
    // Adds a further contact to the same book on each call, so a loop of cases starts each one
    // from fresh fields. Changed is cleared after adding, so that it later tells only what the
    // editor did. The phonebook is set again each time because a case may have taken it from the
    // form.
    TSymbianPhonebookEntry *Show(const TContact &contact)
    {
        entry = AddContact(book, contact);
        entry->Changed = false;
        form.Phonebook = &book;
        form.SetContact(entry);
        return entry;
    }

    // Looks a control up by object name. EXPECT is used since the ASSERT macros can only stand in
    // functions that return void; a misspelt name is reported here before the caller uses the
    // pointer.
    template <class T>
    T *Control(const char *name)
    {
        T *control = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // The order matters: QLineEdit::setText clears the modified flag, so the flag has to be set
    // after the text. The form needs its own mark too, as ApplyChanges writes nothing while the
    // form counts as unmodified.
    void Type(const char *edit, const QString &text)
    {
        QLineEdit *control = Control<QLineEdit>(edit);
        control->setText(text);
        control->setModified(true);
        form.SetModified(true);
    }

    // Does for a memo what Type does for a line edit; here the modified flag belongs to the
    // document and not to the widget.
    void TypeMemo(const char *memo, const QString &text)
    {
        QPlainTextEdit *control = Control<QPlainTextEdit>(memo);
        control->setPlainText(text);
        control->document()->setModified(true);
        form.SetModified(true);
    }

    // Changes the caption only and marks nothing as modified, so a new label reaches the contact
    // just when the value beside it is written.
    void Caption(const char *label, const char *caption) { Control<THoverLabel>(label)->setText(S(caption)); }

    // The form is declared after the book and the shell it refers to. Members are destroyed in
    // reverse order, so the form goes while both still exist.
    T7650Phonebook book;
    TFakeShellHost shell;
    TVCardEditForm form{shell};
    TSymbianPhonebookEntry *entry = nullptr;
};

// Showing a contact must leave the controls and the form unmodified, or a later ApplyChanges would
// write back fields the user never touched. The empty general city also checks that the home city
// appears at its own location only.
TEST_F(VCardEditContactTest, TheContactShowsInItsControlsUnchanged)
{
    Show({.First = "Anna",
          .Last = "Berg",
          .Fields = {{Dtmf, General, "p1234"},
                     {City, Home, "Oslo"},
                     {Street, Business, "Quay 1"},
                     {UserId, General, "anna"}},
          .JobTitle = "Pilot",
          .Birthday = "1990-05-01",
          .Nickname = "Ann"});
    const struct
    {
        const char *edit;
        const char *shown;
    } cases[] = {
        {"FirstNameEdit", "Anna"}, {"LastNameEdit", "Berg"}, {"NicknameEdit", "Ann"}, {"JobTitleEdit", "Pilot"},
        {"DTMFEdit", "p1234"},     {"HomeCityEdit", "Oslo"}, {"GenCityEdit", ""},     {"UserIDEdit", "anna"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit);
        EXPECT_EQ(Control<QLineEdit>(c.edit)->text(), S(c.shown));
        EXPECT_FALSE(Control<QLineEdit>(c.edit)->isModified());
    }
    EXPECT_EQ(Control<QPlainTextEdit>("BusStreetMemo")->toPlainText(), S("Quay 1"));
    EXPECT_FALSE(Control<QPlainTextEdit>("BusStreetMemo")->document()->isModified());
    EXPECT_EQ(Control<TOptionalDateEdit>("BirthdayEdit")->Date(), QDate(1990, 5, 1));
    EXPECT_FALSE(form.Modified);
    EXPECT_EQ(form.windowTitle(), entry->GetDisplayName());

    // A new contact starts from empty controls.
    form.SetContact(nullptr);
    EXPECT_EQ(form.Entry, nullptr);
    // Goes through the same edits again, so that nothing of the previous contact can remain in a
    // new one.
    for (const auto &c : cases)
        EXPECT_TRUE(Control<QLineEdit>(c.edit)->text().isEmpty()) << c.edit;
    EXPECT_TRUE(Control<TOptionalDateEdit>("BirthdayEdit")->IsEmpty());
    EXPECT_EQ(form.windowTitle(), S("New contact"));
}

// Text is split at semicolons and trimmed, and the result replaces the fields of that kind.
// "Pilot; Owner " turns the one job title "Cook" into two, and blanks alone count as empty and
// remove the fields.
TEST_F(VCardEditContactTest, TypedTextGoesToItsFieldsOrTakesThemAway)
{
    const struct
    {
        const char *title;
        const char *edit;
        const char *typed;
        TFieldKind kind;
        QStringList values;
    } cases[] = {
        {"an emptied last name leaves none in any location", "LastNameEdit", "  ", LastName, {}},
        {"two job titles", "JobTitleEdit", "Pilot; Owner ", JobTitle, Texts({"Pilot", "Owner"})},
        {"a changed company", "CompanyEdit", " Acme\t", Company, Texts({"Acme"})},
        {"a new spouse", "SpouseEdit", "Carl", Spouse, Texts({"Carl"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Show({.First = "Anna",
              .Last = "Berg",
              .Fields = {{LastName, Home, "Bergström"}, {JobTitle, General, "Cook"}, {Nickname, General, " Ann "}},
              .Company = "Old"});
        // Makes sure that there really are two last names, one of them at home, before the case
        // that expects both to disappear.
        ASSERT_EQ(CountFieldsOfKind(entry, LastName), 2);
        Type(c.edit, S(c.typed));
        EXPECT_TRUE(form.ApplyChanges());
        EXPECT_EQ(ValuesOf(entry, c.kind), c.values);
        EXPECT_FALSE(form.Modified);
        // Untouched edits wrote nothing, not even their trimmed text.
        EXPECT_EQ(entry->GetFirstName(), S("Anna"));
        EXPECT_EQ(ValuesOf(entry, Nickname), Texts({" Ann "}));
    }
}

// An invalid QDate plays two parts: as typed it means an emptied control, and as stored it means
// that the contact has no such field.
TEST_F(VCardEditContactTest, DatesAreSetOrTakenAway)
{
    const struct
    {
        const char *title;
        const char *edit;
        QDate typed;
        TFieldKind kind;
        QDate stored;
    } cases[] = {
        {"a birthday moved", "BirthdayEdit", QDate(1991, 6, 2), Birthday, QDate(1991, 6, 2)},
        {"a birthday emptied", "BirthdayEdit", QDate(), Birthday, QDate()},
        {"a new anniversary", "AnniversaryEdit", QDate(2015, 8, 20), Anniversary, QDate(2015, 8, 20)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Show({.First = "Anna", .Birthday = "1990-05-01"});
        auto *date = Control<TOptionalDateEdit>(c.edit);
        date->SetDate(c.typed);
        // The date control has a modified flag of its own, which is set here by hand along with
        // that of the form, as Type does for text.
        date->SetModified(true);
        form.SetModified(true);
        ASSERT_TRUE(form.ApplyChanges());
        const TSymbianPhoneNumber *field = FieldOf(entry, c.kind, Any);
        EXPECT_EQ(field ? DatePart(field->ValueDateTime()) : QDate(), c.stored);
        // Counting catches a second field added beside the old one, which the value check on the
        // first field could miss.
        EXPECT_EQ(CountFieldsOfKind(entry, c.kind), c.stored.isValid() ? 1 : 0);
    }
}

// The caption is stored as plain text: "Pet &name:" loses its ampersand and colon and becomes the
// label "Pet name".
TEST_F(VCardEditContactTest, AChangedLabelCaptionBecomesTheFieldsLabel)
{
    Show({.First = "Anna", .Nickname = "Ann"});
    Type("NicknameEdit", S("Annie"));
    Caption("sNickNameLabel", "Pet &name:");
    ASSERT_TRUE(form.ApplyChanges());
    EXPECT_EQ(entry->GetNickname(), S("Annie"));
    EXPECT_EQ(FieldOf(entry, Nickname, Any)->FieldLabel(), S("Pet name"));
}

// The parts of one address are written together. Only the city goes through Type, yet the street
// and postal code must survive the rewrite, and the street takes its new label although its text
// is the same.
TEST_F(VCardEditContactTest, AChangedHomeCityWritesTheWholeHomeAddressAnew)
{
    Show({.First = "Anna",
          .Fields = {{Street, Home, "Main St"},
                     {PostOfficeBox, Home, "12"},
                     {City, Home, "Oslo"},
                     {PostalCode, Home, "0150"},
                     {City, General, "Paris"}}});
    // The box is emptied directly on the control, without the Type helper. The address is written
    // from what its controls hold at that moment, so an empty box leaves no field.
    Control<QLineEdit>("HomePOBoxEdit")->clear();
    Type("HomeCityEdit", S("Bergen"));
    Caption("HomeStreetLabel", "Road:");
    Caption("HomeCityLabel", "&Town:");
    // This caption belongs to an address in which nothing is typed, so it must not be stored.
    Caption("GenCityLabel", "Village:");
    ASSERT_TRUE(form.ApplyChanges());

    EXPECT_EQ(ValuesOf(entry, Street, Home), Texts({"Main St"}));
    EXPECT_EQ(ValuesOf(entry, City, Home), Texts({"Bergen"}));
    EXPECT_EQ(ValuesOf(entry, PostalCode, Home), Texts({"0150"}));
    EXPECT_EQ(FieldOf(entry, PostOfficeBox, Home), nullptr) << "the P.O. box was emptied before";
    EXPECT_EQ(FieldOf(entry, Street, Home)->FieldLabel(), S("Road"));
    EXPECT_EQ(FieldOf(entry, City, Home)->FieldLabel(), S("Town"));
    // The general address was not edited: neither value nor label changes.
    ASSERT_NE(FieldOf(entry, City, General), nullptr);
    EXPECT_EQ(FieldOf(entry, City, General)->ValueText(), S("Paris"));
    EXPECT_NE(FieldOf(entry, City, General)->FieldLabel(), S("Village"));
}

// Lines are trimmed, empty ones dropped and the rest joined by one blank. The second case has the
// lines "Main St", an empty one, "Apt 5" between blanks and a last empty one, which gives "Main St
// Apt 5".
TEST_F(VCardEditContactTest, AStreetOnSeveralLinesIsOneLineWithBlanksBetween)
{
    const struct
    {
        const char *typed;
        const char *stored;
    } cases[] = {
        {"Main St\nApt 5", "Main St Apt 5"},
        {"Main St\r\n\r\n  Apt 5  \r\n", "Main St Apt 5"},
        {"\n Main St", "Main St"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Show({.First = "Anna"});
        TypeMemo("GenStreetMemo", S(c.typed));
        ASSERT_TRUE(form.ApplyChanges());
        EXPECT_EQ(ValuesOf(entry, Street, General), Texts({c.stored}));
        // Shown again as stored.
        EXPECT_EQ(Control<QPlainTextEdit>("GenStreetMemo")->toPlainText(), S(c.stored));
    }
}

// Unlike the street memo, this one keeps the breaks inside the text and trims only its ends. A
// memo holding nothing but a line break counts as empty, and its field is removed.
TEST_F(VCardEditContactTest, AOneMemoAddressKeepsItsLineBreaks)
{
    Show({.First = "Anna", .Fields = {{OneLineAddress, General, "Old Road 1"}}});
    ASSERT_EQ(Control<QPlainTextEdit>("CGeneralAddressMemo")->toPlainText(), S("Old Road 1"));
    TypeMemo("CHomeAddressMemo", S(" Main St 1\nApt 5\n0150 Oslo\n"));
    Caption("CHomeAddressLabel", "Flat:");
    TypeMemo("CGeneralAddressMemo", S("\n"));
    ASSERT_TRUE(form.ApplyChanges());

    const TSymbianPhoneNumber *home = FieldOf(entry, OneLineAddress, Home);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->ValueText(), S("Main St 1\nApt 5\n0150 Oslo"));
    EXPECT_EQ(home->FieldLabel(), S("Flat"));
    // Without a location the list covers the whole contact, so a single value proves both that the
    // home address was added and that the general one went.
    EXPECT_EQ(ValuesOf(entry, OneLineAddress), Texts({"Main St 1\nApt 5\n0150 Oslo"})) << "the emptied one went";
}

// A one-value control shows the field it writes back: the contact's first
// of its kind wherever the phone keeps it, and the other fields of that kind
// stay as they were.
TEST_F(VCardEditContactTest, AOneValueControlShowsTheFieldItWritesBack)
{
    const struct
    {
        const char *title;
        std::vector<TField> fields;
        const char *edit;
        TFieldKind kind;
        // The location in which the result is looked up. Any lets a case pass wherever the phone
        // keeps the field, while the address case looks only at home.
        int location;
        const char *shown;
        const char *typed;
        QStringList values;
    } cases[] = {
        {"a user ID kept at work", {{UserId, Business, "anna"}}, "UserIDEdit", UserId, Any, "anna", "bob",
         Texts({"bob"})},
        {"a nickname kept at home", {{Nickname, Home, "Ann"}}, "NicknameEdit", Nickname, Any, "Ann", "Annie",
         Texts({"Annie"})},
        {"tones kept at home", {{Dtmf, Home, "p1"}}, "DTMFEdit", Dtmf, Any, "p1", "p2", Texts({"p2"})},
        {"the first of two one-memo addresses at home",
         {{OneLineAddress, Home, "Road 1"}, {OneLineAddress, Home, "Road 2"}},
         "CHomeAddressMemo",
         OneLineAddress,
         Home,
         "Road 1",
         "Road 1b",
         Texts({"Road 1b", "Road 2"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Show({.First = "Anna", .Fields = c.fields});
        // Uses findChild directly, because not finding a memo is normal here and means that the
        // name belongs to a line edit; Control would report it as a failure.
        if (auto *memo = form.findChild<QPlainTextEdit *>(QString::fromLatin1(c.edit))) {
            EXPECT_EQ(memo->toPlainText(), S(c.shown));
            TypeMemo(c.edit, S(c.typed));
        } else {
            EXPECT_EQ(Control<QLineEdit>(c.edit)->text(), S(c.shown));
            Type(c.edit, S(c.typed));
        }
        ASSERT_TRUE(form.ApplyChanges());
        // In the address case the list must be "Road 1b" and then "Road 2": the shown field
        // changes in place and its neighbour stays.
        EXPECT_EQ(ValuesOf(entry, c.kind, c.location), c.values);
    }
}

// Covers the edit that is marked as changed but ends up with nothing to store. Neither an empty
// text nor blanks may create a field, and an existing field goes when its text does.
TEST_F(VCardEditContactTest, DTMFIsAddedOnlyWithText)
{
    const struct
    {
        const char *title;
        std::vector<TField> fields;
        const char *typed;
        QStringList values;
    } cases[] = {
        {"typed and emptied again", {}, "", {}},
        {"blanks only", {}, "   ", {}},
        {"typed", {}, " p1234 ", Texts({"p1234"})},
        {"changed", {{Dtmf, General, "w99"}}, "p1", Texts({"p1"})},
        {"emptied", {{Dtmf, General, "w99"}}, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Show({.First = "Anna", .Fields = c.fields});
        // The first text is typed over before anything is applied, so "p5" must never show up
        // among the stored values.
        Type("DTMFEdit", S("p5"));
        Type("DTMFEdit", S(c.typed));
        Caption("DTMFLabel", "Tones:");
        ASSERT_TRUE(form.ApplyChanges());
        EXPECT_EQ(ValuesOf(entry, Dtmf), c.values);
        // The label can be checked only where a field is expected, as FieldOf gives null for the
        // other cases.
        if (!c.values.isEmpty()) {
            EXPECT_EQ(FieldOf(entry, Dtmf, Any)->FieldLabel(), S("Tones"));
        }
    }
}

// The two cases differ in the result. With nothing marked as modified there is nothing to do and
// ApplyChanges succeeds; with changes but no phonebook it fails. In both the contact must stay as
// it was.
TEST_F(VCardEditContactTest, NothingIsWrittenWithoutAChangeOrWithoutAPhonebook)
{
    const struct
    {
        const char *title;
        bool modified;
        bool phonebook;
        bool result;
    } cases[] = {
        {"an edit changed, the contact not marked modified", false, true, true},
        {"modified without a phonebook", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Show({.First = "Anna", .Last = "Berg", .Fields = {{City, Home, "Oslo"}}});
        // The serialized contact is compared whole, so a change in a field the test does not name
        // would be noticed as well.
        const QByteArray before = entry->SaveToString();
        Type("LastNameEdit", S("Lund"));
        Type("HomeCityEdit", S("Bergen"));
        // Has to come after the calls of Type, which mark the form as modified themselves.
        form.SetModified(c.modified);
        if (!c.phonebook)
            form.Phonebook = nullptr;
        EXPECT_EQ(form.ApplyChanges(), c.result);
        EXPECT_EQ(entry->SaveToString(), before);
        EXPECT_FALSE(entry->Changed);
    }

    // Nor is a new contact made.
    const int count = book.Count();
    // A null contact stands for a new one. Without a phonebook to join, the editor must refuse,
    // keep Entry null and leave the number of contacts alone.
    form.SetContact(nullptr);
    Type("FirstNameEdit", S("Nina"));
    form.Phonebook = nullptr;
    EXPECT_FALSE(form.ApplyChanges());
    EXPECT_EQ(form.Entry, nullptr);
    EXPECT_EQ(book.Count(), count);
}

// The contact's files are not among the items of the combo boxes, so the box cannot show them.
// Saving another change must keep them, and only a pick by the user may replace or remove them.
TEST_F(VCardEditContactTest, RingingToneAndPictureFileAreWrittenOnlyWhenPicked)
{
    const QString tone = S("C:\\Sounds\\Unknown.mid");
    const QString picture = S("C:\\Images\\Unknown.jpg");
    const QString otherTone = S("E:\\Sounds\\Bell.mid");
    const QString otherPicture = S("E:\\Images\\Sea.jpg");
    const struct
    {
        const char *title;
        // -1: not picked.
        int pickedTone;
        // Used as an index into the combo box: 0 is the item that stands for no file, and 1 is the
        // one added by the test.
        int pickedPicture;
        QString tone;
        QString picture;
    } cases[] = {
        {"a name change keeps files the lists do not hold", -1, -1, tone, picture},
        {"the first item picked takes them away", 0, 0, QString(), QString()},
        {"another item picked", 1, 1, otherTone, otherPicture},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Show({.First = "Anna",
              .Fields = {{PictureFile, General, "C:\\Images\\Unknown.jpg"}},
              .Ringtone = "C:\\Sounds\\Unknown.mid"});
        auto *tones = Control<QComboBox>("RingtoneCombo");
        auto *pictures = Control<QComboBox>("BigPictureCombo");
        form.FillRingtoneCombo();
        form.FillPictureCombo();
        // Added after the lists are filled, so that it follows their first item. The path goes
        // into the item's data, and it is this path, not the shown name, that is expected in the
        // contact.
        tones->addItem(S("Bell.mid"), otherTone);
        pictures->addItem(S("Sea.jpg"), otherPicture);
        // The box stands at the first item although the contact has a tone. The index alone
        // therefore cannot tell an untouched box from one where the first item was picked.
        ASSERT_EQ(tones->currentIndex(), 0);
        // A changed name gives ApplyChanges something to write even where no file is picked.
        Type("FirstNameEdit", S("Annie"));
        const auto pick = [](QComboBox *combo, int index) {
            if (index < 0)
                return;
            combo->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, which Qt sends only when the user chooses
            // an item, so the test emits it to stand for a real pick.
            Q_EMIT combo->activated(index);
        };
        pick(tones, c.pickedTone);
        pick(pictures, c.pickedPicture);

        ASSERT_TRUE(form.ApplyChanges());
        EXPECT_EQ(entry->GetFirstName(), S("Annie"));
        EXPECT_EQ(ValuesOf(entry, RingingTone), c.tone.isEmpty() ? QStringList() : QStringList{c.tone});
        EXPECT_EQ(ValuesOf(entry, PictureFile), c.picture.isEmpty() ? QStringList() : QStringList{c.picture});
        EXPECT_FALSE(form.RingtonePicked) << "showing the contact again forgets the pick";
    }
}

// ---- the phone model ----

class TModelPhone : public TFakePhone
{
public:
    // A fake phone that reports whatever model number the test gives it; 0 stands for an unknown
    // model.
    TModelPhone(TEventLog &log, int model) : TFakePhone(log, S("352099001761483")), Model(model) {}
    qint32 GetModelNumber() const override { return Model; }
    int Model;
};

// Checks the same form with and without a known model. A length limit goes to the edit's
// maxLength, and a field that the model does not store turns grey in both its label and its text.
TEST(VCardEditModelLimits, TheModelsLengthsAndFieldsReachTheControls)
{
    const int nokia = ProductCodeToModelNumber("NHL-10");
    ASSERT_NE(nokia, 0);
    // This and the next check pin down what the model tables say, so a change there is reported
    // here and not as a puzzling failure in a case below.
    ASSERT_EQ(TSymbianPhoneNumber::MaxLengthOf(FirstName, nokia), 50);
    ASSERT_FALSE(TSymbianPhoneNumber::IsFieldSupported(Spouse, Any, nokia));
    const QColor grey(128, 128, 128);
    const struct
    {
        const char *title;
        int model;
        const char *edit;
        const char *label;
        // 32767 is the default maxLength of a QLineEdit, so it means that no limit was applied.
        int maxLength;
        bool stored;
    } cases[] = {
        {"a name", nokia, "FirstNameEdit", "sFirstNameLabel", 50, true},
        {"a postal code at home", nokia, "HomeZIPEdit", "HomeZIPLabel", 20, true},
        {"tones", nokia, "DTMFEdit", "DTMFLabel", 48, true},
        {"a detail the model does not keep", nokia, "SpouseEdit", "SpouseLabel", 32767, false},
        {"no model known", 0, "FirstNameEdit", "sFirstNameLabel", 32767, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TEventLog log;
        TModelPhone phone(log, c.model);
        TFakeShellHost shell;
        // A new form for each case, so that limits and colours from the previous model cannot
        // carry over.
        TVCardEditForm form(shell);
        form.Phone = &phone;
        form.ApplyModelLimits();
        EXPECT_EQ(form.ModelNumber, c.model);
        auto *edit = form.findChild<QLineEdit *>(QString::fromLatin1(c.edit));
        auto *label = form.findChild<THoverLabel *>(QString::fromLatin1(c.label));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(edit->maxLength(), c.maxLength);
        // Compares two truths: the colour must be grey exactly when the field is not stored, so a
        // stored field that turned grey fails too.
        EXPECT_EQ(label->palette().color(QPalette::WindowText) == grey, !c.stored);
        EXPECT_EQ(edit->palette().color(QPalette::Text) == grey, !c.stored);
        // Greyed, yet still for the user to fill.
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_FALSE(edit->isReadOnly());
    }
}

// QPlainTextEdit has no maximum length of its own, so the form has to cut the text while it is
// being entered.
TEST(VCardEditModelLimits, AMemoIsCutAtTheModelsLimitAsItIsTyped)
{
    const int nokia = ProductCodeToModelNumber("NHL-10");
    const int limit = TSymbianPhoneNumber::MaxLengthOf(Street, nokia);
    // Keeps the test meaningful and limit - 3 positive, as that is the length of the filler below.
    ASSERT_GT(limit, 4);
    TEventLog log;
    TModelPhone phone(log, nokia);
    TFakeShellHost shell;
    TVCardEditForm form(shell);
    form.Phone = &phone;
    form.ApplyModelLimits();
    auto *memo = form.findChild<QPlainTextEdit *>(QStringLiteral("HomeStreetMemo"));
    ASSERT_NE(memo, nullptr);
    // The line break counts as one character. With limit - 3 letters, the break and "bc" fill the
    // limit exactly, and "defg" is cut off.
    memo->insertPlainText(QString(limit - 3, QLatin1Char('a')) + QStringLiteral("\nbcdefg"));
    EXPECT_EQ(memo->toPlainText(), QString(limit - 3, QLatin1Char('a')) + QStringLiteral("\nbc"));

    // Without a known model nothing is cut.
    TModelPhone unknown(log, 0);
    // ApplyModelLimits has to run again after the phone is swapped. The memo is already full for
    // the old model, so the three further letters stay only if the old limit is gone.
    form.Phone = &unknown;
    form.ApplyModelLimits();
    memo->insertPlainText(QStringLiteral("hij"));
    EXPECT_TRUE(memo->toPlainText().endsWith(QLatin1String("hij")));
}

// ---- with the contacts window ----

class VCardEditNewContactTest : public OnePhoneWindowTest
{
protected:
    // The number 7 ties this group to the contacts that list it in their Groups, and the name is
    // what ShowGroup looks for in the tree.
    void PrepareBook(T7650Phonebook &contacts) override
    {
        auto group = std::make_unique<TSymbianCallerGroup>();
        group->SetID(7);
        group->SetName(S("Friends"));
        contacts.CallerGroupList().AddGroup(std::move(group), true);
    }

    // Brings the contacts window to one caller group by focusing its node in the phone tree. The
    // ASSERT macros leave only this helper, not the test that calls it.
    void ShowGroup(const QString &caption)
    {
        TTreeNode *section = phones.phone_->Nodes().PhonebookNode;
        TTreeNode *node = nullptr;
        for (int i = 0; i < section->ChildCount(); ++i) {
            if (section->Child(i)->Data().Caption == caption)
                node = section->Child(i);
        }
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(form->PhoneTree->FocusNode(node));
        // Calls the timer's handler directly so that the test need not wait for the delay between
        // focusing a node and switching the section.
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
        ASSERT_EQ(window->GroupFilter != nullptr, true);
    }
};

// With a group on show, a new contact has to join that group, or it would be missing from the very
// list it was added from. Boris, who is in no group, proves that the filter is at work.
TEST_F(VCardEditNewContactTest, ANewContactJoinsTheGroupShownAndItsSortedFocusedRow)
{
    Open({{.First = "Anna", .Groups = {7}}, {.First = "Boris"}, {.First = "Clara", .Groups = {7}}});
    ShowGroup(S("Friends"));
    TPhonebookGridModel *model = window->GridModel();
    ASSERT_EQ(ShownFirstNames(*model), Texts({"Anna", "Clara"}));
    const int count = book->Count();

    TVCardEditForm editor(*form);
    // The editor is wired by hand to the open window, its phone and its book before SetContact,
    // since the new contact takes its group from that window.
    editor.OwnerForm = window;
    editor.Phone = phones.phone_.get();
    editor.Phonebook = book;
    editor.SetContact(nullptr);
    auto *first = editor.findChild<QLineEdit *>(S("FirstNameEdit"));
    first->setText(S("Bella"));
    first->setModified(true);
    editor.SetModified(true);
    ASSERT_TRUE(editor.ApplyChanges());

    TSymbianPhonebookEntry *added = editor.Entry;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(book->Count(), count + 1);
    // The book appends the contact at its end, while the grid further down shows it sorted between
    // Anna and Clara; the two orders are separate.
    EXPECT_EQ(book->IndexOf(added), count);
    EXPECT_EQ(added->GetFirstName(), S("Bella"));
    // ID and storage are both expected to be 0 for a contact that was made here and not read from
    // the phone.
    EXPECT_EQ(added->ID(), 0);
    EXPECT_EQ(added->PhoneStorage(), 0);
    EXPECT_GE(added->Groups.IndexOf(7), 0);
    EXPECT_EQ(ShownFirstNames(*model), Texts({"Anna", "Bella", "Clara"}));
    // The new row must be both the current one and the only one selected, so that what the user
    // does next applies to the contact just added.
    const QModelIndex current = Grid()->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(model->RowAt(current.row())->Entry, added);
    EXPECT_EQ(Grid()->SelectedRowIndexes(), QList<int>{current.row()});
    EXPECT_FALSE(editor.Modified);
    EXPECT_EQ(editor.windowTitle(), added->GetDisplayName());
}

} // namespace
