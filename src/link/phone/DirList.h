#pragma once
// The special media folders of one phone (the folders the gallery shows as
// its Images, Sounds and Videos branches) and their file "Specials.dat".
//
// "Specials.dat" is 8-bit text, one line per folder in list order, each line
// ended by CR LF: the kinds as a decimal number (0 to 7), a TAB, and the
// folder's path as hex of its UCS-2 big-endian form.

#include <QString>

#include <vector>

// Kind bits of a special folder.
enum : int {
    sdkImages = 1,
    sdkSounds = 2,
    sdkVideos = 4,
    sdkAll = sdkImages | sdkSounds | sdkVideos,
};

// Flag bytes handed to TSpecialDirectoryList::Add: the kind bits shifted left
// by one, or "all three".
enum : int {
    sdfImages = 2,
    sdfSounds = 4,
    sdfVideos = 8,
    sdfAllKinds = 0x10,
};

class TSpecialDirInfo
{
public:
    QString Path; // folder form
    int Kinds = 0;

    // One file line without its line end.
    QString SaveToString() const;
    // False, leaving the item as it was, for a line that cannot be read.
    bool LoadFromString(const QString &line);
};

class TSpecialDirectoryList
{
public:
    int Count() const { return int(items_.size()); }
    const TSpecialDirInfo &At(int index) const { return items_.at(std::size_t(index)); }
    void Clear()
    {
        items_.clear();
        keys_.clear();
    }

    // A new folder gets the kinds of the flag byte, a listed one has its kinds
    // replaced by them; 0x10 stands for all three. Answers the folder's index.
    int Add(const QString &path, int flagByte);
    void Delete(const QString &path);
    int IndexOf(const QString &path) const;
    // The listed folder with the longest path that is a prefix of `path` (an
    // equal path counts); -1 when there is none.
    int FindParent(const QString &path) const;

    // A missing file loads nothing and is no failure. Readable lines are
    // taken even when others are damaged; the result is false then, and when
    // the file cannot be read.
    bool LoadFromFile(const QString &file);
    // Written atomically; false when the file could not be written.
    bool SaveToFile(const QString &file) const;

private:
    std::vector<TSpecialDirInfo> items_;
    // PathKey of each item's path, in step with items_: the gallery asks for
    // a folder's special parent once for every folder of the phone.
    std::vector<QString> keys_;
};
