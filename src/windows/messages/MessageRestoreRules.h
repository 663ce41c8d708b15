#pragma once
// The rules of putting messages back from a message backup file, free of
// widgets and of the phone: which stored folders the picker offers, where a
// restored folder goes and under which name, how a stored recipient line
// splits, and which stored messages the phone already holds.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class T7650Messages;
class TMessageData;

// Whether the picker offers the stored folder: never the local service
// itself, and on a UIQ phone only the four standard folders.
bool IsRestorableFolder(const TMessageData &folder, bool uiqPhone);

// The name under which a folder joins siblings named `siblingNames`: a
// clash ends the name in " (n)" with the next counter, a trailing " (n)"
// being replaced rather than grown, until no sibling has the name.
// Counting starts after `counter`.
QString MakeUniqueFolderName(const QStringList &siblingNames, int counter, const QString &name);

// Where a restored folder goes among siblings named `siblingNames`: the
// first of the names a clash would give it ("Work", "Work (2)", ...) that
// no sibling has, unless a sibling of one of those names before it holds
// every message of the folder already, which then takes the restore and
// gets no twin. `holdsAll` answers that for the sibling at an index.
struct TFolderPlace
{
    QString Name;
    int Sibling = -1;  // the sibling that takes the restore; -1: a new folder
};
TFolderPlace PlaceRestoredFolder(const QStringList &siblingNames, const QString &name,
                                 const std::function<bool(int sibling)> &holdsAll);

// A stored recipient line "Name <number>" (or a bare number) as the name
// and the number the phone takes.
struct TRecipients
{
    QStringList Names;
    QStringList Numbers;
};
TRecipients SplitAddresses(const QStringList &lines);

// The phone's parent for a restored user folder. `restored` maps the ids in
// the file of the folders restored so far to their ids on the phone.
struct TRestoreTarget
{
    int Generation = 0;        // the phone's platform generation
    bool LocalTopLevel = false; // UIQ or 9300/9500: no "My folders" of the user's
};
qint32 RestoreFolderParent(const TRestoreTarget &phone, qint32 storedParent, const QList<QPair<qint32, qint32>> &restored);

// What the phone's tree already holds, as T7650Messages::FindDuplicate sees
// a stored message: taken once for the restore, so that picking thousands
// of messages stays linear.
class TRestoreDuplicates
{
public:
    explicit TRestoreDuplicates(const T7650Messages &phoneMessages);
    // What one folder holds: `held` are its messages as the phone lists
    // them now, and the computer's own copies kept in it.
    TRestoreDuplicates(const QList<const TMessageData *> &held, qint32 folderId);
    // Whether the phone's folder `folderId` holds the stored message.
    bool Contains(const TMessageData &stored, qint32 folderId) const;
    // The fields a message is told by in the folder `folderId`.
    static QString KeyOf(const TMessageData &entry, qint32 folderId);

private:
    // The store paths of the phone's messages of one key; a path that names
    // its message's id matches any.
    struct TPaths
    {
        bool AnyPath = false;
        QSet<QString> Paths;
    };
    QHash<QString, TPaths> keys_;
};

// Whether every message in the phone's folder `folderId` is one of
// `stored`: nothing but a restore of them has put a message there.
bool HoldsOnlyRestored(const T7650Messages &phoneMessages, qint32 folderId,
                       const QList<const TMessageData *> &stored);
