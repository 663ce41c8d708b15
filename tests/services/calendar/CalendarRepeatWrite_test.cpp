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

// Weekly on Mondays until 30 June, but not on 17 March; both identities, so
// either command set finds it.
const char *const kRepeatingCalendar = R"({"uiq3": %1, "entries": [
  {"id": 21, "uid": "u-club", "type": 1, "text": "Club", "location": "Hall A",
   "start": "2008-03-03T19:00:00", "end": "2008-03-03T21:00:00",
   "repeat": {"recurrence": 2, "start": "2008-03-03T19:00:00", "end": "2008-06-30T00:00:00",
              "exceptions": ["2008-03-17"], "days": [{"day": 1}]}}
]})";

// What the phone keeps of an entry's repeat, and its location.
QString RepeatOf(const SimCalendarEntry &e)
{
    QStringList days;
    for (const SimRecDay &d : e.days)
        days << QStringLiteral("%1/%2/%3/%4").arg(d.day).arg(d.dayNum).arg(d.week).arg(d.month);
    QStringList exceptions;
    for (const QDate &date : e.exceptions)
        exceptions << date.toString(Qt::ISODate);
    return QStringList{e.location,
                       QString::number(e.repeating),
                       QString::number(e.recurrence),
                       QString::number(e.interval),
                       days.join(u' '),
                       e.repStart.date().toString(Qt::ISODate),
                       e.repeatForever ? QStringLiteral("forever") : e.repEnd.date().toString(Qt::ISODate),
                       exceptions.join(u' ')}
        .join(u'|');
}

const QString kExpected = QStringLiteral("Hall B|1|2|1|1/-1/-1/-1|2008-03-03|2008-06-30|2008-03-17");

class RepeatWriteTest : public CalendarRig, public ::testing::WithParamInterface<qint32>
{
protected:
    void SetUp() override
    {
        const bool uiq3 = GetParam() == UIQ3Model;
        Begin(CalendarPhone(QByteArray(kRepeatingCalendar).replace("%1", uiq3 ? "true" : "false")), GetParam());
    }

    std::unique_ptr<T7650Calendar> Another()
    {
        auto other = std::make_unique<T7650Calendar>(nullptr);
        other->ModelNumber = GetParam();
        other->UpdateModelFlags();
        other->SetTransport(link.get());
        return other;
    }

    static void MoveTo(T7650CalendarBasicEntry *entry, const QString &location)
    {
        ASSERT_TRUE(entry);
        entry->Location = location;
        entry->SetChanged(true);
    }
};

TEST_P(RepeatWriteTest, AChangeElsewhereKeepsTheRuleItsEndAndItsExceptions)
{
    ASSERT_EQ(RepeatOf(PhoneEntry(QStringLiteral("Club"))).section(u'|', 1), kExpected.section(u'|', 1));

    // Read, changed and written back.
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    MoveTo(Find(calendar, QStringLiteral("Club")), QStringLiteral("Hall B"));
    ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
    EXPECT_EQ(RepeatOf(PhoneEntry(QStringLiteral("Club"))), kExpected) << "read from the phone";

    // Kept in a calendar file, loaded by another calendar, changed and
    // written.
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("Calendar.dat"));
    ASSERT_TRUE(calendar.SaveToFile(file, kAllEntryTypes));
    std::unique_ptr<T7650Calendar> desk = Another();
    ASSERT_TRUE(desk->LoadFromFileAsStored(file, kAllEntryTypes));
    MoveTo(Find(*desk, QStringLiteral("Club")), QStringLiteral("Hall C"));
    ASSERT_EQ(desk->WriteChanges(true, 0, true, clAllTypes), clDone);
    QString expected = kExpected;
    expected.replace(QStringLiteral("Hall B"), QStringLiteral("Hall C"));
    EXPECT_EQ(RepeatOf(PhoneEntry(QStringLiteral("Club"))), expected) << "kept in a calendar file";

    // Made here with the same rule.
    auto choir = std::make_unique<T7650CalendarAppointment>(&calendar);
    choir->SetText(QStringLiteral("Choir"));
    choir->SetStartDate(At(2008, 3, 3, 19));
    choir->SetEndDate(At(2008, 3, 3, 21));
    choir->Location = QStringLiteral("Hall B");
    choir->IsRepeating = true;
    choir->Recurrence = 2;
    choir->RepStartDate = At(2008, 3, 3, 19);
    choir->RepEndDate = At(2008, 6, 30);
    choir->RepeatForever = false;
    std::unique_ptr<TRecDay> monday = choir->RecDays.NewDay();
    monday->Day = 1;
    choir->RecDays.AddDay(std::move(monday));
    choir->Exceptions.Add(qint32(At(2008, 3, 17)));
    choir->HasExceptions = true;
    choir->SetChanged(true);
    calendar.AddEntry(std::move(choir));
    ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
    EXPECT_EQ(RepeatOf(PhoneEntry(QStringLiteral("Choir"))), kExpected) << "made here";
}

INSTANTIATE_TEST_SUITE_P(CommandSets, RepeatWriteTest, ::testing::Values(OlderModel, NewerModel, UIQ3Model),
                         [](const ::testing::TestParamInfo<qint32> &info) {
                             return info.param == OlderModel   ? std::string("Older")
                                    : info.param == NewerModel ? std::string("Newer")
                                                               : std::string("UIQ3");
                         });

} // namespace
