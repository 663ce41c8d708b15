#pragma once
// The contacts service on the real serial link against the simulated agent
// over a pseudo-terminal, with the system service the service fetches files
// through.

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/Converters.h"
#include "support/BytesByHand.h"
#include "support/SimSessionRig.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

inline PhoneDescription ContactsPhone()
{
    return PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/contacts.json"));
}

// The field of `entry` with that label; none when there is none.
inline TSymbianPhoneNumber *FieldLabelled(const TSymbianPhonebookEntry *entry, const QString &label)
{
    for (int i = 0; entry && i < entry->Fields().Count(); ++i) {
        if (entry->Fields().GetField(i)->FieldLabel() == label)
            return entry->Fields().GetField(i);
    }
    return nullptr;
}

// The contacts the last read of all contacts kept on the computer only,
// beside the phone's copy or where the phone's went, as its notice names
// them.
inline QStringList KeptBesideByRead(const T7650Phonebook &book)
{
    return book.ContactsReport.Names({TCopyDone::KeptBeside, TCopyDone::KeptOnly});
}

// The contacts the last write found changed on the phone too and kept
// beside the phone's copy, as its notice names them.
inline QStringList KeptBesideByWrite(const T7650Phonebook &book)
{
    return book.ContactsWriteReport.Names(TCopyDone::KeptBeside);
}

// Every contact `book` holds as the phone's and does not mark as read in
// part holds each field of the phone's contact that a read keeps, with its
// value (a picture it names with its bytes), and no other.
inline void ExpectNoContactKeptInPart(const T7650Phonebook &book, const PhoneDescription &phone)
{
    for (int i = 0; i < book.Count(); ++i) {
        const TSymbianPhonebookEntry *entry = book.GetEntry(i);
        if (entry->ID() < 1 || entry->PhoneStorage() != 0 || entry->ReadInPart())
            continue;
        SCOPED_TRACE(entry->ID());
        const SimContact *contact = phone.contacts.Find(quint32(entry->ID()));
        ASSERT_NE(contact, nullptr);
        int kept = 0;
        for (const SimContactField &field : contact->fields) {
            if (field.hidden || field.value.isEmpty() || field.value == H("0020"))
                continue;
            ++kept;
            SCOPED_TRACE(field.label.toStdString());
            const TSymbianPhoneNumber *held = FieldLabelled(entry, field.label);
            ASSERT_NE(held, nullptr);
            if (field.kind == SimValueFile) {
                EXPECT_EQ(held->ValueData(), field.value);
            } else if (field.kind == SimValueText) {
                EXPECT_EQ(held->ValueText(), UCS2ToWideStr(field.value));
            }
            if (held->GetKind() == FieldKind::Picture && !held->ValueText().isEmpty()) {
                EXPECT_FALSE(held->ValueData().isEmpty());
            }
        }
        EXPECT_EQ(entry->Fields().Count(), kept);
    }
}

class PhonebookRig : public SimSessionRig
{
protected:
    // Starts the simulator on `phone`, opens the link and greets the agent as
    // the phone session does before it hands the link to the services.
    void Begin(PhoneDescription phone = ContactsPhone())
    {
        ASSERT_NO_FATAL_FAILURE(StartSession(std::move(phone)));
        book.SetOwner(nullptr, &sys);
        book.AttachTransport(link.get(), qint32(MachineUIDModel()));
        SettleSession();
    }

    void OnLinkLost() override { book.DetachTransport(); }

    // The model as the phone session learns it.
    int MachineUIDModel()
    {
        sys.GetModelNumberByUID();
        return sys.ModelNumber;
    }

    // Answers every `request` with `payload`, the reply header as usual.
    void Answer(TAgentRequest request, const QByteArray &payload)
    {
        sim->On(request, [payload](const SimRequest &, SimReply &reply) { reply.payload = payload; });
    }

    // The content of a file in the simulated phone's file tree; empty when
    // there is none.
    QByteArray FileOnPhone(const QString &path) const
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            for (const auto &f : p.files)
                if (f.path.compare(path, Qt::CaseInsensitive) == 0)
                    return f.Content();
            return QByteArray();
        });
    }

    T7650Phonebook book;
};
