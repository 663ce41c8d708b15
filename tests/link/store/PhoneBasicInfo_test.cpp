// "BasicInfo.dat": the exact file, the defaults, the password forms and the
// display-name key.

#include "link/store/PhoneBasicInfo.h"

#include "link/core/TraceLog.h"
#include "support/FailDevice.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// MD5 of "secret", as the main window sets it.
const QString kDigest = QStringLiteral("5EBE2294ECD0E0F08EAB7690D2A6EE69");
// The stored password depends on the IMEI, so the password values in the test files below fit this
// number only.
const QString kInfoIMEI = QStringLiteral("350123451234560");

class PhoneBasicInfoTest : public ::testing::Test
{
protected:
    QString Path() const { return dir.filePath(QStringLiteral("BasicInfo.dat")); }
    void Write(const QByteArray &bytes) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray Read() const
    {
        // A file that cannot be opened reads as empty, so comparisons with Read cannot tell a
        // missing file from an empty one.
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    TPhoneBasicInfo Load(const QByteArray &bytes) const
    {
        // Write's QFile is closed when it returns, so the bytes are on disk before they are
        // loaded. The object is new each time, because values it already has, such as the IMEI,
        // can outlive a load. The result of LoadFromFile is dropped, so callers judge by the
        // fields.
        Write(bytes);
        TPhoneBasicInfo info;
        info.LoadFromFile(Path());
        return info;
    }

    QTemporaryDir dir;
};

// The two model names differ so that a mix-up would show. The alias ends in a character that needs
// two UTF-16 units, and FlashId is above 2147483647, the largest signed 32-bit value.
TPhoneBasicInfo SamplePhone()
{
    TPhoneBasicInfo info;
    info.Model = QStringLiteral("RH-51");
    info.InternalModel = QStringLiteral("RH-51_int");
    info.IMEI = kInfoIMEI;
    info.SW = QStringLiteral("V 4.57");
    info.SWDate = QStringLiteral("10-07-03");
    info.Alias = QString::fromUtf8("Мой телефон 📱");
    info.FlashName = QString::fromUtf8("Карта");
    info.FlashId = 3735928559u;
    info.Password = kDigest;
    return info;
}

TEST_F(PhoneBasicInfoTest, WrittenAndReadByteForByte)
{
    const TPhoneBasicInfo info = SamplePhone();
    ASSERT_TRUE(info.SaveToFile(Path(), 6600, QStringLiteral("Nokia 6600")));
    // The file as this program writes it is a golden file of its own.
    EXPECT_EQ(Read(), ReadTestFile(TestDataPath(QStringLiteral("link/store/BasicInfo-written.dat.ref"))));

    TPhoneBasicInfo back;
    EXPECT_TRUE(back.LoadFromFile(Path()));
    TPhoneBasicInfo expected = info;
    // The number and display name are not fields that SaveToFile takes from the object; they are
    // passed in and return as the Stored fields.
    expected.StoredModelNumber = 6600;
    expected.StoredPhoneModel = QStringLiteral("Nokia 6600");
    EXPECT_EQ(back, expected);

    // Saving what was read gives the same file again.
    const QByteArray first = Read();
    // This second save goes over an existing file, unlike the first, and must neither add nor
    // reorder anything.
    ASSERT_TRUE(back.SaveToFile(Path(), 6600, QStringLiteral("Nokia 6600")));
    EXPECT_EQ(Read(), first);
}

TEST_F(PhoneBasicInfoTest, FileIsTheOwnersAlone)
{
    ASSERT_TRUE(SamplePhone().SaveToFile(Path(), 0, QString()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &st), 0);
    // The mask drops the file-type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PhoneBasicInfoTest, MissingFileGivesTheDefaults)
{
    TPhoneBasicInfo info;
    QString error;
    EXPECT_FALSE(info.LoadFromFile(Path(), &error));
    // A missing file returns false with no error text, which lets a caller tell a phone not saved
    // yet from a file that failed to load.
    EXPECT_TRUE(error.isEmpty());
    TPhoneBasicInfo expected;
    // Apart from the two model names, the result must equal a newly made object.
    expected.Model = QStringLiteral("NHL-8");
    expected.InternalModel = QStringLiteral("NHL-8");
    EXPECT_EQ(info, expected);
    EXPECT_FALSE(info.HasPassword());
}

TEST_F(PhoneBasicInfoTest, MissingKeysTakeTheirDefaults)
{
    const TPhoneBasicInfo info = Load("[BasicInfo]\r\nModel=NHL-10\r\nAlias=0041\r\nFlashId=many\r\n");
    EXPECT_EQ(info.Model, "NHL-10");
    // The missing InternalModel follows the Model that was read, not the general default NHL-8.
    EXPECT_EQ(info.InternalModel, "NHL-10");
    // The alias is stored as four hex digits per UTF-16 unit, so 0041 is the letter A.
    EXPECT_EQ(info.Alias, "A");
    // "many" is no number and gives 0; it does not make the load fail.
    EXPECT_EQ(info.FlashId, 0u);
    EXPECT_EQ(info.StoredModelNumber, 0);
    EXPECT_TRUE(info.StoredPhoneModel.isEmpty());
    EXPECT_TRUE(info.IMEI.isEmpty());
    EXPECT_FALSE(info.LowerCaseModelKey);
}

TEST_F(PhoneBasicInfoTest, PasswordForms)
{
    const struct
    {
        // Three outcomes are kept apart: an empty password means the phone is open, the digest
        // means it can be unlocked, and UnusablePassword means one is set that nothing can match.
        // A damaged value under PasswordKey=3 must end in the last and never in the first, or
        // damage would remove the lock. Without PasswordKey, a 15-digit IMEI is enough for the
        // value to be read as with key 3.
        const char *name;
        QByteArray file;
        QString password;
    } cases[] = {
        {"saved without a password",
         "[BasicInfo]\nIMEI=350123451234560\nPassword=1E1BFBA39F6DF3C651366E8003F7E694\nPasswordKey=3\n", QString()},
        {"no password keys at all", "[BasicInfo]\nIMEI=350123451234560\n", QString()},
        {"digest stored",
         "[BasicInfo]\nIMEI=350123451234560\n"
         "Password=0670727400010D0174717704700676030D75707004020C01760175037375050C\nPasswordKey=3\n",
         kDigest},
        {"older file with a 15-digit IMEI",
         "[BasicInfo]\nIMEI=350123451234560\n"
         "Password=0670727400010D0174717704700676030D75707004020C01760175037375050C\n",
         kDigest},
        {"empty value with the key", "[BasicInfo]\nIMEI=350123451234560\nPassword=\nPasswordKey=3\n",
         QLatin1String(UnusablePassword)},
        {"value that is no hex", "[BasicInfo]\nIMEI=350123451234560\nPassword=zz\nPasswordKey=3\n",
         QLatin1String(UnusablePassword)},
        {"format 2 with a 14-digit IMEI", "[BasicInfo]\nIMEI=35012345123456\nPassword=0670\nPasswordKey=2\n",
         QString()},
    };
    for (const auto &c : cases) {
        const TPhoneBasicInfo info = Load(c.file);
        EXPECT_EQ(info.Password, c.password) << c.name;
    }
}

TEST_F(PhoneBasicInfoTest, UnusablePasswordStaysLockedAcrossSaves)
{
    TPhoneBasicInfo info = Load("[BasicInfo]\nIMEI=350123451234560\nPassword=\nPasswordKey=3\n");
    ASSERT_EQ(info.Password, QLatin1String(UnusablePassword));
    // Saving has to accept the unusable mark and write it so that it loads as locked again, not as
    // no password.
    ASSERT_TRUE(info.SaveToFile(Path(), 0, QString()));
    TPhoneBasicInfo back;
    back.LoadFromFile(Path());
    EXPECT_TRUE(back.HasPassword());
    EXPECT_EQ(back.Password, QLatin1String(UnusablePassword));
    // A digest has 32 characters. A mark of another length can never equal one, whatever password
    // is typed.
    EXPECT_NE(back.Password.size(), kDigest.size());
}

TEST_F(PhoneBasicInfoTest, LowerCaseModelKeyIsKeptAndTheOtherSpellingGoes)
{
    TPhoneBasicInfo info = Load("[BasicInfo]\r\nIMEI=350123451234560\r\nPhonemodel=Nokia 3650\r\n"
                                "Extra=kept\r\nPhoneModel=stale\r\n");
    EXPECT_TRUE(info.LowerCaseModelKey);
    // Either spelling is read back: the first of the two.
    EXPECT_EQ(info.StoredPhoneModel, QStringLiteral("Nokia 3650"));
    ASSERT_TRUE(info.SaveToFile(Path(), 3650, QStringLiteral("Nokia 3650")));
    const QByteArray bytes = Read();
    // The line breaks on both sides make sure the whole line matches, not a part of a longer key
    // or value.
    EXPECT_TRUE(bytes.contains("\r\nPhonemodel=Nokia 3650\r\n"));
    // The comparison is case-sensitive, so it finds the other spelling only: the stale line has to
    // be gone, while the unrelated Extra key stays.
    EXPECT_FALSE(bytes.contains("PhoneModel"));
    EXPECT_TRUE(bytes.contains("\r\nExtra=kept\r\n"));

    TPhoneBasicInfo plain = Load("[BasicInfo]\r\nIMEI=350123451234560\r\nPhoneModel=Nokia 6600\r\n");
    EXPECT_FALSE(plain.LowerCaseModelKey);
}

TEST_F(PhoneBasicInfoTest, IMEIRules)
{
    // Without an IMEI the password cannot be stored: nothing is written.
    TPhoneBasicInfo none = SamplePhone();
    none.IMEI.clear();
    QString error;
    // The IMEI is checked before the file is created, so a refused save leaves nothing on disk.
    EXPECT_FALSE(none.SaveToFile(Path(), 0, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(Path()));

    // A file without a usable IMEI leaves the one the phone already has.
    Write("[BasicInfo]\nIMEI=..\\..\\x\n");
    TPhoneBasicInfo known;
    known.IMEI = kInfoIMEI;
    known.LoadFromFile(Path());
    // Neither an unusable IMEI nor, further down, a missing one may clear the value the object had
    // before loading.
    EXPECT_EQ(known.IMEI, kInfoIMEI);
    Write("[BasicInfo]\nModel=RM-1\n");
    known.LoadFromFile(Path());
    EXPECT_EQ(known.IMEI, kInfoIMEI);
}

TEST_F(PhoneBasicInfoTest, FlashIdForms)
{
    EXPECT_EQ(Load("[BasicInfo]\nFlashId=4294967295\n").FlashId, 4294967295u);
    // The largest 32-bit value is 4294967295, and -1 reads as the same number. One more than that
    // no longer fits and gives 0.
    EXPECT_EQ(Load("[BasicInfo]\nFlashId=-1\n").FlashId, 4294967295u);
    EXPECT_EQ(Load("[BasicInfo]\nFlashId=4294967296\n").FlashId, 0u);
}

TEST_F(PhoneBasicInfoTest, PasswordNeverReachesTheTrace)
{
    // Earlier tests may have left lines, and only those of this save and load are to be searched.
    CallLogger.Clear();
    ASSERT_TRUE(SamplePhone().SaveToFile(Path(), 0, QString()));
    TPhoneBasicInfo back;
    back.LoadFromFile(Path());
    for (const QByteArray &line : CallLogger.Lines()) {
        EXPECT_FALSE(line.contains(kDigest.toLatin1()));
        // This is the start of the password as it stands in the file, so the stored form is kept
        // out of the trace as well as the digest.
        EXPECT_FALSE(line.contains("0670727400010D01"));
    }
}

TEST(ScrambleWithKey, CombinesWithTheRepeatedKey)
{
    // The two key bytes repeat over the text with exclusive or: 01^01=00, 02^01=03, 03^01=02. The
    // expected value needs its length of 3 because it starts with a zero byte, where a plain
    // string would end.
    EXPECT_EQ(ScrambleWithKey("\x01\x02\x03", "\x01\x01"), QByteArray("\x00\x03\x02", 3));
    EXPECT_EQ(ScrambleWithKey(ScrambleWithKey("any text", "123"), "123"), QByteArray("any text"));
    // An empty key gives an empty result, not the unscrambled text.
    EXPECT_TRUE(ScrambleWithKey("text", "").isEmpty());
    EXPECT_TRUE(ScrambleWithKey("", "key").isEmpty());
}

} // namespace

TEST_F(PhoneBasicInfoTest, DeviceEntryWritesAFreshFileAndReportsARefusal)
{
    FailDevice roomy(FailDevice::Unlimited);
    ASSERT_TRUE(SamplePhone().SaveToDevice(roomy, 6600, QStringLiteral("Nokia 6600")));
    // No file exists at this path yet, which the comparison needs: saving over an older file would
    // keep its foreign keys, while a device always gets a fresh one.
    ASSERT_TRUE(SamplePhone().SaveToFile(Path(), 6600, QStringLiteral("Nokia 6600")));
    EXPECT_EQ(roomy.Written(), Read());

    // The device accepts 40 bytes, so the refusal comes in the middle of the file and its reason
    // must reach the error text.
    FailDevice full(40);
    QString error;
    EXPECT_FALSE(SamplePhone().SaveToDevice(full, 6600, QStringLiteral("Nokia 6600"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();

    TPhoneBasicInfo noIMEI = SamplePhone();
    noIMEI.IMEI.clear();
    FailDevice untouched(FailDevice::Unlimited);
    error.clear();
    EXPECT_FALSE(noIMEI.SaveToDevice(untouched, 6600, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    // With no IMEI the save must stop before the first byte goes to the device.
    EXPECT_TRUE(untouched.Written().isEmpty());
}

// "BasicInfo.dat" read and saved again over itself, as the phone does at
// every connection: tests/data/link/store/BasicInfo-<case>.dat. Keys and
// sections that are not ours stay; the phone hands over "Nokia 6600" as its
// display name.
class BasicInfoGolden : public GoldenTest
{
};

TEST_P(BasicInfoGolden, SavedFileIsAsReferenced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BasicInfo.dat"));
    ASSERT_TRUE(QFile::copy(GetParam().input, path));
    // QFile::copy takes over the permissions of the reference data, which may be read-only, and
    // the save below needs to write.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TPhoneBasicInfo info;
    ASSERT_TRUE(info.LoadFromFile(path));
    QString error;
    // The model number is the one just read, but the display name is fixed, so a different name in
    // the input is replaced in the reference.
    ASSERT_TRUE(info.SaveToFile(path, info.StoredModelNumber, QStringLiteral("Nokia 6600"), &error))
        << error.toStdString();
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), ReadTestFile(path), GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(BasicInfoGolden, "link/store", "BasicInfo-*.dat");
