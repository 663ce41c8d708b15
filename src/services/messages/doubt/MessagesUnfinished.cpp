// Messages left half-made on the phone: a write, send or restore the link
// cut after the entry was made, so that it could not be taken back then.
// They are listed in "Messages/Unfinished.dat" of the phone's cache folder
// (here, with the comparison of a message with its line) and taken back at
// the next connection (TMessageSettle, MessageSettle.cpp): the user was
// told the message failed, a later send of such an entry would reach only
// the recipients written before the cut, and a later restore would write
// the message again beside its half.
//
// A take-back deletes on the phone, and the ids of a message store are small
// numbers that come round again; the list may also have come from elsewhere
// (an archive, a copied folder). So the list starts with its owner line
// (link/store/UnfinishedLists.h), and each message line records what the
// program wrote: an entry goes only when it is exactly that, read whole.
//
// The lines, fields parted by TAB, ended by CR LF (texts as hex of their
// UCS-2 form):
//   id, parent id, "F": a folder a restore made and has not filled yet (not
//     taken back: the next restore fills it);
//   id, folder id, "M", then the record: a message made under that id;
//   0, folder id, "U", then the record: a create whose answer the link cut
//     off, the message it may have made found by the record;
//   record: the last step sent, the composite's last step, description,
//     details, body, sender, the recipients' numbers (one a line), unread
//     flag, date, sending state, and the moment the composite began (lines
//     of older lists end before it).
// Lines of older lists ("id, folder id" and "0, folder id, C, description,
// details") record too little: they are told, never settled by a delete.

#include "services/messages/phone/n7650msg.h"

#include "link/core/Converters.h"
#include "link/core/DateTimeValue.h"
#include "link/core/TraceLog.h"
#include "link/phone/n7650sys.h"
#include "link/store/CacheSaves.h"
#include "link/store/PhoneDataFolder.h"
#include "link/store/UnfinishedLists.h"
#include "link/transport/BasicReader.h"
#include "services/messages/model/MessageFolders.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

const QString UnfinishedFileName = QStringLiteral("Unfinished.dat");
const QByteArray FolderMark = QByteArrayLiteral("F");
const QByteArray MessageMark = QByteArrayLiteral("M");
const QByteArray UnansweredMark = QByteArrayLiteral("U");
const QByteArray OlderUnansweredMark = QByteArrayLiteral("C");
// The fields of a line with its record, and of one an older list kept
// without the moment its composite began.
constexpr qsizetype RecordLineFields = 14;
constexpr qsizetype OlderRecordLineFields = 13;
// The messages a notice names one by one; the rest are counted.
constexpr qsizetype NoticeNamed = 20;
// The sending state of an entry just made, before any step set one.
constexpr quint8 FreshSendingState = 0;
// More than any cut could leave; a longer file is not ours.
constexpr qint64 UnfinishedFileLimit = 64 * 1024;
// The agent takes the body in pieces of this many characters: a cut body
// holds a whole number of them.
constexpr qsizetype BodyPieceChars = 256;
constexpr double SecondInDays = 1.0 / 86400.0;

using TEntry = T7650Messages::TUnfinishedEntry;
using TKind = T7650Messages::TUnfinishedKind;
using TStep = T7650Messages::TWriteStep;

QByteArray RecordText(const TEntry &entry)
{
    return QByteArray::number(int(entry.Reached)) + '\t' + QByteArray::number(int(entry.Last)) + '\t'
           + WideStrToHex(entry.Description) + '\t' + WideStrToHex(entry.Details) + '\t' + WideStrToHex(entry.Body)
           + '\t' + WideStrToHex(entry.Sender) + '\t' + WideStrToHex(entry.Numbers.join(QLatin1Char('\n'))) + '\t'
           + (entry.Unread ? "1" : "0") + '\t' + QByteArray::number(entry.Date, 'g', 17) + '\t'
           + QByteArray::number(entry.SendingState) + '\t' + QByteArray::number(entry.Started, 'g', 17);
}

QByteArray EntryLine(const TEntry &entry)
{
    const QByteArray ids = QByteArray::number(entry.Id) + '\t' + QByteArray::number(entry.FolderId);
    if (entry.Kind == TKind::Folder)
        return ids + '\t' + FolderMark;
    // A line that proves nothing is kept as an older list wrote it.
    if (!entry.Recorded) {
        if (entry.Kind == TKind::Unanswered)
            return ids + '\t' + OlderUnansweredMark + '\t' + WideStrToHex(entry.Description) + '\t'
                   + WideStrToHex(entry.Details);
        return ids;
    }
    return ids + '\t' + (entry.Kind == TKind::Unanswered ? UnansweredMark : MessageMark) + '\t' + RecordText(entry);
}

bool StepFrom(const QByteArray &field, TStep &step)
{
    bool read = false;
    const int value = field.toInt(&read);
    if (!read || value < int(TStep::None) || value > int(TStep::Send))
        return false;
    step = TStep(value);
    return true;
}

// The record's fields, from `fields[3]` on.
bool ReadRecord(const QList<QByteArray> &fields, TEntry &entry)
{
    const bool unreadRead = fields[10] == "0" || fields[10] == "1";
    bool dateRead = false;
    bool stateRead = false;
    entry.Date = fields[11].toDouble(&dateRead);
    const uint state = fields[12].toUInt(&stateRead);
    if (!StepFrom(fields[3], entry.Reached) || !StepFrom(fields[4], entry.Last) || !unreadRead || !dateRead
        || !std::isfinite(entry.Date) || !stateRead || state > 0xFF)
        return false;
    entry.Description = HexToWideStr(fields[5]);
    entry.Details = HexToWideStr(fields[6]);
    entry.Body = HexToWideStr(fields[7]);
    entry.Sender = HexToWideStr(fields[8]);
    const QString numbers = HexToWideStr(fields[9]);
    entry.Numbers = numbers.isEmpty() ? QStringList() : numbers.split(QLatin1Char('\n'));
    entry.Unread = fields[10] == "1";
    entry.SendingState = quint8(state);
    if (fields.size() == RecordLineFields) {
        bool startRead = false;
        entry.Started = fields[13].toDouble(&startRead);
        if (!startRead || !std::isfinite(entry.Started) || entry.Started < 0)
            return false;
    }
    entry.Recorded = true;
    return true;
}

bool ReadLine(const QByteArray &line, TEntry &entry)
{
    // An empty text ends its line in a TAB: only the line's end goes.
    const QList<QByteArray> fields = line.split('\t');
    const bool recordLine = fields.size() == RecordLineFields || fields.size() == OlderRecordLineFields;
    if (fields.size() == 3 && fields[2] == FolderMark)
        entry.Kind = TKind::Folder;
    else if (fields.size() == 5 && fields[2] == OlderUnansweredMark)
        entry.Kind = TKind::Unanswered;
    else if (recordLine && fields[2] == UnansweredMark)
        entry.Kind = TKind::Unanswered;
    else if (fields.size() != 2 && !(recordLine && fields[2] == MessageMark))
        return false;
    bool idRead = false;
    bool folderRead = false;
    entry.Id = fields[0].toInt(&idRead);
    entry.FolderId = fields[1].toInt(&folderRead);
    if (!idRead || !folderRead || (entry.Id != 0) == (entry.Kind == TKind::Unanswered))
        return false;
    if (recordLine)
        return ReadRecord(fields, entry);
    if (fields.size() == 5) {
        entry.Description = HexToWideStr(fields[3]);
        entry.Details = HexToWideStr(fields[4]);
    }
    return true;
}

// A listed address is the number, or a name with the number in brackets.
bool SameRecipient(const QString &listed, const QString &number)
{
    return listed == number || listed.endsWith(QLatin1Char('<') + number + QLatin1Char('>'));
}

bool IsBodyWritten(const QString &body, const TEntry &record)
{
    if (record.Reached < TStep::Body)
        return body.isEmpty();
    return record.Body.startsWith(body) && (body.size() == record.Body.size() || body.size() % BodyPieceChars == 0);
}

// How an entry of the phone, read whole, stands to what a record says the
// program wrote.
enum class TLikeness {
    Half,  // what was written so far and nothing else
    Whole, // the message finished
    Alike, // the half's texts, but not its date or sending state: maybe the user's own
    Other, // another entry
};

// A date of the phone's in whole seconds: the fraction of a day that holds
// it may fall a hair short of the second.
qint64 WholeSeconds(TDateTime value)
{
    return qint64(std::floor(value * 86400.0 + 0.5 / 1000.0));
}

// Whether the phone's date and sending state are those a half of the record
// can have: the date the record gave, once its step went out, or a date the
// phone gave as it made the entry (no earlier than the composite began);
// the state the record gave, once its step went out, or that of a fresh
// entry. A send may have changed the state: not compared after it.
bool HalfDateAndState(const TBasicMessage &m, const TEntry &record)
{
    const bool restore = record.Last == TStep::SendingState;
    const bool dated = restore && record.Reached >= TStep::Date && std::abs(m.Date - record.Date) < SecondInDays;
    const bool madeSince = record.Started > 0 && WholeSeconds(m.Date) >= qint64(std::floor(record.Started * 86400.0));
    if (!dated && !madeSince)
        return false;
    if (record.Reached == TStep::Send)
        return true;
    // The state's own step sent is no proof it was carried out: the fresh
    // state stays possible.
    const bool stateGiven = restore && record.Reached >= TStep::SendingState;
    return m.SendingState == FreshSendingState || (stateGiven && m.SendingState == record.SendingState);
}

TLikeness Compare(const TBasicMessage &m, const TEntry &record)
{
    if (m.GetEntryKind() != mekMessage || m.GetMtmKind() != mmkSms || m.Description != record.Description
        || m.Details != record.Details || !IsBodyWritten(m.Body, record))
        return TLikeness::Other;
    if (record.Reached < TStep::Sender ? !m.From.isEmpty() : !(m.From.isEmpty() || m.From == record.Sender))
        return TLikeness::Other;
    const QStringList listed = record.Reached < TStep::Recipients ? QStringList() : record.Numbers;
    if (m.ToList.size() > listed.size())
        return TLikeness::Other;
    for (qsizetype i = 0; i < m.ToList.size(); ++i) {
        if (!SameRecipient(m.ToList[i], listed[i]))
            return TLikeness::Other;
    }
    if (m.UnreadFlag && !(record.Unread && record.Reached >= TStep::Unread))
        return TLikeness::Other;
    const bool restore = record.Last == TStep::SendingState;
    const bool whole = record.Reached >= record.Last && m.Body == record.Body
                       && m.ToList.size() == record.Numbers.size()
                       && (!restore
                           || (m.From == record.Sender && m.UnreadFlag == record.Unread
                               && std::abs(m.Date - record.Date) < SecondInDays
                               && m.SendingState == record.SendingState));
    if (whole)
        return TLikeness::Whole;
    return HalfDateAndState(m, record) ? TLikeness::Half : TLikeness::Alike;
}

// The date as the message list shows it.
QString NoticeDateText(TDateTime value)
{
    const QDateTime when = DecodeDateTime(value);
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(when.time(), QStringLiteral("hh:mm:ss"));
}

} // namespace

QByteArray WriteRecordLine(const TUnfinishedMessage &record)
{
    TEntry entry = record;
    entry.Kind = TKind::Message;
    entry.Recorded = true;
    return EntryLine(entry);
}

bool ReadWriteRecordLine(const QByteArray &line, TUnfinishedMessage &record)
{
    record = TEntry();
    return ReadLine(line, record) && record.Kind == TKind::Message && record.Recorded;
}

QByteArray T7650Messages::UnfinishedOwner() const
{
    // Without a cache folder nothing is kept, and the IMEI is not asked of
    // a phone that may not know it yet.
    const QString folder = DataDirOf ? DataDirOf() : DataDir;
    if (folder.isEmpty())
        return QByteArray();
    return UnfinishedListOwner(IMEIOf ? IMEIOf() : QString(), folder);
}

TDateTime T7650Messages::PhoneClockNow() const
{
    const TDateTime now = EncodeDateTime(QDateTime::currentDateTime());
    if (!System || System->PhoneClock <= 0 || System->PhoneClockTakenAt <= 0)
        return now;
    // The phone tells its clock in whole seconds, so this may fall short
    // of it by up to one; a second more is taken off, so that a half the
    // phone made is never dated before the composite began.
    return now + (System->PhoneClock - System->PhoneClockTakenAt) - SecondInDays;
}

void T7650Messages::BeginWriteRecord(qint32 folderId, const QString &description, const QString &details,
                                     const QString &body, const QStringList &numbers, TWriteStep last)
{
    LastWritten = TUnfinishedEntry();
    LastWritten.FolderId = folderId;
    LastWritten.Description = description;
    LastWritten.Details = details;
    LastWritten.Body = body;
    LastWritten.Numbers = numbers;
    LastWritten.Last = last;
    LastWritten.Started = PhoneClockNow();
    LastWritten.Recorded = true;
}

void T7650Messages::RememberUnfinishedEntry(qint32 id, qint32 folderId)
{
    RememberUnfinishedEntry(id, folderId, TUnfinishedEntry());
}

void T7650Messages::RememberUnfinishedEntry(qint32 id, qint32 folderId, const TUnfinishedEntry &record)
{
    if (id == 0)
        return;
    for (const TUnfinishedEntry &entry : std::as_const(Unfinished)) {
        if (entry.Id == id)
            return;
    }
    TUnfinishedEntry entry = record;
    entry.Id = id;
    entry.FolderId = folderId;
    entry.Kind = TUnfinishedKind::Message;
    Unfinished.append(entry);
    KeepUnfinishedEntries();
}

bool T7650Messages::KeepUnfinishedEntries() const
{
    const QString folder = MessagesDir();
    if (folder.isEmpty())
        return false;
    const QString fileName = folder + UnfinishedFileName;
    QByteArray text;
    if (!Unfinished.isEmpty()) {
        // The owner names the folder as it stands: made first when missing.
        CreateFolderPath(folder);
        text = UnfinishedListOwnerLine(UnfinishedOwner()) + "\r\n";
        for (const TUnfinishedEntry &entry : Unfinished)
            text += EntryLine(entry) + "\r\n";
    }
    QString reason;
    const bool kept = Zandrel::KeepCacheList(fileName, text, &reason);
    if (!kept)
        CallLogger.Log(QStringLiteral("The half-made messages were not kept: ") + reason);
    return kept;
}

void T7650Messages::LoadUnfinishedEntries()
{
    Unfinished.clear();
    const QString folder = MessagesDir();
    if (folder.isEmpty())
        return;
    QList<QByteArray> lines;
    if (!ReadUnfinishedListLines(folder + UnfinishedFileName, UnfinishedFileLimit, lines))
        return;
    const bool own = !lines.isEmpty() && IsOwnUnfinishedList(lines.first(), UnfinishedOwner());
    if (!own)
        CallLogger.Log(QStringLiteral("The list of half-made messages was not kept for this phone here: "
                                      "nothing of it is taken back"));
    for (const QByteArray &line : std::as_const(lines)) {
        TUnfinishedEntry entry;
        if (IsUnfinishedListOwnerLine(line) || !ReadLine(line, entry))
            continue;
        if (!own) {
            // A folder of another list may be the user's own: no restore
            // fills it as its own.
            if (entry.Kind == TUnfinishedKind::Folder)
                continue;
            entry.Recorded = false;
        }
        Unfinished.append(entry);
    }
}

QStringList T7650Messages::FolderCountLines(const QMap<qint32, int> &counts) const
{
    QStringList lines;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // A folder the cache does not hold is named by the phone's id, or
        // by its standard name.
        const TMessageData *folder = FindEntry(it.key());
        QString name = folder ? FolderDisplayName(*folder) : StandardFolderName(it.key());
        if (name.isEmpty())
            name = QString::number(it.key());
        lines << QCoreApplication::translate("T7650Messages", "\"%1\" folder: %2").arg(name).arg(it.value());
    }
    return lines;
}

QString T7650Messages::UnsettledLine(const TUnfinishedEntry &entry) const
{
    const TMessageData *folder = FindEntry(entry.FolderId);
    QString name = folder ? FolderDisplayName(*folder) : StandardFolderName(entry.FolderId);
    if (name.isEmpty())
        name = QString::number(entry.FolderId);
    // A line that names only an id is told by the cache's copy of it.
    TDateTime date = entry.Date;
    QString details = entry.Details;
    QString description = entry.Description;
    if (details.isEmpty() && description.isEmpty()) {
        if (const TMessageData *known = entry.Id != 0 ? FindEntry(entry.Id) : nullptr) {
            date = known->Message.Date;
            details = known->Message.Details;
            description = known->Message.Description;
        } else {
            return QCoreApplication::translate("T7650Messages", "\"%1\" folder: the message numbered %2")
                .arg(name)
                .arg(entry.Id);
        }
    }
    if (date == 0)
        return QCoreApplication::translate("T7650Messages", "\"%1\" folder: %2: %3").arg(name, details, description);
    return QCoreApplication::translate("T7650Messages", "\"%1\" folder: %2, %3: %4")
        .arg(name, NoticeDateText(date), details, description);
}

QString T7650Messages::TakeUnsettledNotice()
{
    if (Unsettled.isEmpty())
        return QString();
    QStringList lines;
    QSet<QByteArray> told;
    for (const TUnfinishedEntry &entry : std::as_const(Unsettled)) {
        if (lines.size() < NoticeNamed)
            lines << UnsettledLine(entry);
        told.insert(EntryLine(entry));
    }
    if (Unsettled.size() > NoticeNamed)
        lines << QCoreApplication::translate("T7650Messages", "... and %1 more").arg(Unsettled.size() - NoticeNamed);
    const qsizetype count = Unsettled.size();
    Unsettled.clear();
    // Told now: the lines are forgotten.
    if (Unfinished.removeIf([&told](const TUnfinishedEntry &entry) {
            return entry.Kind != TUnfinishedKind::Folder && told.contains(EntryLine(entry));
        }) > 0)
        KeepUnfinishedEntries();
    return QCoreApplication::translate("T7650Messages", "A restore that was cut off may have left %1 message(s) "
                                                        "half-made on the phone; they were left as they are.")
               .arg(count)
           + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

QString T7650Messages::TakeKeptWholeNotice()
{
    if (KeptWhole.isEmpty())
        return QString();
    int count = 0;
    for (const int inFolder : std::as_const(KeptWhole))
        count += inFolder;
    const QStringList folders = FolderCountLines(KeptWhole);
    KeptWhole.clear();
    return QCoreApplication::translate("T7650Messages", "%1 message(s) that a lost connection cut off while they "
                                                        "were written were found whole on the phone and kept.")
               .arg(count)
           + QLatin1Char('\n') + folders.join(QLatin1Char('\n'));
}

void T7650Messages::TakeBackHalfMadeEntry(qint32 id, qint32 folderId)
{
    if (id == 0)
        return;
    // What the last composite wrote is the record of this entry when it
    // made it; otherwise nothing is known of it.
    TUnfinishedEntry record;
    if (LastWritten.Id == id && LastWritten.FolderId == folderId)
        record = LastWritten;
    record.Id = id;
    record.FolderId = folderId;
    const TTakeBack result = Writer.TakeBackJustMade(id, folderId);
    if (result == TTakeBack::Kept) {
        RememberUnfinishedEntry(id, folderId, record);
        return;
    }
    if (result == TTakeBack::Removed)
        DeleteEntryTree(FindEntry(id));
    // Settled now: the line noted before the create goes.
    ForgetUnfinishedEntry(id);
}

void T7650Messages::RememberUnfinishedFolder(qint32 id, qint32 parentId)
{
    if (id == 0 || IsUnfinishedFolder(id))
        return;
    TUnfinishedEntry folder;
    folder.Id = id;
    folder.FolderId = parentId;
    folder.Kind = TUnfinishedKind::Folder;
    Unfinished.append(folder);
    KeepUnfinishedEntries();
}

bool T7650Messages::IsUnfinishedFolder(qint32 id) const
{
    return std::any_of(Unfinished.cbegin(), Unfinished.cend(), [id](const TUnfinishedEntry &entry) {
        return entry.Kind == TUnfinishedKind::Folder && entry.Id == id;
    });
}

bool T7650Messages::HasUnsettledHalfOf(qint32 folderId, const QString &description, const QString &details,
                                       const QString &body) const
{
    return std::any_of(Unfinished.cbegin(), Unfinished.cend(), [&](const TUnfinishedEntry &entry) {
        return entry.Kind != TUnfinishedKind::Folder && entry.Recorded && entry.FolderId == folderId
               && entry.Description == description && entry.Details == details && entry.Body == body;
    });
}

void T7650Messages::ForgetUnfinishedFolder(qint32 id)
{
    const qsizetype forgotten = Unfinished.removeIf([id](const TUnfinishedEntry &entry) {
        return entry.Kind == TUnfinishedKind::Folder && entry.Id == id;
    });
    if (forgotten > 0)
        KeepUnfinishedEntries();
}

T7650Messages::TUnfinishedEntry T7650Messages::IntentRecord() const
{
    // The record reaches as far as the composite may go: a half of it is
    // any first part of that, and the whole is told by every step's value.
    // Only what the phone made under the id it named is held against it.
    TUnfinishedEntry record = LastWritten;
    record.Reached = record.Last;
    record.Recorded = true;
    return record;
}

bool T7650Messages::KeepUnfinishedOrNoFolder()
{
    // Without a cache folder nothing outlives the program anyway.
    return MessagesDir().isEmpty() || KeepUnfinishedEntries();
}

bool T7650Messages::IsCreateOfLastWrite(const TUnfinishedEntry &entry) const
{
    return entry.Kind == TUnfinishedKind::Unanswered && entry.FolderId == LastWritten.FolderId
           && entry.Started == LastWritten.Started && entry.Description == LastWritten.Description
           && entry.Details == LastWritten.Details && entry.Body == LastWritten.Body;
}

bool T7650Messages::NoteUnansweredCreate()
{
    // Its search looks at messages the tree does not know, maybe the
    // user's own: the record claims no more than the create.
    TUnfinishedEntry create = IntentRecord();
    create.Reached = TWriteStep::Create;
    create.Id = 0;
    create.Kind = TUnfinishedKind::Unanswered;
    Unfinished.append(create);
    if (KeepUnfinishedOrNoFolder())
        return true;
    // Not on disk: the create is not asked, so nothing is left unrecorded.
    ForgetUnansweredCreate();
    return false;
}

void T7650Messages::ForgetUnansweredCreate()
{
    if (Unfinished.removeIf([this](const TUnfinishedEntry &entry) { return IsCreateOfLastWrite(entry); }) > 0)
        KeepUnfinishedEntries();
}

void T7650Messages::NoteCreateAnswered()
{
    // The create's line becomes the message's own, under the id the phone
    // named, in one write. An answer without an id leaves the create's.
    if (LastWritten.Id != 0) {
        Unfinished.removeIf([this](const TUnfinishedEntry &entry) { return IsCreateOfLastWrite(entry); });
        TUnfinishedEntry entry = IntentRecord();
        entry.Kind = TUnfinishedKind::Message;
        Unfinished.removeIf([&entry](const TUnfinishedEntry &e) { return e.Id == entry.Id; });
        Unfinished.append(entry);
        KeepUnfinishedEntries();
    }
}

void T7650Messages::ForgetUnfinishedEntry(qint32 id)
{
    if (id == 0)
        return;
    const qsizetype forgotten = Unfinished.removeIf([id](const TUnfinishedEntry &entry) {
        return entry.Kind == TUnfinishedKind::Message && entry.Id == id;
    });
    if (forgotten > 0)
        KeepUnfinishedEntries();
}

bool T7650Messages::NoteLastStep()
{
    // Whole but for this step: noted as a write the phone may hold whole
    // first, then the half's line goes, so that a kill in between leaves
    // one of the two on disk.
    StepsInDoubt.Writes.removeIf([this](const TUnfinishedEntry &write) { return write.Id == LastWritten.Id; });
    StepsInDoubt.Writes.append(LastWritten);
    if (!MessagesDir().isEmpty() && !KeepStepsInDoubt()) {
        StepsInDoubt.Writes.removeIf([this](const TUnfinishedEntry &write) { return write.Id == LastWritten.Id; });
        return false;
    }
    ForgetUnfinishedEntry(LastWritten.Id);
    return true;
}

void T7650Messages::TakeLastStepBack()
{
    // Refused: a half again, taken back as one.
    RememberUnfinishedEntry(LastWritten.Id, LastWritten.FolderId, IntentRecord());
    ForgetWriteInDoubt(LastWritten.Id);
}

T7650Messages::TTakeBack T7650Messages::CompareWithRecord(qint32 id, const TUnfinishedEntry &record)
{
    // A message the program holds in its cache as read from the phone is
    // the user's unless it is the very half the record describes.
    if (const TMessageData *cached = FindEntry(id); cached && cached->State == 0) {
        if (cached->ParentId != record.FolderId)
            return TTakeBack::NotThere;
        const TLikeness likeness = Compare(cached->Message, record);
        if (likeness == TLikeness::Alike)
            return TTakeBack::Alike;
        if (likeness != TLikeness::Half)
            return TTakeBack::NotThere;
    }
    const THeader header = ReadEntryHeader(id);
    if (header.Status == msgNoReply || !LinkAlive())
        return TTakeBack::Kept;
    if (header.Status != msgStatusOk || header.ParentId != record.FolderId)
        return TTakeBack::NotThere;
    TBasicMessage m;
    // Every read must answer: what a refused or lost one would have shown
    // may be just what tells the entry apart.
    const auto read = [this](int status) { return status == msgStatusOk && LinkAlive(); };
    if (!read(ReadEntryInfo(id, m)))
        return TTakeBack::Kept;
    // Told by its texts first, so that a search of a folder asks no more of
    // the entries that are plainly not it.
    if (m.GetEntryKind() != mekMessage || m.Description != record.Description || m.Details != record.Details)
        return TTakeBack::NotThere;
    quint8 state = 0;
    if (!read(ReadBodyText(id, m.Body)) || !read(ReadSender(id, m.From)) || !read(ReadToList(id, m.ToList))
        || !read(GetSendingState(id, state)))
        return TTakeBack::Kept;
    m.SendingState = state;
    switch (Compare(m, record)) {
    case TLikeness::Half:
        return TTakeBack::Removed;
    case TLikeness::Whole:
        return TTakeBack::Whole;
    case TLikeness::Alike:
        return TTakeBack::Alike;
    case TLikeness::Other:
        break;
    }
    return TTakeBack::NotThere;
}

