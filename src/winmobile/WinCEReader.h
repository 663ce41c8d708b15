#pragma once
// One property database of a mobile device: the volume that holds it is
// mounted, the database found and opened, and its records read, written and
// deleted one at a time over a connection its owner has up. The contacts,
// speed-dial and caller-photo readers give the records their meaning.
// Errors: operations answer false, 0 or -1/-2 as documented; nothing
// throws.

#include "winmobile/WinCEProperties.h"

#include <QString>

class TWinCEReader
{
public:
    TWinCEReader();
    // Closes an open database (the volume stays mounted, as the device
    // keeps it for other users).
    virtual ~TWinCEReader();
    TWinCEReader(const TWinCEReader &) = delete;
    TWinCEReader &operator=(const TWinCEReader &) = delete;

    // Empties the property buffer and frees the blocks of values being built.
    void Clear();
    // Mounts VolumeName (unless it is the object store "System"), finds
    // DatabaseName on it and opens it at position 0.
    bool Open();
    // Closes the database and unmounts its volume; always true.
    bool Close();
    // Reads the record at CurrentIndex into PropertyBuffer.
    bool ReadRecord();
    // Writes PropertyBuffer into the record CurrentOid (0: a new record);
    // CurrentOid is then the device's answer, 0 when it refused.
    bool WriteRecord();
    // Deletes the record at CurrentIndex.
    bool DeleteRecord();

    // The object id of the record at `index`; 0 when closed or past the end.
    std::uint32_t SeekToIndex(std::uint32_t index);
    // The position of the record `oid`: -1 when the device has none, -2
    // when the database is closed.
    std::int32_t FindByOid(std::uint32_t oid);

    // File copies between the device and this machine, 16 KB per call:
    // 0 copied, 1 the file cannot be opened (or exists, with
    // `failIfExists`), 2 failed on the way. A copy from the device writes
    // its local file whole or not at all; an empty device file writes none.
    int CopyFromDevice(const QString &deviceName, const QString &localName);
    int CopyToDevice(const QString &localName, const QString &deviceName, bool failIfExists);

    bool IsOpen() const { return Handle != 0; }

    static constexpr std::uint32_t TransferSize = 16384;

    QString DatabaseName;
    QString VolumeName = QStringLiteral("SystemHeap");
    RapiVolumeId VolumeGuid{{~0u, ~0u, ~0u, ~0u}};
    RapiHandle Handle = 0; // 0 while closed
    std::uint32_t RecordCount = 0;
    std::uint32_t CurrentIndex = 0;
    std::uint32_t CurrentOid = 0;
    TCEPropertyBuffer PropertyBuffer;
    QString Folder = QStringLiteral("\\Storage");

private:
    bool MountVolume();
    bool FindDatabase(std::uint32_t *found);
};

// The object store's name: its databases need no mounted volume.
inline constexpr char16_t WinCEObjectStore[] = u"System";
// The volume the readers look in first.
inline constexpr char16_t WinCEDefaultVolume[] = u"\\Storage\\mxip_initdb.vol";
