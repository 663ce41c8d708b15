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
// a stored message: taken once per folder, so that picking thousands of
// messages stays linear.
class TRestoreDuplicates
{
public:
    explicit TRestoreDuplicates(const T7650Messages &phoneMessages);
    bool Contains(const TMessageData &stored) const;

private:
    static QString KeyOf(const TMessageData &entry);
    QSet<QString> keys_;
};
