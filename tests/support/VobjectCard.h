#pragma once
// A card file as an independent reader (python3-vobject) sees it: one JSON
// object of property name to a list of [value, types] pairs; structured
// values are lists of their parts, a picture its length. The file must hold
// exactly one card, valid for vobject.

#include "support/PythonModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

inline QJsonObject ReadWithVobject(const QString &python3, const QString &path, QString *error)
{
    const char *script = R"(
import json, sys, vobject
text = open(sys.argv[1], encoding='utf-8', newline='').read()
cards = list(vobject.readComponents(text, validate=True))
assert len(cards) == 1, len(cards)
card = cards[0]
out = {}
for line in card.getChildren():
    value = line.value
    if line.name == 'N':
        value = [value.family, value.given, value.additional, value.prefix, value.suffix]
    elif line.name == 'ADR':
        value = [value.box, value.extended, value.street, value.city, value.region, value.code, value.country]
    elif line.name == 'PHOTO':
        value = len(value)
    elif isinstance(value, list):
        value = [str(v) for v in value]
    types = sorted(t.upper() for t in line.params.get('TYPE', []))
    out.setdefault(line.name, []).append([value, types])
out['VERSION'] = card.version.value
json.dump(out, sys.stdout, ensure_ascii=False)
)";
    QProcess python;
    python.start(python3, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The values of every `name` property, without their types.
inline QJsonArray VobjectValues(const QJsonObject &card, const char *name)
{
    QJsonArray values;
    for (const QJsonValue &each : card.value(QLatin1String(name)).toArray())
        values.append(each.toArray().at(0));
    return values;
}
