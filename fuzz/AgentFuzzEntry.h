#pragma once
// The agent's replies to every service, over a link whose replies are the
// input: the first byte chooses the service and its reading, the second the
// phone model, and the rest is the agent's replies in the order the requests
// go out, each as a 16-bit big-endian payload length and the payload (the
// link adds the group, the reply command and the length). Once the input is
// used up every request goes unanswered, as on a silent line.
//   0  the system service: session, identification, phone information
//   1  contacts: caller groups, every contact, speed dials
//   2  calendar: every entry (the model chooses the command set)
//   3  messages: the folder tree and every message, the message centres
//   4  message events: one poll of the events
//   5  the event log
//   6  profiles
//   7  files: the drives and the whole tree
//   8  applications: the list with every application's details
// Nothing a reply claims (a count, a length, a page) is taken beyond the
// bytes the reply holds, and every reading ends once the replies do.

#include "AgentReplayLink.h"
#include "FuzzInput.h"
#include "contacts/phone/n7650pbk.h"
#include "link/phone/n7650sys.h"
#include "services/applications/n7650App.h"
#include "services/calendar/phone/n7650agn.h"
#include "services/files/n7650files.h"
#include "services/log/n7650log.h"
#include "services/messages/phone/n7650msg.h"
#include "services/profiles/SymbianProfileTypes.h"

#include <QCoreApplication>

#include <memory>

namespace AgentFuzz {

using FuzzInput::NeedApplication;

// One phone of each family whose readings differ.
inline constexpr qint32 Models[] = {6600, 73, 9500, 800, 11};

inline void System(TReplayLink &link, qint32 model)
{
    T7650System system;
    system.ModelNumber = model;
    system.Attach(&link);
    system.StopKeepAlive();
    (void)system.GetModelNumberByUID();
    (void)system.GetIdentification();
    system.ReadPhoneInfo();
    system.ReadExtendedInfo();
    system.StopKeepAlive();
    system.Attach(nullptr);
}

inline void Contacts(TReplayLink &link, qint32 model)
{
    T7650System system;
    T7650Phonebook contacts;
    contacts.SetOwner(nullptr, &system);
    contacts.SetModelNumber(model);
    contacts.AttachTransport(&link, model);
    contacts.ReadFromPhone(0, false);
    contacts.DetachTransport();
}

inline void Calendar(TReplayLink &link, qint32 model)
{
    T7650Calendar calendar(nullptr);
    calendar.ModelNumber = model;
    calendar.UpdateModelFlags();
    calendar.SetTransport(&link);
    calendar.ReadAll(0, clAllTypes, true);
    calendar.SetTransport(nullptr);
}

inline void Messages(TReplayLink &link, qint32 model, bool events)
{
    T7650Messages messages;
    messages.ModelNumber = model;
    messages.SetTransport(&link);
    if (events) {
        messages.Poll();
    } else {
        messages.ReadAll(TFilePartProgress());
        QStringList numbers, names;
        qint32 defaultIndex = 0;
        messages.ReadServiceCentres(numbers, names, defaultIndex);
        ZANDREL_FUZZ_CHECK(numbers.size() == names.size());
    }
    messages.SetTransport(nullptr);
}

inline void Log(TReplayLink &link)
{
    T7650Log log;
    log.SetTransport(&link);
    log.ReadFromPhone(true);
    // Every event came in a reply of its own.
    ZANDREL_FUZZ_CHECK(log.GetCount() <= link.Requests());
    log.SetTransport(nullptr);
}

inline void Profiles(TReplayLink &link, qint32 model)
{
    TNokiaProfiles profiles;
    profiles.ModelNumber = model;
    profiles.SetTransport(&link);
    profiles.ReadFromPhone(0, true);
    ZANDREL_FUZZ_CHECK(int(profiles.Profiles.size()) == TNokiaProfiles::ProfileCount);
    profiles.SetTransport(nullptr);
}

inline void Files(TReplayLink &link, qint32 model, bool applications)
{
    T7650System system;
    system.ModelNumber = model;
    system.Attach(&link);
    system.StopKeepAlive();
    TReplayPhone phone;
    phone.System = &system;
    phone.Model = model;
    if (applications) {
        T7650AppMan manager(nullptr);
        manager.SetPhone(&phone);
        manager.ReadApplications(true);
    } else {
        TFileManager files;
        files.CreateThumbnails = false;
        files.SetPhone(&phone);
        files.ScanDrives(true);
        files.ReadTree(files.Root(), 0, true, true, TReadTreeProgress());
    }
    system.Attach(nullptr);
}

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    NeedApplication();
    TReplayLink link(FuzzInput::Bytes(data + 2, size - 2));
    const qint32 model = Models[data[1] % std::size(Models)];
    switch (data[0] % 9) {
    case 0:
        System(link, model);
        break;
    case 1:
        Contacts(link, model);
        break;
    case 2:
        Calendar(link, model);
        break;
    case 3:
        Messages(link, model, false);
        break;
    case 4:
        Messages(link, model, true);
        break;
    case 5:
        Log(link);
        break;
    case 6:
        Profiles(link, model);
        break;
    case 7:
        Files(link, model, false);
        break;
    default:
        Files(link, model, true);
        break;
    }
    return 0;
}

} // namespace AgentFuzz
