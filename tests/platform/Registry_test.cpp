// The emulated registry: typed values through its file, names without case,
// listing order, key deletion, the file's text form, damaged files, failed
// writes and use from two threads.

#include "platform/AtomicFile.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"

#include "support/FailDevice.h"
#include "support/FileHandleLimit.h"
#include "support/Golden.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <sys/stat.h>


using namespace Zandrel;

namespace {

// Written without an outer backslash; paths are accepted with or without one. The mixed-case
// spelling matters, since listings must give names as created, and several expectations below
// spell this path out again as file text, so a change here has to be made there too.
const QString Root = QStringLiteral("Software\\Kestar\\Zandrel II for Symbian phones");

// Registry objects share one loaded state per process, so a test that left keys in memory or a
// file on disk would change the next one. Cleaning on both sides also covers files left by a run
// that was broken off.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean()
    {
        // Both steps are needed: with only the folder removed, the keys loaded by the last test
        // would still be in memory and answer the next one.
        Registry::DiscardLoadedState();
        QDir(ProgramPath(QStringLiteral("Registry"))).removeRecursively();
    }

    // As a new process: what is read now comes from the file.
    static void Restart() { Registry::DiscardLoadedState(); }

    // The tests read this file directly and also write it behind the registry's back. A file
    // written that way counts only if no state is loaded yet, so such a test relies on SetUp or
    // calls Restart first.
    static QString UserFile() { return Registry::FilePath(HKEY_CURRENT_USER); }
};

// --- values ----------------------------------------------------------------

struct TextCase
{
    // Also used as the value name, so labels must be Latin-1 and differ in more than case; two
    // that matched would overwrite each other.
    const char *label;
    QString text;
};

TEST_F(RegistryTest, TextsSurviveTheFileUnchanged)
{
    // The "x" parts a high half from a low half, so neither has its partner. Such code units have
    // no valid UTF-8 form, and a plain conversion would replace them; the file has to carry them
    // in some other way.
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC01);
    // The texts are picked to clash with the file's line form: a raw line break would end the
    // value early, a quote would close it, and the look-alike would read back as a comment, a key
    // and a value.
    const TextCase cases[] = {
        {"plain", QStringLiteral("MS Sans Serif")},
        {"empty", QString()},
        {"non-Latin", QString::fromUtf8("Жюль Верн · 日本語 · 😀 · é")},
        {"quotes and backslashes", QStringLiteral("C:\\Data\\\"x\"\\")},
        {"line breaks and controls", QStringLiteral("a\r\nb\tc") + QChar(0) + QChar(0x1F) + QChar(0x7F)},
        {"halves of surrogate pairs", lone},
        {"comment and key look-alikes", QStringLiteral("; end of file\n[Software]\n\"x\"=dword:00000001")},
        {"blanks around", QStringLiteral("  padded  ")},
    };
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(Root + QStringLiteral("\\Texts"), true));
        for (const TextCase &c : cases)
            reg.WriteString(QString::fromLatin1(c.label), c.text);
        // A value name may hold what a value does.
        reg.WriteString(QString::fromUtf8("Имя \"с\" \\ кавычками"), QStringLiteral("named"));
        // An empty name is the key's default value, which the file can write as "@=" (see
        // ReadsAFileEditedByHand).
        reg.WriteString(QString(), QStringLiteral("default value"));
        // CloseKey writes the file. Asserting its result makes a failed write show up here and not
        // as missing texts after Restart.
        ASSERT_TRUE(reg.CloseKey());
    }
    Restart();
    EXPECT_TRUE(Registry::LoadProblems(HKEY_CURRENT_USER).isEmpty());
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(Root + QStringLiteral("\\Texts")));
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reg.GetDataType(QString::fromLatin1(c.label)), RegDataType::String);
        EXPECT_EQ(reg.ReadString(QString::fromLatin1(c.label)), c.text);
    }
    EXPECT_EQ(reg.ReadString(QString::fromUtf8("Имя \"с\" \\ кавычками")), QStringLiteral("named"));
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("default value"));
    // The size counts UTF-16 bytes with the closing null: "MS Sans Serif" has 13 characters, so
    // (13 + 1) * 2 = 28.
    EXPECT_EQ(reg.GetDataSize(QStringLiteral("plain")), (13 + 1) * 2);
}

TEST_F(RegistryTest, IntegersBinariesAndFloatsSurviveTheFile)
{
    // Both ends of the 32-bit range are included. The lowest is written as a subtraction because
    // 2147483648 does not fit an int, so its negation would not be an int literal.
    const qint32 integers[] = {0, 1, -1, 3, 2147483647, -2147483647 - 1, 12639424};
    // Arrays with zero bytes are given an explicit length; without it QByteArray would stop at the
    // first zero. An empty array must come back as an existing binary value of size 0, not as a
    // missing one.
    const QByteArray binaries[] = {
        QByteArray(),
        QByteArray("\0", 1),
        QByteArray("\x01\x00\x00\x00\xff\x00\x00\x00", 8),
        QByteArray(56, '\0'),
        QByteArray(4096, '\xA5'),
    };
    // These are compared with exact equality further down. That holds because the eight bytes of
    // the double are stored, not a decimal text that might round 1e300.
    const double floats[] = {0.0, 45678.5, -1.25, 1e300};
    {
        Registry reg;
        // Created with outer backslashes and reopened below without them: both spellings must lead
        // to the same key.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\") + Root + QStringLiteral("\\Options\\Calls Log\\"), true));
        for (size_t i = 0; i < std::size(integers); ++i)
            reg.WriteInteger(QStringLiteral("I%1").arg(i), integers[i]);
        for (size_t i = 0; i < std::size(binaries); ++i)
            reg.WriteBinaryData(QStringLiteral("B%1").arg(i), binaries[i]);
        for (size_t i = 0; i < std::size(floats); ++i)
            reg.WriteDateTime(QStringLiteral("F%1").arg(i), floats[i]);
        // No CloseKey follows. The object's destruction at the end of the block has to get the
        // values into the file before Restart drops the loaded state.
        reg.WriteBool(QStringLiteral("SortDir"), true);
    }
    Restart();
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(Root + QStringLiteral("\\Options\\Calls Log"), false));
    for (size_t i = 0; i < std::size(integers); ++i) {
        EXPECT_EQ(reg.GetDataType(QStringLiteral("I%1").arg(i)), RegDataType::Integer);
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("I%1").arg(i)), integers[i]);
    }
    for (size_t i = 0; i < std::size(binaries); ++i) {
        EXPECT_EQ(reg.GetDataType(QStringLiteral("B%1").arg(i)), RegDataType::Binary);
        EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("B%1").arg(i)), binaries[i]);
        // Size is the plain byte count here, without the terminator that texts add, and 0 for the
        // empty array, whereas a missing value gives -1.
        EXPECT_EQ(reg.GetDataSize(QStringLiteral("B%1").arg(i)), binaries[i].size());
    }
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(reg.ReadDateTime(QStringLiteral("F%1").arg(i)), floats[i]);
    // A date-time is kept as the 8 bytes of its day count, little-endian.
    const QByteArray raw = reg.ReadBinaryData(QStringLiteral("F1"));
    // The bytes are first turned into a host-order integer and then copied bit for bit into the
    // double, so the check does not depend on the machine's own byte order.
    double fromBytes = 0;
    const quint64 bits = qFromLittleEndian<quint64>(raw.constData());
    std::memcpy(&fromBytes, &bits, 8);
    EXPECT_EQ(fromBytes, 45678.5);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("SortDir")));
    // Registry::WriteBool stores an integer, true as 1. RegIniFile::WriteBool stores the text "1"
    // instead, so the two are not the same in the file.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("SortDir")), 1);
}

TEST_F(RegistryTest, ReadsOfMissingOrMistypedValuesFailClearly)
{
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(Root + QStringLiteral("\\AppMan"), true));
    reg.WriteString(QStringLiteral("RunHistory"), QStringLiteral("x"));
    reg.WriteInteger(QStringLiteral("Count"), 2);
    reg.WriteBinaryData(QStringLiteral("Filter"), QByteArray("\x00\x0A\x03", 3));

    // A missing text reads as empty without an exception, unlike the integer and binary reads
    // below. A caller that must tell it from a stored empty text has to ask ValueExists or
    // GetDataType.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Missing")), QString());
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Missing")), RegDataType::Unknown);
    EXPECT_EQ(reg.GetDataSize(QStringLiteral("Missing")), -1);
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Missing")), RegistryException);
    EXPECT_THROW(reg.ReadBinaryData(QStringLiteral("Missing")), RegistryException);
    // Registry converts nothing between types: a text is not parsed as a number, nor a number
    // given as text. The converting reads belong to RegIniFile.
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("RunHistory")), RegistryException);
    EXPECT_THROW(reg.ReadString(QStringLiteral("Count")), RegistryException);
    EXPECT_THROW(reg.ReadBinaryData(QStringLiteral("Count")), RegistryException);
    // Three bytes are not a floating-point value.
    EXPECT_THROW(reg.ReadFloat(QStringLiteral("Filter")), RegistryException);
    // An integer is 32 bits wide whatever its value, so the size of 2 is 4 bytes.
    EXPECT_EQ(reg.GetDataSize(QStringLiteral("Count")), 4);

    // Deleted under another case than it was written in. The second DeleteValue returns false
    // because nothing is left to delete, which is not an exception.
    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("count")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Count")));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Count")));
}

TEST_F(RegistryTest, WritesFailThroughAReadOnlyOrDeletedKey)
{
    // This object keeps the key open to the end, so that the last checks can see what happens to
    // an open key when another object deletes it.
    Registry writer;
    ASSERT_TRUE(writer.OpenKey(Root + QStringLiteral("\\Gallery"), true));
    writer.WriteString(QStringLiteral("A"), QStringLiteral("1"));

    Registry reader;
    ASSERT_TRUE(reader.OpenKeyReadOnly(Root + QStringLiteral("\\Gallery")));
    // The two refusals differ: a write through a read-only key throws, while DeleteValue just
    // returns false. Code that ignores the result of DeleteValue will not notice that the value is
    // still there.
    EXPECT_THROW(reader.WriteString(QStringLiteral("A"), QStringLiteral("2")), RegistryException);
    EXPECT_FALSE(reader.DeleteValue(QStringLiteral("A")));
    EXPECT_EQ(reader.ReadString(QStringLiteral("A")), QStringLiteral("1"));

    Registry other;
    ASSERT_TRUE(other.DeleteKey(Root + QStringLiteral("\\Gallery")));
    // A write must not quietly bring the deleted key back, so it throws. Queries on the same
    // object stay harmless and answer as for an empty key.
    EXPECT_THROW(writer.WriteString(QStringLiteral("B"), QStringLiteral("1")), RegistryException);
    EXPECT_FALSE(writer.ValueExists(QStringLiteral("A")));
    EXPECT_TRUE(writer.GetValueNames().isEmpty());
}

// --- keys and names ---------------------------------------------------------

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(Root + QStringLiteral("\\Options\\Common"), true));
        // The first spelling stays as the value's name and the second write only replaces its
        // data, so one value "IrDA" holding "0" remains.
        reg.WriteString(QStringLiteral("IrDA"), QStringLiteral("1"));
        reg.WriteString(QStringLiteral("IRDA"), QStringLiteral("0"));
        // A letter outside ASCII, so that case folding limited to A to Z would be caught: it is
        // read back as "äRGER".
        reg.WriteString(QString::fromUtf8("Ärger"), QStringLiteral("x"));
        // Opening with create set must find the existing key under its other spelling. If it made
        // a second one, the reads below would miss and the listing after Restart would show two
        // names.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\kestar\\ZANDREL II FOR SYMBIAN PHONES\\options\\COMMON"),
                                true));
        EXPECT_EQ(reg.ReadString(QStringLiteral("irda")), QStringLiteral("0"));
        EXPECT_EQ(reg.ReadString(QString::fromUtf8("äRGER")), QStringLiteral("x"));
        EXPECT_EQ(reg.GetValueNames(), (QStringList{QStringLiteral("IrDA"), QString::fromUtf8("Ärger")}));
    }
    Restart();
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("software\\KESTAR"), false));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Zandrel II for Symbian phones")});
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("software\\KESTAR\\zandrel ii for symbian phones\\OPTIONS"), false));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Common")});
    // The path as it was asked for; the listing gives the names as created.
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("software\\KESTAR\\zandrel ii for symbian phones\\OPTIONS"));
}

TEST_F(RegistryTest, KeyNamesSurviveTheFileUnchanged)
{
    const QStringList names = {
        QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC01), // halves of surrogate pairs
        QString::fromUtf8("😀 paired"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("a\"b"),
        QStringLiteral("u0041"), // looks like an escape after the separator
        QStringLiteral("x]"),
    };
    {
        Registry reg;
        for (const QString &name : names) {
            // The extra level puts each odd name in the middle of a path as well as at the end of
            // one, so it is followed by a separator in one key line and by the closing bracket in
            // another.
            ASSERT_TRUE(reg.OpenKey(Root + QStringLiteral("\\Keys\\") + name + QStringLiteral("\\Below"), true));
            reg.WriteString(QStringLiteral("v"), name);
        }
        ASSERT_TRUE(reg.CloseKey());
    }
    Restart();
    EXPECT_TRUE(Registry::LoadProblems(HKEY_CURRENT_USER).isEmpty())
        << Registry::LoadProblems(HKEY_CURRENT_USER).join(QLatin1Char('\n')).toStdString();
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(Root + QStringLiteral("\\Keys")));
    // The listing order is upper-cased names compared by UTF-16 code unit, not by whole character.
    // So the name starting with 0xD800 comes before the emoji, whose first unit is 0xD83D, and
    // both follow the ASCII names.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.toUpper() < b.toUpper(); });
    EXPECT_EQ(reg.GetKeyNames(), sorted);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(reg.OpenKeyReadOnly(Root + QStringLiteral("\\Keys\\") + name + QStringLiteral("\\Below")));
        EXPECT_EQ(reg.ReadString(QStringLiteral("v")), name);
    }
}

// Windows' own limits on keys: 512 levels, 255 characters a name.
TEST_F(RegistryTest, KeysDeeperOrLongerThanWindowsAllowsAreRefused)
{
    // Joins the same name with backslashes, so path(3) gives k\k\k, three levels.
    auto path = [](int levels, const QString &name = QStringLiteral("k")) {
        QStringList names;
        for (int i = 0; i < levels; ++i)
            names.append(name);
        return names.join(QLatin1Char('\\'));
    };
    Registry reg;
    EXPECT_TRUE(reg.CreateKey(path(512)));
    EXPECT_FALSE(reg.CreateKey(path(513)));
    EXPECT_FALSE(reg.OpenKey(path(513), true));
    EXPECT_TRUE(reg.CreateKey(QString(255, QLatin1Char('n'))));
    EXPECT_FALSE(reg.CreateKey(QString(256, QLatin1Char('n'))));
    // The levels of the INI view's own key count towards the limit. With 511 used, section "s" is
    // level 512 and still allowed, while "s\t" would be level 513: asking for it gives false and
    // writing to it throws.
    RegIniFile ini(path(511));
    ini.WriteString(QStringLiteral("s"), QStringLiteral("v"), QStringLiteral("1"));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("s"), QStringLiteral("v")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("s\\t")));
    EXPECT_THROW(ini.WriteString(QStringLiteral("s\\t"), QStringLiteral("v"), QStringLiteral("1")), RegistryException);
}

struct KeyLineCase
{
    // Shown only on failure; the checks go by keyLine and sound.
    const char *label;
    QByteArray keyLine;
    // Whether the line must be accepted. If not, it must cost exactly one reported problem and
    // leave the keys around it untouched.
    bool sound;
};

TEST_F(RegistryTest, KeyLinesDeeperOrLongerThanWindowsAllowsAreDamagedLines)
{
    // The key line for so many nested keys, for instance [k\k\k] for 3. The 400000-level line is
    // there to show that a hostile depth in the file is refused like any other and does not
    // exhaust the stack or the disk.
    auto deep = [](int levels) {
        QByteArray line = "[";
        for (int i = 0; i < levels; ++i)
            line += i ? "\\k" : "k";
        return line + "]";
    };
    const KeyLineCase cases[] = {
        {"512 levels", deep(512), true},
        {"513 levels", deep(513), false},
        {"400000 levels", deep(400000), false},
        {"name of 255", "[Software\\" + QByteArray(255, 'n') + "]", true},
        {"name of 256", "[Software\\" + QByteArray(256, 'n') + "]", false},
        {"quoted name of 256", "[Software\\\"" + QByteArray(256, 'n') + "\"]", false},
    };
    for (const KeyLineCase &c : cases) {
        SCOPED_TRACE(c.label);
        Restart();
        // The line under test is the third, after a key line and a value. The "b" below it must
        // not add a problem of its own when its key line is refused, or the count of one would not
        // hold.
        WriteFile(UserFile(), "[Software\\Before]\n\"a\"=\"1\"\n" + c.keyLine + "\n\"b\"=\"2\"\n[Software\\After]\n"
                                  "\"c\"=\"3\"\n; end of file\n");
        Registry reg;
        const QStringList problems = Registry::LoadProblems(HKEY_CURRENT_USER);
        EXPECT_EQ(problems.size(), c.sound ? 0 : 1) << problems.join(QLatin1Char('\n')).toStdString();
        if (!c.sound) {
            // value(0) gives an empty string if the list is empty, so a missing report fails the
            // check and does not end the run on a bad index.
            EXPECT_TRUE(problems.value(0).startsWith(QStringLiteral("line 3:"))) << problems.value(0).toStdString();
        }
        ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Before")));
        EXPECT_EQ(reg.ReadString(QStringLiteral("a")), QStringLiteral("1"));
        ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\After")));
        EXPECT_EQ(reg.ReadString(QStringLiteral("c")), QStringLiteral("3"));
        // With no key open, values go to the root, so the write below changes the state without
        // touching the keys being checked.
        reg.CloseKey();
        // Only the 512-level case starts at "k"; the long names lie below Software. A refused line
        // must not leave even its first levels behind.
        EXPECT_EQ(reg.KeyExists(QStringLiteral("k")), c.sound && c.keyLine.startsWith("[k"));
        // The file written next holds what was read and reads back sound.
        reg.WriteString(QStringLiteral("new"), QStringLiteral("1"));
        ASSERT_TRUE(reg.Flush());
        // Each level is written as a key line with its full path, so the text grows with the
        // square of the depth. For 512 levels level n takes 2n + 3 bytes with its blank line,
        // about 264 KB in all, which fits below 1 MiB; a kept 400000-level key would not come
        // near.
        EXPECT_LT(QFileInfo(UserFile()).size(), 1 << 20);
        Restart();
        Registry after;
        EXPECT_TRUE(Registry::LoadProblems(HKEY_CURRENT_USER).isEmpty());
        EXPECT_EQ(after.KeyExists(QStringLiteral("k")), c.sound && c.keyLine.startsWith("[k"));
        after.CloseKey();
        Registry::DiscardLoadedState();
        // A refused line leaves a kept copy beside the file. It is removed so that the next case
        // starts without one; where no copy was made, remove simply returns false.
        QFile::remove(UserFile() + QStringLiteral(".damaged"));
    }
}

TEST_F(RegistryTest, ListsNamesInTheOrderOfUpperCasedNames)
{
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Order"), true));
    const QStringList names = {QStringLiteral("b"), QStringLiteral("_x"), QStringLiteral("C1"),
                               QStringLiteral("A"), QStringLiteral("c0"), QStringLiteral("10"),
                               QStringLiteral("9")};
    // The same names serve as keys and as values, so one expected list checks both listings.
    for (const QString &name : names) {
        ASSERT_TRUE(reg.CreateKey(QStringLiteral("Order\\") + name));
        reg.WriteInteger(name, 1);
    }
    // Upper-cased and compared by character code: digits, letters, then "_".
    const QStringList expected = {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("A"),
                                  QStringLiteral("b"), QStringLiteral("c0"), QStringLiteral("C1"),
                                  QStringLiteral("_x")};
    EXPECT_EQ(reg.GetKeyNames(), expected);
    EXPECT_EQ(reg.GetValueNames(), expected);
    EXPECT_TRUE(reg.HasSubKeys());
}

TEST_F(RegistryTest, PathsStartAtTheRootWhateverKeyIsOpen)
{
    Registry reg;
    // Without create a missing path is refused, and the lookup must not leave any part of it
    // behind.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\Kestar"), false));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Kestar\\ZDL II\\tarnel\\"), true));
    // The outer backslashes of the request are dropped from the reported path.
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Kestar\\ZDL II\\tarnel"));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Kestar")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Software\\Kestar\\")));
    // Doubled separators are one.
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\\\Kestar")));
    // The open key is ...\tarnel, but "Kestar" is looked for directly below the root, where there
    // is none. Callers must always give the full path; nothing is relative to the open key.
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Kestar")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software"), false));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software"));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Kestar")});

    // Names no registry key can have.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("bad") + QChar(1) + QStringLiteral("name"), true));
    EXPECT_FALSE(reg.OpenKey(QString(256, QLatin1Char('k')), true));
    // A refused open leaves the earlier key open and its path unchanged. Writes made after an
    // unchecked failure would therefore land in that earlier key.
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software"));
    EXPECT_TRUE(reg.OpenKey(QString(255, QLatin1Char('k')), true));
}

TEST_F(RegistryTest, DeletingAKeyDeletesEverythingBelowIt)
{
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("A\\B\\C\\D"), true));
    reg.WriteString(QStringLiteral("v"), QStringLiteral("1"));
    // "B2" begins with the name of the key about to be deleted, so a deletion that matched paths
    // by their text alone would wrongly take it along.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\A\\B2"), true));
    reg.WriteString(QStringLiteral("v"), QStringLiteral("2"));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\A\\B"), false));
    reg.WriteString(QStringLiteral("v"), QStringLiteral("3"));
    reg.CloseKey();

    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("a\\b")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("A\\B")));
    // The root itself cannot be deleted, however it is addressed.
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("A\\B\\C\\D")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("A\\B")));
    ASSERT_TRUE(reg.Flush());

    Restart();
    Registry after;
    EXPECT_FALSE(after.KeyExists(QStringLiteral("A\\B\\C")));
    ASSERT_TRUE(after.OpenKey(QStringLiteral("A"), false));
    EXPECT_EQ(after.GetKeyNames(), QStringList{QStringLiteral("B2")});
    // Looks in the raw text as well, since a leftover key line would bring the branch back on the
    // next load. "[A\B2]" does not match, because the searched text has a backslash after the B.
    EXPECT_FALSE(ReadFile(UserFile()).contains("[A\\B\\C"));
}

TEST_F(RegistryTest, RootsAreSeparate)
{
    {
        // Each root has its own tree and its own file. This object is destroyed at the end of the
        // block, which must save the machine root just as it does the user's.
        Registry machine(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(machine.OpenKey(QStringLiteral("hardware\\devicemap\\serialcomm"), true));
        machine.WriteString(QStringLiteral("/dev/ttyS0"), QStringLiteral("COM1"));
    }
    Registry user;
    EXPECT_FALSE(user.KeyExists(QStringLiteral("hardware")));
    Restart();
    Registry machine(HKEY_LOCAL_MACHINE);
    // Opened in capitals although created in small letters, and read after Restart, so the value
    // has to come from this root's own file.
    ASSERT_TRUE(machine.OpenKeyReadOnly(QStringLiteral("HARDWARE\\DEVICEMAP\\SERIALCOMM")));
    EXPECT_EQ(machine.ReadString(QStringLiteral("/dev/ttyS0")), QStringLiteral("COM1"));
    EXPECT_TRUE(QFile::exists(Registry::FilePath(HKEY_LOCAL_MACHINE)));
    EXPECT_NE(Registry::FilePath(HKEY_LOCAL_MACHINE), UserFile());
}

// --- sharing and the file -----------------------------------------------------

TEST_F(RegistryTest, ObjectsShareOneStateAndCloseWritesTheFile)
{
    // Two objects over the same root: what one writes the other sees at once, before anything is
    // saved.
    Registry a;
    Registry b;
    ASSERT_TRUE(a.OpenKey(Root + QStringLiteral("\\MainWindow"), true));
    a.WriteString(QStringLiteral("FontName"), QStringLiteral("Tahoma"));
    ASSERT_TRUE(b.OpenKeyReadOnly(Root + QStringLiteral("\\MainWindow")));
    EXPECT_EQ(b.ReadString(QStringLiteral("FontName")), QStringLiteral("Tahoma"));
    RegIniFile ini(Root, HKEY_CURRENT_USER, RegAccess::ReadOnly);
    EXPECT_EQ(ini.ReadString(QStringLiteral("MainWindow"), QStringLiteral("fontname"), QString()),
              QStringLiteral("Tahoma"));

    // Until now the value has been in memory only. Writes reach the disk on CloseKey, Flush or
    // destruction, so a process that ends abruptly before that loses them.
    EXPECT_FALSE(ReadFile(UserFile()).contains("Tahoma"));
    EXPECT_TRUE(a.CloseKey());
    EXPECT_TRUE(ReadFile(UserFile()).contains("\"FontName\"=\"Tahoma\""));

    {
        // The INI view stores numbers as text, so the file gets "8" in quotes and not a dword.
        // Destroying the view saves it.
        RegIniFile writer(Root);
        writer.WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("FontSize"), 8);
    }
    EXPECT_TRUE(ReadFile(UserFile()).contains("\"FontSize\"=\"8\""));
}

TEST_F(RegistryTest, FileIsPlainText)
{
    {
        // Building a writable view creates its key at once. That is why [...\Options] appears in
        // the expected text although it holds no values.
        RegIniFile options(Root + QStringLiteral("\\Options"));
        options.WriteBool(QStringLiteral("Common"), QStringLiteral("IrDA"), true);
        options.WriteString(QStringLiteral("Common"), QStringLiteral("Antivirus"), QString::fromUtf8("C:\\Антивирус"));
        options.WriteBool(QStringLiteral("Common"), QStringLiteral("USB"), false);
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(Root + QStringLiteral("\\Options\\Common"), false));
        // Written through Registry, these two keep their real types, while the values above are
        // all texts. The file shows both kinds side by side.
        reg.WriteInteger(QStringLiteral("COM3"), 3);
        reg.WriteBinaryData(QStringLiteral("Columns"), QByteArray("\x01\x00\xff", 3));
    }
    const QByteArray text = ReadFile(UserFile());
    // Values come in listing order whatever the order of writing: COLUMNS precedes COM3 because L
    // comes before M. The long escape is "Антивирус" in UTF-8, and the single backslash of the
    // path is doubled in the file.
    const QByteArray expected = "\n[Software\\Kestar\\Zandrel II for Symbian phones\\Options]\n"
                                "\n[Software\\Kestar\\Zandrel II for Symbian phones\\Options\\Common]\n"
                                "\"Antivirus\"=\"C:\\\\\xD0\x90\xD0\xBD\xD1\x82\xD0\xB8\xD0\xB2\xD0\xB8\xD1\x80\xD1\x83\xD1\x81\"\n"
                                "\"Columns\"=hex:01,00,ff\n"
                                "\"COM3\"=dword:00000003\n"
                                "\"IrDA\"=\"1\"\n"
                                "\"USB\"=\"0\"\n"
                                "\n; end of file\n";
    // Only the tail is compared, so the lines the file opens with can change without breaking
    // this. The next check covers the parents, which each get a line of their own after a blank
    // one.
    EXPECT_TRUE(text.endsWith(expected)) << text.toStdString();
    EXPECT_TRUE(text.contains("\n[Software]\n\n[Software\\Kestar]\n"));
}

TEST_F(RegistryTest, TheFileIsTheUsersAloneWhateverTheUmask)
{
    // Under 022 a file created the ordinary way would come out readable by everyone (0644), so the
    // right mode here must be the registry's own doing. The umask belongs to the whole process and
    // is put back straight after.
    const mode_t umaskBefore = ::umask(022);
    {
        RegIniFile options(Root + QStringLiteral("\\Options"));
        options.WriteString(QStringLiteral("Common"), QStringLiteral("LastIMEI"), QStringLiteral("350000000000011"));
    }
    ::umask(umaskBefore);
    // Qt reports the rights of the current user in the User bits besides those of the owner. They
    // are masked out, leaving exactly read and write for the owner and nothing for group or
    // others.
    EXPECT_EQ(QFile::permissions(UserFile()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(RegistryTest, ReadsAFileEditedByHand)
{
    // Gathers what an editor or a user may do to the file: a byte order mark, CRLF line ends,
    // blanks around names and values, capitals in type words and hex digits, and a raw tab inside
    // a text. Values above the first key line belong to the root.
    WriteFile(UserFile(), "\xEF\xBB\xBF; edited by hand\r\n"
                          "@=\"root default\"\r\n"
                          "\r\n"
                          "[Software\\Kestar\\Zandrel II for Symbian phones\\Options\\Common]\r\n"
                          "  \"COM7\" = DWORD:00000005  \r\n"
                          "\"Proxy\"=\"host:8080\"\r\n"
                          "\"Raw\"=hex: 0a , 0B,ff\r\n"
                          "\"Tab\"=\"a\tb\"\r\n"
                          "[Software\\Empty]\r\n"
                          "; end of file\r\n");
    Registry reg;
    // Leniency is the point: none of these variations may be reported as damage, since a damaged
    // file is set aside and rewritten.
    EXPECT_TRUE(Registry::LoadProblems(HKEY_CURRENT_USER).isEmpty())
        << Registry::LoadProblems(HKEY_CURRENT_USER).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("root default"));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Empty")));
    ASSERT_TRUE(reg.OpenKey(Root + QStringLiteral("\\Options\\Common"), false));
    // Must be found in spite of the leading blanks, the blanks around the equals sign and the
    // capital DWORD.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("COM7")), 5);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Proxy")), QStringLiteral("host:8080"));
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("Raw")), QByteArray("\x0a\x0b\xff", 3));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Tab")), QStringLiteral("a\tb"));
}

// The file as the program writes it, pinned by golden files: every
// tests/data/platform/*.reg, as a user may have edited it, is read and
// written back whole.
class RegistryGolden : public RegistryTest, public ::testing::WithParamInterface<GoldenCase>
{
};

TEST_P(RegistryGolden, WrittenFileIsAsReferenced)
{
    // SetUp has just dropped the loaded state, so this text is what the registry loads below; no
    // Restart is needed.
    WriteFile(Registry::FilePath(HKEY_CURRENT_USER), ReadTestFile(GetParam().input));
    Registry reg;
    EXPECT_TRUE(Registry::LoadProblems(HKEY_CURRENT_USER).isEmpty())
        << Registry::LoadProblems(HKEY_CURRENT_USER).join(QLatin1Char('\n')).toStdString();
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    // Flushing to a device writes the whole state even though nothing has changed since loading.
    // The result stays in the buffer and the registry's file is not touched, so the comparison
    // sees exactly the bytes produced.
    ASSERT_TRUE(reg.Flush(file));
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), file.data(), GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(RegistryGolden, "platform", "*.reg");

TEST_F(RegistryTest, ADeviceThatRefusesTheFileIsReportedAndTheChangesStayPending)
{
    Registry reg;
    // No key is open, so this is a value of the root.
    reg.WriteString(QStringLiteral("Name"), QStringLiteral("value"));
    // The device takes 50 bytes and then refuses, so the failure comes in the middle of the text
    // and not at its start.
    FailDevice full(50);
    QString error;
    EXPECT_FALSE(reg.Flush(full, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(UserFile()));
    // The failed flush must not have marked the state as saved. If it had, this call would find
    // nothing to write and the value would be gone after Restart.
    ASSERT_TRUE(reg.Flush());
    Restart();
    EXPECT_EQ(Registry().ReadString(QStringLiteral("Name")), QStringLiteral("value"));
}

// --- damaged files ------------------------------------------------------------

TEST_F(RegistryTest, DamagedFileLoadsWhatIsSoundAndIsKeptBeforeItIsReplaced)
{
    // Nine lines are broken, each in its own way. In "d" it is the comma with no byte after it, in
    // "e" the byte 0x28 where 0xC3 demands a continuation byte. The two "lost" values are well
    // formed but follow key lines that cannot be read.
    const QByteArray damaged = "[Software\\Good]\n"
                               "\"a\"=\"1\"\n"
                               "garbage line without form\n"
                               "\"b\"=dword:0000000x\n"
                               "\"c\"=\"unterminated\n"
                               "\"d\"=hex:01,02,\n"
                               "\"e\"=\"bad \xC3\x28 utf8\"\n"
                               "\"f\"=\"\\q unknown escape\"\n"
                               "\"g\"=\"2\"\n"
                               "[Software\\Broken\n"
                               "\"lost\"=\"must not land in Good\"\n"
                               "Software\\Also broken]\n"
                               "\"lost2\"=\"x\"\n"
                               "[Software\\Good\\Sub]\n"
                               "\"h\"=dword:0000000a\n"
                               "\"i\"=dword:000";  // cut in the middle of a line
    WriteFile(UserFile(), damaged);

    Registry reg;
    const QStringList problems = Registry::LoadProblems(HKEY_CURRENT_USER);
    // At least the nine broken lines must be named. The bound is open upwards because the values
    // below unreadable key lines, or the missing end line, may be reported as well.
    EXPECT_GE(problems.size(), 9) << problems.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Good"), false));
    // Only the sound values remain. "lost" and "lost2" have no key that could be read; attaching
    // them to the last good one would put foreign values into Software\Good.
    EXPECT_EQ(reg.GetValueNames(), (QStringList{QStringLiteral("a"), QStringLiteral("g")}));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Sub")});
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\Broken")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Good\\Sub"), false));
    // "i" is cut after three of its eight digits. It has to be dropped, since taking it as 0 would
    // invent a value.
    EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("h")});
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("h")), 10);

    // The first write keeps the damaged file beside the new one.
    reg.WriteString(QStringLiteral("new"), QStringLiteral("1"));
    ASSERT_TRUE(reg.Flush());
    // The copy is compared byte for byte: it holds the broken lines too, which exist nowhere else
    // once the file is replaced.
    EXPECT_EQ(ReadFile(UserFile() + QStringLiteral(".damaged")), damaged);
    Restart();
    Registry after;
    EXPECT_TRUE(Registry::LoadProblems(HKEY_CURRENT_USER).isEmpty());
    ASSERT_TRUE(after.OpenKey(QStringLiteral("Software\\Good\\Sub"), false));
    EXPECT_EQ(after.ReadString(QStringLiteral("new")), QStringLiteral("1"));
}

// A second damage keeps its own copy: the copy of the first is not
// written over.
TEST_F(RegistryTest, EachDamagedFileIsKeptUnderANameNotTaken)
{
    const QByteArray first = "[Software\\One]\n\"a\"=dword:0000000x\n";
    const QByteArray second = "[Software\\Two]\ngarbage line\n";
    int round = 0;
    for (const QByteArray &damaged : {first, second}) {
        SCOPED_TRACE(++round);
        WriteFile(UserFile(), damaged);
        // Drops the state of the previous round; without this the second damaged file would never
        // be read and its problem list would not be its own.
        Restart();
        Registry reg;
        ASSERT_FALSE(Registry::LoadProblems(HKEY_CURRENT_USER).isEmpty());
        reg.WriteString(QStringLiteral("new"), QStringLiteral("1"));
        ASSERT_TRUE(reg.Flush());
    }
    // In the second round ".damaged" is already taken, so the copy gets a numbered name and the
    // first stays as it was.
    EXPECT_EQ(ReadFile(UserFile() + QStringLiteral(".damaged")), first);
    EXPECT_EQ(ReadFile(UserFile() + QStringLiteral(".damaged-2")), second);
}

// Cuts a good file after every possible number of bytes and loads what is left. A value may be
// missing from a cut file, but one that is there must be the value once written.
TEST_F(RegistryTest, ACutFileNeverGivesAWrongValue)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Cut\\Key"), true));
        // Two-byte letters and escaped quotes make some of the cuts fall inside a character or
        // between a backslash and what it escapes.
        reg.WriteString(QStringLiteral("text"), QString::fromUtf8("Жюль \"q\" 12345"));
        // Eight different digits, so that a number accepted with some of them missing would show:
        // dword:1234 read as 0x1234 would fail the comparison.
        reg.WriteInteger(QStringLiteral("int"), 0x12345678);
        reg.WriteBinaryData(QStringLiteral("bin"), QByteArray("\x10\x20\x30\x40", 4));
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Cut\\Key\\Deeper"), true));
        reg.WriteString(QStringLiteral("text2"), QStringLiteral("tail"));
    }
    const QByteArray whole = ReadFile(UserFile());
    ASSERT_FALSE(whole.isEmpty());

    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        WriteFile(UserFile(), whole.left(cut));
        Restart();
        Registry reg;
        // A cut must be noticed even where it falls between lines and every remaining line is
        // sound; the missing "; end of file" gives it away. Two cuts are exempt: 0 leaves an empty
        // file, and size - 1 takes only the last line break.
        if (cut > 0 && cut < whole.size() - 1) {
            EXPECT_FALSE(Registry::LoadProblems(HKEY_CURRENT_USER).isEmpty());
        }
        // A missing key or value is fine, hence the conditions instead of assertions; only what is
        // found gets compared.
        if (reg.OpenKey(QStringLiteral("Cut\\Key"), false)) {
            if (reg.ValueExists(QStringLiteral("text"))) {
                EXPECT_EQ(reg.ReadString(QStringLiteral("text")), QString::fromUtf8("Жюль \"q\" 12345"));
            }
            if (reg.ValueExists(QStringLiteral("int"))) {
                EXPECT_EQ(reg.ReadInteger(QStringLiteral("int")), 0x12345678);
            }
            if (reg.ValueExists(QStringLiteral("bin"))) {
                EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("bin")), QByteArray("\x10\x20\x30\x40", 4));
            }
            if (reg.OpenKey(QStringLiteral("Cut\\Key\\Deeper"), false) && reg.ValueExists(QStringLiteral("text2"))) {
                EXPECT_EQ(reg.ReadString(QStringLiteral("text2")), QStringLiteral("tail"));
            }
        }
    }
}

TEST_F(RegistryTest, RandomDamageNeverCrashes)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("R\\S"), true));
        for (int i = 0; i < 20; ++i) {
            // Quotes and line breaks force escapes into the file, so that random changes can hit
            // those too.
            reg.WriteString(QStringLiteral("t%1").arg(i), QStringLiteral("value \"%1\"\n").arg(i));
            reg.WriteInteger(QStringLiteral("i%1").arg(i), i);
            // The sizes run from 0 to 19 bytes, so the empty form is damaged as well.
            reg.WriteBinaryData(QStringLiteral("b%1").arg(i), QByteArray(i, char(i)));
        }
    }
    const QByteArray whole = ReadFile(UserFile());
    // A fixed seed gives the same damage on every run, so a failure can be repeated by its round.
    QRandomGenerator random(4711);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = whole;
        // Between one and eight bytes are changed, as bounded(8) gives 0 to 7. A position may be
        // drawn twice, or get the byte it already had.
        const int changes = 1 + random.bounded(8);
        for (int k = 0; k < changes; ++k)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        WriteFile(UserFile(), bytes);
        Restart();
        Registry reg;
        // Nothing is compared here, because a changed digit can make another valid value. The key
        // itself may be gone too, so a failed open is no error; what counts is that loading and
        // walking the values ends normally.
        if (reg.OpenKey(QStringLiteral("R\\S"), false)) {
            for (const QString &name : reg.GetValueNames())
                (void)reg.GetDataSize(name);
        }
    }
}

// --- failed writes --------------------------------------------------------------

TEST_F(RegistryTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(Root + QStringLiteral("\\Messaging"), true));
    reg.WriteString(QStringLiteral("Old"), QStringLiteral("kept"));
    ASSERT_TRUE(reg.Flush());
    const QByteArray before = ReadFile(UserFile());

    // A disk that fills after 4 KiB under the atomic save Flush writes with.
    reg.WriteBinaryData(QStringLiteral("Big"), QByteArray(64 * 1024, '\x5A'));
    {
        // Puts a device that gives out after 4096 bytes between Flush and the temporary file. The
        // big value takes about three characters a byte (two digits and a comma), some 196 KB, so
        // the limit is sure to be hit.
        const auto write = [&reg](QIODevice &file, QString *why) {
            FailDevice disk(4096, &file);
            return reg.Flush(disk, why);
        };
        QString error;
        // NotWritten says that the old file is still the current one. The reason for the failure
        // has to come through from the device, by way of Flush, to the caller.
        EXPECT_EQ(SaveFileAtomically(UserFile(), write, &error), SaveResult::NotWritten);
        EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
    }
    EXPECT_EQ(ReadFile(UserFile()), before);
    // The folder must hold the settings file alone: no half-written temporary file may stay behind
    // after a failure.
    EXPECT_EQ(QDir(QFileInfo(UserFile()).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("HKEY_CURRENT_USER.reg")});
    // The change is not lost: it stays pending and goes out with the next write.
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("Big")).size(), 64 * 1024);
    // Works without any further change, which shows that the failed attempt left the state marked
    // as unsaved.
    ASSERT_TRUE(reg.Flush());
    Restart();
    Registry after;
    ASSERT_TRUE(after.OpenKey(Root + QStringLiteral("\\Messaging"), false));
    EXPECT_EQ(after.ReadBinaryData(QStringLiteral("Big")).size(), 64 * 1024);
}

TEST_F(RegistryTest, NoFileHandleForTheTemporaryFileIsReportedAndKeepsTheOldFile)
{
    Registry reg;
    reg.WriteString(QStringLiteral("Old"), QStringLiteral("kept"));
    ASSERT_TRUE(reg.Flush());
    // Read now, because opening a file is exactly what will be impossible while the limit is in
    // force.
    const QByteArray before = ReadFile(UserFile());
    reg.WriteString(QStringLiteral("New"), QStringLiteral("x"));
    QString error;
    // Starts as true so that the false expected below can only come from Flush.
    bool written = true;
    {
        // The process may open no further file, which binds the superuser as
        // well: the temporary file beside the old one cannot be created.
        const NoFurtherFileHandles noHandles;
        // If the limit could not be set, Flush would succeed and the test would prove nothing, so
        // it stops here.
        ASSERT_TRUE(noHandles.Active());
        written = reg.Flush(&error);
    }
    // The checks stand after the block because ReadFile needs a handle itself; the limit ends with
    // noHandles.
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFile(UserFile()), before);
    EXPECT_EQ(QDir(QFileInfo(UserFile()).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("HKEY_CURRENT_USER.reg")});
}

TEST_F(RegistryTest, AnUnreadableFileIsNeverReplaced)
{
    // A folder where the file should be: nothing can be read, so nothing may
    // be written over it either. It is kept aside whole, and the settings
    // get a file of their own.
    QDir().mkpath(UserFile());
    // Something inside the folder, to prove that it was moved as a whole and not emptied or
    // recreated.
    WriteFile(UserFile() + QStringLiteral("/inside"), "kept");
    Registry reg;
    EXPECT_FALSE(Registry::LoadProblems(HKEY_CURRENT_USER).isEmpty());
    reg.WriteString(QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_TRUE(reg.Flush());
    EXPECT_TRUE(QFileInfo(UserFile()).isFile());
    EXPECT_EQ(ReadFile(UserFile() + QStringLiteral(".damaged/inside")), "kept");
    // Taking the list also clears it, so whoever calls this has to pass the entries on to the
    // user; a later call will not return them.
    const QList<TSetAsideFile> told = Registry::TakeSetAsideFiles();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().FileName, UserFile());
    EXPECT_EQ(told.first().KeptAs, UserFile() + QStringLiteral(".damaged"));
    // Told once.
    EXPECT_TRUE(Registry::TakeSetAsideFiles().isEmpty());
}

// What was sound in a damaged file goes back under its name even when the
// run changes nothing: the next start finds its settings there, not none.
TEST_F(RegistryTest, WhatWasSoundIsWrittenBackWithoutAChange)
{
    // The file has its proper end line, so the garbage line is its only damage.
    WriteFile(UserFile(), "[Software\\Good]\n\"a\"=\"1\"\ngarbage line\n; end of file\n");
    {
        Registry reg;
        ASSERT_FALSE(Registry::LoadProblems(HKEY_CURRENT_USER).isEmpty());
    }
    // The registry has to remember that a damaged load needs saving, though no value was written.
    // If only changes counted, nothing would be written here and the next load would find the same
    // problem again.
    ASSERT_TRUE(Registry::FlushAll());
    Restart();
    Registry after;
    EXPECT_TRUE(Registry::LoadProblems(HKEY_CURRENT_USER).isEmpty());
    ASSERT_TRUE(after.OpenKeyReadOnly(QStringLiteral("Software\\Good")));
    EXPECT_EQ(after.ReadString(QStringLiteral("a")), QStringLiteral("1"));
}

// --- the INI view -------------------------------------------------------------

TEST_F(RegistryTest, IniViewReadsTextsWithDefaults)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(Root + QStringLiteral("\\Options\\Phonebook"), true));
        // Texts as users or older settings may hold them: hexadecimal with a $ or a 0x prefix,
        // blanks around a number, a number with letters after it, and one too large for 32 bits.
        const std::pair<const char *, const char *> texts[] = {
            {"one", "1"},     {"zero", "0"},   {"five", " 5 "},    {"minus", "-7"},   {"hex", "$FF"},
            {"cHex", "0x10"}, {"true", "True"}, {"false", "FALSE"}, {"yes", "yes"},    {"junk", "12abc"},
            {"huge", "99999999999"}, {"empty", ""}, {"allOnes", "$FFFFFFFF"},
        };
        for (const auto &[name, text] : texts)
            reg.WriteString(QString::fromLatin1(name), QString::fromLatin1(text));
        // Two values that are not texts, to show what the view makes of them: a dword is
        // converted, while a binary value gives the default even though its one byte is the
        // character "1".
        reg.WriteInteger(QStringLiteral("dword"), 2);
        reg.WriteBinaryData(QStringLiteral("bin"), QByteArray("1", 1));
    }
    RegIniFile ini(Root + QStringLiteral("\\Options"), HKEY_CURRENT_USER, RegAccess::ReadOnly);
    const QString s = QStringLiteral("Phonebook");

    struct IntCase { const char *name; qint32 expected; };
    // The default is 99, which no value holds, so it shows that a text was refused. "$FFFFFFFF" is
    // taken as a 32-bit pattern and gives -1, while "99999999999" does not fit and gives the
    // default, as does "12abc": there is no partial reading.
    const IntCase integers[] = {
        {"one", 1}, {"zero", 0}, {"five", 5}, {"minus", -7}, {"hex", 255}, {"cHex", 16}, {"allOnes", -1},
        {"junk", 99}, {"huge", 99}, {"empty", 99}, {"missing", 99}, {"dword", 2}, {"bin", 99}, {"true", 99},
    };
    for (const IntCase &c : integers)
        EXPECT_EQ(ini.ReadInteger(s, QString::fromLatin1(c.name), 99), c.expected) << c.name;

    struct BoolCase { const char *name; bool defaultValue; bool expected; };
    // Where the value decides, the default is its opposite, so the right answer cannot come from
    // the default. "yes" is not understood and therefore appears with both defaults, giving each
    // back. Any number other than zero counts as true, as 5 and the dword 2 show.
    const BoolCase booleans[] = {
        {"one", false, true},  {"zero", true, false},    {"five", false, true},  {"true", false, true},
        {"false", true, false}, {"yes", true, true},     {"yes", false, false},  {"missing", true, true},
        {"empty", true, true},  {"dword", false, true},  {"bin", true, true},
    };
    for (const BoolCase &c : booleans)
        EXPECT_EQ(ini.ReadBool(s, QString::fromLatin1(c.name), c.defaultValue), c.expected) << c.name;

    // A value that exists is its text even when empty; only a missing one is the default.
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
    // A dword is given as its decimal text.
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("dword"), QStringLiteral("d")), QStringLiteral("2"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("bin"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("No Such Section"), QStringLiteral("one"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(RegistryTest, IniViewWritesTextsAndManagesSections)
{
    RegIniFile ini(Root);
    // A section name may itself contain backslashes; it then names nested keys below the view's
    // own, and the missing ones are created by the write.
    ini.WriteBool(QStringLiteral("Phonebook\\PrefixNumbers"), QStringLiteral("Type0"), true);
    ini.WriteBool(QStringLiteral("Phonebook\\PrefixNumbers"), QStringLiteral("Type1"), false);
    ini.WriteInteger(QStringLiteral("Phonebook\\Duplicates"), QStringLiteral("Transparency"), -20);
    ini.WriteString(QStringLiteral("Phonebook"), QStringLiteral("ReplacePrefixOld"), QStringLiteral("00"));
    // An empty section name means the view's own key, here Root.
    ini.WriteString(QString(), QStringLiteral("InstallPath"), QStringLiteral("/opt/zandrel"));

    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(Root + QStringLiteral("\\Phonebook\\PrefixNumbers")));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Type0")), RegDataType::String);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Type0")), QStringLiteral("1"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Type1")), QStringLiteral("0"));
    ASSERT_TRUE(reg.OpenKeyReadOnly(Root + QStringLiteral("\\Phonebook\\Duplicates")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Transparency")), QStringLiteral("-20"));

    // Only direct subkeys count as sections, so PrefixNumbers and Duplicates below Phonebook are
    // not listed.
    EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("Phonebook")});
    EXPECT_EQ(ini.ReadSection(QString()), QStringList{QStringLiteral("InstallPath")});
    // Gives "name=value" lines in listing order. The section is found in spite of its case.
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("phonebook\\prefixnumbers")),
              (QStringList{QStringLiteral("Type0=1"), QStringLiteral("Type1=0")}));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("Phonebook\\Duplicates")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Phonebook"), QStringLiteral("replaceprefixold")));

    // In the INI view DeleteKey removes a single value, unlike Registry::DeleteKey, which removes
    // a key with all below it. The counterpart of that one is EraseSection.
    ini.DeleteKey(QStringLiteral("Phonebook"), QStringLiteral("ReplacePrefixOld"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Phonebook"), QStringLiteral("ReplacePrefixOld")));
    ini.EraseSection(QStringLiteral("Phonebook"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Phonebook\\Duplicates")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Phonebook")));
    EXPECT_TRUE(ini.ValueExists(QString(), QStringLiteral("InstallPath")));
    // The nameless section is the key's own values only.
    ini.WriteString(QStringLiteral("Other"), QStringLiteral("v"), QStringLiteral("1"));
    // Takes InstallPath away but must leave the subkeys: erasing the view's key as a whole would
    // take "Other" with it.
    ini.EraseSection(QString());
    EXPECT_TRUE(ini.ReadSection(QString()).isEmpty());
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("Other")));

    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_TRUE(ReadFile(UserFile()).contains("[Software\\Kestar\\Zandrel II for Symbian phones\\Other]\n\"v\"=\"1\"\n"));
}

TEST_F(RegistryTest, ReadOnlyIniViewCreatesNothing)
{
    // The key does not exist. A read-only view accepts that: its reads give defaults and its
    // writes throw.
    RegIniFile ini(QStringLiteral("\\Software\\Kestar\\ZDL II\\tarnel\\"), HKEY_CURRENT_USER, RegAccess::ReadOnly);
    EXPECT_EQ(ini.ReadString(QString(), QStringLiteral("TempFolder"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_THROW(ini.WriteString(QString(), QStringLiteral("TempFolder"), QStringLiteral("x")), RegistryException);
    EXPECT_THROW(ini.EraseSection(QStringLiteral("A")), RegistryException);
    Registry reg;
    // Not even the first level of the path may have been created by the view or by the refused
    // write.
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software")));
    EXPECT_FALSE(QFile::exists(UserFile()));

    // A writable view creates its key when it is built, before any value is written. The older reg
    // object sees it at once, under any case.
    RegIniFile writable(QStringLiteral("Software\\Kestar\\ZDL II\\tarnel"));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("software\\kestar\\zdl ii\\TARNEL")));
}

// --- threads ----------------------------------------------------------------------

TEST_F(RegistryTest, AThreadReadsWhileAnotherWrites)
{
    {
        // The key and its first value must exist before the thread starts, because the reader
        // counts a failed open or a different text as an error.
        RegIniFile ini(Root + QStringLiteral("\\Options"));
        ini.WriteString(QStringLiteral("Common"), QStringLiteral("BluetoothOutgoing"), QStringLiteral("1"));
    }
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    // The reader only counts what goes wrong, and the main thread judges the count after joining.
    std::atomic<int> bad{0};
    // Each thread works with objects of its own; what they share, and what is being tried here, is
    // the loaded state beneath them.
    std::thread reader([&] {
        Registry reg;
        while (!stop.load()) {
            if (!reg.OpenKeyReadOnly(Root + QStringLiteral("\\Options\\Common"))) {
                ++bad;
                continue;
            }
            if (reg.ReadString(QStringLiteral("BluetoothOutgoing")) != QStringLiteral("1"))
                ++bad;
            // Empty is allowed because the counter is missing until the writer's first round.
            // After that each text starts with "n", so anything else would be a value read while
            // half written.
            const QString counter = reg.ReadString(QStringLiteral("Counter"));
            if (!counter.isEmpty() && !counter.startsWith(QLatin1Char('n')))
                ++bad;
            // Names come and go while the list is taken, but only these three forms are ever
            // written; any other name would be a damaged one.
            for (const QString &name : reg.GetValueNames()) {
                if (name != QStringLiteral("BluetoothOutgoing") && name != QStringLiteral("Counter")
                    && !name.startsWith(QLatin1String("Port")))
                    ++bad;
            }
            RegIniFile ini(Root + QStringLiteral("\\Options"), HKEY_CURRENT_USER, RegAccess::ReadOnly);
            (void)ini.ReadSections();
            reg.CloseKey();
            ++reads;
        }
    });

    // i % 7 keeps reusing Port0 to Port6, and in each fifth round the port just written is deleted
    // again, so the reader meets values being added, replaced and removed. Each tenth round also
    // saves the file explicitly in the middle of the reading.
    for (int i = 0; i < 100; ++i) {
        RegIniFile ini(Root + QStringLiteral("\\Options"));
        ini.WriteString(QStringLiteral("Common"), QStringLiteral("Counter"), QStringLiteral("n%1").arg(i));
        ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("Port%1").arg(i % 7), i);
        if (i % 5 == 0)
            ini.DeleteKey(QStringLiteral("Common"), QStringLiteral("Port%1").arg(i % 7));
        if (i % 10 == 0) {
            ASSERT_TRUE(ini.UpdateFile());
        }
    }
    // Let the reader see the final state at least once.
    const int seen = reads.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reads.load() < seen + 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    stop = true;
    reader.join();
    // Read only after join, when the reader can no longer add to it.
    EXPECT_EQ(bad.load(), 0);
    EXPECT_GT(reads.load(), seen);

    Restart();
    RegIniFile ini(Root + QStringLiteral("\\Options"), HKEY_CURRENT_USER, RegAccess::ReadOnly);
    // The last round had i = 99. Read after Restart, the text must have reached the file and not
    // just the shared state.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Common"), QStringLiteral("Counter"), QString()), QStringLiteral("n99"));
}

// How long such a save takes is Registry_bench's to measure.
TEST_F(RegistryTest, SavingOptionsAgainAndAgainKeepsThousandsOfValues)
{
    {
        // Lays down 40 sections of 100 values, 4000 in all, which the small saves below must carry
        // along unharmed.
        RegIniFile ini(Root);
        for (int section = 0; section < 40; ++section) {
            for (int i = 0; i < 100; ++i)
                ini.WriteString(QStringLiteral("Section%1").arg(section), QStringLiteral("Value%1").arg(i),
                                QStringLiteral("text %1").arg(i));
        }
    }
    // Each pass opens its own view, rewrites the same 150 values and saves as the view is
    // destroyed, the way an options dialog would on each OK.
    for (int save = 0; save < 20; ++save) {
        RegIniFile ini(Root + QStringLiteral("\\Options"));
        for (int i = 0; i < 150; ++i)
            ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("COM%1").arg(i), save + i);
    }
    Restart();
    RegIniFile ini(Root);
    // The last value of the last section, so a file cut short or thinned out by the repeated saves
    // would be noticed.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Section39"), QStringLiteral("Value99"), QString()),
              QStringLiteral("text 99"));
    RegIniFile options(Root + QStringLiteral("\\Options"), HKEY_CURRENT_USER, RegAccess::ReadOnly);
    // Each value is save + i, so the last pass (save 19) leaves 19 + 149 = 168 in COM149; an
    // earlier pass would leave a smaller number. The default of -1 can never be a written value.
    EXPECT_EQ(options.ReadInteger(QStringLiteral("Common"), QStringLiteral("COM149"), -1), 19 + 149);
}

} // namespace
