#pragma once
// The message folder nodes' interface is declared with the phone, whose
// subtree builds the nodes (link/phone/MessageFolderNodes.h); this name
// stays for the code that reaches it from the messages side.

#include "link/phone/MessageFolderNodes.h"
