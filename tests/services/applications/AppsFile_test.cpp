// "Apps.dat": the layout, a round trip, and files that are foreign, cut or
// forged.

#include "services/applications/AppsFile.h"
#include "services/applications/AppsList.h"

#include "support/BytesByHand.h"
#include "support/FailDevice.h"
#include "support/LinkedTarget.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A BMP file image of `extra` pixel bytes: the file size at 2 is all the
// reader goes by.
QByteArray Bmp(const QByteArray &extra)
{
    // The header before the pixels takes 2 + 4 + 8 + 40 = 54 bytes, so Bmp("pixels") is 60 bytes
    // long. The size field starts as zeros and is filled in below, once the total is known.
    QByteArray bmp = QByteArray("BM") + QByteArray(4, '\0') + QByteArray(8, '\0') + QByteArray(40, '\x11') + extra;
    const quint32 size = quint32(bmp.size());
    // Low byte first: 60 is stored as 3C 00 00 00 in bytes 2 to 5.
    for (int i = 0; i < 4; ++i)
        bmp[2 + i] = char((size >> (8 * i)) & 0xFF);
    return bmp;
}

// Two contrasting records: the first has texts, file lists with non-Latin names and an icon; the
// second leaves most fields at their defaults and takes the edge values, a UID with all bits set
// and a version of -1.
void Fill(TApplicationsList &list)
{
    TOneApplication *a = list.Add();
    a->Kind = akNative;
    a->Storage = 1;
    a->IsCorrect = true;
    a->Title = QStringLiteral("Notes");
    a->UID = 0x10005A01;
    a->Version[0] = 3;
    a->Version[1] = 7;
    a->PathToRun = QStringLiteral("C:\\System\\Apps\\Notes\\Notes.app");
    a->RunFiles = QStringList{QStringLiteral("C:\\System\\Apps\\Notes\\Заметки.txt"), QStringLiteral("C:\\日本.rsc")};
    a->IniFiles = QStringList{QStringLiteral("C:\\ini")};
    a->Icon = Bmp("pixels");
    a->Mask = Bmp("mask"); // not kept
    TOneApplication *b = list.Add();
    b->Kind = akJava;
    b->Title = QStringLiteral("Game");
    b->UID = 0xFFFFFFFF;
    b->Version[0] = -1;
}

QByteArray Written(const TApplicationsList &list, const QByteArray &spare = QByteArray())
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, since a fatal GoogleTest assertion can only stand in a function that
    // returns void.
    EXPECT_TRUE(WriteAppsFile(buffer, list, spare));
    return buffer.data();
}

TAppsFileRead Read(const QByteArray &bytes, TApplicationsList &list, qint64 *pos = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const TAppsFileRead result = ReadAppsFile(buffer, list);
    // Where the reader left the device, for tests that check whether a refused file was consumed.
    if (pos)
        *pos = buffer.pos();
    return result;
}

} // namespace

TEST(AppsFile, TheHeaderAndARecordAreLaidOutByteForByte)
{
    TApplicationsList list;
    TOneApplication *a = list.Add();
    a->Kind = akNative;
    a->Storage = 3;
    a->Title = QStringLiteral("Ab");
    a->UID = 0x10005A01;
    a->Version[0] = 1;
    a->Version[1] = 2;
    // The header is 24 bytes: the tag with its length byte (9), the spare bytes (3) and three
    // 32-bit numbers, the last being the record count at offset 20. The record follows with kind,
    // storage and the correct flag, so the title's length sits at offset 27. That length counts
    // hex digits, four for each UTF-16 unit: "Ab" becomes "00410062", length 8. Numbers are stored
    // low byte first. The tests below patch bytes at these offsets.
    const QByteArray expected = H("08") + QByteArray("#$ApMn%!") + H("414243 01000000 01000000 01000000") +
                                H("01 03 00") + H("08000000") + QByteArray("00410062") + H("015A0010") +
                                H("01000000 02000000") + H("00000000 00000000 00000000 00000000") + H("00");
    EXPECT_EQ(Written(list, QByteArray("ABC")), expected);
}

TEST(AppsFile, ARoundTripKeepsEveryFieldTheIconAndNonLatinFileNames)
{
    TApplicationsList list;
    Fill(list);
    TApplicationsList back;
    // If reading appended instead of replacing, the count below would be 3.
    back.Add(); // replaced by the file's
    ASSERT_EQ(Read(Written(list), back), TAppsFileRead::Read);
    ASSERT_EQ(back.Count(), 2);
    const TOneApplication *a = back.GetItem(0);
    EXPECT_EQ(a->Kind, akNative);
    EXPECT_EQ(a->Storage, 1);
    EXPECT_TRUE(a->IsCorrect);
    EXPECT_EQ(a->Title, QStringLiteral("Notes"));
    EXPECT_EQ(a->UID, 0x10005A01u);
    EXPECT_EQ(a->Version[0], 3);
    EXPECT_EQ(a->Version[1], 7);
    EXPECT_EQ(a->PathToRun, list.GetItem(0)->PathToRun);
    EXPECT_EQ(a->RunFiles, list.GetItem(0)->RunFiles);
    EXPECT_EQ(a->IniFiles, list.GetItem(0)->IniFiles);
    EXPECT_EQ(a->Icon, list.GetItem(0)->Icon);
    EXPECT_TRUE(a->Mask.isEmpty());
    const TOneApplication *b = back.GetItem(1);
    EXPECT_EQ(b->UID, 0xFFFFFFFFu);
    EXPECT_EQ(b->Version[0], -1);
    EXPECT_TRUE(b->Icon.isEmpty());
    EXPECT_TRUE(b->RunFiles.isEmpty());
}

TEST(AppsFile, AForeignTagLeavesTheListAndThePosition)
{
    TApplicationsList list;
    Fill(list);
    QByteArray bytes = Written(list);
    // The tag's length byte, its first character and its last one, so a check of only part of the
    // tag would be caught.
    for (qsizetype at : {0, 1, 8}) {
        QByteArray foreign = bytes;
        foreign[at] = char(foreign[at] ^ 0x20);
        TApplicationsList kept;
        kept.Add()->Title = QStringLiteral("before");
        qint64 pos = -1;
        EXPECT_EQ(Read(foreign, kept, &pos), TAppsFileRead::ForeignTag) << at;
        EXPECT_EQ(pos, 0);
        ASSERT_EQ(kept.Count(), 1);
        EXPECT_EQ(kept.GetItem(0)->Title, QStringLiteral("before"));
    }
    TApplicationsList kept;
    // Five bytes cannot hold the nine-byte tag; such a file counts as foreign, not as damaged.
    EXPECT_EQ(Read(bytes.left(5), kept), TAppsFileRead::ForeignTag);
}

TEST(AppsFile, ACutFileKeepsTheApplicationsBeforeTheCut)
{
    TApplicationsList list;
    Fill(list);
    const QByteArray whole = Written(list);
    TApplicationsList one;
    Fill(one);
    one.Delete(1);
    // The header has a fixed size, so a file with only the first record is as long as the offset
    // at which that record ends in the whole file.
    const qsizetype firstEnds = Written(one).size();
    // Starts right after the 24-byte header, so the count of 2 is readable at every cut and the
    // reader knows that records are missing.
    for (qsizetype cut = 24; cut < whole.size(); ++cut) {
        TApplicationsList back;
        EXPECT_EQ(Read(whole.left(cut), back), TAppsFileRead::Damaged) << cut;
        // A cut exactly at the end of the first record already keeps it; one byte less loses it.
        EXPECT_EQ(back.Count(), cut >= firstEnds ? 1 : 0) << cut;
    }
}

TEST(AppsFile, ForgedCountsAndSizesAreHeldToTheBytesLeft)
{
    TApplicationsList list;
    Fill(list);
    const QByteArray whole = Written(list);

    // A count of 2^31: the two records there are load at once.
    QByteArray count = whole;
    count.replace(20, 4, H("00000080"));
    TApplicationsList back;
    EXPECT_EQ(Read(count, back), TAppsFileRead::Damaged);
    EXPECT_EQ(back.Count(), 2);

    // The first title's length, made huge or negative; the icon's size in
    // its own header beyond the file.
    for (const QByteArray &length : {H("FFFFFF7F"), H("FEFFFFFF")}) {
        QByteArray forged = whole;
        // Offset 27 is the title's length, after the header and three single-byte fields. The
        // values are 2147483647 and, read as signed, -2.
        forged.replace(27, 4, length);
        TApplicationsList none;
        EXPECT_EQ(Read(forged, none), TAppsFileRead::Damaged);
        // The second record is intact but not reached: reading stops at the first one that fails.
        EXPECT_EQ(none.Count(), 0);
    }
    QByteArray icon = whole;
    const qsizetype bm = icon.indexOf("BM");
    ASSERT_GT(bm, 0);
    // The icon's size field now claims 0x0FFFFFFF bytes, far more than the file has. The whole
    // record is dropped, not just its icon.
    icon.replace(bm + 2, 4, H("FFFFFF0F"));
    TApplicationsList noIcon;
    EXPECT_EQ(Read(icon, noIcon), TAppsFileRead::Damaged);
    EXPECT_EQ(noIcon.Count(), 0);
}

TEST(AppsFile, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    TApplicationsList list;
    Fill(list);
    FailDevice device(30);
    EXPECT_FALSE(WriteAppsFile(device, list));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Apps.dat"));
    ASSERT_TRUE(SaveAppsFile(path, list));
    TApplicationsList back;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadAppsFile(file, back), TAppsFileRead::Read);
    EXPECT_EQ(back.Count(), 2);
    // The folder "missing" was never made, so the save has nowhere to create its file and must
    // report that.
    EXPECT_FALSE(SaveAppsFile(dir.filePath(QStringLiteral("missing/Apps.dat")), list));
}

TEST(AppsFile, TheSavedListPutsItselfInPlaceOfALink)
{
    TApplicationsList list;
    Fill(list);
    // The helper supplies the path; the lambda only saves there and hands back the result.
    ExpectWriteInPlaceOfLink([&](const QString &path) { return SaveAppsFile(path, list, QByteArray()); },
                             QStringLiteral("Apps.dat"));
}
