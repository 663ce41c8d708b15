#include "exchange/backup/BackupFile.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/Phonebook.h"
#include "exchange/backup/MessagesBackupRestore.h"
#include "exchange/backup/RC6Writer.h"
#include "exchange/backup/rc6.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/store/CacheSaves.h"
#include "link/store/PhoneDataFolder.h"
#include "link/store/cabfiles.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/profiles/ProfilesPhoneService.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <system_error>

namespace Zandrel {

namespace {

// What the backup tells the user.
struct TBackupText
{
    Q_DECLARE_TR_FUNCTIONS(BackupFile)
};

bool BackupFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A file whose bytes are made already.
TBackupFileWrite MadeBackupFile(const QString &name, const QByteArray &bytes)
{
    return {name, [bytes](QIODevice &device, QString *why) { return WriteAllTo(device, bytes, why); }};
}

// A small file made at once, as taken.
bool TakeMadeNow(const QString &name, const DeviceWriter &write, TBackupFileWrites &writes, QString *error)
{
    TBackupFiles made;
    if (!made.Write(name, write, error))
        return false;
    writes.push_back(MadeBackupFile(name, made.Files().at(name)));
    return true;
}

// Entry types 1 to 5 of the calendar, or 2 alone of the to-do list, each in
// its own file, and the to-do lists in "Calendar0.dat".
void TakeCalendarFiles(TSymbianCalendar &calendar, TCalendarSet types, TBackupFileWrites &writes)
{
    for (auto &[name, write] : calendar.TakeDeviceWriters(types))
        writes.push_back({name, std::move(write)});
}

bool TakePhonebookFiles(IContactsService &contacts, TBackupFileWrites &writes, QString *error)
{
    const auto groups = [&contacts](QIODevice &device, QString *why) {
        const TCallerGroupsSaveResult saved = contacts.CallerGroupList().SaveToDevice(device);
        if (!saved && why)
            *why = saved.Error;
        return bool(saved);
    };
    if (!TakeMadeNow(QString::fromLatin1(CallerGroupsFileName), groups, writes, error))
        return false;
    // Thousands of contacts take long to compress: the phonebook does it on
    // its save worker while the event loop runs.
    QByteArray entries;
    if (!contacts.Contacts().SaveToBytes(entries, error))
        return false;
    writes.push_back(MadeBackupFile(QString::fromLatin1(PhonebookCacheFileName), entries));
    const auto labels = [&contacts](QIODevice &device, QString *why) {
        if (SaveFieldLabels(contacts.FieldLabelList(), device))
            return true;
        if (why)
            *why = device.errorString();
        return false;
    };
    return TakeMadeNow(QString::fromLatin1(DefLabelsFileName), labels, writes, error);
}

// The cipher of a protected backup, keyed by the password without its
// surrounding blanks, its vector from their upper-case form; raises
// EKeyError for a password it cannot take. The key texts are wiped once
// keyed; the cipher forgets the key when it goes.
std::unique_ptr<TRC6> KeyedBackupCipher(const QString &password)
{
    auto cipher = std::make_unique<TRC6>();
    cipher->SetCipherMode(TCipherMode::CBC);
    cipher->SetKeySize(TKeySize::Large256);
    QByteArray key = RC6PasswordBytes(password.trimmed());
    QByteArray vector = key.toUpper();
    const auto forget = qScopeGuard([&] {
        key.fill('\0');
        vector.fill('\0');
    });
    cipher->SetKey(key);
    cipher->SetIV(vector);
    return cipher;
}

// The cipher keyed on a thread of its own, none without a password: the
// first key of a session loads the cipher's module, which takes about as
// long as a section's files, so it loads while the sections are gathered
// instead of after them.
using TBackupKeying = std::future<std::unique_ptr<TRC6>>;

TBackupKeying StartKeying(const std::optional<QString> &password)
{
    if (!password)
        return std::async(std::launch::deferred, [] { return std::unique_ptr<TRC6>(); });
    return std::async(std::launch::async, [password = *password] { return KeyedBackupCipher(password); });
}

// The service holding the section's data when the phone gave them, in this
// run or an earlier one; none, with the reason, for data never read.
const TPhoneService *ServiceReadFrom(IPhone &phone, TBackupSection section, QString *error)
{
    const TPhoneService *service = BackupSectionService(phone, section);
    if (service && service->LastRead().isValid())
        return service;
    BackupFail(error, TBackupText::tr("%1 could not be backed up: it was never read from the phone, and no earlier "
                                      "read of it is kept. Please read the phone's data first.")
                          .arg(TSections::Key(section)));
    return nullptr;
}

// Every chosen section's files and "Backup.ini".
bool GatherBackupFiles(const TBackupJob &job, TBackupFiles &files, QString *error)
{
    TSections written(job.Phone);
    written.ClearAll();
    try {
        for (TBackupSection section : OfferedBackupSections) {
            if (!job.Sections->Effective(section))
                continue;
            const TPhoneService *service = ServiceReadFrom(*job.Phone, section, error);
            if (!service)
                return false;
            QString why;
            const bool saved = job.SaveSection ? job.SaveSection(section, files, &why)
                                               : SaveBackupSection(*job.Phone, section, files, &why);
            if (!saved)
                return BackupFail(error,
                                  TBackupText::tr("%1 could not be backed up: %2").arg(TSections::Key(section), why));
            written.SetFlag(section, true);
            if (!service->ReadInThisRun() && job.FromEarlierRead)
                job.FromEarlierRead(section, service->LastRead());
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
    const auto description = [&written](QIODevice &device, QString *) { return written.SaveToStream(&device); };
    if (!files.Write(QStringLiteral("Backup.ini"), description, nullptr))
        return BackupFail(error, TBackupText::tr("\"Backup.ini\" could not be written."));
    return true;
}

// A backup ready to be written: its plain form (the cabinet and its
// trailer) and, with a password, the keyed cipher that encrypts that form on
// its way to the file. A protected backup's plain form does not stay behind
// in freed memory.
struct TPackedBackup
{
    QByteArray Plain;
    std::unique_ptr<TRC6> Cipher;

    TPackedBackup() = default;
    TPackedBackup(const TPackedBackup &) = delete;
    TPackedBackup &operator=(const TPackedBackup &) = delete;
    ~TPackedBackup()
    {
        if (Cipher)
            Plain.fill('\0');
    }

    // The backup file's bytes to `destination`: the plain form as it is,
    // or encrypted piece by piece as it is written and then the encrypted
    // form's trailer, so that the cipher's work overlaps the file's way to
    // the disk instead of preceding it. It cannot overlap the packing: the
    // cabinet library writes the header, with the cabinet's total size in
    // its first block, after everything else, and in CBC every block takes
    // the one before, so no block can be encrypted before the cabinet is
    // whole.
    bool WriteTo(QIODevice &destination, QString *why) const
    {
        if (!Cipher)
            return WriteAllTo(destination, Plain, why);
        TRC6Writer encrypted(*Cipher, destination);
        const bool taken = encrypted.write(Plain) == Plain.size();
        if (!encrypted.Finish(why) || !taken)
            return false;
        return WriteAllTo(destination, QByteArray(EncryptedBackupTrailer), why);
    }
};

// The backup's files packed: the keyed cipher taken first, so that a
// password it cannot take fails before the files are compressed, then the
// cabinet and its trailer. Needs nothing but its arguments, so it runs on
// the save worker.
bool PackBackupFiles(const TBackupFiles &files, TBackupKeying &keying, TPackedBackup &packed, QString *error)
{
    try {
        packed.Cipher = keying.get();
        TCABFile cabinet;
        cabinet.SetCompressionType(typMSZIP);
        for (const auto &[name, bytes] : files.Files()) {
            TCABFileEntry &entry = cabinet.CABFileContents().Add();
            entry.Name = name;
            entry.Data = bytes;
        }
        QBuffer buffer(&packed.Plain);
        buffer.open(QIODevice::ReadWrite);
        if (!cabinet.MakeCabinet(buffer))
            return BackupFail(error, TBackupText::tr("Can not compress files"));
    } catch (const ECABFileError &failure) {
        const QString why = failure.Detail().isEmpty() ? failure.Message()
                                                       : failure.Message() + QStringLiteral(": ") + failure.Detail();
        return BackupFail(error, why);
    } catch (const Exception &failure) {
        return BackupFail(error, failure.Message());
    }
    packed.Plain += PlainBackupTrailer;
    return true;
}

// Runs `step` on the save worker and waits for it, the calling thread
// serving its event queue meanwhile: compressing, encrypting and writing a
// backup of a large phone takes far longer than one pass of the event loop
// may. The wait ends only when the step has, so the step may use what the
// caller holds.
bool RunOffTheCallingThread(const std::function<bool(QString *why)> &step, QString *error)
{
    QString why;
    if (RunCacheSave(step, &why))
        return true;
    return BackupFail(error, why);
}

// Makes the folder with every missing one above it; false with the system's
// reason.
bool MakeBackupFolder(const QString &folder, QString *why)
{
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), failure);
    if (!failure)
        return true;
    if (why)
        *why = QString::fromLocal8Bit(failure.message());
    return false;
}

} // namespace

bool TBackupFiles::Write(const QString &name, const DeviceWriter &write, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString why;
    if (!write(buffer, &why))
        return BackupFail(error, why.isEmpty() ? TBackupText::tr("\"%1\" could not be written.").arg(name) : why);
    files_[name] = std::move(bytes);
    return true;
}

void TBackupFiles::Take(TBackupFiles &&made)
{
    for (auto &[name, bytes] : made.files_)
        files_[name] = std::move(bytes);
    made.files_.clear();
}

TPhoneService *BackupSectionService(const IPhone &phone, TBackupSection section)
{
    switch (section) {
    case TBackupSection::Phonebook:
        return phone.Service<IContactsService>();
    case TBackupSection::Calendar:
        return PhoneCalendar(phone);
    case TBackupSection::ToDoList:
        return PhoneToDo(phone);
    case TBackupSection::Messages:
        return phone.Service(TPhoneServiceRole::Messages);
    case TBackupSection::Profiles:
        return phone.Service(TPhoneServiceRole::Profiles);
    default:
        return nullptr;
    }
}

bool TakeBackupSection(IPhone &phone, TBackupSection section, TBackupFileWrites &writes, QString *error)
{
    switch (section) {
    case TBackupSection::Phonebook: {
        IContactsService *contacts = phone.Service<IContactsService>();
        if (!contacts)
            return BackupFail(error, TBackupText::tr("The phone has no contacts."));
        return TakePhonebookFiles(*contacts, writes, error);
    }
    case TBackupSection::Calendar: {
        TCalendarPhoneService *calendar = PhoneCalendar(phone);
        if (!calendar)
            return BackupFail(error, TBackupText::tr("The phone has no calendar."));
        TakeCalendarFiles(*calendar, TCalendarSet{1, 2, 3, 4, 5}, writes);
        return true;
    }
    case TBackupSection::ToDoList: {
        TCalendarPhoneService *toDo = PhoneToDo(phone);
        if (!toDo)
            return BackupFail(error, TBackupText::tr("The phone has no to-do list."));
        TakeCalendarFiles(*toDo, TCalendarSet{2}, writes);
        return true;
    }
    case TBackupSection::Messages: {
        DeviceWriter lines;
        if (!TMessagesBackupRestore(&phone).TakeLines(lines, error))
            return false;
        writes.push_back({QStringLiteral("Messages.qsb"), std::move(lines)});
        return true;
    }
    case TBackupSection::Profiles: {
        TNokiaProfiles *profiles = PhoneProfiles(phone);
        if (!profiles)
            return BackupFail(error, TBackupText::tr("The phone has no profiles."));
        writes.push_back(MadeBackupFile(QStringLiteral("Profiles.dat"), profiles->SaveToBytes()));
        return true;
    }
    default:
        return BackupFail(error, TBackupText::tr("A backup does not hold this section."));
    }
}

bool MakeBackupFiles(TBackupFileWrites writes, TBackupFiles &files, QString *error)
{
    TBackupFiles made;
    const auto make = [&writes, &made](QString *why) {
        for (const TBackupFileWrite &write : writes) {
            if (!made.Write(write.Name, write.Write, why))
                return false;
        }
        // What the writers held goes with the worker's time.
        writes.clear();
        return true;
    };
    if (!RunOffTheCallingThread(make, error))
        return false;
    files.Take(std::move(made));
    return true;
}

bool SaveBackupSection(IPhone &phone, TBackupSection section, TBackupFiles &files, QString *error)
{
    TBackupFileWrites writes;
    return TakeBackupSection(phone, section, writes, error) && MakeBackupFiles(std::move(writes), files, error);
}

bool WriteBackupFile(const TBackupJob &job, QIODevice &destination, QString *error)
{
    if (!job.Phone || !job.Sections)
        return BackupFail(error, TBackupText::tr("No phone to back up."));
    TBackupKeying keying = StartKeying(job.Password);
    TBackupFiles files;
    if (!GatherBackupFiles(job, files, error))
        return false;
    // The caller waits for the worker, which writes to its device.
    const auto packAndWrite = [&](QString *why) {
        TPackedBackup packed;
        return PackBackupFiles(files, keying, packed, why) && packed.WriteTo(destination, why);
    };
    return RunOffTheCallingThread(packAndWrite, error);
}

bool CreateBackupFile(const TBackupJob &job, QString *error)
{
    const QString fileName = job.FileName.trimmed();
    if (fileName.isEmpty())
        return BackupFail(error, TBackupText::tr("No file name was given."));
    const QString folder = QFileInfo(fileName).absolutePath();
    const QString shownFolder = QDir::toNativeSeparators(folder);
    QString why;
    if (!MakeBackupFolder(folder, &why))
        return BackupFail(error, TBackupText::tr("The folder \"%1\" could not be made: %2").arg(shownFolder, why));
    if (!job.Phone || !job.Sections)
        return BackupFail(error, TBackupText::tr("No phone to back up."));
    // The whole backup is made before the older file is touched.
    TBackupKeying keying = StartKeying(job.Password);
    TBackupFiles files;
    if (!GatherBackupFiles(job, files, error))
        return false;
    // A backup holds the user's messages and contacts: readable by its owner
    // alone.
    const auto packAndSave = [&](QString *reason) {
        TPackedBackup packed;
        if (!PackBackupFiles(files, keying, packed, reason))
            return false;
        const auto write = [&packed](QIODevice &device, QString *writeWhy) { return packed.WriteTo(device, writeWhy); };
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QString saveWhy;
        if (SaveFileAtomically(fileName, write, &saveWhy, ownerOnly) == SaveResult::Saved)
            return true;
        return BackupFail(reason, TBackupText::tr("The backup could not be written to the folder \"%1\": %2")
                                      .arg(shownFolder, saveWhy));
    };
    if (!RunOffTheCallingThread(packAndSave, error))
        return false;
    if (job.History) {
        const TPhoneIdentity identity = PhoneIdentityOf(job.Phone);
        job.History->GetPhoneHistory(identity);
        if (TPhoneHistory *entry = job.History->FindByIMEI(identity.IMEI))
            entry->AddFile(fileName);
    }
    return true;
}

} // namespace Zandrel
