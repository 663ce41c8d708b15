/*
 * Decides what a restore from a message backup may put on the phone and where, from ids, names and
 * message entries alone; nothing here changes the tree. Folder choice, parent and name are
 * separate questions, answered by functions that share no state. Finding duplicates and checking a
 * folder's contents both rest on the text key from KeyOf, so a change to that key shifts both
 * answers together.
 */
#include "windows/messages/MessageRestoreRules.h"

#include "link/core/DateTimeValue.h"
#include "services/messages/phone/n7650msg.h"

#include <QRegularExpression>

bool IsRestorableFolder(const TMessageData &folder, bool uiqPhone)
{
    const qint32 id = folder.Message.Id;
    if (id == msgLocalServiceId)
        return false;
    return !uiqPhone || id == msgInboxId || id == msgOutboxId || id == msgDraftsId || id == msgSentId;
}

QString MakeUniqueFolderName(const QStringList &siblingNames, int counter, const QString &name)
{
    // Only a counter of our own is replaced: "Notes (old)" is a name, not a
    // number, and "Work (10)" must not become "Work (111)".
    static const QRegularExpression numbered(QStringLiteral(" \\(\\d+\\)$"));
    QString unique = name;
    bool renamed = true;
    // A new name may clash with a sibling already passed, so the list is read again until a whole
    // pass renames nothing. With siblings "Work (2)" and "Work", counter 1 and name "Work", the
    // first pass gives "Work (2)", the second "Work (3)", and the third changes nothing.
    while (renamed) {
        renamed = false;
        for (const QString &sibling : siblingNames) {
            if (sibling != unique)
                continue;
            ++counter;
            const QRegularExpressionMatch match = numbered.match(unique);
            unique = (match.hasMatch() ? unique.left(match.capturedStart()) : unique)
                     + QStringLiteral(" (%1)").arg(counter);
            renamed = true;
        }
    }
    return unique;
}

TFolderPlace PlaceRestoredFolder(const QStringList &siblingNames, const QString &name,
                                 const std::function<bool(int sibling)> &holdsAll)
{
    TFolderPlace place{name, -1};
    for (int counter = 1;; ++counter) {
        const int sibling = int(siblingNames.indexOf(place.Name));
        if (sibling < 0)
            return place;
        if (holdsAll(sibling)) {
            place.Sibling = sibling;
            return place;
        }
        // Only the clashing name itself is passed as a sibling, so the number grows by one a turn:
        // "Work", "Work (2)", "Work (3)". With the full list, taken names would be jumped over
        // without being put to holdsAll.
        place.Name = MakeUniqueFolderName({place.Name}, counter, place.Name);
    }
}

TRecipients SplitAddresses(const QStringList &lines)
{
    TRecipients recipients;
    for (const QString &line : lines) {
        const qsizetype open = line.indexOf(QLatin1Char('<'));
        // For "Ann <123>" open is 4 and close 8, which gives the name "Ann" and the number "123".
        // A bare number gets an empty name. The whole line is the number when the brackets are
        // unclosed or hold nothing but spaces. Both lists grow by one a line, so equal indexes
        // belong together.
        const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char('>'), open + 1);
        const QString number = close > open ? line.mid(open + 1, close - open - 1).trimmed() : QString();
        recipients.Names.append(open < 0 ? QString() : line.left(open).trimmed());
        recipients.Numbers.append(number.isEmpty() ? line : number);
    }
    return recipients;
}

qint32 RestoreFolderParent(const TRestoreTarget &phone, qint32 storedParent, const QList<QPair<qint32, qint32>> &restored)
{
    // The older platforms keep the user's folders in "My folders" only.
    if (phone.Generation >= 1 && phone.Generation <= 3)
        return msgMyFoldersId;
    if (phone.LocalTopLevel && storedParent == msgMyFoldersId)
        return msgLocalServiceId;
    if (restored.isEmpty())
        return storedParent;
    // Parents have to be listed before their children: once the list has entries, a parent not
    // found in it sends the folder to the local service.
    for (const auto &[storedId, phoneId] : restored) {
        if (storedId == storedParent)
            return phoneId;
    }
    return msgLocalServiceId;
}

TRestoreDuplicates::TRestoreDuplicates(const T7650Messages &phoneMessages)
{
    for (int i = 0; i < phoneMessages.GetCount(); ++i) {
        const TMessageData *entry = phoneMessages.GetEntry(i);
        const TMessageData *parent = entry ? phoneMessages.FindEntry(entry->ParentId) : nullptr;
        if (!parent || parent->State != 0)
            continue;
        TPaths &paths = keys_[KeyOf(*entry, entry->ParentId)];
        if (entry->Message.PhoneFolderNamesId())
            paths.AnyPath = true;
        else
            paths.Paths.insert(entry->Message.PhoneFolder);
    }
}

TRestoreDuplicates::TRestoreDuplicates(const QList<const TMessageData *> &held, qint32 folderId)
{
    // Each message is filed under the given folder, whatever its own ParentId says.
    for (const TMessageData *entry : held) {
        TPaths &paths = keys_[KeyOf(*entry, folderId)];
        if (entry->Message.PhoneFolderNamesId())
            paths.AnyPath = true;
        else
            paths.Paths.insert(entry->Message.PhoneFolder);
    }
}

bool TRestoreDuplicates::Contains(const TMessageData &stored, qint32 folderId) const
{
    const auto it = keys_.constFind(KeyOf(stored, folderId));
    if (it == keys_.cend())
        return false;
    // A message written back gets a new id, and with it a new folder.
    return it->AnyPath || stored.Message.PhoneFolderNamesId() || it->Paths.contains(stored.Message.PhoneFolder);
}

QString TRestoreDuplicates::KeyOf(const TMessageData &entry, qint32 folderId)
{
    // The fields FindDuplicate compares: the folder, the date to the second
    // as the windows show it, the state, the text and the sender or
    // recipients without case, the whole body.
    const QChar separator(0x1F);
    // The separator keeps neighbouring fields apart, so text moved from the end of one field to
    // the start of the next gives another key.
    return QString::number(folderId) + separator
           + DecodeDateTime(entry.Message.Date).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + separator
           + QString::number(entry.State) + separator + entry.Message.Description.toCaseFolded() + separator
           + entry.Message.Details.toCaseFolded() + separator + entry.Message.Body;
}

bool HoldsOnlyRestored(const T7650Messages &phoneMessages, qint32 folderId,
                       const QList<const TMessageData *> &stored)
{
    // Store paths play no part here. A second copy of a stored message still passes, and a folder
    // without messages gives true.
    QSet<QString> keys;
    for (const TMessageData *message : stored)
        keys.insert(TRestoreDuplicates::KeyOf(*message, folderId));
    for (int i = 0; i < phoneMessages.GetCount(); ++i) {
        const TMessageData *entry = phoneMessages.GetEntry(i);
        if (entry->ParentId == folderId && entry->Message.GetEntryKind() == mekMessage
            && !keys.contains(TRestoreDuplicates::KeyOf(*entry, folderId)))
            return false;
    }
    return true;
}
