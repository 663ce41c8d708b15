#pragma once
// Files a write left on the phone because the link broke in its middle: the
// temporary copy of a new file, or an old file set aside while a new one
// took its name. They are listed in "UnfinishedUploads.dat" of the phone's
// cache folder from the moment before the phone may hold them, so that a
// restart does not forget them, and are settled at the next connection
// (TFileManager::SettleUnfinishedUploads). One line each: the phone path and
// the target as hex of their UCS-2 form and the unique id of the drive the
// file was written to (decimal), parted by TABs, ended by CR LF.
//
// A memory card is a drive of its own: another card in the same phone may
// hold files of the user's under the very same names. So a line is settled
// only on the volume it was made on. Lines of an older list carry no
// volume id; they are read all the same and settled only where the drive
// cannot have changed (a drive of the phone's own, not a memory card).
//
// The list is read and written whole at every change and kept nowhere else:
// the gallery's and the applications' file managers share it. It travels
// with the cache folder (a whole-phone archive holds it), so it starts with
// its owner line (link/store/UnfinishedLists.h), which ties it to the phone
// and to this cache folder: a list without it, or of another phone or
// folder, holds nothing. And a line is trusted only when its names are
// those the file manager makes: a temporary copy named after its target, or
// an old file set aside beside the target it goes back to. Any other line
// is skipped and dropped at the next write, never settled on the phone.

#include <QList>
#include <QString>
#include <QStringList>

// "X:\folder\name": a drive, then names of one component each, none of
// them empty, "." or "..", and nothing the file server reads as a pattern.
// A path read from a list is used only in this form.
bool IsPhoneFilePath(const QString &path);

struct TUnfinishedUpload
{
    // The names are those the file manager gives a temporary copy or an old
    // file set aside, in the folder of their target.
    bool IsWorkingName() const;

    // The phone file the program made or set aside.
    QString Path;
    // For an old file set aside, the name it goes back to unless the new
    // file took that name; empty for a temporary copy, which simply goes.
    QString Target;
    // The unique id of the drive the file was written to; 0 when it was
    // not known (a line of an older list has none).
    quint32 VolumeId = 0;
};

class TUnfinishedUploads
{
public:
    // An empty file name keeps nothing (a phone without a cache folder).
    // The list is the phone `imei`'s, kept in its cache folder `folder`.
    TUnfinishedUploads(QString fileName, QString imei, QString folder);

    // A missing or foreign file holds none; `dropped` tells whether lines
    // were skipped as not of the file manager's making.
    QList<TUnfinishedUpload> Load(bool *dropped = nullptr) const;
    // Adds the file, or gives a listed path its new target. A file is
    // known by its path on its volume: the same path on another memory
    // card is another file, whose line stays.
    void Remember(const TUnfinishedUpload &file);
    // Forgets the files, each by its path on its volume; lines not of the
    // file manager's making go too.
    void Forget(const QList<TUnfinishedUpload> &files);

private:
    // Writes the list; an empty one removes the file.
    bool Keep(const QList<TUnfinishedUpload> &files) const;

    QString fileName_;
    QString imei_;
    QString folder_;
};
