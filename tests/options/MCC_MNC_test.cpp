// Country and operator codes: both record forms of "Codes.txt", the lines
// passed over, names and codes made plain, the lists written and read back
// (golden files in either coding), and a file that could not be read kept.

#include "options/MCC_MNC.h"

#include "platform/AtomicFile.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// "country code: operator code" lines, in list order.
QStringList Records(const TCountriesList &list)
{
    QStringList records;
    for (int i = 0; i < list.Count(); ++i) {
        const TMCCMNCListItemWithItems *country = list.GetItem(i);
        // A country without operators still gives one record, ending in the colon, as in "Austria
        // 232:", so a test can tell an empty country from one that is not in the list.
        if (country->Count() == 0)
            records.append(country->Name() + S(" ") + country->Code() + S(":"));
        for (int j = 0; j < country->Count(); ++j) {
            records.append(country->Name() + S(" ") + country->Code() + S(": ") + country->GetItem(j)->Name()
                           + S(" ") + country->GetItem(j)->Code());
        }
    }
    return records;
}

// Name and code go through the setters, so they are made plain on the way in: Country("Nowhere",
// "none") carries the code "0", not "none".
std::unique_ptr<TMCCMNCListItemWithItems> Country(const char *name, const char *code)
{
    auto country = std::make_unique<TCountryItem>();
    country->SetName(S(name));
    country->SetCode(S(code));
    return country;
}

std::unique_ptr<TMCCMNCListItemWithItems> Operator(const char *name, const char *code)
{
    auto network = std::make_unique<TOperatorItem>();
    network->SetName(S(name));
    network->SetCode(S(code));
    return network;
}

class CodesFileTest : public ::testing::Test
{
protected:
    // The "Data" folder does not exist in a new temporary directory. Tests that load or save here
    // without writing a file first therefore also need the list to make the folder.
    QString Path() const { return dir.filePath(S("Data/Codes.txt")); }

    // Each call overwrites the file and reads it into a new list, so rows cannot affect each
    // other. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    QStringList Loaded(const QByteArray &bytes)
    {
        WriteFile(Path(), bytes);
        TCountriesList list;
        EXPECT_TRUE(list.LoadFromFile(Path()));
        return Records(list);
    }

    QTemporaryDir dir;
};

TEST_F(CodesFileTest, ReadsEachRecordLine)
{
    // The first form parts four fields by tabs; the second parts three by " - ", with both codes
    // in the last. An operator code without digits loses just the operator and keeps the country
    // ("Russia 250:"), while a country code without digits drops the whole line. "00" is a real
    // operator code and keeps both zeros.
    const struct
    {
        const char *line;
        QStringList records;
    } rows[] = {
        {"Russia\tMobile Telesystems\t250\t01", {S("Russia 250: Mobile Telesystems 01")}},
        {"Russia - Mobile Telesystems - 250 01", {S("Russia 250: Mobile Telesystems 01")}},
        {"  Russia  -   Mobile  Telesystems - 250 01 ", {S("Russia 250: Mobile Telesystems 01")}},
        {"Bosnia - Herzegovina\tBH Telecom\t218\t90", {S("Bosnia-Herzegovina 218: BH Telecom 90")}},
        {"Russia\tMTS\t250\t00", {S("Russia 250: MTS 00")}},
        {"Russia\tMTS\t250\tnone", {S("Russia 250:")}},
        {"Russia\tMTS\tRU\t01", {}},
        {"// Russia\tMTS\t250\t01", {}},
        {"R/ussia\tMTS\t250\t01", {}},
        {"A\tB\t1\t", {}},
        {"Russia MTS 250 01", {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(Loaded(QByteArray(row.line) + "\r\n"), row.records);
    }
}

TEST_F(CodesFileTest, PapuaNewGuineaUnder310IsPassedOverInTheListButNotInAnUpdate)
{
    const QByteArray lines = "papua NEW guinea\tWrong\t310\t01\r\nPapua New Guinea\tDigicel\t537\t03\r\n";
    // The name is matched without regard to case, and the code decides: the line under 310 goes,
    // the one under 537 stays.
    EXPECT_EQ(Loaded(lines), QStringList{S("Papua New Guinea 537: Digicel 03")});

    const QString update = dir.filePath(S("Codes_Upd.txt"));
    WriteFile(update, "papua NEW guinea\tRight\t310\t01\r\n");
    TCountriesList list;
    EXPECT_TRUE(list.MergeFromFile(update));
    EXPECT_EQ(Records(list), QStringList{S("papua NEW guinea 310: Right 01")});
    // A missing update file is a failure and leaves the list alone, unlike LoadFromFile, which
    // takes a missing file as an empty list.
    EXPECT_FALSE(list.MergeFromFile(dir.filePath(S("missing.txt"))));
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(CodesFileTest, AnUpdateAddsToTheList)
{
    WriteFile(Path(), "Italy\tTIM\t222\t01\r\n");
    const QString update = dir.filePath(S("Codes_Upd.txt"));
    WriteFile(update, "Italy\tTIM\t222\t01\r\nItaly\tWind\t222\t88\r\nAustria\tA1\t232\t01\r\n");
    TCountriesList list;
    ASSERT_TRUE(list.LoadFromFile(Path()));
    // The repeated TIM line adds no second operator, Wind joins the Italy already loaded, and
    // Austria is put in front by name.
    EXPECT_TRUE(list.MergeFromFile(update));
    EXPECT_EQ(Records(list),
              (QStringList{S("Austria 232: A1 01"), S("Italy 222: TIM 01"), S("Italy 222: Wind 88")}));
}

TEST_F(CodesFileTest, TwoCodesOfOneCountryKeepTheirOwnOperators)
{
    TCountriesList list;
    // A country is told apart by name and code together, so the second "USA" gets an entry of its
    // own instead of being refused as a duplicate. Operators belong to the entry, and saving and
    // loading must not merge the two.
    const int first = list.Add(Country("USA", "310"));
    const int second = list.Add(Country("USA", "311"));
    list.GetItem(first)->AddSorted(Operator("AT&T", "410"));
    list.GetItem(second)->AddSorted(Operator("Verizon", "480"));
    list.Add(Country("Empty", "999"));
    ASSERT_TRUE(list.SaveToFile(Path()));

    TCountriesList again;
    ASSERT_TRUE(again.LoadFromFile(Path()));
    // The country without operators wrote no line.
    EXPECT_EQ(Records(again), (QStringList{S("USA 310: AT&T 410"), S("USA 311: Verizon 480")}));
}

TEST_F(CodesFileTest, ACyrillicNameComesBackFromAUtf8File)
{
    EXPECT_EQ(Loaded(S("Россия\tМТС\t250\t01\n").toUtf8()), QStringList{S("Россия 250: МТС 01")});
    EXPECT_EQ(Loaded("\xEF\xBB\xBF" + S("Россия\tМТС\t250\t01\n").toUtf8()), QStringList{S("Россия 250: МТС 01")});
    // The byte E9 followed by "u" is not valid UTF-8, so the text is read as Windows-1252, where
    // E9 is "é".
    EXPECT_EQ(Loaded("R\xE9union\tOrange\t647\t00\r\n"), QStringList{S("Réunion 647: Orange 00")});
}

TEST_F(CodesFileTest, AMissingFileIsMadeWithTheHeader)
{
    TCountriesList list;
    // A missing file counts as a successful load of nothing. That differs from a file that exists
    // but cannot be read, which must block later saves.
    EXPECT_TRUE(list.LoadFromFile(Path()));
    EXPECT_EQ(list.Count(), 0);
    const GoldenCase header{TestDataPath(S("options/codes/empty.txt")), S("empty.txt")};
    EXPECT_TRUE(MatchesGoldenFile(header, ReadFile(Path()), GoldenForm::Text));
}

// The options write the list back on OK and when the program ends: a file
// that could not be read must not become an empty list then, also when the
// page's empty copy is assigned to it.
TEST_F(CodesFileTest, AReadErrorLeavesTheFileAsItWas)
{
    const QByteArray good = "Italy\tTIM\t222\t01\r\n";
    WriteFile(Path(), good);
    TCountriesList list;
    FailDevice unreadable(0);
    QString error;
    // The failed load leaves a mark on the list besides the error text, and SaveToFile checks for
    // that state further down.
    EXPECT_FALSE(list.LoadFromDevice(unreadable, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(list.Count(), 0);

    TCountriesList edited;
    // Assigning an empty list does not lift the mark, so the save below is refused and the good
    // file survives.
    list.Assign(&edited);
    EXPECT_FALSE(list.SaveToFile(Path(), &error));
    EXPECT_EQ(ReadFile(Path()), good);

    edited.Add(Country("Austria", "232"));
    edited.GetItem(0)->AddSorted(Operator("A1", "01"));
    // A copy that holds a country is real content: it lifts the block, and the next save replaces
    // the file.
    list.Assign(&edited);
    EXPECT_TRUE(list.SaveToFile(Path()));
    TCountriesList again;
    ASSERT_TRUE(again.LoadFromFile(Path()));
    EXPECT_EQ(Records(again), QStringList{S("Austria 232: A1 01")});
}

TEST_F(CodesFileTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    TCountriesList list;
    list.Add(Country("Italy", "222"));
    list.GetItem(0)->AddSorted(Operator("TIM", "01"));
    FailDevice full(100);
    QString error;
    EXPECT_FALSE(list.SaveToDevice(full, &error));
    EXPECT_TRUE(full.Failed());
    EXPECT_FALSE(error.isEmpty());

    const QByteArray old = "the old file";
    WriteFile(Path(), old);
    // The disk fills under the atomic save the path form goes through.
    const auto write = [&](QIODevice &file, QString *why) {
        // The failing device stands between the list and the file that the atomic save hands out,
        // so the error comes up in the middle of writing and not when the file is opened.
        FailDevice disk(100, &file);
        return list.SaveToDevice(disk, why);
    };
    // The writer's false must reach the caller as NotWritten, with the target file never replaced.
    EXPECT_EQ(Zandrel::SaveFileAtomically(Path(), write), Zandrel::SaveResult::NotWritten);
    EXPECT_EQ(ReadFile(Path()), old);

    // A folder that cannot be made: a file stands where it should be.
    EXPECT_FALSE(list.SaveToFile(Path() + S("/Data/Codes.txt"), &error));
    EXPECT_FALSE(TCountriesList::WriteHeaderFile(Path() + S("/Data/Codes.txt"), &error));
    EXPECT_EQ(ReadFile(Path()), old);
}

TEST(CountriesList, NamesAndCodesAreMadePlain)
{
    TCountryItem item;
    item.SetName(S("  Bosnia  -   Herzegovina  "));
    EXPECT_EQ(item.Name(), S("Bosnia-Herzegovina"));
    // The tab before the dash keeps the name from being joined; blanks around a dash are closed up
    // only when they are spaces.
    item.SetName(S("Trinidad\t- Tobago"));
    EXPECT_EQ(item.Name(), S("Trinidad\t- Tobago"));
    // A code keeps its digits and drops the rest: " 2-5 0a" gives "250". It stays a text, so "007"
    // keeps its zeros, and a code with no digit at all becomes "0".
    item.SetCode(S(" 2-5 0a"));
    EXPECT_EQ(item.Code(), S("250"));
    item.SetCode(S("none"));
    EXPECT_EQ(item.Code(), S("0"));
    item.SetCode(S("007"));
    EXPECT_EQ(item.Code(), S("007"));
}

TEST(CountriesList, AddsSortsFindsAndDeletes)
{
    TCountriesList list;
    EXPECT_EQ(list.Add(Country("Italy", "222")), 0);
    EXPECT_EQ(list.Add(Country("Italy", "222")), -1);
    EXPECT_EQ(list.Add(nullptr), -1);
    // "none" has become "0" by now, and AddSorted refuses a country with that code, giving the
    // same -1 as for a duplicate.
    EXPECT_EQ(list.AddSorted(Country("Nowhere", "none")), -1);
    EXPECT_EQ(list.AddSorted(Country("Italy", "222")), -1);
    EXPECT_EQ(list.AddSorted(Country("Austria", "232")), 0);
    // One name sorts by the value of its code.
    EXPECT_EQ(list.AddSorted(Country("Italy", "10")), 1);
    // Compared as texts, "10" would come before "9". By value 9 takes index 1 and moves 10 to
    // index 2.
    EXPECT_EQ(list.AddSorted(Country("Italy", "9")), 1);
    EXPECT_EQ(Records(list), (QStringList{S("Austria 232:"), S("Italy 9:"), S("Italy 10:"), S("Italy 222:")}));

    EXPECT_EQ(list.IndexOf(S("Italy"), S("10")), 2);
    // Lookup is exact about case, unlike the Papua New Guinea rule in reading.
    EXPECT_EQ(list.IndexOf(S("italy"), S("10")), -1);
    // Three entries are named Italy; the search by name alone gives the first, at index 1.
    EXPECT_EQ(list.IndexOfName(S("Italy")), 1);
    EXPECT_EQ(list.FindByName(S("Austria")), list.GetItem(0));
    EXPECT_EQ(list.FindByName(S("Spain")), nullptr);
    EXPECT_EQ(list.GetItem(4), nullptr);

    // With four entries, 4 is one past the end. Deleting there or at -1 does nothing, just as
    // GetItem(4) gives null.
    list.Delete(4);
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 4);
    list.Delete(0);
    EXPECT_EQ(Records(list), (QStringList{S("Italy 9:"), S("Italy 10:"), S("Italy 222:")}));
}

TEST(CountriesList, AssignsAListWithCountriesOnly)
{
    TCountriesList source;
    source.Add(Country("Italy", "222"));
    source.GetItem(0)->AddSorted(Operator("Wind", "88"));
    source.GetItem(0)->AddSorted(Operator("TIM", "01"));
    source.Add(Country("Austria", "232"));

    TCountriesList list;
    list.Add(Country("Spain", "214"));
    TCountriesList empty;
    // An empty or null source is ignored, so Spain stays. A source with countries replaces the
    // whole list, and the copy comes out sorted by name, operators included.
    list.Assign(&empty);
    list.Assign(nullptr);
    EXPECT_EQ(Records(list), QStringList{S("Spain 214:")});

    list.Assign(&source);
    EXPECT_EQ(Records(list), (QStringList{S("Austria 232:"), S("Italy 222: TIM 01"), S("Italy 222: Wind 88")}));
    // A copy: changing the source changes nothing here.
    source.GetItem(0)->Delete(0);
    EXPECT_EQ(list.GetItem(1)->Count(), 2);
}

} // namespace

// Written back after reading, pinned by golden files: comments and lines
// that do not read gone, one line per operator in name order, Windows-1252
// while every name fits and UTF-8 behind its mark when one does not.
class CodesGolden : public GoldenTest
{
};

TEST_P(CodesGolden, ReadListIsWrittenAsReferenced)
{
    TCountriesList list;
    QString error;
    ASSERT_TRUE(list.LoadFromFile(GetParam().input, &error)) << error.toStdString();
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    // Written to a buffer, so the input file, which belongs to the test data, is left untouched.
    ASSERT_TRUE(list.SaveToDevice(file));
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), file.data(), GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(CodesGolden, "options/codes", "*.txt");
