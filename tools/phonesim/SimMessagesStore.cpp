// The simulated message store and its "messages" section.

#include "phonesim/SimMessagesStore.h"

#include "phonesim/PhoneDescription.h"
#include "phonesim/PhoneDescriptionJson.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace DescriptionJson;

namespace {

// Holds the phone's messages as a flat list of entries, with an index from id to list position and
// child lists worked out from each entry's parent. A new store has the standard folders; FromJson
// lays the listed entries over them and then adds generated ones. Find goes through the index, and
// the request handlers read the child lists, so Reindex must follow whatever adds, removes or
// reorders entries or changes an id or parent. StoreFolder derives an entry's path by walking up
// its parents.
constexpr quint32 RootEntryKind = 0x10000F67;
constexpr quint32 ServiceEntryKind = 0x10000F68;
constexpr quint32 LocalServiceId = 4097;

struct TNamedUid
{
    const char *Name;
    quint32 Uid;
};

constexpr TNamedUid EntryKinds[] = {{"root", 0x10000F67},    {"service", 0x10000F68}, {"folder", 0x10000F69},
                                    {"message", 0x10000F6A}, {"attachment", 0x10000F6B}};

constexpr TNamedUid Mtms[] = {{"sms", 0x1000102C},  {"mms", 0x100058E1},      {"pop3", 0x10001029},
                              {"imap4", 0x1000102A}, {"smtp", 0x10001028},     {"bio", 0x10001262},
                              {"infrared", 0x100053A4}, {"bluetooth", 0x10009ED5}};

// Accepts a name from the table or a plain number. Names must match exactly; a text that matches
// none goes on to ReadUnsigned like other values, and an absent key gives 0.
quint32 ReadNamedUid(const QJsonObject &object, const QString &key, const QString &where,
                     const TNamedUid *table, int rows)
{
    const QJsonValue value = object.value(key);
    if (value.isString()) {
        for (int i = 0; i < rows; ++i) {
            if (value.toString() == QLatin1StringView(table[i].Name))
                return table[i].Uid;
        }
    }
    return quint32(ReadUnsigned(object, key, where, 0xFFFFFFFFu, 0));
}

// An item that is not a text is reported with its key and index rather than being taken as an
// empty address.
QStringList ReadTexts(const QJsonObject &object, const QString &key, const QString &where)
{
    QStringList list;
    const QJsonArray array = ReadArray(object, key, where);
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isString())
            Fail(QStringLiteral("%1[%2]").arg(Join(where, key)).arg(i), QStringLiteral("must be a text"));
        list.append(array.at(i).toString());
    }
    return list;
}

QByteArray ReadData(const QJsonObject &object, const QString &where)
{
    // The hex form wins when both keys are present, even if it is empty. Plain text is stored as
    // UTF-8, not as the two-byte form used for bodies.
    if (object.contains(QStringLiteral("dataHex")))
        return QByteArray::fromHex(ReadText(object, QStringLiteral("dataHex"), where, QString()).toLatin1());
    return ReadText(object, QStringLiteral("data"), where, QString()).toUtf8();
}

// The visible name goes into details, not description. The fixed date makes the standard folders
// the same in every run.
SimMessageEntry Folder(quint32 id, quint32 parent, const char *name, quint32 kind = 0x10000F69)
{
    SimMessageEntry entry;
    entry.id = id;
    entry.parent = parent;
    entry.entryType = kind;
    entry.details = QString::fromLatin1(name);
    entry.date = QDateTime(QDate(2007, 1, 1), QTime(0, 0));
    return entry;
}

} // namespace

// Bytes given outright win over the text. Otherwise each UTF-16 unit is written high byte first,
// so "A" becomes 00 41 and the result is twice as long as the text.
QByteArray SimMessageEntry::BodyBytes() const
{
    if (!bodyBytes.isEmpty())
        return bodyBytes;
    QByteArray out;
    for (const QChar c : body) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

// A size of 0 counts as not given; then the first part's data decides, and after that the body, so
// "Hi" without parts has size 4. Further parts are not added in.
quint32 SimMessageEntry::Size() const
{
    if (size)
        return size;
    if (!parts.isEmpty())
        return quint32(parts.first().data.size());
    return quint32(BodyBytes().size());
}

SimMessagesStore::SimMessagesStore()
{
    // The root's parent, 1, is not an entry, so the root is in no child list and upward walks end
    // there.
    SimMessageEntry root = Folder(4096, 1, "Root", 0x10000F67);
    entries = {root, Folder(4097, 4096, "Local"), Folder(4098, 4097, "Inbox"), Folder(4099, 4097, "Outbox"),
               Folder(4100, 4097, "Drafts"), Folder(4101, 4097, "Sent"), Folder(4104, 4097, "My folders")};
    Reindex();
}

SimMessagesStore SimMessagesStore::FromJson(const QJsonValue &section)
{
    SimMessagesStore store;
    // An empty list stands for "no messages" in the older sample phones.
    if (section.isUndefined() || section.isNull() || (section.isArray() && section.toArray().isEmpty()))
        return store;
    const QString where = QStringLiteral("messages");
    if (!section.isObject())
        Fail(where, QStringLiteral("must be an object"));
    const QJsonObject object = section.toObject();
    store.pageSize = int(ReadUnsigned(object, QStringLiteral("pageSize"), where, 60, 60));
    // ReadUnsigned is given only an upper limit, so 0 is refused here; it would leave every page
    // of children empty.
    if (store.pageSize < 1)
        Fail(Join(where, QStringLiteral("pageSize")), QStringLiteral("must be 1 to 60"));
    // Clearing the lowest bit makes the page even, so a two-byte character is not split between
    // pages: 513 becomes 512, and 1 becomes 0, which the next check refuses.
    store.bodyPageBytes =
        int(ReadUnsigned(object, QStringLiteral("bodyPageBytes"), where, 60000, 512)) & ~1;
    if (store.bodyPageBytes < 2)
        Fail(Join(where, QStringLiteral("bodyPageBytes")), QStringLiteral("must be 2 or more"));

    const QJsonArray centres = ReadArray(object, QStringLiteral("centres"), where);
    for (qsizetype i = 0; i < centres.size(); ++i) {
        const QString at = QStringLiteral("%1.centres[%2]").arg(where).arg(i);
        const QJsonObject c = centres.at(i).toObject();
        store.centres.append({ReadText(c, QStringLiteral("name"), at, QString()),
                              ReadText(c, QStringLiteral("number"), at, QString())});
    }
    store.folderMadeStatus = quint16(ReadUnsigned(object, QStringLiteral("folderMadeStatus"), where, 0xFFFF, 1));
    store.defaultCentre = qint16(ReadUnsigned(object, QStringLiteral("defaultCentre"), where, 0x7FFF,
                                              0));

    const QJsonArray entries = ReadArray(object, QStringLiteral("entries"), where);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString at = QStringLiteral("%1.entries[%2]").arg(where).arg(i);
        if (!entries.at(i).isObject())
            Fail(at, QStringLiteral("must be an object"));
        const QJsonObject e = entries.at(i).toObject();
        SimMessageEntry entry;
        entry.id = quint32(ReadUnsigned(e, QStringLiteral("id"), at, 0xFFFFFFFFu, 0));
        entry.parent = quint32(ReadUnsigned(e, QStringLiteral("parent"), at, 0xFFFFFFFFu, 0));
        entry.entryType = ReadNamedUid(e, QStringLiteral("kind"), at, EntryKinds, int(std::size(EntryKinds)));
        entry.mtm = ReadNamedUid(e, QStringLiteral("mtm"), at, Mtms, int(std::size(Mtms)));
        entry.bioUid = quint32(ReadUnsigned(e, QStringLiteral("bioUid"), at, 0xFFFFFFFFu, 0));
        entry.unread = ReadFlag(e, QStringLiteral("unread"), at, false);
        // The keys are numbered from 2: "flag2" to "flag5" fill flags[0] to flags[3].
        for (int f = 0; f < 4; ++f)
            entry.flags[f] = ReadFlag(e, QStringLiteral("flag%1").arg(f + 2), at, false);
        entry.priority = quint8(ReadUnsigned(e, QStringLiteral("priority"), at, 2, 1));
        entry.date = e.contains(QStringLiteral("date")) ? ReadDateTime(e, QStringLiteral("date"), at)
                                                         : QDateTime(QDate(2007, 1, 1), QTime(12, 0));
        entry.size = quint32(ReadUnsigned(e, QStringLiteral("size"), at, 0xFFFFFFFFu, 0));
        entry.description = ReadText(e, QStringLiteral("description"), at, QString());
        entry.details = ReadText(e, QStringLiteral("details"), at, QString());
        entry.folder = ReadText(e, QStringLiteral("folder"), at, QString());
        entry.body = ReadText(e, QStringLiteral("body"), at, QString());
        // When this is not empty, BodyBytes serves it and the "body" text is not sent.
        entry.bodyBytes = QByteArray::fromHex(ReadText(e, QStringLiteral("bodyHex"), at, QString()).toLatin1());
        entry.to = ReadTexts(e, QStringLiteral("to"), at);
        entry.cc = ReadTexts(e, QStringLiteral("cc"), at);
        entry.bcc = ReadTexts(e, QStringLiteral("bcc"), at);
        entry.from = ReadText(e, QStringLiteral("from"), at, QString());
        entry.subject = ReadText(e, QStringLiteral("subject"), at, QString());
        entry.mimeType = ReadText(e, QStringLiteral("mimeType"), at, QString());
        entry.sendingState = quint16(ReadUnsigned(e, QStringLiteral("sendingState"), at, 0xFFFF, 0));
        entry.newCommands = ReadFlag(e, QStringLiteral("newCommands"), at, false);
        entry.status = quint16(ReadUnsigned(e, QStringLiteral("status"), at, 0xFFFF, 0));
        const QJsonArray parts = ReadArray(e, QStringLiteral("parts"), at);
        for (qsizetype p = 0; p < parts.size(); ++p) {
            const QString partAt = QStringLiteral("%1.parts[%2]").arg(at).arg(p);
            const QJsonObject part = parts.at(p).toObject();
            // The values are matched by position, so their order here must stay name, path,
            // mimeType, data.
            entry.parts.append({ReadText(part, QStringLiteral("name"), partAt, QString()),
                                ReadText(part, QStringLiteral("path"), partAt, QString()),
                                ReadText(part, QStringLiteral("mimeType"), partAt, QString()),
                                ReadData(part, partAt)});
        }
        store.Add(entry);
    }
    const QJsonObject synthetic = ReadObject(object, QStringLiteral("synthetic"), where);
    // Generated entries come after the listed ones and go to the Inbox, 4098, unless a folder is
    // named; without a count none are made.
    if (!synthetic.isEmpty()) {
        const QString at = Join(where, QStringLiteral("synthetic"));
        store.Synthesize(quint32(ReadUnsigned(synthetic, QStringLiteral("folder"), at, 0xFFFFFFFFu, 4098)),
                         int(ReadUnsigned(synthetic, QStringLiteral("count"), at, 1000000, 0)),
                         int(ReadUnsigned(synthetic, QStringLiteral("bodyLength"), at, 30000, 160)));
    }
    store.Reindex();
    return store;
}

// Of entries with the same id the later one wins and takes the earlier one's place in the list,
// which keeps the order of its siblings. Each call rebuilds the whole index, so adding many
// entries one by one is slow; Synthesize appends directly and reindexes once. Pointers obtained
// from Find must not be used after this.
void SimMessagesStore::Add(const SimMessageEntry &entry)
{
    // A listed entry replaces a standard one of the same id.
    const auto it = index_.constFind(entry.id);
    if (it != index_.cend())
        entries[it.value()] = entry;
    else
        entries.append(entry);
    Reindex();
}

void SimMessagesStore::Synthesize(quint32 folder, int count, int bodyLength)
{
    entries.reserve(entries.size() + count);
    for (int i = 0; i < count; ++i) {
        SimMessageEntry entry;
        // These ids are not compared with those already in the store. For i = 5 the entry is
        // 0x200005, dated 00:05, already read, from "+358123400005", with a body of "f"
        // characters.
        entry.id = 0x200000u + quint32(i);
        entry.parent = folder;
        entry.entryType = 0x10000F6A;
        entry.mtm = 0x1000102C;
        entry.unread = i % 3 == 0;
        entry.date = QDateTime(QDate(2007, 1, 1), QTime(0, 0)).addSecs(qint64(i) * 60);
        entry.description = QStringLiteral("Message %1").arg(i);
        entry.details = QStringLiteral("+3581234%1").arg(i, 5, 10, QLatin1Char('0'));
        entry.body = QString(bodyLength, QLatin1Char('a' + i % 26));
        entry.from = entry.details;
        entry.to = {QStringLiteral("+358000")};
        entries.append(entry);
    }
    Reindex();
}

// Rebuilds everything derived from the list, so a child list edited by hand is lost. Two passes
// are needed because an entry may stand before its parent, whose position is known only when the
// index is complete. Children follow list order, which is also the order in which header pages
// give them.
void SimMessagesStore::Reindex()
{
    index_.clear();
    for (int i = 0; i < entries.size(); ++i) {
        entries[i].children.clear();
        index_.insert(entries[i].id, i);
    }
    for (const SimMessageEntry &entry : std::as_const(entries)) {
        const auto it = index_.constFind(entry.parent);
        // An entry that names itself as parent is not made its own child. One with an unknown
        // parent can still be found by id but is in no child list.
        if (it != index_.cend() && entry.parent != entry.id)
            entries[it.value()].children.append(entry.id);
    }
}

QString SimMessagesStore::StoreFolder(const SimMessageEntry &entry) const
{
    // A folder given in the description overrides the derived path.
    if (!entry.folder.isEmpty())
        return entry.folder;
    const QString mail = QStringLiteral("C:\\System\\Mail\\");
    if (entry.entryType == RootEntryKind)
        return mail;
    if (entry.entryType == ServiceEntryKind)
        return mail + StoreIdText(entry.id) + QStringLiteral("_S\\");
    // The local service is a plain folder entry in the standard store.
    quint32 service = LocalServiceId;
    quint32 id = entry.parent;
    // The limit ends the walk when parents form a ring, such as two entries naming each other; one
    // naming itself is caught below. If no service entry is met, the local service remains.
    for (int depth = 0; depth < 64; ++depth) {
        const SimMessageEntry *above = Find(id);
        if (!above || above->parent == id)
            break;
        if (above->entryType == ServiceEntryKind) {
            service = above->id;
            break;
        }
        id = above->parent;
    }
    // The server spreads the entries of a service over sixteen folders by
    // the last hex digit of their ids.
    return mail + StoreIdText(service) + QStringLiteral("_S\\") + QString::number(entry.id & 0xF, 16)
           + QLatin1Char('\\') + StoreIdText(entry.id) + QStringLiteral("_F\\");
}

// Eight lower-case hex digits with leading zeros: 4097 becomes "00001001".
QString SimMessagesStore::StoreIdText(quint32 id)
{
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0'));
}

// Null for an unknown id. The pointer leads into the entry list, so adding or removing entries may
// leave it dangling.
const SimMessageEntry *SimMessagesStore::Find(quint32 id) const
{
    const auto it = index_.constFind(id);
    return it == index_.cend() ? nullptr : &entries[it.value()];
}

// The entry may be changed in place, but after a new id or parent the index and child lists are
// out of date until Reindex runs.
SimMessageEntry *SimMessagesStore::Find(quint32 id)
{
    const auto it = index_.constFind(id);
    return it == index_.cend() ? nullptr : &entries[it.value()];
}

quint32 SimMessagesStore::TakeFreeId()
{
    // Steps over ids that listed or generated entries already use. The counter then moves past the
    // id handed out, so two calls give different ids even if nothing was added in between.
    while (Find(nextWrittenId))
        ++nextWrittenId;
    return nextWrittenId++;
}
