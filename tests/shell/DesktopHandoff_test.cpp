/*
 * Checks which texts OpenURL hands to the desktop and which it refuses with a reason, and that the
 * clipboard keeps Unicode text. The fixture replaces the opener by one that records each address,
 * so nothing is really opened and the tests see just what would be handed over. Sample files in a
 * temporary folder pair names and contents that do or do not agree. The opener outlives a test, so
 * it has to be reset after each.
 */
#include "shell/DesktopHandoff.h"

#include "link/core/TraceLog.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class OpenURLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda holds the fixture's address, so TearDown must take it out again before the
        // fixture is gone.
        SetURLOpener([this](const QUrl &url) {
            opened.append(url);
            return openerResult;
        });
        png = dir.filePath(QStringLiteral("photo.png"));
        // A real picture is needed because a file's contents are examined, not just its name.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(png, "PNG"));
    }
    void TearDown() override { SetURLOpener({}); }

    // Writes a file of the given name and returns its full path. The file is closed on return, so
    // its bytes are on disk before the caller uses it. EXPECT is used because ASSERT cannot stand
    // in a function that returns a value.
    QString Make(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    QString png;
    QList<QUrl> opened;
    bool openerResult = true;
};

const QByteArray Script = "#!/bin/sh\nrm -rf \"$HOME/important\"\n";

QByteArray Elf()
{
    // The literal is split because "E" would otherwise be read as another digit of the hex escape.
    // The length is given because the zero byte at the end would not be counted.
    QByteArray bytes("\x7f" "ELF\x02\x01\x01\x00", 8);
    // Fills the identification up to the 16 bytes the ELF format gives it, so the fields appended
    // next start at the right offset.
    bytes.append(8, '\0');
    bytes.append("\x02\x00\x3e\x00\x01\x00\x00\x00", 8); // executable, x86-64
    bytes.append(200, '\0');
    return bytes;
}

} // namespace

TEST_F(OpenURLTest, RefusesAnythingThatIsNotAWebAddressOrAMediaFile)
{
    const QString shell = Make(QStringLiteral("run.sh"), Script);
    const QString disguised = Make(QStringLiteral("holiday.jpg"), Script);
    const QString elf = Make(QStringLiteral("program"), Elf());
    // The picture's suffix on a program: the name alone must not be enough.
    const QString elfAsPicture = Make(QStringLiteral("program.png"), Elf());
    const QString text = Make(QStringLiteral("readme.txt"), "just text\n");
    const QString svg = Make(QStringLiteral("vector.svg"),
                             "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">"
                             "<script>alert(1)</script></svg>\n");
    const QString plainSvg = Make(QStringLiteral("plain.svg"),
                                  "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                  "width=\"10\" height=\"10\"><rect width=\"5\" height=\"5\"/></svg>\n");
    // Here it is the other way round: true PNG contents under the suffixes svg and desktop. These
    // are refused too, so good contents do not make up for such a name.
    QFile::copy(png, dir.filePath(QStringLiteral("picture.svg")));
    QFile::copy(png, dir.filePath(QStringLiteral("launcher.desktop")));
    const QString pngAsDesktop = dir.filePath(QStringLiteral("launcher.desktop"));
    // The link has a picture's name but leads to the program, so it has to be judged by its
    // target.
    QFile::link(elf, dir.filePath(QStringLiteral("link.png")));

    // Besides the files made above: other schemes, web addresses without a host, relative and
    // Windows paths, blank text, a missing file, a folder and a device. The one with "otherhost"
    // names an existing picture, so only the host in it is wrong.
    const QString refused[] = {
        shell,
        disguised,
        elf,
        elfAsPicture,
        text,
        svg,
        plainSvg,
        dir.filePath(QStringLiteral("picture.svg")),
        pngAsDesktop,
        dir.filePath(QStringLiteral("link.png")),
        QUrl::fromLocalFile(elf).toString(),
        QStringLiteral("file://") + shell,
        QStringLiteral("file://otherhost") + png,
        QStringLiteral("javascript:alert(document.cookie)"),
        QStringLiteral("JavaScript:alert(1)"),
        QStringLiteral("mailto:someone@example.com"),
        QStringLiteral("ftp://example.com/file.png"),
        QStringLiteral("smb://server/share/photo.png"),
        QStringLiteral("data:image/png;base64,iVBORw0KGgo="),
        QStringLiteral("http://"),
        QStringLiteral("https:///nohost"),
        QStringLiteral("photo.png"),
        QStringLiteral("C:\\Pictures\\photo.png"),
        QStringLiteral(""),
        QStringLiteral("   "),
        dir.filePath(QStringLiteral("missing.png")),
        dir.path(),
        QStringLiteral("/dev/zero"),
    };
    for (const QString &text : refused) {
        // New for each text, so a reason cannot be left over from the one before.
        QString reason;
        EXPECT_FALSE(OpenURL(text, &reason)) << text.toStdString();
        EXPECT_FALSE(reason.isEmpty()) << text.toStdString();
    }
    // Looked at after the loop: not one of the texts may have reached the opener.
    EXPECT_TRUE(opened.isEmpty()) << opened.value(0).toString().toStdString();
    EXPECT_TRUE(CallLogger.Lines().last().contains("OpenURL: refused - "));
}

TEST_F(OpenURLTest, OpensWebAddressesAndMediaFiles)
{
    QFile::copy(png, dir.filePath(QStringLiteral("no-extension")));
    QFile::link(png, dir.filePath(QStringLiteral("shortcut.png")));
    QImage(4, 4, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("camera.jpg")), "JPEG");
    // Local files are handed over by their canonical path. The temporary folder may itself be
    // reached through a link, so the expected paths are resolved as well.
    const QString canonicalPng = QFileInfo(png).canonicalFilePath();
    const QString canonicalDir = QFileInfo(dir.path()).canonicalFilePath();

    const struct {
        QString text;
        QUrl expected;
    } cases[] = {
        {QStringLiteral("https://example.com/support?lang=en#top"), QUrl(QStringLiteral("https://example.com/support?lang=en#top"))},
        {QStringLiteral("  HTTP://Example.com/a  "), QUrl(QStringLiteral("http://example.com/a"))},
        {QStringLiteral("www.example.com/page"), QUrl(QStringLiteral("http://www.example.com/page"))},
        {png, QUrl::fromLocalFile(canonicalPng)},
        {QUrl::fromLocalFile(png).toString(), QUrl::fromLocalFile(canonicalPng)},
        {dir.filePath(QStringLiteral("no-extension")), QUrl::fromLocalFile(canonicalDir + QStringLiteral("/no-extension"))},
        {dir.filePath(QStringLiteral("shortcut.png")), QUrl::fromLocalFile(canonicalPng)},
        {dir.filePath(QStringLiteral("camera.jpg")), QUrl::fromLocalFile(canonicalDir + QStringLiteral("/camera.jpg"))},
    };
    for (const auto &c : cases) {
        opened.clear();
        // Filled beforehand to show that success empties the reason and does not just leave it
        // alone.
        QString reason = QStringLiteral("stale");
        EXPECT_TRUE(OpenURL(c.text, &reason)) << c.text.toStdString() << ": " << reason.toStdString();
        EXPECT_TRUE(reason.isEmpty());
        ASSERT_EQ(opened.size(), 1) << c.text.toStdString();
        EXPECT_EQ(opened[0], c.expected) << opened[0].toString().toStdString();
    }
}

TEST_F(OpenURLTest, ReportsWhenTheDesktopCannotOpen)
{
    openerResult = false;
    EXPECT_FALSE(OpenURL(QStringLiteral("https://example.com")));
    // The opener was called once, so the false result comes from it and not from a refusal of the
    // address.
    EXPECT_EQ(opened.size(), 1);
}

TEST(OpenURL, WithoutAGuiApplicationNothingOpens)
{
    // No fixture runs here, so the test itself makes sure that no recording opener is set.
    SetURLOpener({});
    EXPECT_FALSE(OpenURL(QStringLiteral("https://example.com")));
}

// Runs in a program of its own without a GUI application (see
// CMakeLists.txt); the widget program passes over it.
TEST(Clipboard, NeedsAGuiApplication)
{
    // The cast gives null for a plain QCoreApplication and also when there is no application at
    // all; the check below runs in both cases.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        GTEST_SKIP() << "runs headless, with ZANDREL_TEST_HEADLESS set";
    EXPECT_FALSE(CopyWideTextToClipboard(QStringLiteral("text")));
}

TEST(DesktopHandoff, CopyWideTextToClipboardKeepsUnicode)
{
    // Cyrillic, an umlaut and a character that takes two UTF-16 units: a detour through an 8-bit
    // code page or a cut pair would change the text.
    const QString text = QString::fromUtf8("Привет, Jäger 😀");
    EXPECT_TRUE(CopyWideTextToClipboard(text));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}
