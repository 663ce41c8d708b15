// Every request of a contacts read, met in turn by a refusal, a reply lost on
// the line, a cut link or the user's cancel, with "Fast phonebook reading"
// off and on, against the simulated agent: afterwards each cached contact is
// its old copy, the phone's new copy whole, or marked as not read whole; no
// copy of a phone contact is left as the computer's own; the read's result
// tells whether it was whole; and one edit with a changed-only write changes
// the phone's store by that edit alone.

#include "ContactsPhoneStore.h"
#include "n7650pbkReadRig.h"

#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "link/transport/BasicReader.h"
#include "support/TestTickClock.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace AgentRequest;

const QString kSweepCompany = QStringLiteral("ООО Новый");
// Contact 11's last name as another program left it on the phone after the
// computer's first read.
const QString kRenamedOnPhone = QStringLiteral("Example-P");

// The contacts phone with two more values of contact 12 that the agent hands
// over as files, and contact 13 after it, so that 12's end goes out behind its
// fields and 12 is opened again for its files; without the deleted 14.
PhoneDescription SweepPhone()
{
    PhoneDescription phone = ContactsPhone();
    AddFileValuesOfContact12(phone);
    phone.contacts.entries.removeIf([](const SimContact &c) { return c.id == 14; });
    return phone;
}

// Contact 11 renamed on the phone, with the time of that change.
void RenameOnPhone(PhoneDescription &phone)
{
    for (SimContact &contact : phone.contacts.entries) {
        if (contact.id != 11)
            continue;
        contact.modified = contact.modified.addDays(30);
        for (SimContactField &field : contact.fields)
            if (field.label == QLatin1String("Nachname"))
                field.value = U(kRenamedOnPhone);
    }
}

// `entry` holds each field of the phone's contact that a read keeps, with
// its value, and no other.
bool WholeAsOnPhone(const TSymbianPhonebookEntry *entry, const PhoneDescription &phone)
{
    const SimContact *contact = phone.contacts.Find(quint32(entry->ID()));
    if (!contact)
        return false;
    int kept = 0;
    for (const SimContactField &field : contact->fields) {
        if (field.hidden || field.value.isEmpty() || field.value == H("0020"))
            continue;
        ++kept;
        const TSymbianPhoneNumber *held = FieldLabelled(entry, field.label);
        if (!held)
            return false;
        if (field.kind == SimValueFile && held->ValueData() != field.value)
            return false;
        if (field.kind == SimValueText && held->ValueText() != UCS2ToWideStr(field.value))
            return false;
        if (held->GetKind() == FieldKind::Picture && !held->ValueText().isEmpty() && held->ValueData().isEmpty())
            return false;
    }
    return entry->Fields().Count() == kept;
}

// The agent's refusal of a request in its group's form: a file chunk has no
// status, and the agent answers one it cannot give with more than a chunk
// holds; the others begin with KErrNotReady.
QByteArray RefusalOf(TAgentRequest request)
{
    if (request == ReadFileChunk)
        return QByteArray(65535, '\xEE');
    return H("ffee");
}

enum class TReadFault { Refused, ReplyLost, LinkCut, Cancel };

const char *FaultName(TReadFault fault)
{
    switch (fault) {
    case TReadFault::Refused:
        return "refused";
    case TReadFault::ReplyLost:
        return "reply lost";
    case TReadFault::LinkCut:
        return "link cut";
    case TReadFault::Cancel:
        return "cancel here";
    }
    return "";
}

// While a read runs with a reply lost on the line: once the agent has
// answered all it got and the program asks nothing more for a while, the
// program can only be waiting for the lost reply, and the clock jumps past
// every time-out, so that a row costs that while and not the request's own
// time-out. Should the jump come while a reply is merely slow, the program
// meets one more lost reply, which the sweep's checks hold for as well.
class TQuietLineClock
{
public:
    explicit TQuietLineClock(const PhoneSim &sim)
    {
        clock_.RunFromHere();
        watch_ = std::thread([this, &sim] {
            std::unique_lock lock(mutex_);
            qsizetype seen = -1;
            int quietPasses = 0;
            for (;;) {
                if (wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; }))
                    return;
                const qsizetype now = sim.RequestCount();
                quietPasses = now == seen && sim.WaitForIdle(0) ? quietPasses + 1 : 0;
                seen = now;
                // A quarter of a second: far beyond the program's turn
                // between one reply and its next request.
                if (quietPasses == 5) {
                    clock_.Advance(T7650Phonebook::ContactIDsTimeout + 16000);
                    quietPasses = 0;
                }
            }
        });
    }
    ~TQuietLineClock()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        watch_.join();
    }
    TQuietLineClock(const TQuietLineClock &) = delete;
    TQuietLineClock &operator=(const TQuietLineClock &) = delete;

private:
    TestTickClock clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread watch_;
};

// One fault a suite, so that a parallel run spreads the sweep's rows over
// its processes.
class ContactsReadSweep : public SimSessionRig, public ::testing::WithParamInterface<TReadFault>
{
protected:
    void TearDown() override
    {
        SimSessionRig::TearDown();
        book.reset();
    }

    void OnLinkLost() override
    {
        if (book)
            book->DetachTransport();
    }

    // A simulator on the sweep's phone with a service that read it whole;
    // then the phone renames contact 11. After a row that kept the link,
    // the same simulator is given the phone afresh, to spare a new link.
    void Prepare(bool newLink)
    {
        if (newLink || !sim || sim->HungUp() || !link || !link->Active) {
            TearDown();
            sim.reset();
            link.reset();
            ASSERT_NO_FATAL_FAILURE(StartSession(SweepPhone()));
        } else {
            sim->SetPhone(SweepPhone());
        }
        book = std::make_unique<T7650Phonebook>();
        book->SetOwner(nullptr, &sys);
        sys.GetModelNumberByUID();
        book->AttachTransport(link.get(), qint32(sys.ModelNumber));
        SettleSession();
        ASSERT_EQ(book->ReadFromPhone(0, false), 0);
        sim->WithPhone([](PhoneDescription &p) { RenameOnPhone(p); });
        ASSERT_TRUE(sim->WaitForIdle(3000));
        sim->ClearRequests();
    }

    void Reconnect()
    {
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        book->AttachTransport(link.get(), qint32(sys.ModelNumber));
        SettleSession();
    }

    TSymbianPhonebookEntry *Entry(qint32 id) const
    {
        const int index = book->IndexOfID(id);
        return index >= 0 ? book->GetEntry(index) : nullptr;
    }

    // Every request of the read (fast or not) met by the fault in turn;
    // prints the table.
    void Sweep(bool smart, TReadFault fault);

    std::unique_ptr<T7650Phonebook> book;
};


void ContactsReadSweep::Sweep(bool smart, const TReadFault fault)
{
    int rows = 0;
    int failedRows = 0;
    {
        // The requests of the read, and how many went out before each
        // contact's progress call (where the user may cancel).
        ASSERT_NO_FATAL_FAILURE(Prepare(true));
        QList<qsizetype> progressAt;
        TPBCallbacks watch;
        watch.OnProgress = [&](IPhone *, int, int, qint32, qint32, qint32, bool &) {
            progressAt.append(sim->RequestCount());
        };
        ASSERT_EQ(book->ReadFromPhone(0, smart, watch), 0);
        const QList<TAgentRequest> order = RequestKeys();

        std::printf("contacts read sweep, fast reading %s, %s: %lld requests; request -> read result and "
                    "contacts 11 12 13 after it (o old copy, n new whole copy, m marked, - none)\n",
                    smart ? "on" : "off", FaultName(fault), static_cast<long long>(order.size()));
        for (int n = 0; n < order.size(); ++n) {
            const TAgentRequest request = order.at(n);
            const int occurrence = int(order.mid(0, n + 1).count(request));
            QString line = QStringLiteral("  %1 %2/%3").arg(n, 3).arg(request.Group).arg(request.Command, -2);
            {
                // The user can cancel only where a contact begins: one row
                // for each such place.
                int cancelAt = -1;
                if (fault == TReadFault::Cancel) {
                    cancelAt = int(progressAt.indexOf(n));
                    if (cancelAt < 0)
                        continue;
                }
                SCOPED_TRACE(testing::Message() << "fast " << smart << ", request " << n << " (" << request.Group
                                                << "/" << request.Command << "), " << FaultName(fault));
                ++rows;
                const int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()
                                               ->total_part_count();
                ASSERT_NO_FATAL_FAILURE(Prepare(fault == TReadFault::LinkCut));
                const TPhoneStore before = StoreOf(sim->Phone());
                QHash<qint32, std::pair<const TSymbianPhonebookEntry *, QByteArray>> cached;
                for (int i = 0; i < book->Count(); ++i)
                    cached.insert(book->GetEntry(i)->ID(), {book->GetEntry(i), book->GetEntry(i)->SaveToString()});

                TPBCallbacks callbacks;
                std::unique_ptr<TQuietLineClock> clock;
                switch (fault) {
                case TReadFault::Refused:
                    sim->RefuseRequest(request, RefusalOf(request), occurrence);
                    break;
                case TReadFault::ReplyLost:
                    clock = std::make_unique<TQuietLineClock>(*sim);
                    sim->LoseReplyAt(request, occurrence);
                    break;
                case TReadFault::LinkCut:
                    sim->HangUpAfter(n);
                    break;
                case TReadFault::Cancel:
                    callbacks.OnProgress = [cancelAt](IPhone *, int, int, qint32, qint32 index, qint32,
                                                      bool &cancel) { cancel = index == cancelAt + 1; };
                    break;
                }
                const qint32 read = book->ReadFromPhone(0, smart, callbacks);
                clock.reset();
                EXPECT_FALSE(book->Transport() && book->Transport()->Busy);
                if (fault == TReadFault::LinkCut) {
                    ASSERT_NO_FATAL_FAILURE(Reconnect());
                } else {
                    sim->RefuseRequest(request, QByteArray(), 0);
                    sim->LoseReplyAt(request, 0);
                    ASSERT_TRUE(sim->WaitForIdle(3000));
                }

                // (b) Each phone contact once, as its old copy, the new one
                // whole or marked; none the computer's own, none changed.
                const PhoneDescription phone = sim->Phone();
                EXPECT_EQ(book->Count(), phone.contacts.entries.size());
                QString states;
                int marked = 0;
                for (const SimContact &contact : phone.contacts.entries) {
                    const TSymbianPhonebookEntry *entry = Entry(qint32(contact.id));
                    SCOPED_TRACE(contact.id);
                    if (!entry) {
                        ADD_FAILURE() << "the phone's contact is not held";
                        states += QLatin1Char('-');
                        continue;
                    }
                    const auto was = cached.constFind(entry->ID());
                    const bool old = was != cached.cend() && was->first == entry && was->second == entry->SaveToString();
                    const bool whole = WholeAsOnPhone(entry, phone);
                    const bool part = entry->ReadInPart();
                    marked += part ? 1 : 0;
                    EXPECT_TRUE(old || whole || part) << "a copy neither old, nor whole, nor marked";
                    EXPECT_FALSE(entry->Changed) << "a read marks no contact changed";
                    states += QLatin1Char(old ? 'o' : part ? 'm' : 'n');
                    // A contact the line cut off is not kept in part.
                    if (fault == TReadFault::LinkCut) {
                        EXPECT_FALSE(part && !(was != cached.cend() && was->first == entry));
                    }
                    // (c) A read told whole leaves no old copy of a contact
                    // the phone changed.
                    if (read == 0 && contact.id == 11) {
                        EXPECT_TRUE(whole || part) << "a read told whole kept the old copy";
                    }
                }
                for (int i = 0; i < book->Count(); ++i) {
                    EXPECT_EQ(book->GetEntry(i)->PhoneStorage(), 0) << "a copy of the computer's own";
                    EXPECT_GE(book->GetEntry(i)->ID(), 1) << "a copy of the computer's own";
                }
                // (c) The read counts what it did not read whole.
                EXPECT_EQ(book->ContactsReadInPart, marked);

                // (a) One edit, a changed-only write: the phone's store
                // changes by that edit alone, and only that contact is written.
                TSymbianPhonebookEntry *petr = Entry(12);
                QString label;
                for (const char *candidate : {"Firma", "Mobil", "Vorname"}) {
                    if (petr && FieldLabelled(petr, QLatin1String(candidate))) {
                        label = QLatin1String(candidate);
                        break;
                    }
                }
                ASSERT_FALSE(label.isEmpty());
                ASSERT_NO_FATAL_FAILURE(Edit(petr, label, kSweepCompany));
                sim->ClearRequests();
                EXPECT_EQ(book->WriteToPhone(true, 0, false), 1);
                EXPECT_EQ(StoreOf(sim->Phone()), WithText(before, 12, label, kSweepCompany));
                EXPECT_EQ(RequestsOf(OpenContactForEdit).size(), 1);
                EXPECT_TRUE(RequestsOf(CreateContact).isEmpty());
                EXPECT_TRUE(RequestsOf(ClearSpeedDial).isEmpty());

                const int failuresAfter = ::testing::UnitTest::GetInstance()->current_test_info()->result()
                                              ->total_part_count();
                const bool failed = failuresAfter != failuresBefore;
                failedRows += failed ? 1 : 0;
                line += QStringLiteral(" | %1: %2 %3%4")
                            .arg(QLatin1String(FaultName(fault)))
                            .arg(read)
                            .arg(states)
                            .arg(failed ? QStringLiteral(" FAIL") : QString());
            }
            std::printf("%s\n", qPrintable(line));
        }
    }
    std::printf("contacts read sweep, fast reading %s, %s: %d rows, %d failed\n", smart ? "on" : "off",
                FaultName(fault), rows, failedRows);
}

TEST_P(ContactsReadSweep, AtEveryRequestOfAFullReadChangesNothingTheUserDidNot)
{
    Sweep(false, GetParam());
}

TEST_P(ContactsReadSweep, AtEveryRequestOfAFastReadChangesNothingTheUserDidNot)
{
    Sweep(true, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Refused, ContactsReadSweep, ::testing::Values(TReadFault::Refused));
INSTANTIATE_TEST_SUITE_P(ReplyLost, ContactsReadSweep, ::testing::Values(TReadFault::ReplyLost));
INSTANTIATE_TEST_SUITE_P(LinkCut, ContactsReadSweep, ::testing::Values(TReadFault::LinkCut));
INSTANTIATE_TEST_SUITE_P(Cancel, ContactsReadSweep, ::testing::Values(TReadFault::Cancel));

} // namespace
