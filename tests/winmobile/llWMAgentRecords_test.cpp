// The device library's records as golden bytes, texts cut inside their
// slots, answers of any length read within their record, and the general
// information split from its text.

#include "winmobile/llWMAgentRecords.h"

#include "support/Golden.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

GoldenCase RecordGolden(const char *name)
{
    return GoldenCase{TestDataPath(S("winmobile/") + QLatin1StringView(name)), QLatin1StringView(name)};
}

// Gives each slot a text with its own number, so that a text written to or read from a wrong
// offset shows at once. The named slots then get Cyrillic letters, a character that takes two
// UTF-16 units, and a text too long for its slot.
CEContactStrings EverySlotFilled()
{
    CEContactStrings strings;
    strings.ObjectId = 0x00011002;
    for (int slot = 0; slot < CEContactStrings::SlotCount; ++slot)
        strings.Texts[slot] = QStringLiteral("slot %1").arg(slot);
    strings[CEContactStrings::FirstName] = S("Иван");
    strings[CEContactStrings::LastName] = S("Петров");
    strings[CEContactStrings::Note] = S("Заметка 𝄞");
    // Longer than its slot: cut with the terminating zero inside.
    strings[CEContactStrings::Company] = QString(500, QChar(u'Ж'));
    return strings;
}

TEST(AgentRecordsGoldenTest, ContactStringsKeepTheirBytes)
{
    const CEContactStrings strings = EverySlotFilled();
    const QByteArray bytes = strings.ToBytes();
    // The record has a fixed size whatever the texts are, because each slot keeps its full width.
    ASSERT_EQ(bytes.size(), CERecordSize(CERecordKind::ContactStrings));
    EXPECT_TRUE(MatchesGoldenFile(RecordGolden("contact-strings.bin"), bytes, GoldenForm::Hex));

    const CEContactStrings read = CEContactStrings::FromBytes(bytes);
    EXPECT_EQ(read.ObjectId, 0x00011002u);
    EXPECT_EQ(read[CEContactStrings::FirstName], S("Иван"));
    EXPECT_EQ(read[CEContactStrings::Note], S("Заметка 𝄞"));
    // One place of the slot is kept for the zero, so of the 500 letters written 399 come back.
    EXPECT_EQ(CEContactStrings::Capacity(CEContactStrings::Company), 399);
    EXPECT_EQ(read[CEContactStrings::Company], QString(399, QChar(u'Ж')));
    // The company's zero lies just before the next slot.
    EXPECT_EQ(bytes.mid(CEContactStrings::Offset(CEContactStrings::Email1) - 2, 2), QByteArray(2, '\0'));
    // Company is left out because it was cut on writing and cannot equal its source; the other
    // slots must return unchanged.
    for (int slot = 0; slot < CEContactStrings::SlotCount; ++slot) {
        if (slot != CEContactStrings::Company) {
            EXPECT_EQ(read.Texts[slot], strings.Texts[slot]) << "slot " << slot;
        }
    }
    EXPECT_EQ(CEContactStrings::Capacity(CEContactStrings::ReadLastName), 199);
}

// A name has one slot that the program writes and another that the device fills. Reading prefers
// the device's slot and falls back to the written one when it is empty: Anne wins over Anna, while
// Written stands because nothing was put beside it. With both empty the result is empty.
TEST(AgentRecordsTest, TheDevicesOwnSlotsWinOnReading)
{
    CEContactStrings strings;
    strings[CEContactStrings::Company] = S("Written");
    strings[CEContactStrings::FirstName] = S("Anna");
    strings[CEContactStrings::ReadFirstName] = S("Anne");
    EXPECT_EQ(strings.CompanyRead(), S("Written"));
    EXPECT_EQ(strings.FirstNameRead(), S("Anne"));
    EXPECT_EQ(strings.LastNameRead(), QString());
}

// The golden bytes fix the layout that the device's library expects, and reading the same bytes
// back checks the other direction. A change made alike in writing and reading would pass the
// second check and fail only the first.
TEST(AgentRecordsGoldenTest, SmallRecordsKeepTheirBytes)
{
    // The birthday has a time of day as well, so that more than the whole date has to survive the
    // trip.
    const CEContactData data{EncodeDateTime(QDate(1980, 5, 17), QTime(12, 0)), 4097};
    EXPECT_TRUE(MatchesGoldenFile(RecordGolden("contact-data.bin"), data.ToBytes(), GoldenForm::Hex));
    const CEContactData dataRead = CEContactData::FromBytes(data.ToBytes());
    EXPECT_EQ(dataRead.Birthday, data.Birthday);
    EXPECT_EQ(dataRead.Contact, 4097);

    const CEPictureRequest picture{S("\\Temp\\wmcntimg.jpg"), true, 0x1001};
    EXPECT_TRUE(MatchesGoldenFile(RecordGolden("picture-request.bin"), picture.ToBytes(), GoldenForm::Hex));
    const CEPictureRequest pictureRead = CEPictureRequest::FromBytes(picture.ToBytes());
    EXPECT_EQ(pictureRead.Path, picture.Path);
    EXPECT_TRUE(pictureRead.Remove);
    EXPECT_EQ(pictureRead.ObjectId, 0x1001u);

    const CESpeedDialRecord dial{2, S("Anna Berg"), S("+4917011111")};
    EXPECT_TRUE(MatchesGoldenFile(RecordGolden("speed-dial-record.bin"), dial.ToBytes(), GoldenForm::Hex));
    const CESpeedDialRecord dialRead = CESpeedDialRecord::FromBytes(dial.ToBytes());
    EXPECT_EQ(dialRead.Position, 2);
    EXPECT_EQ(dialRead.Name, dial.Name);
    EXPECT_EQ(dialRead.Number, dial.Number);

    CESpeedDialDeleteList deletes;
    deletes.Delete[2] = deletes.Delete[9] = true;
    EXPECT_TRUE(MatchesGoldenFile(RecordGolden("speed-dial-delete-list.bin"), deletes.ToBytes(), GoldenForm::Hex));
    EXPECT_EQ(CESpeedDialDeleteList::FromBytes(deletes.ToBytes()).Delete, deletes.Delete);

    CEContactIdList ids;
    ids.Ids = {7, 8, 9};
    ids.First = 1;
    ids.Last = 3;
    const CEContactIdList idsRead = CEContactIdList::FromBytes(ids.ToBytes());
    // Reading gives the list its full length whatever was filled in, so only the first three
    // entries can be compared with what was written.
    EXPECT_EQ(idsRead.Ids.size(), CEContactIdList::MaxIds);
    EXPECT_EQ(idsRead.Ids.first(3), ids.Ids);
    EXPECT_EQ(idsRead.Last, 3u);

    const CEItemRequest item{CEItemRequest::Contacts, 5, 0x2001};
    const QByteArray itemBytes = item.ToBytes();
    EXPECT_EQ(itemBytes.size(), CERecordSize(CERecordKind::ItemRequest));
    // Three 32-bit fields, low byte first: 64000000 is 100 for Contacts, 05000000 is the item
    // number 5, and 01200000 is the object 0x2001.
    EXPECT_EQ(itemBytes.left(12), QByteArray::fromHex("640000000500000001200000"));
}

TEST(AgentRecordsTest, RecordSizesAreThoseOfTheirKinds)
{
    // A size of 0 belongs to a known kind that carries no bytes, as kinds 0 and 12 do; -1 means
    // that there is no such kind, as for 3. Callers must keep the two apart.
    const std::pair<int, qsizetype> sizes[] = {{0, 0}, {1, 1048}, {2, 1036}, {6, 24}, {7, 20700}, {8, 4008},
                                               {10, 2088}, {11, 400}, {12, 0}, {3, -1}};
    for (const auto &[kind, size] : sizes)
        EXPECT_EQ(CERecordSize(kind), size) << "kind " << kind;
}

TEST(AgentRecordsTest, AShortOrLongAnswerIsReadWithinItsRecord)
{
    // A text that runs to the end of a short answer ends there.
    const QByteArray path("\0\0\\\0T\0", 6);
    // The text starts at byte 2, so six bytes hold two characters and no zero after them. Fields
    // that lie beyond the end of the answer read as zero, as the empty answer below shows.
    EXPECT_EQ(CEPictureRequest::FromBytes(path).Path, S("\\T"));
    EXPECT_EQ(CEPictureRequest::FromBytes(QByteArray()).ObjectId, 0u);
    // A slot without its zero is read only up to the next slot.
    QByteArray strings = CEContactStrings().ToBytes();
    // The slot starts after the four bytes of the object's identity. From byte 4 to 204 in steps
    // of two makes 100 characters, which also overwrites the place of the slot's zero.
    for (qsizetype at = 4; at < 204; at += 2)
        strings[at] = 'x';
    EXPECT_EQ(CEContactStrings::FromBytes(strings)[CEContactStrings::BusinessFax], QString(100, u'x'));
    // Still empty, so the filled characters did not spill out of their own slot.
    EXPECT_EQ(CEContactStrings::FromBytes(strings)[CEContactStrings::Company], QString());
}

struct SplitCase
{
    const char *text;
    TCEGeneralInfo parts;
};

TEST(GeneralInfoTest, SplitsItsTextAtTheSeparators)
{
    // A part counts only when a separator follows it, so in "A - B" the B is lost. Ten letters
    // without a separator leave IJ in the last part: eight are gone, two for each of the first
    // four parts. After four separators the rest is kept whole, so "ru - x" stays together.
    const SplitCase cases[] = {
        {"A - B - C - D - E", {S("A"), S("B"), S("C"), S("D"), S("E")}},
        {"A - B", {S("A"), {}, {}, {}, {}}},
        {"ABCDEFGHIJ", {{}, {}, {}, {}, S("IJ")}},
        {"Part - HTC Wizard - 5.1.195 - 358123456789555 - ru - x", {S("Part"), S("HTC Wizard"), S("5.1.195"),
                                                                    S("358123456789555"), S("ru - x")}},
        {"", {}},
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(TCEGeneralInfo::Split(S(c.text)), c.parts) << c.text;
}

TEST(GeneralInfoTest, TheAnswersTextEndsAtItsFirstZeroWithinTheAnswer)
{
    const QString text = S("A - Б");
    // The answer is raw UTF-16, two bytes to a character: the five characters make ten bytes, with
    // no zero at the end.
    QByteArray answer(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    EXPECT_EQ(TCEGeneralInfo::TextOf(answer), text); // no zero: the answer's end
    EXPECT_EQ(TCEGeneralInfo::TextOf(answer + QByteArray("\0\0x\0", 4)), text);
    EXPECT_EQ(TCEGeneralInfo::TextOf(answer + QByteArray("y", 1)), text); // an odd byte is no character
    EXPECT_EQ(TCEGeneralInfo::TextOf(QByteArray()), QString());
}

} // namespace
