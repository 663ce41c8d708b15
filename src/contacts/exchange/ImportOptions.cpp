/*
 * Keeps the settings for exchanging contacts with a desktop address book in the registry and
 * applies them to numbers and categories. A group mapping holds three parallel lists, so a
 * position means the same group in each, and it reads and writes itself below the options key. The
 * import options store their own values first and then hand over to their two mappings. Conversion
 * runs both ways: categories lead through active mapped groups to caller-group ids, and ids lead
 * through group names back to categories. Text passed in is split at the user's list separator,
 * while stored lists are comma text.
 */
#include "contacts/exchange/ImportOptions.h"

#include "contacts/model/CallerGroups.h"
#include "link/core/IntegerList.h"
#include "link/core/Locales.h"
#include "link/core/RecordText.h"
#include "platform/DesktopContacts.h"
#include "platform/Registry.h"

#include <QByteArrayList>

#include <exception>
#include <new>

using Zandrel::RegIniFile;

namespace {

const QString ImportOptionsSection = QStringLiteral("Import Options");
// The path is relative to the options key, because a mapping opens a registry key of its own and
// KeyOf joins the two. Changing the text would leave mappings already stored under it unread.
const QString OutlookMappingKey = QStringLiteral("Import Options\\Outlook Mapping");
const QString LotusMappingKey = QStringLiteral("Import Options\\Lotus Mapping");

// Below a mapping's key, General holds the count, while Groups, Active and Categories each hold
// one value per group, named by its position: group 2 is spread over the value "2" of all three.
const QString GeneralSection = QStringLiteral("General");
const QString GroupsSection = QStringLiteral("Groups");
const QString ActiveSection = QStringLiteral("Active");
const QString CategoriesSection = QStringLiteral("Categories");
const QString UnwantedSection = QStringLiteral("Unwanted");

// Category lists use the comma text of the contact records. Its quoting
// looks only at ASCII bytes, so UTF-8 carries any text through it whole.
QStringList SplitCategories(const QString &commaText)
{
    QStringList items;
    for (const QByteArray &item : SplitCommaText(commaText.toUtf8()))
        items.append(QString::fromUtf8(item));
    return items;
}

QString JoinCategories(const QStringList &items)
{
    if (items.isEmpty())
        return {};
    QByteArrayList bytes;
    bytes.reserve(items.size());
    for (const QString &item : items)
        bytes.append(item.toUtf8());
    return QString::fromUtf8(JoinCommaText(bytes));
}

bool ContainsText(const QStringList &list, const QString &text)
{
    // Compares whole items, so "work" finds "Work" but not "Workshop".
    return list.contains(text, Qt::CaseInsensitive);
}

// A Boolean is the integer read: any number but 0 is true.
bool ReadFlag(const RegIniFile &ini, const QString &section, const QString &name, bool defaultValue)
{
    return ini.ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

QString KeyOf(const QString &key, const QString &subKey)
{
    return key + QLatin1Char('\\') + subKey;
}

// An address book's category text split at the user's list separator,
// trimmed, without empty parts.
// The categories trimmed, without the empty ones.
QStringList CleanCategories(const QStringList &categories)
{
    QStringList parts;
    for (const QString &part : categories) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts;
}

QStringList CategoryParts(const QString &text)
{
    // With ";" as the separator, "Work; ;Home " splits into "Work", " " and "Home ", and comes out
    // as "Work" and "Home".
    return CleanCategories(text.split(ListSeparator()));
}

} // namespace

// ---------------------------------------------------------------------------
// TGroupMapping

void TGroupMapping::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("Group index out of bounds (%1)").arg(index));
}

QString TGroupMapping::GetGroupName(int index) const
{
    // value() gives an empty string for a position outside the list, so no check is needed, unlike
    // GetActive, which raises.
    return GroupNames.value(index);
}

int TGroupMapping::IndexOfGroup(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (GroupNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TGroupMapping::AddGroup(const QString &name)
{
    if (name.isEmpty())
        return NameEmpty;
    if (HasGroup(name))
        return NameExists;
    // The count before appending is both the new group's position and the length to cut the lists
    // back to if a later append fails.
    const int index = Count();
    try {
        GroupNames.append(name);
    } catch (const std::bad_alloc &) {
        return NotAdded;
    }
    try {
        GroupCategories.append(QStringList());
        ActiveFlags.append(true);
    } catch (const std::bad_alloc &) {
        // Cuts the lists back to their old length so that all three agree again. Flags need no
        // cut: theirs is the last append, so when anything here fails no flag was added.
        GroupNames.resize(index);
        GroupCategories.resize(index);
        return CategoriesNotAttached;
    }
    return index;
}

bool TGroupMapping::DeleteGroup(int index)
{
    if (index < 0 || index >= Count())
        return false;
    // The three removals belong together, or later groups would take on their neighbour's
    // categories and flag. Groups behind this one move down by one, so positions a caller kept for
    // them no longer fit.
    GroupNames.removeAt(index);
    GroupCategories.removeAt(index);
    ActiveFlags.removeAt(index);
    return true;
}

bool TGroupMapping::GetActive(int index) const
{
    CheckIndex(index);
    return ActiveFlags.at(index);
}

void TGroupMapping::SetActive(int index, bool active)
{
    // Raising here is something LoadFromRegistry depends on: it ends the load when a stored name
    // was refused.
    CheckIndex(index);
    ActiveFlags[index] = active;
}

QString TGroupMapping::GetCategories(int index) const
{
    return JoinCategories(Categories(index));
}

void TGroupMapping::SetCategories(int index, const QString &commaText)
{
    // Passes over a bad position silently, so unlike SetActive it cannot tell a caller that the
    // group is missing.
    if (index < 0 || index >= Count())
        return;
    GroupCategories[index] = SplitCategories(commaText);
}

QStringList TGroupMapping::Categories(int index) const
{
    return GroupCategories.value(index);
}

QString TGroupMapping::GetUnwanted() const
{
    return JoinCategories(UnwantedCategories);
}

void TGroupMapping::SetUnwanted(const QString &commaText)
{
    UnwantedCategories = SplitCategories(commaText);
}

bool TGroupMapping::Clear()
{
    GroupNames.clear();
    GroupCategories.clear();
    ActiveFlags.clear();
    UnwantedCategories.clear();
    return true;
}

bool TGroupMapping::LoadFromRegistry(const QString &key, const QString &subKey)
{
    // Done before anything can fail, so an unsuccessful load never leaves groups of the previous
    // mapping behind.
    Clear();
    try {
        const RegIniFile ini(KeyOf(key, subKey), Zandrel::HKEY_CURRENT_USER, Zandrel::RegAccess::ReadOnly);
        // Without a stored count the loop does not run, and the mapping loads as one without
        // groups, which still counts as success.
        const qint32 count = ini.ReadInteger(GeneralSection, QStringLiteral("Count"), 0);
        // A refused name leaves this position without a group, so the flag of
        // the first position past the groups raises; that also bounds the loop
        // whatever count is stored.
        for (qint32 i = 0; i < count; ++i) {
            const QString ident = QString::number(i);
            // AddGroup's result is not looked at here. With the stored names "Family", "family"
            // and "Work", position 1 is refused as a duplicate, the count stays 1 and SetActive(1)
            // raises: "Family" remains, "Work" and the unwanted categories are not read, and the
            // result is false. A missing name reads as "Group", so a second missing one is a
            // duplicate too.
            AddGroup(ini.ReadString(GroupsSection, ident, QStringLiteral("Group")));
            // Must come before SetCategories, which would ignore the missing position. A group
            // without a stored flag becomes inactive here, although AddGroup starts it active.
            SetActive(i, ReadFlag(ini, ActiveSection, ident, false));
            SetCategories(i, ini.ReadString(CategoriesSection, ident, QString()));
        }
        // The unwanted categories are one list for the whole mapping, so they take the single
        // value "0".
        SetUnwanted(ini.ReadString(UnwantedSection, QStringLiteral("0"), QString()));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TGroupMapping::SaveToRegistry(const QString &key, const QString &subKey) const
{
    try {
        RegIniFile ini(KeyOf(key, subKey));
        ini.WriteInteger(GeneralSection, QStringLiteral("Count"), Count());
        for (int i = 0; i < Count(); ++i) {
            const QString ident = QString::number(i);
            ini.WriteString(GroupsSection, ident, GroupNames.at(i));
            ini.WriteBool(ActiveSection, ident, ActiveFlags.at(i));
            ini.WriteString(CategoriesSection, ident, JoinCategories(GroupCategories.at(i)));
        }
        ini.WriteString(UnwantedSection, QStringLiteral("0"), GetUnwanted());
        return ini.UpdateFile();
    } catch (const std::exception &) {
        return false;
    }
}

bool GroupHasCategory(const TGroupMapping &mapping, const QString &category, int index)
{
    // The list is read with at() below, which must not be given a position outside it.
    if (index < 0 || index >= mapping.Count())
        return false;
    return ContainsText(mapping.GroupCategories.at(index), category);
}

bool IsUnwantedCategory(const TGroupMapping &mapping, const QString &category)
{
    return ContainsText(mapping.UnwantedCategories, category);
}

// ---------------------------------------------------------------------------
// TImportOptions

bool TImportOptions::LoadFromRegistry(const QString &optionsKey)
{
    {
        // The block ends the life of this reader before the mappings open their own keys below the
        // same options key.
        const RegIniFile ini(optionsKey, Zandrel::HKEY_CURRENT_USER, Zandrel::RegAccess::ReadOnly);
        const QString &section = ImportOptionsSection;
        TransferNumbersOnly = ReadFlag(ini, section, QStringLiteral("Transfer Numbers Only"), false);
        // Written as "Transfer Invisible": value names compare without regard
        // to case, so both spellings name one value.
        TransferInvisible = ReadFlag(ini, section, QStringLiteral("Transfer invisible"), false);
        NewP = ini.ReadString(section, QStringLiteral("NewP"), QString());
        OldP = ini.ReadString(section, QStringLiteral("OldP"), QString());
        AddP = ini.ReadString(section, QStringLiteral("AddP"), QString());
        GoodP = ini.ReadString(section, QStringLiteral("GoodP"), QString());
        BadStarts = SplitCategories(ini.ReadString(section, QStringLiteral("BadStarts"), QString()));
        Brackets = ini.ReadInteger(section, QStringLiteral("Brackets"), 0);
    }
    // Both results are taken before they are combined; calling the loads inside the && would skip
    // the Lotus mapping whenever the Outlook one failed.
    const bool outlook = OutlookMapping.LoadFromRegistry(optionsKey, OutlookMappingKey);
    const bool lotus = LotusMapping.LoadFromRegistry(optionsKey, LotusMappingKey);
    return outlook && lotus;
}

bool TImportOptions::SaveToRegistry(const QString &optionsKey) const
{
    bool saved = false;
    try {
        RegIniFile ini(optionsKey);
        const QString &section = ImportOptionsSection;
        ini.WriteBool(section, QStringLiteral("Transfer Numbers Only"), TransferNumbersOnly);
        ini.WriteBool(section, QStringLiteral("Transfer Invisible"), TransferInvisible);
        ini.WriteString(section, QStringLiteral("NewP"), NewP);
        ini.WriteString(section, QStringLiteral("OldP"), OldP);
        ini.WriteString(section, QStringLiteral("AddP"), AddP);
        ini.WriteString(section, QStringLiteral("GoodP"), GoodP);
        ini.WriteString(section, QStringLiteral("BadStarts"), JoinCategories(BadStarts));
        ini.WriteInteger(section, QStringLiteral("Brackets"), Brackets);
        saved = ini.UpdateFile();
    } catch (const std::exception &) {
        saved = false;
    }
    // The mappings are written even when the options were not: each stands
    // on its own.
    const bool outlook = OutlookMapping.SaveToRegistry(optionsKey, OutlookMappingKey);
    const bool lotus = LotusMapping.SaveToRegistry(optionsKey, LotusMappingKey);
    return saved && outlook && lotus;
}

// ---------------------------------------------------------------------------
// Numbers and categories

QString ApplyPrefixRules(const TImportOptions &options, const QString &number)
{
    // Without this, an empty number would reach the AddP rule and come back as a bare prefix.
    if (number.isEmpty())
        return {};
    // Every text starts with an empty one, so an empty OldP has to be ruled out or NewP would go
    // before each number. With OldP "0" and NewP "+49", "030123" becomes "+4930123"; returning
    // here keeps AddP from being put in front as well.
    if (!options.OldP.isEmpty() && number.startsWith(options.OldP, Qt::CaseSensitive))
        return options.NewP + number.mid(options.OldP.size());
    // With AddP "+49" and GoodP "+", "3012" becomes "+493012" while "+4412" stays as it is. An
    // empty GoodP exempts no number, which is why it is tested apart from startsWith.
    if (!options.AddP.isEmpty() && (options.GoodP.isEmpty() || !number.startsWith(options.GoodP, Qt::CaseSensitive)))
        return options.AddP + number;
    return number;
}

int CategoriesToGroups(const QString &categories, const TSymbianCallerGroupList &groups,
                       const TGroupMapping &mapping, TIntegerList &ids)
{
    // The list overload cleans the parts once more, which changes nothing here but is needed for
    // callers that pass it a raw list.
    return CategoriesToGroups(CategoryParts(categories), groups, mapping, ids);
}

int CategoriesToGroups(const QStringList &categories, const TSymbianCallerGroupList &groups,
                       const TGroupMapping &mapping, TIntegerList &ids)
{
    try {
        const QStringList parts = CleanCategories(categories);
        // All categories are checked before the first id is added, so a contact refused for its
        // last category still leaves `ids` as the caller passed it.
        if (mapping.UnwantedCount() > 0) {
            for (const QString &part : parts) {
                if (IsUnwantedCategory(mapping, part))
                    return cgUnwanted;
            }
        }
        // The inner loop does not stop at a match: a category listed by two active groups adds the
        // ids of both.
        for (const QString &part : parts) {
            for (int i = 0; i < mapping.Count(); ++i) {
                if (!mapping.GetActive(i) || !GroupHasCategory(mapping, part, i))
                    continue;
                // A mapped group that the caller groups do not have is passed over without an
                // error.
                const int index = groups.IndexOfName(mapping.GetGroupName(i));
                if (index >= 0)
                    ids.AddUnique(groups.GetGroup(index)->ID());
            }
        }
        // Tells that the mapping ran through, not that an id was found; `ids` may be unchanged.
        return cgMapped;
    } catch (const std::exception &) {
        // Ids added before the exception stay in the caller's list.
        return cgError;
    }
}

QStringList GroupsToCategories(const QStringList &categories, const TSymbianCallerGroupList &groups,
                               const TGroupMapping &mapping, const TIntegerList &groupIds)
{
    QStringList parts = CleanCategories(categories);
    for (const qint32 id : groupIds.Values()) {
        const int index = groups.IndexOfID(id);
        if (index < 0)
            continue;
        // Ids and mapping positions have nothing in common, so the group's name is the link
        // between them.
        const int mapped = mapping.IndexOfGroup(groups.GetGroup(index)->Name());
        if (mapped < 0 || !mapping.GetActive(mapped))
            continue;
        for (const QString &category : mapping.Categories(mapped)) {
            // Looks through the contact's own categories and those added by earlier groups. A
            // contact with "work" and a group listing "Work" and "Office" ends with "work" and
            // "Office", the contact's spelling being kept.
            if (!ContainsText(parts, category))
                parts.append(category);
        }
    }
    return parts;
}

QString GroupsToCategories(const QString &categories, const TSymbianCallerGroupList &groups,
                           const TGroupMapping &mapping, const TIntegerList &groupIds)
{
    // The list overload lets exceptions through; they are caught here, where the original text is
    // at hand to give back.
    try {
        return JoinCategories(GroupsToCategories(CategoryParts(categories), groups, mapping, groupIds))
            .replace(QLatin1Char(','), ListSeparator());
    } catch (const std::exception &) {
        return categories;
    }
}

// The desktop contact store answers for the mail program's address book.
int GetOutlookVersion()
{
    const std::unique_ptr<IDesktopContactStore> store = OpenDesktopContactStore();
    return store ? store->Version() : 0;
}

bool IsLotusNotesInstalled()
{
    return false;
}
