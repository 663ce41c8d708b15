// The phonebook's exports of every kind read back by readers that are not
// ours (Python's csv module, xmllint's and dbfread's packages, unrtf, the
// DIF and SYLK readers of the exporters' tests): every contact's names and
// numbers are there, and a Cyrillic name survives in the files written
// for people, which are then UTF-8 with the mark.

#include "OnePhoneWindow.h"

#include "exchange/tables/ExportReaders.h"
#include "support/PythonModule.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const char CyrillicName[] = "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd"; // "Ivan" in Cyrillic
const char JapaneseName[] = "\xe5\xb1\xb1\xe7\x94\xb0";         // "Yamada" in Japanese

// The reader's answer as one text to search.
QString ReadBackText(const QString &python, const QString &kind, const QString &path)
{
    QString error;
    const QJsonObject result = ExportReaders::Read(python, kind, path, error);
    EXPECT_FALSE(result.isEmpty()) << kind.toStdString() << ": " << error.toStdString();
    return QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact));
}

// What the exporters' office reader finds in a sheet (xlrd) or an RTF
// document (unrtf), as one text.
QString OfficeText(const QString &python, const QString &kind, const QString &path)
{
    QProcess reader;
    reader.start(python, {QStringLiteral(EXCHANGE_READERS_DIR "/read_office.py"), kind, path});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return QString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

class PhonebookExportReadersTest : public OnePhoneWindowTest
{
protected:
    QString Export(TTableFileKind kind, const char *name)
    {
        const QString path = dir.filePath(QLatin1String(name));
        window->Exports().TableExport().ExportToFile(kind, path);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(PhonebookExportReadersTest, EveryKindHoldsTheContacts)
{
    const QString python = PythonWithModule(S("csv"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    Open({
        {.First = "Ann", .Last = "Lee", .Fields = {{FieldKind::Mobile, 0, "+111"}}},
        {.First = CyrillicName, .Last = "Petrov", .Fields = {{FieldKind::Telephone, 0, "+222"}}},
    });
    const QString cyrillic = S(CyrillicName);
    const auto expectContacts = [&cyrillic](const QString &text, const char *kind, bool wide) {
        SCOPED_TRACE(kind);
        for (const char *value : {"Ann", "Lee", "+111", "Petrov", "+222"})
            EXPECT_TRUE(text.contains(QLatin1String(value))) << value << " in " << text.toStdString();
        if (wide) {
            EXPECT_TRUE(text.contains(cyrillic)) << text.toStdString();
        }
    };

    struct Case
    {
        TTableFileKind Kind;
        const char *File;
        const char *Reader;
        bool Wide;
    };
    const Case cases[] = {
        {TTableFileKind::CSV, "book.csv", "csv", true},
        {TTableFileKind::TextTab, "book.txt", "tab", true},
        {TTableFileKind::XML, "book.xml", "xml", true},
        {TTableFileKind::DIF, "book.dif", "dif", false},
        {TTableFileKind::SYLK, "book.slk", "sylk", false},
    };
    for (const Case &c : cases) {
        const QString path = Export(c.Kind, c.File);
        expectContacts(ReadBackText(python, QLatin1String(c.Reader), path), c.File, c.Wide);
        if (c.Wide) {
            EXPECT_TRUE(ReadFile(path).startsWith("\xef\xbb\xbf")) << c.File;
        }
    }
    const QByteArray xml = ReadFile(dir.filePath(QStringLiteral("book.xml")));
    EXPECT_TRUE(xml.contains("encoding=\"UTF-8\"")) << xml.left(80).toStdString();

    // The fixed-width text and the HTML page are read as the browser and an
    // editor would: as marked UTF-8.
    for (const auto &[kind, file] : {std::pair{TTableFileKind::TextFixed, "fixed.txt"},
                                     std::pair{TTableFileKind::HTML, "book.html"}}) {
        const QByteArray bytes = ReadFile(Export(kind, file));
        EXPECT_TRUE(bytes.startsWith("\xef\xbb\xbf")) << file;
        expectContacts(QString::fromUtf8(bytes.mid(3)), file, true);
    }

    if (const QString dbf = PythonWithModule(S("dbfread")); !dbf.isEmpty())
        expectContacts(ReadBackText(dbf, S("dbf"), Export(TTableFileKind::DBF, "book.dbf")), "book.dbf", false);
    if (!QStandardPaths::findExecutable(S("unrtf")).isEmpty())
        expectContacts(OfficeText(python, S("rtf"), Export(TTableFileKind::RTF, "book.rtf")), "book.rtf", true);
    if (const QString xls = PythonWithModule(S("xlrd")); !xls.isEmpty())
        expectContacts(OfficeText(xls, S("xls"), Export(TTableFileKind::Excel, "book.xls")), "book.xls", true);
}

TEST_F(PhonebookExportReadersTest, LatinOnlyTextIsWindows1252)
{
    Open({{.First = "Ren\xc3\xa9", .Last = "Lee"}});
    const QByteArray csv = ReadFile(Export(TTableFileKind::CSV, "book.csv"));
    EXPECT_FALSE(csv.startsWith("\xef\xbb\xbf"));
    EXPECT_TRUE(csv.contains("Ren\xe9"));
    const QByteArray xml = ReadFile(Export(TTableFileKind::XML, "book.xml"));
    EXPECT_TRUE(xml.contains("encoding=\"windows-1252\"")) << xml.left(80).toStdString();
}

// The formats fixed to 8 bits say, before the success, how many values
// they could not keep and which formats keep them; the sheet keeps them.
TEST_F(PhonebookExportReadersTest, EightBitFormatsWarnOfTheValuesTheyCannotKeep)
{
    Open({
        {.First = CyrillicName, .Last = JapaneseName},
        {.First = "Ann", .Last = "Lee"},
    });
    const QString keepers = S(": it has no place for some of their characters, which were written as \"?\". "
                              "CSV, text, RTF, HTML and XML files keep them.");
    const std::pair<TTableFileKind, const char *> cases[] = {{TTableFileKind::DBF, "DBF file"},
                                                               {TTableFileKind::SYLK, "SYLK file"},
                                                               {TTableFileKind::DIF, "DIF file"}};
    for (const auto &[kind, name] : cases) {
        SCOPED_TRACE(name);
        boxes.clear();
        Export(kind, "book.out");
        EXPECT_EQ(boxes, (QStringList{S("2 value(s) could not be kept whole in the ") + QLatin1String(name) + keepers,
                                      S("2 entries were exported successfully")}));
    }
    boxes.clear();
    const QString sheet = Export(TTableFileKind::Excel, "book.xls");
    EXPECT_EQ(boxes, QStringList{S("2 entries were exported successfully")});
    if (const QString xls = PythonWithModule(S("xlrd")); !xls.isEmpty()) {
        const QString text = OfficeText(xls, S("xls"), sheet);
        EXPECT_TRUE(text.contains(S(CyrillicName)) && text.contains(S(JapaneseName))) << text.toStdString();
    }
}
