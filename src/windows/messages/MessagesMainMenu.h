#pragma once
// The messaging section as the shell knows it: its trace names and the SMS
// menu of the main menu. Registered with the window (RegisterMessagesWindow).

#include "shell/SectionRegistry.h"

TSectionRegistration MessagesSection();

// "Send SMS...": a new message to the current phone in a modal editor.
void SendSMSItemClick(IShellHost &host);
