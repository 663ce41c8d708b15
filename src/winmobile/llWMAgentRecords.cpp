/*
 * Converts the request and answer structs to and from the byte layouts shared with the device.
 * Writing starts from a zero-filled record and puts each field at a fixed offset; reading first
 * brings the bytes to the full record size, so the same offsets stay in range even for a short or
 * empty answer. Both directions repeat the offsets by hand, so a change to one must be made in the
 * other. The general information stands apart: it is one text of free length, taken apart at its
 * separators.
 */
#include "winmobile/llWMAgentRecords.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// The sizes must cover the offsets used below: here the last number sits at 1044 and ends at 1048.
// Some records are longer than their fields, and the remainder stays zero.
constexpr qsizetype PictureRequestSize = 1048;
constexpr qsizetype ItemRequestSize = 1036;
constexpr qsizetype ContactDataSize = 24;
constexpr qsizetype ContactStringsSize = 20700;
constexpr qsizetype ContactIdListSize = 4008;
constexpr qsizetype SpeedDialRecordSize = 2088;
constexpr qsizetype SpeedDialDeleteListSize = 400;

// A record of `size` bytes holding the start of `bytes`, zero after it.
QByteArray RecordOf(const QByteArray &bytes, qsizetype size)
{
    // left() returns the whole array when it is shorter than asked, so 10 bytes for a size of 24
    // gain 14 zeros, and 30 bytes lose 6.
    QByteArray record = bytes.left(size);
    record.append(size - record.size(), '\0');
    return record;
}

// Checks no bounds: offset + 4 must lie within the record. The byte order is fixed whatever the
// host's is.
void PutNumber(QByteArray &record, qsizetype offset, std::uint32_t value)
{
    qToLittleEndian(value, record.data() + offset);
}

std::uint32_t NumberAt(const QByteArray &record, qsizetype offset)
{
    return qFromLittleEndian<std::uint32_t>(record.constData() + offset);
}

// Writes `text` into [begin, end) with its terminating zero inside, cut to
// fit (never between the halves of a surrogate pair); the characters written.
qsizetype PutRecordText(QByteArray &record, qsizetype begin, qsizetype end, const QString &text)
{
    // Counts UTF-16 units and keeps one for the zero: the place from 2 to 1036 has 1034 bytes, or
    // 517 units, so at most 516 characters go in.
    qsizetype count = std::min<qsizetype>(text.size(), (end - begin) / 2 - 1);
    if (count > 0 && count < text.size() && text.at(count - 1).isHighSurrogate())
        --count;
    // The terminating zero is not written here; it is there because callers pass a freshly
    // zero-filled record.
    for (qsizetype i = 0; i < count; ++i)
        qToLittleEndian<std::uint16_t>(text.at(i).unicode(), record.data() + begin + 2 * i);
    return count;
}

// The text in [begin, end) up to its first zero.
QString RecordTextAt(const QByteArray &record, qsizetype begin, qsizetype end)
{
    QString text;
    // Stops at the end of the place when there is no zero, and never reads half a unit: 5 bytes
    // give at most 2 characters.
    for (qsizetype at = begin; at + 2 <= end; at += 2) {
        const auto unit = qFromLittleEndian<std::uint16_t>(record.constData() + at);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// Listed in the order of CEContactStrings::Slot and strictly rising, since a slot ends where the
// next begins. The first starts at 4, behind the object id.
constexpr std::uint32_t StringSlotOffsets[] = {
    4,     204,   1004,  1404,  2004,  2204,  2404,  2804,  3004,  3804,  4204,  4404,  4604,  5204,
    7852,  8252,  8852,  9252,  9652,  10052, 10452, 10852, 11252, 11652, 12052, 12452, 12852, 13252,
    13652, 14052, 14452, 14852, 15252, 15652, 16052, 16452, 16652, 17452, 19500, 19900, 20300};
// Catches a slot added without its offset, but not two offsets in the wrong order.
static_assert(std::size(StringSlotOffsets) == CEContactStrings::SlotCount);

// The last slot has no successor and runs to the record's end: 20300 to 20700, or 400 bytes.
std::uint32_t StringSlotEnd(CEContactStrings::Slot slot)
{
    return slot + 1 < CEContactStrings::SlotCount ? StringSlotOffsets[slot + 1] : std::uint32_t(ContactStringsSize);
}

} // namespace

qsizetype CERecordSize(int kind)
{
    switch (kind) {
    case CERecordKind::GeneralInfo:
    case CERecordKind::NoInput:
        return 0;
    case CERecordKind::PictureRequest: return PictureRequestSize;
    case CERecordKind::ItemRequest: return ItemRequestSize;
    case CERecordKind::ContactData: return ContactDataSize;
    case CERecordKind::ContactStrings: return ContactStringsSize;
    case CERecordKind::ContactIdList: return ContactIdListSize;
    case CERecordKind::SpeedDialRecord: return SpeedDialRecordSize;
    case CERecordKind::SpeedDialDeleteList: return SpeedDialDeleteListSize;
    // Negative, so that Invoke can tell an unknown kind from the two whose size is really 0.
    default: return -1;
    }
}

QByteArray CEItemRequest::ToBytes() const
{
    QByteArray record(ItemRequestSize, '\0');
    // Bytes 1 to 3 stay zero, as the numbers begin at 4.
    record[0] = char(ItemKind);
    PutNumber(record, 4, ItemNumber);
    PutNumber(record, 8, ObjectId);
    return record;
}

CEItemRequest CEItemRequest::FromBytes(const QByteArray &bytes)
{
    const QByteArray record = RecordOf(bytes, ItemRequestSize);
    return CEItemRequest{std::uint8_t(record[0]), NumberAt(record, 4), NumberAt(record, 8)};
}

QByteArray CEContactData::ToBytes() const
{
    QByteArray record(ContactDataSize, '\0');
    // Written with the width of TDateTime but read back as a double, so the two must remain the
    // same type.
    qToLittleEndian(Birthday, record.data() + 8);
    // The cast keeps the bit pattern, so a negative value survives the round trip: -1 goes out as
    // 0xFFFFFFFF and reads as -1.
    PutNumber(record, 20, std::uint32_t(Contact));
    return record;
}

CEContactData CEContactData::FromBytes(const QByteArray &bytes)
{
    const QByteArray record = RecordOf(bytes, ContactDataSize);
    return CEContactData{qFromLittleEndian<double>(record.constData() + 8), std::int32_t(NumberAt(record, 20))};
}

QByteArray CEPictureRequest::ToBytes() const
{
    QByteArray record(PictureRequestSize, '\0');
    // The stored length is that of the text after cutting: a path of 600 characters is recorded as
    // 516, or 515 if the cut would split a surrogate pair.
    PutNumber(record, 1036, std::uint32_t(PutRecordText(record, 2, 1036, Path)));
    // True is all bits set. Reading accepts exactly that value, so a 1 in this place counts as
    // false.
    PutNumber(record, 1040, Remove ? 0xFFFFFFFFu : 0);
    PutNumber(record, 1044, ObjectId);
    return record;
}

CEPictureRequest CEPictureRequest::FromBytes(const QByteArray &bytes)
{
    const QByteArray record = RecordOf(bytes, PictureRequestSize);
    return CEPictureRequest{RecordTextAt(record, 2, 1036), NumberAt(record, 1040) == 0xFFFFFFFFu,
                            NumberAt(record, 1044)};
}

QByteArray CEContactIdList::ToBytes() const
{
    QByteArray record(ContactIdListSize, '\0');
    // Ids past the first 1000 are dropped without notice; they would otherwise run into First at
    // 4000.
    for (qsizetype i = 0; i < std::min<qsizetype>(Ids.size(), MaxIds); ++i)
        PutNumber(record, 4 * i, Ids[i]);
    PutNumber(record, 4000, First);
    PutNumber(record, 4004, Last);
    return record;
}

CEContactIdList CEContactIdList::FromBytes(const QByteArray &bytes)
{
    const QByteArray record = RecordOf(bytes, ContactIdListSize);
    CEContactIdList list;
    list.Ids.reserve(MaxIds);
    // Always appends 1000 entries, unused ones as 0. A list written with 3 ids reads back with
    // 1000, so the used ones cannot be told by the list's size.
    for (int i = 0; i < MaxIds; ++i)
        list.Ids.append(NumberAt(record, 4 * i));
    list.First = NumberAt(record, 4000);
    list.Last = NumberAt(record, 4004);
    return list;
}

QByteArray CESpeedDialRecord::ToBytes() const
{
    QByteArray record(SpeedDialRecordSize, '\0');
    record[0] = char(Position);
    // Name has 1024 bytes and holds 511 characters; Number has 1026 and holds 512. Their lengths
    // follow as separate numbers.
    PutNumber(record, 2052, std::uint32_t(PutRecordText(record, 2, 1026, Name)));
    PutNumber(record, 2056, std::uint32_t(PutRecordText(record, 1026, 2052, Number)));
    return record;
}

CESpeedDialRecord CESpeedDialRecord::FromBytes(const QByteArray &bytes)
{
    const QByteArray record = RecordOf(bytes, SpeedDialRecordSize);
    // The stored lengths are not consulted; each text ends at its first zero or at the end of its
    // place.
    return CESpeedDialRecord{std::uint8_t(record[0]), RecordTextAt(record, 2, 1026),
                             RecordTextAt(record, 1026, 2052)};
}

QByteArray CESpeedDialDeleteList::ToBytes() const
{
    QByteArray record(SpeedDialDeleteListSize, '\0');
    // The index is the place: Delete[2] fills bytes 8 to 11, and the 100 entries fill the 400
    // bytes exactly.
    for (std::size_t k = 0; k < Delete.size(); ++k)
        PutNumber(record, 4 * qsizetype(k), Delete[k] ? 0xFFFFFFFFu : 0);
    return record;
}

CESpeedDialDeleteList CESpeedDialDeleteList::FromBytes(const QByteArray &bytes)
{
    const QByteArray record = RecordOf(bytes, SpeedDialDeleteListSize);
    CESpeedDialDeleteList list;
    for (std::size_t k = 0; k < list.Delete.size(); ++k)
        list.Delete[k] = NumberAt(record, 4 * qsizetype(k)) == 0xFFFFFFFFu;
    return list;
}

std::uint32_t CEContactStrings::Offset(Slot slot)
{
    return StringSlotOffsets[slot];
}

qsizetype CEContactStrings::Capacity(Slot slot)
{
    // The first slot spans 4 to 204, so 200 bytes make 100 units, or 99 characters and the zero.
    return (StringSlotEnd(slot) - StringSlotOffsets[slot]) / 2 - 1;
}

QString CEContactStrings::CompanyRead() const
{
    return Texts[ReadCompany].isEmpty() ? Texts[Company] : Texts[ReadCompany];
}

QString CEContactStrings::FirstNameRead() const
{
    return Texts[ReadFirstName].isEmpty() ? Texts[FirstName] : Texts[ReadFirstName];
}

QString CEContactStrings::LastNameRead() const
{
    return Texts[ReadLastName].isEmpty() ? Texts[LastName] : Texts[ReadLastName];
}

QByteArray CEContactStrings::ToBytes() const
{
    QByteArray record(ContactStringsSize, '\0');
    PutNumber(record, 0, ObjectId);
    for (int slot = 0; slot < SlotCount; ++slot)
        PutRecordText(record, StringSlotOffsets[slot], StringSlotEnd(Slot(slot)), Texts[slot]);
    return record;
}

CEContactStrings CEContactStrings::FromBytes(const QByteArray &bytes)
{
    const QByteArray record = RecordOf(bytes, ContactStringsSize);
    CEContactStrings strings;
    strings.ObjectId = NumberAt(record, 0);
    for (int slot = 0; slot < SlotCount; ++slot)
        strings.Texts[slot] = RecordTextAt(record, StringSlotOffsets[slot], StringSlotEnd(Slot(slot)));
    return strings;
}

// Takes the text by value because each step eats its beginning.
TCEGeneralInfo TCEGeneralInfo::Split(QString text)
{
    static const QString separator = QStringLiteral(" - ");
    TCEGeneralInfo info;
    // The order of the pointers is the order of the parts in the text; Part5 takes what is left,
    // further separators included.
    for (QString *part : {&info.Part1, &info.Model, &info.SoftwareVersion, &info.Identity}) {
        const qsizetype at = text.indexOf(separator);
        if (at >= 0) {
            *part = text.left(at);
            text.remove(0, at + separator.size());
        } else {
            // A missing separator leaves the part empty and costs two characters: "A - HELLO!!"
            // gives Part1 "A", then loses six characters over three steps, and Part5 is "!".
            text.remove(0, 2);
        }
    }
    info.Part5 = text;
    return info;
}

QString TCEGeneralInfo::TextOf(const QByteArray &answer)
{
    // The answer is not padded to a fixed size, so its own length is the limit when it carries no
    // zero.
    return RecordTextAt(answer, 0, answer.size());
}
