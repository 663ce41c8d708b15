// The contacts service's exchange with the mail program's contact folders:
// the import of a folder or selection, item after item, each meeting its
// contact by the rule; the export, whose items are matched to contacts over
// the whole folder first and then written or made; the folders; and the
// steps both desktop exchanges share (progress, a breath for the window,
// the list left after an export).
//
// Failures: no store or folder is a result below 0; an item that cannot be
// read ends the import with what came in so far; a failed save or files
// that could not reach the disk raise EDesktopContactsError from the
// export, with the contacts written until then out of the list.

#include "contacts/exchange/DesktopContactExchange.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/exchange/ImportOptions.h"
#include "contacts/exchange/DesktopContactFields.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "platform/DesktopContacts.h"
#include "platform/FileBatch.h"

#include <QCoreApplication>

namespace {

// The folder of `mode` (the selection only where `allowSelection`): 0 when
// it is open, else the exchange's result (exNoStore, exNoFolder).
qint32 OpenFolder(IDesktopContactStore *store, quint8 mode, bool allowSelection, IDesktopContactFolder *&folder)
{
    if (!store)
        return exNoStore;
    bool opened = false;
    switch (mode) {
    case exDefaultFolder:
        opened = OpenOutlookContactsFolder(true, store, folder);
        break;
    case exPickedFolder:
        opened = OpenOutlookContactsFolder(false, store, folder);
        break;
    case exSelection:
        opened = allowSelection && GetOutlookSelection(store, folder);
        break;
    default:
        break;
    }
    return opened ? 0 : exNoFolder;
}

// The line goes to the trace log under the exchange's name and to the
// caller's problems.
void TellProblem(const QString &exchange, const QString &line, QStringList *problems)
{
    CallLogger.Log(QStringLiteral("%1: %2").arg(exchange, line));
    if (problems)
        *problems << line;
}

// A category that no group of the mapping lists joins the caller group of
// its very name (case aside), as a card's file brings it in: without a
// mapping set up, a category added in the desktop still reaches the phone.
void JoinGroupsOfTheirNames(const QStringList &categories, const TSymbianCallerGroupList &groups,
                            const TGroupMapping &mapping, TIntegerList &ids)
{
    for (const QString &listed : categories) {
        const QString category = listed.trimmed();
        if (category.isEmpty())
            continue;
        bool mapped = false;
        for (int i = 0; i < mapping.Count() && !mapped; ++i)
            mapped = GroupHasCategory(mapping, category, i);
        for (int i = 0; !mapped && i < groups.Count(); ++i) {
            if (groups.GetGroup(i)->Name().trimmed().compare(category, Qt::CaseInsensitive) == 0) {
                ids.AddUnique(groups.GetGroup(i)->ID());
                break;
            }
        }
    }
}

// One item of the folder into its contact, or a new one, by the rule;
// false when it does not come in (left out and told, or left to the
// contact changed here).
bool ImportItem(T7650Phonebook &phonebook, const IDesktopContactItem &item, int version,
                const IDesktopContactFolder *folder, TDesktopContactBindings &bound, const QSet<int> &cardFields,
                QStringList *problems)
{
    // What the folder holds and the import leaves out is named, as a file's
    // import names it.
    const auto leftOut = [&](const QString &why) {
        QString name = TrimControls(item.Text(QStringLiteral("FirstName")) + QLatin1Char(' ')
                                    + item.Text(QStringLiteral("LastName")));
        if (name.isEmpty())
            name = TrimControls(item.Text(QStringLiteral("CompanyName")));
        const QString line = why.arg(name.isEmpty() ? item.Uid() : name);
        TellProblem(QStringLiteral("Contacts import"), line, problems);
    };
    if (!item.IsContact()) {
        leftOut(QCoreApplication::translate("TPhonebookForm",
                                            "%1 is the card of a group, no contact: it was not imported"));
        return false;
    }
    // The card's contact the user deleted here is met as deleted, not as
    // changed: "delete the other and exchange again" keeps the card's copy.
    TSymbianPhonebookEntry *marked = MarkedDeletedWithCard(phonebook, item.Uid());
    bool leave = false;
    TSymbianPhonebookEntry *held =
        marked ? nullptr
               : bound.Meet(item.Uid(), [&] { return DesktopContactItemDigest(phonebook, item, version); },
                            DesktopContactsSide(), problems, leave);
    if (leave)
        return false;
    TIntegerList groups;
    // The item's categories are a list: joined into one text, a
    // category holding the list separator would split in two.
    if (phonebook.ImportOptions &&
        CategoriesToGroups(item.Categories(), phonebook.CallerGroupList(),
                           phonebook.ImportOptions->OutlookMapping, groups) != cgMapped) {
        leftOut(QCoreApplication::translate("TPhonebookForm",
                                            "%1 was not imported: the import options leave out its "
                                            "categories"));
        return false;
    }
    if (phonebook.ImportOptions)
        JoinGroupsOfTheirNames(item.Categories(), phonebook.CallerGroupList(), phonebook.ImportOptions->OutlookMapping,
                               groups);

    auto entry = std::make_unique<TSymbianPhonebookEntry>();
    entry->SetPhonebook(&phonebook);
    for (const qint32 id : groups.Values())
        entry->Groups.AddUnique(id);
    TakeItemProperties(phonebook, item, *entry);
    if (version >= kFirstPictureVersion)
        TakeItemPicture(item, *entry);
    // The contact knows its card from now on; an export finds it by
    // this, whatever the names become.
    entry->Desktop.Uid = item.Uid();
    entry->Desktop.Store = folder->Identity();
    // What came in is what the contact and its card agree on.
    entry->Desktop.Digest = DesktopContactDigest(*entry);
    entry->Desktop.ItemDigest = DesktopContactItemDigest(phonebook, item, version);
    // The values that came in are the contact's in the card from now on: one
    // cleared here is cleared there by the next export.
    entry->Desktop.Owned = DesktopContactItemOwned(phonebook, item, *entry, version);
    if (marked) {
        if (KeepsMarkedDeletedOut(phonebook, *marked, *entry, DesktopContactsSide(), problems))
            return false;
        held = marked;
    } else if (!held) {
        // Its contact deleted here, the card unchanged there: it stays out.
        if (DeletedHereAndUnchangedThere(phonebook, *entry, entry->Desktop.Store, DesktopContactsSide(), problems))
            return false;
        held = bound.Rebind(phonebook, *entry, entry->Desktop.ItemDigest,
                            DesktopContactsSide(), problems, leave);
        if (leave)
            return false;
    }
    TDesktopContactBindings::BringIn(phonebook, held, std::move(entry), cardFields);
    return true;
}

// What the export knows of each item of the folder before it writes; the
// UIDs of the contact items go to `uidsHere`.
QList<TDesktopContactKeys> CardKeysOf(IDesktopContactFolder &folder, QSet<QString> &uidsHere)
{
    const qint32 total = folder.Count();
    QList<TDesktopContactKeys> keys;
    keys.reserve(total);
    for (qint32 i = 1; i <= total; ++i) {
        const IDesktopContactItem *item = folder.Item(i);
        TDesktopContactKeys card;
        card.Contact = item && item->IsContact();
        if (card.Contact) {
            card.Uid = item->Uid();
            uidsHere.insert(card.Uid);
            card.First = item->Text(QStringLiteral("FirstName"));
            card.Last = item->Text(QStringLiteral("LastName"));
            card.Company = item->Text(QStringLiteral("CompanyName"));
        }
        keys.append(card);
    }
    return keys;
}

// A contact meets the item that is its card: the item is written where the
// rule lets the contact win, and the two then agree; a change on both sides
// is told. True when the item changed.
bool WriteIntoItsCard(T7650Phonebook &phonebook, IDesktopContactItem &item, IDesktopContactFolder *folder,
                      TSymbianPhonebookEntry &entry, bool defaultFolder, int version, QStringList *problems)
{
    switch (DecideDesktopContactWrite(entry, item.Uid(), DesktopContactItemDigest(phonebook, item, version))) {
    case TDesktopContactWrite::Write: {
        // What the contact held in this card before: a card found by name
        // holds nothing of the contact's yet.
        QMap<QString, QByteArray> owned;
        if (entry.Desktop.Uid == item.Uid())
            owned = entry.Desktop.Owned;
        const bool written = CopyEntryToOutlook(phonebook, item, folder, entry, defaultFolder, false, version, &owned,
                                                problems);
        RecordDesktopExchange(phonebook, entry, DesktopContactItemDigest(phonebook, item, version), &owned);
        return written;
    }
    case TDesktopContactWrite::ChangedOnBoth:
        TellProblem(QStringLiteral("Contacts export"), ChangedOnBothLine(entry, DesktopContactsSide()), problems);
        return false;
    case TDesktopContactWrite::LeaveCard:
        break;
    }
    return false;
}

qint32 ExportItems(T7650Phonebook &phonebook, IDesktopContactStore *store, int version,
                   QList<TSymbianPhonebookEntry *> &entries, quint8 mode, const TPBExchangeProgress &matching,
                   const TPBExchangeProgress &creating, QStringList *problems)
{
    IDesktopContactFolder *folder = nullptr;
    if (const qint32 failed = OpenFolder(store, mode, false, folder))
        return failed;
    const bool defaultFolder = mode == exDefaultFolder;

    const qint32 count = qint32(entries.size());
    const qint32 total = folder->Count();
    qint32 updated = 0;
    qint32 matched = 0;
    bool cancel = false;

    // Matched contacts leave the list on every way out, a raised error
    // included: the items they went to are written.
    QList<bool> removed(entries.size(), false);
    struct TCompact
    {
        QList<TSymbianPhonebookEntry *> &List;
        const QList<bool> &Removed;
        ~TCompact() { List = WithoutRemoved(List, Removed); }
    } compact{entries, removed};

    // Which card is whose is settled over the whole folder first: a name
    // decides only when no other card or contact bears it.
    const QString folderId = folder->Identity();
    QSet<QString> uidsHere;
    const QList<TDesktopContactKeys> keys = CardKeysOf(*folder, uidsHere);
    QStringList told;
    const QList<int> owners = MatchDesktopContacts(keys, entries, phonebook, false, &told);
    for (const QString &line : told)
        CallLogger.Log(QStringLiteral("Contacts export: %1").arg(line));
    if (problems)
        *problems += told;

    for (qint32 i = 1; i <= total; ++i) {
        CallExchangeProgress(matching, total, i, updated, cancel);
        if (cancel)
            return updated;
        IDesktopContactItem *item = folder->Item(i);
        const int position = owners.at(i - 1);
        if (item && position >= 0) {
            ++matched;
            TSymbianPhonebookEntry *entry = entries.at(position);
            if (WriteIntoItsCard(phonebook, *item, folder, *entry, defaultFolder, version, problems))
                ++updated;
            removed[position] = true;
            BindToDesktopContact(phonebook, *entry, item->Uid(), folderId);
        }
        LetInterfaceBreathe();
    }

    for (int position = 0; position < entries.size(); ++position) {
        if (removed.at(position))
            continue;
        if (DeletedInDesktop(*entries.at(position), folderId, uidsHere)) {
            TellProblem(QStringLiteral("Contacts export"),
                        DeletedInDesktopLine(*entries.at(position), DesktopContactsSide()), problems);
            removed[position] = true;
            continue;
        }
        ++matched;
        CallExchangeProgress(creating, count, matched, updated, cancel);
        if (cancel)
            return updated;
        const std::unique_ptr<IDesktopContactItem> item = store->CreateItem();
        if (!item)
            throw EDesktopContactsError(QCoreApplication::translate("T7650Phonebook", "No new contact item"));
        QMap<QString, QByteArray> owned;
        CopyEntryToOutlook(phonebook, *item, folder, *entries.at(position), defaultFolder, true, version, &owned,
                           problems);
        BindToDesktopContact(phonebook, *entries.at(position), item->Uid(), folderId);
        RecordDesktopExchange(phonebook, *entries.at(position), DesktopContactItemDigest(phonebook, *item, version),
                              &owned);
        LetInterfaceBreathe();
        ++updated;
    }
    return updated;
}

} // namespace

// ---- shared by both exchanges ----

void CallExchangeProgress(const TPBExchangeProgress &progress, qint32 total, qint32 index, qint32 count, bool &cancel)
{
    if (!progress)
        return;
    try {
        progress(total, index, count, cancel);
    } catch (...) {
        // The wait window's troubles must not end the exchange.
    }
}

void LetInterfaceBreathe()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QList<TSymbianPhonebookEntry *> WithoutRemoved(const QList<TSymbianPhonebookEntry *> &entries,
                                               const QList<bool> &removed)
{
    QList<TSymbianPhonebookEntry *> left;
    left.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        if (!removed.at(i))
            left.append(entries.at(i));
    }
    return left;
}

// ---- the mail program ----

bool OpenOutlookContactsFolder(bool defaultFolder, IDesktopContactStore *store, IDesktopContactFolder *&folder)
{
    folder = nullptr;
    if (!store)
        return false;
    IDesktopContactFolder *opened = defaultFolder ? store->DefaultFolder() : store->PickFolder();
    if (!opened || (!defaultFolder && !opened->HoldsContacts()))
        return false;
    folder = opened;
    return true;
}

bool GetOutlookSelection(IDesktopContactStore *store, IDesktopContactFolder *&selection)
{
    selection = store ? store->Selection() : nullptr;
    return selection != nullptr;
}

qint32 ImportFromOutlookDefaultFolder(T7650Phonebook &phonebook, const TPBExchangeProgress &progress)
{
    return ImportFromOutlook(phonebook, exDefaultFolder, progress);
}

qint32 ImportFromOutlookPickedFolder(T7650Phonebook &phonebook, const TPBExchangeProgress &progress)
{
    return ImportFromOutlook(phonebook, exPickedFolder, progress);
}

qint32 ImportFromOutlookSelection(T7650Phonebook &phonebook, const TPBExchangeProgress &progress)
{
    return ImportFromOutlook(phonebook, exSelection, progress);
}

qint32 ImportFromOutlook(T7650Phonebook &phonebook, quint8 mode, const TPBExchangeProgress &progress,
                         QStringList *problems)
{
    const std::unique_ptr<IDesktopContactStore> store = OpenDesktopContactStore();
    if (!store)
        return exNoStore;
    return ImportFromOutlook(phonebook, store.get(), store->Version(), mode, progress, problems);
}

qint32 ImportFromOutlook(T7650Phonebook &phonebook, IDesktopContactStore *store, int version, quint8 mode,
                         const TPBExchangeProgress &progress, QStringList *problems)
{
    IDesktopContactFolder *folder = nullptr;
    if (const qint32 failed = OpenFolder(store, mode, true, folder))
        return failed;

    const qint32 total = folder->Count();
    QSet<QString> uidsHere;
    for (qint32 index = 1; index <= total; ++index) {
        if (const IDesktopContactItem *item = folder->Item(index); item && item->IsContact())
            uidsHere.insert(item->Uid());
    }
    TDesktopContactBindings bound(phonebook, uidsHere);
    const QSet<int> cardFields = DesktopContactItemFields(phonebook.ImportOptions);
    // A selection is not the whole folder: a card left out of it is no card
    // gone.
    if (mode != exSelection)
        SettleDesktopTombstones(phonebook, folder->Identity(), uidsHere);

    qint32 added = 0;
    bool cancel = false;
    for (qint32 index = 1; index <= total; ++index) {
        try {
            CallExchangeProgress(progress, total, index, added, cancel);
            const IDesktopContactItem *item = folder->Item(index);
            if (!item || !ImportItem(phonebook, *item, version, folder, bound, cardFields, problems))
                continue;
            ++added;
            if (cancel)
                break;
        } catch (...) {
            // What was added so far stays; the rest is not read.
            break;
        }
    }
    // The files the folder passed over (too large to be anyone's card, or
    // holding none) are told to the caller and in the trace log.
    for (const QString &line : folder->Problems())
        CallLogger.Log(QStringLiteral("Contacts import: %1").arg(line));
    if (problems)
        *problems += folder->Problems();
    return added;
}

qint32 ExportToOutlookDefaultFolder(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries,
                                    const TPBExchangeProgress &matching, const TPBExchangeProgress &creating)
{
    return ExportToOutlook(phonebook, entries, exDefaultFolder, matching, creating);
}

qint32 ExportToOutlookPickedFolder(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries,
                                   const TPBExchangeProgress &matching, const TPBExchangeProgress &creating)
{
    return ExportToOutlook(phonebook, entries, exPickedFolder, matching, creating);
}

qint32 ExportToOutlook(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries, quint8 mode,
                       const TPBExchangeProgress &matching, const TPBExchangeProgress &creating, QStringList *problems)
{
    const std::unique_ptr<IDesktopContactStore> store = OpenDesktopContactStore();
    if (!store)
        return exNoStore;
    return ExportToOutlook(phonebook, store.get(), store->Version(), entries, mode, matching, creating, problems);
}

qint32 ExportToOutlook(T7650Phonebook &phonebook, IDesktopContactStore *store, int version,
                       QList<TSymbianPhonebookEntry *> &entries, quint8 mode, const TPBExchangeProgress &matching,
                       const TPBExchangeProgress &creating, QStringList *problems)
{
    // The items' files reach the disk together at the end, on every way
    // out: the contacts that left the list went to items that are written.
    Zandrel::TFileBatch batch;
    qint32 updated = 0;
    try {
        updated = ExportItems(phonebook, store, version, entries, mode, matching, creating, problems);
    } catch (...) {
        QString why;
        if (!batch.Commit(&why))
            CallLogger.Log(QStringLiteral("Contacts export: the written items failed too: %1").arg(why));
        throw;
    }
    QString why;
    if (!batch.Commit(&why))
        throw EDesktopContactsError(
            QCoreApplication::translate("T7650Phonebook", "The contact items could not be written: %1").arg(why));
    return updated;
}

qint32 ImportFromLotusNotes(T7650Phonebook &, const TPBExchangeProgress &, const TPBExchangeProgress &)
{
    return 0;
}
