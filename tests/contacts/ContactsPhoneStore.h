#pragma once
// What the simulated phone's store holds of its contacts and speed dials,
// as lines a test compares before and after a read and the following
// write, and the user's edit of one text field that such a write carries.

#include "n7650pbkReadRig.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "phonesim/PhoneDescription.h"
#include "support/BytesByHand.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Gives contact 12 of `phone` two more values that the agent hands over as
// files, each one chunk long, so that a read opens 12 again for them and a
// sweep over every request of it stays short.
inline void AddFileValuesOfContact12(PhoneDescription &phone)
{
    for (SimContact &contact : phone.contacts.entries) {
        if (contact.id != 12)
            continue;
        for (int i = 2; i <= 3; ++i) {
            SimContactField field;
            field.label = QStringLiteral("Data %1").arg(i);
            field.kind = SimValueFile;
            field.fileName = QStringLiteral("pb_value_12_%1.bin").arg(i);
            field.value = QByteArray(300 * i, char('a' + i));
            contact.fields.append(field);
        }
    }
}

// One line a field, by contact id; the speed dials under "speed dials".
using TPhoneStore = QMap<QString, QStringList>;

inline TPhoneStore StoreOf(const PhoneDescription &phone)
{
    TPhoneStore store;
    for (const SimContact &contact : phone.contacts.entries) {
        QStringList &fields = store[QString::number(contact.id)];
        for (const SimContactField &field : contact.fields)
            fields.append(field.label + QLatin1Char('|') + QString::number(field.kind) + QLatin1Char('|') +
                          QString::fromLatin1(field.value.toHex()));
    }
    QStringList &dials = store[QStringLiteral("speed dials")];
    for (const SimSpeedDial &dial : phone.contacts.speedDials)
        dials.append(QStringLiteral("%1 %2 %3").arg(dial.position).arg(dial.contact).arg(dial.number));
    return store;
}

// `store` with the value of contact `id`'s field `label` set to `text`.
inline TPhoneStore WithText(TPhoneStore store, qint32 id, const QString &label, const QString &text)
{
    for (QString &line : store[QString::number(id)]) {
        if (line.section(QLatin1Char('|'), 0, 0) == label)
            line = label + QStringLiteral("|1|") + QString::fromLatin1(U(text).toHex());
    }
    return store;
}

// The user's edit of one text field.
inline void Edit(TSymbianPhonebookEntry *entry, const QString &label, const QString &text)
{
    ASSERT_NE(entry, nullptr);
    TSymbianPhoneNumber *field = FieldLabelled(entry, label);
    ASSERT_NE(field, nullptr) << label.toStdString();
    field->SetValueText(text);
    entry->Changed = true;
}
