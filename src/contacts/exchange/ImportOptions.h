#pragma once
// The user's options for contacts that come from (and go back to) a desktop
// address book: which numbers are taken, how number prefixes are rewritten,
// and how the address book's categories become the phone's caller groups.
//
// TGroupMapping lists caller-group names, each with an active flag and the
// categories that lead into it, and the categories whose contacts are not
// wanted at all. Names and categories compare without regard to case.
// TImportOptions keeps the options and one mapping per address book under
// the program's options key:
//   <options key>\Import Options                  the options themselves
//   <options key>\Import Options\Outlook Mapping  \General, \Groups,
//   <options key>\Import Options\Lotus Mapping     \Active, \Categories, \Unwanted
// Every value is a text (numbers in decimal, flags "0" or "1"); category
// lists are comma text, quoted where an item holds blanks, commas or quotes.

#include <QList>
#include <QString>
#include <QStringList>

class TIntegerList;
class TSymbianCallerGroupList;

class TGroupMapping
{
public:
    // AddGroup's refusals.
    static constexpr int NotAdded = -1;
    static constexpr int CategoriesNotAttached = -2;
    static constexpr int NameExists = -3;
    static constexpr int NameEmpty = -4;

    // Clears the mapping and reads it from the key `key` + "\" + `subKey`;
    // false when the stored mapping does not read whole (a duplicate or empty
    // group name shifts the positions of what follows): what was read up to
    // there stays.
    bool LoadFromRegistry(const QString &key, const QString &subKey);
    // Writes the mapping there; values of positions beyond the count are
    // left as they are (the count tells a reader where they end).
    bool SaveToRegistry(const QString &key, const QString &subKey) const;

    int Count() const { return static_cast<int>(GroupNames.size()); }
    // Empty beyond the end.
    QString GetGroupName(int index) const;
    // The position of the group of that name, -1.
    int IndexOfGroup(const QString &name) const;
    bool HasGroup(const QString &name) const { return IndexOfGroup(name) >= 0; }
    // The new group's position (it starts active, without categories), or
    // one of the refusals above; a name refused leaves the mapping unchanged.
    int AddGroup(const QString &name);
    // False for a position outside the list.
    bool DeleteGroup(int index);

    // Both raise EListError for a position outside the list.
    bool GetActive(int index) const;
    void SetActive(int index, bool active);

    // The group's categories as comma text; empty beyond the end, where
    // setting does nothing.
    QString GetCategories(int index) const;
    void SetCategories(int index, const QString &commaText);
    // The group's categories one by one; empty beyond the end.
    QStringList Categories(int index) const;

    // The unwanted categories as comma text.
    QString GetUnwanted() const;
    void SetUnwanted(const QString &commaText);
    int UnwantedCount() const { return static_cast<int>(UnwantedCategories.size()); }

    // Removes every group and the unwanted categories.
    bool Clear();

private:
    friend bool GroupHasCategory(const TGroupMapping &mapping, const QString &category, int index);
    friend bool IsUnwantedCategory(const TGroupMapping &mapping, const QString &category);

    void CheckIndex(int index) const;

    // Same positions in the three lists.
    QStringList GroupNames;
    QList<QStringList> GroupCategories;
    QList<bool> ActiveFlags;
    QStringList UnwantedCategories;
};

// The group at `index` lists the category; false beyond the end.
bool GroupHasCategory(const TGroupMapping &mapping, const QString &category, int index);
bool IsUnwantedCategory(const TGroupMapping &mapping, const QString &category);

class TImportOptions
{
public:
    // Each value reads with its default when missing or not convertible; the
    // mappings follow. False when a mapping did not read whole.
    bool LoadFromRegistry(const QString &optionsKey);
    // False when something was not written.
    bool SaveToRegistry(const QString &optionsKey) const;

    // Kept for the Outlook import, which decides what they change.
    bool TransferNumbersOnly = false;
    bool TransferInvisible = false;
    TGroupMapping OutlookMapping;
    TGroupMapping LotusMapping;
    qint32 Brackets = 0;
    // Number beginnings, for the Outlook import.
    QStringList BadStarts;
    // A number that begins with OldP has it replaced by NewP; any other one
    // gets AddP in front unless it begins with GoodP.
    QString NewP;
    QString OldP;
    QString AddP;
    QString GoodP;
};

// The number with the prefix rules applied; empty for an empty number.
// Prefixes compare exactly, case included.
QString ApplyPrefixRules(const TImportOptions &options, const QString &number);

// Results of CategoriesToGroups.
enum : int { cgMapped = 0, cgUnwanted = 1, cgError = 2 };

// The categories of an address-book contact (a text separated by the user's
// list separator) turned into caller groups: for every category that an
// active group of the mapping lists, the id of the caller group of exactly
// that name is added to `ids` (once). cgUnwanted, adding nothing, when one
// of the categories is unwanted.
int CategoriesToGroups(const QString &categories, const TSymbianCallerGroupList &groups,
                       const TGroupMapping &mapping, TIntegerList &ids);
// The same for a list of categories, each item one category: a category
// that holds the list separator stays whole.
int CategoriesToGroups(const QStringList &categories, const TSymbianCallerGroupList &groups,
                       const TGroupMapping &mapping, TIntegerList &ids);

// The way back: `categories` extended by the categories of the active
// mapped groups named by the caller groups of `groupIds` (ids not in `groups`
// are passed over), each category once whatever its case; the result is
// separated by the user's list separator. On an error the text comes back
// as it was.
QString GroupsToCategories(const QString &categories, const TSymbianCallerGroupList &groups,
                           const TGroupMapping &mapping, const TIntegerList &groupIds);
// The same for a list of categories, each item one category.
QStringList GroupsToCategories(const QStringList &categories, const TSymbianCallerGroupList &groups,
                               const TGroupMapping &mapping, const TIntegerList &groupIds);

// The major version of the installed Outlook, 0 when there is none.
int GetOutlookVersion();
bool IsLotusNotesInstalled();
