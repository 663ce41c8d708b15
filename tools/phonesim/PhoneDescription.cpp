// Loading and defaults of the simulated phone's description.

#include "phonesim/PhoneDescription.h"
#include "phonesim/PhoneDescriptionJson.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace {

// Builds a PhoneDescription from a JSON file, or from a folder holding phone.json and a files
// tree, starting from built-in defaults. Load reads the bytes, FromJson parses them and hands each
// part to a reader, and the readers here lean on the DescriptionJson helpers for type and range
// checks. Bad input ends the load with EPhoneDescription, whose message gains the file or folder
// name in front of the key path on its way out. Entries from the files tree follow the described
// ones and keep a host path that Content opens when asked.
constexpr quint64 MaxGeneratedFile = 256ull * 1024 * 1024;

} // namespace

namespace DescriptionJson {

// Never returning lets callers go on without an else or a return, as ReadFlag does at its end. A
// message reads like "files[2].path: a text is expected"; an empty where leaves the prefix out.
[[noreturn]] void Fail(const QString &where, const QString &what)
{
    throw EPhoneDescription(where.isEmpty() ? what : where + QStringLiteral(": ") + what);
}

QString Join(const QString &where, const QString &key)
{
    return where.isEmpty() ? key : where + QLatin1Char('.') + key;
}

// A JSON null counts as absent and gives the fallback. An empty text is a value of its own and
// replaces the fallback.
QString ReadText(const QJsonObject &object, const QString &key, const QString &where, const QString &fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isString())
        Fail(Join(where, key), QStringLiteral("a text is expected"));
    return value.toString();
}

// A JSON number or a decimal or "0x" hexadecimal text, whole and within max.
quint64 ReadUnsigned(const QJsonValue &value, const QString &where, quint64 max)
{
    quint64 result = 0;
    if (value.isDouble()) {
        // Written as !(d >= 0) so that NaN fails too. The upper bound is 2^53: beyond it a double
        // no longer holds every whole number, so larger values have to be given as text.
        const double d = value.toDouble();
        if (!(d >= 0) || d != std::floor(d) || d > 9007199254740992.0)
            Fail(where, QStringLiteral("a whole number from 0 is expected"));
        result = quint64(d);
    } else if (value.isString()) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // The prefix is cut off before parsing, so "0x1F" gives 31, while "1F" alone is read as
        // decimal and refused.
        if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            result = text.mid(2).toULongLong(&ok, 16);
        else
            result = text.toULongLong(&ok, 10);
        if (!ok)
            Fail(where, QStringLiteral("\"%1\" is not a number").arg(text));
    } else {
        Fail(where, QStringLiteral("a number is expected"));
    }
    // Checked after both branches, so numbers and texts obey the same limit. Callers rely on it
    // when they narrow the result to quint8, quint16 or quint32.
    if (result > max)
        Fail(where, QStringLiteral("%1 is larger than %2").arg(result).arg(max));
    return result;
}

quint64 ReadUnsigned(const QJsonObject &object, const QString &key, const QString &where, quint64 max,
                     quint64 fallback)
{
    const QJsonValue value = object.value(key);
    // The fallback is returned as it is, without being held against max.
    if (value.isUndefined() || value.isNull())
        return fallback;
    return ReadUnsigned(value, Join(where, key), max);
}

QDateTime ReadDateTime(const QJsonObject &object, const QString &key, const QString &where)
{
    const QString text = ReadText(object, key, where, QString());
    // No text gives an invalid QDateTime rather than an error. PhoneIdentity::Now uses that to
    // tell a fixed clock from none.
    if (text.isEmpty())
        return QDateTime();
    const QDateTime value = QDateTime::fromString(text, Qt::ISODate);
    if (!value.isValid())
        Fail(Join(where, key), QStringLiteral("\"%1\" is no date-time of the form 2007-05-31T14:30:00").arg(text));
    return value;
}

QJsonObject ReadObject(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue value = object.value(key);
    // An absent object reads as an empty one, so the reader that gets it falls back key by key
    // instead of needing a case of its own.
    if (value.isUndefined() || value.isNull())
        return QJsonObject();
    if (!value.isObject())
        Fail(Join(where, key), QStringLiteral("an object is expected"));
    return value.toObject();
}

QJsonArray ReadArray(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonArray();
    if (!value.isArray())
        Fail(Join(where, key), QStringLiteral("a list is expected"));
    return value.toArray();
}

QChar DriveLetter(const QString &text, const QString &where)
{
    // Trimming and upper case come first, so " c " gives C. The size is tested before letter[0] is
    // read, which needs a character to be there.
    const QString letter = text.trimmed().toUpper();
    if (letter.size() != 1 || letter[0] < QLatin1Char('A') || letter[0] > QLatin1Char('Z'))
        Fail(where, QStringLiteral("\"%1\" is no drive letter A to Z").arg(text));
    return letter[0];
}

// "C:\..." with backslashes; "/" is taken for "\" to spare JSON escapes.
QString PhonePath(const QString &text, const QString &where)
{
    QString path = text;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The length is tested first because path[1] and path[2] are read next. "c:/data/a.txt" comes
    // out as C:\data\a.txt: the drive letter is raised, the rest keeps its case.
    if (path.size() < 3 || path[1] != QLatin1Char(':') || path[2] != QLatin1Char('\\'))
        Fail(where, QStringLiteral("\"%1\" is no phone path of the form C:\\folder\\file").arg(text));
    DriveLetter(path.left(1), where);
    path[0] = path[0].toUpper();
    return path;
}

bool ReadFlag(const QJsonObject &object, const QString &key, const QString &where, bool fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (value.isBool())
        return value.toBool();
    // The numbers 0 and 1 pass as flags too. A 2 or the text "true" fails.
    if (value.isDouble() && (value.toDouble() == 0 || value.toDouble() == 1))
        return value.toDouble() != 0;
    Fail(Join(where, key), QStringLiteral("true or false is expected"));
}

} // namespace DescriptionJson

namespace {

using namespace DescriptionJson;

void ReadAgentVersion(const QString &text, PhoneIdentity &identity, const QString &where)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    bool okMajor = false, okMinor = false;
    const uint major = parts.value(0).toUInt(&okMajor);
    // The parts are two whole numbers, not a decimal fraction: "2.61" gives 2 and 61, "2.5" gives
    // a minor of 5. parts[1] is read only when there are exactly two parts, and identity is not
    // touched until all checks have passed.
    const uint minor = parts.size() == 2 ? parts[1].toUInt(&okMinor) : 0;
    if (parts.size() != 2 || !okMajor || !okMinor || major > 255 || minor > 255)
        Fail(where, QStringLiteral("\"%1\" is no agent version of the form 2.61").arg(text));
    identity.agentMajor = quint8(major);
    identity.agentMinor = quint8(minor);
}

void ReadIdentity(const QJsonObject &object, PhoneIdentity &identity)
{
    const QString where = QStringLiteral("identity");
    identity.imei = ReadText(object, QStringLiteral("imei"), where, identity.imei);
    const QString version = ReadText(object, QStringLiteral("agentVersion"), where, QString());
    if (!version.isEmpty())
        ReadAgentVersion(version, identity, Join(where, QStringLiteral("agentVersion")));
    // Read after agentVersion so that the separate keys win: "2.61" with an agentMinor of 70 ends
    // as 2 and 70. Without them the fallback is the value just set.
    identity.agentMajor = quint8(ReadUnsigned(object, QStringLiteral("agentMajor"), where, 255, identity.agentMajor));
    identity.agentMinor = quint8(ReadUnsigned(object, QStringLiteral("agentMinor"), where, 255, identity.agentMinor));
    identity.platformWord =
        quint16(ReadUnsigned(object, QStringLiteral("platformWord"), where, 0xFFFF, identity.platformWord));
    identity.manufacturer = ReadText(object, QStringLiteral("manufacturer"), where, identity.manufacturer);
    identity.model = ReadText(object, QStringLiteral("model"), where, identity.model);
    identity.productCode = ReadText(object, QStringLiteral("productCode"), where, identity.productCode);
    identity.machineUid =
        quint32(ReadUnsigned(object, QStringLiteral("machineUid"), where, 0xFFFFFFFFu, identity.machineUid));
    identity.firmware = ReadText(object, QStringLiteral("firmware"), where, identity.firmware);
    identity.firmwareDate = ReadText(object, QStringLiteral("firmwareDate"), where, identity.firmwareDate);
    identity.ownerName = ReadText(object, QStringLiteral("ownerName"), where, identity.ownerName);
    identity.networkName = ReadText(object, QStringLiteral("networkName"), where, identity.networkName);
    identity.identificationText =
        ReadText(object, QStringLiteral("identificationText"), where, identity.identificationText);
    const QString agentPath = ReadText(object, QStringLiteral("agentPath"), where, QString());
    if (!agentPath.isEmpty())
        identity.agentPath = PhonePath(agentPath, Join(where, QStringLiteral("agentPath")));
    // No earlier value is kept here: without the key the clock becomes invalid and Now follows the
    // host's time.
    identity.clock = ReadDateTime(object, QStringLiteral("clock"), where);
    identity.screenWidth = quint16(ReadUnsigned(object, QStringLiteral("screenWidth"), where, 4096, identity.screenWidth));
    identity.screenHeight =
        quint16(ReadUnsigned(object, QStringLiteral("screenHeight"), where, 4096, identity.screenHeight));
    // Read by hand because the offset may be negative, which ReadUnsigned refuses. -3600 sets the
    // phone an hour behind the host.
    const QJsonValue offset = object.value(QStringLiteral("clockOffsetSeconds"));
    if (!offset.isUndefined() && !offset.isNull()) {
        if (!offset.isDouble() || offset.toDouble() != std::floor(offset.toDouble()))
            Fail(Join(where, QStringLiteral("clockOffsetSeconds")), QStringLiteral("a whole number is expected"));
        identity.clockOffsetSeconds = qint64(offset.toDouble());
    }
}

QList<PhoneDrive> ReadDrives(const QJsonArray &list)
{
    QList<PhoneDrive> drives;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString where = QStringLiteral("drives[%1]").arg(i);
        if (!list[i].isObject())
            Fail(where, QStringLiteral("an object is expected"));
        const QJsonObject object = list[i].toObject();
        PhoneDrive drive;
        drive.letter = DriveLetter(ReadText(object, QStringLiteral("letter"), where, QString()),
                                   Join(where, QStringLiteral("letter")));
        // Letters are already in upper case, so "e" and "E" clash. Keeping them unique means that
        // Drive's first match is the only one.
        for (const PhoneDrive &other : drives) {
            if (other.letter == drive.letter)
                Fail(where, QStringLiteral("drive %1 is described twice").arg(drive.letter));
        }
        const quint64 max64 = std::numeric_limits<quint64>::max();
        drive.size = ReadUnsigned(object, QStringLiteral("size"), where, max64, 0);
        drive.freeSpace = ReadUnsigned(object, QStringLiteral("free"), where, max64, 0);
        drive.uniqueId = quint32(ReadUnsigned(object, QStringLiteral("uniqueId"), where, 0xFFFFFFFFu, 0));
        drive.mediaType = quint16(ReadUnsigned(object, QStringLiteral("mediaType"), where, 0xFFFF, 0));
        drive.name = ReadText(object, QStringLiteral("name"), where, QString());
        drives.append(drive);
    }
    return drives;
}

// Fills files that are described by size alone. Byte i is i * 7 + 3 cut to 8 bits: 3, 10, 17, up
// to 255 at index 36, then 6. As 7 is odd, all 256 values occur before the run repeats, and the
// same size gives the same bytes each time.
QByteArray Pattern(quint64 size)
{
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 7 + 3) & 0xFF);
    return data;
}

void ReadFiles(const QJsonArray &fileList, const QJsonArray &folderList, QList<PhoneFile> &files)
{
    for (qsizetype i = 0; i < folderList.size(); ++i) {
        const QString where = QStringLiteral("folders[%1]").arg(i);
        if (!folderList[i].isString())
            Fail(where, QStringLiteral("a text is expected"));
        PhoneFile folder;
        folder.path = PhonePath(folderList[i].toString(), where);
        if (!folder.IsFolder())
            folder.path += QLatin1Char('\\');
        files.append(folder);
    }
    for (qsizetype i = 0; i < fileList.size(); ++i) {
        const QString where = QStringLiteral("files[%1]").arg(i);
        if (!fileList[i].isObject())
            Fail(where, QStringLiteral("an object is expected"));
        const QJsonObject object = fileList[i].toObject();
        PhoneFile file;
        file.path = PhonePath(ReadText(object, QStringLiteral("path"), where, QString()),
                              Join(where, QStringLiteral("path")));
        if (file.IsFolder())
            Fail(Join(where, QStringLiteral("path")), QStringLiteral("a file path is expected (folders go to \"folders\")"));
        const QString text = ReadText(object, QStringLiteral("text"), where, QString());
        const QString base64 = ReadText(object, QStringLiteral("base64"), where, QString());
        const quint64 size = ReadUnsigned(object, QStringLiteral("size"), where, MaxGeneratedFile, 0);
        // base64 wins over text, and text over size. An empty text counts as absent and falls
        // through to the pattern, which with no size gives an empty file. The size is range
        // checked even when it goes unused.
        if (!base64.isEmpty()) {
            auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                Fail(Join(where, QStringLiteral("base64")), QStringLiteral("not valid Base64"));
            file.data = *decoded;
        } else if (!text.isEmpty()) {
            file.data = text.toUtf8();
        } else {
            file.data = Pattern(size);
        }
        file.modified = ReadDateTime(object, QStringLiteral("modified"), where);
        file.attributes = quint32(ReadUnsigned(object, QStringLiteral("attributes"), where, 0xFFFFFFFFu, 0));
        files.append(file);
    }
}

// files/<letter>/<path> of a data folder; the drive letter folders name the
// drives, and a letter the description lacks becomes a plain flash drive.
void ReadFilesFolder(const QString &root, PhoneDescription &phone)
{
    const QDir filesDir(root);
    const QStringList letters = filesDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : letters) {
        const QString where = QStringLiteral("files/") + name;
        const QChar letter = DriveLetter(name, where);
        // The id is built from the letter so that added drives differ: D, 0x44, gives 0x10000044.
        // The files found below are not counted against the free space.
        if (!phone.Drive(letter)) {
            PhoneDrive drive;
            drive.letter = letter;
            drive.size = 64ull * 1024 * 1024;
            drive.freeSpace = 32ull * 1024 * 1024;
            drive.uniqueId = 0x10000000u + letter.unicode();
            drive.mediaType = 6;
            phone.drives.append(drive);
        }
        const QString base = filesDir.filePath(name);
        QDirIterator it(base, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        QList<PhoneFile> found;
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            // The path is taken relative to the letter folder, so files/C/data/a.txt on the host
            // becomes C:\data\a.txt on the phone.
            QString relative = QDir(base).relativeFilePath(info.filePath());
            relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
            PhoneFile file;
            file.path = QString(letter) + QStringLiteral(":\\") + relative;
            file.modified = info.lastModified();
            // A folder gets its closing backslash. A file gets only its host path, so a large tree
            // is not read into memory while loading.
            if (info.isDir())
                file.path += QLatin1Char('\\');
            else
                file.hostPath = info.absoluteFilePath();
            found.append(file);
        }
        // QDirIterator promises no order, so sorting makes the list the same on each host. A
        // folder's path is the beginning of its contents' paths and therefore sorts ahead of them.
        std::sort(found.begin(), found.end(),
                  [](const PhoneFile &a, const PhoneFile &b) { return a.path < b.path; });
        phone.files.append(found);
    }
}

} // namespace

QDateTime PhoneIdentity::Now() const
{
    // A fixed clock wins and stands still, and clockOffsetSeconds then has no effect.
    if (clock.isValid())
        return clock;
    return QDateTime::currentDateTime().addSecs(clockOffsetSeconds);
}

// A host file is read again on each call, so changes on the host show up at once. One that cannot
// be opened gives an empty array, which looks the same as an empty file.
QByteArray PhoneFile::Content() const
{
    if (hostPath.isEmpty())
        return data;
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

PhoneDescription::PhoneDescription()
{
    // These drives stand unless the JSON has a "drives" key. E has media type 3, the one
    // MemoryCard looks for, so a default phone has a card in it.
    drives = {
        {QLatin1Char('C'), 10ull * 1024 * 1024, 3ull * 1024 * 1024, 0x0A1B2C3Du, 6, QString()},
        {QLatin1Char('E'), 128ull * 1024 * 1024, 96ull * 1024 * 1024, 0x5E3C91D7u, 3, QStringLiteral("MMC")},
        {QLatin1Char('Z'), 16ull * 1024 * 1024, 0, 0x00000000u, 7, QString()},
    };
}

PhoneDescription PhoneDescription::FromJson(const QJsonObject &object)
{
    PhoneDescription phone;
    phone.source = object;
    ReadIdentity(ReadObject(object, QStringLiteral("identity"), QString()), phone.identity);
    // Asking contains first keeps the default drives when the key is absent. When present, the
    // list replaces them as a whole, so an empty one leaves the phone without drives.
    if (object.contains(QStringLiteral("drives")))
        phone.drives = ReadDrives(ReadArray(object, QStringLiteral("drives"), QString()));
    ReadFiles(ReadArray(object, QStringLiteral("files"), QString()),
              ReadArray(object, QStringLiteral("folders"), QString()), phone.files);
    // For an absent key these readers receive an undefined QJsonValue, so what a missing part
    // means is settled in each of them.
    phone.contacts = SimContactsBook::FromJson(object.value(QStringLiteral("contacts")));
    phone.calendar = SimCalendarBook::FromJson(object.value(QStringLiteral("calendar")));
    phone.profiles = SimProfiles::FromJson(object.value(QStringLiteral("profiles")));
    phone.logs = SimLog::FromJson(object.value(QStringLiteral("logs")));
    phone.messages = SimMessagesStore::FromJson(object.value(QStringLiteral("messages")));
    // Anything but a JSON true, the number 1 included, gives false here without an error.
    phone.uploadsInPlace = object.value(QStringLiteral("uploadsInPlace")).toBool(false);
    return phone;
}

PhoneDescription PhoneDescription::FromJson(const QByteArray &json, const QString &origin)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        Fail(origin, QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        Fail(origin, QStringLiteral("the description must be one JSON object"));
    // The readers know the key path but not where the JSON came from. Catching here puts origin in
    // front, as in "phone.json: drives[0].letter: ...".
    try {
        return FromJson(document.object());
    } catch (const EPhoneDescription &e) {
        Fail(origin, e.Message());
    }
}

PhoneDescription PhoneDescription::Load(const QString &fileOrFolder)
{
    const QFileInfo info(fileOrFolder);
    if (info.isDir()) {
        const QDir folder(fileOrFolder);
        PhoneDescription phone;
        const QString json = folder.filePath(QStringLiteral("phone.json"));
        // Without phone.json the defaults stand. The inner Load already names the file in its
        // errors, so it stays outside the try below, which would put the folder in front as well.
        if (QFileInfo::exists(json))
            phone = Load(json);
        const QString files = folder.filePath(QStringLiteral("files"));
        if (QFileInfo(files).isDir()) {
            // ReadFilesFolder names places from "files/" on, so the folder is added here to make
            // the message complete.
            try {
                ReadFilesFolder(files, phone);
            } catch (const EPhoneDescription &e) {
                Fail(fileOrFolder, e.Message());
            }
        }
        return phone;
    }
    QFile file(fileOrFolder);
    if (!file.open(QIODevice::ReadOnly))
        Fail(fileOrFolder, file.errorString());
    return FromJson(file.readAll(), fileOrFolder);
}

// Points into drives, so the result holds only until that list changes. The first drive of media
// type 3 wins, and null means there is none.
const PhoneDrive *PhoneDescription::MemoryCard() const
{
    for (const PhoneDrive &drive : drives) {
        if (drive.mediaType == 3)
            return &drive;
    }
    return nullptr;
}

qint32 PhoneDescription::MemoryCardId() const
{
    const PhoneDrive *card = MemoryCard();
    // The unsigned id is handed out as signed, so ids above 0x7FFFFFFF come out negative; without
    // a card the answer is -1.
    return card ? qint32(card->uniqueId) : -1;
}

const PhoneDrive *PhoneDescription::Drive(QChar letter) const
{
    // Drive letters from the readers are stored in upper case, so raising the argument is enough
    // to match either case.
    const QChar upper = letter.toUpper();
    for (const PhoneDrive &drive : drives) {
        if (drive.letter == upper)
            return &drive;
    }
    return nullptr;
}

PhoneDrive *PhoneDescription::Drive(QChar letter)
{
    // as_const picks the const overload; without it this call would choose the present method
    // again and never end.
    return const_cast<PhoneDrive *>(std::as_const(*this).Drive(letter));
}

// Whole paths are compared without regard to case but otherwise as stored: with backslashes, and
// for a folder with the closing one. The first match wins, so a described file hides one at the
// same path from the files folder, which is appended later.
const PhoneFile *PhoneDescription::File(const QString &phonePath) const
{
    for (const PhoneFile &file : files) {
        if (file.path.compare(phonePath, Qt::CaseInsensitive) == 0)
            return &file;
    }
    return nullptr;
}
