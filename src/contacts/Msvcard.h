#pragma once
// TmsVCard: one vCard (N, FN, ADR, TEL, EMAIL, ORG, TITLE, ROLE, NOTE, URL in
// a fixed number of slots) with its text form, and the bytes a card file
// holds: vCard 3.0 in UTF-8. Values are escaped as 3.0 says ("\;", "\,",
// "\\", and "\n" for a line break inside a note's line), a line break
// inside a one-line value becomes a blank. TmsPropertyParser reads one
// property out of a card's lines, unfolded as the vCard standards say.

#include "contacts/Msvcls.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TmsVCard
{
public:
    TmsIdentification Identification;
    TmsDeliveryInfo DeliveryInfo;
    TmsTelecomInfo TelecomInfo;
    TmsBusinessInfo BusinessInfo;
    TmsExplanatoryInfo ExplanatoryInfo;

    void Clear();
    // The card's lines, each followed by CR LF, from "BEGIN:VCARD" to
    // "END:VCARD".
    QString GetText() const;
    // Fills the card from the text of one card; properties it lacks stay
    // empty.
    void SetText(const QString &text);

    // The card's text as a file holds it: UTF-8.
    QByteArray GetBytes() const;
};

// The text of a card file's bytes: UTF-8 when the bytes are valid UTF-8,
// else Windows-1252.
QString VCardTextFromBytes(const QByteArray &bytes);

class TmsPropertyParser
{
public:
    // Limits of the text read: the unfolded property, the part before the
    // first ":" and the part after it, and each ";"-separated piece.
    static constexpr int MaxBuffer = 8191;
    static constexpr int MaxPart = 4095;

    // Reads the first line of the property `propName` (and its continuation
    // lines) out of `lines`, removing them; false when there is none.
    bool Parse(QStringList &lines, const QString &propName);

    // Value `index` as one line (a line break read from "\n" becomes a
    // blank); empty when the property has fewer values.
    QString Value(qsizetype index) const;
    // Whether `name` is one of the property's type names: a bare parameter
    // after the property name (compared as `bare` says) or a name of a
    // "TYPE=a,b" list (any case). Other "NAME=value" parameters, such as
    // "CHARSET=UTF-8", name no type.
    bool HasType(const QString &name, Qt::CaseSensitivity bare = Qt::CaseInsensitive) const;

    // The property's name and parameters (the first item is the name).
    QStringList Params;
    // The values, unescaped; a "\n" read is a line break here.
    QStringList Values;
    // The property as read: its line and continuation lines, unfolded.
    QString Buffer;

    // The index of the first line of the property, or -1.
    qsizetype FindLine() const;
    // Takes the line at `index` and its continuation lines into Buffer.
    void ExtractLine(qsizetype index);
    // Splits Buffer into Params and Values.
    void SplitProperty();
    // `text` split at every ";" that no "\" escapes, each piece at most
    // MaxPart characters and still escaped.
    static QStringList SplitParts(const QString &text);

private:
    QStringList *Lines = nullptr;
    QString PropName;
};
