// "Callslog.dat": the event log's cache file, written as version 2, read in
// versions 1 and 2; a damaged file is set aside under a ".err" name so that
// the next save does not overwrite what may still be recovered.

#include "services/log/CallsLogFile.h"

#include "link/core/Converters.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheSaves.h"
#include "link/store/CacheFile.h"
#include "platform/RegularFiles.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "services/log/n7650log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <vector>

namespace CallsLogFile {

void PutInteger(QByteArray &out, qint32 value)
{
    // The byte order is fixed before the bytes are copied, so the file reads the same on any host:
    // 1 is stored as 01 00 00 00.
    const qint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), 4);
}

void PutString(QByteArray &out, const QString &text)
{
    const QByteArray hex = WideStrToHex(text);
    // The length counts hex digits, not characters. Each UTF-16 unit gives four digits, so "AB" is
    // stored as the number 8 followed by 00410042, and an empty text as a bare 0.
    PutInteger(out, qint32(hex.size()));
    out.append(hex);
}

// Hands out a pointer into Bytes without copying, so it is good only while the array given to the
// reader lives. On failure neither Pos nor data changes.
bool TReader::Take(qsizetype count, const char *&data)
{
    // Comparing count with what is left, rather than adding it to Pos, cannot overflow. The
    // negative test matters because String passes on a length read straight from the file.
    if (Fail || count < 0 || count > Left()) {
        Fail = true;
        return false;
    }
    data = Bytes.constData() + Pos;
    Pos += count;
    return true;
}

bool TReader::Integer(qint32 &value)
{
    const char *data = nullptr;
    if (!Take(4, data))
        return false;
    value = qFromLittleEndian<qint32>(data);
    return true;
}

bool TReader::Double(double &value)
{
    const char *data = nullptr;
    if (!Take(8, data))
        return false;
    // The eight bytes are put in host order as one integer and then copied bit for bit, the
    // reverse of what PutEvent does with Time.
    const quint64 bits = qFromLittleEndian<quint64>(data);
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool TReader::Byte(quint8 &value)
{
    const char *data = nullptr;
    if (!Take(1, data))
        return false;
    value = quint8(*data);
    return true;
}

bool TReader::String(QString &text)
{
    qint32 length = 0;
    const char *data = nullptr;
    // The order matters: Take needs the length that Integer has just read, and is not tried when
    // that read failed.
    if (!Integer(length) || !Take(length, data))
        return false;
    text = HexToWideStr(QByteArrayView(data, length));
    return true;
}

} // namespace CallsLogFile

using namespace CallsLogFile;

namespace {

// The order and widths here are the file format, and LoadFromBytes must read them alike. After the
// six texts come 37 fixed bytes, so an event with no texts at all takes 24 + 37 = 61 bytes.
void PutEvent(QByteArray &out, const TLogEventRecord &event)
{
    for (const QString *text : {&event.FirstText, &event.DirectionText, &event.Number, &event.FourthText,
                                &event.SubjectText, &event.Party})
        PutString(out, *text);
    PutInteger(out, event.EventId);
    PutInteger(out, event.Duration);
    quint64 bits = 0;
    std::memcpy(&bits, &event.Time, sizeof bits);
    const quint64 le = qToLittleEndian(bits);
    out.append(reinterpret_cast<const char *>(&le), 8);
    PutInteger(out, event.ExtraNumber);
    PutInteger(out, event.ExtraWord);
    PutInteger(out, event.EventType);
    out.append(char(event.NotOnPhone ? 1 : 0));
    PutInteger(out, event.BytesSent);
    PutInteger(out, event.BytesReceived);
}

// The list's events and the copies a save takes of them.
const TLogEventRecord &EventOf(const std::unique_ptr<TLogEventRecord> &event)
{
    return *event;
}

const TLogEventRecord &EventOf(const TLogEventRecord &event)
{
    return event;
}

// Serves both the live list of pointers and the plain copies SaveToFile takes; the EventOf
// overloads hide the difference, so both saves give the same bytes.
template <typename Events>
QByteArray EventsToBytes(const Events &events)
{
    QByteArray out;
    PutString(out, TagVersion2);
    PutInteger(out, qint32(events.size()));
    for (const auto &event : events)
        PutEvent(out, EventOf(event));
    return out;
}

} // namespace

QByteArray T7650Log::SaveToBytes() const
{
    return EventsToBytes(Events);
}

void T7650Log::SaveToStream(QIODevice &device) const
{
    QString reason;
    if (!Zandrel::WriteAllTo(device, SaveToBytes(), &reason))
        throw Zandrel::Exception(reason);
}

bool T7650Log::SaveToFile(const QString &path, QString *error) const
{
    // The events are copied here (their texts are shared, not copied); the
    // hex text is built and written on the cache-save worker while the
    // event loop runs, so the list may change or go meanwhile.
    auto events = std::make_shared<std::vector<TLogEventRecord>>();
    events->reserve(Events.size());
    for (const auto &event : Events)
        events->push_back(*event);
    QString reason;
    const bool saved = Zandrel::RunCacheSave(
        [events = std::move(events), path](QString *why) {
            const QByteArray bytes = EventsToBytes(*events);
            const auto write = [&bytes](QIODevice &device, QString *reason) {
                return Zandrel::WriteAllTo(device, bytes, reason);
            };
            return Zandrel::SaveFileAtomically(path, write, why) == Zandrel::SaveResult::Saved;
        },
        &reason);
    if (saved)
        return true;
    if (error)
        *error = QCoreApplication::translate("CallsLog", "\"%1\" could not be written: %2")
                     .arg(QFileInfo(path).fileName(), reason);
    return false;
}

// Returns false only for an unknown tag. Damage returns true with LoadError set; LoadError is
// never cleared here, so LoadFromFile does that first.
bool T7650Log::LoadFromBytes(const QByteArray &bytes)
{
    TReader in(bytes);
    QString tag;
    if (!in.String(tag)) {
        LoadError = true;
        return true;
    }
    int version = 0;
    if (tag == TagVersion1)
        version = 1;
    else if (tag == TagVersion2)
        version = 2;
    else
        return false;
    // The old events go only once the tag is known, so a foreign file leaves the list as it was.
    ClearEvents();
    qint32 count = 0;
    if (!in.Integer(count) || count < 0) {
        LoadError = true;
        return true;
    }
    // No room is made for the count: it is only trusted as far as events
    // actually follow, so a huge count ends at the first short read.
    for (qint32 i = 0; i < count; ++i) {
        auto event = std::make_unique<TLogEventRecord>();
        // The file holds these as wider integers than the record does, so they are read into
        // locals and narrowed once the whole event has proved readable.
        qint32 extraWord = 0;
        qint32 type = 0;
        quint8 notOnPhone = 0;
        // The results are not checked one by one: after the first failed read all later ones fail
        // too, and the single Failed test below catches it.
        in.String(event->FirstText);
        in.String(event->DirectionText);
        in.String(event->Number);
        in.String(event->FourthText);
        in.String(event->SubjectText);
        in.String(event->Party);
        in.Integer(event->EventId);
        in.Integer(event->Duration);
        in.Double(event->Time);
        in.Integer(event->ExtraNumber);
        in.Integer(extraWord);
        in.Integer(type);
        in.Byte(notOnPhone);
        // Version 1 events end at the flag byte. Reading the two counters there would eat the
        // start of the next event.
        if (version >= 2) {
            in.Integer(event->BytesSent);
            in.Integer(event->BytesReceived);
        }
        // The event cut short is dropped and those before it stay: a file of ten events that
        // breaks off in the fourth loads three.
        if (in.Failed()) {
            LoadError = true;
            return true;
        }
        event->ExtraWord = quint16(extraWord);
        event->EventType = quint8(type);
        event->NotOnPhone = notOnPhone != 0;
        AddEvent(std::move(event));
    }
    return true;
}

QString T7650Log::DamagedFileName(const QString &path, const QDateTime &now)
{
    const QFileInfo info(path);
    const QString stamp = now.toString(QStringLiteral("yyMMddHHmmss"));
    return info.dir().filePath(info.completeBaseName() + stamp + QStringLiteral(".err"));
}

QString T7650Log::DamagedFileName(const QString &path, const QDateTime &now, int suffix)
{
    const QString first = DamagedFileName(path, now);
    // Suffix 1 is the plain name. From 2 on the four characters of ".err" are cut off and a number
    // one lower is added, so 2 ends in "_1.err". The stamp counts whole seconds, so two names made
    // within one second would otherwise be equal.
    return suffix == 1 ? first : first.chopped(4) + QStringLiteral("_%1.err").arg(suffix - 1);
}

QDateTime T7650Log::Now() const
{
    return Clock ? Clock() : SetAsideTime();
}

bool T7650Log::LoadFromFile(const QString &path)
{
    QFile file(path);
    // A link whose target is missing also reports that it does not exist. It goes on to the open
    // below, so it is recorded as unread and not as an absent file.
    if (!file.exists() && !QFileInfo(path).isSymLink()) {
        UnreadCacheFiles.LoadedWhole(path);
        return false;
    }
    LoadError = false;
    if (QString why; !OpenRegularFileForReading(file, &why)) {
        UnreadCacheFiles.LoadedInPart(path, why, Now());
        return false;
    }
    // Asked before readAll, so a file refused for its size is never brought into memory.
    if (const QString refusal = CacheFileSizeRefusal(file, path); !refusal.isEmpty()) {
        file.close();
        UnreadCacheFiles.LoadedInPart(path, refusal, Now());
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const bool callLog = LoadFromBytes(bytes);
    // After damage the list no longer matches the file and counts as changed; after a whole load
    // there is nothing to save.
    Modified = LoadError;
    if (!callLog)
        UnreadCacheFiles.LoadedInPart(path, QStringLiteral("not a call log"), Now());
    else if (LoadError)
        UnreadCacheFiles.LoadedInPart(path, QCoreApplication::translate("CallsLog", "damaged or cut short"), Now());
    else
        UnreadCacheFiles.LoadedWhole(path);
    // True says the file was read, not that it was good: damage and a foreign tag also end here,
    // and are told through UnreadCacheFiles.
    return true;
}

// Relies on the outcome LoadFromFile recorded for the path. SaveToFile does not ask this itself.
bool T7650Log::KeepUnreadCacheFile(const QString &path, QString *error)
{
    return UnreadCacheFiles.MayWrite(
        path,
        QCoreApplication::translate("CallsLog", "\"%1\" could not be read and is kept; the call log was not saved."),
        error, Now());
}
