// T7650System's session with the agent - attaching a link, the handshake and
// keep-alive, ending the session, the probe - and the phone's identification,
// drives and memory-card watch; the small file helpers beside the service.

#include "link/phone/n7650sys.h"

#include "link/core/Converters.h"
#include "link/core/DateTimeValue.h"
#include "link/core/LocalFiles.h"
#include "link/core/Guarded.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/transport/ComReader.h"
#include "link/transport/SessionToken.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QFile>
#include <QTimer>

namespace {

// The three extended information requests wait this many milliseconds instead of TimeOut, which
// starts at 3000, so changing TimeOut does not affect them.
constexpr qint32 kExtendedInfoTimeOut = 5000;
constexpr int kDriveCount = 26;

// Gives 0 to 25 for a drive letter in either case ('e' gives 4) and -1 for anything else, a null
// character included. The result indexes volumes_, so callers test for a negative value first.
int DriveIndex(QChar letter)
{
    const QChar upper = letter.toUpper();
    if (upper < QLatin1Char('A') || upper > QLatin1Char('Z'))
        return -1;
    return upper.unicode() - 'A';
}

// There is no range check here: the callers keep the index within 0 to 25.
QChar DriveAt(int index)
{
    return QChar(char16_t(u'A' + index));
}

// Sets the link's InHandshake flag for the length of a handshake and clears
// it on every exit, unless the link is gone by then.
class THandshakeFlag
{
public:
    // The link must not be null, since its life token is taken at once. The token is held weakly,
    // so the flag does not keep the link alive while requests let other events run.
    explicit THandshakeFlag(TBasicReader *link) : link_(link), life_(link->LifeToken()) { link_->InHandshake = true; }
    ~THandshakeFlag()
    {
        if (!life_.expired())
            link_->InHandshake = false;
    }
    THandshakeFlag(const THandshakeFlag &) = delete;
    THandshakeFlag &operator=(const THandshakeFlag &) = delete;

private:
    TBasicReader *link_;
    std::weak_ptr<const void> life_;
};

// Reads an identification text line by line; a line ends at a line feed
// (a carriage return before it is not part of the line).
class TLineReader
{
public:
    // Only a reference to the text is kept, so the string must outlive the reader; a temporary
    // must not be passed.
    explicit TLineReader(const QString &text) : text_(text) {}

    // For "AB\r\nC" the calls give "AB", then "C", then a null string. A last line without a line
    // feed leaves position_ one past the end (6 for these 5 characters), so LineStart may then lie
    // beyond the text, for which QString::mid gives an empty string.
    QString Next()
    {
        lineStart_ = position_;
        if (position_ >= text_.size())
            return QString();
        qsizetype end = text_.indexOf(QLatin1Char('\n'), position_);
        if (end < 0)
            end = text_.size();
        QString line = text_.mid(position_, end - position_);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        position_ = end + 1;
        return line;
    }
    // Where the line last taken began.
    qsizetype LineStart() const { return lineStart_; }

private:
    const QString &text_;
    qsizetype position_ = 0;
    qsizetype lineStart_ = 0;
};

} // namespace

int MapFileTypeCode(int mediaType)
{
    switch (mediaType) {
    case 3:
        return 1;
    case 5:
        return 4;
    case 6:
    case 9:
        return 3;
    case 7:
        return 2;
    default:
        return 0;
    }
}

// ---- T7650System: life ----------------------------------------------------------

T7650System::T7650System() : keepAlive_(std::make_unique<QTimer>()), life_(std::make_shared<const int>(0))
{
    keepAlive_->setInterval(KeepAliveInterval);
    keepAlive_->setSingleShot(false);
    // The timer is also the context object, so the connection goes with it and the lambda cannot
    // run once keepAlive_ is destroyed.
    QObject::connect(keepAlive_.get(), &QTimer::timeout, keepAlive_.get(), [this] { KeepAliveTimer(); });
}

T7650System::~T7650System()
{
    keepAlive_->stop();
    TBasicReader *link = Transport();
    // The link outlives this service: it must not call back into it.
    if (link)
        link->OnDisconnect = nullptr;
}

// The status word follows the same layout as the other replies: the GetBE offsets count from 1,
// while at and mid count from 0. A reply under 8 bytes, an empty one included, becomes 255 and so
// cannot pass for status 0.
int T7650System::StatusRequest(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs)
{
    const QByteArray reply = Request(request, payload, timeoutMs);
    return reply.size() >= 8 ? GetBE16Abs(reply, 7) : fsNoReply;
}

// ---- session ---------------------------------------------------------------------

void T7650System::Attach(TBasicReader *transport)
{
    channel_.Attach(transport);
    if (!transport)
        return;

    // The handler is stored in the link, which may outlive this object. It carries a weak copy of
    // the life token and tests it before it touches any member; the token expires when life_ is
    // destroyed.
    const std::weak_ptr<const void> life = life_;
    transport->OnDisconnect = [this, life](TBasicReader *sender) {
        if (!life.expired())
            ReaderDisconnected(sender);
    };
    if (auto *serial = dynamic_cast<TComReader *>(transport))
        PortNumber = serial->DevicePath.isEmpty() ? serial->PortNumber : 0;
    else
        PortNumber = 0;
    // The link's version only fills a gap. A handshake reply of 10 bytes or more overwrites it.
    if (AgentVersion.isEmpty())
        AgentVersion = transport->AgentVersion;

    // The folder is read before the handshake because a refused handshake closes the link, after
    // which no request is answered. Nothing follows the handshake here, so no member is touched
    // should the service go away during it.
    ReadAgentPath();
    Guarded("T7650System.Handshake", [this] { Handshake(true); });
}

void T7650System::ReaderDisconnected(TBasicReader *sender)
{
    // A link this service has already let go of (the serial link reports one
    // close twice, and an old link may close after a new one came) must not
    // take the current one down with it.
    if (sender != channel_.Link())
        return;
    if (!OnDisconnect)
        return;
    Guarded("T7650System.OnDisconnect", [this] { OnDisconnect(this); });
}

// The list holds bare pointers and the class declares no way to take one out, so an added service
// must stay alive as long as handshakes can run. Adding it twice still gives it one turn per
// handshake.
void T7650System::AddAddon(T7650Addon *addon)
{
    if (addon && !addons_.contains(addon))
        addons_.append(addon);
}

void T7650System::StartKeepAlive()
{
    // The wish is kept apart from the timer's own state, because KeepAliveTimer stops the timer
    // while it works. A StopKeepAlive that arrives during that handshake is thereby respected when
    // the timer would be restarted.
    keepAliveWanted_ = true;
    keepAlive_->start();
}

void T7650System::StopKeepAlive()
{
    keepAliveWanted_ = false;
    keepAlive_->stop();
}

bool T7650System::KeepAliveEnabled() const
{
    return keepAliveWanted_;
}

void T7650System::KeepAliveTimer()
{
    const std::weak_ptr<const void> life = life_;
    // Requests run the event queue, so a timer left running could fire again inside its own
    // handshake. Stopping it also makes the interval count from the end of one handshake to the
    // start of the next.
    keepAlive_->stop();
    Guarded("T7650System.KeepAliveTimer", [this] { Handshake(true); });
    // The life token is tested first: if the handshake led to the destruction of this object, even
    // reading keepAliveWanted_ would be invalid.
    if (!life.expired() && keepAliveWanted_)
        keepAlive_->start();
}

// Takes as much as the length of the reply allows: the answer from 8 bytes, the version from 10,
// the clock from 18 and the UIQ 3 mark from 20. What a short reply lacks keeps its earlier value.
// Version bytes 1 and 5 give "1.05".
bool T7650System::ParseSessionReply(const QByteArray &reply)
{
    const bool accepted = reply.size() >= 8 && quint8(reply.at(7)) == 1;
    if (reply.size() >= 10)
        AgentVersion = QString::asprintf("%d.%.2d", quint8(reply.at(8)), quint8(reply.at(9)));
    if (reply.size() >= 18) {
        // Both clocks are taken in the same step, since only their pairing lets the phone's time
        // be worked out later.
        PhoneClock = GetDateTime7(reply, 11);
        PhoneClockTakenAt = EncodeDateTime(QDateTime::currentDateTime());
    }
    if (reply.size() >= 20) {
        if (TBasicReader *link = Transport())
            link->IsUIQ3 = GetBE16(reply, 19) == 819;
    }
    return accepted;
}

// Sends the token, asks for the memory card with the same token, gives the addons their turn, and
// only then acts on a refusal or a changed card. Busy is held throughout, so work started from the
// event queue with skipIfBusy stays out.
bool T7650System::Handshake(bool skipIfBusy)
{
    TBasicReader *link = Transport();
    if (!link || !link->Active || (skipIfBusy && link->Busy))
        return false;

    const std::weak_ptr<const void> life = life_;
    const TBusyGuard busy(link);
    std::optional<THandshakeFlag> inHandshake(std::in_place, link);

    const QByteArray token = MakeSessionToken();
    QByteArray reply = Request(AgentRequest::Handshake, token);
    // The verdict is read outside the guarded parse, so an exception while reading the version or
    // clock does not turn an accepted session into a refused one.
    const bool accepted = reply.size() >= 8 && quint8(reply.at(7)) == 1;
    Guarded("T7650System.ParseSessionReply", [&] { ParseSessionReply(reply); });

    // A reply too short to carry the card's answer is no answer: the card
    // is then taken to be as it was, not changed.
    reply = Request(AgentRequest::GetMemoryCardId, token);
    // Three outcomes are kept apart: an id from 10 bytes on, -1 for no card with 8 or 9 bytes, and
    // no value for anything shorter, which skips the comparison below.
    std::optional<qint32> card;
    if (reply.size() >= 10)
        card = GetBE32(reply, 7);
    else if (reply.size() >= 8)
        card = -1;

    // The loop walks a copy because a poll may run events that add to addons_. A poll may also end
    // this object's life, so the token is tested after each one. The addons are polled even when
    // the session was refused.
    for (T7650Addon *addon : QList<T7650Addon *>(addons_)) {
        Guarded("T7650Addon.Poll", [addon] { addon->Poll(); });
        if (life.expired())
            return accepted;
    }

    // The link is asked for again, since it may have been detached during the requests or polls.
    if (!accepted && Transport()) {
        CallLogger.Log("Agent session refused; ending it");
        // Closing the link waits for a running handshake to finish; this
        // one has nothing more to send.
        inHandshake.reset();
        EndSession();
    }
    // MemoryCardId starts at 0, so the first answer other than 0 counts as a change, -1 included,
    // and the owner hears of the card's state after attaching.
    if (card && *card != MemoryCardId) {
        Guarded("T7650System.MemoryCardChanged", [&] { MemoryCardChanged(*card); });
    }
    return accepted;
}

void T7650System::MemoryCardChanged(qint32 answer)
{
    const std::weak_ptr<const void> life = life_;
    // The new id is stored before the scan. The scan waits with events running, and a handshake in
    // between would otherwise find the same change again.
    MemoryCardId = answer;
    // The link is already busy here, because Handshake holds the flag, so the scan must not skip
    // on Busy.
    ScanMemoryCard(QChar(), false);
    if (life.expired())
        return;
    quint32 uniqueId = scannedCardId_;
    // The scan runs even without a card, so the records of drives the phone reports gone are
    // dropped first; then the remembered id and the owner's card fields are cleared.
    if (answer == -1) {
        scannedCardId_ = 0;
        uniqueId = 0;
        if (Phone)
            Phone->SetMemoryCard(QChar(), QString(), 0);
    } else if (Phone) {
        const QChar letter = Phone->GetMemoryCardDriveLetter();
        TFileTreeItem *root = Phone->GetFileTreeRoot();
        if (root && !letter.isNull())
            root->AddPath(QString(letter) + QStringLiteral(":\\"), quint32(answer));
    }
    // With an owner its id is the one reported; the id from the scan serves only a service without
    // one.
    if (Phone)
        uniqueId = Phone->GetMemoryCardUniqueId();
    if (OnMemoryCardChanged) {
        Guarded("T7650System.OnMemoryCardChanged", [&] { OnMemoryCardChanged(this, uniqueId); });
    }
}

bool T7650System::EndSession()
{
    // The agent gets a third of the usual time, 1000 ms with the default, so a silent phone delays
    // the closing only briefly.
    const QByteArray reply = Request(AgentRequest::EndSession, QByteArray(), TimeOut / 3);
    const bool confirmed = reply.size() >= 8 && quint8(reply.at(7)) == 1;
    // The link is looked up after the request, not before, because it may have been detached
    // during the wait.
    if (TBasicReader *link = Transport()) {
        Guarded("T7650System.EndSession", [link] { link->Close(); });
    }
    return confirmed;
}

// A lighter relative of Handshake: no token, no card check, no addon turns, and a refusal does not
// close the link.
bool T7650System::Probe(bool skipIfBusy)
{
    TBasicReader *link = Transport();
    if (!link || (skipIfBusy && link->Busy))
        return false;
    const TBusyGuard busy(link);
    const QByteArray reply = Request(AgentRequest::Probe);
    // No answer at all leaves AgentVersion alone, while an answer too short to hold a version sets
    // it to "0.01" below.
    if (reply.isEmpty())
        return false;
    const bool accepted = reply.size() >= 8 && quint8(reply.at(7)) == 1;
    Guarded("T7650System.ParseSessionReply", [&] {
        ParseSessionReply(reply);
        if (reply.size() < 10)
            AgentVersion = QStringLiteral("0.01");
    });
    if (Transport())
        Request(AgentRequest::ProbeMessaging, QByteArray(1, '\x01'));
    return accepted;
}

// ---- identification ----------------------------------------------------------------

QString T7650System::GetIMEI()
{
    const QByteArray reply = Request(AgentRequest::GetIMEI);
    if (reply.size() < 6)
        return QString();
    // The byte at index 5 gives the length of the text that starts at index 6. A length beyond the
    // end of the reply is cut off by mid.
    return ExtractIMEIDigits(reply.mid(6, quint8(reply.at(5))));
}

quint32 T7650System::GetModelNumberByUID()
{
    const QByteArray reply = Request(AgentRequest::GetMachineUID);
    const quint32 uid = quint32(GetBE32(reply, 7));
    int model = 0;
    // A UID missing from the table is still returned, but ModelNumber keeps its value.
    if (uid != 0 && TryMachineUIDToModelNumber(uid, model))
        ModelNumber = model;
    return uid;
}

QString T7650System::ReadAgentPath()
{
    const QByteArray reply = Request(AgentRequest::ReadAgentPath);
    if (reply.size() < 6)
        return QString();
    const QString path = UCS2ToWideStr(reply.mid(6));
    // Keeps everything up to the last separator: "C:\System\agent.app" gives "C:\System\" and
    // "C:agent.app" gives "C:". Without a separator both searches give -1 and the folder becomes
    // empty.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':')));
    AgentFolder = path.left(cut + 1);
    return path;
}

// The layout of the text depends on the phone, so the special forms are tried before the general
// one, and each returns by itself. ModelNumber is an input as well as a result: it picks the
// provisional code and one of the special forms, and only the general form at the end may change
// it.
TPhoneIdentification T7650System::GetIdentification()
{
    TPhoneIdentification id;
    const QString provisional = ModelNumber != 0 ? ModelNumberToProductCode(ModelNumber) : QString();
    id.InternalModel = provisional;

    const QByteArray reply = Request(AgentRequest::GetIdentification);
    if (reply.size() <= 6)
        return id;
    const QString raw = Zandrel::AnsiCodec::toUnicode(reply.mid(6));
    id.RawText = raw;
    TLineReader lines(raw);

    if (raw.startsWith(QLatin1String("Sony Ericsson"))) {
        static const std::pair<const char *, const char *> names[] = {
            {"M600i", "FAD-3022012-BV"}, {"M608c", "FAB-1022011-BV"}, {"P990i", "FAD-3022011-BV"},
            {"W950i", "FAD-3022013-BV"}, {"W958c", "FAB-1022012-BV"}, {"P1i", "FAD-3022015-BV"},
            {"P1c", "FAB-1022013-BV"},
        };
        id.SoftwareDate = QStringLiteral("xx-xx-xx");
        // If no name matches, InternalModel keeps the provisional code from ModelNumber, and
        // ProductCode then takes it too.
        for (const auto &[name, code] : names) {
            if (raw.contains(QLatin1String(name)))
                id.InternalModel = QLatin1String(code);
        }
        id.ProductCode = id.InternalModel;
        return id;
    }

    if (ModelNumber == 30 || ModelNumber == 6708) {
        const qsizetype cut = raw.indexOf(QLatin1String("xx-"));
        QString version = cut >= 0 ? raw.left(cut) : raw;
        // Drops the character just before the "xx-" mark. "V1\r\nB2 xx-xx-xx" is cut to "V1\r\nB2
        // ", loses the space and ends as "V1 ; B2".
        version.chop(1);
        version.replace(QLatin1String("\r\n"), QLatin1String(" ; "));
        id.SoftwareVersion = version;
        id.SoftwareDate = QStringLiteral("xx-xx-xx");
        id.InternalModel = ModelNumber == 30 ? QStringLiteral("P30") : QStringLiteral("RM-139");
        id.ProductCode = ModelNumber == 30 ? QStringLiteral("P30") : QStringLiteral("6708");
        return id;
    }

    if (raw.contains(QLatin1String("Samsung"))) {
        const qsizetype sw = raw.indexOf(QLatin1String("S/W"));
        if (sw >= 0) {
            // Skips "S/W" and the two characters after it, so "S/W: X1\r\n" gives "X1"; trimmed
            // removes the carriage return. The date and product code below are found by line
            // number instead, as the second and third lines.
            const qsizetype start = sw + 5;
            const qsizetype end = raw.indexOf(QLatin1Char('\n'), start);
            id.SoftwareVersion = raw.mid(start, end < 0 ? -1 : end - start).trimmed();
        }
        lines.Next();
        id.SoftwareDate = lines.Next();
        id.ProductCode = lines.Next();
        id.InternalModel = id.ProductCode;
        return id;
    }

    id.SoftwareVersion = lines.Next();
    id.SoftwareDate = lines.Next();
    // In this family the version takes two lines, so the date and the product code each sit one
    // line lower. Lines "X1.0" and "R2" become the version "X1.0 R2".
    const bool xFamily = id.SoftwareVersion.startsWith(QLatin1String("X1."));
    if (xFamily) {
        id.SoftwareVersion += QLatin1Char(' ') + id.SoftwareDate;
        id.SoftwareDate = lines.Next();
    }
    id.ProductCode = lines.Next();
    // The rest begins at the product code line, so the searches in it cannot match text in the
    // version or date lines.
    const QString rest = raw.mid(lines.LineStart());
    for (const char *name : {"A1010", "A1000", "A925", "A920", "M1000"}) {
        if (id.ProductCode.contains(QLatin1String(name)))
            id.ProductCode = QLatin1String(name);
    }
    if (rest.contains(QLatin1String("Z8"))) {
        id.ProductCode = QStringLiteral("Z8");
        id.SoftwareDate = QStringLiteral("xx-xx-xx");
    }
    if (id.ProductCode.isEmpty())
        id.ProductCode = provisional;
    // Copied before the code is normalised below, so InternalModel keeps the phone's own wording:
    // a code containing "8G26-" stays there while ProductCode becomes "X".
    id.InternalModel = id.ProductCode;

    int found = 0;
    bool haveFound = false;
    if (xFamily) {
        if (id.ProductCode.contains(QLatin1String("8G26-"))) {
            id.ProductCode = QStringLiteral("X");
            found = 2;
            haveFound = true;
        }
    } else {
        if (rest.contains(QLatin1String("Siemens")) || id.ProductCode.startsWith(QLatin1String("Appl SW")))
            id.ProductCode = QStringLiteral("SX1");
        // A code the table does not know leaves ModelNumber as it was, for example as
        // GetModelNumberByUID set it.
        haveFound = TryProductCodeToModelNumber(id.ProductCode, found);
    }
    if (haveFound)
        ModelNumber = found;
    // This must follow the assignment above, because it refines 3650 to 3660 by the software
    // version.
    if (ModelNumber == 3650 && id.SoftwareVersion.contains(QLatin1String("4.57")))
        ModelNumber = 3660;
    return id;
}

void T7650System::ReadPhoneInfo()
{
    if (IsSymbian9Model(ModelNumber)) {
        ReadExtendedInfo();
        return;
    }
    const QByteArray reply = Request(AgentRequest::ReadPhoneInfo);
    if (reply.size() < 18)
        return;
    for (int i = 0; i < 4; ++i)
        InfoWords[i] = GetBE16(reply, 7 + 2 * i);
    // The two length words count characters, hence the doubling. Lengths 3 and 5 put 6 bytes of
    // text at index 18 and 10 bytes of name at index 24.
    const qsizetype textBytes = qsizetype(GetBE16(reply, 15)) * 2;
    const qsizetype nameBytes = qsizetype(GetBE16(reply, 17)) * 2;
    InfoText = UCS2ToWideStrAll(reply.mid(18, textBytes));
    NetworkName = UCS2ToWideStrAll(reply.mid(18 + textBytes, nameBytes));
}

void T7650System::ReadExtendedInfo()
{
    // The same request is sent twice and the answers differ by order: the first is InfoText, the
    // second NetworkName. Unlike in ReadPhoneInfo, a missing answer clears the text.
    QByteArray reply = Request(AgentRequest::ReadExtendedInfoText, QByteArray(), kExtendedInfoTimeOut);
    InfoText = reply.size() >= 10 ? UCS2ToWideStrAll(reply.mid(8)) : QString();
    reply = Request(AgentRequest::ReadExtendedInfoText, QByteArray(), kExtendedInfoTimeOut);
    NetworkName = reply.size() >= 10 ? UCS2ToWideStrAll(reply.mid(8)) : QString();

    reply = Request(AgentRequest::ReadExtendedInfoWords, QByteArray(), kExtendedInfoTimeOut);
    if (reply.size() < 9)
        return;
    InfoWords[2] = GetBE16(reply, 15);
    InfoWords[3] = GetBE16(reply, 17);
    const QString text = UCS2ToWideStrAll(reply.mid(20, GetBE16(reply, 19)));
    // The first character is dropped and the rest split at tabs: "x123\t456" puts 123 and 456 into
    // the first two words.
    const QStringList fields = text.mid(1).split(QLatin1Char('\t'));
    for (int i = 0; i < 2 && i < fields.size(); ++i) {
        bool ok = false;
        const uint value = fields[i].trimmed().toUInt(&ok);
        // Values that would not fit 16 bits are refused rather than cut down, and the first bad
        // field ends the loop, leaving the remaining words unchanged.
        if (!ok || value > 0xFFFF)
            break;
        InfoWords[i] = quint16(value);
    }
}

// ---- drives ----------------------------------------------------------------------

std::optional<QStringList> T7650System::GetDriveList()
{
    const QByteArray reply = Request(AgentRequest::GetDriveList);
    // Six leading bytes and one flag for each of the 26 letters make 32; the byte at index 8 thus
    // stands for drive C.
    if (reply.size() < 32)
        return std::nullopt;
    QStringList letters;
    for (int i = 0; i < kDriveCount; ++i) {
        if (quint8(reply.at(6 + i)) == 1)
            letters.append(QString(DriveAt(i)));
    }
    return letters;
}

bool T7650System::GetVolumeInfo(QChar letter, TVolumeInfo &info)
{
    info = TVolumeInfo();
    const int index = DriveIndex(letter);
    info.DriveLetter = letter.toUpper();
    if (index < 0 || !Transport())
        return false;
    const QByteArray reply = Request(AgentRequest::GetVolumeInfo, ByteToStr(quint32(index)));
    if (reply.size() >= 26) {
        // Both halves unsigned, so cards of 2 GB and more keep their size.
        info.Size = (quint64(quint32(GetBE32(reply, 7))) << 32) | quint32(GetBE32(reply, 11));
        info.FreeSpace = (quint64(quint32(GetBE32(reply, 15))) << 32) | quint32(GetBE32(reply, 19));
        info.UniqueId = quint32(GetBE32(reply, 23));
        info.MediaType = GetBE16(reply, 27);
        info.VolumeName = reply.size() > 28 ? UCS2ToWideStrAll(reply.mid(28)) : QString();
        // An existing record is overwritten in place, so a pointer obtained from Volume stays
        // valid across a refresh and then shows the new values.
        if (!volumes_[index])
            volumes_[index] = std::make_unique<TVolumeInfo>();
        *volumes_[index] = info;
        return true;
    }
    // An answer without volume data drops the record, but silence keeps the last known one, as it
    // says nothing about the drive.
    if (reply.size() >= 8)
        volumes_[index].reset();
    return false;
}

// The pointer belongs to the service and becomes invalid when a later query finds the drive gone,
// so it should not be kept across requests.
const TVolumeInfo *T7650System::Volume(QChar letter) const
{
    const int index = DriveIndex(letter);
    return index < 0 ? nullptr : volumes_[index].get();
}

bool T7650System::ScanMemoryCard(QChar letter, bool skipIfBusy)
{
    TBasicReader *link = Transport();
    if (!link || (skipIfBusy && link->Busy))
        return false;
    const TBusyGuard busy(link);
    const std::weak_ptr<const void> life = life_;
    const int first = letter.isNull() ? 0 : DriveIndex(letter);
    const int last = letter.isNull() ? kDriveCount - 1 : first;
    // A character that is no drive letter counts as a scan with nothing to read, hence true.
    if (first < 0)
        return true;
    for (int i = first; i <= last; ++i) {
        TVolumeInfo info;
        const bool read = GetVolumeInfo(DriveAt(i), info);
        if (life.expired())
            return true;
        // The loop does not stop at the first card: with several, each is handed to the owner and
        // the last in letter order remains. Finding none clears nothing here; MemoryCardChanged
        // does that.
        if (read && info.MediaType == MemoryCardMediaType) {
            scannedCardId_ = info.UniqueId;
            if (Phone)
                Phone->SetMemoryCard(info.DriveLetter, info.VolumeName, info.UniqueId);
        }
    }
    return true;
}

bool T7650System::SetVolumeName(QChar letter, const QString &name)
{
    const int index = DriveIndex(letter);
    if (index < 0 || !Transport())
        return false;
    const QByteArray text = WideStrToUCS2(name);
    // The length sent is that of the converted bytes, not the number of characters in the name.
    const QByteArray reply =
        Request(AgentRequest::SetVolumeName, BE16ToBytes(quint32(index)) + BE16ToBytes(quint32(text.size())) + text);
    if (reply.size() < 8 || GetBE16(reply, 7) != 0)
        return false;
    // The cached record follows the accepted name without a new query; a drive not read yet gets
    // no record.
    if (volumes_[index])
        volumes_[index]->VolumeName = name;
    return true;
}

// Answers from the cached records without a request, so the id is 0 until GetVolumeInfo has read
// the drive.
quint32 T7650System::GetVolumeUniqueId(const QString &path) const
{
    if (path.isEmpty())
        return 0;
    const TVolumeInfo *volume = Volume(path.at(0));
    return volume ? volume->UniqueId : 0;
}

quint32 T7650System::TreeVolumeId(const QString &path) const
{
    if (path.isEmpty())
        return 0;
    const TVolumeInfo *volume = Volume(path.at(0));
    return volume && volume->MediaType == MemoryCardMediaType ? volume->UniqueId : 0;
}

// ---- file helpers -------------------------------------------------------------------

bool SaveStringToFile(const QByteArray &bytes, const QString &path, TDateTime date)
{
    const auto write = [&bytes](QIODevice &device, QString *reason) { return Zandrel::WriteAllTo(device, bytes, reason); };
    if (Zandrel::SaveFileAtomically(path, write) != Zandrel::SaveResult::Saved)
        return false;
    // A date that cannot be set does not change the result: the content is already saved.
    if (date != 0)
        SetFileDate(path, date);
    return true;
}

bool SetFileDate(const QString &path, TDateTime date)
{
    if (date == 0)
        return false;
    // Exceptions from setting the date become false, so callers need no handling of their own.
    try {
        return SetFileDateTime(path, date);
    } catch (...) {
        return false;
    }
}

QByteArray LoadStringFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes;
    char block[512];
    for (;;) {
        const qint64 n = file.read(block, sizeof block);
        // Both the end of the file (0) and a read error (-1) stop the loop, so a partial result
        // looks like a whole one. A file that cannot be opened gives the same empty result as an
        // empty file.
        if (n <= 0)
            break;
        bytes.append(block, qsizetype(n));
    }
    return bytes;
}
