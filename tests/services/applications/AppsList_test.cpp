// The application list and its texts, the manifest entries, and the icons
// read from information files and Java archives.

#include "services/applications/AppsList.h"
#include "services/applications/JadParams.h"
#include "services/applications/JavaArchiveModule.h"
#include "services/applications/n7650App.h"

#include "link/media/AppIconImage.h"
#include "phonesim/SimApplications.h"
#include "platform/ProgramModule.h"
#include "support/Golden.h"
#include "support/MbmWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// WriteOnly truncates, so a name used again, as "a.jar" is for each archive case, holds only the
// new bytes. The file is closed when the function returns, so the path can be read at once.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The row data has four pixels whatever the width, enough for the widths 1 to 3 used here. One
// colour for the whole picture lets a single pixel tell which frame was taken.
TMbmPicture Solid(quint32 width, quint32 rgb)
{
    return TMbmPicture{width, 1, 24, 0, MbmRows(std::vector<quint32>(4, rgb), 4, 1, 24)};
}

} // namespace

TEST(AppsList, KindAndStorageTexts)
{
    // Values on both sides of the known range fall back to "Unknown" instead of failing.
    const QList<QPair<int, QString>> kinds{{0, "Java"}, {1, "Application"}, {2, "Unknown"}, {-1, "Unknown"}};
    for (const auto &[kind, text] : kinds)
        EXPECT_EQ(GetApplicationKindText(kind), text);
    const QList<QPair<int, QString>> storages{{0, "Unknown"}, {1, "Mobile"}, {2, "Disk"},
                                              {3, "Flash"},   {4, "Rom"},    {5, "Unknown"}};
    for (const auto &[storage, text] : storages)
        EXPECT_EQ(GetStorageText(storage), text);
}

TEST(AppsList, TheTextFormAssignAndReset)
{
    TOneApplication a;
    a.Kind = akNative;
    a.Storage = 4;
    a.IsCorrect = true;
    a.Title = QStringLiteral("Notes");
    // 0x10005A01 in decimal, as the text form prints it.
    a.UID = 268458497;
    a.Version[0] = 3;
    a.Version[1] = 7;
    a.PathToRun = QStringLiteral("Z:\\Notes.app");
    a.Icon = QByteArray("\x01\xAB", 2);
    a.RunFiles = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    a.ArchivePath = QStringLiteral("E:\\a.jar");
    a.Mask = QByteArray("mask");
    // The version is printed with its second element first: {3, 7} reads "7.3". The icon appears
    // as hex digits and list items are joined by "\r\n". ArchivePath and Mask are set above but
    // have no line here.
    EXPECT_EQ(a.ToStrings(), (QStringList{"Kind=Application", "Storage=Rom", "Is correct=Yes", "Title=Notes",
                                          "UID=268458497", "Version=7.3", "PathToRun=Z:\\Notes.app", "Path=",
                                          "Icon=01AB", "RunFiles=a\r\nb", "IniFiles="}));

    TOneApplication copy;
    // Assign leaves out the same two fields that the text form does, so equal texts alone would
    // not show it; the two checks below do.
    copy.Assign(&a);
    EXPECT_EQ(copy.ToStrings(), a.ToStrings());
    EXPECT_TRUE(copy.ArchivePath.isEmpty());
    EXPECT_TRUE(copy.Mask.isEmpty());

    // Assigning null is the reset: kind unknown, UID with all bits set, both version numbers -1,
    // texts and lists empty.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Kind, akUnknown);
    EXPECT_EQ(copy.UID, 0xFFFFFFFFu);
    EXPECT_EQ(copy.Version[0], -1);
    EXPECT_EQ(copy.Version[1], -1);
    EXPECT_TRUE(copy.Title.isEmpty());
    EXPECT_TRUE(copy.Icon.isEmpty());
    EXPECT_TRUE(copy.RunFiles.isEmpty());
}

TEST(AppsList, DeletionByStorage)
{
    TApplicationsList list;
    for (quint8 storage : {1, 3, 4, 1, 0})
        list.Add()->Storage = storage;
    // One bit for each storage value: bits 1 and 4 give 18. From 1, 3, 4, 1, 0 that leaves 3 and
    // 0, in their old order.
    list.DeleteByStorage((1u << 1) | (1u << 4));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0)->Storage, 3);
    EXPECT_EQ(list.GetItem(1)->Storage, 0);
    // A mask of 0 does not mean "delete nothing": it empties the list.
    list.DeleteByStorage(0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(JadParams, NamesAndValuesWithoutBlanksAndControls)
{
    // Five lines give four entries. The line without a colon is dropped, while a lone ":" still
    // counts, with an empty name.
    const TJadParams params = ParseJadParams(
        {"MIDlet-Name: Game\r", "no colon here", "\tMIDlet-1 :  Game, /g.png, Main \t", "URL: http://x:80/a", ":"});
    ASSERT_EQ(params.size(), 4);
    EXPECT_EQ(params[0].Name, QStringLiteral("MIDlet-Name"));
    EXPECT_EQ(params[0].Value, QStringLiteral("Game"));
    EXPECT_EQ(params[1].Name, QStringLiteral("MIDlet-1"));
    EXPECT_EQ(params[1].Value, QStringLiteral("Game, /g.png, Main"));
    // Only the first colon splits a line, so the ones inside the address stay in the value.
    EXPECT_EQ(params[2].Value, QStringLiteral("http://x:80/a"));
    EXPECT_TRUE(params[3].Name.isEmpty());
}

TEST(JadParams, CommaItems)
{
    struct Case
    {
        QString text;
        int index;
        QString item;
    };
    // Items count from 0 and lose the blanks around them. An index past the end, an empty item
    // between commas and the one after a trailing comma all give an empty text. Index -1 is
    // special: it returns all items joined by "\r\n"; -2 gives nothing.
    const Case cases[] = {
        {"Game, /g.png, Main", 0, "Game"}, {"Game, /g.png, Main", 1, "/g.png"}, {"Game, /g.png, Main", 2, "Main"},
        {"Game, /g.png, Main", 3, ""},     {"Game", 1, ""},                     {"a,,b", 1, ""},
        {"a , b,", 2, ""},                 {"a , b", -1, "a\r\nb"},             {"x", -2, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetCommaItem(c.text, c.index), c.item) << c.text.toStdString() << " " << c.index;
}

TEST(AppIcons, InformationFileFramesByCount)
{
    QTemporaryDir dir;
    struct Case
    {
        int frames;
        bool icon;
        QRgb colour; // of the icon
    };
    const QList<TMbmPicture> pictures{Solid(1, 0x110000), Solid(2, 0x220000), Solid(3, 0x330000), Solid(1, 0x440000)};
    // Two frames give the first one as the icon, four give the third. With one or three there is
    // no icon, and the old one is removed.
    const Case cases[] = {{1, false, 0}, {2, true, qRgb(0x11, 0, 0)}, {3, false, 0}, {4, true, qRgb(0x33, 0, 0)}};
    for (const Case &c : cases) {
        const QString path = WriteFile(dir, QStringLiteral("f%1.mbm").arg(c.frames), MbmFileBytes(pictures.mid(0, c.frames)));
        TOneApplication app;
        // Old bytes in both fields make a cleared field distinguishable from one never touched.
        app.Icon = QByteArray("old");
        app.Mask = QByteArray("old");
        ReadAifIcon(path, app);
        EXPECT_EQ(!app.Icon.isEmpty(), c.icon) << c.frames;
        if (c.icon) {
            EXPECT_EQ(BmpToImage(app.Icon).pixel(0, 0), c.colour) << c.frames;
            EXPECT_FALSE(app.Mask.isEmpty());
        }
    }
    // No frame at all: only the mask goes.
    TOneApplication app;
    app.Icon = QByteArray("old");
    app.Mask = QByteArray("old");
    // Unlike a file with one or three frames, a file without any keeps the old icon, so the two
    // cases must not be merged.
    ReadAifIcon(WriteFile(dir, QStringLiteral("empty.mbm"), QByteArray("nothing")), app);
    EXPECT_EQ(app.Icon, QByteArray("old"));
    EXPECT_TRUE(app.Mask.isEmpty());
    // A missing file keeps the icon too. The mask is already empty by now, so this call shows
    // nothing about it.
    ReadAifIcon(dir.filePath(QStringLiteral("missing.aif")), app);
    EXPECT_EQ(app.Icon, QByteArray("old"));
}

TEST(AppIcons, ADamagedInformationFileLeavesTheApplicationWithoutItsIcon)
{
    // An icon of 0 bits per pixel from a phone once divided by zero here.
    TOneApplication app;
    app.Icon = QByteArray("old");
    ReadAifIcon(TestDataPath(QStringLiteral("link/media/zero-depth.aif")), app);
    // Here the old icon must go, unlike in the case of a file without frames above.
    EXPECT_TRUE(app.Icon.isEmpty());
    EXPECT_TRUE(app.Mask.isEmpty());
}

TEST(AppIcons, ArchiveIconsAreReadOnlyWithinTheLimits)
{
    QTemporaryDir dir;
    // The manifest names the icon with a leading slash, while the archive entry is plain "i.png";
    // the reader has to match the two.
    const QByteArray manifest("MIDlet-Icon: /i.png\r\n");
    struct Case
    {
        const char *what;
        QList<QPair<QString, QByteArray>> entries;
        bool icon;
    };
    // The valid line comes first and only blanks follow, so nothing but the size can make the
    // reader refuse it. The total exceeds the limit by the length of that line, 21 bytes.
    const QByteArray bigManifest = manifest + QByteArray(MaxManifestBytes, ' ');
    // Likewise begins with the real picture, so a reader that ignored the limit could still find
    // an icon and fail the case.
    const QByteArray bigIcon = SimPngIcon2x2() + QByteArray(MaxIconBytes, '\0');
    const Case cases[] = {
        {"manifest in other case", {{"meta-inf/Manifest.MF", manifest}, {"i.png", SimPngIcon2x2()}}, true},
        {"icon entry missing", {{"META-INF/MANIFEST.MF", manifest}}, false},
        {"manifest over the limit", {{"META-INF/MANIFEST.MF", bigManifest}, {"i.png", SimPngIcon2x2()}}, false},
        {"icon over the limit", {{"META-INF/MANIFEST.MF", manifest}, {"i.png", bigIcon}}, false},
        {"icon no picture", {{"META-INF/MANIFEST.MF", manifest}, {"i.png", QByteArray("text")}}, false},
    };
    for (const Case &c : cases) {
        const QString path = WriteFile(dir, QStringLiteral("a.jar"), MakeSimZip(c.entries));
        TOneApplication app;
        app.Icon = QByteArray("old");
        ReadMidletIcon(path, app);
        // Each case starts with an old icon, so a false here also proves that a failed read
        // removes it.
        EXPECT_EQ(!app.Icon.isEmpty(), c.icon) << c.what;
        if (c.icon) {
            EXPECT_EQ(BmpToImage(app.Icon).size(), QSize(2, 2)) << c.what;
        }
    }
    TOneApplication app;
    app.Icon = QByteArray("old");
    // An archive that cannot be opened as one clears the icon as well, whereas ReadAifIcon keeps
    // it for a file without frames.
    ReadMidletIcon(WriteFile(dir, QStringLiteral("b.jar"), QByteArray("not a zip")), app);
    EXPECT_TRUE(app.Icon.isEmpty());
}

// The program finds it by this name and takes it as one of its own.
TEST(AppIcons, TheArchiveModuleLoadsByTheNameTheProgramLooksFor)
{
    const TProgramModule module(QStringLiteral("zandrel_zip"), {ReadZipEntrySymbol});
    // Fatal, because asking an unloaded module for its function would only hide the loader's own
    // error text.
    ASSERT_TRUE(module.Loaded()) << module.Error().toStdString();
    EXPECT_NE(module.Function<TReadZipEntryFunction>(ReadZipEntrySymbol), nullptr);
}
