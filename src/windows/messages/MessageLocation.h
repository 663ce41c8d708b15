#pragma once
// Where the selected messages are kept (the "Location" items): on the phone,
// on the computer only, or on the flash card. Only the local mark changes;
// the phone is not asked, and a changed mark makes the cache be written.

#include <QtGlobal>

class IMessagesContext;

// `state`: 0 phone memory, 1 disk, 2 flash card (the items' tags).
void SetSelectedLocation(IMessagesContext &context, quint8 state);
