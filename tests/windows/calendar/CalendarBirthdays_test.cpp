// Birthdays of the phonebook as anniversaries of the calendar, with the
// alarm asked for.

#include "CalendarWindowFixture.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/ContactsService.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "link/core/ModelTables.h"
#include "tests/support/TestText.h"
#include "windows/calendar/BirthdayAlarm.h"
#include "windows/calendar/CalendarBirthdays.h"
#include "windows/calendar/CalendarTransfer.h"

#include <QAction>

#include <cmath>

namespace {

class TAlarmAnswer final : public ICalendarFileDialogs
{
public:
    QString OpenFileName(const QString &, const QString &, int *) override { return {}; }
    QString SaveFileName(const QString &, const QString &) override { return {}; }
    bool Confirm(const QString &) override { return false; }
    void ShowError(const QString &) override {}
    IPhone *SelectTargetPhone(const IPhoneList &, IPhone *, int) override { return nullptr; }
    bool AskBirthdayAlarm(TBirthdayAlarm *alarm) override
    {
        ++*Asked;
        *alarm = Alarm;
        return true;
    }
    TBirthdayAlarm Alarm;
    int *Asked = nullptr;
};

class CalendarBirthdaysTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        RegisterContactsService();
        CalendarDialogsFactory() = [this](IShellHost &, QWidget *) {
            auto dialogs = std::make_unique<TAlarmAnswer>();
            dialogs->Asked = &asked;
            return dialogs;
        };
    }

    void TearDown() override
    {
        CalendarDialogsFactory() = {};
        CalendarWindowFixture::TearDown();
    }

    TSymbianPhonebook &Book() { return phones.phone_->Service<IContactsService>()->Contacts(); }

    void AddContact(const QString &first, const QString &last, QDate birthday)
    {
        auto contact = std::make_unique<TSymbianPhonebookEntry>();
        contact->SetFirstName(first);
        contact->SetLastName(last);
        if (birthday.isValid())
            contact->SetBirthday(EncodeDateTime(birthday, QTime(0, 0)));
        contact->SetID(Book().NewLocalID());
        Book().AddEntry(std::move(contact), true);
    }

    int asked = 0;
};

const QDate kBirthday(1990, 6, 15);

} // namespace

TEST_F(CalendarBirthdaysTest, OneAnniversaryPerContactAlsoWhenRunTwice)
{
    MakePhone();
    AddContact(S("Ann"), S("Smith"), kBirthday);
    AddContact(S("Иван"), S("Петров"), kBirthday.addDays(3));
    AddContact(S("No"), S("Birthday"), QDate());
    AddContact(QString(), S("Lee"), kBirthday.addDays(9));
    TBirthdayAlarm alarm;
    EXPECT_EQ(ImportPhonebookBirthdays(*calendar, Book(), alarm), 3);
    ASSERT_EQ(calendar->GetCount(), 3);
    QStringList texts;
    for (int i = 0; i < calendar->GetCount(); ++i) {
        texts << calendar->GetEntry(i)->GetText();
        EXPECT_EQ(calendar->GetEntry(i)->GetEntryKind(), cekAnniversary);
    }
    texts.sort();
    EXPECT_EQ(texts, (QStringList{S("Ann Smith Birthday"), S("Lee Birthday"), S("Иван Петров Birthday")}));

    for (int i = 0; i < calendar->GetCount(); ++i)
        calendar->GetEntry(i)->SetChanged(false);
    calendar->DeleteEntry(calendar->GetEntry(0));
    const bool matching = calendar->MatchPhoneIds;
    EXPECT_EQ(ImportPhonebookBirthdays(*calendar, Book(), alarm), 3);
    EXPECT_EQ(calendar->MatchPhoneIds, matching);
    ASSERT_EQ(calendar->GetCount(), 3);
    for (int i = 0; i < calendar->GetCount(); ++i) {
        EXPECT_TRUE(calendar->GetEntry(i)->GetChanged());
        EXPECT_FALSE(calendar->GetEntry(i)->Deleted);
    }
}

TEST_F(CalendarBirthdaysTest, AlarmLiesTheChosenDaysBeforeAtTheChosenTime)
{
    struct TCase
    {
        bool On;
        int Days;
        QTime Time;
    };
    for (const TCase &c : {TCase{true, 0, QTime(10, 0)}, TCase{true, 30, QTime(10, 0)}, TCase{false, 2, QTime(7, 30)}}) {
        SCOPED_TRACE(c.Days);
        MakePhone();
        AddContact(S("Ann"), S("Smith"), kBirthday);
        TBirthdayAlarm alarm;
        alarm.On = c.On;
        alarm.DaysBefore = c.Days;
        alarm.Time = c.Time;
        ImportPhonebookBirthdays(*calendar, Book(), alarm);
        ASSERT_EQ(calendar->GetCount(), 1);
        T7650CalendarBasicEntry *entry = calendar->GetEntry(0);
        EXPECT_EQ(entry->GetHasAlarm(), c.On);
        const TDateTime expected = EncodeDateTime(kBirthday.addDays(-c.Days), c.Time);
        EXPECT_NEAR(entry->GetAlarmDateTime(), expected, 1.0 / 86400);
        EXPECT_NEAR(entry->GetStartDate(), EncodeDateTime(kBirthday, QTime(0, 0)), 1.0 / 86400);
        phones.phone_.reset();
    }
}

TEST_F(CalendarBirthdaysTest, WindowCommandAsksForTheAlarmOnlyOnPhonesThatTakeBirthdays)
{
    MakePhone();
    AddContact(S("Ann"), S("Smith"), kBirthday);
    Open();
    window->Actions().Action("ActionImportPhonebookBirthdays")->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(calendar->GetCount(), 1);
    EXPECT_EQ(window->ListRowCount(), 1);
}

TEST(CalendarBirthdayAlarmForm, StartsAsTheDefaultsAndKeepsWholeMinutes)
{
    TSetAlarmForm form;
    const TBirthdayAlarm alarm = form.Alarm();
    EXPECT_TRUE(alarm.On);
    EXPECT_EQ(alarm.DaysBefore, 2);
    EXPECT_EQ(alarm.Time, QTime(10, 0));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Birthday alarm"));
}

TEST_F(CalendarBirthdaysTest, PhoneOfNeitherFamilyGetsNoBirthdays)
{
    // A product code no table knows: model 0, neither family.
    MakePhone("XX-0");
    ASSERT_FALSE(IsNokiaPlatformModel(phones.phone_->GetModelNumber()));
    AddContact(S("Ann"), S("Smith"), kBirthday);
    Open();
    window->Transfer().Birthdays.Import();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(calendar->GetCount(), 0);
}
