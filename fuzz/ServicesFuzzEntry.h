#pragma once
// The services' cache files and the files they import, over arbitrary bytes;
// the first byte chooses the reader:
//   0-4  calendar records of the entry types 1 to 5, one a line, as the
//        cache files hold them
//   5    the to-do lists ("Calendar0.dat")
//   6    an older calendar file (".qcf")
//   7    an iCalendar file of the desktop calendar folder, and its mapping
//   8    "Messages.dat"
//   9    "Apps.dat"
//   10   a Java application's manifest, its archive and an information file
//   11   "Callslog.dat"
//   12   "Profiles.dat"
//   13   "Specials.dat"
// Whatever a reader makes of the bytes is written again, and what was
// written reads back into the same (the second writing equals the first).

#include "FuzzInput.h"
#include "link/phone/DirList.h"
#include "platform/calendar/DesktopCalendarMapping.h"
#include "platform/calendar/DesktopICalendar.h"
#include "services/applications/AppsFile.h"
#include "services/applications/AppsList.h"
#include "services/applications/JadParams.h"
#include "services/applications/n7650App.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/log/n7650log.h"
#include "services/messages/phone/n7650msg.h"
#include "services/profiles/SymbianProfileTypes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QRegularExpression>

#include <memory>

namespace ServicesFuzz {

using FuzzInput::NeedApplication;
using FuzzInput::Written;

// A calendar as a UIQ 3 phone keeps it.
inline std::unique_ptr<TSymbianCalendar> MakeCalendar()
{
    auto calendar = std::make_unique<TSymbianCalendar>();
    calendar->ModelNumber = 11;
    calendar->UpdateModelFlags();
    return calendar;
}

// An entry's record, but for the alarm times of an entry without an alarm
// (a reading gives those the time of reading, as a new entry has them) or
// of one whose start or alarm offset is no date at all (billions of days,
// which 15 digits do not hold to the minute).
inline QByteArray ComparableRecord(T7650CalendarBasicEntry &entry)
{
    QByteArray record = entry.SaveToString();
    if (record.contains("HasAlarm=0") || !IsDateValue(entry.AlarmTime) || !IsDateValue(entry.GetStartDate())) {
        static const QRegularExpression alarmTimes(QStringLiteral("Alarm(DateTime|Time)=[^,]*"));
        record = QString::fromLatin1(record).remove(alarmTimes).toLatin1();
    }
    return record;
}

inline QByteArrayList ComparableRecords(TSymbianCalendar &calendar)
{
    QByteArrayList records;
    for (int i = 0; i < calendar.GetCount(); ++i)
        records.append(ComparableRecord(*calendar.GetEntry(i)));
    return records;
}

inline void CalendarRecords(int type, const QByteArray &bytes)
{
    auto calendar = MakeCalendar();
    for (const QByteArray &line : bytes.split('\n')) {
        auto entry = calendar->CreateEntryByType(type);
        entry->SetAsString(line);
        calendar->AddEntry(std::move(entry));
    }
    // A record that lacks fields takes their defaults, some of them from the
    // time of reading; once written whole, the records read back the same.
    const QByteArray written = Written([&](QIODevice &d) { return calendar->SaveToDevice(d, {type}); });
    auto loaded = MakeCalendar();
    ZANDREL_FUZZ_CHECK(loaded->LoadFromFileAsStored(FuzzInput::ScratchFile(QStringLiteral("Calendar.dat"), written),
                                                    {type}));
    // Entries the duplicate search let in one by one may meet as duplicates
    // when the file is read: never more entries than were written.
    ZANDREL_FUZZ_CHECK(loaded->GetCount() <= calendar->GetCount());
    const QByteArray again = Written([&](QIODevice &d) { return loaded->SaveToDevice(d, {type}); });
    auto reloaded = MakeCalendar();
    ZANDREL_FUZZ_CHECK(
        reloaded->LoadFromFileAsStored(FuzzInput::ScratchFile(QStringLiteral("Calendar.dat"), again), {type}));
    ZANDREL_FUZZ_CHECK(ComparableRecords(*reloaded) == ComparableRecords(*loaded));
}

inline void TodoLists(const QByteArray &bytes)
{
    auto calendar = MakeCalendar();
    calendar->LoadTodoLists(FuzzInput::ScratchFile(QStringLiteral("Calendar0.dat"), bytes));
    const QByteArray written = Written([&](QIODevice &d) { return calendar->SaveTodoListsToDevice(d); });
    auto loaded = MakeCalendar();
    ZANDREL_FUZZ_CHECK(loaded->LoadTodoLists(FuzzInput::ScratchFile(QStringLiteral("Calendar0.dat"), written)));
    ZANDREL_FUZZ_CHECK(loaded->GetTodoListCount() == calendar->GetTodoListCount());
    ZANDREL_FUZZ_CHECK(Written([&](QIODevice &d) { return loaded->SaveTodoListsToDevice(d); }) == written);
}

inline void CalendarFile(const QByteArray &bytes)
{
    auto calendar = MakeCalendar();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool loaded = calendar->LoadCalendarFile(buffer);
    // Every event takes bytes of the file, and a file that does not read
    // whole adds none.
    ZANDREL_FUZZ_CHECK(calendar->GetCount() <= bytes.size());
    ZANDREL_FUZZ_CHECK(loaded || calendar->GetCount() == 0);
}

// The mapping of a desktop calendar item, without the folder it is kept in.
class TItemOfBytes : public Zandrel::TMappedCalendarItem
{
public:
    using TMappedCalendarItem::TMappedCalendarItem;
    bool Save() override { return false; }
    bool Move(IDesktopCalendarFolder &) override { return false; }
    QString ErrorString() const override { return QString(); }
};

inline void ICalendarFile(const QByteArray &bytes)
{
    std::unique_ptr<Zandrel::TICalendar> parsed = Zandrel::TICalendar::Parse(bytes);
    if (!parsed)
        return;
    const QByteArray written = parsed->ToBytes();
    std::unique_ptr<Zandrel::TICalendar> again = Zandrel::TICalendar::Parse(written);
    ZANDREL_FUZZ_CHECK(again != nullptr);
    ZANDREL_FUZZ_CHECK(again->ToBytes() == written);

    // The mapping reads every value, and a pattern it gives maps to a rule.
    TItemOfBytes item(std::move(again));
    (void)item.Subject();
    (void)item.Body();
    (void)item.Location();
    (void)item.Start();
    (void)item.End();
    (void)item.AllDayEvent();
    (void)item.ReminderSet();
    (void)item.ReminderMinutesBeforeStart();
    (void)item.Categories();
    (void)item.Complete();
    (void)item.Importance();
    (void)item.DueDate();
    (void)item.StartDate();
    (void)item.ReminderTime();
    if (item.IsRecurring())
        (void)Zandrel::RuleFromPattern(item.GetRecurrencePattern());
}

inline QByteArray MessagesRoundTrip(const QByteArray &bytes, bool *loaded)
{
    T7650Messages messages;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    *loaded = messages.LoadFromDevice(buffer);
    return Written([&](QIODevice &d) { return messages.SaveToDevice(d); });
}

// What a file read so is written as reads back without a damaged line; once
// written and read again it stays the same. (The first writing may differ:
// the reading leaves out what it cannot place and makes the standard folders
// the file lacks.)
inline void MessagesFile(const QByteArray &bytes)
{
    NeedApplication();
    bool loaded = false;
    const QByteArray first = MessagesRoundTrip(bytes, &loaded);
    const QByteArray second = MessagesRoundTrip(first, &loaded);
    ZANDREL_FUZZ_CHECK(loaded);
    ZANDREL_FUZZ_CHECK(MessagesRoundTrip(second, &loaded) == second);
}

inline void AppsFile(const QByteArray &bytes)
{
    TApplicationsList list;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QByteArray spare;
    if (ReadAppsFile(buffer, list, &spare) == TAppsFileRead::ForeignTag)
        return;
    // Every record takes bytes of the file.
    ZANDREL_FUZZ_CHECK(list.Count() <= bytes.size());
    const QByteArray written = Written([&](QIODevice &d) { return WriteAppsFile(d, list, spare); });
    TApplicationsList loaded;
    QBuffer again;
    again.setData(written);
    again.open(QIODevice::ReadOnly);
    QByteArray spareAgain;
    ZANDREL_FUZZ_CHECK(ReadAppsFile(again, loaded, &spareAgain) == TAppsFileRead::Read);
    ZANDREL_FUZZ_CHECK(Written([&](QIODevice &d) { return WriteAppsFile(d, loaded, spareAgain); }) == written);
}

inline void JavaApplication(const QByteArray &bytes)
{
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const tJadParam &param : ParseJadParams(lines)) {
        ZANDREL_FUZZ_CHECK(!param.Name.contains(QLatin1Char(':')));
        (void)GetCommaItem(param.Value, 1);
        (void)GetCommaItem(param.Value, -1);
    }
    TOneApplication fromArchive;
    ReadMidletIcon(FuzzInput::ScratchFile(QStringLiteral("Game.jar"), bytes), fromArchive);
    // No icon beyond a BMP of the largest side an icon may claim.
    constexpr qsizetype largestIcon = qsizetype(4096) * 4096 * 4 + 1024;
    ZANDREL_FUZZ_CHECK(fromArchive.Icon.size() <= largestIcon);
    TOneApplication fromInformation;
    ReadAifIcon(FuzzInput::ScratchFile(QStringLiteral("Game.aif"), bytes), fromInformation);
}

inline void CallsLog(const QByteArray &bytes)
{
    NeedApplication();
    T7650Log log;
    log.LoadFromBytes(bytes);
    const QByteArray written = log.SaveToBytes();
    T7650Log loaded;
    loaded.LoadFromBytes(written);
    ZANDREL_FUZZ_CHECK(!loaded.LoadError);
    ZANDREL_FUZZ_CHECK(loaded.GetCount() == log.GetCount());
    ZANDREL_FUZZ_CHECK(loaded.SaveToBytes() == written);
}

inline void Profiles(const QByteArray &bytes)
{
    TNokiaProfiles profiles;
    profiles.LoadFromBytes(bytes, true);
    const QByteArray written = profiles.SaveToBytes();
    TNokiaProfiles loaded;
    loaded.LoadFromBytes(written, true);
    ZANDREL_FUZZ_CHECK(loaded.SaveToBytes() == written);
}

inline void SpecialFolders(const QByteArray &bytes)
{
    TSpecialDirectoryList list;
    list.LoadFromFile(FuzzInput::ScratchFile(QStringLiteral("Specials.dat"), bytes));
    const QString path = FuzzInput::ScratchFolder() + QStringLiteral("/Specials-written.dat");
    ZANDREL_FUZZ_CHECK(list.SaveToFile(path));
    TSpecialDirectoryList loaded;
    ZANDREL_FUZZ_CHECK(loaded.LoadFromFile(path));
    ZANDREL_FUZZ_CHECK(loaded.Count() == list.Count());
    for (int i = 0; i < list.Count(); ++i)
        ZANDREL_FUZZ_CHECK(loaded.At(i).Path == list.At(i).Path);
}

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = FuzzInput::Bytes(data + 1, size - 1);
    const int reader = data[0] % 14;
    switch (reader) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        CalendarRecords(reader + 1, bytes);
        break;
    case 5:
        TodoLists(bytes);
        break;
    case 6:
        CalendarFile(bytes);
        break;
    case 7:
        ICalendarFile(bytes);
        break;
    case 8:
        MessagesFile(bytes);
        break;
    case 9:
        AppsFile(bytes);
        break;
    case 10:
        JavaApplication(bytes);
        break;
    case 11:
        CallsLog(bytes);
        break;
    case 12:
        Profiles(bytes);
        break;
    default:
        SpecialFolders(bytes);
        break;
    }
    return 0;
}

} // namespace ServicesFuzz
