#pragma once
// Contacts for the container's tests, described in one line each, and a
// short text of a contact that a failed comparison prints readably.

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"

#include "support/TestText.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>
#include <string>

// Models whose field marks the contacts' tests rely on: a Nokia with the
// SMS and MMS marks but neither video call nor the generation-3 marks, and
// a UIQ phone with only the call mark.
constexpr int NokiaModel = 6600;
constexpr int UIQModel = 800;

inline TSymbianPhoneNumber *AddField(TSymbianPhonebookEntry *entry, TFieldKind kind, const QString &value,
                                     int location = 0)
{
    return entry->Fields().AddNewField(-1, QString(), value, 0, kind, location, false, 0);
}

// A file's bytes, or "(missing)" when it cannot be read.
inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

namespace PhonebookTest {

struct TContactFacts
{
    qint32 id = 0;
    quint8 storage = 0;
    const char *first = "";
    const char *last = "";
    const char *middle = "";
    const char *company = "";
    bool changed = false;
};

inline std::unique_ptr<TSymbianPhonebookEntry> MakeContact(const TContactFacts &facts)
{
    auto entry = std::make_unique<TSymbianPhonebookEntry>();
    if (*facts.first)
        entry->SetFirstName(QString::fromUtf8(facts.first));
    if (*facts.last)
        entry->SetLastName(QString::fromUtf8(facts.last));
    if (*facts.middle)
        entry->SetMiddleName(QString::fromUtf8(facts.middle));
    if (*facts.company)
        entry->SetCompany(QString::fromUtf8(facts.company));
    entry->SetID(facts.id);
    entry->SetStorage(facts.storage);
    entry->Changed = facts.changed;
    return entry;
}

// "id/storage first last (middle) [company] *", the star for Changed.
inline QString Describe(const TSymbianPhonebookEntry *entry)
{
    if (!entry)
        return QStringLiteral("null");
    QString text = QStringLiteral("%1/%2").arg(entry->ID()).arg(entry->PhoneStorage());
    const QString name = (entry->GetFirstName() + QLatin1Char(' ') + entry->GetLastName()).trimmed();
    if (!name.isEmpty())
        text += QLatin1Char(' ') + name;
    if (!entry->GetMiddleName().isEmpty())
        text += QStringLiteral(" (%1)").arg(entry->GetMiddleName());
    if (!entry->GetCompany().isEmpty())
        text += QStringLiteral(" [%1]").arg(entry->GetCompany());
    if (entry->Changed)
        text += QStringLiteral(" *");
    return text;
}

// "kind/location value" of every field in order, " #n" after a field on
// speed dial n, joined with "; ".
inline std::string FieldsOf(const TSymbianPhonebookEntry *entry)
{
    QStringList parts;
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        QString part =
            QStringLiteral("%1/%2 %3").arg(field->GetKind()).arg(field->GetLocation()).arg(field->GetValueText());
        if (field->SpeedDial() != 0)
            part += QStringLiteral(" #%1").arg(field->SpeedDial());
        parts << part;
    }
    return parts.join(QStringLiteral("; ")).toStdString();
}

} // namespace PhonebookTest
