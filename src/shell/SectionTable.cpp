// The sections whose windows are still to come: the names the section switch
// traces them by and the main-menu rows they already have. When a section's
// window lands, its library registers the section itself (as the phonebook
// does) and its entry here goes.

#include "shell/SectionRegistry.h"

#include "link/phone/Phone.h"
#include "shell/SectionForms.h"
#include "shell/ShellHost.h"

#include <QtGlobal>

#include <utility>

namespace {

// What the current phone answers, false when it fails: a phone that fails
// one question leaves that row off rather than stopping the rest.
template <typename Question>
bool PhoneSays(Question question)
{
    try {
        return question();
    } catch (...) {
        return false;
    }
}

bool PhoneHas(IShellHost &host, TPhoneServiceRole role)
{
    IPhone *phone = host.Phone();
    return phone && PhoneSays([&] { return phone->HasService(role); });
}

// The usual trace names: the section's name, "- 1" for a new window.
TSectionTraceNames Traced(const char *section)
{
    const QString name = QString::fromLatin1(section);
    return {name, name + QStringLiteral(" - 1"), name + QStringLiteral(" - reused")};
}

TSectionRegistration Messages()
{
    using R = TMenuRow;
    TSectionRegistration messages;
    messages.Key = nkMessaging;
    messages.Trace = {QStringLiteral("Messaging - 1"), QStringLiteral("Messaging - 2"),
                      QStringLiteral("Messaging - reused")};
    messages.MenuPlace = 30;
    messages.Menu.Rows = {
        {.Kind = R::Submenu, .Name = "SMSMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "&SMS"), .VisibleRule = true},
        // Disabled until the program has a short-message editor to open.
        {.Name = "SendSMSItem", .Menu = "SMSMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Send SMS..."), .EnabledRule = true},
    };
    messages.Menu.IsCommandEnabled = [](const QByteArray &, const TMenuState &, IShellHost &) { return false; };
    messages.Menu.IsCommandVisible = [](const QByteArray &, const TMenuState &s, IShellHost &host) {
        return s.Phone && !s.WinCE && !s.Locked && PhoneHas(host, TPhoneServiceRole::Messages) && s.Connected;
    };
    return messages;
}

TSectionRegistration TracedOnly(int key, const char *name)
{
    TSectionRegistration section;
    section.Key = key;
    section.Trace = Traced(name);
    return section;
}

} // namespace

std::vector<TSectionRegistration> ShellSectionTable()
{
    std::vector<TSectionRegistration> table;
    table.push_back(Messages());
    table.push_back(TracedOnly(nkGallery, "Gallery"));
    table.push_back(TracedOnly(nkToDo, "ToDo"));
    table.push_back(TracedOnly(nkProfiles, "Profiles"));
    table.push_back(TracedOnly(nkCallLog, "Events log"));
    table.push_back(TracedOnly(nkApplications, "Apps"));
    return table;
}
