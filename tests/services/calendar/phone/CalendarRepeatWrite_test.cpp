// A repeating entry's rule, the end of its repeat and the days taken out of
// it reach the phone as they are after a change elsewhere in the entry, on
// each command set: for an entry read from the phone, one kept in a
// calendar file in between, and one made here. The phone's store is read
// back after the write.

#include "CalendarServiceRig.h"

#include "CalendarTestSupport.h"

#include <QTemporaryDir>

using namespace CalendarServiceTest;
using CalendarTest::At;

namespace {

// Repeats of each kind with an end and days taken out of them, and one for
// ever; both identities, so either command set finds them.
const char *const kRepeatingCalendar = R"({"uiq3": %1, "entries": [
  {"id": 21, "uid": "u-club", "type": 1, "text": "Club", "location": "Hall A",
   "start": "2008-03-03T19:00:00", "end": "2008-03-03T21:00:00",
   "repeat": {"recurrence": 2, "start": "2008-03-03T19:00:00", "end": "2008-06-30T00:00:00",
              "exceptions": ["2008-03-17"], "days": [{"day": 1}]}},
  {"id": 22, "uid": "u-walk", "type": 1, "text": "Walk", "location": "Park",
   "start": "2008-03-01T07:00:00", "end": "2008-03-01T08:00:00",
   "repeat": {"recurrence": 1, "interval": 2, "start": "2008-03-01T07:00:00", "end": "2008-04-01T00:00:00",
              "exceptions": ["2008-03-09", "2008-03-21"]}},
  {"id": 23, "uid": "u-rent", "type": 1, "text": "Rent", "location": "Bank",
   "start": "2008-03-15T09:00:00", "end": "2008-03-15T09:30:00",
   "repeat": {"recurrence": 3, "start": "2008-03-15T09:00:00", "end": "2008-12-15T00:00:00",
              "exceptions": ["2008-05-15"], "days": [{"dayNum": 15}]}},
  {"id": 24, "uid": "u-quiz", "type": 1, "text": "Quiz", "location": "Pub",
   "start": "2008-03-28T20:00:00", "end": "2008-03-28T22:00:00",
   "repeat": {"recurrence": 4, "start": "2008-03-28T20:00:00", "end": "2009-01-01T00:00:00",
              "exceptions": ["2008-05-30"], "days": [{"day": 5, "week": 5}]}},
  {"id": 25, "uid": "u-gym", "type": 1, "text": "Gym", "location": "Club house",
   "start": "2008-03-04T18:00:00", "end": "2008-03-04T19:00:00",
   "repeat": {"recurrence": 2, "start": "2008-03-04T18:00:00", "forever": true,
              "exceptions": ["2008-03-11"], "days": [{"day": 2}]}},
  {"id": 26, "uid": "u-fair", "type": 3, "text": "Fair", "location": "Square",
   "start": "2008-03-05T00:00:00", "end": "2008-03-05T00:00:00",
   "repeat": {"recurrence": 5, "start": "2008-03-05T00:00:00", "end": "2012-03-05T00:00:00",
              "exceptions": ["2009-03-05"]}},
  {"id": 27, "uid": "u-wed", "type": 4, "text": "Wedding day", "location": "Town hall",
   "start": "2001-07-07T00:00:00", "end": "2001-07-07T00:00:00", "hasBaseYear": true, "baseYear": 2001,
   "repeat": {"recurrence": 5, "start": "2001-07-07T00:00:00", "end": "2020-07-07T00:00:00",
              "exceptions": ["2010-07-07"]}}%2
]})";

// Only the newer command set knows reminders.
const char *const kReminderEntry = R"(,
  {"uid": "u-pills", "type": 5, "text": "Pills", "location": "Home",
   "start": "2008-03-01T08:00:00", "end": "2008-03-01T08:00:00",
   "repeat": {"recurrence": 1, "start": "2008-03-01T08:00:00", "end": "2008-03-31T00:00:00",
              "exceptions": ["2008-03-10"]}})";

// The order matters: PhoneRepeats and PhoneLocations return their rows in this order, and the last
// check of the test takes the first row to be Club's.
const QStringList kRepeating{QStringLiteral("Club"), QStringLiteral("Walk"),        QStringLiteral("Rent"),
                             QStringLiteral("Quiz"), QStringLiteral("Gym"),         QStringLiteral("Fair"),
                             QStringLiteral("Wedding day")};
// Kept apart from the list above because the entry is in the phone's store only when the model is
// not OlderModel.
const QString kReminder = QStringLiteral("Pills");

// What the phone keeps of an entry's repeat.
QString RepeatOf(const SimCalendarEntry &e)
{
    // One row per entry, so that two repeats can be compared as plain strings. Days are joined by
    // spaces as day/dayNum/week/month, and fields by bars. The order of days and exceptions
    // counts: the same dates in another order give a different row.
    QStringList days;
    for (const SimRecDay &d : e.days)
        days << QStringLiteral("%1/%2/%3/%4").arg(d.day).arg(d.dayNum).arg(d.week).arg(d.month);
    QStringList exceptions;
    for (const QDate &date : e.exceptions)
        exceptions << date.toString(Qt::ISODate);
    // Start and end go in as dates only, so a change in their time of day would not show. For an
    // entry that repeats for ever the word "forever" stands in place of the end, and whatever end
    // date the store holds is not compared.
    return QStringList{QString::number(e.repeating),
                       QString::number(e.recurrence),
                       QString::number(e.interval),
                       days.join(u' '),
                       e.repStart.date().toString(Qt::ISODate),
                       e.repeatForever ? QStringLiteral("forever") : e.repEnd.date().toString(Qt::ISODate),
                       exceptions.join(u' ')}
        .join(u'|');
}

// Runs once for each model number. The rig's own calendar and any made by Another work over the
// same link, so what either one writes can be read back through PhoneEntry.
class RepeatWriteTest : public CalendarRig, public ::testing::WithParamInterface<qint32>
{
protected:
    void SetUp() override
    {
        const bool uiq3 = GetParam() == UIQ3Model;
        // The copy into a QByteArray is needed because replace works in place. The reminder text
        // begins with its own comma, so the entry list stays valid JSON both with it and with the
        // empty text used for OlderModel.
        const QByteArray calendar = QByteArray(kRepeatingCalendar)
                                        .replace("%1", uiq3 ? "true" : "false")
                                        .replace("%2", GetParam() == OlderModel ? "" : kReminderEntry);
        Begin(CalendarPhone(calendar), GetParam());
    }

    // A second calendar that has read nothing from the phone, set to the same model. It gets only
    // a plain pointer to the link, which stays with the rig and must outlive the calendar.
    std::unique_ptr<T7650Calendar> Another()
    {
        auto other = std::make_unique<T7650Calendar>(nullptr);
        other->ModelNumber = GetParam();
        // Comes after ModelNumber is set, so that the flags are worked out for the model under
        // test.
        other->UpdateModelFlags();
        other->SetTransport(link.get());
        return other;
    }

    // The texts to look for on this model: seven for OlderModel, eight with the reminder
    // otherwise. The reminder goes last, so Club stays first.
    QStringList Repeating() const
    {
        return GetParam() == OlderModel ? kRepeating : kRepeating + QStringList{kReminder};
    }

    // The user's change elsewhere in every repeating entry.
    void MoveAll(TSymbianCalendar &calendar, const QString &location) const
    {
        for (const QString &text : Repeating()) {
            T7650CalendarBasicEntry *entry = Find(calendar, text);
            // A fatal assertion leaves only this helper, not the test that called it, which is why
            // the calls are wrapped in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(entry) << text.toStdString();
            entry->Location = location;
            // Only the location is touched and the entry marked as changed; the repeat is left
            // alone, so any difference in it afterwards comes from the reading, storing or
            // writing.
            entry->SetChanged(true);
        }
    }

    // The phone's repeats and locations of the repeating entries.
    QStringList PhoneRepeats() const
    {
        QStringList repeats;
        // The text leads each row, so a mismatch names its entry. For Club the row starts with
        // "Club|", which the check of the made entry relies on.
        for (const QString &text : Repeating())
            repeats << text + u'|' + RepeatOf(PhoneEntry(text));
        return repeats;
    }
    QStringList PhoneLocations() const
    {
        QStringList locations;
        for (const QString &text : Repeating())
            locations << PhoneEntry(text).location;
        return locations;
    }
};

TEST_P(RepeatWriteTest, AChangeElsewhereKeepsTheRuleItsEndAndItsExceptions)
{
    // Taken from the phone's store before the calendar does anything, and used as the yardstick
    // for all three passes. Each pass starts from what the one before left on the phone.
    const QStringList held = PhoneRepeats();
    // Gym is the one entry without an end. This makes sure the store took the flag in, since
    // otherwise the comparisons would hold without testing an endless repeat.
    ASSERT_EQ(held.filter(QStringLiteral("forever")).size(), 1);

    // Read, changed and written back.
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    ASSERT_NO_FATAL_FAILURE(MoveAll(calendar, QStringLiteral("Hall B")));
    ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
    EXPECT_EQ(PhoneRepeats(), held) << "read from the phone";
    // Shows that the write reached every entry; without it, unchanged repeats could just mean that
    // nothing was written.
    EXPECT_EQ(PhoneLocations(), QStringList(Repeating().size(), QStringLiteral("Hall B")));

    // Kept in a calendar file, loaded by another calendar, changed and
    // written.
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    // The folder and the file in it are removed when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("Calendar.dat"));
    ASSERT_TRUE(calendar.SaveToFile(file, kAllEntryTypes));
    // Its entries come from the file alone, so a part of the repeat lost in saving or loading
    // cannot be made good from what the first calendar holds.
    std::unique_ptr<T7650Calendar> desk = Another();
    ASSERT_TRUE(desk->LoadFromFileAsStored(file, kAllEntryTypes));
    // A location other than the first pass used, so that the check below cannot be met by what
    // that pass left on the phone.
    ASSERT_NO_FATAL_FAILURE(MoveAll(*desk, QStringLiteral("Hall C")));
    ASSERT_EQ(desk->WriteChanges(true, 0, true, clAllTypes), clDone);
    EXPECT_EQ(PhoneRepeats(), held) << "kept in a calendar file";
    EXPECT_EQ(PhoneLocations(), QStringList(Repeating().size(), QStringLiteral("Hall C")));

    // Made here with the first entry's rule.
    auto choir = std::make_unique<T7650CalendarAppointment>(&calendar);
    choir->SetText(QStringLiteral("Choir"));
    choir->SetStartDate(At(2008, 3, 3, 19));
    choir->SetEndDate(At(2008, 3, 3, 21));
    choir->IsRepeating = true;
    choir->Recurrence = 2;
    // Start, end, day and exception repeat Club's values, because the row built from this entry
    // must equal Club's. The interval is not set here, and it is compared too.
    choir->RepStartDate = At(2008, 3, 3, 19);
    choir->RepEndDate = At(2008, 6, 30);
    choir->RepeatForever = false;
    std::unique_ptr<TRecDay> monday = choir->RecDays.NewDay();
    monday->Day = 1;
    choir->RecDays.AddDay(std::move(monday));
    // The exception is stored as a whole number of days, hence the cast. 17 March 2008 is a
    // Monday, two weeks after the start, so it takes out a real occurrence.
    choir->Exceptions.Add(qint32(At(2008, 3, 17)));
    choir->HasExceptions = true;
    choir->SetChanged(true);
    // Ownership passes to the calendar here, so choir must be filled in completely before this and
    // not used after it.
    calendar.AddEntry(std::move(choir));
    ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
    // RepeatOf leaves out the entry's text, so Club's is put in front to match the first row of
    // held.
    EXPECT_EQ(QStringLiteral("Club|") + RepeatOf(PhoneEntry(QStringLiteral("Choir"))), held.first()) << "made here";
}

INSTANTIATE_TEST_SUITE_P(CommandSets, RepeatWriteTest, ::testing::Values(OlderModel, NewerModel, UIQ3Model),
                         [](const ::testing::TestParamInfo<qint32> &info) {
                             // The names become part of the test names, where only letters, digits
                             // and underscores are allowed.
                             return info.param == OlderModel   ? std::string("Older")
                                    : info.param == NewerModel ? std::string("Newer")
                                                               : std::string("UIQ3");
                         });

} // namespace
