#include "shell/SystemImages.h"

#include "support/TestText.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// A desktop that knows icons for the names in `known` and counts every
// question.
struct TCountingIconLookup
{
    QStringList known;
    QStringList asked;

    TSystemImages::TLookup Lookup()
    {
        return [this](const QString &fileName) {
            asked.append(fileName);
            if (!known.contains(fileName))
                return QIcon();
            QPixmap picture(16, 16);
            picture.fill(Qt::red);
            return QIcon(picture);
        };
    }
};

} // namespace

TEST(SystemImages, SlkWithoutAnIconCachesNothingAndSylkIsAskedNext)
{
    TCountingIconLookup desktop{.known = {S("file.sylk")}, .asked = {}};
    TSystemImages images(desktop.Lookup());
    EXPECT_EQ(images.GetFileTypeIconIndex(S("slk")), -1);
    EXPECT_EQ(images.Count(), 0);
    EXPECT_FALSE(images.FirstFileTypeIcon({S("slk"), S("sylk")}).isNull());
    // Not cached, so "slk" was asked again before "sylk".
    EXPECT_EQ(desktop.asked, (QStringList{S("file.slk"), S("file.slk"), S("file.sylk")}));
}

TEST(SystemImages, BlankNamesGiveNoIndexWithoutALookUp)
{
    TCountingIconLookup desktop{.known = {S("   ")}, .asked = {}};
    TSystemImages images(desktop.Lookup());
    for (const QString &blank : {QString(), S("   "), S("\t ")}) {
        EXPECT_EQ(images.GetFileIconIndex(blank), -1);
        EXPECT_EQ(images.GetFileTypeIconIndex(blank), -1);
    }
    EXPECT_TRUE(desktop.asked.isEmpty());
}

TEST(SystemImages, SecondRequestComesFromTheCacheWhateverTheCase)
{
    TCountingIconLookup desktop{.known = {S("file.csv"), S("Outlook.exe")}, .asked = {}};
    TSystemImages images(desktop.Lookup());
    const int csv = images.GetFileTypeIconIndex(S("csv"));
    ASSERT_GE(csv, 0);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(images.GetFileTypeIconIndex(i % 2 ? S("CSV") : S("csv")), csv);
    const int program = images.GetFileIconIndex(S(" Outlook.exe "));
    EXPECT_GE(program, 0);
    EXPECT_NE(program, csv);
    EXPECT_EQ(images.GetFileIconIndex(S("OUTLOOK.EXE")), program);
    EXPECT_EQ(desktop.asked, (QStringList{S("file.csv"), S("Outlook.exe")}));
    EXPECT_EQ(images.Count(), 2);
    EXPECT_FALSE(images.Icon(csv).isNull());
    EXPECT_TRUE(images.Icon(2).isNull());
}

TEST(SystemImages, MailProgramsHaveNoRegisteredPathHere)
{
    EXPECT_EQ(GetOutlookExePath(), QString());
    EXPECT_EQ(GetLotusNotesExePath(), QString());
}
