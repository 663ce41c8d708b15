/*
 * Looks up, reads, replaces and deletes contact pictures held in a database and a folder on the
 * device. LoadIndex walks the records once and pairs each photo record with its contact; the other
 * calls find their record through that index, so it has to be loaded first. They then position on
 * the record by its object identifier, and PhotoFileName turns that identifier into the picture's
 * path. CheckFolder supplies the folder those paths begin with, so it must run before a picture is
 * copied or deleted. Pictures pass through a temporary local folder that lasts for one call.
 */
#include "winmobile/WinCEPhotoContacts.h"

#include "winmobile/llWMRemote.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr std::uint16_t PhotoContactId = 1;
constexpr std::uint16_t PhotoKeptId = 6;
constexpr std::uint16_t PhotoFileNameId = 8;
constexpr std::uint32_t FolderPathLength = 1024;
constexpr int PhotoJpegQuality = 100;

// The pointer looks into the string's own buffer: it holds only while that string lives unchanged.
// A temporary passed here lasts to the end of the full call expression, which is enough for the
// device calls below.
const char16_t *PhotoText(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

// The extension of a device file name for the local work file, when it is
// a plain one; a name from the device never shapes a local path otherwise.
QString WorkFileExtension(const QString &deviceName)
{
    // Only the part after the last backslash counts, so a dot in a folder name is not taken for an
    // extension. "\Pics.old\a.b.PNG" gives "a.b.PNG" and then ".PNG"; "\Pics.old\photo" has no dot
    // left and gives ".jpg".
    const QString name = deviceName.mid(deviceName.lastIndexOf(u'\\') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    static const QRegularExpression plain(QStringLiteral("^\\.[A-Za-z0-9]{1,8}$"));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    return plain.match(extension).hasMatch() ? extension : QStringLiteral(".jpg");
}

bool KeyExists(const char16_t *path)
{
    RapiHandle key = 0;
    // Any failure to open the key counts as absent, whatever its cause.
    if (WMRemote::CeRegOpenKeyEx(RapiCurrentUser, path, 0, 0, &key) != RapiSuccess)
        return false;
    WMRemote::CeRegCloseKey(key);
    return true;
}

} // namespace

TWinCEPhotoContacts::TWinCEPhotoContacts()
{
    DatabaseName = QStringLiteral("IA_Photo_Contacts");
    VolumeName = QString::fromUtf16(WinCEDefaultVolume);
}

QString TWinCEPhotoContacts::PhotoFileName(std::uint32_t photoOid) const
{
    // Eight upper-case hexadecimal digits, padded with zeros: identifier 6699 is 0x1A2B and gives
    // "00001A2B.CNT".
    return Folder + QStringLiteral("\\IA Caller ID Photos\\")
           + QStringLiteral("%1").arg(photoOid, 8, 16, QLatin1Char('0')).toUpper() + QStringLiteral(".CNT");
}

bool TWinCEPhotoContacts::IsInstalled()
{
    // One unchecked state is enough to run both checks again. Absent is kept like Present, so an
    // application installed later is not noticed by this object.
    if (FolderState == NotChecked || RegistryState == NotChecked) {
        FolderState = CheckFolder();
        RegistryState = CheckRegistry();
    }
    return FolderState == Present && RegistryState == Present;
}

std::uint8_t TWinCEPhotoContacts::CheckFolder()
{
    char16_t path[FolderPathLength] = {};
    WMRemote::CeGetSpecialFolderPath(RapiFolderPersonal, FolderPathLength, path);
    // The last character is forced to zero, so the conversion below stops inside the buffer
    // whatever the call wrote.
    path[FolderPathLength - 1] = 0;
    Folder = QString::fromUtf16(path);
    if (Folder.isEmpty())
        Folder = QStringLiteral("\\Storage\\My Documents");
    // The names added later start with a backslash of their own.
    if (Folder.endsWith(u'\\'))
        Folder.chop(1);
    const QString marker = Folder + QStringLiteral("\\IA Caller ID Photos\\CONTACTS.DEF");
    const RapiHandle file = WMRemote::CeCreateFile(PhotoText(marker), RapiGenericRead, 1, nullptr, RapiOpenExisting,
                                                   0x80, 0);
    if (file == 0 || file == RapiInvalidHandle)
        return Absent;
    WMRemote::CeCloseHandle(file);
    return Present;
}

std::uint8_t TWinCEPhotoContacts::CheckRegistry()
{
    const bool contacts = KeyExists(u"Software\\IA Style\\IA_P_Contacts");
    const bool callerId = KeyExists(u"Software\\IA Style\\IA Caller ID for Smartphone");
    return contacts && callerId ? Present : Absent;
}

void TWinCEPhotoContacts::LoadIndex()
{
    Index.clear();
    for (std::uint32_t position = 0; position < RecordCount; ++position) {
        CurrentIndex = position;
        // A record that cannot be read is left out, and its contact then counts as having no
        // picture.
        if (!ReadRecord())
            continue;
        Index.append({CurrentOid, PropertyBuffer.GetUnsigned(PropertyBuffer.IndexOf(PhotoContactId))});
    }
}

const TWinCEPhotoContacts::TIndexEntry *TWinCEPhotoContacts::FindContact(std::uint32_t contactOid) const
{
    // The first match wins if a contact is listed twice. The pointer returned looks into Index and
    // is invalid once the list changes.
    const auto pair = std::find_if(Index.cbegin(), Index.cend(),
                                   [&](const TIndexEntry &e) { return e.ContactOid == contactOid; });
    return pair == Index.cend() ? nullptr : &*pair;
}

bool TWinCEPhotoContacts::ReadPhotoRecord(std::uint32_t photoOid)
{
    const std::int32_t position = FindByOid(photoOid);
    if (position < 0)
        return false;
    CurrentIndex = std::uint32_t(position);
    return ReadRecord();
}

bool TWinCEPhotoContacts::ReadPhoto(TBitmap &picture, std::uint32_t contactOid, bool useNamedFile)
{
    const TIndexEntry *pair = FindContact(contactOid);
    if (!pair)
        return false;
    if (!ReadPhotoRecord(pair->PhotoOid)) {
        picture = TBitmap();
        return false;
    }
    const QString fileName = PropertyBuffer.GetText(PropertyBuffer.IndexOf(PhotoFileNameId));
    // The work file is ours alone and goes with its folder.
    const QTemporaryDir work;
    const QString localName = work.filePath(QStringLiteral("temp_img") + WorkFileExtension(fileName));
    bool copied = work.isValid() && useNamedFile && CopyFromDevice(fileName, localName) == 0;
    if (work.isValid() && !copied)
        copied = CopyFromDevice(PhotoFileName(CurrentOid), localName) == 0;
    // Declared after `work`, so it is closed before the temporary folder is removed.
    QFile local(localName);
    TBitmap loaded;
    if (!copied || !local.open(QIODevice::ReadOnly) || !LoadBitmapFromData(local.readAll(), &loaded)) {
        picture = TBitmap();
        return false;
    }
    picture = loaded;
    return true;
}

bool TWinCEPhotoContacts::WritePhoto(const TBitmap *picture, std::uint32_t contactOid)
{
    const TIndexEntry *pair = FindContact(contactOid);
    if (!pair)
        return false;
    if (!picture || picture->isNull())
        return DeletePhoto(contactOid);
    if (!ReadPhotoRecord(pair->PhotoOid))
        return false;
    const int kept = PropertyBuffer.IndexOf(PhotoKeptId);
    // Read before Clear, because the new record is built in the same buffer. A record without this
    // property gets a single space.
    const QString keptText = kept >= 0 ? PropertyBuffer.GetText(kept) : QStringLiteral(" ");
    Clear();
    PropertyBuffer.AddUnsigned(PhotoContactId, contactOid);
    PropertyBuffer.AddText(PhotoFileNameId, QStringLiteral(" "));
    PropertyBuffer.AddText(PhotoKeptId, keptText);
    // The record goes first, since CurrentOid names the picture's file. A failure after this point
    // returns false with the record already written.
    if (!WriteRecord() || CurrentOid == 0)
        return false;
    const QByteArray jpeg = SaveBitmapToData(picture, PhotoJpegQuality);
    const QTemporaryDir work;
    const QString localName = work.filePath(QStringLiteral("temp_img.jpg"));
    const auto write = [&jpeg](QIODevice &device, QString *reason) { return Zandrel::WriteAllTo(device, jpeg, reason); };
    if (jpeg.isEmpty() || !work.isValid()
        || Zandrel::SaveFileAtomically(localName, write) != Zandrel::SaveResult::Saved)
        return false;
    return CopyToDevice(localName, PhotoFileName(CurrentOid), false) == 0;
}

bool TWinCEPhotoContacts::DeletePhoto(std::uint32_t contactOid)
{
    const TIndexEntry *pair = FindContact(contactOid);
    if (RecordCount == 0 || !pair)
        return true;
    CurrentOid = pair->PhotoOid;
    const std::int32_t position = FindByOid(CurrentOid);
    if (position < 0)
        return false;
    CurrentIndex = std::uint32_t(position);
    // The file may be gone already; the record is what links the picture.
    WMRemote::CeDeleteFile(PhotoText(PhotoFileName(CurrentOid)));
    if (!DeleteRecord())
        return false;
    // The distance from the start of the list is the position: 2 for the third entry. The entry
    // goes only after the device record has, so HasPhoto stays true when the deletion fails.
    Index.removeAt(pair - Index.constData());
    return true;
}
