/*
 * Fills a phone description with applications by writing to two places: files go into the phone's
 * tree through Store, and an entry with uid, title and path goes into the "applications" array
 * through AddSimApplication. Neither step implies the other, so AddTestApplications does both
 * wherever an application is to have files. The Java ones go through AddJava, which packs manifest
 * and icons with MakeSimZip. The snapshot function stands apart: it returns picture bytes and
 * touches no phone.
 */
#include "phonesim/SimApplications.h"

#include "phonesim/SimFiles.h"

#include "support/MbmWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <zip.h>

namespace {

// `extra` is appended as it stands, so each of its lines must bring its own CRLF.
QByteArray Manifest(const QString &extra)
{
    return (QStringLiteral("Manifest-Version: 1.0\r\nMIDlet-Vendor: Sim\r\n") + extra).toUtf8();
}

void Store(PhoneDescription &phone, const QString &path, const QByteArray &data)
{
    StoreSimFile(phone, path, data, phone.identity.Now());
}

// A Java application: its launcher, the launcher's companion naming the
// archive, and the archive.
void AddJava(PhoneDescription &phone, quint32 uid, const QString &name, const QString &folder,
             const QByteArray &manifest, const QList<QPair<QString, QByteArray>> &entries)
{
    // The name serves as both folder and file stem: "Game" gives C:\System\Apps\Game\Game, to
    // which the extensions are added below.
    const QString launcher = QStringLiteral("C:\\System\\Apps\\%1\\%1").arg(name);
    const QString archive = QStringLiteral("C:\\System\\MIDlets\\%1\\%2.jar").arg(folder, name);
    Store(phone, launcher + QStringLiteral(".app"), QByteArray("launcher"));
    // The archive path must stay on the second line, after the name. Latin-1 cannot carry
    // characters beyond U+00FF, so names and folders have to keep within it.
    Store(phone, launcher + QStringLiteral(".txt"), (name + QStringLiteral("\r\n") + archive + QStringLiteral("\r\n")).toLatin1());
    // The manifest goes in ahead of the caller's entries and so becomes the first member of the
    // archive.
    QList<QPair<QString, QByteArray>> all{{QStringLiteral("META-INF/MANIFEST.MF"), manifest}};
    all += entries;
    Store(phone, archive, MakeSimZip(all));
    AddSimApplication(phone, uid, name, launcher + QStringLiteral(".app"));
}

} // namespace

void AddSimApplication(PhoneDescription &phone, quint32 uid, const QString &title, const QString &path)
{
    // A missing section reads as an empty array, so the first application creates it. The array is
    // a copy, which is why it is inserted again below. Nothing checks for a uid already listed:
    // adding one twice gives two entries.
    QJsonArray list = phone.source.value(QStringLiteral("applications")).toArray();
    list.append(QJsonObject{{QStringLiteral("uid"), QStringLiteral("0x%1").arg(uid, 8, 16, QLatin1Char('0'))},
                            {QStringLiteral("title"), title},
                            {QStringLiteral("path"), path}});
    phone.source.insert(QStringLiteral("applications"), list);
}

QByteArray SimPngIcon2x2()
{
    return QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a730000001249444154789c63f8"
                               "cfc0c000c20cff8100001fee05fb0bd9688b0000000049454e44ae426082");
}

QByteArray SimPngIcon3x1()
{
    return QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000003000000010802000000948283e30000001249444154789c63e0"
                               "1291d330b2710b880200067c01c3df7ca3e00000000049454e44ae426082");
}

QByteArray SimNotesAif()
{
    // Pixels are listed row by row: 0xF800 (the upper five bits, red) and 0x07E0 (the middle six,
    // green) on top, 0x001F and 0xFFFF below. The mask has the same 2 x 2 size at one bit per
    // pixel.
    return AifFileBytes(TMbmPicture{2, 2, 16, 0, MbmRows({0xF800, 0x07E0, 0x001F, 0xFFFF}, 2, 2, 16)},
                        TMbmPicture{2, 2, 1, 0, MbmRows({1, 0, 0, 1}, 2, 2, 1)});
}

QByteArray SimScreenSnapshot(int width, int height)
{
    // Rounds the row up to an even number of pixels: 5 becomes 6, 176 stays 176. The padding pixel
    // keeps the vector's initial 0. Width and height must be at least 1, because values[0] is
    // written in any case.
    const int rowLength = (width + 1) / 2 * 2;
    std::vector<quint32> values(size_t(rowLength) * size_t(height));
    // Each value packs three 4-bit parts: the column's sixteenth of the width, the row's sixteenth
    // of the height, and a diagonal pattern. At width 176, x = 88 and y = 0 give 8, 0 and 8, hence
    // 0x808.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values[size_t(y) * size_t(rowLength) + size_t(x)] =
                quint32((x * 16 / qMax(1, width)) << 8 | (y * 16 / qMax(1, height)) << 4 | ((x + y) % 16));
    values[0] = 0;
    return MbmFileBytes({TMbmPicture{quint32(width), quint32(height), 12, 0, MbmRows(values, rowLength, height, 12)}});
}

QByteArray MakeSimZip(const QList<QPair<QString, QByteArray>> &entries)
{
    // The archive is written to disk and read back; the directory and its file vanish when this
    // object is destroyed on return.
    QTemporaryDir dir;
    if (!dir.isValid())
        return QByteArray();
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("archive.zip")));
    zipFile zip = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return QByteArray();
    bool ok = true;
    for (const auto &[name, content] : entries) {
        zip_fileinfo info{};
        // After the first failure `ok` short-circuits the calls for all later entries.
        ok = ok &&
             zipOpenNewFileInZip64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, content.size() > 0xFFFFFFF) == ZIP_OK &&
             zipWriteInFileInZip(zip, content.constData(), unsigned(content.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands before `ok` so that the handle is closed even after a failed entry. It also
    // writes the central directory, so the file can be read only afterwards.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    QFile file(dir.filePath(QStringLiteral("archive.zip")));
    return ok && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void AddTestApplications(PhoneDescription &phone)
{
    Store(phone, QStringLiteral("C:\\System\\Apps\\Notes\\Notes.app"), QByteArray("native code"));
    Store(phone, QStringLiteral("C:\\System\\Apps\\Notes\\Notes.aif"), SimNotesAif());
    Store(phone, QStringLiteral("C:\\System\\Apps\\Notes\\Notes.rsc"), QByteArray("resources"));
    AddSimApplication(phone, SimAppNotesUid, QStringLiteral("Notes"), QStringLiteral("C:\\System\\Apps\\Notes\\Notes.app"));

    // The two manifest lines name different pictures, 2 x 2 for MIDlet-Icon and 3 x 1 for
    // MIDlet-1, so the size of an icon shows which line it came from.
    AddJava(phone, SimAppGameUid, QStringLiteral("Game"), QStringLiteral("[1000abcd]"),
            Manifest(QStringLiteral("MIDlet-1: Game, /other.png, Main\r\nMIDlet-Icon: /icons/i.png\r\n")),
            {{QStringLiteral("icons/i.png"), SimPngIcon2x2()}, {QStringLiteral("other.png"), SimPngIcon3x1()}});
    AddJava(phone, SimAppChessUid, QStringLiteral("Chess"), QStringLiteral("[1000abce]"),
            Manifest(QStringLiteral("MIDlet-1: Chess, /g.png, Main\r\n")), {{QStringLiteral("g.png"), SimPngIcon3x1()}});
    // The archive does hold a Solo.png, but no manifest line points to it.
    AddJava(phone, SimAppSoloUid, QStringLiteral("Solo"), QStringLiteral("[1000abcf]"),
            Manifest(QStringLiteral("MIDlet-1: Solo\r\n")), {{QStringLiteral("Solo.png"), SimPngIcon3x1()}});

    // Only the list entry is made; no file is stored under this path.
    AddSimApplication(phone, SimAppTetrisUid, QStringLiteral("Tetris"),
                      QStringLiteral("C:\\System\\Apps\\Midp\\Tetris.FakeApp"));

    Store(phone, QStringLiteral("C:\\System\\Apps\\Blank\\Blank.app"), QByteArray("native code"));
    AddSimApplication(phone, SimAppBlankUid, QStringLiteral("   "), QStringLiteral("C:\\System\\Apps\\Blank\\Blank.app"));
}
