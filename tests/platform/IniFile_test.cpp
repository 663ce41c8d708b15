// INI files: reading as the Windows profile functions do, writing in place,
// and the atomic, permission-keeping update.

#include "platform/IniFile.h"

#include "support/FailDevice.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using Zandrel::IniFile;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // Uses the same name each time, so a second call in one test replaces the first file. The file
    // is closed on return, which puts the bytes on disk before an IniFile opens it.
    QString Write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("test.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Made anew for each test and deleted with it, files included.
    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsAsTheProfileFunctions)
{
    const IniFile ini(Write("; comment=1\r\n"
                            "[Main]\r\n"
                            "  Name = two words  \r\n"
                            "name=second\r\n"
                            "Quoted=\" padded \"\n"
                            "Single='x'\n"
                            "Lone=\"\n"
                            "Latin=caf\xE9\n"
                            "novalue\n"
                            "=nokey\n"
                            "[ other ]\n"
                            "Name=other\n"
                            "[main]\n"
                            "Name=duplicate section\n"));
    EXPECT_TRUE(ini.Loaded());
    // Names match in any case and the first match wins: neither the later "name=second" nor the
    // second [main] section is reached. Blanks around the name and the value are dropped.
    EXPECT_EQ(ini.ReadString("MAIN", "NAME", "-"), "two words");
    EXPECT_EQ(ini.ReadString("Main", "Quoted", "-"), " padded ");
    EXPECT_EQ(ini.ReadString("Main", "Single", "-"), "x");
    // Quotes come off just as a pair, so a single one is the value itself.
    EXPECT_EQ(ini.ReadString("Main", "Lone", "-"), "\"");
    // A lone E9 byte is not valid UTF-8, yet it must still read as é.
    EXPECT_EQ(ini.ReadString("Main", "Latin", "-"), QString::fromUtf8("café"));
    EXPECT_EQ(ini.ReadString("Main", "novalue", "-"), "-");
    EXPECT_EQ(ini.ReadString("Main", "comment", "-"), "-");
    EXPECT_EQ(ini.ReadString("Other", "Name", "-"), "other");
    // Unlike a lookup, the list keeps both spellings of a repeated key. Lines without "=" or
    // without a name are left out, and so are the keys of the second [main].
    EXPECT_EQ(ini.ReadSection("main"), QStringList({"Name", "name", "Quoted", "Single", "Lone", "Latin"}));
    EXPECT_EQ(ini.ReadSections(), QStringList({"Main", "other", "main"}));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_FALSE(ini.ValueExists("Main", "Missing"));
}

TEST_F(IniFileTest, ReadsIntegersInTheirForms)
{
    const struct
    {
        const char *text;
        // The default 99 stands for a refused text: trailing letters, no digits after "$", a
        // fraction or a number beyond 32 bits. Eight hex digits fill all 32 bits, so $FFFFFFFF
        // reads as -1.
        qint32 expected;
    } cases[] = {
        {"12", 12}, {" -7 ", -7}, {"$1F", 31}, {"0x10", 16}, {"$FFFFFFFF", -1},
        {"12abc", 99}, {"", 99}, {"$", 99}, {"99999999999", 99}, {"1.5", 99},
    };
    for (const auto &c : cases) {
        const IniFile ini(Write(QByteArray("[S]\r\nV=") + c.text + "\r\n"));
        EXPECT_EQ(ini.ReadInteger("S", "V", 99), c.expected) << c.text;
    }
}

TEST_F(IniFileTest, ValuesReadBackAsWritten)
{
    const QString path = dir.filePath("new.ini");
    // Reading trims outer blanks and strips a pair of quotes, so writing has to protect the values
    // that have them. Seven values and the section header make the eight line ends counted at the
    // end.
    const QStringList values = {"plain", "  blanks at both ends ", "\"quoted\"", "'single'", "line\r\nbreak",
                                "", "a=b;c"};
    {
        IniFile ini(path);
        // A file that does not exist yet counts as not loaded but can still be written.
        EXPECT_FALSE(ini.Loaded());
        for (int i = 0; i < values.size(); ++i)
            ini.WriteString("S", QStringLiteral("K%1").arg(i), values[i]);
        ASSERT_TRUE(ini.UpdateFile());
    }
    const IniFile ini(path);
    for (int i = 0; i < values.size(); ++i) {
        QString expected = values[i];
        // CR and LF each turn into a blank, so "line\r\nbreak" comes back with two blanks.
        expected.replace('\r', ' ').replace('\n', ' ');
        EXPECT_EQ(ini.ReadString("S", QStringLiteral("K%1").arg(i), "-"), expected) << i;
    }
    // A line break in a value never starts a line of its own.
    EXPECT_EQ(Read(path).count("\r\n"), values.size() + 1);
}

// What no line can keep (a zero byte, a lone CR) reads as the blank it is
// written as, so a value read and written again reads back the same.
TEST_F(IniFileTest, ValuesWithBytesNoLineKeepsReadAsTheyAreWritten)
{
    // The length is given because the text holds zero bytes, at which the constructor would
    // otherwise stop. The last CR belongs to the line end; the one before it is part of the value.
    IniFile first(Write(QByteArray("[S]\nzero=a\0b\0\ncr=c\rd\r\r\n", 23)));
    EXPECT_EQ(first.ReadString("S", "zero", "-"), QStringLiteral("a b "));
    EXPECT_EQ(first.ReadString("S", "cr", "-"), QStringLiteral("c d "));
    first.WriteString("S", "zero", first.ReadString("S", "zero", "-"));
    first.WriteString("S", "cr", first.ReadString("S", "cr", "-"));
    ASSERT_TRUE(first.UpdateFile());
    const IniFile second(first.FileName());
    EXPECT_EQ(second.ReadString("S", "zero", "-"), QStringLiteral("a b "));
    EXPECT_EQ(second.ReadString("S", "cr", "-"), QStringLiteral("c d "));
}

TEST_F(IniFileTest, UpdateIsAtomicAndSetsPermissions)
{
    const QString path = Write("[S]\nV=old\n");
    IniFile ini(path);
    ini.WriteString("S", "V", "new");
    ASSERT_TRUE(ini.UpdateFile(nullptr, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The file had bare line feeds; the update writes every line with CR LF.
    EXPECT_EQ(Read(path), QByteArray("[S]\r\nV=new\r\n"));

    // A file in a folder that is gone cannot be written, and says so.
    IniFile lost(dir.filePath("gone/x.ini"));
    lost.WriteString("S", "V", "1");
    QString error;
    EXPECT_FALSE(lost.UpdateFile(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(IniFileTest, FileThatCannotBeReadIsNeverOverwritten)
{
    QByteArray big("[S]\nV=1\n");
    // The eight bytes already there push the size past the limit.
    big.append(QByteArray(IniFile::MaxFileSize, 'x'));
    const QString path = Write(big);
    IniFile ini(path);
    EXPECT_FALSE(ini.Loaded());
    EXPECT_FALSE(ini.LoadError().isEmpty());
    EXPECT_EQ(ini.ReadString("S", "V", "-"), "-");
    ini.WriteString("S", "V", "2");
    QString error;
    // Nothing was loaded, so writing now would replace the whole file with the single new key.
    EXPECT_FALSE(ini.UpdateFile(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), big.size());
}

} // namespace

// Writing in place, pinned by golden files: every tests/data/platform/*.ini
// is read, given the same changes and written. A key keeps its line (and its
// first spelling's place, later duplicates going), a new key follows the last
// of its section, a new section comes last; comments, blank lines and other
// sections stay as they were.
class IniFileGolden : public GoldenTest
{
};

TEST_P(IniFileGolden, ChangedFileIsAsReferenced)
{
    IniFile ini(GetParam().input);
    ASSERT_TRUE(ini.Loaded()) << ini.LoadError().toStdString();
    ini.WriteString("main", "A", "one");
    ini.WriteString("Main", "Phonemodel", "new");
    ini.WriteString("Main", "C", "three");
    ini.WriteString("Main", "Padded", " two ");
    ini.WriteInteger("Fresh", "N", -5);
    ini.DeleteKey("Main", "B");
    ini.EraseSection("GONE");
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    // Goes to memory, so the input file itself stays untouched.
    ASSERT_TRUE(ini.WriteTo(file));
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), file.data(), GoldenForm::Text));
    EXPECT_EQ(file.data(), ini.ToBytes());
}

ZANDREL_GOLDEN_ROWS(IniFileGolden, "platform", "*.ini");

TEST_F(IniFileTest, ADeviceThatRefusesTheFileIsReported)
{
    const QString path = Write("[S]\r\nV=old\r\n");
    IniFile ini(path);
    // Long enough that the device fills up in the middle of the value.
    ini.WriteString("S", "V", QString(5000, QLatin1Char('x')));
    FailDevice full(100);
    QString error;
    EXPECT_FALSE(ini.WriteTo(full, &error));
    EXPECT_EQ(error, QStringLiteral("No space left on device"));
    // What got through is exactly the first 100 bytes of the full output.
    EXPECT_EQ(full.Written(), ini.ToBytes().left(100));
}
