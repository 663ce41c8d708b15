/*
 * Checks how file icons are found and kept. TSystemImages asks a look-up function for an icon by
 * file name and hands out an index, while DesktopFileIcon follows the current icon theme. The
 * cache tests pass in a counting look-up, so they can compare the exact list of questions with the
 * requests made. The theme test needs real theme folders instead, and because Qt's theme settings
 * belong to the whole process, TIconThemes changes them and puts them back when it leaves scope.
 */
#include "shell/SystemImages.h"

#include "support/TestText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A desktop that knows icons for the names in `known` and counts every
// question.
struct TCountingIconLookup
{
    QStringList known;
    QStringList asked;

    // The returned function holds a pointer to this struct, not a copy, so the struct must stay in
    // place and outlive its user. The tests declare `desktop` before `images`, which destroys them
    // in the right order.
    TSystemImages::TLookup Lookup()
    {
        return [this](const QString &fileName) {
            // Noted before the answer is known, so a question that finds nothing counts as well.
            asked.append(fileName);
            if (!known.contains(fileName))
                return QIcon();
            QPixmap picture(16, 16);
            picture.fill(Qt::red);
            return QIcon(picture);
        };
    }
};

// Two icon themes in a folder of their own: "ZandrelBare" with no icons and
// "ZandrelFull" with one for `iconName`. The desktop's theme settings are put
// back when it goes.
struct TIconThemes
{
    QTemporaryDir folder;
    // These initialisers run before the constructor's body, so they read the settings while they
    // are still untouched.
    QString oldTheme = QIcon::themeName();
    QString oldFallback = QIcon::fallbackThemeName();
    QStringList oldPaths = QIcon::themeSearchPaths();
    QStringList oldFallbackPaths = QIcon::fallbackSearchPaths();

    explicit TIconThemes(const QString &iconName)
    {
        // Both themes get the same index and an existing folder, so the picture file alone makes
        // them differ.
        const auto theme = [this](const QString &name, const QByteArray &directories) {
            QDir(folder.path()).mkpath(name + S("/16x16/mimetypes"));
            QFile index(folder.filePath(name + S("/index.theme")));
            if (index.open(QIODevice::WriteOnly))
                index.write("[Icon Theme]\nName=" + name.toUtf8() + "\nDirectories=" + directories
                            + "\n\n[16x16/mimetypes]\nSize=16\nType=Fixed\n");
        };
        theme(S("ZandrelBare"), "16x16/mimetypes");
        theme(S("ZandrelFull"), "16x16/mimetypes");
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picture.save(folder.filePath(S("ZandrelFull/16x16/mimetypes/") + iconName + S(".png")));
        // With this one search path and the bare theme as fallback, an icon of the machine's own
        // themes cannot answer in place of the test's.
        QIcon::setThemeSearchPaths({folder.path()});
        QIcon::setFallbackSearchPaths({});
        QIcon::setFallbackThemeName(S("ZandrelBare"));
    }
    ~TIconThemes()
    {
        // The paths go back before the theme name, so the old name is set when its folders can be
        // found again. The temporary folder is removed only after this body.
        QIcon::setThemeSearchPaths(oldPaths);
        QIcon::setFallbackSearchPaths(oldFallbackPaths);
        QIcon::setFallbackThemeName(oldFallback);
        QIcon::setThemeName(oldTheme);
    }
};

} // namespace

TEST(SystemImages, ATypeWithoutAnIconFindsOneOnceTheThemeHasIt)
{
    // MatchExtension judges by the name alone, so no file.csv has to exist.
    const QMimeType csv = QMimeDatabase().mimeTypeForFile(S("file.csv"), QMimeDatabase::MatchExtension);
    if (!csv.isValid() || csv.isDefault())
        GTEST_SKIP() << "the machine's MIME database does not know .csv";
    TIconThemes themes(csv.iconName());
    // Asked twice in the bare theme: the second answer may come from what
    // the first learnt.
    QIcon::setThemeName(S("ZandrelBare"));
    EXPECT_TRUE(DesktopFileIcon(S("file.csv")).isNull());
    EXPECT_TRUE(DesktopFileIcon(S("file.csv")).isNull());
    QIcon::setThemeName(S("ZandrelFull"));
    // An empty answer remembered from the bare theme would fail here.
    EXPECT_FALSE(DesktopFileIcon(S("file.csv")).isNull());
    // And a theme that loses it again gives none.
    QIcon::setThemeName(S("ZandrelBare"));
    EXPECT_TRUE(DesktopFileIcon(S("file.csv")).isNull());
}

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
    // The look-up would give an icon for three spaces, so -1 has to come from the blank check and
    // not from a failed question.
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
    // Even turns ask for "csv" and odd ones for "CSV"; both must give the index of the first
    // request.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(images.GetFileTypeIconIndex(i % 2 ? S("CSV") : S("csv")), csv);
    // The blanks around the name are dropped before the question, but its case is kept: the
    // look-up is asked for "Outlook.exe".
    const int program = images.GetFileIconIndex(S(" Outlook.exe "));
    EXPECT_GE(program, 0);
    EXPECT_NE(program, csv);
    EXPECT_EQ(images.GetFileIconIndex(S("OUTLOOK.EXE")), program);
    // 101 requests for the type and two for the program led to one question each.
    EXPECT_EQ(desktop.asked, (QStringList{S("file.csv"), S("Outlook.exe")}));
    EXPECT_EQ(images.Count(), 2);
    EXPECT_FALSE(images.Icon(csv).isNull());
    EXPECT_TRUE(images.Icon(2).isNull());
}

TEST(SystemImages, MailProgramsHaveNoRegisteredPathHere)
{
    // QString's comparison treats null and empty alike, so either result passes.
    EXPECT_EQ(GetOutlookExePath(), QString());
    EXPECT_EQ(GetLotusNotesExePath(), QString());
}
