#pragma once
// What a mobile device hands the back end, over arbitrary bytes; the first
// byte chooses the reader:
//   0  one database record's property buffer (the next byte its value
//      count), its values and the contact it maps to
//   1  a device library record of the kind the next byte names (contact
//      strings, id lists, speed dials, picture and item requests)
//   2  the general information text and its split
// A value never reaches past the bytes the device filled; what a reader
// makes of the bytes is written again, and from the second writing on the
// bytes stay the same.

#include "FuzzInput.h"
#include "winmobile/WinCEContacts.h"
#include "winmobile/WinCEProperties.h"
#include "winmobile/llWMAgentRecords.h"

#include <algorithm>
#include <optional>

namespace WinMobileFuzz {

inline void ReadEveryValue(const TCEPropertyBuffer &buffer, std::uint32_t filled)
{
    for (int i = 0; i < int(buffer.PropertyCount()); ++i) {
        ZANDREL_FUZZ_CHECK(std::uint32_t(buffer.ValueBytes(i).size()) <= filled);
        (void)buffer.GetText(i);
        (void)buffer.GetInteger(i);
        (void)buffer.GetUnsigned(i);
        (void)buffer.GetShort(i);
        (void)buffer.GetDateTime(i);
        (void)buffer.GetBlockInteger(i);
        ZANDREL_FUZZ_CHECK(buffer.GetBlock28(i).size() == 28);
    }
}

// The block the contacts database is written with for `record`, and the
// record a device read of that block gives (when it fits the buffer a
// device reads a record into).
struct TWrittenContact
{
    QByteArray Block;
    std::optional<TCEContactRecord> ReadBack;
};

inline TWrittenContact WriteContactRecord(const TCEContactRecord &record)
{
    TCEPropertyBuffer buffer;
    BuildContactProperties(record, buffer);
    TWrittenContact written{buffer.WriteBlock(), std::nullopt};
    if (written.Block.size() <= qsizetype(TCEPropertyBuffer::Size)) {
        TCEPropertyBuffer read;
        read.Assign(written.Block, buffer.PropertyCount());
        written.ReadBack = ContactRecordFromProperties(read);
    }
    return written;
}

inline void PropertyBuffer(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    TCEPropertyBuffer read;
    read.Assign(bytes.mid(1), std::uint8_t(bytes[0]));
    const auto filled = std::uint32_t(std::min<qsizetype>(bytes.size() - 1, TCEPropertyBuffer::Size));
    ZANDREL_FUZZ_CHECK(read.PropertyCount() * sizeof(RapiPropVal) <= filled);
    ReadEveryValue(read, filled);

    // The record read, as a contact, back into a record: the mapping settles
    // after one pass, and the record's properties read back as written.
    const TCEContactRecord record = RecordFromContact(ContactFromRecord(ContactRecordFromProperties(read)));
    const TWinCEContact contact = ContactFromRecord(record);
    const TWrittenContact written = WriteContactRecord(record);
    ZANDREL_FUZZ_CHECK(WriteContactRecord(RecordFromContact(contact)).Block == written.Block);
    if (written.ReadBack)
        ZANDREL_FUZZ_CHECK(ContactFromRecord(*written.ReadBack).Fields == contact.Fields);
}

template <typename Record>
void LibraryRecord(const QByteArray &bytes, int kind)
{
    const QByteArray written = Record::FromBytes(bytes).ToBytes();
    ZANDREL_FUZZ_CHECK(written.size() == CERecordSize(kind));
    ZANDREL_FUZZ_CHECK(Record::FromBytes(written).ToBytes() == written);
}

inline void LibraryRecords(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const QByteArray record = bytes.mid(1);
    switch (std::uint8_t(bytes[0]) % 6) {
    case 0:
        LibraryRecord<CEContactStrings>(record, CERecordKind::ContactStrings);
        break;
    case 1:
        LibraryRecord<CEContactIdList>(record, CERecordKind::ContactIdList);
        break;
    case 2:
        LibraryRecord<CESpeedDialRecord>(record, CERecordKind::SpeedDialRecord);
        break;
    case 3:
        LibraryRecord<CESpeedDialDeleteList>(record, CERecordKind::SpeedDialDeleteList);
        break;
    case 4:
        LibraryRecord<CEPictureRequest>(record, CERecordKind::PictureRequest);
        break;
    default:
        LibraryRecord<CEItemRequest>(record, CERecordKind::ItemRequest);
        LibraryRecord<CEContactData>(record, CERecordKind::ContactData);
        break;
    }
}

inline void GeneralInformation(const QByteArray &bytes)
{
    const QString text = TCEGeneralInfo::TextOf(bytes);
    ZANDREL_FUZZ_CHECK(text.size() <= bytes.size() / 2);
    ZANDREL_FUZZ_CHECK(!text.contains(QChar(0)));
    const TCEGeneralInfo info = TCEGeneralInfo::Split(text);
    // The first four parts end at a separator, which none of them holds.
    for (const QString *part : {&info.Part1, &info.Model, &info.SoftwareVersion, &info.Identity})
        ZANDREL_FUZZ_CHECK(!part->contains(QStringLiteral(" - ")));
    ZANDREL_FUZZ_CHECK(info.Part1.size() + info.Model.size() + info.SoftwareVersion.size() + info.Identity.size()
                           + info.Part5.size()
                       <= text.size());
}

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = FuzzInput::Bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        PropertyBuffer(bytes);
        break;
    case 1:
        LibraryRecords(bytes);
        break;
    default:
        GeneralInformation(bytes);
        break;
    }
    return 0;
}

} // namespace WinMobileFuzz
