#pragma once
// A contact as a whole vCard 3.0 card and back. Unlike the slot model of
// Msvcard.h, the card holds every field the contact has: any number of
// numbers, e-mails, web addresses and addresses, the nickname, the
// birthday, DTMF strings and the picture; kinds vCard has no property for
// travel as X- properties that this mapping reads back. The card's text
// form (escapes, UTF-8, folding) is the desktop folders' writer's.

#include "platform/DesktopVCard.h"

#include <QStringList>

class TSymbianPhonebookEntry;

// The card of a contact, every field in it.
Zandrel::TVCard CardOfEntry(const TSymbianPhonebookEntry &entry);

// Adds the fields of `card` to the contact (whose fields are cleared
// first). A value the contact's phone model cannot keep is left out and
// told in `notKept` as "<what>: <value>"; so is a property that no field
// holds (ROLE).
void LoadFromCard(TSymbianPhonebookEntry &entry, const Zandrel::TVCard &card, QStringList *notKept = nullptr);
