#pragma once
// The field readers of the phone description, shared by the services that
// read their own sections: each names the failing field in its message
// ("contacts.entries[2].id: ...") and throws EPhoneDescription.

#include <QChar>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace DescriptionJson {

[[noreturn]] void Fail(const QString &where, const QString &what);
// "where.key", or the key alone at the top.
QString Join(const QString &where, const QString &key);

// Each returns `fallback` (or an empty value) when the key is absent or null.
QString ReadText(const QJsonObject &object, const QString &key, const QString &where, const QString &fallback);
// A JSON number or a decimal or "0x" hexadecimal text, whole and within max.
quint64 ReadUnsigned(const QJsonValue &value, const QString &where, quint64 max);
quint64 ReadUnsigned(const QJsonObject &object, const QString &key, const QString &where, quint64 max,
                     quint64 fallback);
// true, false, 1 or 0.
bool ReadFlag(const QJsonObject &object, const QString &key, const QString &where, bool fallback);
// ISO form, 2007-05-31T14:30:00.
QDateTime ReadDateTime(const QJsonObject &object, const QString &key, const QString &where);
QJsonObject ReadObject(const QJsonObject &object, const QString &key, const QString &where);
QJsonArray ReadArray(const QJsonObject &object, const QString &key, const QString &where);
QChar DriveLetter(const QString &text, const QString &where);
// "C:\..." with an upper-case drive letter; "/" is taken for "\".
QString PhonePath(const QString &text, const QString &where);

} // namespace DescriptionJson
