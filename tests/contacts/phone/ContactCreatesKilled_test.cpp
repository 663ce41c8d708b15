// The program killed while it writes new contacts and a changed one. The
// write runs in a child program (this test program again, one disabled
// test picked) on the simulated phone's line and the same cache folder; the
// phone kills it (SIGKILL) the moment a request of the write comes in,
// having carried it out or not, at every request in turn. A new program on
// that folder then connects, reads, and writes again, as the user does:
// after the read the book holds each contact once, bound to what the phone
// holds of it and no empty half-made contact; after the write each contact
// is once on each side, whole, and the user's values are on both.

#include "ContactCreatesChecks.h"
#include "n7650pbkReadRig.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/BasicReader.h"
#include "link/transport/ComReader.h"
#include "support/KilledChild.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace AgentRequest;

const char *const KilledFolderVariable = "ZANDREL_KILLED_CACHE";
const QString kKilledChildTest = QStringLiteral("ContactCreatesKilledChild.DISABLED_WritesTheContacts");

const QString kKilledLastName = QStringLiteral("Newman");
const QStringList kKilledFirstNames = {QStringLiteral("Nina"), QStringLiteral("Nora")};
constexpr qint32 kKilledGroup = 101;
// The phone's contact the user changed, and its new value.
const QString kKilledChangedName = QStringLiteral("Anna");
const QString kKilledMailLabel = QStringLiteral("E-Mail");
const QString kKilledNewMail = QStringLiteral("anna.example@new.example.org");

// The requests that change the phone: the phone may have done them when
// the kill came. Any other is asked again as it was.
bool KillMayBeCarriedOut(TAgentRequest request)
{
    return request == CreateContact || request == AddContactField || request == UpdateContactField ||
           request == DeleteContactField || request == CommitContact || request == AddContactToGroup ||
           request == RemoveContactFromGroup;
}

// The program as it starts on its cache folder with the phone on the line.
std::unique_ptr<T7650Phonebook> StartKilledProgram(T7650System &sys, TBasicReader *line, const QString &folder)
{
    auto book = std::make_unique<T7650Phonebook>();
    book->SetOwner(nullptr, &sys);
    book->WritePauses.AfterContactMs = 0;
    book->WritePauses.AfterBatchMs = 0;
    book->LoadFromDisk(folder);
    sys.GetModelNumberByUID();
    book->AttachTransport(line, sys.ModelNumber);
    return book;
}

struct TKillStep
{
    TAgentRequest Request;
    int Occurrence;
    bool CarriedOut;
};

class ContactCreatesKilled : public SimSessionRig
{
protected:
    void OnLinkLost() override
    {
        if (book)
            book->DetachTransport();
    }

    // A phone with its contacts read and saved, and the user's new contacts
    // and one change in the cache, saved, not yet written; the program gone.
    void Prepare()
    {
        TearDown();
        book.reset();
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        ASSERT_NO_FATAL_FAILURE(StartSession(ContactsPhone()));
        book = StartKilledProgram(sys, link.get(), folder->path());
        SettleSession();
        ASSERT_EQ(book->ReadFromPhone(0, false), 0);
        for (const QString &first : kKilledFirstNames) {
            TSymbianPhonebookEntry *held = book->AddEntry(std::make_unique<TSymbianPhonebookEntry>(), false);
            held->SetFirstName(first);
            held->SetLastName(kKilledLastName);
            held->Groups.Add(kKilledGroup);
            held->Changed = true;
        }
        TSymbianPhonebookEntry *changed = OnlyContactNamed(*book, kKilledChangedName);
        ASSERT_NE(changed, nullptr);
        TSymbianPhoneNumber *mail = FieldLabelled(changed, kKilledMailLabel);
        ASSERT_NE(mail, nullptr);
        mail->SetValueText(kKilledNewMail);
        changed->Changed = true;
        ASSERT_TRUE(book->SaveToDisk(folder->path(), true, nullptr));
        // The line is the next program's alone.
        book.reset();
        sys.Attach(nullptr);
        link->OnDisconnect = nullptr;
        link->Close();
        link.reset();
        sim->Stop();
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        sys.StopKeepAlive();
    }

    // A new program on the folder, on the phone's line.
    void Restart()
    {
        book = StartKilledProgram(sys, link.get(), folder->path());
        SettleSession();
    }

    // The line closed for the child, and the phone on a new one after it.
    void RunChild(const TKillStep &step)
    {
        sys.Attach(nullptr);
        link->OnDisconnect = nullptr;
        link->Close();
        link.reset();
        ASSERT_NO_FATAL_FAILURE(RunKilledChild(*sim, step.Request, step.Occurrence, step.CarriedOut, kKilledChildTest,
                                               {{QString::fromLatin1(KilledFolderVariable), folder->path()}}));
        sim->Stop();
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        sys.StopKeepAlive();
    }

    // Every request the write sends, from the list of the phone's contacts
    // to the last contact's last request; of a run of one request (a
    // contact's fields read one by one) the first only.
    QList<TKillStep> WriteSteps()
    {
        Prepare();
        Restart();
        EXPECT_EQ(book->WriteToPhone(true, 0, false), kKilledFirstNames.size() + 1);
        QList<TKillStep> steps;
        QHash<quint32, int> seen;
        bool inside = false;
        qsizetype lastContactStep = 0;
        TAgentRequest before{0, 0};
        for (const SimFrame &f : sim->Requests()) {
            const TAgentRequest request = f.Request();
            if (request.Group != 3)
                continue;
            inside = inside || request == ReadContactIDs;
            const int occurrence = ++seen[quint32(request.Group) << 16 | request.Command];
            if (!inside || request == before)
                continue;
            before = request;
            steps.append({request, occurrence, false});
            if (KillMayBeCarriedOut(request))
                steps.append({request, occurrence, true});
            if (request == CommitContact || request == AddContactToGroup)
                lastContactStep = steps.size();
        }
        book.reset();
        steps.resize(lastContactStep);
        return steps;
    }

    // The user's change, once on each side after the write (once here
    // after the read): never lost.
    void ExpectChangeHeld(bool written)
    {
        const TSymbianPhonebookEntry *changed = OnlyContactNamed(*book, kKilledChangedName);
        ASSERT_NE(changed, nullptr);
        const TSymbianPhoneNumber *mail = FieldLabelled(changed, kKilledMailLabel);
        ASSERT_NE(mail, nullptr);
        EXPECT_EQ(mail->GetValueText(), kKilledNewMail);
        if (!written)
            return;
        const TContactsOnPhone phone = ContactsOnPhone(*sim);
        const QList<qint32> there = phone.WithText.value(kKilledChangedName);
        ASSERT_EQ(there.size(), 1);
        EXPECT_EQ(phone.WithText.value(kKilledNewMail), there);
        EXPECT_EQ(changed->ID(), there.first());
        EXPECT_FALSE(changed->Changed);
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<T7650Phonebook> book;
};

} // namespace

// The child's part: not run by itself.
TEST(ContactCreatesKilledChild, DISABLED_WritesTheContacts)
{
    const QString line = qEnvironmentVariable(KilledLineVariable);
    const QString folder = qEnvironmentVariable(KilledFolderVariable);
    ASSERT_FALSE(line.isEmpty());
    TComReader link;
    ASSERT_TRUE(link.OpenDevice(line, false));
    T7650System sys;
    sys.Attach(&link);
    sys.StopKeepAlive();
    std::unique_ptr<T7650Phonebook> book = StartKilledProgram(sys, &link, folder);
    book->WriteToPhone(true, 0, false);
    book->SaveToDisk(folder, true, nullptr);
    book->DetachTransport();
    sys.Attach(nullptr);
}

// One sweep: a child process a request is the cost of each row.
TEST_F(ContactCreatesKilled, EachContactEndsOnceAndWholeOnEachSideWhereverTheWriteWasKilled)
{
    const QList<TKillStep> steps = WriteSteps();
    ASSERT_GE(steps.size(), 10);
    for (const TKillStep &step : steps) {
        SCOPED_TRACE(QStringLiteral("%1/%2 #%3, %4")
                         .arg(step.Request.Group)
                         .arg(step.Request.Command)
                         .arg(step.Occurrence)
                         .arg(QLatin1String(step.CarriedOut ? "carried out" : "not carried out"))
                         .toStdString());
        ASSERT_NO_FATAL_FAILURE(Prepare());
        ASSERT_NO_FATAL_FAILURE(RunChild(step));
        Restart();

        ASSERT_EQ(book->ReadFromPhone(0, false), 0);
        ExpectNewContactsSettledByRead(*book, *sim, kKilledFirstNames);
        ExpectChangeHeld(false);
        ASSERT_TRUE(book->SaveToDisk(folder->path(), true, nullptr));

        const qint32 written = book->WriteToPhone(true, 0, false);
        EXPECT_GE(written, 0);
        EXPECT_LE(written, kKilledFirstNames.size() + 1);
        EXPECT_TRUE(book->SaveToDisk(folder->path(), true, nullptr));
        EXPECT_FALSE(QFile::exists(QDir(folder->path()).filePath(QString::fromLatin1(ContactCreatesFileName))));
        ExpectChangeHeld(true);
        ExpectNewContactsOnceOnBothSides(*book, *sim, kKilledFirstNames, kKilledLastName, kKilledGroup);
    }
}
