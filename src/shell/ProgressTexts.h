#pragma once
// The progress texts' placeholder filler, for the shell and the windows:
// each service's own texts of its entry operations live with the service
// (link/phone/EntryTexts.h says how they are shown).

#include "link/phone/EntryTexts.h"
