#pragma once
// The "Name: value" entries of a Java application's manifest or descriptor,
// and the comma-separated items of one value ("MIDlet-1: Game, /g.png,
// Main").

#include <QList>
#include <QString>
#include <QStringList>

struct tJadParam
{
    QString Name;
    QString Value;
};
using TJadParams = QList<tJadParam>;

// One entry per line holding a ":": the name before the first ":" and the
// value after it, both without surrounding blanks and control characters.
// Lines without ":" are skipped; continuation lines are not joined.
TJadParams ParseJadParams(const QStringList &lines);

// The item with the 0-based index of the text split at every ",", without
// surrounding blanks; empty when there is none. Index -1 gives every item,
// one per line (CR LF between them).
QString GetCommaItem(const QString &text, int index);
