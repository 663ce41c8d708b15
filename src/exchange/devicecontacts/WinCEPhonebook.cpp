// The mobile-device phone's contacts service.

#include "exchange/devicecontacts/WinCEPhonebook.h"

#include "contacts/ContactsOperations.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/SpeedDialBindings.h"
#include "exchange/devicecontacts/WinCEContactCopies.h"
#include "exchange/devicecontacts/WinCEContactTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/AtomicFile.h"
#include "winmobile/WinCEFileCopy.h"
#include "winmobile/WinCEPhone.h"
#include "winmobile/WinCEPhotoContacts.h"
#include "winmobile/WinCESpeedDials.h"
#include "winmobile/llWMAgent.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <optional>

const QString TWinCEPhonebook::DevicePictureIn = QStringLiteral("\\Temp\\wmcntimg.bmp");
const QString TWinCEPhonebook::DevicePictureOut = QStringLiteral("\\Temp\\wmcntimg.jpg");
const QString TWinCEPhonebook::DeviceSpeedDials = QStringLiteral("\\Temp\\cespd.dat");

namespace {

std::unique_ptr<TPhoneService> MakeWinCEPhonebook(IPhone &owner, const TWinCEDevice &device)
{
    return std::make_unique<TWinCEPhonebook>(owner, device);
}

// The volumes a device keeps its contacts on, the likeliest first.
const char16_t *const ContactVolumes[] = {u"\\Storage\\mxip_initdb.vol", u"\\IPSM\\mxip_initdb.vol",
                                          u"\\Storage\\pim.vol", u"\\IPSM\\pim.vol"};

// Ends a transfer's device work on every way out: the readers it opened are
// closed and its connection ended.
class TDeviceWork
{
public:
    explicit TDeviceWork(TRAPIConnection *connection) : connection_(connection) {}
    ~TDeviceWork()
    {
        for (TWinCEReader *reader : readers_)
            reader->Close();
        if (connection_)
            connection_->Disconnect();
    }
    TDeviceWork(const TDeviceWork &) = delete;
    TDeviceWork &operator=(const TDeviceWork &) = delete;

    void Opened(TWinCEReader &reader) { readers_.append(&reader); }

private:
    TRAPIConnection *connection_;
    QList<TWinCEReader *> readers_;
};

bool DeleteDeviceFile(const QString &path)
{
    return WMRemote::CeDeleteFile(reinterpret_cast<const char16_t *>(path.utf16())) != 0;
}

// A private folder for the files of one transfer; removed with it.
std::optional<QTemporaryDir> MakeTransferFolder()
{
    std::optional<QTemporaryDir> folder;
    folder.emplace(QDir::tempPath() + QStringLiteral("/zandrel-wince-XXXXXX"));
    if (!folder->isValid()) {
        CallLogger.Log(QStringLiteral("TWinCEPhonebook: no work folder: ") + folder->errorString());
        folder.reset();
    }
    return folder;
}

} // namespace

TWinCEPhonebook::TWinCEPhonebook(IPhone &owner, const TWinCEDevice &device)
    : device_(device), photoReader_(std::make_unique<TWinCEPhotoContacts>()),
      speedDialReader_(std::make_unique<TWinCESpeedDials>())
{
    SetOwner(&owner, nullptr);
    SetModelNumber(owner.GetModelNumber());
}

TWinCEPhonebook::~TWinCEPhonebook() = default;

void TWinCEPhonebook::AttachTransport(TBasicReader *, qint32)
{
}

// ---- reading ----------------------------------------------------------------------

qint32 TWinCEPhonebook::ReadFromPhone(quint8 memory, bool, const TPhoneCallbacks &callbacks)
{
    std::optional<TWinCEDeviceBusy> busy;
    if (device_.BasicInfo)
        busy.emplace(*device_.BasicInfo);
    if (!device_.ContactsReader || accessMode_ == TWinCEAccessMode::Undetermined) {
        qint32 result = pbOpenDatabaseError;
        CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpRead), result);
        return result;
    }
    SetSaved(false);
    // What the last read kept beside is told of that read only.
    ContactsReport = TCopiesReport();
    SpeedDialsReport = TCopiesReport();
    const bool direct = accessMode_ == TWinCEAccessMode::Direct;
    // The device's copies take the place of the contacts' fields the speed
    // dials name: bound again afterwards, by contact and number, marks
    // as they were, however the read ends.
    const TSpeedDialBindings speedDials(*this);
    qint32 result = direct ? ReadAllDirect(memory, callbacks) : ReadAllViaAgent(memory, callbacks);
    speedDials.Restore(*this);
    if (result >= 0)
        result = direct ? ReadSpeedDials() : ReadSpeedDialsViaAgent();
    if (result < 0)
        return -result;
    WasRead = true;
    MarkRead();
    return 0;
}

bool TWinCEPhonebook::SelectContactsVolume()
{
    TRAPIConnection *connection = device_.Connection;
    TWinCEContacts *reader = device_.ContactsReader;
    if (!connection || !reader)
        return false;
    // Ended here rather than left to the caller: the caller starts its own,
    // and a second start on the same thread would outlive the transfer.
    TDeviceWork work(connection);
    if (!connection->Connect())
        return false;
    reader->VolumeName = QString::fromUtf16(WinCEObjectStore);
    for (const char16_t *volume : ContactVolumes) {
        reader->Close();
        reader->VolumeName = QString::fromUtf16(volume);
        if (reader->Open()) {
            reader->Close();
            return true;
        }
    }
    reader->Close();
    reader->VolumeName = QString::fromUtf16(WinCEObjectStore);
    return true;
}

void TWinCEPhonebook::ReportReadProgress(quint32 count, quint32 index, qint32 added, quint8 memory,
                                         const TPhoneCallbacks &callbacks, bool &stopped)
{
    bool cancel = false;
    CallHandler(callbacks.OnProgress, OwnerPhone(), int(memory), int(pbOpRead), qint32(count), qint32(index + 1),
                added, cancel);
    stopped = cancel;
}

bool TWinCEPhonebook::DeviceStillThere() const
{
    return device_.Connection && device_.Connection->IsAvailable();
}

bool TWinCEPhonebook::StartTransfer(TRAPIConnection &connection, int operation, quint8 memory,
                                    const TPhoneCallbacks &callbacks)
{
    bool continueOn = connection.Connect();
    CallHandler(callbacks.OnStart, OwnerPhone(), int(memory), operation, continueOn);
    return continueOn;
}

std::optional<qint32> TWinCEPhonebook::TransferDirect(
    int operation, quint8 memory, const TPhoneCallbacks &callbacks,
    const std::function<std::optional<qint32>(TWinCEContacts &contacts)> &transfer)
{
    SelectContactsVolume();
    TWinCEContacts &contacts = *device_.ContactsReader;
    photoReader_->VolumeName = contacts.VolumeName;
    TRAPIConnection *connection = device_.Connection;
    if (!connection)
        return std::nullopt;
    TDeviceWork work(connection);
    if (!StartTransfer(*connection, operation, memory, callbacks))
        return std::nullopt;
    work.Opened(contacts);
    work.Opened(*photoReader_);
    // A database that did not open holds nothing the transfer could tell:
    // read as empty, it would let every contact go.
    if (!contacts.Open())
        return DeviceStillThere() ? std::optional<qint32>(pbOpenDatabaseError) : std::nullopt;
    if (photoReader_->Open())
        photoReader_->LoadIndex();
    return transfer(contacts);
}

std::optional<qint32> TWinCEPhonebook::TransferViaAgent(
    int operation, quint8 memory, const TPhoneCallbacks &callbacks,
    const std::function<std::optional<qint32>(const QString &workFolder)> &transfer)
{
    TRAPIConnection *connection = device_.Agent ? device_.Agent->Connection : nullptr;
    if (!connection)
        return std::nullopt;
    TDeviceWork work(connection);
    if (!StartTransfer(*connection, operation, memory, callbacks))
        return std::nullopt;
    std::optional<QTemporaryDir> folder = MakeTransferFolder();
    return transfer(folder ? folder->path() : QString());
}

qint32 TWinCEPhonebook::TransferSpeedDials(const std::function<qint32(TWinCESpeedDials &reader)> &transfer)
{
    TRAPIConnection *connection = device_.Connection;
    if (!connection)
        return -1;
    TDeviceWork work(connection);
    if (!connection->Connect())
        return -1;
    TWinCESpeedDials &reader = *speedDialReader_;
    reader.VolumeName = device_.ContactsReader->VolumeName;
    work.Opened(reader);
    if (reader.Open())
        reader.LoadIndex();
    return transfer(reader);
}

qint32 TWinCEPhonebook::ReadAllDirect(quint8 memory, const TPhoneCallbacks &callbacks)
{
    // A device not reached reads nothing and says nothing here: the speed
    // dials' read that follows fails and ends the read.
    qint32 result = TransferDirect(int(pbOpRead), memory, callbacks, [&](TWinCEContacts &contacts) {
                        return MergeDeviceContacts(contacts.RecordCount,
                                                   [this](quint32 index) { return ReadContactDirect(index); },
                                                   memory, callbacks);
                    }).value_or(0);
    // The device is there but its contacts database did not open.
    if (result == pbOpenDatabaseError)
        CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpRead), result);
    return result;
}

std::unique_ptr<TSymbianPhonebookEntry> TWinCEPhonebook::ReadContactDirect(quint32 index)
{
    std::optional<TWinCEContact> contact = device_.ContactsReader->ReadContact(index);
    if (!contact)
        return nullptr;
    std::unique_ptr<TSymbianPhonebookEntry> entry = EntryFromWinCEContact(*contact);
    if (photoReader_->IsInstalled() && photoReader_->HasPhoto(std::uint32_t(contact->ID))) {
        TBitmap picture;
        if (photoReader_->ReadPhoto(picture, std::uint32_t(contact->ID), true) && !picture.isNull())
            entry->SetPicture(&picture);
        else
            MarkPictureUnread(*entry);
    }
    return entry;
}

std::unique_ptr<TSymbianPhonebookEntry> TWinCEPhonebook::ReadContactByIdDirect(TWinCEContacts &contacts, qint32 id)
{
    const std::int32_t index = id > 0 ? contacts.FindByOid(std::uint32_t(id)) : -1;
    if (index < 0)
        return nullptr;
    std::unique_ptr<TSymbianPhonebookEntry> entry = ReadContactDirect(quint32(index));
    return entry && entry->ID() == id ? std::move(entry) : nullptr;
}

TRAPIConnection *TWinCEPhonebook::ConnectAgent()
{
    TRAPIConnection *connection = device_.Agent ? device_.Agent->Connection : nullptr;
    if (!connection)
        return nullptr;
    if (!connection->Connect()) {
        connection->Disconnect();
        return nullptr;
    }
    return connection;
}

qint32 TWinCEPhonebook::ReadAllViaAgent(quint8 memory, const TPhoneCallbacks &callbacks)
{
    return TransferViaAgent(int(pbOpRead), memory, callbacks, [&](const QString &workFolder) {
               // Without the count nothing is known of the device's contacts:
               // taken as none, it would let every contact go.
               const std::optional<quint32> count = LibraryContactCount();
               if (!count) {
                   qint32 result = DeviceStillThere() ? pbReadContactsListError : pbReadContactError;
                   CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpRead), result);
                   return result;
               }
               return MergeDeviceContacts(
                   *count, [&](quint32 index) { return ReadContactViaAgent(index + 1, workFolder); }, memory,
                   callbacks);
           })
        .value_or(0);
}

std::optional<quint32> TWinCEPhonebook::LibraryContactCount()
{
    CEItemRequest request;
    request.ItemKind = CEItemRequest::Contacts;
    const std::optional<QByteArray> answer = device_.Agent->Invoke(
        request.ToBytes(), CERecordKind::ItemRequest, QStringLiteral("fGetItemsCount"), CERecordKind::ItemRequest);
    if (!answer)
        return std::nullopt;
    return CEItemRequest::FromBytes(*answer).ItemNumber;
}

std::unique_ptr<TSymbianPhonebookEntry> TWinCEPhonebook::ReadContactViaAgent(quint32 number,
                                                                             const QString &workFolder)
{
    return ReadLibraryContact(CEItemRequest{CEItemRequest::Contacts, number, 0}, workFolder);
}

std::unique_ptr<TSymbianPhonebookEntry> TWinCEPhonebook::ReadLibraryContact(const CEItemRequest &asked,
                                                                            const QString &workFolder)
{
    TWinCEAgent &agent = *device_.Agent;
    CEItemRequest request = asked;
    const CEContactData data = agent.fGetContactData(request);
    if (data.Contact == 0 || (asked.ObjectId != 0 && std::uint32_t(data.Contact) != asked.ObjectId))
        return nullptr;
    request.ObjectId = std::uint32_t(data.Contact);
    std::unique_ptr<TSymbianPhonebookEntry> entry = EntryFromLibraryContact(data, agent.fGetContactStrings(request));

    if (workFolder.isEmpty())
        return entry;
    const QString local = workFolder + QStringLiteral("/wmcntimg.bmp");
    QFile::remove(local);
    DeleteDeviceFile(DevicePictureIn);
    const CEItemRequest answer =
        agent.fGetContactPicture(CEPictureRequest{DevicePictureIn, false, std::uint32_t(data.Contact)});
    // The library tells whether the contact has a picture; no answer from
    // a device that went says nothing of it.
    const bool hasPicture = answer.ItemNumber > 0;
    bool pictureRead = false;
    if (hasPicture && agent.CopyFileFromDevice(DevicePictureIn, local) == WinCEFiles::Copied) {
        QFile file(local);
        TBitmap picture;
        if (file.open(QIODevice::ReadOnly) && LoadBitmapFromData(file.readAll(), &picture)) {
            entry->SetPicture(&picture);
            pictureRead = true;
        }
        file.close();
        QFile::remove(local);
    }
    if ((hasPicture && !pictureRead) || (!hasPicture && !DeviceStillThere()))
        MarkPictureUnread(*entry);
    return entry;
}

TSpeedDialValue TWinCEPhonebook::DeviceSpeedDial(TWinCESpeedDials &reader, int key) const
{
    std::uint32_t contactOid = 0;
    std::uint16_t propertyId = 0;
    QString dialled;
    if (!reader.GetSpeedDial(std::uint8_t(key), contactOid, propertyId, &dialled) || contactOid == 0)
        return {};
    // The table names the contact and the property of its number; the
    // number is the one the computer's copy of that contact holds in that
    // slot (each field knows the slot the device keeps it in). A slot the
    // contact no longer fills (its number was taken out) still dials the
    // number the record holds: the position is the one agreed on until a
    // write clears it. A contact the device no longer holds (the read lists
    // every one) dials nothing: its record there is left over.
    if (!SpeedDialFieldOfProperty(propertyId))
        dialled.clear();
    for (int i = 0; i < Count(); ++i) {
        const TSymbianPhonebookEntry *entry = GetEntry(i);
        if (entry->PhoneStorage() != 0 || entry->ID() != qint32(contactOid))
            continue;
        const TSymbianPhoneNumberList &fields = entry->Fields();
        for (int f = 0; !dialled.isEmpty() && f < fields.Count(); ++f) {
            if (fields.GetField(f)->ID() == qint32(propertyId))
                return {entry->ID(), fields.GetField(f)->GetValueText()};
        }
        return {entry->ID(), dialled};
    }
    return {};
}

std::optional<TSpeedDialTable> TWinCEPhonebook::LibrarySpeedDials()
{
    std::optional<QTemporaryDir> folder = MakeTransferFolder();
    if (!folder)
        return std::nullopt;
    TWinCEAgent &agent = *device_.Agent;
    DeleteDeviceFile(DeviceSpeedDials);
    agent.fGetSpeedDial(CEPictureRequest{DeviceSpeedDials, false, 0});
    const QString local = folder->filePath(QStringLiteral("cespd.dat"));
    if (agent.CopyFileFromDevice(DeviceSpeedDials, local) != WinCEFiles::Copied)
        return std::nullopt;
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    TSpeedDialTable table;
    const qsizetype size = CERecordSize(CERecordKind::SpeedDialRecord);
    for (qsizetype at = 0; size > 0 && bytes.size() - at >= size; at += size) {
        const CESpeedDialRecord record = CESpeedDialRecord::FromBytes(bytes.mid(at, size));
        if (record.Number.isEmpty() || record.Position < FirstDeviceSpeedDial || record.Position > SpeedDialCount)
            continue;
        // The library names the number alone: its contact is the phone
        // contact here that holds it. A number no such contact holds binds
        // nothing here, yet is the device's value all the same.
        TSpeedDialValue &value = table[size_t(record.Position - 1)];
        value.Number = record.Number;
        for (int i = 0; value.Contact == 0 && i < Count(); ++i) {
            const TSymbianPhonebookEntry *entry = GetEntry(i);
            if (entry->PhoneStorage() == 0 && entry->Fields().FindValue(record.Number))
                value.Contact = entry->ID();
        }
    }
    return table;
}

qint32 TWinCEPhonebook::ReadSpeedDials()
{
    return TransferSpeedDials([this](TWinCESpeedDials &reader) {
        // A table that does not open says nothing of the device's
        // positions: they stay as they are, marks and all.
        if (!reader.IsOpen()) {
            CallLogger.Log(QStringLiteral("TWinCEPhonebook: the speed dials could not be read"));
            return 0;
        }
        TSpeedDialTable device;
        for (int key = FirstDeviceSpeedDial; key <= SpeedDialCount; ++key)
            device[size_t(key - 1)] = DeviceSpeedDial(reader, key);
        SpeedDialsReport = SpeedDialAgreement.SettleRead(*this, device, FirstDeviceSpeedDial);
        return 0;
    });
}

qint32 TWinCEPhonebook::ReadSpeedDialsViaAgent()
{
    TRAPIConnection *connection = ConnectAgent();
    if (!connection)
        return -1;
    TDeviceWork work(connection);
    const std::optional<TSpeedDialTable> device = LibrarySpeedDials();
    if (!device) {
        CallLogger.Log(QStringLiteral("TWinCEPhonebook: the library's speed dials could not be read"));
        return 0;
    }
    SpeedDialsReport = SpeedDialAgreement.SettleRead(*this, *device, FirstDeviceSpeedDial);
    return 0;
}

// ---- writing ----------------------------------------------------------------------

qint32 TWinCEPhonebook::WriteToPhone(bool changedOnly, quint8 memory, bool, const TPhoneCallbacks &callbacks)
{
    std::optional<TWinCEDeviceBusy> busy;
    if (device_.BasicInfo)
        busy.emplace(*device_.BasicInfo);
    qint32 result = pbOpenDatabaseError;
    // What the last write settled is told of that write only.
    ContactsWriteReport = TCopiesReport();
    SpeedDialsReport = TCopiesReport();
    SpeedDialsLeftOut.clear();
    if (!device_.ContactsReader) {
        CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpWrite), result);
        return result;
    }
    if (accessMode_ == TWinCEAccessMode::Direct)
        result = WriteAllDirect(changedOnly, memory, callbacks);
    else if (accessMode_ == TWinCEAccessMode::Library)
        result = WriteAllViaAgent(changedOnly, memory, callbacks);
    // A speed dial that fails leaves its mark for the next write; the
    // contacts' result stands. They go before the result is told, which
    // names the positions changed on both sides.
    if (accessMode_ == TWinCEAccessMode::Direct)
        WriteSpeedDials();
    else if (accessMode_ == TWinCEAccessMode::Library)
        WriteSpeedDialsViaAgent();
    CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpWrite), result);
    return result;
}

qint32 TWinCEPhonebook::WriteAllDirect(bool changedOnly, quint8 memory, const TPhoneCallbacks &callbacks)
{
    return TransferDirect(int(pbOpWrite), memory, callbacks, [&](TWinCEContacts &contacts) -> std::optional<qint32> {
               const TReadById readById = [&](qint32 id) { return ReadContactByIdDirect(contacts, id); };
               const std::optional<qint32> written = SendContacts(
                   changedOnly, readById,
                   [&](TSymbianPhonebookEntry &entry) {
                       quint32 index = contacts.RecordCount;
                       if (entry.ID() > 0) {
                           const std::int32_t found = contacts.FindByOid(std::uint32_t(entry.ID()));
                           if (found >= 0)
                               index = quint32(found);
                       }
                       return WriteContactDirect(entry, index);
                   },
                   memory, callbacks);
               if (!written || *written < 0)
                   return written;
               const std::optional<qint32> deleted = DeleteOnDevice(contacts, readById);
               if (!deleted)
                   return qint32(pbSaveContactError);
               return *written + *deleted;
           })
        .value_or(qint32(pbNotReached));
}

bool TWinCEPhonebook::WriteContactDirect(TSymbianPhonebookEntry &entry, quint32 index)
{
    TWinCEContact contact = WinCEContactFromEntry(entry);
    TWinCEContacts &reader = *device_.ContactsReader;
    if (!reader.WriteContact(index, contact) || contact.ID <= 0)
        return false;
    if (contact.ID != entry.ID())
        entry.SetID(contact.ID);
    BindFieldsToSlots(entry, *EntryFromWinCEContact(ContactFromRecord(reader.Record)));
    if (photoReader_->IsInstalled())
        photoReader_->WritePhoto(entry.GetPicture(), std::uint32_t(contact.ID));
    return true;
}

qint32 TWinCEPhonebook::WriteAllViaAgent(bool changedOnly, quint8 memory, const TPhoneCallbacks &callbacks)
{
    return TransferViaAgent(int(pbOpWrite), memory, callbacks,
                            [&](const QString &workFolder) -> std::optional<qint32> {
                                const std::optional<qint32> result = SendContacts(
                                    changedOnly,
                                    [&](qint32 id) {
                                        return id > 0 ? ReadLibraryContact(
                                                            CEItemRequest{CEItemRequest::Contacts, 0, std::uint32_t(id)},
                                                            workFolder)
                                                      : nullptr;
                                    },
                                    [&](TSymbianPhonebookEntry &entry) { return WriteContactViaAgent(entry, workFolder); },
                                    memory, callbacks);
                                if (result && *result >= 0)
                                    KeepRemovedOnDevice();
                                return result;
                            })
        .value_or(qint32(pbNotReached));
}

bool TWinCEPhonebook::WriteContactViaAgent(TSymbianPhonebookEntry &entry, const QString &workFolder)
{
    TWinCEAgent &agent = *device_.Agent;
    CEContactStrings strings = StringsFromEntry(entry);
    const CEItemRequest answer = agent.fSetContactData(CEContactData{entry.GetBirthday(), entry.ID()});
    if (answer.ObjectId == 0)
        return false;
    strings.ObjectId = answer.ObjectId;
    agent.fSetContactStrings(strings);
    BindFieldsToSlots(entry, *EntryFromLibraryContact(CEContactData{entry.GetBirthday(), qint32(answer.ObjectId)},
                                                      strings));
    // The device's id from now on, so that the next write updates this
    // contact instead of making it again.
    if (entry.ID() != qint32(answer.ObjectId))
        entry.SetID(qint32(answer.ObjectId));

    const TBitmap *picture = entry.GetPicture();
    if (picture && !picture->isNull()) {
        const QByteArray jpeg = SaveBitmapToData(picture, 100);
        if (workFolder.isEmpty() || jpeg.isEmpty())
            return false;
        const QString local = workFolder + QStringLiteral("/wmcntimg.jpg");
        const auto write = [&jpeg](QIODevice &device, QString *reason) { return Zandrel::WriteAllTo(device, jpeg, reason); };
        if (Zandrel::SaveFileAtomically(local, write) != Zandrel::SaveResult::Saved)
            return false;
        const int copied = agent.CopyFileToDevice(local, DevicePictureOut, false);
        QFile::remove(local);
        if (copied != WinCEFiles::Copied)
            return false;
        return agent.fSetContactPicture(CEPictureRequest{DevicePictureOut, false, answer.ObjectId}).ItemNumber > 0;
    }
    agent.fSetContactPicture(CEPictureRequest{QString(), true, answer.ObjectId});
    return true;
}

bool TWinCEPhonebook::SpeedDialLeftOut(int key)
{
    const TSymbianPhoneNumber *field = GetSpeedDial(key);
    const TSymbianPhonebookEntry *entry = field ? field->Entry() : nullptr;
    if (!entry || (entry->PhoneStorage() != 1 && entry->ID() > 0))
        return false;
    // The device holds no such contact to bind: the position waits, marked.
    SpeedDialsLeftOut.append(key);
    CallLogger.Log(QStringLiteral("Speed dial %1 is on a contact kept on the computer: not written").arg(key));
    return true;
}

QList<int> TWinCEPhonebook::SpeedDialsToSend(const std::function<TSpeedDialValue(int key)> &deviceValue)
{
    QList<int> due;
    for (int key = FirstDeviceSpeedDial; key <= SpeedDialCount; ++key) {
        if (!SpeedDialChanged(key) || SpeedDialLeftOut(key))
            continue;
        // Changed on the device too (SettleAsRead): the user's stays,
        // marked, named in the report.
        if (SpeedDialAgreement.BeforeWrite(*this, key, deviceValue(key), SpeedDialsReport)
            == TSpeedDialCopies::TWrite::Write)
            due.append(key);
    }
    return due;
}

qint32 TWinCEPhonebook::WriteSpeedDials()
{
    SpeedDialsLeftOut.clear();
    SpeedDialsReport = TCopiesReport();
    return TransferSpeedDials([this](TWinCESpeedDials &reader) {
        if (!reader.IsOpen())
            return -1;
        const QList<int> due = SpeedDialsToSend([&](int key) { return DeviceSpeedDial(reader, key); });
        for (const int key : due) {
            if (!reader.DeleteSpeedDial(std::uint8_t(key)))
                continue;
            const TSymbianPhoneNumber *field = GetSpeedDial(key);
            const TSymbianPhonebookEntry *entry = field ? field->Entry() : nullptr;
            if (entry
                && !reader.SetSpeedDial(std::uint8_t(key), std::uint32_t(entry->ID()),
                                        SpeedDialPropertyOfField(field->GetKind(), field->GetLocation()),
                                        field->ValueText())) {
                // The device's position is free now; the user's stays
                // marked for the next write.
                SpeedDialAgreement.Agree(key, TSpeedDialValue());
                continue;
            }
            SpeedDialAgreement.Agree(key, TSpeedDialCopies::Held(*this, key));
            ClearSpeedDialMark(key);
        }
        return 0;
    });
}

qint32 TWinCEPhonebook::WriteSpeedDialsViaAgent()
{
    SpeedDialsLeftOut.clear();
    SpeedDialsReport = TCopiesReport();
    bool changed = false;
    for (int key = FirstDeviceSpeedDial; key <= SpeedDialCount; ++key)
        changed = changed || SpeedDialChanged(key);
    if (!changed)
        return 0;
    TRAPIConnection *connection = ConnectAgent();
    if (!connection)
        return -1;
    TDeviceWork work(connection);
    // The write is conditional on the device's table: it is looked at
    // first, and one that cannot be read leaves every mark for next time.
    const std::optional<TSpeedDialTable> before = LibrarySpeedDials();
    if (!before)
        return -1;
    const QList<int> due = SpeedDialsToSend([&](int key) { return (*before)[size_t(key - 1)]; });
    if (due.isEmpty())
        return 0;
    TWinCEAgent &agent = *device_.Agent;
    CESpeedDialDeleteList removed;
    for (const int key : due)
        removed.Delete[size_t(key)] = true;
    agent.fDeleteSpeedDial(removed);
    for (const int key : due) {
        const TSymbianPhoneNumber *field = GetSpeedDial(key);
        if (field && field->Entry())
            agent.fSetSpeedDial(
                CESpeedDialRecord{std::uint8_t(key), field->Entry()->GetDisplayName(), field->ValueText()});
    }
    // Only what the device shows it took is written: the library answers
    // nothing that tells. What it holds now is agreed either way; a mark
    // stays where the device does not hold the user's value.
    const std::optional<TSpeedDialTable> after = LibrarySpeedDials();
    for (const int key : due) {
        if (!after)
            break;
        const TSpeedDialValue &device = (*after)[size_t(key - 1)];
        SpeedDialAgreement.Agree(key, device);
        if (device.Number == TSpeedDialCopies::Held(*this, key).Number)
            ClearSpeedDialMark(key);
        else
            CallLogger.Log(QStringLiteral("TWinCEPhonebook: the device did not take speed dial %1").arg(key));
    }
    return 0;
}

void RegisterWinCEPhonebook()
{
    SetWinCEPhonebookFactory(&MakeWinCEPhonebook);
}
