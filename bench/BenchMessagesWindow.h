#pragma once
// The messages window the messages benchmarks time, on the tests' stand-in
// shell.

#include "BenchMessages.h"

#include "support/shell/FakeShellHost.h"
#include "windows/messages/Messages.h"

#include <QApplication>

namespace BenchMessages {

// The window shown over the Inbox of `messages`, as the phone `phone`
// shows it.
struct TInboxWindow
{
    TInboxWindow(T7650Messages &messages, IPhone &phone)
    {
        form.resize(883, 578);
        form.show();
        QApplication::processEvents();
        form.Phone = &phone;
        form.Messages = &messages;
        form.SetViewPage(1);
        form.FolderFilter = 4;
        form.FolderId = msgInboxId;
        form.FillMessages(true);
        QApplication::processEvents();
    }

    TFakeShellHost host;
    TMessagesForm form{host};
};

} // namespace BenchMessages
