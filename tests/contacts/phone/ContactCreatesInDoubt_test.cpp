// New contacts written to the simulated phone while every request of the
// write in turn is refused or cut with the line (the phone did the request
// or not); then, in the same run or after a restart from the cache folder,
// the program writes again, or reads first. A read holds each new contact
// once, bound to what the phone made of it, and brings in no empty contact
// of ours; after the write each new contact is once on the phone and once
// on the computer, bound to each other, and the phone keeps no empty
// contact. (The program killed at each request: ContactCreatesKilled.)

#include "ContactCreatesChecks.h"
#include "n7650pbkReadRig.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/BasicReader.h"
#include "support/BytesByHand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace AgentRequest;

const QString kLastName = QStringLiteral("Newman");
const QStringList kFirstNames = {QStringLiteral("Nina"), QStringLiteral("Nora")};
constexpr qint32 kGroup = 101;

enum class TFault { Refused, AnswerLost, CutUndone, CutDone };

const char *CreateFaultName(TFault fault)
{
    switch (fault) {
    case TFault::Refused:
        return "refused";
    case TFault::AnswerLost:
        return "done, its answer lost on a line that stays";
    case TFault::CutUndone:
        return "cut before the phone did it";
    case TFault::CutDone:
        return "done, its answer lost with the line";
    }
    return "";
}

// What follows the fault before the next write.
enum class TThen { SameRun, Restart, RestartAndRead };

const char *ThenName(TThen then)
{
    switch (then) {
    case TThen::SameRun:
        return "the same run";
    case TThen::Restart:
        return "a restart";
    case TThen::RestartAndRead:
        return "a restart and a read";
    }
    return "";
}

// The agent's refusal in each request's form: a create without an id, a
// commit for want of memory, any other KErrNotReady.
QByteArray WriteRefusalOf(TAgentRequest request)
{
    if (request == CreateContact)
        return H("00000000");
    if (request == CommitContact)
        return H("ffe6");
    return H("ffee");
}

struct TStep
{
    TAgentRequest Request;
    int Occurrence;
};

class ContactCreatesInDoubt : public SimSessionRig, public ::testing::WithParamInterface<TFault>
{
protected:
    void OnLinkLost() override
    {
        if (book)
            book->DetachTransport();
    }

    // The program started on its cache folder, on the phone's line.
    void StartProgram()
    {
        book = std::make_unique<T7650Phonebook>();
        book->SetOwner(nullptr, &sys);
        book->WritePauses.AfterContactMs = 0;
        book->WritePauses.AfterBatchMs = 0;
        book->Timeout = 300;
        book->LoadFromDisk(folder->path());
        sys.GetModelNumberByUID();
        book->AttachTransport(link.get(), sys.ModelNumber);
        SettleSession();
    }

    // A phone with its contacts read and saved, and the user's new
    // contacts in the cache, saved, not yet written.
    void Prepare()
    {
        TearDown();
        book.reset();
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        ASSERT_NO_FATAL_FAILURE(StartSession(ContactsPhone()));
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_EQ(book->ReadFromPhone(0, false), 0);
        for (const QString &first : kFirstNames) {
            TSymbianPhonebookEntry *held = book->AddEntry(std::make_unique<TSymbianPhonebookEntry>(), false);
            held->SetFirstName(first);
            held->SetLastName(kLastName);
            held->Groups.Add(kGroup);
            held->Changed = true;
        }
        ASSERT_TRUE(book->SaveToDisk(folder->path(), true, nullptr));
        sim->ClearRequests();
    }

    // The program ends and starts again on a new line.
    void Restart()
    {
        if (book) {
            EXPECT_TRUE(book->SaveToDisk(folder->path(), true, nullptr));
        }
        book.reset();
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        ASSERT_NO_FATAL_FAILURE(StartProgram());
    }

    QString CreatesFile() const
    {
        return QDir(folder->path()).filePath(QString::fromLatin1(ContactCreatesFileName));
    }

    // The requests a whole write of the new contacts sends for them: from
    // the first create to the last group membership.
    QList<TStep> ContactSteps()
    {
        Prepare();
        EXPECT_EQ(book->WriteToPhone(true, 0, false), kFirstNames.size());
        QList<TStep> steps;
        QHash<quint32, int> seen;
        bool inside = false;
        for (const SimFrame &f : sim->Requests()) {
            const TAgentRequest request = f.Request();
            inside = inside || request == CreateContact;
            if (!inside || request.Group != 3)
                continue;
            const quint32 key = quint32(request.Group) << 16 | request.Command;
            steps.append({request, ++seen[key]});
            if (request == AddContactToGroup && seen[key] == kFirstNames.size())
                break;
        }
        return steps;
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<T7650Phonebook> book;
};

// The sweep runs as one suite a fault.
TEST_P(ContactCreatesInDoubt, EveryNewContactEndsOnceOnEachSideWhereverItsWriteWasCut)
{
    const TFault fault = GetParam();
    const QList<TThen> thens{TThen::SameRun, TThen::Restart, TThen::RestartAndRead};
    const QList<TStep> steps = ContactSteps();
    ASSERT_GE(steps.size(), 10);
    for (const TStep &step : steps) {
        // The slower requests' own time-outs are long: their answers lost on
        // a line that stays are the cut's case for the write.
        if (fault == TFault::AnswerLost && (step.Request == CommitContact || step.Request == AddContactField))
            continue;
        for (const TThen then : thens) {
            SCOPED_TRACE(QStringLiteral("%1/%2 #%3, %4, then %5")
                             .arg(step.Request.Group)
                             .arg(step.Request.Command)
                             .arg(step.Occurrence)
                             .arg(QLatin1String(CreateFaultName(fault)), QLatin1String(ThenName(then)))
                             .toStdString());
            ASSERT_NO_FATAL_FAILURE(Prepare());
            const QString createsFile = CreatesFile();
            switch (fault) {
            case TFault::Refused:
                sim->RefuseRequest(step.Request, WriteRefusalOf(step.Request), step.Occurrence);
                break;
            case TFault::AnswerLost:
                sim->LoseReplyAt(step.Request, step.Occurrence);
                break;
            case TFault::CutUndone:
                sim->HangUpAt(step.Request, step.Occurrence);
                break;
            case TFault::CutDone:
                sim->DropReplyAt(step.Request, step.Occurrence);
                break;
            }
            book->WriteToPhone(true, 0, false);
            switch (then) {
            case TThen::SameRun:
                if (!book->Transport()) {
                    ASSERT_NO_FATAL_FAILURE(ReopenSession());
                    book->AttachTransport(link.get(), sys.ModelNumber);
                    SettleSession();
                }
                break;
            case TThen::Restart:
                ASSERT_NO_FATAL_FAILURE(Restart());
                break;
            case TThen::RestartAndRead:
                ASSERT_NO_FATAL_FAILURE(Restart());
                ASSERT_EQ(book->ReadFromPhone(0, false), 0);
                ExpectNewContactsSettledByRead(*book, *sim, kFirstNames);
                EXPECT_TRUE(book->SaveToDisk(folder->path(), true, nullptr));
                break;
            }

            // The next write finishes the work, and says so.
            const qint32 written = book->WriteToPhone(true, 0, false);
            EXPECT_GE(written, 0);
            EXPECT_LE(written, kFirstNames.size());
            EXPECT_TRUE(book->SaveToDisk(folder->path(), true, nullptr));
            EXPECT_FALSE(QFile::exists(createsFile));
            ExpectNewContactsOnceOnBothSides(*book, *sim, kFirstNames, kLastName, kGroup);
        }
    }
}

// The read keeps out only the empty contact our record names: an empty
// contact made on the phone beside it is the phone's, and comes in.
using ContactCreatesInDoubtRead = ContactCreatesInDoubt;

TEST_F(ContactCreatesInDoubtRead, OnlyTheEmptyContactOurCreateLeftIsKeptOutOfTheRead)
{
    ASSERT_NO_FATAL_FAILURE(Prepare());
    sim->HangUpAt(CommitContact, 1);
    book->WriteToPhone(true, 0, false);
    const auto empties = [this] {
        return sim->WithPhone([](PhoneDescription &p) {
            QList<qint32> ids;
            for (const SimContact &c : p.contacts.entries) {
                if (c.fields.isEmpty())
                    ids.append(qint32(c.id));
            }
            return ids;
        });
    };
    const QList<qint32> ours = empties();
    ASSERT_EQ(ours.size(), 1);
    const qint32 theirs = sim->WithPhone([](PhoneDescription &p) {
        SimContact contact;
        contact.id = p.contacts.NewId();
        contact.modified = QDateTime(QDate(2007, 6, 1), QTime(12, 0));
        contact.uid = QStringLiteral("made-on-the-phone");
        p.contacts.entries.append(contact);
        return qint32(contact.id);
    });

    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_EQ(book->ReadFromPhone(0, false), 0);
    EXPECT_LT(book->IndexOfID(ours.first()), 0);
    EXPECT_GE(book->IndexOfID(theirs), 0);
    for (const QString &first : kFirstNames) {
        const TSymbianPhonebookEntry *entry = OnlyContactNamed(*book, first);
        ASSERT_NE(entry, nullptr);
        EXPECT_LT(entry->ID(), 1);
    }

    // The write fills ours; the phone's own stays as it is.
    EXPECT_EQ(book->WriteToPhone(true, 0, false), kFirstNames.size());
    EXPECT_EQ(empties(), QList<qint32>{theirs});
    const TContactsOnPhone phone = ContactsOnPhone(*sim);
    QList<qint32> made;
    for (const QString &first : kFirstNames)
        made += phone.WithText.value(first);
    EXPECT_EQ(made.size(), kFirstNames.size());
    EXPECT_TRUE(made.contains(ours.first()));
}

INSTANTIATE_TEST_SUITE_P(Refused, ContactCreatesInDoubt, ::testing::Values(TFault::Refused));
INSTANTIATE_TEST_SUITE_P(AnswerLost, ContactCreatesInDoubt, ::testing::Values(TFault::AnswerLost));
INSTANTIATE_TEST_SUITE_P(CutUndone, ContactCreatesInDoubt, ::testing::Values(TFault::CutUndone));
INSTANTIATE_TEST_SUITE_P(CutDone, ContactCreatesInDoubt, ::testing::Values(TFault::CutDone));

} // namespace
