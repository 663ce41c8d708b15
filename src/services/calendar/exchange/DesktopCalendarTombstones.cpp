// The tombstones of desktop items whose entry left the calendar, and their
// line in the phone's cache files: the Base64 of the comma text of one
// record per item, as a type's entries are kept.

#include "services/calendar/exchange/DesktopCalendarTombstones.h"

#include "link/core/Base64.h"
#include "link/core/Converters.h"
#include "link/core/RecordText.h"
#include "services/calendar/model/CalendarEntry.h"

#include <algorithm>

bool TDesktopTombstones::Bury(T7650CalendarBasicEntry &entry)
{
    // Only an item the two sides agreed on can be known again unchanged.
    if (entry.DesktopUid.isEmpty() || entry.DesktopItemDigest.isEmpty())
        return false;
    ByUid.insert(entry.DesktopUid,
                 {entry.GetEntryType(), entry.DesktopUid, entry.DesktopItemDigest, entry.GetText()});
    return true;
}

const TDesktopTombstone *TDesktopTombstones::Find(const QString &uid) const
{
    const auto found = ByUid.constFind(uid);
    return found == ByUid.cend() ? nullptr : &*found;
}

void TDesktopTombstones::Forget(const QString &uid)
{
    ByUid.remove(uid);
}

void TDesktopTombstones::ForgetAllBut(const QSet<QString> &held, bool toDos)
{
    // EntryType 2 is the to-do on every family.
    ByUid.removeIf([&held, toDos](const auto &it) {
        return (it.value().EntryType == 2) == toDos && !held.contains(it.key());
    });
}

QByteArray TDesktopTombstones::LineOf(int entryType) const
{
    QByteArrayList records;
    for (const TDesktopTombstone &tombstone : ByUid) {
        if (tombstone.EntryType != entryType)
            continue;
        TRecordText record;
        record.AddHex("DesktopUid", tombstone.Uid);
        record.Add("DesktopItemDigest", tombstone.ItemDigest);
        record.AddHex("Text", tombstone.Name);
        records.append(record.CommaText());
    }
    if (records.isEmpty())
        return {};
    // The same order at every save: an unchanged cache writes the same bytes.
    std::sort(records.begin(), records.end());
    return QByteArray(LineName) + '=' + Base64Encode(JoinCommaText(records));
}

void TDesktopTombstones::ReadLines(const QByteArrayList &lines, int entryType)
{
    ByUid.removeIf([entryType](const auto &it) { return it.value().EntryType == entryType; });
    const QByteArrayView name(LineName);
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || QByteArrayView(line).first(eq).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &text : SplitCommaText(Base64Decode(QByteArrayView(line).sliced(eq + 1)))) {
            const TRecordText record = TRecordText::FromCommaText(text);
            TDesktopTombstone tombstone{entryType, HexToWideStr(record.ValueView("DesktopUid")),
                                        record.Value("DesktopItemDigest"), HexToWideStr(record.ValueView("Text"))};
            if (!tombstone.Uid.isEmpty() && !tombstone.ItemDigest.isEmpty())
                ByUid.insert(tombstone.Uid, tombstone);
        }
        return;
    }
}
