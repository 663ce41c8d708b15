// The finder's switch interface has no code of its own but its destructor.

#include "link/transport/PhoneFinderSwitches.h"

IPhoneFinderSwitches::~IPhoneFinderSwitches() = default;
