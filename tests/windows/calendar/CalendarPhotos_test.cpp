// The contact an entry's subject names: the matching rule's edge cases, in
// any script, and the link kept in the entry, which must never outlive its
// contact; and the photo rows of the window.

#include "CalendarWindowFixture.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/media/BitmapImage.h"
#include "tests/support/TestText.h"
#include "windows/calendar/CalendarContactPhotos.h"
#include "windows/calendar/CalendarEventsModel.h"

#include <QTreeView>

namespace {

class CalendarPhotoMatchTest : public ::testing::Test
{
protected:
    TSymbianPhonebookEntry *AddContact(const QString &first, const QString &last, const QString &middle = {})
    {
        auto contact = std::make_unique<TSymbianPhonebookEntry>();
        contact->SetFirstName(first);
        contact->SetLastName(last);
        if (!middle.isEmpty())
            contact->SetMiddleName(middle);
        contact->SetID(book.NewLocalID());
        return book.AddEntry(std::move(contact), true);
    }

    T7650CalendarBasicEntry &Entry(const QString &subject)
    {
        auto entry = T7650CalendarBasicEntry::Create(TCalendarEntryClass::Appointment, nullptr);
        entry->SetText(subject);
        entries.push_back(std::move(entry));
        return *entries.back();
    }

    // The matched contact's first and last name; "-" for none.
    QString Match(const QString &subject)
    {
        const TSymbianPhonebookEntry *contact = photos.FindContactForEntry(&Entry(subject));
        return contact ? contact->GetFirstName() + QLatin1Char('/') + contact->GetLastName() : QStringLiteral("-");
    }

    TSymbianPhonebook book;
    TCalendarContactPhotos photos;
    std::vector<std::unique_ptr<T7650CalendarBasicEntry>> entries;
};

} // namespace

TEST_F(CalendarPhotoMatchTest, SubjectsMatchByTheWordsOfTheName)
{
    AddContact(S("Ann"), S("Smith"));
    AddContact(S(""), S("Jones"));
    AddContact(S("A"), S("B"));
    AddContact(S("Иван"), S("Петров"));
    AddContact(S("Мария"), S("Сидорова"));
    photos.BuildContactIndex(&book);
    ASSERT_EQ(photos.IndexSize(), 5);
    struct TCase
    {
        const char *Subject;
        const char *Expected;
    };
    // Asked twice: the second answer is the kept one.
    const TCase cases[] = {
        {"Ann Smith Birthday", "Ann/Smith"},
        {"birthday: ann smith", "Ann/Smith"},
        // A name word counts inside a longer word too.
        {"Joanna Smithson", "Ann/Smith"},
        {"Ann-Smith", "Ann/Smith"},
        // One hit of a two-word name is no match.
        {"Smith", "-"},
        // A one-word name matches a subject of one or two words only.
        {"Jones lunch", "/Jones"},
        {"Jones", "/Jones"},
        {"Lunch with Jones", "-"},
        // Words of one letter are no words.
        {"A B meeting", "-"},
        {"День рождения: Иван Петров", "Иван/Петров"},
        {"иван петров", "Иван/Петров"},
        {"Ольга Кузнецова", "-"},
        {"", "-"},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const TCase &c : cases)
            EXPECT_EQ(Match(S(c.Subject)), S(c.Expected)) << c.Subject << " pass " << pass;
}

TEST_F(CalendarPhotoMatchTest, ASubjectAnsweredBeforeItsContactWasFreedFindsTheNextContact)
{
    // "Anna Smith" names both: Ann first, by the index's order.
    TSymbianPhonebookEntry *ann = AddContact(S("Ann"), S("Smith"));
    TSymbianPhonebookEntry *anna = AddContact(S("Anna"), S("Smith"));
    photos.BuildContactIndex(&book);
    ASSERT_EQ(photos.FindContactForEntry(&Entry(S("Anna Smith"))), ann);
    book.RemoveEntry(ann);
    EXPECT_EQ(photos.FindContactForEntry(&Entry(S("Anna Smith"))), anna);
}

TEST_F(CalendarPhotoMatchTest, ALinkIsReusedButNeverOutlivesItsContact)
{
    TSymbianPhonebookEntry *ann = AddContact(S("Ann"), S("Smith"));
    photos.BuildContactIndex(&book);
    T7650CalendarBasicEntry &birthday = Entry(S("Ann Smith Birthday"));
    ASSERT_EQ(photos.FindContactForEntry(&birthday), ann);

    // Renamed: the link made stays.
    ann->SetFirstName(S("Anne"));
    EXPECT_EQ(photos.FindContactForEntry(&birthday), ann);

    // Deleted (the index still names it): no link, and nothing matched.
    book.RemoveEntry(ann);
    EXPECT_EQ(photos.FindContactForEntry(&birthday), nullptr);
    EXPECT_EQ(birthday.MatchedContact, nullptr);

    // Read again: matched anew.
    TSymbianPhonebookEntry *again = AddContact(S("Ann"), S("Smith"));
    photos.BuildContactIndex(&book);
    EXPECT_EQ(photos.FindContactForEntry(&birthday), again);
}

TEST_F(CalendarPhotoMatchTest, AnIndexBuiltInStepsMatchesNothingUntilWholeAndThenAsOneBuiltAtOnce)
{
    // "Anna Smith" names both; the index's order, not the phonebook's,
    // decides, though Ann is read in the last step.
    AddContact(S("Anna"), S("Smith"));
    AddContact(S("Ivan"), S("Petrov"));
    AddContact(S("Olga"), S("Ivanova"));
    AddContact(S("Mary"), S("Jones"));
    TSymbianPhonebookEntry *ann = AddContact(S("Ann"), S("Smith"));
    photos.BeginBuild(&book);
    for (int step = 0; step < 2; ++step) {
        EXPECT_FALSE(photos.BuildStep(2)) << step;
        EXPECT_TRUE(photos.Building());
        EXPECT_FALSE(photos.HasIndex());
        EXPECT_EQ(Match(S("Ann Smith Birthday")), S("-")) << step;
    }
    EXPECT_TRUE(photos.BuildStep(2));
    EXPECT_FALSE(photos.Building());
    ASSERT_TRUE(photos.HasIndex());
    EXPECT_EQ(photos.IndexSize(), 5);
    EXPECT_EQ(photos.FindContactForEntry(&Entry(S("Anna Smith"))), ann);
    EXPECT_EQ(Match(S("Olga Ivanova")), S("Olga/Ivanova"));

    // Without a phonebook a build is whole at once and holds nothing.
    photos.BeginBuild(nullptr);
    EXPECT_TRUE(photos.BuildStep(2));
    EXPECT_FALSE(photos.HasIndex());
}

TEST_F(CalendarPhotoMatchTest, WithoutAnIndexNothingMatches)
{
    AddContact(S("Ann"), S("Smith"));
    EXPECT_EQ(photos.FindContactForEntry(&Entry(S("Ann Smith"))), nullptr);
    photos.BuildContactIndex(nullptr);
    EXPECT_FALSE(photos.HasIndex());
    EXPECT_EQ(photos.FindContactForEntry(&Entry(S("Ann Smith"))), nullptr);
}

namespace {
class CalendarPhotoRowsTest : public CalendarWindowFixture
{
};
} // namespace

TEST_F(CalendarPhotoRowsTest, RowsWithAContactPhotoAreAHundredHighWhilePhotosShow)
{
    // Registered before the phone is made, as at the program's start.
    RegisterContactsService();
    MakePhone();
    IContactsService *contacts = phones.phone_->Service<IContactsService>();
    ASSERT_NE(contacts, nullptr);
    auto contact = std::make_unique<TSymbianPhonebookEntry>();
    contact->SetFirstName(S("Ann"));
    contact->SetLastName(S("Smith"));
    QImage face(40, 80, QImage::Format_RGB32);
    face.fill(Qt::blue);
    const TBitmap picture = ImageToBitmap(face);
    contact->SetPicture(&picture);
    contact->SetID(contacts->Contacts().NewLocalID());
    contacts->Contacts().AddEntry(std::move(contact), true);
    T7650CalendarBasicEntry *birthday = AddEntry(cekAnniversary, S("Ann Smith Birthday"));
    T7650CalendarBasicEntry *other = AddEntry(cekMeeting, S("Dentist"));
    Open();
    const int base = window->EventRowHeight(*other);
    EXPECT_TRUE(EventList()->isColumnHidden(eclPhoto));
    // Without photos nothing reads the contacts for them.
    EXPECT_FALSE(window->ContactPhotos().HasIndex());

    window->Actions().Action("ActionShowPhotos")->trigger();
    EXPECT_TRUE(window->ShowPhotos());
    EXPECT_FALSE(EventList()->isColumnHidden(eclPhoto));
    EXPECT_EQ(window->EventRowHeight(*birthday), 100);
    EXPECT_EQ(window->EventRowHeight(*other), base);
    const QModelIndex photo = window->EventsModel()->index(window->EventsModel()->RowOf(birthday), eclPhoto);
    EXPECT_EQ(photo.data(Qt::AccessibleTextRole).toString(), contacts->Contacts().GetEntry(0)->GetFullName());

    // The to-do filter has no photo column, nor the command.
    window->SetEntryFilter(cekTask);
    EXPECT_TRUE(EventList()->isColumnHidden(eclPhoto));
    EXPECT_FALSE(window->Actions().Action("ActionShowPhotos")->isEnabled());
    EXPECT_EQ(window->EventRowHeight(*birthday), base) << "no photo rows under the to-do filter";
}

TEST_F(CalendarPhotoRowsTest, ManyContactsAreIndexedASliceAPassAndThePhotoRowsFollow)
{
    RegisterContactsService();
    MakePhone();
    IContactsService *contacts = phones.phone_->Service<IContactsService>();
    ASSERT_NE(contacts, nullptr);
    const int count = 2 * TCalendarForm::ContactIndexSlice + 500;
    for (int i = 0; i + 1 < count; ++i) {
        auto contact = std::make_unique<TSymbianPhonebookEntry>();
        contact->SetFirstName(S("Person%1").arg(i));
        contact->SetLastName(S("Family%1").arg(i % 97));
        contact->SetID(contacts->Contacts().NewLocalID());
        contacts->Contacts().AddEntry(std::move(contact), true);
    }
    // The contact of the photo comes last: only the last slice reads it.
    auto ann = std::make_unique<TSymbianPhonebookEntry>();
    ann->SetFirstName(S("Ann"));
    ann->SetLastName(S("Smith"));
    QImage face(40, 80, QImage::Format_RGB32);
    face.fill(Qt::blue);
    const TBitmap picture = ImageToBitmap(face);
    ann->SetPicture(&picture);
    ann->SetID(contacts->Contacts().NewLocalID());
    contacts->Contacts().AddEntry(std::move(ann), true);
    T7650CalendarBasicEntry *birthday = AddEntry(cekAnniversary, S("Ann Smith Birthday"));
    Open();
    const int base = window->EventRowHeight(*birthday);

    window->Actions().Action("ActionShowPhotos")->trigger();
    // One slice in the command's own pass; the rest comes later.
    EXPECT_TRUE(window->ContactPhotos().Building());
    EXPECT_FALSE(window->ContactPhotos().HasIndex());
    EXPECT_EQ(window->EventRowHeight(*birthday), base);
    int passes = 0;
    while (window->ContactPhotos().Building() && passes < 100) {
        QCoreApplication::processEvents();
        ++passes;
    }
    EXPECT_GE(passes, 2) << "at most one slice of contacts a pass";
    ASSERT_TRUE(window->ContactPhotos().HasIndex());
    EXPECT_EQ(window->ContactPhotos().IndexSize(), count);
    EXPECT_EQ(window->EventRowHeight(*birthday), 100);
}
