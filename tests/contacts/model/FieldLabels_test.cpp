// The labels a phone reports and their file, "DefLabels.dat".

#include "contacts/model/FieldLabels.h"
#include "contacts/phone/n7650pbk.h"

#include "platform/AtomicFile.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/SetAsideBeforeSave.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TFieldLabelList PhoneLabels()
{
    TFieldLabelList list;
    list.Labels = {
        {FieldKind::Telephone, FieldLocation::General, QStringLiteral("Tel")},
        {FieldKind::Telephone, FieldLocation::General, QStringLiteral("Second")},
        {FieldKind::Mobile, FieldLocation::Home, QStringLiteral("Мобильный")},
        {FieldKind::Telephone, FieldLocation::Any, QStringLiteral("Any")},
        {FieldKind::PictureFile, FieldLocation::General, QStringLiteral("Bild")},
    };
    return list;
}

QString DescribeLabels(const TFieldLabelList &list)
{
    QString text;
    for (const TFieldLabelData &label : list.Labels)
        text += QStringLiteral("%1/%2/%3;").arg(int(label.Kind)).arg(int(label.Location)).arg(label.Label);
    return text;
}

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

TEST(FieldLabels, ThePhonesLabelComesFirstThenTheBuiltInOne)
{
    const TFieldLabelList list = PhoneLabels();
    const struct
    {
        int kind;
        int location;
        QString label;
    } cases[] = {
        {FieldKind::Telephone, FieldLocation::General, QStringLiteral("Tel")},
        {FieldKind::Telephone, FieldLocation::Home, QStringLiteral("Telephone (home)")},
        {FieldKind::Telephone, FieldLocation::Any, QString()},
        {FieldKind::Mobile, FieldLocation::Home, QStringLiteral("Мобильный")},
        {FieldKind::Mobile, FieldLocation::General, QStringLiteral("Mobile")},
        {FieldKind::Mobile, FieldLocation::Business, QStringLiteral("Mobile (business)")},
        {FieldKind::Pager, FieldLocation::Business, QStringLiteral("Pager")},
        {FieldKind::PictureFile, FieldLocation::General, QStringLiteral("Bild")},
        {FieldKind::PictureFile, FieldLocation::Home, QString()},
        {FieldKind::Unlabelled40, FieldLocation::General, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.GetFieldLabel(TFieldKind(c.kind), c.location), c.label) << c.kind << " at " << c.location;
    EXPECT_EQ(TFieldLabelList().GetFieldLabel(FieldKind::Telephone, FieldLocation::Business),
              QStringLiteral("Telephone (business)"));
}

TEST(FieldLabels, ReadingKeepsTheLinesWhoseNumbersConvert)
{
    QByteArray file = "2\t1\t041C043E0431\t\r\n" // a non-Latin label
                      "2\tx\t0042\t\r\n"         // location not a number
                      "\r\n"
                      "300\t0\t0048\t\r\n" // kind beyond a byte
                      "-1\t0\t0048\t\r\n"
                      "5\t2\t0065002d006d\t\r\n" // lower-case hex
                      "9\t0\t\t\n"               // an empty label, LF alone
                      "6\t0\t0055\t\r"           // CR alone
                      "13\t1\t00440054";         // no TAB and no line end at the end
    QBuffer device(&file);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    TFieldLabelList list = PhoneLabels();
    EXPECT_TRUE(LoadFieldLabels(list, device));
    EXPECT_EQ(DescribeLabels(list), QStringLiteral("2/1/Моб;5/2/e-m;9/0/;6/0/U;13/1/DT;"));
}

// The file written back from what was read, pinned by tests/data/contacts/labels.
class FieldLabelsGolden : public GoldenTest
{
};

TEST_P(FieldLabelsGolden, WrittenBackAsReferenced)
{
    TFieldLabelList list;
    ASSERT_TRUE(LoadFieldLabels(list, GetParam().input));
    QBuffer written;
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    ASSERT_TRUE(SaveFieldLabels(list, written));
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), written.data(), GoldenForm::Text));

    // What was written reads as what was read.
    TFieldLabelList again;
    written.close();
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(LoadFieldLabels(again, written));
    EXPECT_EQ(DescribeLabels(again), DescribeLabels(list));
}

ZANDREL_GOLDEN_ROWS(FieldLabelsGolden, "contacts/labels", "*.dat");

TEST(FieldLabelsFile, AMissingFileEmptiesTheListAndReportsFalse)
{
    QTemporaryDir dir;
    TFieldLabelList list = PhoneLabels();
    EXPECT_FALSE(LoadFieldLabels(list, dir.filePath(QStringLiteral("DefLabels.dat"))));
    EXPECT_TRUE(list.Labels.isEmpty());
}

TEST(FieldLabelsFile, ThePathFormMakesTheFoldersAndWritesTheDeviceFormsBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Phones/123456789012345/DefLabels.dat"));
    const TFieldLabelList list = PhoneLabels();
    ASSERT_TRUE(SaveFieldLabels(list, path));

    QBuffer expected;
    ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
    ASSERT_TRUE(SaveFieldLabels(list, expected));
    EXPECT_EQ(Bytes(path), expected.data());
    EXPECT_TRUE(expected.data().startsWith("1\t0\t00540065006C\t\r\n1\t0\t"));

    TFieldLabelList read;
    ASSERT_TRUE(LoadFieldLabels(read, path));
    EXPECT_EQ(DescribeLabels(read), DescribeLabels(list));
}

TEST(FieldLabelsFile, ARefusedWriteIsReportedAndKeepsTheOldFile)
{
    const TFieldLabelList list = PhoneLabels();
    FailDevice full(30);
    EXPECT_FALSE(SaveFieldLabels(list, full));
    EXPECT_TRUE(full.Failed());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DefLabels.dat"));
    const QByteArray old = "4\t2\t0050\t\r\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    // The disk fills under the atomic save that the path form goes through.
    const auto write = [&list](QIODevice &file, QString *) {
        FailDevice disk(30, &file);
        return SaveFieldLabels(list, disk);
    };
    EXPECT_EQ(Zandrel::SaveFileAtomically(path, write), Zandrel::SaveResult::NotWritten);
    EXPECT_EQ(Bytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("DefLabels.dat")});

    // A folder that cannot be made: a file stands where it should be.
    EXPECT_FALSE(SaveFieldLabels(list, path + QStringLiteral("/DefLabels.dat")));
    EXPECT_EQ(Bytes(path), old);
}

// A label file with lines that did not read is never written over with the
// lines that did: the contacts' save sets it aside first, and where it
// cannot be, the save is refused and the file stays as it was.
TEST(FieldLabelsFile, AFileNotReadWholeIsSetAsideBeforeTheContactsSaveWritesOverIt)
{
    const QByteArray damaged = "2\t1\t0054\t\r\n"
                               "2\tx\t0042\t\r\n";
    const TUnreadCacheRow rows[] = {{"a line that does not read", damaged}};
    ExpectSetAsideBeforeASave(QStringLiteral("DefLabels.dat"), rows, [](const QString &folder, bool roomy, QString *error) {
        T7650Phonebook book;
        book.LoadFromDisk(folder);
        EXPECT_EQ(book.FieldLabelList().GetFieldLabel(TFieldKind(2), 1), QStringLiteral("T"));
        const bool saved = book.SaveToDisk(folder, true, error);
        // What did read is what is written.
        if (roomy) {
            EXPECT_EQ(Bytes(QDir(folder).filePath(QStringLiteral("DefLabels.dat"))), "2\t1\t0054\t\r\n");
        }
        return saved;
    });
}

} // namespace
