// The contacts service's read operations against the simulated agent: the
// order of a full read and what it leaves in the container, smart reading,
// the callbacks' choices, and reads that fail, are cancelled or lose the
// link half-way.

#include "n7650pbkReadRig.h"

#include "contacts/ContactsProgressTexts.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/Converters.h"
#include "link/phone/EntryTexts.h"
#include "link/transport/BasicReader.h"
#include "support/QuietPhone.h"
#include "support/TestTickClock.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace AgentRequest;

// What the callbacks heard, and how they answer.
struct CallbackLog
{
    // Counts and lists grow over a test's reads and are not reset between them, so a test that
    // reads twice with one log sees both reads' entries together.
    int starts = 0;
    QList<QList<qint32>> progress;  // {total, index, added}
    QList<qint32> errors;           // the index of each error
    QList<qint32> finishes;
    // False makes OnStart clear its go flag, which ends a read before progress or a finish is
    // reported.
    bool continueOn = true;
    int cancelAt = 0;               // the index at which progress cancels
    QList<qint32> actions;          // the error callback's answers in turn
    // False leaves OnError unset, which is not the same as a callback that answers abort, though
    // the cases below expect result 6 from both.
    bool withError = true;

    // The lambdas hold this log's address, so the log must outlive the read and must not be copied
    // in between. The choices are looked up when a callback runs, except withError, which counts
    // at the moment this is called.
    TPBCallbacks Callbacks()
    {
        TPBCallbacks cb;
        cb.OnStart = [this](IPhone *, int memory, int operation, bool &go) {
            EXPECT_EQ(memory, 0);
            EXPECT_EQ(operation, pbOpRead);
            ++starts;
            go = continueOn;
        };
        cb.OnProgress = [this](IPhone *, int, int, qint32 total, qint32 index, qint32 added, bool &cancel) {
            progress.append({total, index, added});
            // Progress counts contacts from 1, so the default of 0 matches none and the read goes
            // on. With 2, the first contact is read and the cancel comes before the second.
            cancel = index == cancelAt;
        };
        if (withError) {
            cb.OnError = [this](IPhone *, int, int, qint32 index, qint32 &action) {
                // The action arrives preset to retry, so a callback that leaves it alone has
                // chosen a retry.
                EXPECT_EQ(action, pbActionRetry);
                errors.append(index);
                // Answers are used up from the front. Once they run out the answer is abort, which
                // keeps a lasting failure from being retried without end.
                action = actions.isEmpty() ? pbActionAbort : actions.takeFirst();
            };
        }
        // The result comes by reference, so a callback could change it; the log records it and
        // leaves it as it is.
        cb.OnFinish = [this](IPhone *, int, int, qint32 &result) { finishes.append(result); };
        return cb;
    }
};

// The requests with runs of the same request folded into one.
QList<TAgentRequest> Runs(const QList<TAgentRequest> &keys)
{
    // Just the last kept request is compared, so a request that returns after another one is kept
    // again: A A B A becomes A B A. This lets a test check the order without knowing how many
    // fields a contact has.
    QList<TAgentRequest> runs;
    for (const TAgentRequest &key : keys) {
        if (runs.isEmpty() || runs.last() != key)
            runs.append(key);
    }
    return runs;
}

// The rig's default phone lists contacts 11 to 14, and the template is read as contact 1. The
// helpers below turn the simulator's request log into identifiers, so tests can tell which
// contacts were opened and which had their fields read.
class PhonebookReadTest : public PhonebookRig
{
protected:
    void SetUp() override { Begin(); }

    // The book is searched at each call, so tests call this again after a read, which may have put
    // another object in the contact's place. The entry stays the book's.
    TSymbianPhonebookEntry *Entry(qint32 id) const { return book.GetEntry(book.IndexOfID(id)); }

    // The payloads of every `request` as 32-bit identifiers.
    QList<qint32> IdsAskedFor(TAgentRequest request) const
    {
        // Order and repeats are kept, so a contact opened twice stands twice.
        QList<qint32> ids;
        for (const SimFrame &f : sim->Requests()) {
            if (f.Request() == request)
                ids.append(GetBE32(f.payload, 1));
        }
        return ids;
    }

    // The contacts whose fields the requests asked for, in order.
    QList<qint32> ContactsWhoseFieldsWereRead() const
    {
        // A field request is credited to the contact of the last header request before it, which
        // holds because a contact's fields go out while it is open. Headers 1, 11 and 13 with
        // fields after 1 and 13 give {1, 13}: a contact whose header alone was read does not
        // appear.
        QList<qint32> owners;
        // No header seen yet; a field request sent before any header would show up as owner -1.
        qint32 open = -1;
        for (const SimFrame &f : sim->Requests()) {
            if (f.Request() == ReadContactHeader)
                open = GetBE32(f.payload, 1);
            if (f.Request() == ReadContactField && (owners.isEmpty() || owners.last() != open))
                owners.append(open);
        }
        return owners;
    }

    bool DatabaseOpenOnPhone() const
    {
        return sim->WithPhone([](PhoneDescription &p) { return p.contacts.databaseOpen; });
    }

    // The first file whose path ends in the suffix gives its bytes. A missing file and an empty
    // one both give an empty array, and the tests take that as the file being gone.
    QByteArray FileEndingIn(const QString &suffix) const
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            for (const auto &f : p.files)
                if (f.path.endsWith(suffix))
                    return f.Content();
            return QByteArray();
        });
    }

    CallbackLog log;
};

TEST_F(PhonebookReadTest, AFullReadSendsTheOrderAndTakesOverThePhonesContacts)
{
    // Taken before the read, so the bytes in the book are compared with what the phone held at the
    // start.
    const QByteArray anna = FileEndingIn(QStringLiteral("anna.jpg"));
    ASSERT_FALSE(anna.isEmpty());

    EXPECT_EQ(book.ReadFromPhone(0, false, log.Callbacks()), 0);
    EXPECT_TRUE(book.WasRead);
    EXPECT_TRUE(book.ReadInThisRun());
    EXPECT_TRUE(book.LastRead().isValid());
    EXPECT_FALSE(link->Busy);
    EXPECT_FALSE(DatabaseOpenOnPhone());

    // Several field requests in a row fold into one, so this pattern fits a contact with any
    // number of fields above zero.
    const QList<TAgentRequest> perContact{ReadContactHeader, ReadContactField, EndReadContact};
    QList<TAgentRequest> expected{OpenContactsDatabase, ReadCallerGroupIDs, ReadCallerGroupName,
                                  ReadContactsDatabaseSize, ReadContactsDatabaseInfo};
    expected += perContact;  // the template
    expected += ReadContactIDs;
    // Each contact's end and the next header follow its fields.
    expected += perContact;  // 11
    expected += ReadContactHeader;  // 12, open while 11's picture comes
    expected += {GetFileInfo, FileExists, ReadFileBlock};
    // 12: the agent writes its picture field's file, which is fetched and
    // deleted with 12 open again.
    expected += {ReadContactField, EndReadContact, ReadContactHeader, EndReadContact, ReadContactHeader,
                 OpenFileForRead, ReadFileChunk, CloseFile, AgentRequest::DeleteFile};
    expected += {EndReadContact, ReadContactHeader, ReadContactField, EndReadContact, ReadContactHeader};  // 13
    expected += {ReadContactField, EndReadContact};  // 14
    expected += {ReadSpeedDial, CloseContactsDatabase};
    EXPECT_EQ(Runs(RequestKeys()), expected);
    // Folding hides repeats, so requests whose number matters are counted apart: here one name for
    // each of the two groups.
    EXPECT_EQ(CountOf(ReadCallerGroupName), 2);
    // 13's header has already come behind 12's fields when 12's picture file must be fetched. 13
    // is closed, 12 is opened again for the file, and then 13 is opened anew, which is why both
    // stand twice.
    EXPECT_EQ(IdsAskedFor(ReadContactHeader), (QList<qint32>{1, 11, 12, 13, 12, 13, 14}));
    EXPECT_EQ(CountOf(ReadSpeedDial), 8);  // 2 to 9 on this model

    // Callbacks: one start, progress before each contact, one finish.
    EXPECT_EQ(log.starts, 1);
    // The index counts from 1 and the last number is what was added before this contact, so it
    // lags by one: {4, 3, 2} is the third of four with two already in the book.
    EXPECT_EQ(log.progress, (QList<QList<qint32>>{{4, 1, 0}, {4, 2, 1}, {4, 3, 2}, {4, 4, 3}}));
    EXPECT_EQ(log.finishes, QList<qint32>{0});

    // The groups and contacts as the description has them.
    ASSERT_EQ(book.CallerGroupList().Count(), 2);
    EXPECT_EQ(book.CallerGroupList().GetGroup(1)->Name(), QStringLiteral("Коллеги"));
    EXPECT_FALSE(book.CallerGroupList().IsModified());
    // Contacts 11 to 14; the template is read like a contact but does not become one.
    ASSERT_EQ(book.Count(), 4);
    TSymbianPhonebookEntry *anna11 = Entry(11);
    TSymbianPhonebookEntry *petr = Entry(12);
    TSymbianPhonebookEntry *hanako = Entry(13);
    ASSERT_TRUE(anna11 && petr && hanako);
    EXPECT_EQ(anna11->GetFirstName(), QStringLiteral("Anna"));
    EXPECT_EQ(anna11->StringUid, QStringLiteral("a1f3c2e0b5d94b7e-11"));
    EXPECT_EQ(anna11->AccessCount, 7);
    EXPECT_EQ(petr->GetLastName(), QStringLiteral("Иванов"));
    EXPECT_EQ(hanako->GetFirstName(), QStringLiteral("山田 花子"));
    EXPECT_EQ(hanako->Groups.Values(), (QList<qint32>{101, 102}));
    // What comes from the phone belongs to storage 0 and is not marked as changed, or it would
    // look like an edit made here.
    for (int i = 0; i < book.Count(); ++i) {
        EXPECT_EQ(book.GetEntry(i)->PhoneStorage(), 0);
        EXPECT_FALSE(book.GetEntry(i)->Changed);
    }
    // The single-space pager is dropped.
    EXPECT_EQ(hanako->Fields().Count(), 3);

    // The picture: its reference stays, its bytes come beside it.
    const TSymbianPhoneNumber *picture = anna11->Fields().FindKind(FieldKind::Picture, FieldLocation::Any);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->ValueText(), QStringLiteral("file://C:\\Data\\Images\\anna.jpg"));
    EXPECT_EQ(picture->ValueData(), anna);
    // The picture is the phone's own file, so fetching its bytes must not delete it.
    EXPECT_FALSE(FileEndingIn(QStringLiteral("anna.jpg")).isEmpty());
    // The file value the agent wrote for the read is gone from the phone.
    EXPECT_TRUE(FileEndingIn(QStringLiteral("pb_thumb_12.jpg")).isEmpty());

    // The template's labels.
    EXPECT_EQ(book.FieldLabelList().GetFieldLabel(FieldKind::FirstName, FieldLocation::General),
              QStringLiteral("Vorname"));
    EXPECT_EQ(book.FieldLabelList().Labels.size(), 9);

    // Speed dials bound to the fields whose number they name.
    ASSERT_NE(book.GetSpeedDial(2), nullptr);
    // A speed dial is a field of a contact already in the book, so its Entry is that very object
    // and not a copy. This needs the contacts to be read before the speed dials.
    EXPECT_EQ(book.GetSpeedDial(2)->Entry(), anna11);
    EXPECT_EQ(book.GetSpeedDial(2)->ValueText(), QStringLiteral("+491701234567"));
    ASSERT_NE(book.GetSpeedDial(5), nullptr);
    EXPECT_EQ(book.GetSpeedDial(5)->Entry(), petr);
    EXPECT_EQ(book.GetSpeedDial(3), nullptr);
    EXPECT_FALSE(book.SpeedDialChanged(2));
    EXPECT_EQ(book.DatabaseSize, 49152);
    EXPECT_EQ(book.DeletedCount(), 0);
}

TEST_F(PhonebookReadTest, SmartReadingReadsOnlyChangedContactsAgain)
{
    // The book is empty here, so even a smart read finds no earlier copies and fetches every
    // contact in full.
    ASSERT_EQ(book.ReadFromPhone(0, true, log.Callbacks()), 0);
    // The phone moves 11 into the other group without a new time, and 13
    // gets a new note and a new time.
    sim->WithPhone([](PhoneDescription &p) {
        for (SimContact &c : p.contacts.entries) {
            if (c.id == 11)
                c.groups = {102};
            if (c.id == 13) {
                // A later time than the book's copy has is what makes a smart read fetch the
                // fields again; a new value without it would go unnoticed.
                c.modified = c.modified.addSecs(60);
                c.fields[2].value = QByteArray::fromHex("0043 0061 006c 006c 0073");  // "Calls"
            }
        }
    });
    // The counts below must cover the second read alone.
    sim->ClearRequests();
    ASSERT_EQ(book.ReadFromPhone(0, true, log.Callbacks()), 0);

    // Fields are read for the template and 13 only.
    EXPECT_EQ(ContactsWhoseFieldsWereRead(), (QList<qint32>{1, 13}));
    // The template and four contacts: an unchanged contact is still opened for its header and
    // closed again, and only its fields are spared.
    EXPECT_EQ(CountOf(EndReadContact), 5);
    // 11 has the picture, and as its fields are not read again its file is not fetched again
    // either.
    EXPECT_EQ(CountOf(GetFileInfo), 0);
    // Groups come with the header, so a new membership arrives even though 11's time and fields
    // are unchanged.
    EXPECT_EQ(Entry(11)->Groups.Values(), QList<qint32>{102});
    EXPECT_EQ(Entry(11)->PhoneStorage(), 0);
    EXPECT_GE(Entry(13)->Fields().FindNumber(QStringLiteral("Calls"), true, -1), 0);
    // FindNumber gives -1 when no field matches: the new note has taken the old one's place and
    // does not stand beside it.
    EXPECT_EQ(Entry(13)->Fields().FindNumber(QStringLiteral("Prefers"), true, -1), -1);
    EXPECT_EQ(book.Count(), 4);
}

TEST_F(PhonebookReadTest, SmartReadingReadsAContactTheUserChangedOnlyWhenThePhoneChangedItToo)
{
    ASSERT_EQ(book.ReadFromPhone(0, true), 0);
    Entry(11)->SetCompany(QStringLiteral("Edited here"));
    Entry(13)->SetCompany(QStringLiteral("Edited here too"));
    // Setting a field marks the contact as changed. The rest of the test depends on that mark, so
    // it is checked first.
    ASSERT_TRUE(Entry(11)->Changed);
    // The phone changes 13 as well.
    sim->WithPhone([](PhoneDescription &p) {
        for (SimContact &c : p.contacts.entries) {
            if (c.id == 13) {
                c.modified = c.modified.addSecs(60);
                c.fields[2].value = QByteArray::fromHex("0043 0061 006c 006c 0073");  // "Calls"
            }
        }
    });
    sim->ClearRequests();
    ASSERT_EQ(book.ReadFromPhone(0, true), 0);

    // The header's time tells: fields are read for the template and 13 only.
    EXPECT_EQ(ContactsWhoseFieldsWereRead(), (QList<qint32>{1, 13}));
    // 11's edit stays to be written, bound to the phone's contact.
    ASSERT_NE(Entry(11), nullptr);
    EXPECT_EQ(Entry(11)->GetCompany(), QStringLiteral("Edited here"));
    EXPECT_TRUE(Entry(11)->Changed);
    EXPECT_EQ(Entry(11)->PhoneStorage(), 0);
    // 13, changed on both sides: the phone's copy and the user's beside it.
    ASSERT_NE(Entry(13), nullptr);
    EXPECT_GE(Entry(13)->Fields().FindNumber(QStringLiteral("Calls"), true, -1), 0);
    // Just 13 has two versions. 11 was changed on one side, so no second copy of it is made.
    EXPECT_EQ(KeptBesideByRead(book).size(), 1);
}

TEST_F(PhonebookReadTest, AContactThePhoneNoLongerListsGoesUnlessTheUserChangedIt)
{
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    // Found by name because a contact kept after the phone dropped it loses its identifier, so
    // Entry(13) would no longer find it.
    const auto named = [this](const QString &first) -> TSymbianPhonebookEntry * {
        for (int i = 0; i < book.Count(); ++i)
            if (book.GetEntry(i)->GetFirstName() == first)
                return book.GetEntry(i);
        return nullptr;
    };
    const QString changedHere = QStringLiteral("山田 花子");
    ASSERT_NE(named(changedHere), nullptr);
    named(changedHere)->SetCompany(QStringLiteral("Still here"));
    // Both gone from the phone; 13 changed here since, 14 not.
    sim->WithPhone([](PhoneDescription &p) {
        p.contacts.entries.removeIf([](const SimContact &c) { return c.id == 13 || c.id == 14; });
    });
    ASSERT_EQ(book.ReadFromPhone(0, true), 0);
    // 11, 12 and the edited 13 remain, so the count shows that 14 went.
    ASSERT_EQ(book.Count(), 3);
    EXPECT_EQ(named(QStringLiteral("Gone")), nullptr);
    // The phone dropped these contacts itself, so the book counts no deletion of its own.
    EXPECT_EQ(book.DeletedCount(), 0);
    const TSymbianPhonebookEntry *kept = named(changedHere);
    ASSERT_NE(kept, nullptr);
    // A negative identifier cannot match one the phone lists, and storage 1 in place of 0 sets the
    // contact apart from those read from the phone.
    EXPECT_LT(kept->ID(), 0);
    EXPECT_EQ(kept->PhoneStorage(), 1);
    EXPECT_TRUE(kept->Changed);
    EXPECT_EQ(kept->GetCompany(), QStringLiteral("Still here"));
    EXPECT_EQ(KeptBesideByRead(book), QStringList{kept->GetDisplayName()});
}

// One answer to a header that fails, and what the read should make of it.
struct ErrorCase
{
    const char *what;
    QList<qint32> actions;
    bool withError;
    // What the read returns; OnFinish gets the same number with its sign turned, so 6 is reported
    // as -6.
    qint32 result;
    // Counts the failed request, a repeat of it and a later opening for the picture file.
    int headersOf12;
    // False for an ignored contact too: it is in the book then, but without a name or fields.
    bool read12;
};

TEST_F(PhonebookReadTest, TheErrorCallbackChoosesRetryIgnoreOrAbort)
{
    // The phone still lists 12 but cannot open it until the error callback
    // puts it back.
    Answer(ReadContactIDs, H("0000 0004 0004 01 0000000b 0000000c 0000000d 0000000e"));
    // Saved before the first case takes 12 away, since the callback and the end of each case put
    // this copy back.
    SimContact petr;
    sim->WithPhone([&](PhoneDescription &p) {
        for (const SimContact &c : p.contacts.entries)
            if (c.id == 12)
                petr = c;
    });

    const QList<ErrorCase> cases = {
        // The third opens it again for its picture file.
        {"retry, then the header comes", {pbActionRetry}, true, 0, 3, true},
        {"ignore: an empty contact", {pbActionIgnore}, true, 0, 1, false},
        {"abort", {pbActionAbort}, true, 6, 1, false},
        {"no error callback", {}, false, 6, 1, false},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.what);
        sim->WithPhone([](PhoneDescription &p) { p.contacts.entries.removeIf([](const SimContact &e) { return e.id == 12; }); });
        // A new book for each case, so no contact or flag from the case before can hide a failed
        // read. The link and the simulated phone are shared.
        T7650Phonebook fresh;
        fresh.SetOwner(nullptr, &sys);
        fresh.AttachTransport(link.get(), book.ModelNumber());
        CallbackLog calls;
        calls.actions = c.actions;
        calls.withError = c.withError;
        TPBCallbacks callbacks = calls.Callbacks();
        if (c.withError) {
            // The log's own handler is copied out before OnError is replaced and is captured by
            // value. A reference would dangle, because this variable ends with the block while the
            // read calls the handler later.
            const TPBErrorEvent answer = callbacks.OnError;
            callbacks.OnError = [&, answer](IPhone *phone, int memory, int operation, qint32 index, qint32 &action) {
                // 12 must be back before the answer is given, so that a retry finds it. It is put
                // back for ignore and abort as well, where the single header request shows that
                // nobody asked again.
                sim->WithPhone([&](PhoneDescription &p) { p.contacts.entries.append(petr); });
                answer(phone, memory, operation, index, action);
            };
        }
        sim->ClearRequests();
        EXPECT_EQ(fresh.ReadFromPhone(0, false, callbacks), c.result);
        EXPECT_EQ(IdsAskedFor(ReadContactHeader).count(12), c.headersOf12);
        // 12 is the second contact in the scripted list, counted from 1.
        EXPECT_EQ(calls.errors, c.withError ? QList<qint32>{2} : QList<qint32>{});
        EXPECT_EQ(calls.finishes, QList<qint32>{-c.result});
        EXPECT_EQ(RequestKeys().last(), CloseContactsDatabase);
        EXPECT_FALSE(DatabaseOpenOnPhone());
        EXPECT_FALSE(link->Busy);
        // A read that ignored one contact still counts as complete; one that was aborted does not.
        EXPECT_EQ(fresh.WasRead, c.result == 0);
        if (c.result == 0) {
            TSymbianPhonebookEntry *read = fresh.GetEntry(fresh.IndexOfID(12));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetLastName().isEmpty(), !c.read12);
            EXPECT_EQ(read->Fields().Count() == 0, !c.read12);
        }
        // Removing before appending leaves exactly one 12, whether or not the callback has already
        // put it back; the case without a callback never does.
        sim->WithPhone([](PhoneDescription &p) { p.contacts.entries.removeIf([](const SimContact &e) { return e.id == 12; }); });
        sim->WithPhone([&](PhoneDescription &p) { p.contacts.entries.append(petr); });
    }
}

TEST_F(PhonebookReadTest, ACancelClosesTheDatabaseAndLeavesUnreadContactsAsTheyWere)
{
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    // Set directly so the unread contacts do not all carry the same flags: a cancel that reset
    // them to false would be caught on 13.
    Entry(13)->Changed = true;
    // Values are copied out, since the second read may alter or replace the entries they came
    // from.
    struct Was
    {
        quint8 storage;
        quint8 previous;
        bool changed;
    };
    QHash<qint32, Was> before;
    for (int i = 0; i < book.Count(); ++i) {
        const TSymbianPhonebookEntry *e = book.GetEntry(i);
        before.insert(e->ID(), {e->PhoneStorage(), e->PreviousStorage, e->Changed});
    }

    // 11 is read and the cancel comes before 12, so 12, 13 and 14 are the contacts the read must
    // leave alone.
    log.cancelAt = 2;
    sim->ClearRequests();
    EXPECT_EQ(book.ReadFromPhone(0, false, log.Callbacks()), 6);
    EXPECT_EQ(log.finishes, QList<qint32>{pbInterrupted});
    EXPECT_EQ(RequestKeys().last(), CloseContactsDatabase);
    EXPECT_FALSE(DatabaseOpenOnPhone());
    EXPECT_FALSE(link->Busy);
    for (const qint32 id : {12, 13, 14}) {
        SCOPED_TRACE(id);
        const TSymbianPhonebookEntry *e = Entry(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->PhoneStorage(), before[id].storage);
        EXPECT_EQ(e->PreviousStorage, before[id].previous);
        EXPECT_EQ(e->Changed, before[id].changed);
    }
    // What was read before the cancel stays in the book as read.
    EXPECT_EQ(Entry(11)->PhoneStorage(), 0);
}

TEST_F(PhonebookReadTest, AFailedIdentifierListEndsTheReadWithItsOwnCode)
{
    Answer(ReadContactIDs, H("ffee"));
    // The return value is the code given to OnFinish with its sign turned, as with a cancelled
    // read.
    EXPECT_EQ(book.ReadFromPhone(0, false, log.Callbacks()), -pbReadContactsListError);
    EXPECT_EQ(log.finishes, QList<qint32>{pbReadContactsListError});
    EXPECT_FALSE(book.WasRead);
    EXPECT_FALSE(book.LastRead().isValid());
    EXPECT_EQ(CountOf(ReadSpeedDial), 0);
    EXPECT_EQ(RequestKeys().last(), CloseContactsDatabase);
    EXPECT_FALSE(link->Busy);
}

TEST_F(PhonebookReadTest, ABusyLinkOrARefusedDatabaseEndsBeforeAnyChange)
{
    link->Busy = true;
    // Each entry point reports a busy link with its own value, so callers cannot test for one
    // common code.
    EXPECT_EQ(book.ReadFromPhone(0, false, log.Callbacks()), pbOpenDatabaseError);
    EXPECT_EQ(book.ReadAllContacts(0, true, false, log.Callbacks()), pbNoMemory);
    EXPECT_EQ(book.ReadCallerGroups(true), pbOpenDatabaseError);
    EXPECT_EQ(book.ReadSpeedDials(true), -1);
    EXPECT_EQ(sim->RequestCount(), 0);
    // The flag belongs to whoever set it; a read that was turned away must not clear it.
    EXPECT_TRUE(link->Busy);
    link->Busy = false;

    sim->WithPhone([](PhoneDescription &p) { p.contacts.refuseOpen = true; });
    EXPECT_EQ(book.ReadFromPhone(0, false, log.Callbacks()), pbOpenDatabaseError);
    // A database that did not open is not closed, so the open request is the whole exchange.
    EXPECT_EQ(RequestKeys(), QList<TAgentRequest>{OpenContactsDatabase});
    log.continueOn = false;
    sim->WithPhone([](PhoneDescription &p) { p.contacts.refuseOpen = false; });
    // A read declined in OnStart gives the same code as the busy link above.
    EXPECT_EQ(book.ReadAllContacts(0, true, false, log.Callbacks()), pbNoMemory);
    // One start over the whole test: the busy and refused reads ended before OnStart, and just the
    // last one reached it.
    EXPECT_EQ(log.starts, 1);
    // Declining at the start ends the read without OnFinish, so a caller must not wait for it to
    // tidy up.
    EXPECT_TRUE(log.finishes.isEmpty());
    EXPECT_TRUE(log.progress.isEmpty());
    EXPECT_FALSE(link->Busy);
    EXPECT_FALSE(DatabaseOpenOnPhone());
}

// How a read ends before it reaches the phone's list of contacts.
enum class TEarlyEnd
{
    DatabaseRefused,
    SizeUnanswered,
    CancelledAtStart,
    DatabaseRefusedToAReadOfContactsAlone,
};

// These become parts of test names, so each must be unique and made of letters and digits.
std::string EarlyEndName(TEarlyEnd end)
{
    switch (end) {
    case TEarlyEnd::DatabaseRefused: return "DatabaseRefused";
    case TEarlyEnd::SizeUnanswered: return "SizeUnanswered";
    case TEarlyEnd::CancelledAtStart: return "CancelledAtStart";
    case TEarlyEnd::DatabaseRefusedToAReadOfContactsAlone: return "DatabaseRefusedToAReadOfContactsAlone";
    }
    // Reached just for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator lacks a name.
    return {};
}

// A phone that serves the rig's contacts, so the progress window's texts
// find them as they find a real phone's.
class TBookPhone : public TQuietPhone
{
public:
    // The book is held by reference and must outlive this phone; in the test both last until its
    // end.
    explicit TBookPhone(T7650Phonebook &book) : Book(book) {}
    int ServiceCount() const override { return 1; }
    // The service can be handed out from a const method because the reference member is const and
    // the book behind it is not.
    TPhoneService *ServiceAt(int index) const override { return index == 0 ? &Book : nullptr; }

    T7650Phonebook &Book;
};

class PhonebookReadEndedEarlyTest : public PhonebookReadTest, public ::testing::WithParamInterface<TEarlyEnd>
{
};

TEST_P(PhonebookReadEndedEarlyTest, ItsResultNamesNoContactAnEarlierReadKeptBeside)
{
    const IEntryTexts &texts = PhonebookEntryTexts();
    TBookPhone phone(book);
    // 13, changed on both sides, is kept beside the phone's copy by a read
    // that went through, and its result says so.
    ASSERT_EQ(book.ReadFromPhone(0, true), 0);
    Entry(13)->SetCompany(QStringLiteral("Edited here"));
    // A caller group, renamed on both sides too, is named by the same text.
    TSymbianCallerGroupList &groups = book.CallerGroupList();
    ASSERT_GT(groups.Count(), 0);
    // The group is found again on the phone by its identifier, as its name is about to differ on
    // the two sides.
    const qint32 groupId = groups.GetGroup(0)->ID();
    groups.GetGroup(0)->SetName(QStringLiteral("Renamed here"));
    sim->WithPhone([groupId](PhoneDescription &p) {
        SimContact *c = p.contacts.Find(13);
        c->modified = c->modified.addSecs(60);
        c->fields[2].value = QByteArray::fromHex("0043 0061 006c 006c 0073");  // "Calls"
        for (auto &group : p.contacts.groups) {
            if (qint32(group.id) == groupId)
                group.name = QStringLiteral("Renamed there");
        }
    });
    ASSERT_EQ(book.ReadFromPhone(0, true), 0);
    const QStringList keptBefore = KeptBesideByRead(book);
    ASSERT_EQ(keptBefore.size(), 1);
    // Both names must be in the text now, or their absence after the early end would prove
    // nothing.
    ASSERT_TRUE(texts.ResultText(pbOpRead, 0, &phone).contains(keptBefore.first()));
    ASSERT_TRUE(texts.ResultText(pbOpRead, 0, &phone).contains(QStringLiteral("Renamed here")));

    bool alone = false;
    switch (GetParam()) {
    // Refuses the database like the next case and differs just in the call made below, so it falls
    // through to share the setup.
    case TEarlyEnd::DatabaseRefusedToAReadOfContactsAlone:
        alone = true;
        [[fallthrough]];
    case TEarlyEnd::DatabaseRefused:
        sim->WithPhone([](PhoneDescription &p) { p.contacts.refuseOpen = true; });
        break;
    case TEarlyEnd::SizeUnanswered:
        Answer(ReadContactsDatabaseSize, QByteArray());
        break;
    case TEarlyEnd::CancelledAtStart:
        log.continueOn = false;
        break;
    }
    sim->ClearRequests();
    const qint32 result =
        alone ? book.ReadAllContacts(0, true, true, log.Callbacks()) : book.ReadFromPhone(0, true, log.Callbacks());
    ASSERT_NE(result, 0);
    // Shows that the read ended before the contact list, the point at which it could have found
    // anything to keep beside.
    EXPECT_EQ(CountOf(ReadContactIDs), 0);

    // This read kept nothing beside: the user is not told it did.
    EXPECT_TRUE(KeptBesideByRead(book).isEmpty());
    const QString text = texts.ResultText(pbOpRead, result, &phone);
    EXPECT_FALSE(text.contains(keptBefore.first())) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Renamed here"))) << text.toStdString();
}

// A new enumerator must be added here too, besides the name function and the switch in the test,
// or it will not run.
INSTANTIATE_TEST_SUITE_P(EveryEarlyEnd, PhonebookReadEndedEarlyTest,
                         ::testing::Values(TEarlyEnd::DatabaseRefused, TEarlyEnd::SizeUnanswered,
                                           TEarlyEnd::CancelledAtStart,
                                           TEarlyEnd::DatabaseRefusedToAReadOfContactsAlone),
                         [](const ::testing::TestParamInfo<TEarlyEnd> &info) { return EarlyEndName(info.param); });

struct GroupFailure
{
    const char *what;
    // The scripted answer to the request for group identifiers, four bytes for each group.
    QByteArray ids;
    qint32 result;
};

TEST_F(PhonebookReadTest, AFailedGroupReadKeepsTheGroupsAndMemberships)
{
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    // The second answer ends two bytes into its second identifier. The third is well formed, 0x65
    // being group 101 and 0x99 being 153, which the phone lacks, so the failure comes at the name
    // and has its own code.
    const QList<GroupFailure> cases = {
        {"a refused database answers its status alone", H("ffee"), pbReadCallerGroupsError},
        {"a cut identifier", H("00000065 0000"), pbReadCallerGroupsError},
        {"an unknown group's name", H("00000065 00000099"), pbReadCallerGroupNameError},
    };
    for (const GroupFailure &c : cases) {
        SCOPED_TRACE(c.what);
        Answer(ReadCallerGroupIDs, c.ids);
        EXPECT_EQ(book.ReadCallerGroups(true), c.result);
        // Checked after each case: groups are replaced only once all of them have been read, so a
        // failure half-way costs neither groups nor memberships.
        ASSERT_EQ(book.CallerGroupList().Count(), 2);
        EXPECT_EQ(Entry(13)->Groups.Values(), (QList<qint32>{101, 102}));
        EXPECT_FALSE(link->Busy);
    }
    // A phone without groups takes them away.
    Answer(ReadCallerGroupIDs, QByteArray());
    // An empty answer is a valid list of no groups and not a failure, so here the groups do go.
    EXPECT_EQ(book.ReadCallerGroups(true), 0);
    EXPECT_EQ(book.CallerGroupList().Count(), 0);
    // Memberships go with the groups, or contacts would point at groups that no longer exist.
    EXPECT_TRUE(Entry(13)->Groups.Values().isEmpty());
}

struct ReadHangUpCase
{
    const char *what;
    TAgentRequest at;
    int occurrence;
    // True for the speed dials, which come after the contacts: the read as a whole fails there,
    // yet the contacts are complete.
    bool contactsRead;
};

TEST_F(PhonebookReadTest, AHangUpMidReadEndsWithAFailureAndRestoresBusy)
{
    const QList<ReadHangUpCase> cases = {
        {"at the identifier list", ReadContactIDs, 1, false},
        {"inside a contact", ReadContactField, 8, false},
        {"at a header", ReadContactHeader, 3, false},
        {"at a picture block", ReadFileBlock, 1, false},
        {"at a value file's chunk", ReadFileChunk, 1, false},
        {"at a value file's delete", AgentRequest::DeleteFile, 1, false},
        {"at a speed dial", ReadSpeedDial, 2, true},
    };
    for (const ReadHangUpCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A hang-up ends the connection, so each case is set up from scratch. TearDown runs by
        // hand before the simulator and link are dropped; the last case is torn down by the test
        // framework.
        TearDown();
        sim.reset();
        link.reset();
        Begin();
        // Keeps the wait for an answer that will not come short.
        book.Timeout = 500;
        sim->HangUpAt(c.at, c.occurrence);
        CallbackLog calls;
        // Retry cannot help on a dead link. After three retries the log answers abort, so the test
        // ends even if the read asks each time.
        calls.actions = {pbActionRetry, pbActionRetry, pbActionRetry};
        const qint32 result = book.ReadFromPhone(0, false, calls.Callbacks());
        EXPECT_GT(result, 0);
        // Only a complete read of the contacts counts as one.
        EXPECT_EQ(book.WasRead, c.contactsRead);
        EXPECT_FALSE(link->Busy);
        // The book lets go of a link that was lost, so it has to be attached again before the next
        // read.
        EXPECT_EQ(book.Transport(), nullptr);
        // What the read did take is whole.
        ExpectNoContactKeptInPart(book, sim->Phone());
        EXPECT_EQ(book.ContactsReadInPart, 0);
    }
}

TEST_F(PhonebookReadTest, AReplyLostBehindAContactsFieldsClosesItAndAsksForTheNextHeaderAgain)
{
    struct Case
    {
        const char *what;
        TAgentRequest at;
        // Counted over the whole read with the template included: the second end is 11's, after
        // the template's, and the third header is 12's, after those of 1 and 11.
        int occurrence;
    };
    // The template is read alone; 11's end and 12's header follow 11's fields.
    const Case cases[] = {
        {"the end's reply", EndReadContact, 2},
        {"the next header's reply", ReadContactHeader, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        sim.reset();
        link.reset();
        Begin();
        book.Timeout = 500;
        // The agent has received and carried out the request; just its answer is missing. The
        // phone may therefore have a contact open that the book does not know of.
        sim->LoseReplyAt(c.at, c.occurrence);
        EXPECT_EQ(book.ReadFromPhone(0, false, log.Callbacks()), 0);
        // The contact behind the lost reply is asked for again and read whole.
        EXPECT_GE(IdsAskedFor(ReadContactHeader).count(12), 2);
        ASSERT_EQ(book.Count(), 4);
        ExpectNoContactKeptInPart(book, sim->Phone());
        EXPECT_EQ(book.ContactsReadInPart, 0);
        // A contact left open would show that the recovery forgot to close what the agent had
        // opened.
        EXPECT_FALSE(sim->WithPhone([](PhoneDescription &p) { return p.contacts.openContact.has_value(); }));
        EXPECT_FALSE(DatabaseOpenOnPhone());
    }
}

TEST_F(PhonebookReadTest, TheDatabaseSizeIsReadWhenTheLinkIsFree)
{
    EXPECT_EQ(book.UpdateDatabaseSize(), 49152);
    EXPECT_EQ(Runs(RequestKeys()),
              (QList<TAgentRequest>{OpenContactsDatabase, ReadContactsDatabaseSize, CloseContactsDatabase}));
    sim->WithPhone([](PhoneDescription &p) { p.contacts.databaseSize = 1000; });
    link->Busy = true;
    // A busy link is not waited for: the last known size comes back, although the phone already
    // says 1000.
    EXPECT_EQ(book.UpdateDatabaseSize(), 49152);
    link->Busy = false;
    EXPECT_EQ(book.UpdateDatabaseSize(), 1000);
}

TEST_F(PhonebookReadTest, KeepAllKeepsEveryFieldAndASingleSpaceReadsAsEmpty)
{
    // ReadContact works on an open database and does not open one, so the test does it first.
    ASSERT_EQ(book.OpenDatabase(), 0);
    std::unique_ptr<TSymbianPhonebookEntry> entry;
    // The fifth argument, true, keeps every field. The same call with false further down leaves
    // out the blank pager, giving three fields for four.
    ASSERT_EQ(book.ReadContact(13, nullptr, entry, 0, true, 0, TPBCallbacks(), 1, 1, 0), 0);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->Fields().Count(), 4);
    // The phone holds a single space here, which is read as no text.
    EXPECT_EQ(entry->Fields().GetField(3)->ValueText(), QString());
    EXPECT_FALSE(entry->Changed);

    ASSERT_EQ(book.ReadContact(13, nullptr, entry, 0, false, 0, TPBCallbacks(), 1, 1, 0), 0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Fields().Count(), 3);

    // The cached copy is as new as the phone's: only the header is read.
    sim->ClearRequests();
    const TDateTime time = entry->LastModified;
    // Emptied so that the groups found afterwards can only have come from the header.
    entry->Groups.Clear();
    std::unique_ptr<TSymbianPhonebookEntry> none;
    // The time passed is the copy's own, so the phone's contact is not newer. The given entry is
    // brought up to date in place and no new one is made, which leaves the last entry pointer
    // empty.
    ASSERT_EQ(book.ReadContact(13, entry.get(), none, 0, false, time, TPBCallbacks(), 1, 1, 0), 0);
    EXPECT_FALSE(none);
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{ReadContactHeader, EndReadContact}));
    EXPECT_EQ(entry->Groups.Values(), (QList<qint32>{101, 102}));
}

TEST_F(PhonebookReadTest, SpeedDialsBindOnlyToAFieldWithTheirNumber)
{
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    // Bound locally below the model's first position, and a position whose
    // number no field of its contact holds.
    book.SetSpeedDial(1, Entry(13)->Fields().GetField(1));
    sim->WithPhone([](PhoneDescription &p) { p.contacts.speedDials.append({3, 13, QStringLiteral("+4930999")}); });
    sim->ClearRequests();
    ASSERT_EQ(book.ReadSpeedDials(true), 0);
    // The model's positions start at 2, so a read clears a dial bound at 1.
    EXPECT_EQ(book.GetSpeedDial(1), nullptr);
    // The phone names contact 13 for this position, but the contact alone is not enough: without a
    // field holding the number there is nothing to bind to.
    EXPECT_EQ(book.GetSpeedDial(3), nullptr);
    ASSERT_NE(book.GetSpeedDial(5), nullptr);
    EXPECT_EQ(book.GetSpeedDial(5)->Entry(), Entry(12));
    // Positions bound by a read match the phone, so none may count as a change to be written.
    for (int position = 2; position <= 9; ++position)
        EXPECT_FALSE(book.SpeedDialChanged(position)) << position;
    EXPECT_FALSE(link->Busy);
    EXPECT_EQ(RequestKeys().first(), OpenContactsDatabase);
    EXPECT_EQ(RequestKeys().last(), CloseContactsDatabase);

    // A failed position ends the read with its status.
    Answer(ReadSpeedDial, H("ffee"));
    // The status ffee is -18 as a signed 16-bit number, and the read returns it with the sign
    // turned.
    EXPECT_EQ(book.ReadSpeedDials(true), 18);
    EXPECT_FALSE(DatabaseOpenOnPhone());
}

TEST_F(PhonebookReadTest, AManyPagedBookIsReadWholeAndSmartlyAgain)
{
    sim->WithPhone([](PhoneDescription &p) {
        SimContactsGeneration generation;
        // With the four contacts described before, this makes 500.
        generation.count = 496;
        generation.fieldsPerContact = 3;
        p.contacts.Generate(generation);
    });
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    EXPECT_EQ(book.Count(), 500);
    // The identifiers do not fit one answer: 500 of them take five requests, and the read must go
    // on until it has them all.
    EXPECT_EQ(CountOf(ReadContactIDs), 5);

    sim->ClearRequests();
    ASSERT_EQ(book.ReadFromPhone(0, true), 0);
    EXPECT_EQ(book.Count(), 500);
    // The template's fields only.
    EXPECT_EQ(CountOf(ReadContactField), 9);
    // One header for each of the 500 contacts and one for the template. No contact is opened
    // twice, since no file is fetched when nothing has changed.
    EXPECT_EQ(CountOf(ReadContactHeader), 501);
    for (int i = 0; i < book.Count(); ++i)
        ASSERT_EQ(book.GetEntry(i)->PhoneStorage(), 0) << i;
}

} // namespace

TEST_F(PhonebookReadTest, AFieldWhoseReplyIsLostIsDroppedAndTheRestOfTheContactKept)
{
    ASSERT_EQ(book.OpenDatabase(), 0);
    const auto fieldIds = [](const TSymbianPhonebookEntry &entry) {
        QList<qint32> ids;
        for (int i = 0; i < entry.Fields().Count(); ++i)
            ids.append(entry.Fields().GetField(i)->ID());
        return ids;
    };
    // Read without loss first, to have something to compare the incomplete contact with.
    std::unique_ptr<TSymbianPhonebookEntry> whole;
    ASSERT_EQ(book.ReadContact(13, nullptr, whole, 0, true, 0, TPBCallbacks(), 1, 1, 0), 0);
    ASSERT_TRUE(whole);
    ASSERT_EQ(fieldIds(*whole), (QList<qint32>{0, 1, 2, 3}));

    // The second field's reply is lost on the line. The agent answers in
    // order, so the third field's reply shows it lost: the tick clock
    // stands, and no time-out is waited for.
    sim->ClearRequests();
    sim->LoseReplyAt(ReadContactField, 2);
    std::unique_ptr<TSymbianPhonebookEntry> entry;
    {
        // Stands in for the tick count until the end of this block, so a wait that needs a
        // time-out cannot end by itself.
        TestTickClock clock;
        const quint32 start = clock.NowMs();
        // A way out if the read does wait for the lost answer: after 30 real seconds the clock
        // jumps past the time-out, so the test fails at the check below and does not hang.
        clock.AdvanceIfStillWaitingAfter(std::chrono::seconds(30), 61000);
        ASSERT_EQ(book.ReadContact(13, nullptr, entry, 0, true, 0, TPBCallbacks(), 1, 1, 0), 0);
        EXPECT_EQ(clock.NowMs(), start);
    }
    ASSERT_TRUE(entry);
    EXPECT_EQ(fieldIds(*entry), (QList<qint32>{0, 2, 3}));
    // The contact knows which of the phone's fields it lacks.
    EXPECT_EQ(entry->UnreadFields, QList<qint32>{1});
    // Positions close up after the loss while identifiers do not: position 1 now holds field 2,
    // which is at position 2 in the whole contact.
    EXPECT_EQ(entry->Fields().GetField(1)->ValueText(), whole->Fields().GetField(2)->ValueText());
    // Each of the four fields was asked for once; the lost one is not requested again.
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{ReadContactHeader, ReadContactField, ReadContactField,
                                                   ReadContactField, ReadContactField, EndReadContact}));
    // One lost answer does not cost the link, so the next read can use it.
    EXPECT_TRUE(link->Active);
    EXPECT_FALSE(link->Busy);

    // A whole read goes on past such a contact.
    sim->LoseReplyAt(ReadContactField, 2);
    EXPECT_EQ(book.ReadFromPhone(0, false, log.Callbacks()), 0);
    EXPECT_EQ(book.Count(), 4);
    EXPECT_EQ(log.finishes, QList<qint32>{0});
}

TEST_F(PhonebookReadTest, FileValuesTheAgentWritesIntoOneFileEachKeepTheirOwnBytes)
{
    // The agent writes both of the contact's file values into one file of
    // its own: sent together, the second field's request has overwritten
    // the first's file before the first is fetched.
    const QByteArray first("first file value");
    // The two values differ in length as well as content, so a swapped or partly overwritten file
    // would show.
    const QByteArray second("the second file value");
    sim->WithPhone([&](PhoneDescription &p) {
        for (SimContact &contact : p.contacts.entries) {
            if (contact.id != 12)
                continue;
            // 12's own fields would add requests and files to the counts below.
            contact.fields.clear();
            for (const QByteArray &bytes : {first, second}) {
                SimContactField field;
                field.label = QStringLiteral("Data");
                field.kind = SimValueFile;
                // One name for both values is what makes the second request overwrite the first
                // one's file.
                field.fileName = QStringLiteral("PB_VALUE.TMP");
                field.value = bytes;
                contact.fields.append(field);
            }
        }
    });
    ASSERT_EQ(book.OpenDatabase(), 0);
    sim->ClearRequests();
    std::unique_ptr<TSymbianPhonebookEntry> entry;
    // Both fields are requested together, and by then the file holds just the second value. Each
    // field is then requested again and its file fetched before the next, which makes four field
    // requests for two fields.
    ASSERT_EQ(book.ReadContact(12, nullptr, entry, 0, true, 0, TPBCallbacks(), 1, 1, 0), 0);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->Fields().Count(), 2);
    EXPECT_EQ(entry->Fields().GetField(0)->ValueData(), first);
    EXPECT_EQ(entry->Fields().GetField(1)->ValueData(), second);
    // Each was asked for again on its own, and its file fetched and deleted.
    EXPECT_EQ(IdsAskedFor(ReadContactField).size(), 4);
    // The second value's file must be deleted as well, or the read would leave the agent's working
    // file on the phone.
    EXPECT_TRUE(FileEndingIn(QStringLiteral("PB_VALUE.TMP")).isEmpty());
}
