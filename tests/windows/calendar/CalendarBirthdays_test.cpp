// The calendar window's import of the phonebook's birthdays: the alarm
// asked for only where the phone takes birthdays, and its dialog.

#include "CalendarWindowFixture.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/ContactsService.h"
#include "link/core/ModelTables.h"
#include "tests/exchange/birthdays/BirthdayContacts.h"
#include "tests/support/TestText.h"
#include "windows/calendar/BirthdayAlarm.h"
#include "windows/calendar/CalendarTransfer.h"

#include <QAction>

namespace {

// Stands in for the window's dialogs: the alarm question is accepted and counted, while the others
// answer as if cancelled, so no test waits for a user.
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
        // The counter lives in the fixture because the factory hands this object over to its
        // caller, leaving the test no pointer to it. Asked must be set before this call, as it is
        // not checked for null.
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
        // Has to be in place before Open(). The lambda holds the fixture's this pointer.
        CalendarDialogsFactory() = [this](IShellHost &, QWidget *) {
            auto dialogs = std::make_unique<TAlarmAnswer>();
            dialogs->Asked = &asked;
            return dialogs;
        };
    }

    void TearDown() override
    {
        // Cleared so that the shared factory does not keep a pointer to a destroyed fixture.
        CalendarDialogsFactory() = {};
        CalendarWindowFixture::TearDown();
    }

    // Needs MakePhone() first, as it reads the fixture's current phone.
    TSymbianPhonebook &Book() { return phones.phone_->Service<IContactsService>()->Contacts(); }

    int asked = 0;
};

const QDate kBirthday(1990, 6, 15);

} // namespace

TEST_F(CalendarBirthdaysTest, WindowCommandAsksForTheAlarmOnlyOnPhonesThatTakeBirthdays)
{
    MakePhone();
    AddBirthdayContact(Book(), S("Ann"), S("Smith"), kBirthday);
    Open();
    window->Actions().Action("ActionImportPhonebookBirthdays")->trigger();
    // One question for the import, and one contact gives one entry, in both the calendar and the
    // list.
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
    AddBirthdayContact(Book(), S("Ann"), S("Smith"), kBirthday);
    Open();
    // Called directly because trigger() does nothing on a disabled QAction, and the test could
    // then pass without reaching the import's own check of the phone.
    window->Transfer().Birthdays.Import();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(calendar->GetCount(), 0);
}
