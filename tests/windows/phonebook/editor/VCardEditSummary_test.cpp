// The contact editor's summary page: its values from the contact in
// memory, the address rule, refreshing on the page and after an apply, and
// the full-name format chosen from the name.

#include "windows/phonebook/editor/VCardEdit.h"

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "GridTestContacts.h"
#include "shell/Main.h"
#include "support/shell/InputAnswers.h"
#include "support/shell/ShellFakes.h"
#include "windows/phonebook/editor/ContactNumberList.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace GridTest;
using namespace FieldKind;
using FieldLocation::Business;
using FieldLocation::General;
using FieldLocation::Home;

// Compared whole with the box's text, so it has to match the form's message to the letter,
// including the quotes.
const QString InvalidFormat = S("Invalid Full Name format. Format string MUST contain \"%First\", \"%Last\" and "
                                "\"%Middle\" parameters (without quotes)");

// Runs the editor on a real main form with fake shell services and a phonebook in memory. Show
// adds a contact and hands it to the editor, and Shown reads a summary label back by its object
// name. Message boxes are answered at once and their texts kept in boxes.
class VCardEditSummaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the forms are built, so settings left by an earlier test cannot shape them.
        ClearProgramSettings();
        // In place before the main form receives the services. It returns Ok immediately, so no
        // test hangs on a box.
        shell.Services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(QMessageBox::Ok);
        };
        main = std::make_unique<TMainForm>(shell.Services);
        form = std::make_unique<TVCardEditForm>(*main);
        form->Phonebook = &book;
    }

    void TearDown() override
    {
        // A test may end with the menu still open.
        form->FullNameFormatMenu->hide();
        // Reset by hand because the order matters: the editor was built on the main form and
        // points at book, and book is declared after it, so the members' own destruction would
        // remove the phonebook first.
        form.reset();
        main.reset();
    }

    TSymbianPhonebookEntry *Show(const TContact &contact)
    {
        entry = AddContact(book, contact);
        // Starts the contact as unchanged, whatever adding it did to the flag.
        entry->Changed = false;
        form->SetContact(entry);
        return entry;
    }

    // A missing label is reported as a failure and reads as empty, so the remaining labels are
    // still checked.
    QString Shown(const char *label) const
    {
        const auto *control = form->findChild<QLabel *>(QLatin1String(label));
        EXPECT_NE(control, nullptr) << label;
        return control ? control->text() : QString();
    }

    void ShowPage(const char *page)
    {
        form->findChild<QTabWidget *>(S("ContactPageControl"))
            ->setCurrentWidget(form->findChild<QWidget *>(QLatin1String(page)));
    }

    TFakeShell shell;
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TVCardEditForm> form;
    T7650Phonebook book;
    TSymbianPhonebookEntry *entry = nullptr;
    QStringList boxes;
};

TEST_F(VCardEditSummaryTest, TheValuesOfTheContactAreJoinedWithoutEmptyOnes)
{
    // Covers the joining rule: two telephones become "0901; 0902", while the empty general mobile
    // leaves just "0401" with no separator.
    Show({.First = "Anna",
          .Last = "Berg",
          .Fields = {{Telephone, General, "0901"},
                     {Telephone, Business, "0902"},
                     {Mobile, Home, "0401"},
                     {Mobile, General, ""},
                     {Fax, General, "0903"},
                     {Pager, General, "0904"},
                     {Email, Home, "a@example.com"},
                     {WebAddress, General, "example.com"},
                     {PictureFile, General, "C:\\Pictures\\anna.jpg"}},
          .Company = "Acme",
          .JobTitle = "Pilot",
          .Birthday = "1990-05-01",
          .Ringtone = "C:\\Sounds\\tone.mid"});
    // Built after Show, because several expected values are read from the entry. The birthday goes
    // through the system locale, so the test holds on any machine's date format.
    const struct
    {
        const char *label;
        QString value;
    } cases[] = {
        {"NameLabel", entry->GetDisplayName()},
        {"CompanyLabel", S("Acme")},
        {"JobTitleLabel", S("Pilot")},
        {"BirthdayLabel", QLocale::system().toString(QDate(1990, 5, 1), QLocale::ShortFormat)},
        {"RingtoneLabel", entry->GetRingtone()},
        {"PhoneLabel", S("0901; 0902")},
        {"MobilePhoneLabel", S("0401")},
        {"PagerLabel", S("0904")},
        {"FaxLabel", S("0903")},
        {"EMailLabel", S("a@example.com")},
        {"WebPageLabel", S("example.com")},
        {"AddressLabel", QString()},
        {"NoteLabel", QString()},
        {"PicturePathLabel", S("C:\\Pictures\\anna.jpg")},
    };
    // An empty ringtone would let its label pass without showing anything.
    ASSERT_FALSE(entry->GetRingtone().isEmpty());
    for (const auto &c : cases)
        EXPECT_EQ(Shown(c.label), c.value) << c.label;

    // A new contact shows nothing.
    form->SetContact(nullptr);
    for (const auto &c : cases)
        EXPECT_EQ(Shown(c.label), QString()) << c.label;
}

TEST_F(VCardEditSummaryTest, AddressesAreJoinedWithNoSeparatorLeftAtTheEnd)
{
    // The order shown is fixed and not the order of adding: in the last case home, business and
    // general go in, and general, home and business come out.
    const struct
    {
        const char *title;
        std::vector<TField> fields;
        std::vector<int> shown;
    } cases[] = {
        {"home alone", {{City, Home, "Oslo"}}, {Home}},
        {"general alone", {{City, General, "Bergen"}}, {General}},
        {"business alone", {{City, Business, "Tromso"}}, {Business}},
        {"home and business", {{City, Home, "Oslo"}, {City, Business, "Tromso"}}, {Home, Business}},
        {"all three",
         {{City, Home, "Oslo"}, {City, Business, "Tromso"}, {City, General, "Bergen"}},
         {General, Home, Business}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Show({.First = "Anna", .Fields = c.fields});
        QStringList addresses;
        for (const int location : c.shown) {
            // An empty address here would put a bare separator into the expected text.
            ASSERT_FALSE(entry->GetAddress(location).isEmpty());
            addresses << entry->GetAddress(location);
        }
        EXPECT_EQ(Shown("AddressLabel"), addresses.join(S("; ")));
        EXPECT_FALSE(Shown("AddressLabel").endsWith(S("; ")));
    }
}

TEST_F(VCardEditSummaryTest, ThePageAndAnApplyShowTheContactAsItIsNow)
{
    Show({.First = "Anna", .Fields = {{Mobile, General, "0401"}}});
    // Changed behind the editor's back: the label stays empty until the page is opened.
    entry->SetCompany(S("Acme"));
    EXPECT_EQ(Shown("CompanyLabel"), QString());
    ShowPage("SheetSummary");
    EXPECT_EQ(Shown("CompanyLabel"), S("Acme"));

    TContactNumberList *mobiles = form->NumberListFor(Mobile, General)->List;
    TNumberData row;
    row.Label = S("Mobile");
    row.Value = S("0402");
    mobiles->AddRow(row);
    // A row added directly to the list does not mark the editor, so the test does it before
    // applying.
    form->SetModified(true);
    ASSERT_TRUE(form->ApplyButtonClick(false));
    EXPECT_EQ(Shown("MobilePhoneLabel"), S("0401; 0402"));
}

TEST_F(VCardEditSummaryTest, TheMenuMarksTheContactsFormatOrTheCustomItem)
{
    // A format has to match a menu item exactly. The last case lacks only the space after the
    // comma of "%Last, %First %Middle", and that already makes it a custom one.
    const struct
    {
        const char *format;
        const char *marked;
    } cases[] = {
        {"%First %Middle %Last", "FullNameFormatFMLItem"},
        {"%Last %First %Middle", "FullNameFormatLFMItem"},
        {"%Last, %First %Middle", "FullNameFormatL_FMItem"},
        {"%Middle %First %Last", "FullNameFormatCustomItem"},
        {"%Last,%First %Middle", "FullNameFormatCustomItem"},
    };
    Show({.First = "Anna", .Last = "Berg"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        entry->SetFullNameFormat(S(c.format));
        // Makes sure the contact kept the format as given, so the mark is judged against the
        // intended text.
        ASSERT_EQ(entry->FullNameFormat(), S(c.format));
        // The marks are set when the menu opens, so it is opened anew for each format.
        form->FullNameFormatMenuPopup();
        int checked = 0;
        for (const QAction *item : form->FullNameFormatMenu->actions()) {
            if (item->isChecked()) {
                ++checked;
                EXPECT_EQ(item->objectName(), QLatin1String(c.marked));
            }
        }
        // Checking the name alone would miss a format that marks no item at all.
        EXPECT_EQ(checked, 1);
    }
}

TEST_F(VCardEditSummaryTest, ACustomFormatWithoutAllThreeIsRefusedAndAskedAgain)
{
    Show({.First = "Anna", .Last = "Berg"});
    // Answers for two prompts in turn: the first lacks %Middle, the second has all three in an
    // unusual order and with other separators, which is allowed.
    TInputAnswers answers({S("%First %Last"), S("%Middle/%Last,%First")});
    form->FullNameFormatCustomItem->trigger();

    // Each prompt starts from a text: first the contact's current format, then the refused one, so
    // the user can correct it instead of typing it again.
    EXPECT_EQ(answers.Asked, (QStringList{S("%First %Middle %Last"), S("%First %Last")}));
    EXPECT_EQ(boxes, QStringList{InvalidFormat});
    EXPECT_EQ(entry->FullNameFormat(), S("%Middle/%Last,%First"));
    EXPECT_TRUE(form->FullNameFormatCustomItem->isChecked());
    EXPECT_EQ(Shown("NameLabel"), entry->GetDisplayName());
    // The format goes straight into the contact and does not count as an unsaved change in the
    // editor.
    EXPECT_FALSE(form->Modified);
}

TEST_F(VCardEditSummaryTest, CancellingTheCustomFormatChangesNothing)
{
    Show({.First = "Anna", .Last = "Berg"});
    const QString before = entry->FullNameFormat();
    // The null string plays the part of a cancelled prompt.
    TInputAnswers answers({QString()});
    form->FullNameFormatCustomItem->trigger();
    EXPECT_EQ(answers.Asked.size(), 1);
    EXPECT_EQ(entry->FullNameFormat(), before);
    EXPECT_TRUE(boxes.isEmpty());
    // Qt checks a checkable item as soon as it is triggered, so after a cancel the mark has to be
    // put back.
    EXPECT_FALSE(form->FullNameFormatCustomItem->isChecked()) << "the mark stays on the contact's format";
}

TEST_F(VCardEditSummaryTest, CancelInTheEditorDoesNotUndoAFormatChange)
{
    Show({.First = "Anna", .Last = "Berg"});
    form->FullNameFormatL_FMItem->trigger();
    EXPECT_EQ(entry->FullNameFormat(), S("%Last, %First %Middle"));
    EXPECT_EQ(Shown("NameLabel"), entry->GetDisplayName());
    // The missing middle name leaves no space at the end.
    EXPECT_EQ(Shown("NameLabel"), S("Berg, Anna"));
    EXPECT_FALSE(form->Modified);

    // With nothing marked as modified, Cancel closes without a question, and the format already
    // written stays.
    form->findChild<QPushButton *>(S("CancelButton"))->click();
    EXPECT_TRUE(boxes.isEmpty()) << "nothing to ask about";
    EXPECT_EQ(form->result(), int(QDialog::Rejected));
    EXPECT_EQ(entry->FullNameFormat(), S("%Last, %First %Middle"));
}

TEST_F(VCardEditSummaryTest, TheNameIsALinkOnlyForAContact)
{
    auto *name = form->findChild<QLabel *>(S("NameLabel"));
    ASSERT_NE(name, nullptr);
    // Without a contact the label neither looks like a link nor reacts to a click.
    form->SetContact(nullptr);
    EXPECT_FALSE(name->font().underline());
    form->NameLabelClick(QPoint(10, 10));
    EXPECT_FALSE(form->FullNameFormatMenu->isVisible()) << "a new contact has no format to change";

    Show({.First = "Anna"});
    EXPECT_TRUE(name->font().underline());
    EXPECT_EQ(name->toolTip(), S("Click to change Full name format"));
    EXPECT_EQ(name->cursor().shape(), Qt::PointingHandCursor);
    form->NameLabelClick(QPoint(10, 10));
    // The menu stays open here; TearDown hides it.
    EXPECT_TRUE(form->FullNameFormatMenu->isVisible());
}

} // namespace
