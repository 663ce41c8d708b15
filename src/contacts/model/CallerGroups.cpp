/*
 * Merges groups from the phone, its cache, other files and the user into one list, and stores that
 * list as one text record a group. New and loaded groups go through AddGroup, which settles id and
 * name clashes by whether the source is trusted and may drop either the newcomer or a listed
 * group. Setters and record loading leave a group Changed, so the loading code sets the mark again
 * once the fields are filled. A load reads the whole file before it adds the first group. Folder
 * loads and saves share a record of unreadable files, which decides whether a later save may
 * write.
 */
#include "contacts/model/CallerGroups.h"

#include "link/core/Converters.h"
#include "link/core/RecordText.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheFile.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/UnreadableFiles.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// ---- TSymbianCallerGroup ----

void TSymbianCallerGroup::NotifyChange()
{
    // The mark is set before the callback runs, so a handler that asks Changed() already sees
    // true. It fires on each differing value, even when the group was Changed before.
    ChangedFlag = true;
    if (OnChange)
        OnChange(this);
}

void TSymbianCallerGroup::SetID(int id)
{
    if (Id == id)
        return;
    Id = id;
    NotifyChange();
}

void TSymbianCallerGroup::SetName(const QString &name)
{
    if (GroupName == name)
        return;
    GroupName = name;
    NotifyChange();
}

void TSymbianCallerGroup::SetStorage(quint8 storage)
{
    if (StorageValue == storage)
        return;
    StorageValue = storage;
    NotifyChange();
}

QByteArray TSymbianCallerGroup::SaveToString(bool withAgreed) const
{
    // Names and tones are written as hex text, so what a user types cannot be mistaken for the
    // record's own punctuation.
    TRecordText record;
    record.AddNumber("ID", Id);
    record.Add("Name", WideStrToHex(GroupName));
    record.Add("Ringtone", WideStrToHex(Tone));
    record.AddNumber("Storage", StorageValue);
    // The separate "Agreed" flag tells an agreed name that is empty from none at all; the loader
    // reads "AgreedName" only when the flag is set.
    if (withAgreed && AgreedName) {
        record.AddFlag("Agreed", true);
        record.Add("AgreedName", WideStrToHex(*AgreedName));
    }
    return record.ToBase64();
}

// The members are assigned directly and not through the setters, so OnChange does not fire while a
// record is loaded.
void TSymbianCallerGroup::LoadFromString(const QByteArray &text)
{
    const TRecordText record = TRecordText::FromBase64(text);
    record.ReadNumber("ID", &Id);
    // The number is read into a wider variable that starts at the present value, then narrowed to
    // eight bits: a record with 257 would give storage 1.
    qint32 storage = StorageValue;
    if (record.ReadNumber("Storage", &storage))
        StorageValue = static_cast<quint8>(storage);
    GroupName = HexToWideStr(record.Value("Name"));
    Tone = HexToWideStr(record.Value("Ringtone"));
    // Dropped first, so that a group loaded a second time does not keep the agreed name of its
    // earlier record.
    AgreedName.reset();
    if (record.Flag("Agreed"))
        AgreedName = HexToWideStr(record.Value("AgreedName"));
    ChangedFlag = true;
}

// ---- TSymbianCallerGroupList ----

TSymbianCallerGroupList::~TSymbianCallerGroupList() = default;

int TSymbianCallerGroupList::IndexOfID(int id) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Groups[static_cast<size_t>(i)]->ID() == id)
            return i;
    }
    return -1;
}

int TSymbianCallerGroupList::IndexOfName(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Groups[static_cast<size_t>(i)]->Name() == name)
            return i;
    }
    return -1;
}

void TSymbianCallerGroupList::Delete(int index)
{
    // The index must be a listed one, as nothing checks it here. The group is destroyed, and the
    // groups behind it move down one place, so positions kept from before no longer fit.
    Groups.erase(Groups.begin() + index);
}

void TSymbianCallerGroupList::Clear()
{
    Groups.clear();
}

int TSymbianCallerGroupList::NextLocalID() const
{
    // Below every local id at or under the running value, walked in list
    // order; ids of phone groups never come near it.
    int id = FirstLocalID;
    // With ids 5, -10 and -12 the value starts at -10, passes 5 unchanged, becomes -11 at -10 and
    // -13 at -12. One pass is enough, since the value only falls and ends below each local id it
    // met.
    for (const auto &group : Groups) {
        if (id >= group->ID())
            id = group->ID() - 1;
    }
    return id;
}

int TSymbianCallerGroupList::AddGroup(std::unique_ptr<TSymbianCallerGroup> group, bool trusted)
{
    if (!group)
        return -1;
    // Set before the id is settled: SetID further down marks the group changed again, so a trusted
    // group that has to be renumbered ends up Changed.
    group->SetChanged(!trusted);
    // Only phone ids are matched here; a local id from another source may stand for a different
    // group.
    const int found = group->ID() > 0 ? IndexOfID(group->ID()) : -1;
    if (found >= 0) {
        if (!trusted) {
            // The phone's group stays what it is; the user only renamed it.
            Groups[static_cast<size_t>(found)]->SetName(group->Name());
            return found;
        }
        // The replacement goes to the end of the list, so the position returned is the new last
        // one and not the one found.
        Delete(found);
        group->SetChanged(false);
        Groups.push_back(std::move(group));
        return Count() - 1;
    }

    // A local id read back from the phone's own cache stays what it was:
    // contacts refer to their groups by id, and a renumbered group would
    // lose its members at the next clean-up of unknown ids.
    const bool keepLocalID = trusted && group->ID() <= FirstLocalID && IndexOfID(group->ID()) < 0;
    if (group->ID() <= 0 && !keepLocalID)
        group->SetID(NextLocalID());
    // Runs after the numbering, so a newcomer has its final id here. If "Family" is listed as -10
    // and the phone brings "Family" as 5, the local one is deleted and 5 is appended; the other
    // way round the newcomer is dropped and the position of 5 is returned.
    const int sameName = IndexOfName(group->Name());
    if (sameName >= 0) {
        if (Groups[static_cast<size_t>(sameName)]->ID() <= 0) {
            Delete(sameName);
        } else if (group->ID() <= 0) {
            // A group of a file or of the user that the phone already has.
            return sameName;
        }
        // Two phone groups of one name are two groups.
    }
    Groups.push_back(std::move(group));
    return Count() - 1;
}

int TSymbianCallerGroupList::NewGroup(int id, const QString &name, bool trusted)
{
    auto group = std::make_unique<TSymbianCallerGroup>();
    group->SetID(id);
    group->SetName(name);
    group->SetStorage(trusted ? TSymbianCallerGroup::StoragePhone : TSymbianCallerGroup::StorageComputerOnly);
    if (trusted && id > 0)
        group->AgreedName = name;
    // The setters above marked the new group changed; AddGroup then sets the mark anew from the
    // trusted flag.
    group->SetChanged(false);
    return AddGroup(std::move(group), trusted);
}

bool TSymbianCallerGroupList::IsModified() const
{
    for (const auto &group : Groups) {
        if (group->Changed())
            return true;
    }
    return false;
}

bool TSymbianCallerGroupList::LoadFromFile(const QString &fileName, bool trusted,
                                           const std::optional<QByteArray> &keyText)
{
    if (!QFileInfo::exists(fileName))
        return false;
    // All lines are read before the first group is added, so an exception from the reader leaves
    // the list as it was.
    QByteArrayList lines;
    if (!LoadStringListFromCacheFile(fileName, keyText.value_or(Key), &lines))
        return false;
    for (const QByteArray &line : std::as_const(lines)) {
        auto group = std::make_unique<TSymbianCallerGroup>();
        group->LoadFromString(line);
        // A cache from before the agreed name was kept: a phone group's
        // name is the one the two copies last agreed on.
        if (trusted && !group->AgreedName && group->ID() > 0)
            group->AgreedName = group->Name();
        group->SetChanged(false);
        // The user's rename not yet written keeps its mark.
        const bool renamed = trusted && group->AgreedName && group->Name() != *group->AgreedName;
        const int at = AddGroup(std::move(group), trusted);
        if (renamed && at >= 0)
            GetGroup(at)->SetChanged(true);
    }
    return true;
}

namespace {

QByteArrayList Records(const std::vector<std::unique_ptr<TSymbianCallerGroup>> &groups)
{
    QByteArrayList lines;
    lines.reserve(static_cast<qsizetype>(groups.size()));
    for (const auto &group : groups)
        lines.append(group->SaveToString(true));
    return lines;
}

} // namespace

TCallerGroupsSaveResult TSymbianCallerGroupList::SaveToFile(const QString &fileName) const
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("Cannot create folder \"%1\".").arg(folder)};
    // The agreed names go into the file too, as a later load needs them to recognise a rename not
    // yet written to the phone.
    const QByteArrayList lines = Records(Groups);
    try {
        SaveStringListToCacheFile(&lines, fileName, Key);
    } catch (const Zandrel::Exception &error) {
        return {false, error.Message()};
    }
    return {true, QString()};
}

TCallerGroupsSaveResult TSymbianCallerGroupList::SaveToDevice(QIODevice &device) const
{
    const QByteArrayList lines = Records(Groups);
    try {
        SaveStringListToCacheFile(&lines, device, Key);
    } catch (const Zandrel::Exception &error) {
        return {false, error.Message()};
    }
    return {true, QString()};
}

QString TSymbianCallerGroupList::FileInFolder(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(CallerGroupsFileName));
}

bool TSymbianCallerGroupList::LoadFromFolder(const QString &folder, bool trusted)
{
    const QString fileName = FileInFolder(folder);
    try {
        // The groups are added to those already listed, as nothing is cleared first. A missing
        // file gives false without an exception, and is treated here like a full load: a phone
        // without saved groups is no error.
        LoadFromFile(fileName, trusted);
        UnreadCacheFiles.LoadedWhole(fileName);
        return true;
    } catch (const Zandrel::Exception &error) {
        UnreadCacheFiles.LoadedInPart(fileName, error.Message());
        return false;
    }
}

TCallerGroupsSaveResult TSymbianCallerGroupList::SaveToFolder(const QString &folder)
{
    const QString fileName = FileInFolder(folder);
    QString refused;
    // Asked before anything is written, so a file that is being kept is not replaced; the reason
    // in `refused` goes back to the caller.
    if (!UnreadCacheFiles.MayWrite(
            fileName,
            QCoreApplication::translate("T7650Phonebook",
                                        "\"%1\" could not be read and is kept; the groups were not saved."),
            &refused))
        return {false, refused};
    TCallerGroupsSaveResult result = SaveToFile(fileName);
    if (!result) {
        CallLogger.Log(QStringLiteral("Caller groups not saved: %1").arg(result.Error));
        return result;
    }
    // Reached only after a successful save. Groups of the phone keep their mark, because writing
    // the cache does not bring a rename to the phone.
    for (const auto &group : Groups) {
        if (group->Storage() == TSymbianCallerGroup::StorageComputerOnly)
            group->SetChanged(false);
    }
    return result;
}
