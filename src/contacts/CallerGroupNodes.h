#pragma once
// The caller-group nodes' interface is declared with the phone, whose
// subtree builds the nodes (link/phone/CallerGroupNodes.h); this name stays
// for the code that reaches it from the contacts side.

#include "link/phone/CallerGroupNodes.h"
