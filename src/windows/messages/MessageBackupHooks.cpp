/*
 * Answers the restore from the messages window and the program's shared state, looked up anew at
 * each call.
 */
#include "windows/messages/MessageBackupHooks.h"

#include "link/phone/Phone.h"
#include "link/phone/PhoneService.h"
#include "options/OptionsModel.h"
#include "shell/controls/Wait2.h"
#include "windows/messages/Messages.h"

bool TMessageBackupFormHooks::ProgressCancelled() const
{
    // No progress window counts as not cancelled.
    return WaitForm2 && WaitForm2->Cancelled;
}

void TMessageBackupFormHooks::RefreshPhoneTree()
{
    // Without a phone or its messages service nothing is refreshed.
    if (IPhone *phone = form_.Phone) {
        if (TPhoneService *service = phone->Service(TPhoneServiceRole::Messages))
            phone->UpdatePhoneTree(TTreeChange::Of(service));
    }
}

bool TMessageBackupFormHooks::FocusNewMessages() const
{
    return OptionsModel().SMS.FocusNewMessage;
}
