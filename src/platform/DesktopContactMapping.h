#pragma once
// The one table between the property names of the desktop contacts (an
// item's, as a mail program names them, and a record's, as an address book
// names them) and the vCard properties of a card. Both shapes reach the same
// vCard property for the same thing (FirstName and GivenName are N's given
// name), so a card written through one reads back through the other. The
// table is documented in README.md beside this file.
//
// Every setter changes only the properties it maps to, and keeps the
// parameters of a property it rewrites. A setter changes nothing (and says
// so) when the card already says what it is given: the same value read
// back through this mapping, a number or e-mail address the card holds in
// any of its TELs or EMAILs (grouped, untyped, preferred or not), a street
// whose lines, joined, are the one line given.

#include "platform/DesktopVCard.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Zandrel {

enum class TContactShape { Item, Record };

// Empty for a name the shape does not know (and for a line property of a
// record, which Lines answers).
QString CardText(const TVCard &card, TContactShape shape, const QString &property);
// False when nothing changed: a name the shape does not know, or a value
// the card holds already.
bool SetCardText(TVCard &card, TContactShape shape, const QString &property, const QString &value);

// A record's EmailAddresses, Comment, HomeAddressStreet, BusinessAddressStreet;
// an item's WebPages (every URL).
QStringList CardLines(const TVCard &card, const QString &property);
bool SetCardLines(TVCard &card, const QString &property, const QStringList &lines);

// The numbers of a kind, or the e-mail addresses, after those the shape
// names one by one; `property` is the kind's first property. Empty for a
// property that names no number or address.
QStringList CardOverflow(const TVCard &card, TContactShape shape, const QString &property);
// The property is the first of a kind of number or address the shape names.
bool CardOverflows(TContactShape shape, const QString &property);
// Makes those values `values`: a value the card holds in another TEL or
// EMAIL is not added again, a new one is added with the kind's types, and
// one taken out of the list goes. False when nothing changed.
bool SetCardOverflow(TVCard &card, TContactShape shape, const QString &property, const QStringList &values);

QDateTime CardBirthday(const TVCard &card);
// A birthday without a year is DesktopNoBirthYear's, both ways.
bool SetCardBirthday(TVCard &card, const QDateTime &birthday);
QStringList CardCategories(const TVCard &card);
void SetCardCategories(TVCard &card, const QStringList &categories);
QByteArray CardPicture(const TVCard &card);
bool SetCardPicture(TVCard &card, const QByteArray &jpeg);

// False for a group card (KIND:group and the older X- form of it).
bool CardIsContact(const TVCard &card);

// What every written card carries: its UID (kept when it has one, else
// `uid`), FN and N (3.0 requires both), and REV for now.
void StampCardForSave(TVCard &card, const QString &uid);
QString CardUid(const TVCard &card);
// A card made here: its UID is there from the start.
TVCard NewCard(const QString &uid);

} // namespace Zandrel
