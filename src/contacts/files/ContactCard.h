#pragma once
// A contact as a whole vCard 3.0 card and back. The card holds every field
// the contact has: any number of numbers, e-mails, web addresses and
// addresses, the nickname, the birthday, DTMF strings and the picture; kinds
// vCard has no property for travel as X- properties that this mapping reads
// back. The card's text
// form (escapes, UTF-8, folding) is the desktop folders' writer's.

#include "platform/DesktopVCard.h"

#include <QStringList>

class TSymbianPhonebookEntry;

// The card of a contact, every field in it.
Zandrel::TVCard CardOfEntry(const TSymbianPhonebookEntry &entry);

// What a card gave that no field of a contact holds, by kind, for an import
// to tell once for a whole file rather than once a card.
struct TCardLeftOut
{
    // Categories that no caller group of the contact's container is named
    // after (all of them for a container without caller groups).
    QStringList Categories;
    // Pictures given as a link rather than in the card: they are not
    // fetched.
    int PictureLinks = 0;
    // The names of group cards (a vCard 4.0 KIND:group, or the address
    // book's form of it): a group is no person, and no contact is made
    // of it.
    QStringList Groups;
};

// Adds the fields of `card` to the contact (whose fields are cleared
// first). A card without a name (no N, or an empty one) is named by its
// formatted name, unless that only repeats the company's. Instant-messaging
// addresses become user ids in their URI form ("xmpp:...", "skype:..."), a
// SIP one a SIP address; categories join the contact to the caller groups
// of their names. A value the contact's phone model cannot keep is left out
// and told in `notKept` as "<what>: <value>"; so is a property that no field
// holds (ROLE). What no contact holds at all is counted in `leftOut`.
void LoadFromCard(TSymbianPhonebookEntry &entry, const Zandrel::TVCard &card, QStringList *notKept = nullptr,
                  TCardLeftOut *leftOut = nullptr);
