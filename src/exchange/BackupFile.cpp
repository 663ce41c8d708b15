/*
 * Builds a backup in stages, each feeding the next: section files in a temporary folder,
 * "Backup.ini" naming the sections saved, a cabinet in memory, an optional encryption pass, then
 * one write to the destination. CreateBackupFile wraps WriteBackupFile with the target file and
 * the history, so WriteBackupFile itself works on any writable device. Helpers report failure by
 * returning false with a reason, and library exceptions raised while sections are saved, packed or
 * encrypted are turned into the same form. The order matters: the list of saved sections must be
 * final before it is written, and written before the folder is packed.
 */
#include "exchange/BackupFile.h"

#include "contacts/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/FieldLabels.h"
#include "contacts/Phonebook.h"
#include "exchange/MessagesBackupRestore.h"
#include "exchange/rc6.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/store/cabfiles.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/profiles/ProfilesPhoneService.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>

namespace Zandrel {

namespace {

// Lets a caller store the reason and return false in one statement. A null `error` is allowed and
// drops the text.
bool BackupFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString InFolder(const QString &folder, const char *name)
{
    return QDir(folder).filePath(QString::fromLatin1(name));
}

// Entry types 1 to 5 of the calendar, or 2 alone of the to-do list, each in
// its own file, and the to-do lists in "Calendar0.dat".
bool SaveCalendarFiles(TSymbianCalendar &calendar, std::initializer_list<int> types, const QString &folder,
                       QString *error)
{
    // Stops at the first type that fails, so later types and the to-do lists are then not written.
    // Files already made stay in the folder for its owner to remove.
    for (int type : types) {
        if (!calendar.SaveToFile(TSymbianCalendar::CacheFileName(folder, type), TCalendarSet{type}, error))
            return false;
    }
    return calendar.SaveTodoLists(InFolder(folder, "Calendar0.dat"), error);
}

// Every file below the work folder, top level first as the listing gives
// it, each with its folder inside the cabinet ("" at the top, else "a\b\").
// Links and special files are admitted too, so that one the cabinet cannot
// read fails the backup rather than going missing from it.
void AddFolderToCabinet(TCABFileContents &contents, const QString &root, const QString &folder)
{
    const QDir dir(folder);
    const QDir::Filters kinds = QDir::Files | QDir::Hidden | QDir::System;
    // Files of this folder are added before any subfolder is entered, and sorting by name keeps
    // the cabinet's order the same for the same folder contents.
    for (const QFileInfo &file : dir.entryInfoList(kinds, QDir::Name)) {
        TCABFileEntry &entry = contents.Add();
        entry.Name = file.filePath();
        // At the root the relative path is ".", which must become empty. With root "/t/w" and
        // folder "/t/w/a/b" the result is "a/b", stored as "a\b\".
        QString rel = QDir(root).relativeFilePath(folder);
        entry.RelPath = rel == QLatin1String(".") ? QString() : rel.replace(QLatin1Char('/'), QLatin1Char('\\')) + QLatin1Char('\\');
    }
    // NoDotAndDotDot is essential: with "." or ".." in the listing the recursion would never end.
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        AddFolderToCabinet(contents, root, sub.filePath());
}

// The plain form as the cipher reads it, serving the event queue after
// every megabyte, so the window stays alive while a large backup is
// encrypted.
class TServingBuffer : public QBuffer
{
public:
    TServingBuffer(const QByteArray &data, std::function<void()> serve) : serve_(std::move(serve))
    {
        setData(data);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // A failed read returns a negative count, which the max turns into 0 so that it cannot
        // lower the total. With reads of 65,536 bytes the 16th brings the total to 1,048,576 and
        // triggers a call. The count then restarts at 0, so bytes beyond the megabyte are not
        // carried over.
        const qint64 read = QBuffer::readData(data, maxSize);
        sinceServed_ += std::max<qint64>(read, 0);
        if (serve_ && sinceServed_ >= ServeEvery) {
            sinceServed_ = 0;
            serve_();
        }
        return read;
    }

private:
    static constexpr qint64 ServeEvery = 1 << 20;
    std::function<void()> serve_;
    qint64 sinceServed_ = 0;
};

// The protected form: the whole plain form encrypted, then the trailer.
bool EncryptBackup(const QByteArray &plain, const QString &password, const std::function<void()> &serve,
                   QByteArray &out, QString *error)
{
    TRC6 cipher;
    cipher.SetCipherMode(TCipherMode::CBC);
    cipher.SetKeySize(TKeySize::Large256);
    QByteArray key = RC6PasswordBytes(password.trimmed());
    QByteArray vector = key.toUpper();
    // Runs on success, on failure and when an exception passes through. It is declared after the
    // cipher, key and vector, so it wipes them before they are destroyed.
    const auto forget = qScopeGuard([&] {
        cipher.Burn();
        key.fill('\0');
        vector.fill('\0');
    });
    try {
        cipher.SetKey(key);
        cipher.SetIV(vector);
        TServingBuffer input(plain, serve);
        input.open(QIODevice::ReadOnly);
        // Writes straight into the caller's array. After a failure `out` may hold part of the
        // result, so the caller must discard it when false comes back.
        QBuffer output(&out);
        output.open(QIODevice::WriteOnly);
        cipher.EncryptFile(input, output);
    } catch (const Exception &failure) {
        return BackupFail(error, failure.Message());
    }
    // Appended after the cipher has finished, so these bytes stay readable without the password.
    // The plain form's own trailer is already inside the encrypted part.
    out += EncryptedBackupTrailer;
    return true;
}

} // namespace

// The default way to save a section, used when the job brings no saver of its own. A service the
// phone lacks is a failure with its own reason, not an empty section.
bool SaveBackupSection(IPhone &phone, TBackupSection section, const QString &folder, QString *error)
{
    switch (section) {
    case TBackupSection::Phonebook: {
        IContactsService *contacts = phone.Service<IContactsService>();
        if (!contacts)
            return BackupFail(error, QStringLiteral("The phone has no contacts."));
        // The result object tests false on failure and carries its own reason, unlike the calls
        // below, which fill `error` or return a bare bool.
        if (const TCallerGroupsSaveResult groups =
                contacts->CallerGroupList().SaveToFile(InFolder(folder, "CallerGroups.dat"));
            !groups)
            return BackupFail(error, groups.Error);
        if (!contacts->Contacts().SaveToFile(InFolder(folder, "PB.dat"), error))
            return false;
        if (!SaveFieldLabels(contacts->FieldLabelList(), InFolder(folder, "DefLabels.dat")))
            return BackupFail(error, QStringLiteral("The field labels could not be written."));
        return true;
    }
    case TBackupSection::Calendar: {
        TCalendarPhoneService *calendar = PhoneCalendar(phone);
        if (!calendar)
            return BackupFail(error, QStringLiteral("The phone has no calendar."));
        return SaveCalendarFiles(*calendar, {1, 2, 3, 4, 5}, folder, error);
    }
    case TBackupSection::ToDoList: {
        TCalendarPhoneService *toDo = PhoneToDo(phone);
        if (!toDo)
            return BackupFail(error, QStringLiteral("The phone has no to-do list."));
        return SaveCalendarFiles(*toDo, {2}, folder, error);
    }
    case TBackupSection::Messages:
        return WriteMessagesBackup(&phone, InFolder(folder, "Messages.qsb"), error);
    case TBackupSection::Profiles: {
        TNokiaProfiles *profiles = PhoneProfiles(phone);
        if (!profiles)
            return BackupFail(error, QStringLiteral("The phone has no profiles."));
        return profiles->SaveToFile(InFolder(folder, "Profiles.dat"), error);
    }
    // Refusing an unknown section keeps it from being flagged as saved in "Backup.ini".
    default:
        return BackupFail(error, QStringLiteral("A backup does not hold this section."));
    }
}

bool WriteBackupFile(const TBackupJob &job, QIODevice &destination, QString *error)
{
    if (!job.Phone || !job.Sections)
        return BackupFail(error, QStringLiteral("No phone to back up."));
    // A folder of our own, never a guessable one a planted link could turn
    // into a recursive delete elsewhere.
    QTemporaryDir work;
    if (!work.isValid())
        return BackupFail(error, QStringLiteral("Error creating temporary directory %1")
                                     .arg(QDir::toNativeSeparators(work.path())));
    const QString folder = work.path();

    // Starts with no flags and gains one per section really saved, so it can differ from the
    // user's choice in job.Sections.
    TSections written(job.Phone);
    written.ClearAll();
    try {
        for (TBackupSection section : OfferedBackupSections) {
            if (!job.Sections->Effective(section))
                continue;
            QString why;
            // Both routes get the same folder and fill `why`, which is then prefixed with the
            // section's key.
            const bool saved = job.SaveSection ? job.SaveSection(section, folder, &why)
                                               : SaveBackupSection(*job.Phone, section, folder, &why);
            if (!saved)
                return BackupFail(error, QStringLiteral("%1 could not be backed up: %2")
                                             .arg(TSections::Key(section), why));
            // The flag is set only once the files exist. The callbacks run inside the try block,
            // so a standard exception they throw also ends the backup with a reason.
            written.SetFlag(section, true);
            if (job.SectionDone)
                job.SectionDone(section);
            if (job.ServeEvents)
                job.ServeEvents();
        }
    } catch (const std::exception &) {
        const QString why = CurrentExceptionMessage();
        CallLogger.Log(QStringLiteral("Backup: a section's files failed: ") + why);
        return BackupFail(error, why);
    }
    // Must come after the loop, when the flags are final, and before the packing, which takes
    // whatever the folder holds.
    if (!written.SaveToFile(InFolder(folder, "Backup.ini")))
        return BackupFail(error, QStringLiteral("\"Backup.ini\" could not be written."));

    QByteArray plain;
    try {
        TCABFile cabinet;
        cabinet.SetCompressionType(typMSZIP);
        AddFolderToCabinet(cabinet.CABFileContents(), folder, folder);
        // The buffer lives only inside this block, so it no longer refers to `plain` when the
        // trailer is appended below.
        QBuffer buffer(&plain);
        buffer.open(QIODevice::ReadWrite);
        // The cabinet can fail in two ways, by returning false or by throwing ECABFileError, and
        // both end as a false return here.
        if (!cabinet.MakeCabinet(buffer))
            return BackupFail(error, QStringLiteral("Can not compress files"));
    } catch (const ECABFileError &failure) {
        const QString why = failure.Detail().isEmpty() ? failure.Message()
                                                       : failure.Message() + QStringLiteral(": ") + failure.Detail();
        return BackupFail(error, why);
    }
    plain += PlainBackupTrailer;

    QByteArray out;
    // The presence of a password decides, not its content: an empty but present string still takes
    // the encrypting branch.
    if (job.Password) {
        if (!EncryptBackup(plain, *job.Password, job.ServeEvents, out, error))
            return false;
    } else {
        out = std::move(plain);
    }
    // A short write counts as a failure too, not just the -1 of a device error.
    if (destination.write(out) != out.size())
        return BackupFail(error, destination.errorString());
    return true;
}

bool CreateBackupFile(const TBackupJob &job, QString *error)
{
    const QString fileName = job.FileName.trimmed();
    if (fileName.isEmpty())
        return BackupFail(error, QStringLiteral("No file name was given."));
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        return BackupFail(error, QStringLiteral("The folder \"%1\" could not be made.")
                                     .arg(QDir::toNativeSeparators(folder)));
    // QSaveFile collects the data in a temporary file and replaces the target only on commit, so
    // an existing backup survives until then.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return BackupFail(error, file.errorString());
    if (!WriteBackupFile(job, file, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return BackupFail(error, file.errorString());
    // Reached only after the commit, so a failed backup is not recorded. The phone is known to be
    // non-null, as WriteBackupFile has checked it. GetPhoneHistory must come first, since it
    // creates the entry that FindByIMEI looks up. Repeating a backup under the same name keeps the
    // item's first time.
    if (job.History) {
        const TPhoneIdentity identity = PhoneIdentityOf(job.Phone);
        job.History->GetPhoneHistory(identity);
        if (TPhoneHistory *entry = job.History->FindByIMEI(identity.IMEI))
            entry->AddFile(fileName);
    }
    return true;
}

} // namespace Zandrel
