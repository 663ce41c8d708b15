// The mobile-device phone's contacts service.

#include "exchange/devicecontacts/WinCEPhonebook.h"

#include "contacts/ContactsOperations.h"
#include "contacts/PhonebookEntry.h"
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
    const bool direct = accessMode_ == TWinCEAccessMode::Direct;
    qint32 result = direct ? ReadAllDirect(memory, callbacks) : ReadAllViaAgent(memory, callbacks);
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

qint32 TWinCEPhonebook::MergeDeviceContacts(quint32 count, const TReadOne &readOne, quint8 memory,
                                            const TPhoneCallbacks &callbacks)
{
    // Kept so that a device that goes in the middle leaves the contacts it
    // did not reach as they were.
    QHash<TSymbianPhonebookEntry *, quint8> storageBefore;
    // The contacts the user marked deleted that the device holds, by id.
    QHash<qint32, TSymbianPhonebookEntry *> markedOnDevice;
    for (int i = 0; i < Count(); ++i) {
        TSymbianPhonebookEntry *held = GetEntry(i);
        storageBefore.insert(held, held->PhoneStorage());
        if (held->Deleted && held->ID() > 0 && held->PhoneStorage() == 0)
            markedOnDevice.insert(held->ID(), held);
        held->SetStorage(1);
    }
    qint32 added = 0;
    bool stopped = false;
    bool vanished = false;
    QSet<qint32> onDevice;
    for (quint32 index = 0; index < count && !stopped; ++index) {
        std::unique_ptr<TSymbianPhonebookEntry> entry = readOne(index);
        if (!entry) {
            // A record that cannot be read is passed over; a device that
            // has gone ends the read.
            vanished = !DeviceStillThere();
            if (vanished)
                break;
            continue;
        }
        onDevice.insert(entry->ID());
        // Taken out by the user and not yet deleted on the device: it stays
        // out, as the agent's phones keep theirs out.
        if (IsRemoved(entry->ID())) {
            ReportReadProgress(count, index, added, memory, callbacks, stopped);
            continue;
        }
        entry->SetStorage(0);
        entry->Deleted = false;
        // A contact marked deleted is the device's contact of its id, even
        // when its names changed meanwhile: the device's record comes back
        // into it, never as a second contact beside it.
        TSymbianPhonebookEntry *held = markedOnDevice.take(entry->ID());
        if (!held || IndexOf(held) < 0 || held->ID() != entry->ID())
            held = FindSameContact(entry.get());
        if (held) {
            // The device's record replaces the held one; the user's mark
            // of a deletion the device has not seen yet stays, and the
            // fields take the labels a contact added here gets.
            const bool deleted = held->Deleted;
            held->LoadFromString(entry->SaveToString());
            held->Deleted = deleted;
            TSymbianPhoneNumberList &fields = held->Fields();
            for (int f = 0; f < fields.Count(); ++f)
                TSymbianPhoneNumberList::UpdateDefaultFieldLabel(fields.GetField(f));
            held->SetStorage(0);
            storageBefore.remove(held);
        } else {
            AddEntry(std::move(entry), true);
        }
        ReportReadProgress(count, index, added, memory, callbacks, stopped);
        ++added;
    }
    qint32 result = added;
    if (vanished) {
        for (auto it = storageBefore.cbegin(); it != storageBefore.cend(); ++it) {
            if (IndexOf(it.key()) >= 0)
                it.key()->SetStorage(it.value());
        }
        result = pbReadContactError;
    } else if (stopped) {
        result = pbInterrupted;
    } else {
        for (int i = 0; i < Count(); ++i)
            GetEntry(i)->Changed = false;
        // A removed contact the device no longer has needs no deleting.
        ForgetRemovedNotOnPhone(onDevice);
    }
    CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpRead), result);
    return result;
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

qint32 TWinCEPhonebook::TransferDirect(int operation, quint8 memory, const TPhoneCallbacks &callbacks,
                                       const std::function<qint32(TWinCEContacts &contacts)> &transfer)
{
    SelectContactsVolume();
    TWinCEContacts &contacts = *device_.ContactsReader;
    photoReader_->VolumeName = contacts.VolumeName;
    TRAPIConnection *connection = device_.Connection;
    if (!connection)
        return 0;
    TDeviceWork work(connection);
    if (!StartTransfer(*connection, operation, memory, callbacks))
        return 0;
    work.Opened(contacts);
    work.Opened(*photoReader_);
    contacts.Open();
    if (photoReader_->Open())
        photoReader_->LoadIndex();
    return transfer(contacts);
}

qint32 TWinCEPhonebook::TransferViaAgent(int operation, quint8 memory, const TPhoneCallbacks &callbacks,
                                         const std::function<qint32(const QString &workFolder)> &transfer)
{
    TRAPIConnection *connection = device_.Agent ? device_.Agent->Connection : nullptr;
    if (!connection)
        return 0;
    TDeviceWork work(connection);
    if (!StartTransfer(*connection, operation, memory, callbacks))
        return 0;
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
    return TransferDirect(int(pbOpRead), memory, callbacks, [&](TWinCEContacts &contacts) {
        return MergeDeviceContacts(contacts.RecordCount, [this](quint32 index) { return ReadContactDirect(index); },
                                   memory, callbacks);
    });
}

std::unique_ptr<TSymbianPhonebookEntry> TWinCEPhonebook::ReadContactDirect(quint32 index)
{
    std::optional<TWinCEContact> contact = device_.ContactsReader->ReadContact(index);
    if (!contact)
        return nullptr;
    std::unique_ptr<TSymbianPhonebookEntry> entry = EntryFromWinCEContact(*contact);
    if (photoReader_->IsInstalled()) {
        TBitmap picture;
        if (photoReader_->ReadPhoto(picture, std::uint32_t(contact->ID), true) && !picture.isNull())
            entry->SetPicture(&picture);
    }
    return entry;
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
        const quint32 count = device_.Agent->fGetItemsCount(CEItemRequest::Contacts);
        return MergeDeviceContacts(
            count, [&](quint32 index) { return ReadContactViaAgent(index + 1, workFolder); }, memory, callbacks);
    });
}

std::unique_ptr<TSymbianPhonebookEntry> TWinCEPhonebook::ReadContactViaAgent(quint32 number,
                                                                             const QString &workFolder)
{
    TWinCEAgent &agent = *device_.Agent;
    CEItemRequest request{CEItemRequest::Contacts, number, 0};
    const CEContactData data = agent.fGetContactData(request);
    if (data.Contact == 0)
        return nullptr;
    request.ObjectId = std::uint32_t(data.Contact);
    std::unique_ptr<TSymbianPhonebookEntry> entry = EntryFromLibraryContact(data, agent.fGetContactStrings(request));

    if (workFolder.isEmpty())
        return entry;
    const QString local = workFolder + QStringLiteral("/wmcntimg.bmp");
    QFile::remove(local);
    DeleteDeviceFile(DevicePictureIn);
    agent.fGetContactPicture(CEPictureRequest{DevicePictureIn, false, std::uint32_t(data.Contact)});
    if (agent.CopyFileFromDevice(DevicePictureIn, local) == WinCEFiles::Copied) {
        QFile file(local);
        TBitmap picture;
        if (file.open(QIODevice::ReadOnly) && LoadBitmapFromData(file.readAll(), &picture))
            entry->SetPicture(&picture);
        file.close();
        QFile::remove(local);
    }
    return entry;
}

qint32 TWinCEPhonebook::ReadSpeedDials()
{
    return TransferSpeedDials([this](TWinCESpeedDials &reader) {
        for (int position = 1; position <= SpeedDialCount; ++position)
            SetSpeedDial(position, nullptr);
        for (int key = 2; key <= SpeedDialCount; ++key) {
            std::uint32_t contactOid = 0;
            std::uint16_t propertyId = 0;
            if (reader.IsOpen() && reader.GetSpeedDial(std::uint8_t(key), contactOid, propertyId)) {
                const std::optional<TWinCEFieldPlace> place = SpeedDialFieldOfProperty(propertyId);
                for (int i = 0; place && i < Count(); ++i) {
                    TSymbianPhonebookEntry *entry = GetEntry(i);
                    if (entry->PhoneStorage() == 0 && entry->ID() == qint32(contactOid)) {
                        SetSpeedDial(key, entry->Fields().FindKind(place->Kind, place->Location));
                        break;
                    }
                }
            }
            ClearSpeedDialMark(key);
        }
        return 0;
    });
}

qint32 TWinCEPhonebook::ReadSpeedDialsViaAgent()
{
    TRAPIConnection *connection = ConnectAgent();
    if (!connection)
        return -1;
    TDeviceWork work(connection);
    std::optional<QTemporaryDir> folder = MakeTransferFolder();
    if (!folder)
        return -1;
    TWinCEAgent &agent = *device_.Agent;
    agent.fGetSpeedDial(CEPictureRequest{DeviceSpeedDials, false, 0});
    const QString local = folder->filePath(QStringLiteral("cespd.dat"));
    if (agent.CopyFileFromDevice(DeviceSpeedDials, local) == WinCEFiles::Copied) {
        QFile file(local);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray table = file.readAll();
            for (int position = 1; position <= SpeedDialCount; ++position)
                SetSpeedDial(position, nullptr);
            const qsizetype size = CERecordSize(CERecordKind::SpeedDialRecord);
            for (qsizetype at = 0; size > 0 && table.size() - at >= size; at += size) {
                const CESpeedDialRecord record = CESpeedDialRecord::FromBytes(table.mid(at, size));
                if (record.Number.isEmpty() || record.Position < 2 || record.Position > SpeedDialCount)
                    continue;
                TSymbianPhoneNumber *found = nullptr;
                for (int i = 0; !found && i < Count(); ++i) {
                    const TSymbianPhonebookEntry *entry = GetEntry(i);
                    if (entry->PhoneStorage() != 0)
                        continue;
                    const TSymbianPhoneNumberList &fields = entry->Fields();
                    for (int f = 0; !found && f < fields.Count(); ++f) {
                        if (fields.GetField(f)->ValueText() == record.Number)
                            found = fields.GetField(f);
                    }
                }
                SetSpeedDial(record.Position, found);
            }
        }
    }
    for (int key = 2; key <= SpeedDialCount; ++key)
        ClearSpeedDialMark(key);
    return 0;
}

// ---- writing ----------------------------------------------------------------------

qint32 TWinCEPhonebook::WriteToPhone(bool changedOnly, quint8 memory, bool, const TPhoneCallbacks &callbacks)
{
    std::optional<TWinCEDeviceBusy> busy;
    if (device_.BasicInfo)
        busy.emplace(*device_.BasicInfo);
    qint32 result = pbOpenDatabaseError;
    if (!device_.ContactsReader) {
        CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpWrite), result);
        return result;
    }
    if (accessMode_ == TWinCEAccessMode::Direct)
        result = WriteAllDirect(changedOnly, memory, callbacks);
    else if (accessMode_ == TWinCEAccessMode::Library)
        result = WriteAllViaAgent(changedOnly, memory, callbacks);
    CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpWrite), result);
    // A speed dial that fails leaves its mark for the next write; the
    // contacts' result stands.
    if (accessMode_ == TWinCEAccessMode::Direct)
        WriteSpeedDials();
    else if (accessMode_ == TWinCEAccessMode::Library)
        WriteSpeedDialsViaAgent();
    return result;
}

qint32 TWinCEPhonebook::SendContacts(bool changedOnly, const TWriteOne &writeOne, quint8 memory,
                                     const TPhoneCallbacks &callbacks)
{
    QList<TSymbianPhonebookEntry *> qualifying;
    for (int i = 0; i < Count(); ++i) {
        TSymbianPhonebookEntry *entry = GetEntry(i);
        if ((!changedOnly || entry->Changed) && entry->PhoneStorage() != 1 && !entry->Deleted)
            qualifying.append(entry);
    }
    if (!qualifying.isEmpty())
        SetSaved(false);
    const qint32 total = qint32(qualifying.size());
    qint32 written = 0;
    bool stopped = false;
    bool vanished = false;
    for (qint32 position = 0; position < total && !stopped; ++position) {
        TSymbianPhonebookEntry *entry = qualifying[position];
        if (writeOne(*entry)) {
            // Only what the device took is on it and unchanged; a refused
            // contact keeps its mark and its storage for the next write.
            entry->SetStorage(0);
            entry->Changed = false;
            ++written;
        } else if (!DeviceStillThere()) {
            // Nothing more can be written; what was not is kept for the
            // next write.
            vanished = true;
            break;
        } else {
            // The window's handler has always been told a read here.
            qint32 choice = callbacks.OnError ? qint32(pbActionRetry) : qint32(pbActionAbort);
            CallHandler(callbacks.OnError, OwnerPhone(), int(memory), int(pbOpRead), qint32(IndexOf(entry) + 1),
                        choice);
            if (choice == pbActionAbort) {
                stopped = true;
                break;
            }
        }
        bool cancel = false;
        CallHandler(callbacks.OnProgress, OwnerPhone(), int(memory), int(pbOpWrite), total, position + 1, written,
                    cancel);
        stopped = cancel;
    }
    if (vanished)
        return pbSaveContactError;
    return stopped ? qint32(pbInterrupted) : written;
}

QList<qint32> TWinCEPhonebook::DeletionsForDevice() const
{
    QList<qint32> ids;
    for (int i = 0; i < DeletedCount(); ++i)
        ids.append(GetDeletedEntry(i)->ID());
    for (int i = 0; i < Count(); ++i) {
        const TSymbianPhonebookEntry *entry = GetEntry(i);
        if (entry->Deleted && entry->ID() > 0 && entry->PhoneStorage() == 0)
            ids.append(entry->ID());
    }
    return ids;
}

bool TWinCEPhonebook::DeleteOnDevice(TWinCEContacts &contacts)
{
    // Without the database nothing can be told gone: every deletion waits.
    if (!contacts.IsOpen())
        return true;
    int deleted = 0;
    for (const qint32 id : DeletionsForDevice()) {
        const std::int32_t index = contacts.FindByOid(std::uint32_t(id));
        if (index < 0 && !DeviceStillThere())
            return false;
        if (index >= 0) {
            contacts.CurrentIndex = std::uint32_t(index);
            if (!contacts.DeleteRecord()) {
                if (!DeviceStillThere())
                    return false;
                // Refused: the user's deletion waits for the next write.
                CallLogger.Log(QStringLiteral("TWinCEPhonebook: the device kept contact %1").arg(id));
                continue;
            }
        }
        // Gone from the device, now or before.
        if (photoReader_->IsInstalled())
            photoReader_->DeletePhoto(std::uint32_t(id));
        ForgetDeletedOnDevice(id);
        ++deleted;
    }
    if (deleted > 0)
        SetSaved(false);
    return true;
}

void TWinCEPhonebook::ForgetDeletedOnDevice(qint32 id)
{
    if (IsRemoved(id)) {
        ForgetRemoved(id);
        return;
    }
    const int position = IndexOfID(id);
    TSymbianPhonebookEntry *entry = GetEntry(position);
    if (!entry)
        return;
    // Its numbers are no longer dialled from the device.
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int f = 0; f < fields.Count(); ++f) {
        const int key = fields.GetField(f)->SpeedDial();
        if (key >= 1 && key <= SpeedDialCount && GetSpeedDial(key) == fields.GetField(f))
            SetSpeedDial(key, nullptr);
    }
    // Still among the deleted items, as a contact of this computer only:
    // restored, it is the user's to put on the device again.
    entry->SetID(NewLocalID());
    entry->SetStorage(1);
    entry->PreviousStorage = 3;
    entry->Changed = false;
}

void TWinCEPhonebook::KeepRemovedOnDevice()
{
    if (DeletedCount() == 0)
        return;
    // The device library deletes no contact: those the user took out stay
    // on the device, kept out of every read until it loses them, and this
    // write has met them.
    CallLogger.Log(QStringLiteral("%1 removed contact(s) remain on the device: its library deletes none")
                       .arg(DeletedCount()));
    for (int i = 0; i < DeletedCount(); ++i)
        GetDeletedEntry(i)->Changed = false;
}

qint32 TWinCEPhonebook::WriteAllDirect(bool changedOnly, quint8 memory, const TPhoneCallbacks &callbacks)
{
    return TransferDirect(int(pbOpWrite), memory, callbacks, [&](TWinCEContacts &contacts) {
        const qint32 result = SendContacts(
            changedOnly,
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
        if (result >= 0 && !DeleteOnDevice(contacts))
            return qint32(pbSaveContactError);
        return result;
    });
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
    return TransferViaAgent(int(pbOpWrite), memory, callbacks, [&](const QString &workFolder) {
        const qint32 result = SendContacts(
            changedOnly, [&](TSymbianPhonebookEntry &entry) { return WriteContactViaAgent(entry, workFolder); },
            memory, callbacks);
        if (result >= 0)
            KeepRemovedOnDevice();
        return result;
    });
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

qint32 TWinCEPhonebook::WriteSpeedDials()
{
    return TransferSpeedDials([this](TWinCESpeedDials &reader) {
        if (!reader.IsOpen())
            return -1;
        for (int key = 2; key <= SpeedDialCount; ++key) {
            if (!SpeedDialChanged(key))
                continue;
            bool done = reader.DeleteSpeedDial(std::uint8_t(key));
            const TSymbianPhoneNumber *field = GetSpeedDial(key);
            const TSymbianPhonebookEntry *entry = field ? field->Entry() : nullptr;
            if (done && entry)
                done = reader.SetSpeedDial(std::uint8_t(key), std::uint32_t(entry->ID()),
                                           SpeedDialPropertyOfField(field->GetKind(), field->GetLocation()),
                                           field->ValueText());
            if (done)
                ClearSpeedDialMark(key);
        }
        return 0;
    });
}

qint32 TWinCEPhonebook::WriteSpeedDialsViaAgent()
{
    TRAPIConnection *connection = ConnectAgent();
    if (!connection)
        return -1;
    TDeviceWork work(connection);
    TWinCEAgent &agent = *device_.Agent;
    CESpeedDialDeleteList removed;
    for (int key = 2; key <= SpeedDialCount; ++key) {
        const TSymbianPhoneNumber *field = GetSpeedDial(key);
        removed.Delete[key] = !field || !field->Entry();
    }
    agent.fDeleteSpeedDial(removed);
    for (int key = 2; key <= SpeedDialCount; ++key) {
        if (!SpeedDialChanged(key))
            continue;
        // An emptied key went out with the removals above: it is done too.
        const TSymbianPhoneNumber *field = GetSpeedDial(key);
        if (field && field->Entry())
            agent.fSetSpeedDial(
                CESpeedDialRecord{std::uint8_t(key), field->Entry()->GetDisplayName(), field->ValueText()});
        ClearSpeedDialMark(key);
    }
    return 0;
}

void RegisterWinCEPhonebook()
{
    SetWinCEPhonebookFactory(&MakeWinCEPhonebook);
}
