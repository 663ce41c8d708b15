// New contacts written to the simulated phone while every request of the
// write in turn is refused, cut with the line (the phone did the request or
// not) or meets the program's kill; then the program starts again from its
// cache folder and writes again. Afterwards each new contact is once on
// the phone and once on the computer, bound to each other, and the phone
// keeps no empty contact.
//
// A kill is the cache folder as it stood when the request went out (the
// simulator takes it as the request arrives, before the agent acts on it)
// and nothing of the running program's memory: no save after the write.

#include "n7650pbkReadRig.h"

#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/BasicReader.h"
#include "support/BytesByHand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>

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
enum class TThen { SameRun, Restart, Kill };

const char *ThenName(TThen then)
{
    switch (then) {
    case TThen::SameRun:
        return "the same run";
    case TThen::Restart:
        return "a restart";
    case TThen::Kill:
        return "a kill";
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

    // The program ends (killed: nothing more reaches its folder) and starts
    // again on a new line.
    void Restart(bool killed)
    {
        if (!killed && book) {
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

    // Each new contact once on the phone and once here, bound; no empty
    // contact on the phone.
    void ExpectEachOnceOnBothSides()
    {
        const auto [counts, empties] = sim->WithPhone([](PhoneDescription &p) {
            QHash<QString, int> named;
            int blank = 0;
            for (const SimContact &c : p.contacts.entries) {
                bool any = false;
                for (const SimContactField &field : c.fields) {
                    const QString value = UCS2ToWideStr(field.value);
                    any = any || (!field.value.isEmpty() && field.kind == SimValueText && !value.trimmed().isEmpty());
                    if (field.kind == SimValueText)
                        named[value] += 1;
                }
                blank += any ? 0 : 1;
            }
            return std::pair{named, blank};
        });
        EXPECT_EQ(empties, 0);
        for (const QString &first : kFirstNames) {
            SCOPED_TRACE(first.toStdString());
            EXPECT_EQ(counts.value(first), 1);
            int here = 0;
            for (int i = 0; i < book->Count(); ++i) {
                const TSymbianPhonebookEntry *entry = book->GetEntry(i);
                if (entry->GetFirstName() != first)
                    continue;
                ++here;
                EXPECT_GE(entry->ID(), 1);
                EXPECT_EQ(entry->PhoneStorage(), 0);
                EXPECT_FALSE(entry->Changed);
                EXPECT_EQ(entry->Groups.IndexOf(kGroup) >= 0, true);
            }
            EXPECT_EQ(here, 1);
        }
        EXPECT_TRUE(book->ContactsKeptBeside.isEmpty()) << book->ContactsKeptBeside.join(u',').toStdString();
        EXPECT_TRUE(book->ContactsNotMadeAgain.isEmpty());
        // Read afresh, the phone gives the same: nothing the computer lacks.
        const int held = book->Count();
        ASSERT_EQ(book->ReadFromPhone(0, false), 0);
        EXPECT_EQ(book->Count(), held);
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<T7650Phonebook> book;
};

// The sweep runs as one suite a fault.
TEST_P(ContactCreatesInDoubt, EveryNewContactEndsOnceOnEachSideWhereverItsWriteWasCut)
{
    const TFault fault = GetParam();
    // A kill comes between a request and its answer: the phone did the
    // request or not.
    QList<TThen> thens{TThen::SameRun, TThen::Restart};
    if (fault == TFault::CutUndone || fault == TFault::CutDone)
        thens.append(TThen::Kill);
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
            // What the folder's record held as the request went out.
            std::mutex kept;
            std::optional<QByteArray> recordThen;
            int met = 0;
            const QString createsFile = CreatesFile();
            sim->OnEveryRequest([&](const SimFrame &f) {
                if (f.Request() != step.Request || ++met != step.Occurrence)
                    return;
                QFile file(createsFile);
                const std::lock_guard lock(kept);
                recordThen = file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
            });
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
            sim->OnEveryRequest({});
            switch (then) {
            case TThen::SameRun:
                if (!book->Transport()) {
                    ASSERT_NO_FATAL_FAILURE(ReopenSession());
                    book->AttachTransport(link.get(), sys.ModelNumber);
                    SettleSession();
                }
                break;
            case TThen::Restart:
                ASSERT_NO_FATAL_FAILURE(Restart(false));
                break;
            case TThen::Kill: {
                const std::lock_guard lock(kept);
                QFile::remove(createsFile);
                if (recordThen) {
                    QFile file(createsFile);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write(*recordThen);
                }
                ASSERT_NO_FATAL_FAILURE(Restart(true));
                break;
            }
            }

            // The next write finishes the work, and says so.
            const qint32 written = book->WriteToPhone(true, 0, false);
            EXPECT_GE(written, 0);
            EXPECT_LE(written, kFirstNames.size());
            EXPECT_TRUE(book->SaveToDisk(folder->path(), true, nullptr));
            EXPECT_FALSE(QFile::exists(createsFile));
            ExpectEachOnceOnBothSides();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Refused, ContactCreatesInDoubt, ::testing::Values(TFault::Refused));
INSTANTIATE_TEST_SUITE_P(AnswerLost, ContactCreatesInDoubt, ::testing::Values(TFault::AnswerLost));
INSTANTIATE_TEST_SUITE_P(CutUndone, ContactCreatesInDoubt, ::testing::Values(TFault::CutUndone));
INSTANTIATE_TEST_SUITE_P(CutDone, ContactCreatesInDoubt, ::testing::Values(TFault::CutDone));

} // namespace
