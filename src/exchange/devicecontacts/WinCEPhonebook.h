#pragma once
// TWinCEPhonebook: the contacts service of a mobile-device phone. It is the
// agent phones' contacts service (its contact list, "PB.dat",
// "DefLabels.dat" and their key text) reaching the device through the
// phone's device objects instead of the agent. It lives here because it
// stands on both the contact model and the mobile-device back end, which
// lie beside each other; the program registers its factory at start
// (RegisterWinCEPhonebook).
//
// A transfer runs by the phone's access mode: directly over the device's
// property databases (contacts, caller photos, speed dials), or through
// the device library, whose pictures and speed dials pass through files in
// the device's "\Temp" folder and in a private work folder here. An
// undetermined mode answers "Error opening contacts database". The
// device's Busy flag is held for the whole of a transfer, so that the
// phone's poll keeps away from the device meanwhile.

#include "contacts/n7650pbk.h"
#include "winmobile/WinCEPhonebookLink.h"

#include <functional>
#include <memory>

class TWinCEContacts;
class TWinCEPhotoContacts;
class TWinCESpeedDials;

class TWinCEPhonebook : public T7650Phonebook, public IWinCEPhonebook
{
public:
    TWinCEPhonebook(IPhone &owner, const TWinCEDevice &device);
    ~TWinCEPhonebook() override;

    // No agent link ever reaches it.
    void AttachTransport(TBasicReader *transport, qint32 modelNumber) override;
    void DetachTransport() override {}

    // Every contact of the device merged into the list, with pictures, then
    // the speed dials: 0, pbOpenDatabaseError, or the failed step's code
    // made positive (6 cancelled, 1 speed dials unread). `smart` is not
    // used: the device has no change times to compare.
    qint32 ReadFromPhone(quint8 memory, bool smart, const TPhoneCallbacks &callbacks = {}) override;
    // The contacts (every one on the phone, or the changed ones), then the
    // changed speed dials: the number of contacts the device took, or a
    // negative code. `pack` is not used.
    qint32 WriteToPhone(bool changedOnly, quint8 memory, bool pack, const TPhoneCallbacks &callbacks = {}) override;

    // Over the databases a contact the user deleted is deleted on the
    // device at the next write; the device library deletes none. Until the
    // device is reached its way is not known, and no deletion is said to
    // be impossible that the next write may well do.
    bool DeletesContactsOnPhone() const override { return accessMode_ != TWinCEAccessMode::Library; }

    // The device has no caller groups: its folder keeps no
    // "CallerGroups.dat".
    bool KeepsCallerGroups() const override { return false; }

    void SetAccessMode(TWinCEAccessMode mode) override { accessMode_ = mode; }
    TWinCEAccessMode AccessMode() const override { return accessMode_; }
    const TWinCEDevice &Device() const { return device_; }

    // ---- the steps, by access mode ----
    // Finds the volume that holds the contacts database and sets it on the
    // contacts reader: the first of the usual volumes that opens, else the
    // object store. False without a connection or device.
    bool SelectContactsVolume();
    qint32 ReadAllDirect(quint8 memory, const TPhoneCallbacks &callbacks);
    qint32 ReadAllViaAgent(quint8 memory, const TPhoneCallbacks &callbacks);
    // A new entry from the record at `index`; null when it cannot be read.
    std::unique_ptr<TSymbianPhonebookEntry> ReadContactDirect(quint32 index);
    // A new entry from the library's contact `number` (1-based); its
    // picture passes through `workFolder`. Null when the device has none.
    std::unique_ptr<TSymbianPhonebookEntry> ReadContactViaAgent(quint32 number, const QString &workFolder);
    // 0, or -1 without a device.
    qint32 ReadSpeedDials();
    qint32 ReadSpeedDialsViaAgent();
    qint32 WriteAllDirect(bool changedOnly, quint8 memory, const TPhoneCallbacks &callbacks);
    qint32 WriteAllViaAgent(bool changedOnly, quint8 memory, const TPhoneCallbacks &callbacks);
    // True when the device took the contact; the entry then carries the
    // device's id.
    bool WriteContactDirect(TSymbianPhonebookEntry &entry, quint32 index);
    bool WriteContactViaAgent(TSymbianPhonebookEntry &entry, const QString &workFolder);
    // 0, or -1 without a device.
    qint32 WriteSpeedDials();
    qint32 WriteSpeedDialsViaAgent();

    TWinCEPhotoContacts &PhotoReader() { return *photoReader_; }
    TWinCESpeedDials &SpeedDialReader() { return *speedDialReader_; }

    // The device files the library passes pictures and speed dials through.
    static const QString DevicePictureIn;
    static const QString DevicePictureOut;
    static const QString DeviceSpeedDials;

private:
    using TReadOne = std::function<std::unique_ptr<TSymbianPhonebookEntry>(quint32 index)>;
    using TWriteOne = std::function<bool(TSymbianPhonebookEntry &entry)>;
    // The record loop both modes share: Added, pbInterrupted, or
    // pbReadContactError when the device went in the middle (the contacts
    // not reached then keep their storage).
    qint32 MergeDeviceContacts(quint32 count, const TReadOne &readOne, quint8 memory,
                               const TPhoneCallbacks &callbacks);
    void ReportReadProgress(quint32 count, quint32 index, qint32 added, quint8 memory,
                            const TPhoneCallbacks &callbacks, bool &stopped);
    // The write loop both modes share: the number written, pbInterrupted,
    // or pbSaveContactError when the device went in the middle.
    qint32 SendContacts(bool changedOnly, const TWriteOne &writeOne, quint8 memory,
                        const TPhoneCallbacks &callbacks);
    // The ids of the contacts the user deleted that the device holds: the
    // ones taken out, and the ones marked deleted.
    QList<qint32> DeletionsForDevice() const;
    // Deletes them in the open contacts database, with their caller
    // photos; one the device refuses waits for the next write. False when
    // the device went in the middle.
    bool DeleteOnDevice(TWinCEContacts &contacts);
    // The device no longer holds the contact: a removed one is done with,
    // a marked one stays among the deleted items as a contact of this
    // computer, its speed dials cleared.
    void ForgetDeletedOnDevice(qint32 id);
    // The device library cannot delete: the removed contacts stay listed
    // as not yet deleted on the device.
    void KeepRemovedOnDevice();
    // The device still answers to its identity (a record that fails while
    // it does is passed over).
    bool DeviceStillThere() const;
    // The agent's connection, started; null when none or no device.
    TRAPIConnection *ConnectAgent();
    // Connects for a transfer the window's start handler is told of
    // (`operation` pbOpRead or pbOpWrite); false when the device or the
    // handler says no.
    bool StartTransfer(TRAPIConnection &connection, int operation, quint8 memory, const TPhoneCallbacks &callbacks);
    // The three ways to the device, each ending its connection and
    // closing what it opened on every way out. Straight to the contacts
    // database: its volume chosen, it and the picture store opened for
    // `transfer`; 0 when the device or the start handler refuses.
    qint32 TransferDirect(int operation, quint8 memory, const TPhoneCallbacks &callbacks,
                          const std::function<qint32(TWinCEContacts &contacts)> &transfer);
    // Through the device library, pictures passing through a private
    // work folder (empty when none could be made); 0 when refused.
    qint32 TransferViaAgent(int operation, quint8 memory, const TPhoneCallbacks &callbacks,
                            const std::function<qint32(const QString &workFolder)> &transfer);
    // The speed-dial table on the contacts' volume, opened when it can be;
    // -1 without a device.
    qint32 TransferSpeedDials(const std::function<qint32(TWinCESpeedDials &reader)> &transfer);

    TWinCEDevice device_;
    TWinCEAccessMode accessMode_ = TWinCEAccessMode::Undetermined;
    std::unique_ptr<TWinCEPhotoContacts> photoReader_;
    std::unique_ptr<TWinCESpeedDials> speedDialReader_;
};

// Makes TWinCEPhonebook the contacts service of every mobile-device phone
// made from now on.
void RegisterWinCEPhonebook();
