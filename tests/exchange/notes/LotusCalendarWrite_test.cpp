// Writing the calendar window's export events to Notes: the stored database
// of each kind of event pinned by a golden file, an earlier copy replaced
// only once the new one is saved, a failed save that loses nothing, the
// alarm offset, and a round trip of the sample's appointments.

#include "LotusCalendarRig.h"

#include "platform/AtomicFile.h"
#include "support/FailDevice.h"

#include <functional>

namespace {

const QByteArray LotusWrittenId = "0123456789ABCDEF0123456789ABCDEF";

// The database file as a reference shows it: the identities Notes gives new
// documents and the time of writing do not repeat, so they are numbered and
// fixed.
QByteArray LotusStableJson(const QString &path)
{
    Zandrel::TNotesDatabaseData database = Zandrel::ReadNotesDatabaseFile(path);
    QHash<QString, QString> renamed;
    for (const auto &document : std::as_const(database.Documents)) {
        if (!document->ParentUNID.isEmpty() && !renamed.contains(document->UniversalID))
            renamed.insert(document->UniversalID, S("RESPONSE-%1").arg(renamed.size() + 1));
    }
    for (const auto &document : std::as_const(database.Documents)) {
        document->UniversalID = renamed.value(document->UniversalID, document->UniversalID);
        for (Zandrel::TNotesItemData &item : document->Items) {
            if (item.Name == u"$Revisions")
                item.Values = {LotusAt(2000, 1, 1)};
        }
    }
    return Zandrel::NotesDatabaseJson(database);
}

// An export event as the calendar window builds one: a Wednesday 9:00 to
// 10:30 with an alarm a quarter of an hour before.
TExportLotusEvent &LotusExportEvent(TLotusCalendar &calendar, quint8 repeatType = lrtNone)
{
    TExportLotusEvent &event = *calendar.NewExportEvent();
    event.UNID = LotusWrittenId;
    event.Subject = S("  Planning\t");
    event.Body = S("Agenda\r\n");
    event.Location = S("Room 2");
    event.Start = LotusAt(2030, 3, 6, 9, 0);
    event.End = repeatType == lrtNone ? LotusAt(2030, 3, 6, 10, 30) : LotusAt(2030, 3, 20, 10, 30);
    event.SetEventType(3);
    event.SetEntryFlag(repeatType == lrtNone);
    event.SetStartEnd({LotusAt(2030, 3, 6, 9, 0), LotusAt(2030, 3, 6, 10, 30)});
    event.SetEntryDate(LotusAt(2030, 3, 6, 8, 45));
    LotusRepeatRule rule;
    rule.RepeatType = repeatType;
    rule.Interval = 1;
    event.SetRepeatRule(rule);
    if (repeatType != lrtNone) {
        for (int day : {6, 13, 20})
            event.AddDateRange({LotusAt(2030, 3, day, 9, 0), LotusAt(2030, 3, day, 10, 30)});
    }
    return event;
}

struct LotusWriteRow
{
    const char *name;
    quint8 repeatType;
    std::function<void(LotusRepeatRule &)> unitData;
};

void PrintTo(const LotusWriteRow &row, std::ostream *out)
{
    *out << row.name;
}

class LotusWriteEvents : public ::testing::TestWithParam<LotusWriteRow>
{
};

TEST_P(LotusWriteEvents, StoresTheAppointmentAsTheReferenceShows)
{
    LotusCalendarRig rig(QList<LotusDocumentRef>{});
    TExportLotusEvent &event = LotusExportEvent(*rig.calendar, GetParam().repeatType);
    EXPECT_EQ(event.AlarmOffset, -15);
    if (GetParam().unitData)
        GetParam().unitData(event.RepeatRule);
    QString error;
    ASSERT_TRUE(rig.calendar->SaveEvents(&error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(rig.calendar->ExportEvents.empty());
    const QString name = S("%1.json").arg(QString::fromUtf8(GetParam().name));
    const GoldenCase golden{TestDataPath(S("exchange/notes/") + name), name};
    EXPECT_TRUE(MatchesGoldenFile(golden, LotusStableJson(rig.MailPath()), GoldenForm::Text));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LotusWriteEvents,
    ::testing::Values(LotusWriteRow{"single_alarm", lrtNone, {}},
                      LotusWriteRow{"daily", lrtDaily, [](LotusRepeatRule &r) { r.DailyInterval = 7; }},
                      LotusWriteRow{"weekly", lrtWeekly,
                                    [](LotusRepeatRule &r) {
                                        r.WeekdayCount = 2;
                                        r.Weekdays[0] = 3;
                                        r.Weekdays[1] = 7;
                                    }},
                      LotusWriteRow{"monthly_days", lrtMonthlyByDay,
                                    [](LotusRepeatRule &r) {
                                        r.DayFlags[5] = true;
                                        r.DayFlags[19] = true;
                                        r.MonthDay = 6;
                                    }},
                      LotusWriteRow{"monthly_position", lrtMonthlyByWeekday,
                                    // The second Wednesday.
                                    [](LotusRepeatRule &r) { r.Positions[0] = {1, 2}; }},
                      LotusWriteRow{"yearly", lrtYearly, {}}, LotusWriteRow{"custom", lrtCustom, {}}),
    [](const ::testing::TestParamInfo<LotusWriteRow> &info) { return std::string(info.param.name); });

// A database holding an earlier copy of the written appointment with two
// instances, and another appointment.
QList<LotusDocumentRef> LotusEarlierCopy()
{
    const QString id = QString::fromLatin1(LotusWrittenId);
    return {
        LotusDocument(id, {LotusText("Subject", S("old")), LotusText("ApptUNID", id), LotusText("Repeats", S("1")),
                           LotusText("RepeatUnit", S("D")),
                           LotusDates("RepeatDates", {LotusAt(2030, 1, 1, 8, 0), LotusAt(2030, 1, 2, 8, 0)})}),
        LotusDocument(S("00000000000000000000000000000002"), {LotusText("Subject", S("other"))}),
        LotusDocument(S("00000000000000000000000000000003"), {LotusText("Subject", S("old instance 1"))}, id),
        LotusDocument(S("00000000000000000000000000000004"), {LotusText("Subject", S("old instance 2"))}, id),
    };
}

TEST(LotusCalendarWrite, AnExistingUNIDIsReplacedWithItsResponses)
{
    LotusCalendarRig rig(LotusEarlierCopy());
    LotusExportEvent(*rig.calendar, lrtCustom);
    ASSERT_TRUE(rig.calendar->SaveEvents());
    const GoldenCase golden{TestDataPath(S("exchange/notes/replaced.json")), S("replaced.json")};
    EXPECT_TRUE(MatchesGoldenFile(golden, LotusStableJson(rig.MailPath()), GoldenForm::Text));
}

TEST(LotusCalendarWrite, DeleteByUNIDRemovesTheAppointmentAndItsResponses)
{
    LotusCalendarRig rig(LotusEarlierCopy());
    rig.calendar->DeleteByUNID(LotusWrittenId);
    rig.calendar->LoadEvents();
    ASSERT_EQ(rig.calendar->GetEventCount(), 1);
    EXPECT_EQ(rig.calendar->GetEvent(0)->Subject, S("other"));
}

// The disk fills on the n-th write of the database and takes the others.
Zandrel::TNotesFileWriter LotusDiskFullOnWrite(int failing, int &writes)
{
    return [failing, &writes](QIODevice &file, const QByteArray &bytes, QString *reason) {
        if (++writes != failing)
            return Zandrel::WriteAllTo(file, bytes, reason);
        FailDevice disk(100, &file);
        return Zandrel::WriteAllTo(disk, bytes, reason);
    };
}

TEST(LotusCalendarWrite, AFailedDocumentSaveKeepsTheOldAppointmentAndLeavesNothingNew)
{
    // Written alone, each document reaches the disk as it is saved: the
    // first write fails the first instance; the second fails the second
    // instance after the first was saved, which is then taken out again; the
    // fourth fails the appointment itself after its instances.
    for (int failing : {1, 2, 4}) {
        SCOPED_TRACE(failing);
        int writes = 0;
        LotusCalendarRig rig(LotusEarlierCopy(), LotusDiskFullOnWrite(failing, writes));
        const QByteArray before = ReadFile(rig.MailPath());
        TExportLotusEvent &event = LotusExportEvent(*rig.calendar, lrtCustom);
        EXPECT_THROW(rig.calendar->WriteEvent(event), Zandrel::ENotesAutomationError);
        EXPECT_FALSE(event.Saved);
        EXPECT_EQ(ReadFile(rig.MailPath()), before);
    }
}

TEST(LotusCalendarWrite, AFailedSaveOfTheExportKeepsEveryOldAppointmentAndSaysSo)
{
    int writes = 0;
    LotusCalendarRig rig(LotusEarlierCopy(), LotusDiskFullOnWrite(1, writes));
    const QByteArray before = ReadFile(rig.MailPath());
    LotusExportEvent(*rig.calendar, lrtCustom);
    TExportLotusEvent &second = LotusExportEvent(*rig.calendar);
    second.UNID = TLotusCalendar::NewUNID();
    QList<int> stages;
    rig.storage->OnProcess = [&](const TLotusObject *, int stage, int, int, const QString &) { stages << stage; };
    QString error;
    EXPECT_FALSE(rig.calendar->SaveEvents(&error));
    EXPECT_TRUE(error.contains(S("cannot be saved"))) << error.toStdString();
    EXPECT_TRUE(rig.storage->Errors.contains(error));
    EXPECT_EQ(stages, (QList<int>{lpsSaveStart, lpsEventWritten, lpsEventWritten, lpsDone}));
    EXPECT_TRUE(rig.calendar->ExportEvents.empty());
    // The whole export is one write of the database.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(ReadFile(rig.MailPath()), before);
}

TEST(LotusCalendarWrite, WeekdaysGoOutAsTheEntryHoldsThem)
{
    // The window numbers Monday 1 to Sunday 7, Notes Sunday 0 to Saturday 6;
    // a Sunday goes out as 7 and the data folder gives 7 back.
    LotusCalendarRig rig(QList<LotusDocumentRef>{});
    TExportLotusEvent &event = LotusExportEvent(*rig.calendar, lrtWeekly);
    event.RepeatRule.WeekdayCount = 1;
    event.RepeatRule.Weekdays[0] = 7;
    ASSERT_TRUE(rig.calendar->SaveEvents());
    rig.calendar->LoadEvents();
    ASSERT_EQ(rig.calendar->GetEventCount(), 1);
    EXPECT_EQ(rig.calendar->GetEvent(0)->RepeatRule.WeekdayCount, 1);
    EXPECT_EQ(rig.calendar->GetEvent(0)->RepeatRule.Weekdays[0], 7);
}

TEST(LotusCalendarWrite, AnEventWithoutIdentityGetsOneThatItsInstancesShare)
{
    LotusCalendarRig rig(QList<LotusDocumentRef>{});
    LotusExportEvent(*rig.calendar, lrtCustom).UNID.clear();
    ASSERT_TRUE(rig.calendar->SaveEvents());
    rig.calendar->LoadEvents();
    ASSERT_EQ(rig.calendar->GetEventCount(), 1);
    EXPECT_EQ(rig.calendar->GetEvent(0)->UNID.size(), 32);
    EXPECT_EQ(rig.calendar->GetEvent(0)->Dates.size(), 3);
}

TEST(LotusCalendarWrite, NewIdentitiesAreThirtyTwoHexDigits)
{
    LotusCalendarRig rig(QList<LotusDocumentRef>{});
    const QByteArray first = rig.calendar->NewExportEvent()->UNID;
    const QByteArray second = rig.calendar->NewExportEvent()->UNID;
    EXPECT_NE(first, second);
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(first, first.toUpper());
    bool hex = false;
    first.left(8).toUInt(&hex, 16);
    EXPECT_TRUE(hex);
    EXPECT_EQ(rig.calendar->ExportEvents[1]->Index, 1);
}

TEST(LotusCalendarWrite, TheAlarmOffsetCountsWholeMinutesFromTheInstanceStart)
{
    TExportLotusEvent event;
    event.Start = LotusAt(2030, 3, 6);
    event.SetStartEnd({LotusAt(1899, 12, 30, 9, 0), LotusAt(1899, 12, 30, 10, 0)});
    const struct
    {
        QDateTime alarm;
        qint32 offset;
    } rows[] = {
        {LotusAt(2030, 3, 5, 7, 59).addSecs(59), -(1440 + 60)},
        {LotusAt(2030, 3, 6, 9, 0), 0},
        {LotusAt(2030, 3, 6, 9, 30).addSecs(30), 30},
    };
    for (const auto &row : rows) {
        event.SetEntryDate(row.alarm);
        EXPECT_EQ(event.AlarmOffset, row.offset) << row.alarm.toString(Qt::ISODate).toStdString();
    }
}

// A test copy of the calendar window's mapping from a read event to an
// export event: what Notes gives as the monthly day list goes back in the
// form the window writes; weekday positions go back as they were read.
void LotusMapForExport(const TLotusEvent &event, TExportLotusEvent &target)
{
    target.UNID = event.UNID;
    target.Subject = event.Subject;
    target.Body = event.Body;
    target.Location = event.Location;
    target.Start = event.Start;
    target.End = event.End;
    target.SetEventType(event.EventType);
    target.SetEntryFlag(event.Alarm);
    target.SetStartEnd({event.StartTime, event.EndTime});
    target.SetEntryDate(event.GetAlarmDateTime());
    LotusRepeatRule rule = event.RepeatRule;
    if (rule.RepeatType == lrtMonthlyByDays) {
        rule.RepeatType = lrtMonthlyByDay;
        for (int i = 0; i < rule.DayCount; ++i)
            rule.DayFlags[rule.Days[i] - 1] = true;
    } else if (rule.RepeatType == lrtMonthlyByDay) {
        rule.DayFlags[rule.MonthDay - 1] = true;
    }
    target.SetRepeatRule(rule);
    for (const LotusDateRange &range : event.Dates)
        target.AddDateRange(range);
    // The window lists the instances of every repeat; Notes may leave them
    // to be computed.
    if (rule.RepeatType != lrtNone && event.Dates.isEmpty())
        target.AddDateRange({event.Start, QDateTime()});
}

TEST(LotusCalendarWrite, TheSampleAppointmentsComeBackAsTheyWent)
{
    LotusCalendarRig rig(LotusSampleFolder());
    rig.calendar->LoadEvents();
    ASSERT_GT(rig.calendar->GetEventCount(), 10);
    rig.calendar->GetEvent(0)->Subject = S("Утренняя пробежка");
    QHash<QByteArray, const TLotusEvent *> before;
    for (int i = 0; i < rig.calendar->GetEventCount(); ++i) {
        before.insert(rig.calendar->GetEvent(i)->UNID, rig.calendar->GetEvent(i));
        LotusMapForExport(*rig.calendar->GetEvent(i), *rig.calendar->NewExportEvent());
    }
    const std::vector<std::unique_ptr<TLotusEvent>> sent = std::move(rig.calendar->Events);
    ASSERT_TRUE(rig.calendar->SaveEvents());

    rig.calendar->LoadEvents();
    ASSERT_EQ(rig.calendar->GetEventCount(), int(sent.size()));
    for (int i = 0; i < rig.calendar->GetEventCount(); ++i) {
        const TLotusEvent &back = *rig.calendar->GetEvent(i);
        const TLotusEvent *went = before.value(back.UNID);
        ASSERT_NE(went, nullptr) << back.UNID.toStdString();
        SCOPED_TRACE(went->Subject.toStdString());
        EXPECT_EQ(back.Subject, went->Subject);
        EXPECT_EQ(back.Location, went->Location);
        EXPECT_EQ(back.Body, went->Body);
        EXPECT_EQ(back.Start, went->Start);
        EXPECT_EQ(back.End, went->End);
        EXPECT_EQ(back.StartTime, went->StartTime);
        EXPECT_EQ(back.EndTime, went->EndTime);
        EXPECT_EQ(back.EventType, went->EventType);
        EXPECT_EQ(back.Alarm, went->Alarm);
        EXPECT_EQ(back.AlarmOffset, went->AlarmOffset);
        LotusRepeatRule rule = went->RepeatRule;
        // A custom repeat is its dates alone: no interval is written for it.
        if (rule.RepeatType == lrtCustom)
            rule.Interval = 0;
        EXPECT_EQ(back.RepeatRule, rule);
        if (!went->Dates.isEmpty()) {
            EXPECT_EQ(back.Dates, went->Dates);
        }
    }
}

// The pairs of a rule up to its end marker, readable in a failure.
QStringList LotusPairsOf(const LotusRepeatRule &rule)
{
    QStringList pairs;
    for (const LotusWeekPosition &position : rule.Positions) {
        if (position.Week == 255)
            break;
        pairs << S("week %1, weekday %2").arg(position.Week).arg(position.Weekday);
    }
    return pairs;
}

// Weekdays of a week go out in Notes' own form and read back as they were
// written, every pair of the list: the second Tuesday, the last Friday, the
// first Sunday, and the third Monday with the first Thursday.
TEST(LotusCalendarWrite, WeekdayPositionsReadBackAsWritten)
{
    const struct
    {
        QList<LotusWeekPosition> pairs;
        QStringList adjust;
    } rows[] = {
        {{{1, 1}}, {S("2.2")}},
        {{{4, 4}}, {S("5.5")}},
        {{{0, 6}}, {S("1.0")}},
        {{{2, 0}, {0, 3}}, {S("3.1"), S("1.4")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.adjust.join(u' ').toStdString());
        LotusCalendarRig rig(QList<LotusDocumentRef>{});
        TExportLotusEvent &event = LotusExportEvent(*rig.calendar, lrtMonthlyByWeekday);
        for (int i = 0; i < row.pairs.size(); ++i)
            event.RepeatRule.Positions[i] = row.pairs[i];
        const QStringList written = LotusPairsOf(event.RepeatRule);
        ASSERT_TRUE(rig.calendar->SaveEvents());
        const Zandrel::TNotesDatabaseData database = Zandrel::ReadNotesDatabaseFile(rig.MailPath());
        QStringList adjust;
        for (const auto &document : database.Documents) {
            for (const Zandrel::TNotesItemData &item : document->Items) {
                if (item.Name == u"RepeatAdjust" && document->ParentUNID.isEmpty()) {
                    for (const Zandrel::TNotesValue &value : item.Values)
                        adjust << std::get<QString>(value);
                }
            }
        }
        EXPECT_EQ(adjust, row.adjust);
        rig.calendar->LoadEvents();
        ASSERT_EQ(rig.calendar->GetEventCount(), 1);
        EXPECT_EQ(LotusPairsOf(rig.calendar->GetEvent(0)->RepeatRule), written);
    }
}

// The calendar window gives an appointment that does not repeat its days and
// its times of day apart; it is written at those times, and its alarm is
// counted from them.
TEST(LotusCalendarWrite, AnAppointmentOfDaysKeepsItsTimesOfDay)
{
    LotusCalendarRig rig(QList<LotusDocumentRef>{});
    TExportLotusEvent &event = *rig.calendar->NewExportEvent();
    event.Subject = S("Review");
    event.Start = LotusAt(2030, 3, 6);
    event.End = LotusAt(2030, 3, 6);
    event.SetEventType(3);
    event.SetEntryFlag(true);
    event.SetStartEnd({LotusAt(2030, 3, 6, 10, 0), LotusAt(2030, 3, 6, 11, 0)});
    event.SetEntryDate(LotusAt(2030, 3, 6, 9, 45));
    ASSERT_TRUE(rig.calendar->SaveEvents());
    rig.calendar->LoadEvents();
    ASSERT_EQ(rig.calendar->GetEventCount(), 1);
    const TLotusEvent &back = *rig.calendar->GetEvent(0);
    EXPECT_EQ(back.Start, LotusAt(2030, 3, 6, 10, 0));
    EXPECT_EQ(back.End, LotusAt(2030, 3, 6, 11, 0));
    EXPECT_EQ(back.GetAlarmDateTime(), LotusAt(2030, 3, 6, 9, 45));
}

} // namespace
