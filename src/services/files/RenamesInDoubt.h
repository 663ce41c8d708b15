#pragma once
// Renames whose answer the link lost: the phone may hold the file or folder
// under either name. Each is listed in "RenamesInDoubt.dat" of the phone's
// cache folder before the rename is sent, so that a restart does not forget
// it, and is settled at the next connection
// (TFileManager::SettleRenamesInDoubt): the folder is listed again, and the
// name the phone holds is the one the tree shows; a folder that took the new
// name is read whole, as a listing of its parent names it only. One line
// each: the old and the new path as hex of their UCS-2 form and the unique
// id of the drive (decimal), parted by TABs, ended by CR LF, after the
// owner line of link/store/UnfinishedLists.h. The settle only reads, yet a
// list of another phone or folder holds nothing all the same.

#include <QList>
#include <QString>

struct TRenameInDoubt
{
    // Both in one folder, a folder's without its trailing "\".
    QString OldPath;
    QString NewPath;
    // The unique id of the drive the item was listed on; 0 unknown.
    quint32 VolumeId = 0;
};

class TRenamesInDoubt
{
public:
    // An empty file name keeps nothing (a phone without a cache folder).
    TRenamesInDoubt(QString fileName, QString imei, QString folder);

    // A missing or foreign file holds none; a line that is not a rename
    // within one folder is skipped.
    QList<TRenameInDoubt> Load() const;
    // False when the list could not be kept on disk.
    bool Remember(const TRenameInDoubt &rename);
    void Forget(const TRenameInDoubt &rename);

private:
    bool Keep(const QList<TRenameInDoubt> &renames) const;

    QString fileName_;
    QString imei_;
    QString folder_;
};
