/*
 * Builds calendar files in memory, byte by byte, and checks what the import makes of them. The
 * tests enter at different depths: ReadCalendarFileEvent takes one record, ReadCalendarFileEvents
 * a whole file, CalendarFileEventToEntry turns a record into a phone's entry, and LoadCalendarFile
 * does the lot and merges the result into a calendar. TCalendarFileWriter supplies the bytes and
 * must be used in file order: the magic on construction, then Header, then the records. Tests of a
 * single record leave Header out and cut the magic off. Damaged or foreign input must return false
 * and leave the calendar's entries as they were.
 */
#include "CalendarTestSupport.h"

#include "link/core/StrmPrcs.h"
#include "services/calendar/files/CalendarFile.h"
#include "support/OutsideFiles.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>

using namespace CalendarTest;

namespace {

// Writes ".qcf" files as the older program laid them out.
class TCalendarFileWriter
{
public:
    // The version chooses the default magic and the record layout. A magic passed in replaces just
    // the opening bytes, which lets a test pair a foreign magic with otherwise valid version 2
    // records.
    explicit TCalendarFileWriter(int version = 2, QByteArray magic = {}) : Version(version)
    {
        Buffer.open(QIODevice::WriteOnly);
        Buffer.write(magic.isEmpty() ? QByteArray(version == 2 ? kCalendarFileMagicV2 : kCalendarFileMagicV1) : magic);
    }

    // The count is written as given and never compared with the records that follow, so tests can
    // claim too many, none or a negative number.
    void Header(qint32 count)
    {
        StreamWriteInteger(&Buffer, count);
        StreamWriteInteger(&Buffer, 0);
        StreamWriteByte(&Buffer, 0);
    }

    // A top-level record ends with the count of its nested records, so it needs nested of 0 or
    // more, and the caller must then write that many records after it. The default of -1 leaves
    // the count out, as a nested record has none.
    void Record(const TZDL2Event &event, int nested = -1)
    {
        StreamWriteByte(&Buffer, event.Kind);
        StreamWriteWideString(&Buffer, event.Text1);
        StreamWriteWideString(&Buffer, event.Text2);
        StreamWriteWideString(&Buffer, event.Text3);
        // Dates and the alarm offset go out as their raw eight bytes, so nothing is rounded on the
        // way.
        StreamWriteInt64(&Buffer, std::bit_cast<qint64>(event.StartDate));
        StreamWriteInt64(&Buffer, std::bit_cast<qint64>(event.EndDate));
        StreamWriteByte(&Buffer, event.HasAlarm);
        StreamWriteInt64(&Buffer, std::bit_cast<qint64>(event.AlarmOffset));
        // Reserved fields, filled so that a misplaced read shows.
        Buffer.write(QByteArray(4 + 4 + 1 + 4 + 3 + 20, '\x7f'));
        // These two bytes are the whole difference between the record sizes, 84 in version 2 and
        // 82 in version 1.
        if (Version == 2)
            StreamWriteWord(&Buffer, 0x7f7f);
        Buffer.write(QByteArray(8, '\x7f'));
        if (nested >= 0)
            StreamWriteInteger(&Buffer, nested);
    }

    QByteArray Bytes() const { return Buffer.data(); }

private:
    int Version;
    QBuffer Buffer;
};

// Without an end, or with an end of 0, the event ends when it starts.
TZDL2Event Event(int kind, const QString &subject, TDateTime start, TDateTime end = 0)
{
    TZDL2Event event;
    event.Kind = quint8(kind);
    event.Text1 = subject;
    // The two places differ so that a test can tell which of them became the entry's Location:
    // "place 2" for an appointment, "place 3" for an event.
    event.Text2 = QStringLiteral("place 2");
    event.Text3 = QStringLiteral("place 3");
    event.StartDate = start;
    event.EndDate = end ? end : start;
    return event;
}

// The buffer is handed over unopened, so LoadCalendarFile has to open the device itself.
bool Load(TSymbianCalendar &calendar, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return calendar.LoadCalendarFile(buffer);
}

TEST(CalendarFile, RecordsHaveTheirSizesInBothVersions)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        TCalendarFileWriter writer(version);
        writer.Record(Event(0, QStringLiteral("ab"), At(2024, 1, 1)), 0);
        // No Header was written, so dropping the 20 bytes of magic leaves exactly one record.
        QByteArray bytes = writer.Bytes().mid(20);
        // The fixed part, two bytes a character for "ab", four for the nested count, and two texts
        // of seven characters. Version 2 gives 84 + 4 + 4 + 28 = 120 bytes, version 1 gives 118.
        EXPECT_EQ(bytes.size(), (version == 2 ? 84 : 82) + 2 * 2 + 4 + 2 * 7 * 2);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TZDL2Event read;
        EXPECT_TRUE(ReadCalendarFileEvent(&buffer, version == 2, read, false));
        // Ending exactly at the last byte shows that no field was skipped or read twice, the
        // nested count included.
        EXPECT_EQ(buffer.pos(), bytes.size());
        EXPECT_EQ(read.Text1, QStringLiteral("ab"));
        EXPECT_EQ(read.Text3, QStringLiteral("place 3"));
    }
}

TEST(CalendarFile, NestedRecordsAreReadOverAndDropped)
{
    TCalendarFileWriter writer;
    // The header counts top-level records alone: 2 here, though three records follow. Were the
    // nested one taken for a top-level record, "Top two" would never be reached.
    writer.Header(2);
    writer.Record(Event(0, QStringLiteral("Top one"), At(2024, 3, 1, 9)), 1);
    writer.Record(Event(0, QStringLiteral("Nested"), At(2024, 3, 2, 9)));
    writer.Record(Event(1, QStringLiteral("Top two"), At(2024, 3, 3)), 0);
    auto calendar = MakeCalendar(S60.Model);
    EXPECT_TRUE(Load(*calendar, writer.Bytes()));
    ASSERT_EQ(calendar->GetCount(), 2);
    EXPECT_EQ(calendar->GetEntry(0)->GetText(), QStringLiteral("Top one"));
    EXPECT_EQ(calendar->GetEntry(1)->GetText(), QStringLiteral("Top two"));
    // Every imported entry is to be written to the phone.
    EXPECT_TRUE(calendar->GetEntry(0)->GetChanged());
    EXPECT_TRUE(calendar->GetEntry(1)->GetChanged());
    EXPECT_TRUE(calendar->ControlsEnabled());
    // Imported again, nothing is duplicated.
    EXPECT_TRUE(Load(*calendar, writer.Bytes()));
    EXPECT_EQ(calendar->GetCount(), 2);
}

TEST(CalendarFile, KindsBecomeThePhonesEntries)
{
    // Start and End go into the file; the fields from EntryKind on are what must come out for that
    // phone.
    struct Case
    {
        const char *Name;
        Family Phone;
        int Kind;
        TDateTime Start, End;
        int EntryKind;
        TDateTime WantStart, WantEnd;
        QString Location;
    };
    // Yearly kinds 2 and 3 lose their time of day, and a 2020 date moves to 2100 while 2019 stays.
    // 2100 is no leap year, so 29 February 2020 becomes 28 February 2100.
    const Case cases[] = {
        {"yearly in 2020 on S60", S60, 2, At(2020, 3, 1, 10, 30), At(2020, 3, 1), 2, At(2100, 3, 1), At(2100, 3, 1),
         QString()},
        {"yearly in 2020 on UIQ", UIQ2, 2, At(2020, 3, 1, 10, 30), At(2020, 3, 1), 5, At(2100, 3, 1), 0, QString()},
        {"yearly in 2019 keeps its year", S60, 3, At(2019, 3, 1, 10, 30), At(2019, 3, 1), 2, At(2019, 3, 1),
         At(2019, 3, 1), QString()},
        {"29 February 2020", S60, 3, At(2020, 2, 29, 8), At(2020, 2, 29), 2, At(2100, 2, 28), At(2100, 2, 28),
         QString()},
        {"appointment", S60, 0, At(2024, 3, 1, 9), At(2024, 3, 1, 11), 0, At(2024, 3, 1, 9), At(2024, 3, 1, 11),
         QStringLiteral("place 2")},
        {"event keeps no end of its own", S60, 1, At(2024, 3, 1, 9), At(2024, 3, 4, 11), 0, At(2024, 3, 1, 9),
         At(2024, 3, 1, 10), QStringLiteral("place 3")},
        {"kind 5 keeps its end", S60, 5, At(2024, 3, 1), At(2024, 3, 4), 1, At(2024, 3, 1), At(2024, 3, 4),
         QString()},
        {"kind 4 on UIQ", UIQ3, 4, At(2024, 3, 1, 9), At(2024, 3, 1, 11), 3, At(2024, 3, 1, 9), At(2024, 3, 1, 9),
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        auto calendar = MakeCalendar(c.Phone.Model);
        // The event is written and read back before it is converted, so the conversion gets what
        // the reader really delivers and not the event built by hand.
        auto entry = CalendarFileEventToEntry(
            [&] {
                TCalendarFileWriter writer;
                writer.Record(Event(c.Kind, QStringLiteral("x"), c.Start, c.End), 0);
                QByteArray bytes = writer.Bytes().mid(20);
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                TZDL2Event read;
                EXPECT_TRUE(ReadCalendarFileEvent(&buffer, true, read, false));
                return read;
            }(),
            calendar.get());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetEntryKind(), c.EntryKind);
        EXPECT_EQ(Show(entry->GetStartDate()), Show(c.WantStart));
        // Only kinds 0 and 5 carry an end of their own.
        if (c.Kind == 0 || c.Kind == 5) {
            EXPECT_EQ(Show(entry->GetEndDate()), Show(c.WantEnd));
        }
        EXPECT_EQ(entry->Location, c.Location);
    }
    // Kinds beyond the known ones, 6 and 200 here, become 7 whichever way the flag is set. Kind 5
    // with the flag set stays 5, while the S60 row in the table turns it into 1.
    EXPECT_EQ(CalendarFileKindToEntryKind(6, false), 7);
    EXPECT_EQ(CalendarFileKindToEntryKind(200, true), 7);
    EXPECT_EQ(CalendarFileKindToEntryKind(5, true), 5);
}

TEST(CalendarFile, AnAlarmKeepsItsDistanceFromTheStart)
{
    TCalendarFileWriter writer;
    writer.Header(1);
    TZDL2Event event = Event(0, QStringLiteral("With alarm"), At(2024, 3, 1, 9, 0, 30), At(2024, 3, 1, 10));
    event.HasAlarm = 1;
    // The offset is in days, counted back from the start. 09:00:30 less 15:20 is 08:45:10,
    // expected as 08:45. Dropping the start's seconds first would give 08:44:40, and cutting that
    // to the minute would be one minute off.
    event.AlarmOffset = 15.0 / 1440 + 20.0 / 86400; // 15 minutes, 20 seconds
    writer.Record(event, 0);
    for (const Family &phone : {S60, S60Third}) {
        SCOPED_TRACE(phone.Name);
        auto calendar = MakeCalendar(phone.Model);
        ASSERT_TRUE(Load(*calendar, writer.Bytes()));
        ASSERT_EQ(calendar->GetCount(), 1);
        T7650CalendarBasicEntry *entry = calendar->GetEntry(0);
        EXPECT_TRUE(entry->GetHasAlarm());
        EXPECT_EQ(Show(entry->GetStartDate()), Show(At(2024, 3, 1, 9)));
        EXPECT_EQ(Show(entry->GetAlarmDateTime()), Show(At(2024, 3, 1, 8, 45)));
        EXPECT_EQ(entry->Location, QStringLiteral("place 2"));
    }
}

// A count or a length the data does not reach is a cut file: an error,
// and the calendar keeps what it held.
TEST(CalendarFile, CountsAndLengthsTheDataDoesNotReachAreErrors)
{
    // A count of a million over two records: refused at once.
    TCalendarFileWriter many;
    many.Header(1000000);
    many.Record(Event(0, QStringLiteral("One"), At(2024, 3, 1, 9)), 0);
    many.Record(Event(0, QStringLiteral("Two"), At(2024, 3, 2, 9)), 0);

    // A text longer than the file.
    TCalendarFileWriter longText;
    // Three records are promised, but one whole record and the beginning of a second are supplied.
    longText.Header(3);
    longText.Record(Event(0, QStringLiteral("Kept"), At(2024, 4, 1, 9)), 0);
    QByteArray longBytes = longText.Bytes();
    // The kind byte of the second record; the next four bytes are the length of its first text,
    // lowest byte first.
    longBytes.append('\0');
    longBytes.append(QByteArray("\xff\xff\xff\x7f", 4)); // 2^31-1 characters
    longBytes.append("abcd");

    // A nested count of two billion.
    TCalendarFileWriter nested;
    nested.Header(2);
    nested.Record(Event(0, QStringLiteral("Top"), At(2024, 5, 1, 9)), 2000000000);
    // One whole nested record follows, so the data runs out while the second of the two billion is
    // being looked for.
    nested.Record(Event(0, QStringLiteral("Inner"), At(2024, 5, 2, 9)));

    TCalendarFileWriter two;
    two.Header(2);
    two.Record(Event(0, QStringLiteral("One"), At(2024, 3, 1, 9)), 0);
    two.Record(Event(0, QStringLiteral("Two"), At(2024, 3, 2, 9)), 0);
    const QByteArray whole = two.Bytes();

    QList<QPair<QString, QByteArray>> cases{{QStringLiteral("count past the data"), many.Bytes()},
                                            {QStringLiteral("text past the data"), longBytes},
                                            {QStringLiteral("nested count past the data"), nested.Bytes()}};
    // Cut at every byte after the header.
    for (qsizetype size = kCalendarFileHeaderSize; size < whole.size(); ++size)
        cases.append({QStringLiteral("cut at %1").arg(size), whole.left(size)});
    for (const auto &[name, bytes] : std::as_const(cases)) {
        SCOPED_TRACE(name.toStdString());
        auto calendar = MakeCalendar(S60.Model);
        // An entry already in the calendar shows whether a failed import touches it.
        auto kept = calendar->CreateEntryByKind(0);
        kept->SetText(QStringLiteral("kept"));
        calendar->AddEntry(std::move(kept));
        EXPECT_FALSE(Load(*calendar, bytes));
        // Records read whole before the cut must not get in either: in the long text case "Kept"
        // is complete, yet the calendar still holds its one old entry.
        ASSERT_EQ(calendar->GetCount(), 1);
        EXPECT_EQ(calendar->GetEntry(0)->GetText(), QStringLiteral("kept"));

        QBuffer buffer;
        buffer.setData(bytes);
        QList<TZDL2Event> events;
        QString why;
        // The same bytes one level down: the list stays empty as well, with no partial result, and
        // the reason names the cut.
        EXPECT_FALSE(ReadCalendarFileEvents(buffer, events, &why));
        EXPECT_TRUE(events.isEmpty());
        EXPECT_TRUE(why.contains(QStringLiteral("cut short"))) << why.toStdString();
    }
    auto calendar = MakeCalendar(S60.Model);
    // The uncut bytes load, so the failures above come from the cutting and not from the records.
    EXPECT_TRUE(Load(*calendar, whole));
    EXPECT_EQ(calendar->GetCount(), 2);
}

TEST(CalendarFile, ForeignFilesImportNothing)
{
    struct Case
    {
        const char *Name;
        QByteArray Bytes;
    };
    // The layout is that of version 2 and the magic has the usual 20 bytes, so the version in the
    // text is the sole reason to refuse it.
    TCalendarFileWriter version3(2, "Kestar Calendar. v3.");
    version3.Header(1);
    version3.Record(Event(0, QStringLiteral("x"), At(2024, 1, 1)), 0);
    TCalendarFileWriter none;
    none.Header(0);
    // The record behind a count of 0 must be ignored, and a load that brings in nothing counts as
    // a failure.
    none.Record(Event(0, QStringLiteral("x"), At(2024, 1, 1)), 0);
    TCalendarFileWriter negative;
    negative.Header(-1);
    const Case cases[] = {
        {"version 3", version3.Bytes()},
        {"count 0", none.Bytes()},
        {"negative count", negative.Bytes()},
        {"only the magic", QByteArray(kCalendarFileMagicV2)},
        {"empty", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        auto calendar = MakeCalendar(S60.Model);
        EXPECT_FALSE(Load(*calendar, c.Bytes));
        EXPECT_EQ(calendar->GetCount(), 0);
        EXPECT_TRUE(calendar->ControlsEnabled());
    }
    auto calendar = MakeCalendar(S60.Model);
    EXPECT_FALSE(calendar->LoadCalendarFile(QStringLiteral("/nonexistent/x.qcf")));

    // By name, the same as from a device.
    QTemporaryDir dir;
    TCalendarFileWriter good;
    good.Header(1);
    good.Record(Event(0, QStringLiteral("From file"), At(2024, 1, 1, 9)), 0);
    QFile file(dir.filePath(QStringLiteral("old.qcf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(good.Bytes());
    // Closing flushes the buffered bytes, so the merge below finds the whole file on disk.
    file.close();
    EXPECT_TRUE(calendar->MergeCalendarFile(file.fileName()));
    EXPECT_EQ(calendar->GetCount(), 1);
}

} // namespace

// A calendar file the user picks is opened without waiting on what is no
// file: the read comes back at once and says so.
TEST(CalendarFile, WhatIsNoFileIsRefusedAtOnceWithAWord)
{
    // The helper wants a function from a path to a message: an empty string says the read
    // succeeded, anything else is the reason it was refused.
    ExpectNoFileRefusedAtOnce(
        [](const QString &path) {
            QList<TZDL2Event> events;
            QString why;
            return ReadCalendarFileEvents(path, events, &why) ? QString() : why;
        },
        QStringLiteral("calendar.zdl"));
}
