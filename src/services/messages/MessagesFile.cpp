// "Messages.dat": the local tree, one line per entry in tree order, 35
// TAB-ended fields per line (numbers in decimal, flags "1"/"0", texts as the
// hex of their UCS-2 big-endian form, id lists as comma text), lines ended
// by CR LF. Dates are written with "." and read with "." or ",".
//
// The downloaded-copy paths (field 28) name files the service may later
// delete, and the file may come from anywhere (a copied cache, an archive):
// a path is kept only when it names a file directly in the phone's own
// "Messages" folder.

#include "services/messages/n7650msg.h"

#include "services/messages/MessageLine.h"

#include "link/core/Converters.h"
#include "link/core/Guarded.h"
#include "link/core/SafeFileName.h"
#include "link/store/CacheSaves.h"
#include "platform/AtomicFile.h"
#include "platform/AnsiCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <memory>
#include <vector>

namespace {

// Sizes the array in TextOf: one value too many there does not compile, but one too few leaves the
// last field empty without a word from the compiler.
constexpr int FieldCount = 35;

// A field that does not hold the number it must.
struct EBadField
{
};

QByteArray Hex(const QString &text)
{
    return WideStrToHex(text);
}

// Each line is ended, the last one too, so that a list of one empty line ("\r\n") stays distinct
// from an empty list ("").
QString ListText(const QStringList &list)
{
    QString text;
    for (const QString &line : list)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The reverse of ListText. "a\r\nb\r\n" splits into "a", "b" and an empty piece after the last
// line end; only that piece is dropped, so empty lines within the list survive.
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

// Throws EBadField for an empty field, for text that is no number and for a value outside low to
// high, so the callers' narrowing casts lose nothing: "256" read as a byte throws rather than
// becoming 0.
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

// Any number but 1 reads as false, so "2" is false, while an empty or non-numeric field throws.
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
    // The explicit replace is needed because fromNativeSeparators changes "\" only on Windows.
    // Cleaning comes last, when all separators are "/", and resolves "..": "C:\A\Messages\..\x"
    // becomes "C:/A/x", so a path cannot look as if it lay in a folder it leaves.
    return QDir::cleanPath(QDir::fromNativeSeparators(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))));
}

} // namespace

// DataDirOf, when set, wins over DataDir. The closing "/" is added after cleanPath, which would
// strip it; LoadFromDevice relies on it when it compares folders and joins file names. Empty when
// no data folder is known, and a load then keeps no local paths.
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

// Builds the whole file in memory from the lines alone, without going back to the entry list.
QByteArray TextOf(const TMessageLines &lines)
{
    QByteArray out;
    for (const TMessageLine &e : lines) {
        const TBasicMessage &m = e.Message;
        // The position here is the file format: the value at index n is read back as field(n + 1)
        // in LoadFromDevice, so the date at index 14 is field(15). Adding, removing or moving a
        // value needs the same change there.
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
            // The last field gets its TAB too, so a full line splits into 36 pieces on reading,
            // the last one empty.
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

// The lines are taken from Entries before the save is handed over; the text is built and written
// inside it. The save holds the lines through a shared pointer and the file name by value, so
// copying the function does not copy the lines.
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
            // Any result other than Saved counts as a failure.
            return Zandrel::SaveFileAtomically(fileName, write, why) == Zandrel::SaveResult::Saved;
        },
        &reason);
    // `error` is written only on failure; after a good save the caller's string is untouched.
    if (!saved && error)
        *error = reason;
    return saved;
}

// The entries held before are dropped in every case. A missing file is a good load of an empty
// tree; a file that does not open gives the same standard folders but returns false with the
// reason.
bool T7650Messages::LoadFromDisk(const QString &fileName, QString *error)
{
    Clear();
    QFile file(fileName);
    if (!file.exists()) {
        CreateStandardFolders();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        CreateStandardFolders();
        if (error)
            *error = file.errorString();
        return false;
    }
    return LoadFromDevice(file, error);
}

// Reads line by line and is lenient by degrees: a bad optional number costs that number, a bad
// required one the fields after it up to 32, and a bad field 35 ends the load with false. Entries
// merged before that stay.
bool T7650Messages::LoadFromDevice(QIODevice &device, QString *error)
{
    Clear();
    const QString messagesDir = MessagesDir();
    QString oldDir;
    bool oldDirKnown = false;
    bool ok = true;

    const QByteArray content = device.readAll();
    qsizetype start = 0;
    while (start < content.size()) {
        // A last line without a line end is still read; `start` then lies past the content and the
        // loop ends.
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        QByteArray lineBytes = content.mid(start, end - start);
        start = end + 1;
        if (lineBytes.endsWith('\r'))
            lineBytes.chop(1);
        const QString line = QString::fromLatin1(lineBytes);
        // The fields are views into `line`, which must therefore outlive them and stay unchanged.
        const QList<QStringView> fields = QStringView(line).split(QLatin1Char('\t'));
        // Numbers count from 1, as in the file's description. A field beyond a short line reads as
        // empty, which throws for a required number and gives an empty text elsewhere.
        auto field = [&fields](int number) { return number <= fields.size() ? fields[number - 1] : QStringView(); };

        // Passes over blank lines, and any line whose first field is not exactly one character.
        if (field(1).size() != 1)
            continue;
        auto e = std::make_unique<TMessageData>();
        TBasicMessage &m = e->Message;
        // Has its own try so that an unreadable state, such as "x", becomes 0 and the rest of the
        // record is still read.
        try {
            e->State = ToByte(field(1));
        } catch (const EBadField &) {
            e->State = 0;
        }
        // The order of reading decides what a damaged record keeps: with "300" as priority (field
        // 14) the ids and flags before it stay, while date, texts and addresses keep their
        // defaults.
        try {
            e->MarkedDeleted = ToFlag(field(2));
            e->ParentId = ToInt32(field(3));
            e->ChildCount = quint16(ToNumber(field(4), 0, 65535));
            e->Children.SetCommaText(field(5));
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
            m.Description = HexToWideStr(field(17));
            m.Details = HexToWideStr(field(18));
            m.Body = HexToWideStr(field(19));
            m.ToList = ListFromText(HexToWideStr(field(20)));
            m.CcList = ListFromText(HexToWideStr(field(21)));
            m.BccList = ListFromText(HexToWideStr(field(22)));
            m.From = HexToWideStr(field(23));
            m.Subject = HexToWideStr(field(24));
            // An empty field is no error here, unlike the required numbers above. The throw is
            // caught inside, so it does not reach the outer try and cut the record short.
            auto guarded = [](QStringView text, auto &&store) {
                if (text.isEmpty())
                    return;
                try {
                    store(text);
                } catch (const EBadField &) {
                    // An optional number that does not read keeps its default;
                    // the record is kept and the next field still read.
                }
            };
            guarded(field(25), [&](QStringView t) { m.EntryTypeUid = ToInt32(t); });
            guarded(field(26), [&](QStringView t) { m.MtmUid = ToInt32(t); });
            m.PhoneFolder = HexToWideStr(field(27));
            m.LocalFile = HexToWideStr(field(28));
            m.MimeType = HexToWideStr(field(29));
            guarded(field(30), [&](QStringView t) { m.Bio.BioUid = ToInt32(t); });
            m.Bio.BioData = Zandrel::AnsiCodec::fromUnicode(HexToWideStr(field(31)));
            guarded(field(32), [&](QStringView t) { m.SendingState = ToByte(t); });
        } catch (const EBadField &) {
            // The message is kept with the fields read so far.
            TraceCaughtException("T7650Messages.LoadFromDevice record");
        }

        // A cache folder copied elsewhere: its paths follow it. Only a folder
        // that was itself a "Messages" folder moves.
        if (!m.LocalFile.isEmpty()) {
            const QString path = HostPath(m.LocalFile);
            // The first path in the file settles the old folder for all lines:
            // "D:/Old/Messages/a.jpg" gives "D:/Old/Messages/". Paths of later lines outside that
            // folder are not moved.
            if (!oldDirKnown) {
                oldDirKnown = true;
                oldDir = QFileInfo(path).path() + QLatin1Char('/');
            }
            QString rooted = path;
            // With the phone's folder now "E:/New/Messages/", the path above becomes
            // "E:/New/Messages/a.jpg". Nothing moves when both folders differ only in case.
            if (oldDir.compare(messagesDir, Qt::CaseInsensitive) != 0 && oldDir.endsWith(QStringLiteral("/Messages/"))
                && path.startsWith(oldDir))
                rooted = (messagesDir + path.mid(oldDir.size())).left(1024);
            // Tested after the move, so the path that is kept is the one that was checked. A
            // dropped path also clears Downloaded, as the entry no longer names a copy.
            m.LocalFile = !messagesDir.isEmpty() && IsInMessagesDir(rooted) ? rooted : QString();
            if (m.LocalFile.isEmpty())
                e->Downloaded = false;
        }

        // Fields 33 to 35 lie outside the try, so they are read even when the record above was cut
        // short.
        e->LinkedIds.SetCommaText(field(33));
        bool linkedOk = false;
        e->LinkedTo = field(34).toInt(&linkedOk);
        if (!linkedOk)
            e->LinkedTo = 0;
        // An empty or absent field leaves Expanded at its default. Text that is no number stops
        // the load before this entry is merged.
        if (!field(35).isEmpty()) {
            bool expandedOk = false;
            const int expanded = field(35).toInt(&expandedOk);
            if (!expandedOk) {
                if (error)
                    *error = QStringLiteral("Messages.dat: a damaged line");
                ok = false;
                break;
            }
            e->Expanded = expanded == 1;
        }
        MergeEntry(std::move(e), true);
    }
    // Reached after a damaged line as well, so a load that returns false also goes through this
    // step.
    CreateStandardFolders();
    return ok;
}
