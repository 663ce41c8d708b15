#pragma once
// The device's speed-dial database: one record per speed-dial key (2 to 9),
// holding the number and a 28-byte link to the contact record and the
// property of that number. The index of (record, key) pairs is rebuilt by
// LoadIndex after each Open.

#include "winmobile/WinCEReader.h"

#include <QByteArray>
#include <QList>

class TWinCESpeedDials : public TWinCEReader
{
public:
    TWinCESpeedDials();

    struct TIndexEntry
    {
        std::uint32_t Oid = 0;
        std::uint8_t Key = 0;
    };

    void LoadIndex();
    // The contact and the id number of its number property for `key`, and
    // (when asked) the number the record holds beside that link; false when
    // no record has the key.
    bool GetSpeedDial(std::uint8_t key, std::uint32_t &contactOid, std::uint16_t &numberPropertyId,
                      QString *number = nullptr);
    // Writes a new record for `key`.
    bool SetSpeedDial(std::uint8_t key, std::uint32_t contactOid, std::uint16_t numberPropertyId,
                      const QString &number);
    // True also when there was nothing to delete.
    bool DeleteSpeedDial(std::uint8_t key);

    QList<TIndexEntry> Index;
};

// The link from a speed dial to its contact's number, as the device keeps it.
QByteArray SpeedDialLinkBlock(std::uint32_t contactOid, std::uint16_t numberPropertyId);
