// The shared picture table against the theme the program ships: every name
// is there, every picture is drawn, no two numbers look alike, and a
// composed state differs from its kind.

#include "shell/PhoneTree.h"
#include "shell/ThemePictures.h"
#include "shell/ThemeStyle.h"

#include <QFile>
#include <QIcon>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

QByteArray ThemeTestPixels(const QIcon &icon)
{
    const QImage drawn = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char *>(drawn.constBits()), drawn.sizeInBytes());
}

} // namespace

TEST(ThemePictures, TheShippedThemeHasEveryNameOfTheTable)
{
    // scripts/install-deps installs the theme file: without it the program
    // falls back to the style's icons, which the tests must not pass for
    // real pictures.
    ASSERT_TRUE(PictureThemeInstalled());
    for (const TThemePictureName &entry : ThemePictureNames()) {
        EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromLatin1(entry.Name))) << entry.Index << " " << entry.Name;
        if (entry.Emblem) {
            EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromLatin1(entry.Emblem))) << entry.Index << " " << entry.Emblem;
        }
    }
}

// A look-up checks every folder of the theme's index: the program's own
// index lists few, and holds every name the table and the style ask for,
// so that no picture falls through to Breeze's full index.
TEST(ThemePictures, TheProgramsOwnIndexHoldsEveryNameItAsksFor)
{
    ASSERT_TRUE(PictureThemeInstalled());
    const QString theme = QStringLiteral(":/icons/") + QString::fromLatin1(PictureThemeName);
    QSettings index(theme + QStringLiteral("/index.theme"), QSettings::IniFormat);
    // The built-in index, not the one in the Breeze file mapped beside it.
    ASSERT_EQ(index.value(QStringLiteral("Icon Theme/Name")).toString(), QStringLiteral("Zandrel"));
    const QStringList folders = index.value(QStringLiteral("Icon Theme/Directories")).toStringList();
    const QSettings breeze(QStringLiteral(":/icons/breeze/index.theme"), QSettings::IniFormat);
    EXPECT_LT(folders.size(), breeze.value(QStringLiteral("Icon Theme/Directories")).toStringList().size() * 2 / 3);
    EXPECT_EQ(QIcon::fallbackThemeName(), QString::fromLatin1(PictureThemeName));

    QSet<QString> names;
    for (const TThemePictureName &entry : ThemePictureNames()) {
        names.insert(QString::fromLatin1(entry.Name));
        if (entry.Emblem)
            names.insert(QString::fromLatin1(entry.Emblem));
    }
    for (int picture = QStyle::SP_TitleBarMenuButton; picture <= int(QStyle::SP_LineEditClearButton); ++picture) {
        for (const bool rightToLeft : {false, true}) {
            if (const char *name = ThemeNameOfStandardPicture(QStyle::StandardPixmap(picture), rightToLeft))
                names.insert(QString::fromLatin1(name));
        }
    }
    for (const QString &name : std::as_const(names)) {
        bool found = false;
        for (const QString &folder : folders) {
            const QString base = theme + QLatin1Char('/') + folder + QLatin1Char('/') + name;
            found = found || QFile::exists(base + QStringLiteral(".svg")) || QFile::exists(base + QStringLiteral(".png"));
        }
        EXPECT_TRUE(found) << name.toStdString();
    }
}

TEST(ThemePictures, EveryNumberIsDrawnAndNoTwoLookAlike)
{
    QHash<QByteArray, int> numberOfPixels;
    QSet<int> numbers;
    for (const TThemePictureName &entry : ThemePictureNames()) {
        EXPECT_FALSE(numbers.contains(entry.Index)) << entry.Index << " is named twice";
        numbers.insert(entry.Index);
        const QIcon picture = ThemePicture(entry.Index);
        ASSERT_FALSE(picture.isNull()) << entry.Index;
        EXPECT_EQ(ThemePictureIndexOf(picture), entry.Index);
        // Made once: the second request is the same icon.
        EXPECT_EQ(ThemePicture(entry.Index).cacheKey(), picture.cacheKey()) << entry.Index;
        const QByteArray pixels = ThemeTestPixels(picture);
        EXPECT_NE(pixels, ThemeTestPixels(QIcon())) << entry.Index;
        const auto alike = numberOfPixels.constFind(pixels);
        if (alike != numberOfPixels.cend())
            ADD_FAILURE() << entry.Index << " looks like " << alike.value();
        numberOfPixels.insert(pixels, entry.Index);
    }
}

TEST(ThemePictures, OnlyTheTablesOwnIconsCountAsItsPictures)
{
    struct Case
    {
        const char *What;
        QIcon Icon;
        int Number;
    };
    const QIcon reply = ThemePicture(49);
    const Case cases[] = {
        {"the table's icon", reply, 49},
        {"a copy of it", QIcon(reply), 49},
        {"its pixmap made an icon again", QIcon(reply.pixmap(16, 16)), -1},
        {"a null icon", QIcon(), -1},
        {"a number the table lacks", ThemePicture(99999), -1},
        {"the tree's picture of a node kind", StandardTreeImage(2), 2},
        {"the tree's picture of no kind", StandardTreeImage(-1), -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ThemePictureIndexOf(c.Icon), c.Number) << c.What;
}

TEST(ThemePictures, TheEmblemIsDrawnAtEverySizeTheWindowsAsk)
{
    // Unread short message over read; a phone not connected over the phone.
    for (const auto &[composed, plain] : {std::pair{288, 287}, std::pair{0, 79}}) {
        for (const int size : {16, 22, 32}) {
            const QImage withEmblem = ThemePicture(composed).pixmap(size, size).toImage();
            const QImage without = ThemePicture(plain).pixmap(size, size).toImage();
            EXPECT_EQ(withEmblem.size(), QSize(size, size)) << composed;
            EXPECT_NE(withEmblem.convertToFormat(QImage::Format_ARGB32),
                      without.convertToFormat(QImage::Format_ARGB32))
                << composed << " at " << size;
        }
    }
}
