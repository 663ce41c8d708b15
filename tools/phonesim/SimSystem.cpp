// The simulated agent's identification requests (1/1, 1/7, 1/247, 6/131) and
// its exit (1/2303). The reply layouts are described in README.md.

#include "SimSystem.h"

#include "PhoneSim.h"

void InstallSystemHandlers(PhoneSim &sim)
{
    // Probe: the desktop reads the version at reply positions 9 and 10 and
    // the platform word at 19-20 (reply position 7 is payload byte 0). A
    // probe word in the request is accepted and not looked at.
    sim.On(1, 1, [](const SimRequest &rq, SimReply &rp) {
        const PhoneIdentity &id = rq.phone.identity;
        rp.Byte(0)
            .Byte(1)
            .Byte(id.agentMajor)
            .Byte(id.agentMinor)
            .DateTime7(id.Now())
            .Byte(0)
            .BE16(id.platformWord);
    });

    // IMEI as ASCII digits; the reader takes as many bytes as the low byte
    // of the payload length says.
    sim.On(1, 7, [](const SimRequest &rq, SimReply &rp) { rp.Bytes(rq.phone.identity.imei.toLatin1()); });

    // Memory-card identity: the card's volume unique id, 0xFFFFFFFF (-1)
    // without a card. The session token the desktop may send is not checked.
    sim.On(1, 247, [](const SimRequest &rq, SimReply &rp) { rp.BE32(quint32(rq.phone.MemoryCardId())); });

    // The probe's second step in the messages group: status word 1 (done).
    sim.On(6, 131, [](const SimRequest &, SimReply &rp) { rp.BE16(1); });

    // The agent quits without a word and answers nothing more until it is
    // started again.
    sim.On(1, 2303, [](const SimRequest &rq, SimReply &rp) {
        rp.NoReply();
        rq.sim.SetAgentExited(true);
    });
}
