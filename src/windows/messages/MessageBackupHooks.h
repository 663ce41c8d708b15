#pragma once
// What the backup and restore commands need of the messages window beyond
// its command context: the shared progress window's stop, the phone tree,
// and the option that makes the list follow new messages.

#include "windows/messages/MessageBackupCommands.h"

class TMessagesForm;

class TMessageBackupFormHooks final : public IMessageBackupHooks
{
public:
    explicit TMessageBackupFormHooks(TMessagesForm &form) : form_(form) {}

    bool ProgressCancelled() const override;
    void RefreshPhoneTree() override;
    bool FocusNewMessages() const override;

private:
    TMessagesForm &form_;
};
