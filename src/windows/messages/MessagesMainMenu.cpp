#include "windows/messages/MessagesMainMenu.h"

#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "services/messages/MessageFolderNodes.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/ShortMessageEditor.h"
#include "windows/messages/MessagesTreeDrops.h"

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

void SendSMSItemClick(IShellHost &host)
{
    const auto &newEditor = host.Services().NewShortMessageEditor;
    IPhone *phone = host.Phone();
    if (!newEditor || !phone || !phone->IsConnected())
        return;
    // Freed when the run ends, however it ends.
    const std::unique_ptr<IShortMessageEditor> editor = newEditor(host, nullptr);
    if (!editor)
        return;
    editor->SetPhone(phone);
    editor->SetEditMode(1);
    editor->UpdateButtons();
    editor->Exec();
}

TSectionRegistration MessagesSection()
{
    using R = TActionRow;
    TSectionRegistration messages;
    messages.Key = nkMessaging;
    messages.Trace = {QStringLiteral("Messaging - 1"), QStringLiteral("Messaging - 2"),
                      QStringLiteral("Messaging - reused")};
    messages.MenuPlace = 30;
    messages.NodeView = MessagesNodeView;
    messages.Drops = MessagesTreeDrops();
    messages.Menu.Rows = {
        {.Placement = R::MenuBarMenu, .Name = "SMSMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "&SMS"),
         .VisibleRule = true},
        {.Name = "SendSMSItem", .Parent = "SMSMenu",
         .Caption = QT_TRANSLATE_NOOP("TMainForm", "Send SMS..."), .EnabledRule = true},
    };
    const auto visible = [](const QByteArray &, const TMenuState &s, IShellHost &host) {
        return s.Phone && !s.WinCE && !s.Locked && PhoneHasMessages(host) && s.Connected;
    };
    messages.Menu.IsCommandVisible = visible;
    // Only while the program offers an editor to write with.
    messages.Menu.IsCommandEnabled = [visible](const QByteArray &name, const TMenuState &s, IShellHost &host) {
        return bool(host.Services().NewShortMessageEditor) && visible(name, s, host);
    };
    messages.Menu.RunCommand = [](const QByteArray &name, IShellHost &host) {
        if (name == "SendSMSItem")
            SendSMSItemClick(host);
    };
    return messages;
}
