// "Messages.dat": the local tree, one line per entry in tree order, 35
// TAB-ended fields per line (numbers in decimal, flags "1"/"0", texts as the
// hex of their UCS-2 big-endian form, id lists as comma text), lines ended
// by CR LF. Dates are written with "." and read with "." or ",".
//
// The downloaded-copy paths (field 28) name files the service may later
// delete, and the file may come from anywhere (a copied cache, an archive):
// a path is kept only when it names a file directly in the phone's own
// "Messages" folder.

#include "services/messages/phone/n7650msg.h"

#include "services/messages/files/MessageLine.h"

#include "link/core/Converters.h"
#include "link/core/Guarded.h"
#include "link/core/SafeFileName.h"
#include "link/store/CacheSaves.h"
#include "link/store/CacheFile.h"
#include "platform/RegularFiles.h"
#include "platform/UnreadableFiles.h"
#include "platform/AtomicFile.h"
#include "platform/AnsiCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <array>
#include <cctype>
#include <memory>
#include <vector>

namespace {

constexpr int FieldCount = 35;

// A field that does not hold the number it must.
struct EBadField
{
};

QByteArray Hex(const QString &text)
{
    return WideStrToHex(text);
}

QString ListText(const QStringList &list)
{
    QString text;
    for (const QString &line : list)
        text += line + QStringLiteral("\r\n");
    return text;
}

QStringList ListFromText(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList list = text.split(QStringLiteral("\r\n"));
    if (list.last().isEmpty())
        list.removeLast();
    return list;
}

QByteArray Flag(bool value)
{
    return value ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

QByteArray Number(qint64 value)
{
    return QByteArray::number(value);
}

qint64 ToNumber(QStringView field, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 value = field.toLongLong(&ok);
    if (!ok || value < low || value > high)
        throw EBadField();
    return value;
}

qint32 ToInt32(QStringView field)
{
    return qint32(ToNumber(field, INT32_MIN, INT32_MAX));
}

bool ToFlag(QStringView field)
{
    return ToNumber(field, INT32_MIN, INT32_MAX) == 1;
}

quint8 ToByte(QStringView field)
{
    return quint8(ToNumber(field, 0, 255));
}

// The host form of a stored path: files written elsewhere use "\".
QString HostPath(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))));
}

} // namespace

QString T7650Messages::MessagesDir() const
{
    const QString dataDir = DataDirOf ? DataDirOf() : DataDir;
    if (dataDir.isEmpty())
        return QString();
    return QDir::cleanPath(QDir(dataDir).absoluteFilePath(QStringLiteral("Messages"))) + QLatin1Char('/');
}

namespace {

using TMessageLines = std::vector<TMessageLine>;

TMessageLines LinesOf(const std::vector<std::unique_ptr<TMessageData>> &entries)
{
    TMessageLines lines;
    lines.reserve(entries.size());
    for (const auto &e : entries)
        lines.push_back(MessageLineOf(*e));
    return lines;
}

QByteArray TextOf(const TMessageLines &lines)
{
    QByteArray out;
    for (const TMessageLine &e : lines) {
        const TBasicMessage &m = e.Message;
        const std::array<QByteArray, FieldCount> fields = {
            Number(e.State), Flag(e.MarkedDeleted), Number(e.ParentId), Number(e.ChildCount), e.Children,
            Number(e.FolderKind), Flag(e.Downloaded), Number(m.Id), Flag(m.UnreadFlag), Flag(m.EntryFlag2),
            Flag(m.EntryFlag3), Flag(m.EntryFlag4), Flag(m.EntryFlag5), Number(m.Priority),
            QByteArray::number(m.Date, 'g', 15), Number(m.Size), Hex(m.Description), Hex(m.Details), Hex(m.Body),
            Hex(ListText(m.ToList)), Hex(ListText(m.CcList)), Hex(ListText(m.BccList)), Hex(m.From),
            Hex(m.Subject), Number(m.EntryTypeUid), Number(m.MtmUid), Hex(m.PhoneFolder), Hex(m.LocalFile),
            Hex(m.MimeType), Number(m.Bio.BioUid), Hex(Zandrel::AnsiCodec::toUnicode(m.Bio.BioData)),
            Number(m.SendingState), e.LinkedIds, Number(e.LinkedTo), Flag(e.Expanded),
        };
        for (const QByteArray &field : fields) {
            out += field;
            out += '\t';
        }
        out += "\r\n";
    }
    return out;
}

} // namespace

bool T7650Messages::SaveToDevice(QIODevice &device, QString *error) const
{
    return Zandrel::WriteAllTo(device, TextOf(LinesOf(Entries)), error);
}

bool T7650Messages::SaveToDisk(const QString &fileName, QString *error) const
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QString reason;
    const bool saved = Zandrel::RunCacheSave(
        [lines = std::make_shared<const TMessageLines>(LinesOf(Entries)), fileName](QString *why) {
            const QByteArray text = TextOf(*lines);
            const auto write = [&text](QIODevice &device, QString *reason) {
                return Zandrel::WriteAllTo(device, text, reason);
            };
            return Zandrel::SaveFileAtomically(fileName, write, why) == Zandrel::SaveResult::Saved;
        },
        &reason);
    if (!saved && error)
        *error = reason;
    return saved;
}

namespace {

// The text of a hex field: whole quadruples of hex digits only.
QString ToText(QStringView field)
{
    if (field.size() % 4 != 0)
        throw EBadField();
    for (const QChar c : field) {
        const char16_t unit = c.unicode();
        if (unit >= 128 || !std::isxdigit(int(unit)))
            throw EBadField();
    }
    return HexToWideStr(field);
}

// Comma text of ids, each followed by ",".
void ToIds(QStringView field, TIntegerList &ids)
{
    if (!field.isEmpty() && !field.endsWith(u','))
        throw EBadField();
    for (const QStringView id : field.split(u',', Qt::SkipEmptyParts))
        ToInt32(id);
    if (field.contains(QStringLiteral(",,")) || field.startsWith(u','))
        throw EBadField();
    ids.SetCommaText(field);
}

// One line of the file; none when it does not read whole. The fields that
// may be empty keep their defaults then. `oldDir` is the folder the first
// downloaded copy of the file lay in. `mended` is set for a line taken with
// a fault put right.
std::unique_ptr<TMessageData> ReadMessageLine(const QByteArray &bytes, const QString &messagesDir, QString &oldDir,
                                              bool &oldDirKnown, bool &mended)
{
    const QString line = QString::fromLatin1(bytes);
    const QList<QStringView> fields = QStringView(line).split(QLatin1Char('\t'));
    // Every field ends with a TAB; files of older versions end at field 32.
    if (fields.size() < 33 || !fields.last().isEmpty())
        return nullptr;
    auto field = [&fields](int number) { return number < fields.size() ? fields[number - 1] : QStringView(); };
    if (field(1).size() != 1)
        return nullptr;
    auto e = std::make_unique<TMessageData>();
    TBasicMessage &m = e->Message;
    try {
        e->State = ToByte(field(1));
        e->MarkedDeleted = ToFlag(field(2));
        e->ParentId = ToInt32(field(3));
        e->ChildCount = quint16(ToNumber(field(4), 0, 65535));
        ToIds(field(5), e->Children);
        e->FolderKind = ToByte(field(6));
        e->Downloaded = ToFlag(field(7));
        m.Id = ToInt32(field(8));
        m.UnreadFlag = ToFlag(field(9));
        m.EntryFlag2 = ToFlag(field(10));
        m.EntryFlag3 = ToFlag(field(11));
        m.EntryFlag4 = ToFlag(field(12));
        m.EntryFlag5 = ToFlag(field(13));
        m.Priority = ToByte(field(14));
        bool dateOk = false;
        m.Date = DecimalTextToFloat(field(15), &dateOk);
        if (!dateOk)
            throw EBadField();
        m.Size = ToInt32(field(16));
        m.Description = ToText(field(17));
        m.Details = ToText(field(18));
        m.Body = ToText(field(19));
        m.ToList = ListFromText(ToText(field(20)));
        m.CcList = ListFromText(ToText(field(21)));
        m.BccList = ListFromText(ToText(field(22)));
        m.From = ToText(field(23));
        m.Subject = ToText(field(24));
        if (!field(25).isEmpty())
            m.EntryTypeUid = ToInt32(field(25));
        if (!field(26).isEmpty())
            m.MtmUid = ToInt32(field(26));
        m.PhoneFolder = ToText(field(27));
        m.LocalFile = ToText(field(28));
        m.MimeType = ToText(field(29));
        if (!field(30).isEmpty())
            m.Bio.BioUid = ToInt32(field(30));
        m.Bio.BioData = Zandrel::AnsiCodec::fromUnicode(ToText(field(31)));
        if (!field(32).isEmpty())
            m.SendingState = ToByte(field(32));
        ToIds(field(33), e->LinkedIds);
        if (!field(34).isEmpty())
            e->LinkedTo = ToInt32(field(34));
        if (!field(35).isEmpty())
            e->Expanded = ToFlag(field(35));
    } catch (const EBadField &) {
        return nullptr;
    }
    // An entry is never its own child or parent: a tree that says so shows
    // the entry inside itself and counts what it holds twice. The line is
    // mended (a standard folder has its place) and the file told damaged.
    if (e->Children.IndexOf(m.Id) >= 0) {
        e->Children.Remove(m.Id);
        e->ChildCount = quint16(e->Children.Count());
        mended = true;
    }
    if (e->ParentId == m.Id) {
        if (m.Id == msgLocalServiceId)
            e->ParentId = msgRootId;
        else if (QList<qint32>{msgInboxId, msgOutboxId, msgDraftsId, msgSentId, msgMyFoldersId}.contains(m.Id))
            e->ParentId = msgLocalServiceId;
        mended = true;
    }

    // A cache folder copied elsewhere: its paths follow it. Only a folder
    // that was itself a "Messages" folder moves.
    if (!m.LocalFile.isEmpty()) {
        const QString path = HostPath(m.LocalFile);
        if (!oldDirKnown) {
            oldDirKnown = true;
            oldDir = QFileInfo(path).path() + QLatin1Char('/');
        }
        QString rooted = path;
        if (oldDir.compare(messagesDir, Qt::CaseInsensitive) != 0 && oldDir.endsWith(QStringLiteral("/Messages/"))
            && path.startsWith(oldDir))
            rooted = (messagesDir + path.mid(oldDir.size())).left(1024);
        m.LocalFile = !messagesDir.isEmpty() && T7650Messages::IsInMessagesDir(messagesDir, rooted) ? rooted
                                                                                                    : QString();
        if (m.LocalFile.isEmpty())
            e->Downloaded = false;
    }
    return e;
}

// The folder views walk the child lists down from the root: folders that
// hold each other (A in B, B in A) would show their entries twice over. The
// walk keeps the first way it finds to each entry; a child list that leads
// back to an entry on the way there loses that child, as an entry listed as
// its own child does. An entry whose parent ids run in a circle takes as
// its parent the entry that lists it on the walk; one whose circle the walk
// never meets is cut where it closes. The entries mended, by id.
QList<qint32> CutFolderCircles(T7650Messages &messages)
{
    QList<qint32> mended;
    TMessageData *root = messages.FindEntry(msgRootId);
    if (!root)
        return mended;
    // Each entry met, with the entry that lists it on the walk.
    QHash<qint32, qint32> listedBy{{msgRootId, root->ParentId}};
    QSet<qint32> onTheWay{msgRootId};
    struct TStep
    {
        TMessageData *Entry;
        int Next;
    };
    std::vector<TStep> way{{root, 0}};
    while (!way.empty()) {
        TStep &step = way.back();
        TIntegerList &children = step.Entry->Children;
        if (step.Next >= children.Count()) {
            onTheWay.remove(step.Entry->Message.Id);
            way.pop_back();
            continue;
        }
        const qint32 id = children.Get(step.Next);
        if (onTheWay.contains(id)) {
            children.Delete(step.Next);
            step.Entry->ChildCount = quint16(children.Count());
            mended << step.Entry->Message.Id;
            continue;
        }
        ++step.Next;
        TMessageData *child = listedBy.contains(id) ? nullptr : messages.FindEntry(id);
        if (!child)
            continue;
        listedBy.insert(id, step.Entry->Message.Id);
        onTheWay.insert(id);
        way.push_back({child, 0});
    }

    // Each entry's parent ids followed once: an entry met again on its own
    // way up closes a circle.
    enum : quint8 { Following = 1, Done = 2 };
    QHash<qint32, quint8> state;
    for (int i = 0; i < messages.GetCount(); ++i) {
        QList<TMessageData *> up;
        TMessageData *at = messages.GetEntry(i);
        while (at && !state.contains(at->Message.Id)) {
            state.insert(at->Message.Id, Following);
            up << at;
            at = messages.FindEntry(at->ParentId);
        }
        if (at && state.value(at->Message.Id) == Following) {
            bool cut = false;
            for (qsizetype k = up.indexOf(at); k >= 0 && k < up.size(); ++k) {
                TMessageData *member = up[k];
                const auto walked = listedBy.constFind(member->Message.Id);
                if (walked != listedBy.cend()) {
                    member->ParentId = walked.value();
                    cut = true;
                }
            }
            // No folder lists any of them: left as it is, the circle would
            // be saved and told again at every load. The root takes the
            // entry that closes it.
            if (!cut && at->Message.Id != msgRootId)
                at->ParentId = msgRootId;
            if (!mended.contains(at->Message.Id))
                mended << at->Message.Id;
        }
        for (TMessageData *entry : std::as_const(up))
            state.insert(entry->Message.Id, Done);
    }
    return mended;
}

} // namespace

bool T7650Messages::LoadFromDisk(const QString &fileName, QString *error)
{
    Clear();
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink()) {
        UnreadCacheFiles.LoadedWhole(fileName);
        CreateStandardFolders();
        return true;
    }
    QFile file(fileName);
    QString why;
    const auto withinBound = [&file, &fileName, &why] {
        why = CacheFileSizeRefusal(file, fileName);
        return why.isEmpty();
    };
    const bool whole = OpenRegularFileForReading(file, &why) && withinBound() && LoadFromDevice(file, &why);
    if (whole) {
        UnreadCacheFiles.LoadedWhole(fileName);
        return true;
    }
    AddMissingStandardFolders();
    // What could be read is shown, and is what the next save writes; the
    // file itself is kept for a later run or a person, so that save does not
    // replace it with less.
    for (const auto &entry : Entries)
        entry->Saved = false;
    file.close();
    UnreadCacheFiles.LoadedInPart(fileName, why);
    if (error)
        *error = why;
    return false;
}

bool T7650Messages::KeepUnreadCacheFile(const QString &fileName, QString *error)
{
    return UnreadCacheFiles.MayWrite(
        fileName,
        QCoreApplication::translate("T7650Messages",
                                    "\"%1\" could not be read and is kept; the messages were not saved."),
        error);
}

bool T7650Messages::LoadFromDevice(QIODevice &device, QString *error)
{
    Clear();
    const QString messagesDir = MessagesDir();
    QString oldDir;
    bool oldDirKnown = false;
    // Lines that did not read whole, by number from 1.
    QList<qsizetype> damaged;

    const QByteArray content = device.readAll();
    if (const auto *file = qobject_cast<const QFileDevice *>(&device); file && file->error() != QFileDevice::NoError) {
        AddMissingStandardFolders();
        if (error)
            *error = device.errorString();
        return false;
    }
    qsizetype start = 0;
    qsizetype number = 0;
    while (start < content.size()) {
        ++number;
        qsizetype end = content.indexOf('\n', start);
        // The program ends every line it writes: a last line without its end
        // is a file cut short.
        const bool ended = end >= 0;
        if (!ended)
            end = content.size();
        QByteArray lineBytes = content.mid(start, end - start);
        start = end + 1;
        if (lineBytes.endsWith('\r'))
            lineBytes.chop(1);
        bool mended = false;
        std::unique_ptr<TMessageData> e =
            ended ? ReadMessageLine(lineBytes, messagesDir, oldDir, oldDirKnown, mended) : nullptr;
        if (!e || mended)
            damaged << number;
        if (!e)
            continue;
        MergeEntry(std::move(e), true);
    }
    // The folders the readable messages lie in must be there to show them.
    if (damaged.isEmpty())
        CreateStandardFolders();
    else
        AddMissingStandardFolders();
    const QList<qint32> circled = CutFolderCircles(*this);
    if (damaged.isEmpty() && circled.isEmpty())
        return true;
    const auto firstTen = [](const auto &values) {
        QStringList texts;
        for (const auto value : values.first(qMin<qsizetype>(values.size(), 10)))
            texts << QString::number(value);
        if (values.size() > 10)
            texts << QStringLiteral("...");
        return texts.join(QStringLiteral(", "));
    };
    QStringList why;
    if (!damaged.isEmpty())
        why << QCoreApplication::translate("T7650Messages", "%1 of %2 lines could not be read (line %3)")
                   .arg(damaged.size())
                   .arg(number)
                   .arg(firstTen(damaged));
    if (!circled.isEmpty())
        why << QCoreApplication::translate("T7650Messages", "folders hold each other (entry %1)")
                   .arg(firstTen(circled));
    if (error)
        *error = why.join(QStringLiteral("; "));
    return false;
}
