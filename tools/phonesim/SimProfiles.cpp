// The simulated agent's profile requests. Every get and set names the
// profile by its 0-based index; an index the phone does not have is
// answered with the status -1 (KErrNotFound).

#include "phonesim/SimProfiles.h"

#include "phonesim/PhoneDescriptionJson.h"
#include "phonesim/PhoneSim.h"

namespace {

using namespace DescriptionJson;
using namespace SimBytes;

// This is -1 as an unsigned 16-bit value. Setters also answer it when the payload is too short.
constexpr quint16 NotFound = 0xFFFF;

// The profile a request's first two payload bytes name, or none.
SimProfile *Target(const SimRequest &rq)
{
    // A payload under two bytes gives -1, which fails the range test like an index past the end.
    // The pointer leads into the phone's own list, so what a setter writes through it is what
    // later gets return.
    const int index = rq.payload.size() >= 2 ? GetBE16(rq.payload, 0) : -1;
    QList<SimProfile> &list = rq.phone.profiles.profiles;
    return index >= 0 && index < list.size() ? &list[index] : nullptr;
}

// The text has no length field and runs to the end of the payload: 10 bytes with offset 2 leave 8
// bytes, or four characters. The lower bound of 0 keeps the length from going negative if the
// offset lies past the end.
QString TextFrom(const SimRequest &rq, qsizetype offset)
{
    return GetUCS2(rq.payload, offset, qMax<qsizetype>(0, rq.payload.size() - offset));
}

// Wraps a function that writes one field into a full handler. The status goes first and the value
// follows only on success, so a failed get is answered with the status alone.
template <typename Get>
SimHandler Getter(Get get)
{
    return [get](const SimRequest &rq, SimReply &rp) {
        const SimProfile *p = Target(rq);
        if (!p) {
            rp.BE16(NotFound);
            return;
        }
        rp.BE16(0);
        get(*p, rp);
    };
}

// `minPayload` counts the two index bytes too. It is checked before `set` runs, so the functions
// passed in can read at fixed offsets without testing the size, and a rejected request changes
// nothing.
template <typename Set>
SimHandler Setter(qsizetype minPayload, Set set)
{
    return [minPayload, set](const SimRequest &rq, SimReply &rp) {
        SimProfile *p = Target(rq);
        if (!p || rq.payload.size() < minPayload) {
            rp.BE16(NotFound);
            return;
        }
        set(*p, rq);
        rp.BE16(0);
    };
}

} // namespace

// Starts from the default profiles and overwrites them by position, so a list shorter than Count
// leaves the remaining profiles at their defaults.
SimProfiles SimProfiles::FromJson(const QJsonValue &section, const QString &where)
{
    SimProfiles result;
    if (section.isUndefined() || section.isNull())
        return result;
    if (!section.isArray())
        Fail(where, QStringLiteral("an array is expected"));
    const QJsonArray list = section.toArray();
    // Has to come before the loop, which uses the list position directly as an index into the
    // profiles.
    if (list.size() > Count)
        Fail(where, QStringLiteral("a phone has %1 profiles").arg(Count));
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Gives errors the exact element, such as "profiles[2]" when `where` is "profiles".
        const QString at = QStringLiteral("%1[%2]").arg(where).arg(i);
        if (!list[i].isObject())
            Fail(at, QStringLiteral("an object is expected"));
        const QJsonObject o = list[i].toObject();
        SimProfile &p = result.profiles[i];
        // An omitted name or volume keeps the default of the profile at this position; the other
        // fields fall back to empty, 0 or false. The limit 0xFFFF matches the 16-bit fields, so
        // the casts lose nothing.
        p.name = ReadText(o, QStringLiteral("name"), at, p.name);
        p.volume = quint16(ReadUnsigned(o, QStringLiteral("volume"), at, 0xFFFF, p.volume));
        p.ringTone = ReadText(o, QStringLiteral("ringTone"), at, QString());
        p.chatTone = ReadText(o, QStringLiteral("chatTone"), at, QString());
        p.msgTone = ReadText(o, QStringLiteral("msgTone"), at, QString());
        p.ringType = quint16(ReadUnsigned(o, QStringLiteral("ringType"), at, 0xFFFF, 0));
        p.vibro = ReadFlag(o, QStringLiteral("vibro"), at, false);
        p.keypad = quint16(ReadUnsigned(o, QStringLiteral("keypad"), at, 0xFFFF, 0));
        p.warning = ReadFlag(o, QStringLiteral("warning"), at, false);
    }
    return result;
}

void InstallProfilesHandlers(PhoneSim &sim)
{
    // Opening and closing only record the state; the get and set handlers below do not consult it.
    sim.On(AgentRequest::OpenProfiles, [](const SimRequest &rq, SimReply &rp) {
        rq.phone.profiles.open = true;
        rp.BE16(0);
    });
    sim.On(AgentRequest::CloseProfiles, [](const SimRequest &rq, SimReply &rp) {
        rq.phone.profiles.open = false;
        rp.BE16(0);
    });
    sim.On(AgentRequest::GetProfileName, Getter([](const SimProfile &p, SimReply &rp) { rp.UCS2(p.name); }));
    sim.On(AgentRequest::GetProfileVolume, Getter([](const SimProfile &p, SimReply &rp) { rp.BE16(p.volume); }));
    sim.On(AgentRequest::GetProfileRingTone, Getter([](const SimProfile &p, SimReply &rp) { rp.UCS2(p.ringTone); }));
    sim.On(AgentRequest::GetProfileChatTone, Getter([](const SimProfile &p, SimReply &rp) { rp.UCS2(p.chatTone); }));
    sim.On(AgentRequest::GetProfileMsgTone, Getter([](const SimProfile &p, SimReply &rp) { rp.UCS2(p.msgTone); }));
    sim.On(AgentRequest::GetProfileRingType, Getter([](const SimProfile &p, SimReply &rp) { rp.BE16(p.ringType); }));
    sim.On(AgentRequest::GetProfileVibro, Getter([](const SimProfile &p, SimReply &rp) { rp.BE16(p.vibro ? 1 : 0); }));
    sim.On(AgentRequest::GetProfileKeypad, Getter([](const SimProfile &p, SimReply &rp) { rp.BE16(p.keypad); }));
    sim.On(AgentRequest::GetProfileWarning,
           Getter([](const SimProfile &p, SimReply &rp) { rp.BE16(p.warning ? 1 : 0); }));

    // The minimum is just the index, so a request without text is valid and sets an empty name.
    // The three tone setters work the same way.
    sim.On(AgentRequest::SetProfileName,
           Setter(2, [](SimProfile &p, const SimRequest &rq) { p.name = TextFrom(rq, 2); }));
    // Unlike the other numbers, the volume is read from bytes 4 and 5, hence the minimum of 6.
    sim.On(AgentRequest::SetProfileVolume,
           Setter(6, [](SimProfile &p, const SimRequest &rq) { p.volume = GetBE16(rq.payload, 4); }));
    sim.On(AgentRequest::SetProfileRingTone,
           Setter(2, [](SimProfile &p, const SimRequest &rq) { p.ringTone = TextFrom(rq, 2); }));
    sim.On(AgentRequest::SetProfileChatTone,
           Setter(2, [](SimProfile &p, const SimRequest &rq) { p.chatTone = TextFrom(rq, 2); }));
    sim.On(AgentRequest::SetProfileMsgTone,
           Setter(2, [](SimProfile &p, const SimRequest &rq) { p.msgTone = TextFrom(rq, 2); }));
    sim.On(AgentRequest::SetProfileRingType,
           Setter(4, [](SimProfile &p, const SimRequest &rq) { p.ringType = GetBE16(rq.payload, 2); }));
    // Reads the low byte of the 16-bit value after the index: payload 00 01 00 01 switches
    // vibration on for profile 1. Any low byte other than 1 switches it off.
    sim.On(AgentRequest::SetProfileVibro,
           Setter(4, [](SimProfile &p, const SimRequest &rq) { p.vibro = GetByte(rq.payload, 3) == 1; }));
    sim.On(AgentRequest::SetProfileKeypad,
           Setter(4, [](SimProfile &p, const SimRequest &rq) { p.keypad = GetBE16(rq.payload, 2); }));
    sim.On(AgentRequest::SetProfileWarning,
           Setter(4, [](SimProfile &p, const SimRequest &rq) { p.warning = GetByte(rq.payload, 3) == 1; }));
}
