// A whole read of the contacts against an agent that serves one request at a
// time and loses what reaches it while it works, and against one that takes
// requests in flight: either way the book holds every contact and field as
// the phone has them, and the user is asked nothing.

#include "n7650pbkReadRig.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/Converters.h"
#include "link/transport/BasicReader.h"

#include <gtest/gtest.h>

namespace {

// The read phone: the described contacts (a picture, a file value, a
// birthday, a blank pager) and generated ones with more fields than go out
// together.
PhoneDescription OneAtATimePhone()
{
    PhoneDescription phone = ContactsPhone();
    SimContactsGeneration generation;
    generation.count = 4;
    generation.fieldsPerContact = SeriesWindow + 4;
    phone.contacts.Generate(generation);
    return phone;
}

class PhonebookOneAtATimeTest : public PhonebookRig
{
protected:
    void SetUp() override { Begin(OneAtATimePhone()); }

    // Reads the whole book; no error may reach the user.
    void ReadWholeBook()
    {
        int questions = 0;
        TPhoneCallbacks callbacks;
        callbacks.OnError = [&](IPhone *, int, int, qint32, qint32 &action) {
            ++questions;
            action = pbActionAbort;
        };
        store = sim->Phone().contacts;
        ASSERT_EQ(book.ReadFromPhone(0, false, callbacks), 0);
        EXPECT_EQ(questions, 0);
    }

    // Every contact of the phone, each field with a value as the phone has
    // it, in the phone's order; a blank or hidden field is none.
    void ExpectBookAsOnPhone()
    {
        ASSERT_EQ(book.Count(), store.entries.size());
        for (const SimContact &contact : store.entries) {
            SCOPED_TRACE(contact.id);
            const int at = book.IndexOfID(qint32(contact.id));
            ASSERT_GE(at, 0);
            const TSymbianPhonebookEntry *entry = book.GetEntry(at);
            EXPECT_EQ(entry->PhoneStorage(), 0);
            EXPECT_EQ(entry->StringUid, contact.uid);
            EXPECT_EQ(entry->AccessCount, contact.accessCount);
            QList<qint32> groups;
            for (const quint32 group : contact.groups)
                groups.append(qint32(group));
            EXPECT_EQ(entry->Groups.Values(), groups);

            QList<const SimContactField *> expected;
            for (const SimContactField &field : contact.fields) {
                const bool blank = field.kind == SimValueText && UCS2ToWideStrAll(field.value).trimmed().isEmpty();
                if (!field.hidden && !blank && !field.value.isEmpty())
                    expected.append(&field);
            }
            const TSymbianPhoneNumberList &fields = entry->Fields();
            ASSERT_EQ(fields.Count(), expected.size());
            for (int f = 0; f < fields.Count(); ++f) {
                SCOPED_TRACE(f);
                const TSymbianPhoneNumber *read = fields.GetField(f);
                const SimContactField &onPhone = *expected.at(f);
                EXPECT_EQ(read->FieldLabel(), onPhone.label);
                // The kind's own types may join the phone's.
                for (const quint32 uid : onPhone.uids)
                    EXPECT_TRUE(read->FieldTypes().Values().contains(qint32(uid))) << uid;
                switch (onPhone.kind) {
                case SimValueText:
                    EXPECT_EQ(read->ValueText(), UCS2ToWideStrAll(onPhone.value));
                    // A picture's bytes come beside its reference.
                    if (read->ValueText().startsWith(QLatin1String("file://"))) {
                        EXPECT_EQ(read->ValueData(), FileOnPhone(read->ValueText().mid(7)));
                    }
                    break;
                case SimValueDateTime:
                    EXPECT_EQ(read->ValueDateTime(), GetDateTime7(onPhone.value, 1));
                    break;
                case SimValueFile:
                    EXPECT_EQ(read->ValueData(), onPhone.value);
                    break;
                default:
                    ADD_FAILURE() << "a value kind this test does not know: " << onPhone.kind;
                }
            }
        }
    }

    SimContactsBook store;
};

TEST_F(PhonebookOneAtATimeTest, AnAgentThatServesOneRequestAtATimeIsReadExactly)
{
    sim->SetOneRequestAtATime(true);
    ASSERT_NO_FATAL_FAILURE(ReadWholeBook());
    ExpectBookAsOnPhone();
    // The agent did lose requests sent together; the rest went one by one.
    EXPECT_GT(sim->DroppedRequests(), 0u);
    EXPECT_EQ(link->AgentSeries(), TAgentSeries::Dropped);
}

TEST_F(PhonebookOneAtATimeTest, AnAgentThatTakesRequestsInFlightIsReadExactlyAndAskedEachFieldOnce)
{
    ASSERT_NO_FATAL_FAILURE(ReadWholeBook());
    ExpectBookAsOnPhone();
    EXPECT_EQ(link->AgentSeries(), TAgentSeries::Taken);
    qsizetype fields = store.templateContact.fields.size();
    for (const SimContact &contact : store.entries)
        fields += contact.fields.size();
    EXPECT_EQ(CountOf(AgentRequest::ReadContactField), fields);
}

} // namespace
