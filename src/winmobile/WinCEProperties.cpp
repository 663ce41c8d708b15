/*
 * Turns a device record into typed values and back, using one fixed byte buffer in two modes told
 * apart by built_. After SetRead or Assign the getters copy a value out through Value, and
 * ValueBytes follows its offset within filled_. The first value added switches to building: Append
 * wipes what was read, and texts and blocks go to Allocations with their index kept in the offset
 * field. WriteBlock then swaps those indexes for byte offsets in one block.
 */
#include "winmobile/WinCEProperties.h"

#include "platform/AnsiCodec.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 MSecsFrom1601To1970 = 11644473600000;
constexpr qsizetype Block28Size = 28;

// The bytes of a block value from its start, `size` of them, padded with
// zeros when the block is shorter.
QByteArray Leading(const QByteArray &bytes, qsizetype size)
{
    // left() returns the whole array when it is shorter, so the count of zeros appended is never
    // negative: 3 bytes asked for as 4 gain one zero, and 30 asked for as 28 lose their last two.
    QByteArray leading = bytes.left(size);
    leading.append(size - leading.size(), '\0');
    return leading;
}

} // namespace

void TCEPropertyBuffer::Clear()
{
    bytes_.fill(0);
    count_ = 0;
    filled_ = 0;
    built_ = false;
    Allocations.clear();
}

void TCEPropertyBuffer::SetRead(std::uint32_t count, std::uint32_t filled)
{
    Allocations.clear();
    built_ = false;
    // Both numbers come from the device: a filled of 5000 becomes 4096, and count is cut to the
    // whole values that fit in those bytes. Value checks only against count_, so this bound is
    // what keeps it inside the filled part.
    filled_ = std::min(filled, Size);
    count_ = std::min(count, filled_ / std::uint32_t(sizeof(RapiPropVal)));
}

void TCEPropertyBuffer::Assign(const QByteArray &bytes, std::uint32_t count)
{
    Clear();
    const auto size = std::min<qsizetype>(bytes.size(), Size);
    std::memcpy(bytes_.data(), bytes.constData(), size);
    SetRead(count, std::uint32_t(size));
}

int TCEPropertyBuffer::IndexOf(std::uint16_t idNumber) const
{
    for (std::uint32_t i = 0; i < count_; ++i) {
        // A PropId carries the id number in its upper 16 bits and the type in its lower:
        // 0x00070002 is number 7 of type 2. The match ignores the type.
        if (GetPropertyId(int(i)) >> 16 == idNumber)
            return int(i);
    }
    return -1;
}

// An index out of range, such as the -1 IndexOf gives for none, yields a zeroed value instead of a
// read outside the array. Copying with memcpy asks no alignment of the byte buffer.
RapiPropVal TCEPropertyBuffer::Value(int i) const
{
    RapiPropVal value{};
    if (Valid(i))
        std::memcpy(&value, bytes_.data() + i * sizeof(RapiPropVal), sizeof value);
    return value;
}

std::uint32_t TCEPropertyBuffer::GetPropertyId(int i) const
{
    return Value(i).PropId;
}

QByteArray TCEPropertyBuffer::ValueBytes(int i) const
{
    const RapiPropVal value = Value(i);
    const std::uint16_t type = TypeOf(i);
    if (type != RapiPropText && type != RapiPropBlob)
        return QByteArray();
    // While building, the offset field is an index into Allocations; for a record that was read it
    // is a byte position in the buffer.
    if (built_) {
        const std::uint32_t index = type == RapiPropText ? value.Value.TextOffset : value.Value.Blob.Offset;
        if (index >= std::uint32_t(Allocations.size()))
            return QByteArray();
        const QByteArray &data = Allocations[index];
        return type == RapiPropText ? data.chopped(2) : data;
    }
    const auto *base = reinterpret_cast<const char *>(bytes_.data());
    if (type == RapiPropBlob) {
        // Added in 64 bits, since in 32 an offset of 0xFFFFFFF0 and a size of 0x20 would wrap to
        // 0x10 and pass the check.
        const std::uint64_t end = std::uint64_t(value.Value.Blob.Offset) + value.Value.Blob.Size;
        if (end > filled_)
            return QByteArray();
        return QByteArray(base + value.Value.Blob.Offset, value.Value.Blob.Size);
    }
    // A text ends at its first zero character within what the device filled;
    // one that runs past it points outside.
    for (std::uint64_t at = value.Value.TextOffset; at + 2 <= filled_; at += 2) {
        if (base[at] == 0 && base[at + 1] == 0)
            return QByteArray(base + value.Value.TextOffset, qsizetype(at - value.Value.TextOffset));
    }
    return QByteArray();
}

QString TCEPropertyBuffer::GetText(int i) const
{
    const RapiPropVal value = Value(i);
    switch (TypeOf(i)) {
    case RapiPropShort:
        return QString::number(value.Value.Short);
    case RapiPropUShort:
        return QString::number(value.Value.UShort);
    case RapiPropLong:
        return QString::number(value.Value.Long);
    case RapiPropULong:
        return QString::number(value.Value.ULong);
    case RapiPropBool:
        return value.Value.Long != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case RapiPropText: {
        // Kept as UTF-16: the device's texts are Unicode, and a trip through
        // an 8-bit code page would lose what it lacks.
        const QByteArray text = ValueBytes(i);
        return QString(reinterpret_cast<const QChar *>(text.constData()), text.size() / 2);
    }
    case RapiPropFileTime: {
        const QDateTime when = DecodeDateTime(FileTimeToDateTime(value.Value.FileTime));
        const QLocale locale;
        return locale.toString(when.date(), QLocale::ShortFormat) + u' '
               + locale.toString(when.time(), QLocale::LongFormat);
    }
    case RapiPropBlob: {
        // A block is bytes: shown as 8-bit text up to its first zero.
        QByteArray bytes = ValueBytes(i);
        const qsizetype zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        return Zandrel::AnsiCodec::toUnicode(bytes);
    }
    default:
        return QString();
    }
}

// A ULong passes through the signed member, so 0xFFFFFFFF comes out as -1, the same answer as for
// a value of another type.
std::int32_t TCEPropertyBuffer::GetInteger(int i) const
{
    const RapiPropVal value = Value(i);
    switch (TypeOf(i)) {
    case RapiPropShort:
        return value.Value.Short;
    case RapiPropUShort:
        return value.Value.UShort;
    case RapiPropLong:
    case RapiPropULong:
        return value.Value.Long;
    default:
        return -1;
    }
}

std::uint32_t TCEPropertyBuffer::GetUnsigned(int i) const
{
    const RapiPropVal value = Value(i);
    switch (TypeOf(i)) {
    case RapiPropUShort:
        return value.Value.UShort;
    case RapiPropULong:
        return value.Value.ULong;
    default:
        return 0;
    }
}

std::int32_t TCEPropertyBuffer::GetShort(int i) const
{
    const RapiPropVal value = Value(i);
    switch (TypeOf(i)) {
    case RapiPropShort:
        return value.Value.Short;
    case RapiPropUShort:
        return value.Value.UShort;
    default:
        return -1;
    }
}

TDateTime TCEPropertyBuffer::GetDateTime(int i) const
{
    return TypeOf(i) == RapiPropFileTime ? FileTimeToDateTime(Value(i).Value.FileTime) : 0;
}

std::int32_t TCEPropertyBuffer::GetBlockInteger(int i) const
{
    if (TypeOf(i) != RapiPropBlob || Value(i).Value.Blob.Size == 0)
        return 0;
    // A block of fewer than four bytes is padded: on a little-endian machine 05 01 reads as
    // 0x0105, 261. A block that points outside comes back empty from ValueBytes and so reads as 0.
    const QByteArray first = Leading(ValueBytes(i), 4);
    std::int32_t number = 0;
    std::memcpy(&number, first.constData(), sizeof number);
    return number;
}

// The result is 28 bytes long whatever the record holds, so callers can read at fixed offsets
// without a length check.
QByteArray TCEPropertyBuffer::GetBlock28(int i) const
{
    if (TypeOf(i) != RapiPropBlob || Value(i).Value.Blob.Size == 0)
        return QByteArray(Block28Size, '\0');
    return Leading(ValueBytes(i), Block28Size);
}

RapiPropVal *TCEPropertyBuffer::Append(std::uint16_t id, std::uint16_t type)
{
    // Building starts a new record: what a read left is not written back.
    if (!built_) {
        bytes_.fill(0);
        count_ = 0;
        filled_ = 0;
        built_ = true;
    }
    if (count_ >= MaxProperties)
        return nullptr;
    auto *value = reinterpret_cast<RapiPropVal *>(bytes_.data() + count_ * sizeof(RapiPropVal));
    *value = RapiPropVal{};
    value->PropId = std::uint32_t(id) << 16 | type;
    ++count_;
    return value;
}

void TCEPropertyBuffer::AppendData(std::uint16_t id, std::uint16_t type, QByteArray data, std::uint32_t size)
{
    // The slot comes first: with a full buffer the data is dropped rather than left in Allocations
    // with no value to own it.
    RapiPropVal *value = Append(id, type);
    if (!value)
        return;
    const auto index = std::uint32_t(Allocations.size());
    if (type == RapiPropText) {
        value->Value.TextOffset = index;
    } else {
        value->Value.Blob.Size = size;
        value->Value.Blob.Offset = index;
    }
    Allocations.append(std::move(data));
}

void TCEPropertyBuffer::AddText(std::uint16_t id, const QString &text)
{
    if (text.isEmpty())
        return;
    // The value stores no length for a text, so two zero bytes mark its end: "ab" becomes 4 bytes
    // plus 2.
    QByteArray data(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    data.append(2, '\0');
    AppendData(id, RapiPropText, std::move(data), 0);
}

// Zero is written too, unlike in AddShort and AddUnsigned, which leave it out.
void TCEPropertyBuffer::AddInteger(std::uint16_t id, std::int32_t value)
{
    if (RapiPropVal *v = Append(id, RapiPropLong))
        v->Value.Long = value;
}

void TCEPropertyBuffer::AddShort(std::uint16_t id, std::int16_t value)
{
    if (value == 0)
        return;
    if (RapiPropVal *v = Append(id, RapiPropShort))
        v->Value.Short = value;
}

void TCEPropertyBuffer::AddUnsigned(std::uint16_t id, std::uint32_t value)
{
    if (value == 0)
        return;
    if (RapiPropVal *v = Append(id, RapiPropULong))
        v->Value.ULong = value;
}

void TCEPropertyBuffer::AddDateTime(std::uint16_t id, TDateTime value)
{
    if (value == 0)
        return;
    if (RapiPropVal *v = Append(id, RapiPropFileTime))
        v->Value.FileTime = DateTimeToFileTime(value);
}

void TCEPropertyBuffer::AddBlockInteger(std::uint16_t id, std::int32_t value)
{
    if (value == 0)
        return;
    AppendData(id, RapiPropBlob, QByteArray(reinterpret_cast<const char *>(&value), sizeof value), sizeof value);
}

void TCEPropertyBuffer::AddBlock28(std::uint16_t id, const QByteArray &block)
{
    const QByteArray bytes = Leading(block, Block28Size);
    std::uint32_t contact = 0;
    // Bytes 12 to 15 are where SpeedDialLinkBlock puts the contact's object id; a block with zero
    // there links to nothing and is left out. Padding first keeps this read in range for a short
    // block.
    std::memcpy(&contact, bytes.constData() + 12, sizeof contact);
    if (contact == 0)
        return;
    AppendData(id, RapiPropBlob, bytes, Block28Size);
}

void TCEPropertyBuffer::AddDeletion(std::uint16_t id, std::uint16_t type)
{
    // The value keeps the zeros from Append, so its offset is no index; WriteBlock has to pass it
    // over or it would be given the first allocation's data.
    if (RapiPropVal *v = Append(id, type))
        v->Flags = RapiPropDelete;
}

QByteArray TCEPropertyBuffer::WriteBlock() const
{
    QByteArray block(reinterpret_cast<const char *>(bytes_.data()), count_ * sizeof(RapiPropVal));
    if (!built_)
        return block;
    for (std::uint32_t i = 0; i < count_; ++i) {
        // Works on a copy, so the buffer keeps its indexes and WriteBlock can run again with the
        // same result.
        RapiPropVal value = Value(int(i));
        const std::uint16_t type = TypeOf(int(i));
        // A deletion holds no data.
        if ((type != RapiPropText && type != RapiPropBlob) || (value.Flags & RapiPropDelete) != 0)
            continue;
        std::uint32_t &offset = type == RapiPropText ? value.Value.TextOffset : value.Value.Blob.Offset;
        if (offset >= std::uint32_t(Allocations.size()))
            continue;
        // Texts stay aligned to their 16-bit characters.
        if (block.size() % 2 != 0)
            block.append('\0');
        const QByteArray &data = Allocations[offset];
        // The block's length before the append is where the data will start. It has to be taken
        // after the padding, which moves a text that follows a 3-byte block on by one byte.
        offset = std::uint32_t(block.size());
        block.append(data);
        std::memcpy(block.data() + i * sizeof(RapiPropVal), &value, sizeof value);
    }
    return block;
}

std::uint64_t DateTimeToFileTime(TDateTime value)
{
    if (value == 0)
        return 0;
    const QDateTime local = DecodeDateTime(value);
    // The same clock fields are declared to be UTC rather than converted, so 12:00 is written as
    // 12:00 whatever the time zone.
    const QDateTime fields(local.date(), local.time(), QTimeZone::utc());
    const qint64 msecs = fields.toMSecsSinceEpoch() + MSecsFrom1601To1970;
    // Times up to the start of 1601 cannot be expressed and give 0. One millisecond is 10000
    // units: 1970-01-01 becomes 116444736000000000.
    return msecs > 0 ? std::uint64_t(msecs) * 10000 : 0;
}

TDateTime FileTimeToDateTime(std::uint64_t fileTime)
{
    // Within the first millisecond of 1601 is the instant that writes as
    // 0, no date: so it reads as none, or a record would lose its date
    // only once written back.
    if (fileTime < 10000)
        return 0;
    const qint64 msecs = qint64(fileTime / 10000) - MSecsFrom1601To1970;
    const QDateTime fields = QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
    return EncodeDateTime(fields.date(), fields.time());
}
