// The simulated agent's system requests: the probe and the session,
// identification, drives, applications, the clock, the upload notice, the
// screen snapshot, dialling and the agent's exit. The reply layouts are
// described in README.md.

#include "phonesim/SimSystem.h"

#include "phonesim/PhoneSim.h"
#include "phonesim/SimApplications.h"
#include "phonesim/SimFiles.h"

#include "link/transport/SessionToken.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

using namespace SimBytes;

struct SimApplication
{
    quint32 uid = 0;
    QString title;
    QString path;
};

// What the agent keeps between requests.
struct SystemState
{
    int extendedInfoTurn = 0;
    QList<SimApplication> applications;
    qsizetype nextApplication = 0;
};

// The information words of ReadPhoneInfo and ReadExtendedInfoWords.
constexpr quint16 kInfoWords[4] = {2, 8, 1, 3};

// The session reply of Probe and Handshake: status, accepted, agent version,
// the phone's clock, a spare byte, the platform word.
void PutSessionReply(const PhoneIdentity &id, bool accepted, SimReply &rp)
{
    rp.Byte(0)
        .Byte(accepted ? 1 : 0)
        .Byte(id.agentMajor)
        .Byte(id.agentMinor)
        .DateTime7(id.Now())
        .Byte(0)
        .BE16(id.platformWord);
}

QString IdentificationText(const PhoneIdentity &id)
{
    if (!id.identificationText.isEmpty())
        return id.identificationText;
    return id.firmware + QLatin1Char('\n') + id.firmwareDate + QLatin1Char('\n') + id.productCode +
           QStringLiteral("\n(c) ") + id.manufacturer;
}

// The "applications" section: a list of { "uid", "title", "path" }.
QList<SimApplication> Applications(const PhoneDescription &phone)
{
    QList<SimApplication> list;
    const QJsonArray items = phone.Section(QStringLiteral("applications")).toArray();
    for (const QJsonValue &item : items) {
        const QJsonObject object = item.toObject();
        SimApplication app;
        const QJsonValue uid = object.value(QStringLiteral("uid"));
        if (uid.isString()) {
            const QString text = uid.toString();
            app.uid = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(nullptr, 16)
                                                                                 : text.toUInt();
        } else {
            app.uid = quint32(uid.toDouble());
        }
        app.title = object.value(QStringLiteral("title")).toString();
        app.path = object.value(QStringLiteral("path")).toString();
        list.append(app);
    }
    return list;
}

QString AgentFolder(const PhoneIdentity &id)
{
    return id.agentPath.left(id.agentPath.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace

void InstallSystemHandlers(PhoneSim &sim)
{
    auto state = std::make_shared<SystemState>();

    // Probe: the desktop reads the version at reply positions 9 and 10 and
    // the platform word at 19-20 (reply position 7 is payload byte 0). A
    // probe word in the request is accepted and not looked at.
    sim.On(AgentRequest::Probe, [](const SimRequest &rq, SimReply &rp) {
        PutSessionReply(rq.phone.identity, true, rp);
    });

    // Handshake: the session is accepted only with the session token.
    sim.On(AgentRequest::Handshake, [](const SimRequest &rq, SimReply &rp) {
        PutSessionReply(rq.phone.identity, rq.payload == MakeSessionToken(), rp);
    });

    // End of the session: status 0, confirmed 1. The agent then waits for the
    // next handshake.
    sim.On(AgentRequest::EndSession, [](const SimRequest &, SimReply &rp) { rp.Byte(0).Byte(1); });

    // IMEI as ASCII digits; the reader takes as many bytes as the low byte
    // of the payload length says.
    sim.On(AgentRequest::GetIMEI, [](const SimRequest &rq, SimReply &rp) {
        rp.Bytes(rq.phone.identity.imei.toLatin1());
    });

    // Memory-card identity: the card's volume unique id, or, without a card,
    // a status word alone. The session token the desktop may send is not
    // checked.
    sim.On(AgentRequest::GetMemoryCardId, [](const SimRequest &rq, SimReply &rp) {
        if (rq.phone.MemoryCard())
            rp.BE32(quint32(rq.phone.MemoryCardId()));
        else
            rp.BE16(0);
    });

    // The probe's second step in the messages group: status word 1 (done).
    sim.On(AgentRequest::ProbeMessaging, [](const SimRequest &, SimReply &rp) { rp.BE16(1); });

    // Identification text, 8-bit.
    sim.On(AgentRequest::GetIdentification, [](const SimRequest &rq, SimReply &rp) {
        rp.Bytes(IdentificationText(rq.phone.identity).toLatin1());
    });

    // The agent's own path, NUL-terminated.
    sim.On(AgentRequest::ReadAgentPath, [](const SimRequest &rq, SimReply &rp) {
        rp.UCS2(rq.phone.identity.agentPath).BE16(0);
    });

    // Machine UID.
    sim.On(AgentRequest::GetMachineUID, [](const SimRequest &rq, SimReply &rp) {
        rp.BE32(rq.phone.identity.machineUid);
    });

    // Phone information: four words, the character counts of the owner name
    // and of the network name, then both texts.
    sim.On(AgentRequest::ReadPhoneInfo, [](const SimRequest &rq, SimReply &rp) {
        const PhoneIdentity &id = rq.phone.identity;
        for (quint16 word : kInfoWords)
            rp.BE16(word);
        rp.BE16(quint16(id.ownerName.size())).BE16(quint16(id.networkName.size()));
        rp.UCS2(id.ownerName).UCS2(id.networkName);
    });

    // Extended information, asked twice in a row: status, then the owner name
    // on odd turns and the network name on even ones.
    sim.On(AgentRequest::ReadExtendedInfoText, [state](const SimRequest &rq, SimReply &rp) {
        const PhoneIdentity &id = rq.phone.identity;
        rp.BE16(0).UCS2(state->extendedInfoTurn++ % 2 == 0 ? id.ownerName : id.networkName);
    });

    // Six words, a byte count and a text: the third and fourth information
    // words stand in words 5 and 6, the first two in the text's tab-separated
    // fields after its first character.
    sim.On(AgentRequest::ReadExtendedInfoWords, [state](const SimRequest &, SimReply &rp) {
        state->extendedInfoTurn = 0;
        const QString text =
            QStringLiteral("#%1\t%2").arg(kInfoWords[0]).arg(kInfoWords[1]);
        rp.BE16(0).BE16(0).BE16(0).BE16(0).BE16(kInfoWords[2]).BE16(kInfoWords[3]);
        rp.BE16(quint16(text.size() * 2)).UCS2(text);
    });

    // Drive list: 26 flags, A to Z.
    sim.On(AgentRequest::GetDriveList, [](const SimRequest &rq, SimReply &rp) {
        for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
            rp.Byte(rq.phone.Drive(QChar(letter)) ? 1 : 0);
    });

    // Volume information of a drive index (A = 0): size and free space as
    // two 32-bit halves each, unique id, media type, name; a status word
    // alone (not ready) for a drive that is not there.
    sim.On(AgentRequest::GetVolumeInfo, [](const SimRequest &rq, SimReply &rp) {
        const quint8 index = GetByte(rq.payload, 0);
        const PhoneDrive *drive = index < 26 ? rq.phone.Drive(QChar(char16_t(u'A' + index))) : nullptr;
        if (!drive) {
            rp.BE16(quint16(SimErrNotReady));
            return;
        }
        rp.BE64(drive->size).BE64(drive->freeSpace).BE32(drive->uniqueId).BE16(drive->mediaType).UCS2(drive->name);
    });

    // Volume name: drive index (16-bit), byte count (16-bit), name.
    sim.On(AgentRequest::SetVolumeName, [](const SimRequest &rq, SimReply &rp) {
        const quint16 index = GetBE16(rq.payload, 0);
        const qsizetype bytes = GetBE16(rq.payload, 2);
        PhoneDrive *drive = index < 26 ? rq.phone.Drive(QChar(char16_t(u'A' + index))) : nullptr;
        if (!drive) {
            rp.BE16(quint16(SimErrNotReady));
            return;
        }
        if (rq.payload.size() != 4 + bytes || bytes > 22) {
            rp.BE16(quint16(SimErrArgument));
            return;
        }
        drive->name = GetUCS2(rq.payload, 4, bytes);
        rp.BE16(0);
    });

    // Installed applications: GetApplicationCount answers status and count
    // and starts the listing; each GetApplicationInfo answers the next one
    // (UID, title and path with their byte counts), a status word alone after
    // the last.
    sim.On(AgentRequest::GetApplicationCount, [state](const SimRequest &rq, SimReply &rp) {
        state->applications = Applications(rq.phone);
        state->nextApplication = 0;
        rp.BE16(0).BE16(quint16(state->applications.size()));
    });
    sim.On(AgentRequest::GetApplicationInfo, [state](const SimRequest &, SimReply &rp) {
        if (state->nextApplication >= state->applications.size()) {
            rp.BE16(quint16(SimErrNotFound));
            return;
        }
        const SimApplication &app = state->applications[state->nextApplication++];
        rp.BE32(app.uid).BE16(quint16(app.title.size() * 2)).UCS2(app.title);
        rp.BE16(quint16(app.path.size() * 2)).UCS2(app.path);
    });

    // Run an application (by path or title) with parameters: status.
    sim.On(AgentRequest::RunApplication, [](const SimRequest &rq, SimReply &rp) {
        const qsizetype a = GetBE16(rq.payload, 0);
        const QString app = GetUCS2(rq.payload, 4, a);
        bool known = false;
        for (const SimApplication &candidate : Applications(rq.phone)) {
            known = known || candidate.path.compare(app, Qt::CaseInsensitive) == 0 ||
                    candidate.title.compare(app, Qt::CaseInsensitive) == 0;
        }
        rp.BE16(quint16(known || rq.phone.File(app) ? SimErrNone : SimErrNotFound));
    });

    // Install a package that lies on the phone: status.
    sim.On(AgentRequest::InstallApplication, [](const SimRequest &rq, SimReply &rp) {
        const QString path = GetUCS2(rq.payload, 0, rq.payload.size());
        rp.BE16(quint16(rq.phone.File(path) ? SimErrNone : SimErrNotFound));
    });

    // Set the clock: year (16-bit), month, day, hour, minute, second.
    sim.On(AgentRequest::SetPhoneClock, [](const SimRequest &rq, SimReply &rp) {
        const QDate date(GetBE16(rq.payload, 0), GetByte(rq.payload, 2), GetByte(rq.payload, 3));
        const QTime time(GetByte(rq.payload, 4), GetByte(rq.payload, 5), GetByte(rq.payload, 6));
        if (rq.payload.size() < 7 || !date.isValid() || !time.isValid()) {
            rp.BE16(quint16(SimErrArgument));
            return;
        }
        const QDateTime value(date, time);
        PhoneIdentity &id = rq.phone.identity;
        if (id.clock.isValid())
            id.clock = value;
        else
            id.clockOffsetSeconds = QDateTime::currentDateTime().secsTo(value);
        rp.BE16(0);
    });

    // The desktop's notice after an upload: status.
    sim.On(AgentRequest::NotifyUploadDone, [](const SimRequest &, SimReply &rp) { rp.BE16(0); });

    // Screen snapshot: "icon.mbm" in the agent's folder, then status 0. The
    // file is a one-frame 12-bit picture of the phone's screen size.
    sim.On(AgentRequest::TakeScreenshot, [](const SimRequest &rq, SimReply &rp) {
        const QString folder = AgentFolder(rq.phone.identity);
        if (folder.isEmpty() || !rq.phone.Drive(folder[0])) {
            rp.BE16(quint16(SimErrNotReady));
            return;
        }
        const PhoneIdentity &id = rq.phone.identity;
        StoreSimFile(rq.phone, folder + QStringLiteral("icon.mbm"), SimScreenSnapshot(id.screenWidth, id.screenHeight),
                     id.Now());
        rp.BE16(0);
    });

    // Dialling: the number as 8-bit characters or UCS-2.
    sim.On(AgentRequest::DialNumber, [](const SimRequest &rq, SimReply &rp) {
        rp.BE16(quint16(rq.payload.isEmpty() ? SimErrArgument : SimErrNone));
    });
    sim.On(AgentRequest::DialNumberUCS2, [](const SimRequest &rq, SimReply &rp) {
        rp.BE16(quint16(rq.payload.isEmpty() ? SimErrArgument : SimErrNone));
    });

    // The agent quits without a word and answers nothing more until it is
    // started again.
    sim.On(AgentRequest::ExitAgent, [](const SimRequest &rq, SimReply &rp) {
        rp.NoReply();
        rq.sim.SetAgentExited(true);
    });
}
