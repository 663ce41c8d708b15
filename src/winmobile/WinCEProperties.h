#pragma once
// The property values of one database record: read from the device into a
// fixed buffer, or built here to be written. Reading, every value and every
// text or block it points at is checked against the bytes the device
// filled, so a bad answer gives empty values rather than a read past the
// buffer. Building, texts and blocks live in blocks of their own
// (Allocations) until the record is handed to the device in one piece.

#include "link/core/DateTimeValue.h"
#include "winmobile/RemoteAccessApi.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

class TCEPropertyBuffer
{
public:
    // The buffer the device reads a record into, in one call.
    static constexpr std::uint32_t Size = 4096;
    static constexpr std::uint32_t MaxProperties = Size / sizeof(RapiPropVal);

    // Zero bytes, no values, no blocks.
    void Clear();

    // For the device to fill: the whole buffer, then what it reported.
    std::uint8_t *Data() { return bytes_.data(); }
    void SetRead(std::uint32_t count, std::uint32_t filled);
    // A record's bytes as a device would have filled them (at most Size).
    void Assign(const QByteArray &bytes, std::uint32_t count);

    std::uint32_t PropertyCount() const { return count_; }
    // The first value whose id number is `idNumber`; -1 for none.
    int IndexOf(std::uint16_t idNumber) const;

    std::uint32_t GetPropertyId(int i) const;
    QString GetText(int i) const;
    std::int32_t GetInteger(int i) const;
    std::uint32_t GetUnsigned(int i) const;
    std::int32_t GetShort(int i) const;
    TDateTime GetDateTime(int i) const;
    std::int32_t GetBlockInteger(int i) const;
    QByteArray GetBlock28(int i) const;

    // Each appends one value of the id number `id` when its rule allows and
    // room remains.
    void AddText(std::uint16_t id, const QString &text);
    void AddInteger(std::uint16_t id, std::int32_t value);
    void AddShort(std::uint16_t id, std::int16_t value);
    void AddUnsigned(std::uint16_t id, std::uint32_t value);
    void AddDateTime(std::uint16_t id, TDateTime value);
    void AddBlockInteger(std::uint16_t id, std::int32_t value);
    void AddBlock28(std::uint16_t id, const QByteArray &block);
    // Written over a record, it loses its value of the id number `id`.
    void AddDeletion(std::uint16_t id, std::uint16_t type);

    // The built values followed by their texts and blocks, with each value's
    // offset pointing into that one block: what CeWriteRecordProps takes.
    QByteArray WriteBlock() const;

    // What a text or block value holds, bounded by what is there; empty
    // when it points outside.
    QByteArray ValueBytes(int i) const;

    // Texts and blocks of the values being built.
    QList<QByteArray> Allocations;

private:
    bool Valid(int i) const { return i >= 0 && std::uint32_t(i) < count_; }
    RapiPropVal Value(int i) const;
    std::uint16_t TypeOf(int i) const { return std::uint16_t(GetPropertyId(i) & 0xFFFF); }
    RapiPropVal *Append(std::uint16_t id, std::uint16_t type);
    // A built text or block: its bytes become an allocation, and the value
    // holds the allocation's index until WriteBlock lays them out.
    void AppendData(std::uint16_t id, std::uint16_t type, QByteArray data, std::uint32_t size);

    std::array<std::uint8_t, Size> bytes_{};
    std::uint32_t count_ = 0;
    std::uint32_t filled_ = 0; // bytes the device filled; 0 while building
    bool built_ = false;
};

// The platform's file time (100 ns since 1601) from a date-time and back,
// field by field with no time-zone shift; 0 stands for no date either way.
std::uint64_t DateTimeToFileTime(TDateTime value);
TDateTime FileTimeToDateTime(std::uint64_t fileTime);
