#include "windows/messages/MessagesMainMenu.h"

#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "shell/ShellHost.h"

#include <QtGlobal>

namespace {

// A phone that fails the question leaves the menu off rather than stopping
// the rest of the main menu's refresh.
bool PhoneHasMessages(IShellHost &host)
{
    IPhone *phone = host.Phone();
    try {
        return phone && phone->HasService(TPhoneServiceRole::Messages);
    } catch (...) {
        return false;
    }
}

} // namespace

TSectionRegistration MessagesSection()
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
        return s.Phone && !s.WinCE && !s.Locked && PhoneHasMessages(host) && s.Connected;
    };
    return messages;
}
