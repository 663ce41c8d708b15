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
    // Only for a connected phone that has messages, and enabled only while
    // the program offers an editor to write with.
    const TSectionMenuRule shown = [](const TMenuState &s, IShellHost &host) {
        return s.Phone && !s.WinCE && !s.Locked && PhoneHasMessages(host) && s.Connected;
    };
    messages.Menu.Rows = {
        {.Row = {.Placement = R::MenuBarMenu, .Name = "SMSMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "&SMS")},
         .Visible = shown},
        {.Row = {.Name = "SendSMSItem", .Parent = "SMSMenu", .Caption = QT_TRANSLATE_NOOP("TMainForm", "Send SMS...")},
         .Run = SendSMSItemClick,
         .Enabled = [shown](const TMenuState &s, IShellHost &host) {
             return bool(host.Services().NewShortMessageEditor) && shown(s, host);
         }},
    };
    return messages;
}
