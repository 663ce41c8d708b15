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

#include "contacts/phone/n7650pbk.h"
#include "winmobile/WinCEPhonebookLink.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TWinCEContacts;
class TWinCEPhotoContacts;
class TWinCESpeedDials;
struct CEItemRequest;

class TWinCEPhonebook : public T7650Phonebook, public IWinCEPhonebook
{
public:
    TWinCEPhonebook(IPhone &owner, const TWinCEDevice &device);
    ~TWinCEPhonebook() override;

    // No agent link ever reaches it.
    void AttachTransport(TBasicReader *transport, qint32 modelNumber) override;
    void DetachTransport() override {}

    // Every contact of the device, with pictures, settled with the
    // computer's copy bound to its record id by the rule between copies
    // (link/copies/EntryCopies.h), then the speed dials: 0,
    // pbOpenDatabaseError, or the failed step's code made positive (6
    // cancelled, 1 speed dials unread). `smart` is not used: the device has
    // no change times to compare.
    qint32 ReadFromPhone(quint8 memory, bool smart, const TPhoneCallbacks &callbacks = {}) override;
    // The contacts (every one on the phone, or the changed ones) and, over
    // the databases, the deletions, then the changed speed dials: the
    // number of contacts the device took or deleted, or a negative code
    // (pbNotReached when the device could not be reached at all: nothing
    // was written and every mark stays). The write is conditional: the
    // device's copy of a bound contact is read first, and one the device
    // changed since the two copies last agreed is neither written over nor
    // deleted; it is settled as a read settles it. `pack` is not used.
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
    // The device's speed-dial table settled with the computer's by the
    // rule between copies (contacts/copies/SpeedDialCopies.h): the user's
    // unwritten change stays, marked; the device's own comes in. A table
    // that cannot be read leaves every position as it was. 0, or -1
    // without a device.
    qint32 ReadSpeedDials();
    qint32 ReadSpeedDialsViaAgent();
    qint32 WriteAllDirect(bool changedOnly, quint8 memory, const TPhoneCallbacks &callbacks);
    qint32 WriteAllViaAgent(bool changedOnly, quint8 memory, const TPhoneCallbacks &callbacks);
    // True when the device took the contact; the entry then carries the
    // device's id.
    bool WriteContactDirect(TSymbianPhonebookEntry &entry, quint32 index);
    bool WriteContactViaAgent(TSymbianPhonebookEntry &entry, const QString &workFolder);
    // The positions changed here, each sent only while the device still
    // holds the value the two last agreed on (the device's table is looked
    // at first); a position the device changed too is kept, marked, and
    // named in SpeedDialsReport. A mark is cleared only for what the
    // device took. 0, or -1 without a device or a table to look at.
    qint32 WriteSpeedDials();
    qint32 WriteSpeedDialsViaAgent();

    TWinCEPhotoContacts &PhotoReader() { return *photoReader_; }
    TWinCESpeedDials &SpeedDialReader() { return *speedDialReader_; }

    // Key 1 is the device's voice mail: its speed dials are 2 to 9.
    static constexpr int FirstDeviceSpeedDial = 2;

    // The device files the library passes pictures and speed dials through.
    static const QString DevicePictureIn;
    static const QString DevicePictureOut;
    static const QString DeviceSpeedDials;

private:
    using TReadOne = std::function<std::unique_ptr<TSymbianPhonebookEntry>(quint32 index)>;
    // The device's copy of the contact of a record id; null when the device
    // holds none (or went: DeviceStillThere tells which).
    using TReadById = std::function<std::unique_ptr<TSymbianPhonebookEntry>(qint32 id)>;
    using TWriteOne = std::function<bool(TSymbianPhonebookEntry &entry)>;
    // The record loop both modes share (WinCEPhonebookSettle.cpp): Added,
    // pbInterrupted, or pbReadContactError when the device went in the
    // middle (the contacts not reached then stay as they were). Each
    // device contact settles with the computer's copy of its record id; a
    // copy the device no longer lists is let go unless the user changed
    // it, and only after a read that listed every record.
    qint32 MergeDeviceContacts(quint32 count, const TReadOne &readOne, quint8 memory,
                               const TPhoneCallbacks &callbacks);
    void ReportReadProgress(quint32 count, quint32 index, qint32 added, quint8 memory,
                            const TPhoneCallbacks &callbacks, bool &stopped);
    // The device's side of the loop between copies: a contact is bound to
    // the device's record by the record's id alone, and the copy the two
    // last agreed on is known by its digest (WinCEPhonebookSettle.cpp).
    class TDeviceCopies;
    // The same side for the user's deletions: bound by the id the device
    // held them under, and a deletion the device changed since is kept.
    class TDeviceDeletions;
    // The write loop both modes share: the number written, pbInterrupted,
    // or pbSaveContactError when the device went in the middle; none when
    // the device went before anything was written.
    std::optional<qint32> SendContacts(bool changedOnly, const TReadById &readById, const TWriteOne &writeOne,
                                       quint8 memory, const TPhoneCallbacks &callbacks);
    // The contacts due to be written, the device's copy of each bound one
    // looked at first by the rule of a conditional write; those it may not
    // write are settled here. Asks the user before making again what the
    // device deleted. None when the device went.
    std::optional<QList<TSymbianPhonebookEntry *>> PlanWrite(bool changedOnly, const TReadById &readById);
    // After a write the device's copy, read back, is the one the two agree
    // on.
    void RecordAgreedCopy(TSymbianPhonebookEntry &entry, const TReadById &readById);
    // The contacts the user deleted that the device holds: the ones taken
    // out, and the ones marked deleted.
    QList<TSymbianPhonebookEntry *> DeletionsForDevice() const;
    // Deletes them in the open contacts database, with their caller photos,
    // where the loop's look at the device's copy finds it still the agreed
    // one; one the device changed comes back instead (KeptBeside in
    // ContactsWriteReport), and one it refuses waits for the next write.
    // The number deleted; none when the device went in the middle.
    std::optional<qint32> DeleteOnDevice(TWinCEContacts &contacts, const TReadById &readById);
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
    // `transfer`; none when the device was not reached or the start
    // handler refused; pbOpenDatabaseError when the device is there but
    // its contacts database does not open.
    std::optional<qint32> TransferDirect(int operation, quint8 memory, const TPhoneCallbacks &callbacks,
                                         const std::function<std::optional<qint32>(TWinCEContacts &contacts)> &transfer);
    // Through the device library, pictures passing through a private
    // work folder (empty when none could be made); none when not reached.
    std::optional<qint32> TransferViaAgent(int operation, quint8 memory, const TPhoneCallbacks &callbacks,
                                           const std::function<std::optional<qint32>(const QString &workFolder)> &transfer);
    // The device library's contact asked for by `request` (by record id, or
    // by its 1-based number when the id is 0) as a new entry; its picture
    // passes through `workFolder`. Null when the device has none.
    std::unique_ptr<TSymbianPhonebookEntry> ReadLibraryContact(const CEItemRequest &request, const QString &workFolder);
    // The number of the library's contacts; none when it did not answer.
    std::optional<quint32> LibraryContactCount();
    // The contact of a record id over the open databases.
    std::unique_ptr<TSymbianPhonebookEntry> ReadContactByIdDirect(TWinCEContacts &contacts, qint32 id);
    // The speed-dial table on the contacts' volume, opened when it can be;
    // -1 without a device.
    qint32 TransferSpeedDials(const std::function<qint32(TWinCESpeedDials &reader)> &transfer);
    // The value the device's table holds at `key`, in the computer's terms:
    // the contact's record id and the number the computer's copy keeps in
    // the slot the table names (the record's own number where the contact
    // no longer fills that slot).
    TSpeedDialValue DeviceSpeedDial(TWinCESpeedDials &reader, int key) const;
    // The library's speed-dial table; none when it could not be read.
    std::optional<TSpeedDialTable> LibrarySpeedDials();
    // Bound to a contact the device does not hold: listed in
    // SpeedDialsLeftOut.
    bool SpeedDialLeftOut(int key);
    // The positions a write sends, each looked at on the device first
    // (`deviceValue`) by the rule of a conditional write.
    QList<int> SpeedDialsToSend(const std::function<TSpeedDialValue(int key)> &deviceValue);

    TWinCEDevice device_;
    TWinCEAccessMode accessMode_ = TWinCEAccessMode::Undetermined;
    std::unique_ptr<TWinCEPhotoContacts> photoReader_;
    std::unique_ptr<TWinCESpeedDials> speedDialReader_;
};

// Makes TWinCEPhonebook the contacts service of every mobile-device phone
// made from now on.
void RegisterWinCEPhonebook();
