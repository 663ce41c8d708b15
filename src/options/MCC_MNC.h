#pragma once
// The mobile country codes (MCC) with the network codes (MNC) of their
// operators, kept in "Codes.txt" of the data folder and edited on a page of
// the options. A two-level list: TCountriesList holds TCountryItem objects,
// each of which holds its TOperatorItem objects.
//
// "Codes.txt" is text, lines ended by CR LF: seven comment lines, then one
// line per operator: country name, TAB, operator name, TAB, country code,
// TAB, operator code. Lines of the form
//   Country - Operator - 250 01
// are read as well. Files are read and written as DataTextFile.h says.

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

class TMCCMNCListItem
{
public:
    virtual ~TMCCMNCListItem() = default;

    // Decimal digits; "0" stands for no code.
    const QString &Code() const { return CodeText; }
    const QString &Name() const { return NameText; }
    // The digits of the text in their order; "0" when it has none.
    void SetCode(const QString &text);
    // Blanks trimmed at both ends and made single, and every " - " made "-",
    // so that a name never holds the separator of the file's second form.
    void SetName(const QString &text);

private:
    QString CodeText;
    QString NameText;
};

class TMCCMNCListItemWithItems : public TMCCMNCListItem
{
public:
    int Count() const { return int(Items.size()); }
    // None for an index outside the list.
    TMCCMNCListItemWithItems *GetItem(int index) const;
    // The first child with exactly this name and code; -1 when none.
    int IndexOf(const QString &name, const QString &code) const;
    int IndexOfName(const QString &name) const;
    TMCCMNCListItemWithItems *FindByName(const QString &name) const;
    // Appends the item unless a child has its name and code: its index, or
    // -1 (and the item is dropped).
    int Add(std::unique_ptr<TMCCMNCListItemWithItems> item);
    // As Add, also refusing an item without a code ("0"), and sorting the
    // children after: the item's new index.
    int AddSorted(std::unique_ptr<TMCCMNCListItemWithItems> item);
    // Nothing for an index outside the list.
    void Delete(int index);
    // By name (letter case counts), one name by the value of its code.
    void Sort();

protected:
    virtual void ItemsChanged() {}

    std::vector<std::unique_ptr<TMCCMNCListItemWithItems>> Items;
};

class TCountryItem final : public TMCCMNCListItemWithItems
{
};

class TOperatorItem final : public TMCCMNCListItemWithItems
{
};

class TCountriesList final : public TMCCMNCListItemWithItems
{
public:
    // New countries and operators with the source's names and codes (one
    // entry for each name and code), unless the source is missing or has no
    // countries: then the list stays as it is. The countries are sorted.
    void Assign(const TCountriesList *source);

    // Writes the header to a missing file first. The list is emptied and
    // filled from the file's records, sorted; lines that do not read are
    // passed over. False when the file could not be read: the list is empty
    // then.
    bool LoadFromFile(const QString &fileName, QString *error = nullptr);
    bool LoadFromDevice(QIODevice &device, QString *error = nullptr);
    // The records of an update file added to the list (a record the list has
    // already adds nothing). False when the file is missing or unreadable;
    // the list then stays as it was.
    bool MergeFromFile(const QString &fileName);
    // Sorts the countries and their operators and writes them, atomically,
    // making the folder. A country without operators writes no line, so it
    // is gone when the file is read again. A list whose load failed is not
    // written over its file until it has been changed, so a file that could
    // not be read is not lost to an empty list.
    bool SaveToFile(const QString &fileName, QString *error = nullptr);
    bool SaveToDevice(QIODevice &device, QString *error = nullptr);
    // The seven comment lines alone, making the folder.
    static bool WriteHeaderFile(const QString &fileName, QString *error = nullptr);

protected:
    void ItemsChanged() override { LoadFailed = false; }

private:
    enum class TRecordSource { Codes, Update };
    void ReadRecords(const QByteArray &bytes, TRecordSource source);
    void ReadRecord(QString line, TRecordSource source);

    bool LoadFailed = false; // and nothing changed since
};
