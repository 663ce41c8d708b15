/*
 * Stores speed dials as database records and finds them again by key. LoadIndex goes through the
 * open database and keeps each readable record's object id with its key; GetSpeedDial and
 * DeleteSpeedDial look the key up there and ask the device for the record's current position.
 * SetSpeedDial adds a record without touching Index, so LoadIndex has to run again before the new
 * one is found.
 */
#include "winmobile/WinCESpeedDials.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr std::uint16_t SpeedDialKeyId = 2;
constexpr std::uint16_t SpeedDialNumberId = 7;
constexpr std::uint16_t SpeedDialLinkId = 6;

} // namespace

QByteArray SpeedDialLinkBlock(std::uint32_t contactOid, std::uint16_t numberPropertyId)
{
    QByteArray block(28, '\0');
    auto *bytes = reinterpret_cast<uchar *>(block.data());
    qToLittleEndian<std::uint32_t>(2, bytes + 8);
    qToLittleEndian<std::uint32_t>(contactOid, bytes + 12);
    // Laid out like a PropId, with the id number in the upper half, so GetSpeedDial gets it back
    // by shifting right 16 bits; number 7 puts 07 00 in bytes 18 and 19.
    qToLittleEndian<std::uint32_t>(std::uint32_t(numberPropertyId) << 16 | RapiPropText, bytes + 16);
    qToLittleEndian<std::uint32_t>(1, bytes + 24);
    return block;
}

TWinCESpeedDials::TWinCESpeedDials()
{
    DatabaseName = QStringLiteral("speed.db");
    VolumeName = QString::fromUtf16(WinCEDefaultVolume);
}

void TWinCESpeedDials::LoadIndex()
{
    Index.clear();
    for (std::uint32_t position = 0; position < RecordCount; ++position) {
        CurrentIndex = position;
        if (!ReadRecord())
            continue;
        const int key = PropertyBuffer.IndexOf(SpeedDialKeyId);
        // A record without a key is listed as 0, and one whose key is not of a 16-bit type as 255,
        // the low byte of -1.
        Index.append({CurrentOid, key < 0 ? std::uint8_t(0) : std::uint8_t(PropertyBuffer.GetShort(key) & 0xFF)});
    }
}

bool TWinCESpeedDials::GetSpeedDial(std::uint8_t key, std::uint32_t &contactOid, std::uint16_t &numberPropertyId,
                                    QString *number)
{
    if (number)
        number->clear();
    const auto pair = std::find_if(Index.cbegin(), Index.cend(), [&](const TIndexEntry &e) { return e.Key == key; });
    if (pair == Index.cend())
        return false;
    // Stays zero when the record is gone or cannot be read: the answer is then still true, with
    // contact 0 and property 0.
    QByteArray link(28, '\0');
    const std::int32_t position = FindByOid(pair->Oid);
    if (position >= 0) {
        CurrentIndex = std::uint32_t(position);
        if (ReadRecord()) {
            link = PropertyBuffer.GetBlock28(PropertyBuffer.IndexOf(SpeedDialLinkId));
            if (const int at = PropertyBuffer.IndexOf(SpeedDialNumberId); number && at >= 0)
                *number = PropertyBuffer.GetText(at);
        }
    }
    const auto *bytes = reinterpret_cast<const uchar *>(link.constData());
    contactOid = qFromLittleEndian<std::uint32_t>(bytes + 12);
    numberPropertyId = std::uint16_t(qFromLittleEndian<std::uint32_t>(bytes + 16) >> 16);
    return true;
}

bool TWinCESpeedDials::SetSpeedDial(std::uint8_t key, std::uint32_t contactOid, std::uint16_t numberPropertyId,
                                    const QString &number)
{
    CurrentOid = 0;
    Clear();
    // The Add methods leave out a key of 0, an empty number and a link to contact 0.
    PropertyBuffer.AddShort(SpeedDialKeyId, key);
    PropertyBuffer.AddInteger(1, 1);
    PropertyBuffer.AddText(SpeedDialNumberId, number);
    PropertyBuffer.AddInteger(4, 1);
    PropertyBuffer.AddInteger(5, 1);
    PropertyBuffer.AddBlock28(SpeedDialLinkId, SpeedDialLinkBlock(contactOid, numberPropertyId));
    PropertyBuffer.AddUnsigned(0xFFFD, 1);
    PropertyBuffer.AddUnsigned(0xFFFE, 1);
    // A record the device refused is no speed dial.
    return WriteRecord() && CurrentOid != 0;
}

bool TWinCESpeedDials::DeleteSpeedDial(std::uint8_t key)
{
    const auto pair = std::find_if(Index.cbegin(), Index.cend(), [&](const TIndexEntry &e) { return e.Key == key; });
    if (RecordCount == 0 || pair == Index.cend())
        return true;
    CurrentOid = pair->Oid;
    const std::int32_t position = FindByOid(pair->Oid);
    if (position < 0)
        return false;
    CurrentIndex = std::uint32_t(position);
    if (!DeleteRecord())
        return false;
    // Dropped only after the device deleted the record, so a failed attempt can be repeated.
    Index.erase(pair);
    return true;
}
