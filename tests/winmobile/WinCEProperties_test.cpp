// The property buffer without a device: typed values read from bytes as a
// device fills them, values that point outside what it filled, and the
// building operations' rules.

#include "winmobile/WinCEProperties.h"

#include "support/TestText.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>

namespace {

// A record's bytes as a device lays them out: the values, then their data.
class RecordBytes
{
public:
    // Reserves zeroed room for the values first. Data is appended behind them, so every offset
    // counts from the start of the whole block, and the number of values cannot grow later.
    explicit RecordBytes(int count) : bytes_(count * int(sizeof(RapiPropVal)), '\0') {}

    // The reference points into bytes_ and is good only until the next Append, which may move the
    // bytes. Take it afresh after appending.
    RapiPropVal &Value(int i) { return *reinterpret_cast<RapiPropVal *>(bytes_.data() + i * sizeof(RapiPropVal)); }
    // The property id fills the upper 16 bits and the type the lower 16, so id 0x3A06 gives 0x3A06
    // followed by the type's four hex digits.
    void Set(int i, std::uint16_t id, std::uint16_t type) { Value(i).PropId = std::uint32_t(id) << 16 | type; }
    // Appends data and gives its offset.
    std::uint32_t Append(const QByteArray &data)
    {
        const auto offset = std::uint32_t(bytes_.size());
        bytes_.append(data);
        return offset;
    }
    // Stores UTF-16 with a two-byte zero at the end, so "Anna" takes 8 + 2 = 10 bytes. In the last
    // assignment the right side is evaluated first (a C++17 rule), so Append has finished moving
    // the bytes before Value(i) takes its address.
    void SetText(int i, std::uint16_t id, const QString &text)
    {
        Set(i, id, RapiPropText);
        QByteArray data(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        data.append(2, '\0');
        Value(i).Value.TextOffset = Append(data);
    }
    // A block carries its size beside its offset and gets no closing zero, so an empty one is
    // simply size 0.
    void SetBlob(int i, std::uint16_t id, const QByteArray &data)
    {
        Set(i, id, RapiPropBlob);
        Value(i).Value.Blob.Size = std::uint32_t(data.size());
        Value(i).Value.Blob.Offset = Append(data);
    }
    const QByteArray &Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// One stored value and what each getter must make of it. A getter asked for a type it does not
// serve gives a fixed answer instead of failing: -1 from GetInteger and GetShort, 0 from
// GetUnsigned and GetBlockInteger.
struct TypedCase
{
    const char *name;
    std::uint16_t type;
    std::uint64_t raw; // the value's 8 bytes, for the types that hold them
    QByteArray data; // a text's UTF-16 or a block's bytes
    QString text;
    std::int32_t integer;
    std::uint32_t unsignedValue;
    std::int32_t shortValue;
    std::int32_t blockInteger;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of a dump of the
// struct's bytes.
void PrintTo(const TypedCase &c, std::ostream *out)
{
    *out << c.name;
}

// Leaves out the closing zero, since SetText adds its own.
QByteArray Utf16Of(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

class PropertyTypeTest : public ::testing::TestWithParam<TypedCase>
{
};

TEST_P(PropertyTypeTest, ReadsEachTypeAsTheTableSays)
{
    const TypedCase &c = GetParam();
    RecordBytes record(1);
    if (c.type == RapiPropText)
        record.SetText(0, 0x3A06, QString::fromUtf16(reinterpret_cast<const char16_t *>(c.data.constData()),
                                                     c.data.size() / 2));
    else if (c.type == RapiPropBlob)
        record.SetBlob(0, 0x0006, c.data);
    else {
        record.Set(0, 0x0002, c.type);
        // Copies all 8 bytes over the value whatever its type. On a little-endian machine the low
        // bytes come first, so 0xFFFB read as a signed 16-bit number is -5.
        std::memcpy(&record.Value(0).Value, &c.raw, sizeof c.raw);
    }
    TCEPropertyBuffer buffer;
    buffer.Assign(record.Bytes(), 1);
    ASSERT_EQ(buffer.PropertyCount(), 1u);
    EXPECT_EQ(buffer.GetPropertyId(0) & 0xFFFF, c.type);
    EXPECT_EQ(buffer.GetText(0), c.text);
    EXPECT_EQ(buffer.GetInteger(0), c.integer);
    EXPECT_EQ(buffer.GetUnsigned(0), c.unsignedValue);
    EXPECT_EQ(buffer.GetShort(0), c.shortValue);
    EXPECT_EQ(buffer.GetDateTime(0), 0.0);
    EXPECT_EQ(buffer.GetBlockInteger(0), c.blockInteger);
    const QByteArray block = buffer.GetBlock28(0);
    ASSERT_EQ(block.size(), 28);
    // GetBlock28 gives 28 bytes in every case: a shorter block is filled up with zeros, so the
    // 5-byte one is followed by 23 of them, and other types give 28 zeros.
    EXPECT_EQ(block, c.type == RapiPropBlob ? (c.data + QByteArray(28, '\0')).left(28) : QByteArray(28, '\0'));
}

// In the "block" case the text stops at the first zero byte, giving "AB", while the integer takes
// the first four bytes 41 42 00 43 in little-endian order, 0x43004241. For "ulong" the signed
// getter wraps: 4000000000 becomes -294967296. The truth values have a text but no integer, so
// GetInteger gives -1 even for a stored 1.
INSTANTIATE_TEST_SUITE_P(
    Types, PropertyTypeTest,
    ::testing::Values(
        TypedCase{"short", RapiPropShort, 0xFFFB, {}, S("-5"), -5, 0, -5, 0},
        TypedCase{"long", RapiPropLong, std::uint32_t(-70000), {}, S("-70000"), -70000, 0, -1, 0},
        TypedCase{"truth", RapiPropBool, 1, {}, S("True"), -1, 0, -1, 0},
        TypedCase{"falsehood", RapiPropBool, 0, {}, S("False"), -1, 0, -1, 0},
        TypedCase{"ushort", RapiPropUShort, 0xFFFF, {}, S("65535"), 65535, 65535, 65535, 0},
        TypedCase{"ulong", RapiPropULong, 4000000000u, {}, S("4000000000"), std::int32_t(4000000000u), 4000000000u,
                  -1, 0},
        TypedCase{"cyrillic text", RapiPropText, 0, Utf16Of(S("Привет")), S("Привет"), -1, 0, -1, 0},
        TypedCase{"block", RapiPropBlob, 0, QByteArray("AB\0C\1", 5), S("AB"), -1, 0, -1, 0x43004241},
        TypedCase{"empty block", RapiPropBlob, 0, QByteArray(), QString(), -1, 0, -1, 0},
        TypedCase{"unknown type", 0x0041 + 1, 7, {}, QString(), -1, 0, -1, 0}),
    [](const ::testing::TestParamInfo<TypedCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "cyrillic
        // text" becomes "cyrillic_text". The cast is needed because isalnum is undefined for
        // negative char values.
        std::string name = info.param.name;
        for (char &ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(PropertyBufferTest, ADateIsReadFieldByFieldWithoutAZoneShift)
{
    // 2001-02-03 04:05:06 as a file time: the same fields come back,
    // whatever zone this machine is in.
    const QDateTime utc(QDate(2001, 2, 3), QTime(4, 5, 6), QTimeZone::utc());
    // A file time counts units of 100 nanoseconds from 1601, Qt milliseconds from 1970. The
    // constant is the milliseconds between the two starts, and 10000 units make one millisecond.
    const std::uint64_t fileTime = std::uint64_t(utc.toMSecsSinceEpoch() + 11644473600000) * 10000;
    RecordBytes record(1);
    record.Set(0, 0x4001, RapiPropFileTime);
    record.Value(0).Value.FileTime = fileTime;
    TCEPropertyBuffer buffer;
    buffer.Assign(record.Bytes(), 1);
    EXPECT_EQ(buffer.GetDateTime(0), EncodeDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    EXPECT_TRUE(buffer.GetText(0).contains(S("05")));
    EXPECT_EQ(buffer.GetInteger(0), -1);
    EXPECT_EQ(DateTimeToFileTime(EncodeDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))), fileTime);
    // Zero stands for no date in both directions, so an unset date is not turned into a day in
    // 1601.
    EXPECT_EQ(DateTimeToFileTime(0), 0u);
    EXPECT_EQ(FileTimeToDateTime(0), 0.0);
}

// The first instant of 1601 is the file time 0, which stands for no date:
// a date read within its millisecond would be written as none, so it reads
// as none; the next millisecond is a date and is written as it was read.
TEST(PropertyBufferTest, AFileTimeWithinTheFirstMillisecondIsNoDate)
{
    const struct
    {
        std::uint64_t FileTime;
        bool IsDate;
    } cases[] = {{1, false}, {257, false}, {9999, false}, {10000, true}, {10001, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.FileTime);
        const TDateTime read = FileTimeToDateTime(c.FileTime);
        EXPECT_EQ(read != 0, c.IsDate);
        // Dates keep whole milliseconds, so what is written back is rounded down: 10001 comes back
        // as 10000, while 9999 reads as no date and is written as 0.
        EXPECT_EQ(DateTimeToFileTime(read), c.IsDate ? c.FileTime / 10000 * 10000 : 0);
    }
}

TEST(PropertyBufferTest, AValuePointingOutsideTheFilledBytesIsEmpty)
{
    RecordBytes record(4);
    record.SetText(0, 0x3A06, S("Anna"));
    // A text whose offset lies past what the device filled.
    record.Set(1, 0x3A11, RapiPropText);
    record.Value(1).Value.TextOffset = 4000;
    // A block longer than what follows it.
    record.SetBlob(2, 0x0006, QByteArray(8, 'x'));
    // Added to the offset in 32 bits, this size wraps round to the offset minus 16, which looks as
    // if it lay inside the block. A bounds check has to compare the size with the bytes that
    // remain.
    record.Value(2).Value.Blob.Size = 0xFFFFFFF0u;
    // A text that runs to the end without its zero.
    record.Set(3, 0x1000, RapiPropText);
    // This has to be the last Append: any data behind it could supply the zero that the text must
    // lack.
    record.Value(3).Value.TextOffset = record.Append(QByteArray("n\0o\0", 4));
    TCEPropertyBuffer buffer;
    buffer.Assign(record.Bytes(), 4);
    EXPECT_EQ(buffer.GetText(0), S("Anna"));
    EXPECT_EQ(buffer.GetText(1), QString());
    EXPECT_EQ(buffer.GetText(2), QString());
    EXPECT_EQ(buffer.GetBlockInteger(2), 0);
    EXPECT_EQ(buffer.GetBlock28(2), QByteArray(28, '\0'));
    EXPECT_EQ(buffer.GetText(3), QString());
    // More values claimed than bytes filled: only whole values count, and a
    // position past them is empty.
    buffer.Assign(record.Bytes().left(40), 200);
    EXPECT_EQ(buffer.PropertyCount(), 2u);
    EXPECT_EQ(buffer.GetPropertyId(5), 0u);
    EXPECT_EQ(buffer.GetText(-1), QString());
}

struct BuildCase
{
    const char *name;
    std::function<void(TCEPropertyBuffer &)> add;
    bool appends;
};

// Empty texts, zero numbers, zero dates and a link of zeros are left out of the record. AddInteger
// is the exception and stores 0 as well, so it must not be used where 0 means that nothing is set.
TEST(PropertyBufferTest, BuildingAppendsOnlyWhenItsRuleAllows)
{
    QByteArray link(28, '\0');
    const std::vector<BuildCase> cases = {
        {"empty text", [](TCEPropertyBuffer &b) { b.AddText(1, QString()); }, false},
        {"text", [](TCEPropertyBuffer &b) { b.AddText(1, S("x")); }, true},
        {"integer 0", [](TCEPropertyBuffer &b) { b.AddInteger(1, 0); }, true},
        {"short 0", [](TCEPropertyBuffer &b) { b.AddShort(1, 0); }, false},
        {"short", [](TCEPropertyBuffer &b) { b.AddShort(1, -2); }, true},
        {"unsigned 0", [](TCEPropertyBuffer &b) { b.AddUnsigned(1, 0); }, false},
        {"unsigned", [](TCEPropertyBuffer &b) { b.AddUnsigned(1, 1); }, true},
        {"date 0", [](TCEPropertyBuffer &b) { b.AddDateTime(1, 0); }, false},
        {"date", [](TCEPropertyBuffer &b) { b.AddDateTime(1, 36000.5); }, true},
        {"block integer 0", [](TCEPropertyBuffer &b) { b.AddBlockInteger(1, 0); }, false},
        {"block integer", [](TCEPropertyBuffer &b) { b.AddBlockInteger(1, 9); }, true},
        {"link without contact", [link](TCEPropertyBuffer &b) { b.AddBlock28(1, link); }, false},
        {"link", [link](TCEPropertyBuffer &b) { QByteArray l = link; l[12] = 1; b.AddBlock28(1, l); }, true},
    };
    for (const BuildCase &c : cases) {
        TCEPropertyBuffer buffer;
        c.add(buffer);
        // The loop goes on after a mismatch, so the message has to name the case.
        EXPECT_EQ(buffer.PropertyCount(), c.appends ? 1u : 0u) << c.name;
    }
}

TEST(PropertyBufferTest, ABuiltRecordReadsBackFromItsWriteBlock)
{
    TCEPropertyBuffer built;
    built.AddText(0x3A06, S("Ёлка"));
    built.AddShort(2, 7);
    built.AddBlockInteger(5, 0x01020304);
    built.AddDateTime(0x4001, EncodeDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
    built.AddText(0x1000, S("note"));
    ASSERT_EQ(built.PropertyCount(), 5u);
    // Only data kept outside the value needs an allocation: the two texts and the block integer
    // make three, while the short and the date fit in the value itself.
    EXPECT_EQ(built.Allocations.size(), 3);
    EXPECT_EQ(built.GetText(0), S("Ёлка"));

    TCEPropertyBuffer read;
    // Reads the finished block the way a device's answer is read, so building and reading have to
    // agree on the layout.
    read.Assign(built.WriteBlock(), built.PropertyCount());
    EXPECT_EQ(read.GetText(0), S("Ёлка"));
    EXPECT_EQ(read.GetShort(1), 7);
    EXPECT_EQ(read.GetBlockInteger(2), 0x01020304);
    EXPECT_EQ(read.GetDateTime(3), EncodeDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(read.GetText(4), S("note"));
    // Positions follow the order of adding, so the fifth value is at 4. An id the record does not
    // have gives -1.
    EXPECT_EQ(read.IndexOf(0x1000), 4);
    EXPECT_EQ(read.IndexOf(0x1234), -1);

    built.Clear();
    EXPECT_EQ(built.PropertyCount(), 0u);
    EXPECT_TRUE(built.Allocations.isEmpty());
}

TEST(PropertyBufferTest, BuildingStopsAtTheBuffersRoom)
{
    TCEPropertyBuffer buffer;
    // AddInteger is used because it stores 0 too, so each of the 300 calls would append if there
    // were room. Those beyond MaxProperties are dropped and the earlier values stay.
    for (int i = 0; i < 300; ++i)
        buffer.AddInteger(std::uint16_t(i), i);
    EXPECT_EQ(buffer.PropertyCount(), TCEPropertyBuffer::MaxProperties);
}

} // namespace
