// Every request of a contacts read, met in turn by a refusal, a reply lost on
// the line, a cut link or the user's cancel, with "Fast phonebook reading"
// off and on, against the simulated agent: afterwards each cached contact is
// its old copy, the phone's new copy whole, or marked as not read whole; no
// copy of a phone contact is left as the computer's own; the read's result
// tells whether it was whole; and one edit with a changed-only write changes
// the phone's store by that edit alone.
//
// Then what a single fault cannot show: the user's edits made in an earlier
// session, before the read, and a phone changed between two sessions (a
// contact changed or deleted there, every contact numbered anew), with a
// full read, a fast read or no read before a changed-only write; an edit
// the user undid; an id the phone gave another contact. Each row
// holds the copies of both sides to the one rule between them: the phone's
// store read back and the computer's copy after the read and after the write.

#include "ContactsPhoneStore.h"
#include "n7650pbkReadRig.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/transport/BasicReader.h"
#include "support/TestTickClock.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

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

// One fault over every `Parts`th request of the read, from the `Part`th on:
// the parts of a long sweep run as suites of their own.
struct TSweepPart
{
    TReadFault Fault;
    int Part = 0;
    int Parts = 1;
};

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

// One fault a suite, a suite for each kind of read (below) and for each
// part of the long full read's rows, so that a parallel run spreads the
// sweep's rows over its processes.
class ContactsReadSweep : public SimSessionRig, public ::testing::WithParamInterface<TSweepPart>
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

    // Every request of the read (fast or not) of the part met by its fault
    // in turn; prints the table.
    void Sweep(bool smart, const TSweepPart &part);

    std::unique_ptr<T7650Phonebook> book;
};


void ContactsReadSweep::Sweep(bool smart, const TSweepPart &part)
{
    const TReadFault fault = part.Fault;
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
        for (int n = part.Part; n < order.size(); n += part.Parts) {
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

class ContactsFullReadSweep : public ContactsReadSweep
{
};

class ContactsFastReadSweep : public ContactsReadSweep
{
};

TEST_P(ContactsFullReadSweep, AtEveryRequestOfAFullReadChangesNothingTheUserDidNot)
{
    Sweep(false, GetParam());
}

TEST_P(ContactsFastReadSweep, AtEveryRequestOfAFastReadChangesNothingTheUserDidNot)
{
    Sweep(true, GetParam());
}

// The full read has about twice the fast read's requests: its rows run in
// two parts (a cancel has a row only where a contact begins: one part).
INSTANTIATE_TEST_SUITE_P(Refused, ContactsFullReadSweep, ::testing::Values(TSweepPart{TReadFault::Refused, 0, 2}));
INSTANTIATE_TEST_SUITE_P(RefusedRest, ContactsFullReadSweep, ::testing::Values(TSweepPart{TReadFault::Refused, 1, 2}));
INSTANTIATE_TEST_SUITE_P(ReplyLost, ContactsFullReadSweep, ::testing::Values(TSweepPart{TReadFault::ReplyLost, 0, 2}));
INSTANTIATE_TEST_SUITE_P(ReplyLostRest, ContactsFullReadSweep,
                         ::testing::Values(TSweepPart{TReadFault::ReplyLost, 1, 2}));
INSTANTIATE_TEST_SUITE_P(LinkCut, ContactsFullReadSweep, ::testing::Values(TSweepPart{TReadFault::LinkCut, 0, 2}));
INSTANTIATE_TEST_SUITE_P(LinkCutRest, ContactsFullReadSweep, ::testing::Values(TSweepPart{TReadFault::LinkCut, 1, 2}));
INSTANTIATE_TEST_SUITE_P(Cancel, ContactsFullReadSweep, ::testing::Values(TSweepPart{TReadFault::Cancel}));
INSTANTIATE_TEST_SUITE_P(Refused, ContactsFastReadSweep, ::testing::Values(TSweepPart{TReadFault::Refused}));
INSTANTIATE_TEST_SUITE_P(ReplyLost, ContactsFastReadSweep, ::testing::Values(TSweepPart{TReadFault::ReplyLost}));
INSTANTIATE_TEST_SUITE_P(LinkCut, ContactsFastReadSweep, ::testing::Values(TSweepPart{TReadFault::LinkCut}));
INSTANTIATE_TEST_SUITE_P(Cancel, ContactsFastReadSweep, ::testing::Values(TSweepPart{TReadFault::Cancel}));


// ---- the user's edits and the phone's changes between two sessions ----

// The contacts phone without the deleted 14.
PhoneDescription CopiesPhone()
{
    PhoneDescription phone = ContactsPhone();
    phone.contacts.entries.removeIf([](const SimContact &c) { return c.id == 14; });
    return phone;
}

// The field type of a first name.
constexpr quint32 kCopiesFirstNameUid = 0x1000137c;

// Пётр's mobile number as the phone's own user changed it.
const QString kCopiesPhoneNumber = QStringLiteral("+74950000000");

enum class TCopiesUser { None, EditPetr, UndoneEditPetr, RemovePetr, NewContact };
enum class TCopiesPhone { None, ChangePetr, DeletePetr, DeleteHanako, Renumber, PetrsIdToZed };
enum class TCopiesRead { Full, Fast, None };

const char *CopiesReadName(TCopiesRead read)
{
    switch (read) {
    case TCopiesRead::Full:
        return "full read";
    case TCopiesRead::Fast:
        return "fast read";
    case TCopiesRead::None:
        return "no read";
    }
    return "";
}

void ChangeBetweenSessions(PhoneDescription &phone, TCopiesPhone change)
{
    switch (change) {
    case TCopiesPhone::None:
        return;
    case TCopiesPhone::ChangePetr:
        for (SimContact &contact : phone.contacts.entries) {
            if (contact.id != 12)
                continue;
            contact.modified = contact.modified.addDays(30);
            for (SimContactField &field : contact.fields)
                if (field.label == QLatin1String("Mobil"))
                    field.value = U(kCopiesPhoneNumber);
        }
        phone.contacts.speedDials.removeIf([](const SimSpeedDial &d) { return d.contact == 12; });
        return;
    case TCopiesPhone::DeletePetr:
    case TCopiesPhone::DeleteHanako: {
        const quint32 id = change == TCopiesPhone::DeletePetr ? 12 : 13;
        phone.contacts.entries.removeIf([id](const SimContact &c) { return c.id == id; });
        phone.contacts.speedDials.removeIf([id](const SimSpeedDial &d) { return d.contact == id; });
        return;
    }
    case TCopiesPhone::PetrsIdToZed:
        // Пётр deleted on the phone and his id given to a new contact, Zed,
        // with a number of his own (as another program that numbers the
        // contacts anew may do): the same id, another contact.
        for (SimContact &contact : phone.contacts.entries) {
            if (contact.id != 12)
                continue;
            contact.modified = contact.modified.addDays(40);
            contact.uid = contact.uid.section(QLatin1Char('-'), 0, 0) + QStringLiteral("-112");
            for (SimContactField &field : contact.fields) {
                if (field.uids.contains(kCopiesFirstNameUid))
                    field.value = U(QStringLiteral("Zed"));
                if (field.label == QLatin1String("Mobil"))
                    field.value = U(kCopiesPhoneNumber);
            }
        }
        phone.contacts.speedDials.removeIf([](const SimSpeedDial &d) { return d.contact == 12; });
        return;
    case TCopiesPhone::Renumber:
        // As after the phone's contacts were put back from a backup: the
        // same contacts and times under ids the computer never saw.
        for (SimContact &contact : phone.contacts.entries) {
            contact.id += 100;
            contact.uid = contact.uid.section(QLatin1Char('-'), 0, 0) + QLatin1Char('-') +
                          QString::number(contact.id);
        }
        for (SimSpeedDial &dial : phone.contacts.speedDials)
            dial.contact += 100;
        return;
    }
}

// A letter for each person: Anna, Пётр, 花子, the user's new Nina and the
// phone's new Zed.
QChar CopiesPerson(const QString &firstName)
{
    if (firstName == QLatin1String("Zed"))
        return QLatin1Char('Z');
    if (firstName == QLatin1String("Anna"))
        return QLatin1Char('A');
    if (firstName == QStringLiteral("Пётр"))
        return QLatin1Char('P');
    if (firstName == QStringLiteral("山田 花子"))
        return QLatin1Char('H');
    if (firstName == QLatin1String("Nina"))
        return QLatin1Char('N');
    return QLatin1Char('?');
}

// The computer's copies: per copy its person, its storage, "n" for a new
// one the phone never had (no phone id) and "*" for the user's change mark;
// sorted, blank-separated.
// The card of Пётр's in the user's desktop contacts.
const QString kPetrsCard = QStringLiteral("card-of-petr");

QString ComputerCopies(const T7650Phonebook &book)
{
    QStringList copies;
    for (int i = 0; i < book.Count(); ++i) {
        const TSymbianPhonebookEntry *entry = book.GetEntry(i);
        QString copy = QString(CopiesPerson(entry->GetFirstName())) + QString::number(entry->PhoneStorage());
        if (entry->ID() < 1)
            copy += QLatin1Char('n');
        if (entry->Changed)
            copy += QLatin1Char('*');
        copies.append(copy);
    }
    copies.sort();
    return copies.join(QLatin1Char(' '));
}

// The people of the computer's copies bound to Пётр's desktop card.
QString PeopleOfPetrsCard(const T7650Phonebook &book)
{
    QString people;
    for (int i = 0; i < book.Count(); ++i) {
        if (book.GetEntry(i)->Desktop.Uid == kPetrsCard)
            people += CopiesPerson(book.GetEntry(i)->GetFirstName());
    }
    return people;
}

// The person of a phone's contact.
QChar PhonePerson(const SimContact &contact)
{
    // A field the program added carries the phone's label for its kind as
    // none: the first name is found by its field type.
    for (const SimContactField &field : contact.fields) {
        if (field.uids.contains(kCopiesFirstNameUid))
            return CopiesPerson(UCS2ToWideStr(field.value));
    }
    return CopiesPerson(QString());
}

// The phone's contacts: per contact its person, "*" when it holds the
// user's company and "~" when it holds the number the phone's user gave;
// sorted, blank-separated.
QString PhoneCopies(const PhoneDescription &phone)
{
    QStringList copies;
    for (const SimContact &contact : phone.contacts.entries) {
        bool edited = false;
        bool phoneNumber = false;
        for (const SimContactField &field : contact.fields) {
            edited = edited || field.value == U(kSweepCompany);
            phoneNumber = phoneNumber || field.value == U(kCopiesPhoneNumber);
        }
        QString copy(PhonePerson(contact));
        if (edited)
            copy += QLatin1Char('*');
        if (phoneNumber)
            copy += QLatin1Char('~');
        copies.append(copy);
    }
    copies.sort();
    return copies.join(QLatin1Char(' '));
}

struct TCopiesRow
{
    const char *What;
    TCopiesUser User;
    TCopiesPhone Phone;
    // The user's answer when a write asks to make contacts again.
    bool MakeAgain;
    // The computer's copies after the read (full or fast).
    const char *AfterRead;
    // The phone's contacts and the computer's copies after the changed-only
    // write that follows the read; "" where no row runs.
    const char *PhoneAfterReadWrite;
    const char *ComputerAfterReadWrite;
    // The same for a changed-only write with no read in its session.
    const char *PhoneAfterWrite;
    const char *ComputerAfterWrite;
    // How many contacts the read tells as kept beside the phone's copy or
    // on the computer only, and the write with no read before it as not
    // made again or kept beside.
    int ToldByRead;
    int ToldByWrite;
};

const TCopiesRow kCopiesRows[] = {
    {"the user's edit, the phone unchanged", TCopiesUser::EditPetr, TCopiesPhone::None, false,
     "A0 H0 P0*", "A H P*", "A0 H0 P0", "A H P*", "A0 H0 P0", 0, 0},
    {"changed on both sides", TCopiesUser::EditPetr, TCopiesPhone::ChangePetr, false,
     "A0 H0 P0 P1n*", "A H P~", "A0 H0 P0 P1n*", "A H P~", "A0 H0 P0 P1n*", 1, 1},
    {"the user's edit undone, changed on the phone", TCopiesUser::UndoneEditPetr, TCopiesPhone::ChangePetr, false,
     "A0 H0 P0", "A H P~", "A0 H0 P0", "A H P~", "A0 H0 P0*", 0, 0},
    {"the user's edit, the id given to another on the phone", TCopiesUser::EditPetr, TCopiesPhone::PetrsIdToZed,
     false, "A0 H0 P1n* Z0", "A H Z~", "A0 H0 P1n* Z0", "A H Z~", "A0 H0 P1n* Z0", 1, 1},
    {"the user's edit, the id given to another on the phone, made again", TCopiesUser::EditPetr,
     TCopiesPhone::PetrsIdToZed, true, "A0 H0 P1n* Z0", "A H Z~", "A0 H0 P1n* Z0", "A H P* Z~", "A0 H0 P0 Z0", 1,
     0},
    {"the id given to another on the phone", TCopiesUser::None, TCopiesPhone::PetrsIdToZed, false, "A0 H0 Z0",
     "A H Z~", "A0 H0 Z0", "A H Z~", "A0 H0 P0", 0, 0},
    {"taken out by the user, the id given to another on the phone", TCopiesUser::RemovePetr,
     TCopiesPhone::PetrsIdToZed, false, "A0 H0 Z0", "A H Z~", "A0 H0 Z0", "A H Z~", "A0 H0", 0, 0},
    {"taken out by the user, the phone unchanged", TCopiesUser::RemovePetr, TCopiesPhone::None, false, "A0 H0",
     "A H P", "A0 H0", "A H P", "A0 H0", 0, 0},
    {"the user's edit, deleted on the phone", TCopiesUser::EditPetr, TCopiesPhone::DeletePetr, false,
     "A0 H0 P1n*", "A H", "A0 H0 P1n*", "A H", "A0 H0 P0*", 1, 1},
    {"the user's edit, deleted on the phone, made again", TCopiesUser::EditPetr, TCopiesPhone::DeletePetr, true,
     "A0 H0 P1n*", "A H", "A0 H0 P1n*", "A H P*", "A0 H0 P0", 1, 0},
    {"deleted on the phone", TCopiesUser::None, TCopiesPhone::DeleteHanako, false,
     "A0 P0", "A P", "A0 P0", "A P", "A0 H0 P0", 0, 0},
    {"changed on the phone", TCopiesUser::None, TCopiesPhone::ChangePetr, false,
     "A0 H0 P0", "A H P~", "A0 H0 P0", "A H P~", "A0 H0 P0", 0, 0},
    {"numbered anew on the phone", TCopiesUser::None, TCopiesPhone::Renumber, false,
     "A0 H0 P0", "A H P", "A0 H0 P0", "A H P", "A0 H0 P0", 0, 0},
    {"the user's edit, numbered anew on the phone", TCopiesUser::EditPetr, TCopiesPhone::Renumber, false,
     "A0 H0 P0*", "A H P*", "A0 H0 P0", "A H P", "A0 H0 P0*", 0, 1},
    {"a new contact of the user's", TCopiesUser::NewContact, TCopiesPhone::None, false,
     "A0 H0 N0n* P0", "A H N P", "A0 H0 N0 P0", "A H N P", "A0 H0 N0 P0", 0, 0},
};

class ContactsCopiesSweep : public SimSessionRig, public ::testing::WithParamInterface<TCopiesRead>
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

    // A service as the phone session makes one, on the link of the running
    // simulator.
    std::unique_ptr<T7650Phonebook> NewBook()
    {
        auto made = std::make_unique<T7650Phonebook>();
        made->SetOwner(nullptr, &sys);
        sys.GetModelNumberByUID();
        made->AttachTransport(link.get(), qint32(sys.ModelNumber));
        made->WritePauses = {0, 0, 180000};
        return made;
    }

    // The first session: the phone read whole, the user's edits, the cache
    // saved; then the phone's changes; then a new session on that cache.
    void TwoSessions(const TCopiesRow &row, const QString &folder)
    {
        if (!sim || sim->HungUp() || !link || !link->Active) {
            book.reset();
            ASSERT_NO_FATAL_FAILURE(StartSession(CopiesPhone()));
        } else {
            sim->SetPhone(CopiesPhone());
        }
        book = NewBook();
        SettleSession();
        ASSERT_EQ(book->ReadFromPhone(0, false), 0);
        ASSERT_EQ(ComputerCopies(*book), QStringLiteral("A0 H0 P0"));
        TSymbianPhonebookEntry *petr = book->GetEntry(book->IndexOfID(12));
        // Bound to his card in the user's desktop contacts: an export finds
        // the card by it, so it must never pass to another contact.
        petr->Desktop.Uid = kPetrsCard;
        if (row.User == TCopiesUser::EditPetr) {
            ASSERT_NO_FATAL_FAILURE(Edit(petr, QStringLiteral("Firma"), kSweepCompany));
        } else if (row.User == TCopiesUser::UndoneEditPetr) {
            const TSymbianPhoneNumber *company = FieldLabelled(petr, QStringLiteral("Firma"));
            ASSERT_NE(company, nullptr);
            const QString was = company->ValueText();
            ASSERT_NO_FATAL_FAILURE(Edit(petr, QStringLiteral("Firma"), kSweepCompany));
            ASSERT_NO_FATAL_FAILURE(Edit(petr, QStringLiteral("Firma"), was));
        } else if (row.User == TCopiesUser::RemovePetr) {
            book->RemoveEntry(petr);
        } else if (row.User == TCopiesUser::NewContact) {
            auto nina = std::make_unique<TSymbianPhonebookEntry>();
            nina->SetFirstName(QStringLiteral("Nina"));
            nina->SetLastName(QStringLiteral("Neu"));
            book->AddEntry(std::move(nina), false);
        }
        QString why;
        ASSERT_TRUE(book->SaveToDisk(folder, true, &why)) << why.toStdString();

        sim->WithPhone([&row](PhoneDescription &p) { ChangeBetweenSessions(p, row.Phone); });
        book = NewBook();
        book->LoadFromDisk(folder);
        ASSERT_TRUE(sim->WaitForIdle(3000));
        sim->ClearRequests();
    }

    std::unique_ptr<T7650Phonebook> book;
};

TEST_P(ContactsCopiesSweep, EachSideKeepsWhatTheRuleBetweenCopiesGivesIt)
{
    const TCopiesRead mode = GetParam();
    for (const TCopiesRow &row : kCopiesRows) {
        const bool read = mode != TCopiesRead::None;
        if (!read && !*row.PhoneAfterWrite)
            continue;
        SCOPED_TRACE(testing::Message() << CopiesReadName(mode) << ": " << row.What);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_NO_FATAL_FAILURE(TwoSessions(row, folder.path()));

        if (read) {
            ASSERT_EQ(book->ReadFromPhone(0, mode == TCopiesRead::Fast), 0);
            EXPECT_EQ(ComputerCopies(*book), QLatin1String(row.AfterRead)) << "after the read";
            EXPECT_EQ(KeptBesideByRead(*book).size(), row.ToldByRead);
            const QString boundToCard = PeopleOfPetrsCard(*book);
            EXPECT_TRUE(boundToCard.isEmpty() || boundToCard == QLatin1String("P")) << "bound to Petr's card";
            // Every copy of the phone's holds an id the phone lists, once.
            const PhoneDescription phone = sim->Phone();
            QSet<qint32> bound;
            for (int i = 0; i < book->Count(); ++i) {
                const TSymbianPhonebookEntry *entry = book->GetEntry(i);
                if (entry->ID() < 1)
                    continue;
                EXPECT_NE(phone.contacts.Find(quint32(entry->ID())), nullptr) << entry->ID();
                EXPECT_FALSE(bound.contains(entry->ID())) << entry->ID();
                bound.insert(entry->ID());
            }
            // The cache keeps what the read settled through a restart and
            // the save after it.
            QString why;
            ASSERT_TRUE(book->SaveToDisk(folder.path(), true, &why)) << why.toStdString();
            for (int restart = 0; restart < 2; ++restart) {
                book = NewBook();
                book->LoadFromDisk(folder.path());
                ASSERT_TRUE(book->SaveToDisk(folder.path(), true, &why)) << why.toStdString();
            }
            EXPECT_EQ(ComputerCopies(*book), QLatin1String(row.AfterRead)) << "after a restart";
            EXPECT_EQ(PeopleOfPetrsCard(*book), boundToCard) << "bound to Petr's card after a restart";
        }

        book->OnMakeAgain = [&row](const QStringList &) { return row.MakeAgain; };
        const TPhoneStore before = StoreOf(sim->Phone());
        EXPECT_GE(book->WriteToPhone(true, 0, false), 0);
        const PhoneDescription phone = sim->Phone();
        EXPECT_EQ(PhoneCopies(phone), QLatin1String(read ? row.PhoneAfterReadWrite : row.PhoneAfterWrite))
            << "the phone after the write";
        EXPECT_EQ(ComputerCopies(*book), QLatin1String(read ? row.ComputerAfterReadWrite : row.ComputerAfterWrite))
            << "the computer after the write";
        if (!read) {
            EXPECT_EQ(book->ContactsWriteReport.Count(TCopyDone::NotMadeAgain) + KeptBesideByWrite(*book).size(),
                      row.ToldByWrite);
        }
        // The contacts the phone held before the write changed by the
        // user's edit alone.
        TPhoneStore expected = before;
        for (const SimContact &contact : phone.contacts.entries) {
            if (contact.id == 12 + (row.Phone == TCopiesPhone::Renumber ? 100 : 0) &&
                PhonePerson(contact) == QLatin1Char('P') && PhoneCopies(phone).contains(QLatin1String("P*")))
                expected = WithText(expected, qint32(contact.id), QStringLiteral("Firma"), kSweepCompany);
        }
        TPhoneStore after = StoreOf(phone);
        for (auto it = after.begin(); it != after.end();) {
            if (!before.contains(it.key()))
                it = after.erase(it);
            else
                ++it;
        }
        EXPECT_EQ(after, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(FullRead, ContactsCopiesSweep, ::testing::Values(TCopiesRead::Full));
INSTANTIATE_TEST_SUITE_P(FastRead, ContactsCopiesSweep, ::testing::Values(TCopiesRead::Fast));
INSTANTIATE_TEST_SUITE_P(NoRead, ContactsCopiesSweep, ::testing::Values(TCopiesRead::None));

} // namespace
