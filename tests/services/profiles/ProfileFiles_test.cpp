// The profile line and the files built of it: ".pfl" profile files and the
// "Profiles.dat" cache.

#include "services/profiles/ProfilesPhoneService.h"
#include "services/profiles/SymbianProfileTypes.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/SetAsideBeforeSave.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// "Ab" in the hex form of wide texts.
const QByteArray NameAb = "00410062";

// The line is written from one profile and read into another, so a field that is lost or swapped
// on the way shows up as a difference between the two texts.
TEST(ProfileLine, RoundTripsEveryField)
{
    TProfile p(4, 3);
    // The tab in the name is deliberate. A tab also ends each field, so the line only keeps its
    // ten tabs if texts are stored in hex form and never as they stand.
    p.SetName(QStringLiteral("Zürich\tnight"));
    p.SetRingTone(QStringLiteral("C:\\Tones\\a b.mp3"));
    p.SetRingType(3);
    p.SetVolume(9);
    p.SetMsgTone(QStringLiteral("m"));
    p.SetChatTone(QStringLiteral("c"));
    p.SetVibro(true);
    p.SetKeypad(2);
    p.SetWarning(true);
    const QString line = p.SaveToString();
    EXPECT_TRUE(line.endsWith(QLatin1Char('\t')));
    EXPECT_EQ(line.count(QLatin1Char('\t')), 10);

    // Starts with Id 1, so the 4 checked below can only have come from the line.
    TProfile q(1, 3);
    ASSERT_TRUE(q.LoadFromString(line));
    EXPECT_EQ(q.SaveToString(), line);
    EXPECT_EQ(q.Name, p.Name);
    EXPECT_EQ(q.Id, 4);
}

// The cache's line keeps the user's unwritten change and the phone's copy; a
// line of an older cache, or marks this program never wrote, bring no change
// to send and no phone copy to compare with.
TEST(ProfileLine, TheCacheKeepsTheUnwrittenChangeAndThePhonesCopy)
{
    TProfile read(3, 3);
    read.SetVolume(9);
    read.SetRingTone(QStringLiteral("E:\\loud.mp3"));
    TNokiaProfiles list;
    ASSERT_TRUE(list.CopyProfile(2, read));
    TProfile &mine = *list.Profiles[3];
    // Edits made after the copy are the ones that count: the volume and ring tone set on the
    // source before it leave no ring tone bit in Edited, while the phone's copy still holds them.
    mine.SetVolume(2);
    mine.SetName(QStringLiteral("Night"));
    const QString line = mine.SaveToString(TProfileLineForm::Cache);

    TProfile back(1, 3);
    ASSERT_TRUE(back.LoadFromString(line));
    // A second pass over the same line. The first takes the fields every profile line has, this
    // one the unwritten change and the phone's copy.
    back.LoadCacheMarks(line);
    EXPECT_TRUE(back.Changed);
    EXPECT_EQ(back.Edited, quint16(psVolume | psName));
    EXPECT_TRUE(back.NameChanged);
    ASSERT_TRUE(back.PhoneCopy.has_value());
    EXPECT_TRUE(back.PhoneCopy->SameAs(read.Settings()));
    EXPECT_EQ(back.SaveToString(TProfileLineForm::Cache), line);

    // Sections 0 to 10 are eleven fields: the ten of the shared line and the first of the cache's
    // own. The rows below append different marks after them. The nine settings' bits fill 0 to
    // 511, so 512 is the first value outside them.
    const QString shared = mine.SaveToString(TProfileLineForm::Cache).section(u'\t', 0, 10) + u'\t';
    const struct
    {
        const char *what;
        QString line;
    } unmarked[] = {
        {"an older cache", shared},
        {"a mark naming no setting", shared + QStringLiteral("1\t0\t0\t")},
        {"a mark naming more than the nine", shared + QStringLiteral("1\t512\t0\t")},
        {"a damaged phone copy", shared + QStringLiteral("0\t0\t1\t\t\tx\t")},
    };
    for (const auto &c : unmarked) {
        SCOPED_TRACE(c.what);
        TProfile p(1, 3);
        ASSERT_TRUE(p.LoadFromString(c.line));
        // Set by hand so that the check below proves the marks were cleared, not merely left
        // alone.
        p.Changed = true;
        p.LoadCacheMarks(c.line);
        EXPECT_FALSE(p.Changed);
        EXPECT_EQ(p.Edited, 0);
        EXPECT_FALSE(p.PhoneCopy.has_value());
    }
}

TEST(ProfileLine, SettersMarkOnlyRealChanges)
{
    TProfile p(1, 3);
    EXPECT_EQ(p.Volume, 5);
    EXPECT_TRUE(p.Changed);  // the constructor's volume goes through the setter
    // Without this reset the flag left by the constructor would hide whether the setters below
    // touch it. Volume 5, an empty name and no vibration are what the profile already holds, so
    // none of them counts as a change.
    p.Changed = false;
    p.SetVolume(5);
    p.SetName(QString());
    p.SetVibro(false);
    EXPECT_FALSE(p.Changed);
    p.SetKeypad(1);
    EXPECT_TRUE(p.Changed);
}

// Fields are stored one by one from the left and nothing is rolled back. Here Id, name, ring tone
// and ring type 4 are taken, "loud" stops the reading at the volume, and everything from there on
// keeps its old value, such as Vibro staying on although the line says 0.
TEST(ProfileLine, ANumberThatDoesNotConvertEndsTheReading)
{
    TProfile p(5, 3);
    p.Name = QStringLiteral("Old");
    p.MsgTone = QStringLiteral("old msg");
    p.Keypad = 2;
    p.Vibro = true;
    p.Volume = 7;
    const QString line = QStringLiteral("2\t%1\t0043\t4\tloud\t0044\t0045\t0\t1\t0\t").arg(QString::fromLatin1(NameAb));
    EXPECT_FALSE(p.LoadFromString(line));
    EXPECT_EQ(p.Id, 2);
    EXPECT_EQ(p.Name, "Ab");
    EXPECT_EQ(p.RingTone, "C");
    EXPECT_EQ(p.RingType, 4);
    EXPECT_EQ(p.Volume, 7);
    EXPECT_EQ(p.MsgTone, "old msg");
    EXPECT_TRUE(p.Vibro);
    EXPECT_EQ(p.Keypad, 2);
}

// Valid Ids run from 1 to 5. The values tried are the neighbours on both sides, a negative one and
// one too large for 32 bits; each is refused before the old Id 3 is overwritten.
TEST(ProfileLine, AnIdOutsideTheListIsRefused)
{
    for (const char *id : {"0", "6", "-1", "99999999999"}) {
        TProfile p(3, 3);
        EXPECT_FALSE(p.LoadFromString(QStringLiteral("%1\t0041\t\t0\t1\t\t\t0\t0\t0\t").arg(QLatin1String(id)))) << id;
        EXPECT_EQ(p.Id, 3) << id;
    }
}

TEST(ProfileFiles, SevenLinesFillTheFiveProfiles)
{
    QTemporaryDir dir;
    QByteArray text;
    // Lines six and seven repeat Id 5 but carry volumes 6 and 7. The last profile must still end
    // with volume 5, which shows that lines after the fifth are not applied.
    for (int i = 1; i <= 7; ++i)
        text += QByteArray::number(qMin(i, 5)) + "\t" + NameAb + "\t\t1\t" + QByteArray::number(i) + "\t\t\t1\t0\t0\t\r\n";
    const QString path = dir.filePath(QStringLiteral("seven.pfl"));
    WriteFile(path, text);

    TNokiaProfiles list;
    ASSERT_TRUE(list.LoadFromFile(path, false));
    for (int i = 0; i < 5; ++i) {
        const TProfile &p = *list.Profiles[size_t(i)];
        EXPECT_EQ(p.Name, "Ab");
        EXPECT_EQ(p.Volume, i + 1);
        EXPECT_TRUE(p.Vibro);
        // Loaded with the flag clear: the next write sends them.
        EXPECT_TRUE(p.Changed);
    }
    // Profiles marked as changed also leave the cache due for saving.
    EXPECT_FALSE(list.IsCacheUpToDate());
}

TEST(ProfileFiles, AFailingLineIsSkippedAndMarkedUnchangedWithTheFlag)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Profiles.dat"));
    WriteFile(path, "1\t" + NameAb + "\t\t0\t2\t\t\t0\t0\t0\t\r\n2\t" + NameAb + "\t\t0\tx\t\t\t0\t0\t0\t\r\n");
    TNokiaProfiles list;
    // The second line breaks at its volume "x", so that profile keeps the default 5, and the flag
    // clears its Changed mark all the same. Profiles with no line keep their built-in names, as
    // "Meeting" shows.
    list.LoadFromDisk(dir.path(), true);
    EXPECT_EQ(list.Profiles[0]->Volume, 2);
    EXPECT_FALSE(list.Profiles[0]->Changed);
    EXPECT_EQ(list.Profiles[1]->Volume, 5);
    EXPECT_FALSE(list.Profiles[1]->Changed);
    EXPECT_EQ(list.Profiles[2]->Name, "Meeting");
    EXPECT_TRUE(list.UpToDate);
    EXPECT_FALSE(list.LoadFromFile(dir.filePath(QStringLiteral("missing.pfl")), true));
}

// What a load could not read of the cache (a line that fails, a file beyond
// any cache's size) is never written in its place: the file is set aside
// first, and where it cannot be, the save is refused and the file stays.
TEST(ProfileFiles, ACacheNotReadWholeIsSetAsideBeforeASaveWritesOverIt)
{
    const QByteArray good = "1\t" + NameAb + "\t\t0\t2\t\t\t0\t0\t0\t\r\n";
    const TUnreadCacheRow rows[] = {
        {"a line that fails", good + "2\t" + NameAb + "\t\t0\tx\t\t\t0\t0\t0\t\r\n"},
        {"beyond any cache's size", good + QByteArray(1 << 20, ' ')},
    };
    // In both rows the first line is sound, so its volume 2 is loaded even though the rest of the
    // file is not. A refused save must leave UpToDate false, or the list would pass for stored.
    ExpectSetAsideBeforeASave(QStringLiteral("Profiles.dat"), rows, [](const QString &folder, bool roomy, QString *error) {
        TNokiaProfiles list;
        list.LoadFromDisk(folder, true);
        EXPECT_EQ(list.Profiles[0]->Volume, 2);
        const bool saved = list.SaveToDisk(folder, error);
        if (!roomy) {
            EXPECT_FALSE(list.UpToDate);
        }
        return saved;
    });
}

class ProfilesGolden : public GoldenTest
{
};

// A profile file loaded and written back as the cache.
TEST_P(ProfilesGolden, WritesTheCacheLines)
{
    TNokiaProfiles list;
    // The profiles are loaded with the flag set, so they count as unchanged, and are then written
    // as bytes without touching the disk.
    ASSERT_TRUE(list.LoadFromFile(GetParam().input, true));
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), list.SaveToBytes(), GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(ProfilesGolden, "services/profiles", "*.pfl");

TEST(ProfileFiles, ASaveThatFailsIsReportedAndNotUpToDate)
{
    TNokiaProfiles list;
    FailDevice device(20);
    QString error;
    EXPECT_FALSE(list.SaveToDevice(device, &error));
    EXPECT_FALSE(error.isEmpty());

    // A folder that cannot be made: a file stands where it should be.
    QTemporaryDir dir;
    // The service keeps its cache in a "Profiles" folder below the one it is given, so a plain
    // file of that name blocks it.
    WriteFile(dir.filePath(QStringLiteral("Profiles")), "not a folder");
    TProfilesPhoneService service;
    // The edit gives the unforced save something to write; an up-to-date cache would be skipped
    // and reported as success.
    service.Profiles().Profiles[0]->SetVolume(1);
    // Emptied so that the text checked below comes from this save and not from the device failure
    // above.
    error.clear();
    EXPECT_FALSE(service.SaveToDisk(dir.path(), false, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Profiles"))) << error.toStdString();
    EXPECT_FALSE(service.Profiles().UpToDate);
}

TEST(ProfileFiles, TheServiceSurvivesASaveAndARestart)
{
    QTemporaryDir dir;
    {
        // The inner block ends the first service before the second is made, so the name and
        // warning found later can only come from the file.
        TProfilesPhoneService service;
        TNokiaProfiles &list = service.Profiles();
        list.Profiles[2]->SetName(QStringLiteral("Theatre"));
        list.Profiles[2]->SetWarning(true);
        QString error;
        ASSERT_TRUE(service.SaveToDisk(dir.path(), false, &error)) << error.toStdString();
        EXPECT_TRUE(list.UpToDate);
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Profiles/Profiles.dat"))));
    }
    TProfilesPhoneService again;
    again.LoadFromDisk(dir.path());
    EXPECT_EQ(again.Profiles().Profiles[2]->Name, "Theatre");
    EXPECT_TRUE(again.Profiles().Profiles[2]->Warning);
    EXPECT_TRUE(again.Profiles().IsCacheUpToDate());
    // Nothing to write: an unchanged cache is left alone.
    QFile::remove(dir.filePath(QStringLiteral("Profiles/Profiles.dat")));
    EXPECT_TRUE(again.SaveToDisk(dir.path(), false, nullptr));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Profiles/Profiles.dat"))));
    // The second argument forces the write, so the removed file comes back although nothing has
    // changed since the load.
    EXPECT_TRUE(again.SaveToDisk(dir.path(), true, nullptr));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Profiles/Profiles.dat"))));
}

} // namespace
