#pragma once
// IPhoneFolders: what the folder menu asks of the list of known phones: the
// phone-data folders it knows (TTarnelDirectories), the current, default and
// work folders, switching the list to another folder, and what a switch or a
// copy of a phone checks first (unsaved phones, one phone's save, the size
// of the temporary folder). A list that keeps its phones in folders offers
// it through IPhoneList::Folders().

#include <QString>

#include <functional>
#include <vector>

class IPhone;

// The load progress of the phone list: with an index other than -1 phone
// `index` of `count` begins; with a step other than -1 the phone is at step
// `step` of `steps`, described by `text`.
using TLoadPhonesProgress = std::function<void(int index, int count, const QString &text,
                                               const QString &secondText, int steps, int step)>;

// One phone-data directory of the folder menu.
struct TTarnelDirectory
{
    QString Path;
    QString Name;       // the user's short alias of the directory
    bool QuickList = false;
    qint32 PhoneCount = 0;
};

class TTarnelDirectories
{
public:
    static constexpr int MaxTextLength = 255;

    // Replaces the name and flag of the record of that path (compared
    // without regard to case), or appends one; texts cut to 255 characters.
    void Add(const QString &path, const QString &name, bool quick);
    void Delete(int index);
    int Count() const { return int(items_.size()); }
    int IndexOf(const QString &path) const;
    // Null out of range.
    const TTarnelDirectory *GetItem(int index) const;
    bool GetRecord(int index, QString &path, QString &name) const;
    bool GetQuickList(int index) const;
    void SetQuickList(int index, bool quick);
    int QuickListCount() const;
    qint32 GetPhoneCount(int index) const;
    // Counts the phone folders under each record's "Symbian" and
    // "WindowsMobile" folders (below its "Data/Phones" when it has one).
    void CountPhones();
    // Where the phones of a record's folder lie: its "Data/Phones" folder
    // when there is one (a copy of a whole program folder), else the folder
    // itself; cleaned, without a trailing "/".
    static QString PhonesFolderOf(const QString &path);

    // Set by the main window around a change of folder.
    bool Busy = false;

private:
    std::vector<TTarnelDirectory> items_;
};

class IPhoneFolders
{
public:
    virtual ~IPhoneFolders();

    virtual TTarnelDirectories &Directories() = 0;
    // The folder the phones are loaded from now.
    virtual const QString &CurrentDir() const = 0;
    virtual const QString &DefaultDir() const = 0;
    // The folder the program switches back to when another one is removed.
    virtual const QString &WorkDir() const = 0;
    virtual void SetWorkDir(const QString &folder) = 0;
    // Saves the phones of the folder being left, makes `folder` the phones
    // folder and loads its phones: every phone's data with `loadAll`, else
    // only the basic information.
    virtual void SetCurrentDir(const QString &folder, bool loadAll) = 0;
    virtual bool AreAllSaved() const = 0;
    // Writes the phone's caches; false when a file could not be written.
    virtual bool SavePhone(IPhone &phone) = 0;
    // Total bytes of the files below the temporary folder.
    virtual qint64 GetTempFolderSize() const = 0;

    // The load progress of a switch; the main window sets it around one.
    TLoadPhonesProgress OnLoadProgress;
};
