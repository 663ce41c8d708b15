// The card file of one contact and the import of a file of cards; the
// mapping between a contact's fields and a card's properties is
// ContactCard's.

#include "contacts/files/ContactVCards.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/files/ContactCard.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/StrmPrcs.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopContactMapping.h"
#include "platform/DesktopFileReads.h"
#include "platform/DesktopVCard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

// ---- writing ---------------------------------------------------------------

QString GetVCardText(const TSymbianPhonebookEntry &entry)
{
    return QString::fromUtf8(Zandrel::WriteVCard(CardOfEntry(entry)));
}

bool SaveEntryToVCardFile(const TSymbianPhonebookEntry &entry, QIODevice &device, QString *error)
{
    return Zandrel::WriteAllTo(device, Zandrel::WriteVCard(CardOfEntry(entry)), error);
}

bool SaveEntryToVCardFile(const TSymbianPhonebookEntry &entry, const QString &path, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QCoreApplication::translate("TPhonebookForm", "Cannot create the folder \"%1\"")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QString reason;
    const Zandrel::SaveResult result = Zandrel::SaveFileAtomically(
        path, [&entry](QIODevice &device, QString *why) { return SaveEntryToVCardFile(entry, device, why); },
        &reason);
    if (result == Zandrel::SaveResult::Saved)
        return true;
    if (error)
        *error = reason;
    return false;
}

// ---- reading ---------------------------------------------------------------

namespace {

void JoinGroups(TSymbianPhonebookEntry &held, const QList<qint32> &groups, const TSymbianPhonebook &target)
{
    const TSymbianCallerGroupList *known = target.CallerGroups();
    for (const qint32 id : groups) {
        if (held.Groups.IndexOf(id) >= 0 || (known && known->IndexOfID(id) < 0))
            continue;
        held.Groups.Add(id);
        held.Changed = true;
    }
}

QStringList LeftOutLines(const TCardLeftOut &missing)
{
    QStringList lines;
    if (!missing.Categories.isEmpty()) {
        QStringList names = missing.Categories;
        names.sort(Qt::CaseInsensitive);
        lines.append(QCoreApplication::translate("TPhonebookForm", "Categories that no caller group is named after: %1")
                         .arg(names.join(QStringLiteral(", "))));
    }
    if (missing.PictureLinks > 0)
        lines.append(
            QCoreApplication::translate("TPhonebookForm", "Pictures given as links, which are not fetched: %1 cards")
                .arg(missing.PictureLinks));
    if (!missing.Groups.isEmpty())
        lines.append(QCoreApplication::translate("TPhonebookForm",
                                                 "Cards of groups, which are no contacts and were not imported: %1")
                         .arg(missing.Groups.join(QStringLiteral(", "))));
    return lines;
}

// Every card of one BEGIN to END slice of a file added to the target.
int ImportCards(const QByteArray &slice, TSymbianPhonebook &target, int groupId, TVCardImportResult *result)
{
    int added = 0;
    for (const Zandrel::TVCard &card : Zandrel::ReadVCards(slice)) {
        if (result)
            ++result->Cards;
        // A group's card names its members, not a person: made a contact,
        // it would be an empty one of the group's name.
        if (!Zandrel::CardIsContact(card)) {
            if (result) {
                const Zandrel::TVCardProperty *name = card.Find(QStringLiteral("FN"));
                result->Missing.Groups.append(name ? Zandrel::UnescapeVCardText(name->value) : QString());
            }
            continue;
        }
        try {
            auto entry = std::make_unique<TSymbianPhonebookEntry>();
            entry->SetPhonebook(&target);
            if (groupId != 0)
                entry->Groups.Add(groupId);
            QStringList notKept;
            LoadFromCard(*entry, card, &notKept, result ? &result->Missing : nullptr);
            if (result && !notKept.isEmpty()) {
                QString who = entry->GetDisplayName();
                if (who.isEmpty())
                    who = Zandrel::UnescapeVCardText(
                        card.Find(QStringLiteral("FN")) ? card.Find(QStringLiteral("FN"))->value : QString());
                for (const QString &line : notKept)
                    result->NotKept.append(who.isEmpty() ? line : who + QStringLiteral(" - ") + line);
            }
            if (entry->Fields().Count() == 0)
                continue;
            entry->Changed = true;
            const TSymbianPhonebookEntry *made = entry.get();
            const QList<qint32> groups = entry->Groups.Values();
            TSymbianPhonebookEntry *held = target.AddEntry(std::move(entry), false);
            if (!held)
                continue;
            if (held == made) {
                ++added;
            } else {
                // The merge keeps the held contact's groups: the card's
                // join them, since the user asked for them.
                JoinGroups(*held, groups, target);
                if (result)
                    result->Merged.append(held->GetDisplayName());
            }
            // The names were read (and cached) only to find the contact to
            // merge into: a file of a million cards need not keep a million
            // caches that a view builds again for what it shows.
            held->ResetCache();
        } catch (const std::exception &) {
            // A card the model cannot read loses only itself.
        }
    }
    return added;
}

bool IsLine(QByteArrayView line, const char *what)
{
    const qsizetype size = qsizetype(qstrlen(what));
    line = line.trimmed();
    return line.size() == size && qstrnicmp(line.data(), size, what, size) == 0;
}

} // namespace

namespace {

int ImportLines(const QByteArray &bytes, TSymbianPhonebook &target, int groupId, TVCardImportResult *result);

} // namespace

int ImportVCardBytes(const QByteArray &bytes, TSymbianPhonebook &target, int groupId, TVCardImportResult *result)
{
    const int added = ImportLines(bytes, target, groupId, result);
    if (result)
        result->LeftOut = LeftOutLines(result->Missing);
    return added;
}

namespace {

int ImportLines(const QByteArray &bytes, TSymbianPhonebook &target, int groupId, TVCardImportResult *result)
{
    // Lines that end in a carriage return alone (old Macintosh files) are
    // the only copy made; anything else is read card by card in place, so a
    // large file costs little more than its own bytes.
    for (qsizetype cr = bytes.indexOf('\r'); cr >= 0; cr = bytes.indexOf('\r', cr + 1)) {
        if (cr + 1 < bytes.size() && bytes.at(cr + 1) == '\n')
            continue;
        QByteArray lines = bytes;
        lines.replace("\r\n", "\n");
        lines.replace('\r', '\n');
        return ImportLines(lines, target, groupId, result);
    }
    int added = 0;
    const qsizetype size = bytes.size();
    qsizetype cardBegin = -1;
    int nested = 0;
    // The END line is left out of the card: written with blanks before it,
    // the card reader would take it for a folded part of the line above.
    const auto importCard = [&](qsizetype end) {
        added += ImportCards(QByteArray::fromRawData(bytes.constData() + cardBegin, end - cardBegin), target, groupId,
                             result);
        cardBegin = -1;
    };
    // A byte-order mark (as editors on Windows save UTF-8) is no part of the
    // first line.
    for (qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0; pos < size;) {
        const qsizetype eol = bytes.indexOf('\n', pos);
        const qsizetype stop = eol < 0 ? size : eol;
        const qsizetype next = eol < 0 ? size : eol + 1;
        const QByteArrayView line(bytes.constData() + pos, stop - pos);
        if (IsLine(line, "BEGIN:VCARD")) {
            // A card inside a card (2.1's AGENT) belongs to the outer one.
            if (cardBegin < 0) {
                cardBegin = pos;
                nested = 0;
            } else {
                ++nested;
            }
        } else if (cardBegin >= 0 && IsLine(line, "END:VCARD")) {
            if (nested > 0)
                --nested;
            else
                importCard(pos);
        }
        pos = next;
    }
    // A card that never ends takes the rest of the file.
    if (cardBegin >= 0)
        importCard(size);
    return added;
}

} // namespace

int ImportVCardFile(const QString &path, TSymbianPhonebook &target, int groupId, TVCardImportResult *result)
{
    QFile file(path);
    if (!file.exists())
        return 0;
    if (QString why; !Zandrel::OpenOutsideFileForReading(file, &why))
        throw EFOpenError(why);
    // Mapped, a large file is read from the page cache rather than copied
    // whole onto the heap first.
    if (file.size() > 0) {
        if (uchar *mapped = file.map(0, file.size())) {
            const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size());
            const int added = ImportVCardBytes(bytes, target, groupId, result);
            file.unmap(mapped);
            return added;
        }
    }
    return ImportVCardBytes(file.readAll(), target, groupId, result);
}
