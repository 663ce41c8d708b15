#pragma once
// The vCard files of the desktop contact folders. Reads 2.1, 3.0 and 4.0 and
// writes 3.0. A card is kept as its parsed list of properties, so whatever
// the contact mapping does not know (X- properties, LANGUAGE or PID
// parameters, a KIND line) is written back as it came; the mapping changes
// only the properties it owns.
//
// Property values are held in their 3.0 escaped form (\\, \n, \, and \;):
// structured values (N, ADR, ORG) split on the unescaped ";" only. A 2.1
// card's quoted-printable and CHARSET values are decoded at reading, so the
// model never carries those parameters.
//
// A card read as 3.0 or 4.0 can be written back in its own form: its BEGIN and
// VERSION lines and every property whose value, parameters and group are
// still what was read keep their bytes (folding, case, line ends), and only
// the properties that changed, or are new, are written afresh.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Zandrel {

struct TVCardParam
{
    QString name; // upper case; the bare type words of 2.1 are TYPE values
    QStringList values;
};

struct TVCardProperty
{
    QString group; // "item1" of "item1.TEL", else empty
    QString name;  // upper case
    QList<TVCardParam> params;
    QString value; // escaped as in 3.0
    // The property's lines as they were read, folding and line ends
    // included, and what they read as; empty for a property made here.
    QByteArray raw;
    QString readAs;
    // Lines before the property that were none of the card's (a VERSION
    // line among the properties, text no reader takes); kept before it.
    QByteArray lead;

    // Whether the property still reads as its raw lines say.
    bool Untouched() const;
    QStringList ParamValues(const QString &param) const;
    // Whether one of the TYPE values is `type` (without regard to case).
    bool HasType(const QString &type) const;
    void RemoveParam(const QString &param);
    void SetParam(const QString &param, const QStringList &values);
};

struct TVCard
{
    QString version; // as the card said it ("2.1", "3.0", "4.0"); empty if it did not
    QList<TVCardProperty> properties; // without BEGIN, END and VERSION
    QByteArray raw; // the card's bytes as read, BEGIN to END, for rewriting a neighbour unchanged
    // For a whole card read as 3.0 or 4.0: its lines up to the first
    // property (BEGIN, VERSION) and from the last one to END, which a
    // rewrite keeps; empty otherwise, and the card is then written as 3.0.
    QByteArray head;
    QByteArray tail;

    // The first property of that name, or null.
    TVCardProperty *Find(const QString &name);
    const TVCardProperty *Find(const QString &name) const;
    // Every property of that name, in card order.
    QList<int> IndexesOf(const QString &name) const;
};

// Every card in `bytes`; text outside BEGIN:VCARD .. END:VCARD is skipped,
// and so are lines that are no property. A card whose END is missing ends
// at the end of the bytes.
QList<TVCard> ReadVCards(const QByteArray &bytes);
// Whether `bytes` hold at least one BEGIN:VCARD line.
bool LooksLikeVCard(const QByteArray &bytes);

// The card as vCard 3.0: UTF-8, CR LF line ends, lines folded at 75 octets
// without cutting a character apart.
QByteArray WriteVCard(const TVCard &card);
// The card written back where it came from: one that keeps its own form
// (see above) keeps its version, its line ends and the bytes of every
// property it did not change; any other is written as WriteVCard writes.
QByteArray RewriteVCard(const TVCard &card);

// Value helpers for the 3.0 escaped form.
QString EscapeVCardText(const QString &text);
QString UnescapeVCardText(const QString &escaped);
// Splits an escaped value at every unescaped `separator` and unescapes each
// part; an empty value gives one empty part.
QStringList SplitVCardValue(const QString &escaped, QChar separator);
QString JoinVCardValue(const QStringList &parts, QChar separator);
// Splits a structured value (a name, an address) at every unescaped ";"; a
// component that is a list of values (parted by unescaped ",", as a card
// gives two given names "Anna,Maria") gives them joined by blanks.
QStringList SplitVCardComponents(const QString &escaped);

} // namespace Zandrel
