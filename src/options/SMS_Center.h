#pragma once
// The user's list of SMS service centres, kept in "SMSCenter.txt" of the data
// folder. Despite its name the file is a byte layout (little-endian numbers):
//   7 bytes   "Q7 SMSC" (not checked when reading)
//   4 bytes   number of entries
//   String    title: 16-bit byte count, then Windows-1252 bytes
//   per entry priority (1 byte); number as a String; name as a 32-bit count
//             of UTF-16 units, then the units (UTF-16LE)

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

struct TSMSCenterListItem
{
    quint8 Priority = 0;
    QString Number;
    QString Name;
};

class TSMSCenterList
{
public:
    // Kept with the list and read back; nothing else uses it.
    QString Title;

    int Count() const { return int(Items.size()); }
    // None for an index outside the list.
    TSMSCenterListItem *GetItem(int index) const;
    // The first entry with exactly this name and number; -1 when none.
    int IndexOf(const QString &name, const QString &number) const;
    // Takes the entry unless the list holds one with its name and number:
    // its index, or -1 (and the entry is dropped).
    int Add(std::unique_ptr<TSMSCenterListItem> item);

    // Higher priorities first, then by number.
    void SortByPriority();
    // By name, then by number.
    void SortByName();
    // The names and numbers of the source's entries, sorted by name; a
    // missing or empty source leaves the entries as they are.
    void Assign(const TSMSCenterList *source);

    // An empty file name does nothing. A missing file is written from the
    // list first. Entries whose number has fewer than 3 characters are
    // dropped; the rest are sorted by priority. A file that cannot be opened
    // leaves the list as it was; a damaged or cut one leaves it empty. False
    // in both cases, with the reason.
    bool LoadFromFile(const QString &fileName, QString *error = nullptr);
    bool LoadFromDevice(QIODevice &device, QString *error = nullptr);
    // Atomically: a failed write keeps the old file. A list whose load failed
    // is not written over its file until it has been changed, so a file this
    // version cannot read is not lost to an empty list.
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;
    bool SaveToDevice(QIODevice &device, QString *error = nullptr) const;

private:
    std::vector<std::unique_ptr<TSMSCenterListItem>> Items;
    bool LoadFailed = false; // and nothing changed since
};
