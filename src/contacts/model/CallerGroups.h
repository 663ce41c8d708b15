#pragma once
// Caller groups: the groups a phone sorts contacts into (family, friends ...),
// each with a name and a ringing tone, and the list that merges the groups
// coming from the phone, from files and from the user and keeps them in
// "CallerGroups.dat" in the phone's cache folder.
//
// A group the phone has carries the phone's id (above 0); one the phone does
// not have yet carries a local id of -10 or below. Storage 1 marks a group
// kept on the computer only, which is never written to the phone.

#include "platform/UnreadableFiles.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

class TSymbianCallerGroup
{
public:
    using TChangeEvent = std::function<void(TSymbianCallerGroup *group)>;

    static constexpr quint8 StoragePhone = 0;
    static constexpr quint8 StorageComputerOnly = 1;

    TSymbianCallerGroup() = default;
    TSymbianCallerGroup(const TSymbianCallerGroup &) = delete;
    TSymbianCallerGroup &operator=(const TSymbianCallerGroup &) = delete;

    // The group differs from the phone's copy.
    bool Changed() const { return ChangedFlag; }
    void SetChanged(bool changed) { ChangedFlag = changed; }

    quint8 Storage() const { return StorageValue; }
    int ID() const { return Id; }
    const QString &Name() const { return GroupName; }
    // A file path on the phone.
    const QString &Ringtone() const { return Tone; }

    // These store a different value, mark the group changed and fire OnChange.
    void SetID(int id);
    void SetName(const QString &name);
    void SetStorage(quint8 storage);
    // The tone is the phone's to choose and is never written back, so taking
    // it over marks nothing changed.
    void SetRingtone(const QString &ringtone) { Tone = ringtone; }

    // Fired by SetID, SetName and SetStorage with this group.
    TChangeEvent OnChange;

    // The name the phone and the computer last agreed on (a complete read
    // of the groups, or a write); none for a group the phone never had.
    // The user changed the group when its name differs from it: a rename
    // undone is no change, and the cache keeps it, so a restart does not
    // pass the user's rename off as the phone's name.
    std::optional<QString> AgreedName;

    // The group's record: Base64 of the comma text of "ID", "Name",
    // "Ringtone" and "Storage"; the phone's cache (`withAgreed`) adds the
    // agreed name ("Agreed", "AgreedName"), which is no part of the
    // contact files the user exchanges.
    QByteArray SaveToString(bool withAgreed = false) const;
    // Items that are absent or do not convert keep their old values, except
    // the texts, which are empty when absent. The group ends up Changed;
    // readers of trusted data clear that again.
    void LoadFromString(const QByteArray &record);

private:
    void NotifyChange();

    bool ChangedFlag = false;
    quint8 StorageValue = StoragePhone;
    int Id = 0;
    QString GroupName;
    QString Tone;
};

// The outcome of writing the groups: false with the reason when nothing or
// not all was written (an old file is then whole).
struct TCallerGroupsSaveResult
{
    bool Saved = false;
    QString Error;

    explicit operator bool() const { return Saved; }
};

class TSymbianCallerGroupList
{
public:
    // The first local id; later ones count down from it.
    static constexpr int FirstLocalID = -10;

    TSymbianCallerGroupList() = default;
    virtual ~TSymbianCallerGroupList();
    TSymbianCallerGroupList(const TSymbianCallerGroupList &) = delete;
    TSymbianCallerGroupList &operator=(const TSymbianCallerGroupList &) = delete;

    // The key text of the data file; empty means no key. Set by the phone
    // together with the contacts' own.
    const QByteArray &KeyText() const { return Key; }
    void SetKeyText(const QByteArray &keyText) { Key = keyText; }

    int Count() const { return static_cast<int>(Groups.size()); }
    TSymbianCallerGroup *GetGroup(int index) const { return Groups.at(static_cast<size_t>(index)).get(); }
    // The first group with that id, -1 when there is none.
    int IndexOfID(int id) const;
    // The first group with exactly that name (case included), -1.
    int IndexOfName(const QString &name) const;
    void Delete(int index);
    void Clear();

    // Adds the group or merges it into a listed one; returns the position
    // that holds it. Trusted groups (from the phone or its own cache) keep
    // their ids and replace a listed group of the same id; untrusted ones
    // (from the user or other files) get a local id, only rename a listed
    // group of the same id and are Changed. A group with a local id whose
    // name a listed group already has is merged into that group by name.
    int AddGroup(std::unique_ptr<TSymbianCallerGroup> group, bool trusted);
    // A group of that id and name (Storage 0 when trusted, else 1) passed to
    // AddGroup. A trusted group with a phone id is the phone's as it lists
    // it: its name is the agreed one.
    int NewGroup(int id, const QString &name, bool trusted);
    // A local id no listed group has: -10 or below.
    int NewLocalID() const { return NextLocalID(); }

    // Some group is Changed.
    bool IsModified() const;

    // Nothing, returning false, when the file does not exist; otherwise
    // every line becomes a group added with the trusted flag. Raises the
    // cache file's errors (ECacheFileError, ECompressError for a wrong key
    // or damaged data, Zandrel::EAbort for a file of another kind); the
    // list is unchanged then. Without a key text, KeyText's is used.
    bool LoadFromFile(const QString &fileName, bool trusted, const std::optional<QByteArray> &keyText = std::nullopt);
    // One record a line in list order, under KeyText; the folder is made
    // when missing. The file is replaced whole or not at all.
    TCallerGroupsSaveResult SaveToFile(const QString &fileName) const;
    // The file's bytes written to `device`.
    TCallerGroupsSaveResult SaveToDevice(QIODevice &device) const;

    // "CallerGroups.dat" of the folder. A file there that cannot be read is
    // set aside (renamed with a time stamp and ".err") and traced, so that
    // the next save does not overwrite what may still be recovered; the
    // result is false then.
    virtual bool LoadFromFolder(const QString &folder, bool trusted);
    // Writes "CallerGroups.dat" of the folder; only when that succeeded are
    // the computer-only groups no longer Changed (they never go to the
    // phone, so the file is their only copy).
    virtual TCallerGroupsSaveResult SaveToFolder(const QString &folder);

    static QString FileInFolder(const QString &folder);

private:
    int NextLocalID() const;

    std::vector<std::unique_ptr<TSymbianCallerGroup>> Groups;
    QByteArray Key;
    // An unreadable file that could not be set aside: no save may replace it.
    TUnreadCacheFiles UnreadCacheFiles;
};
