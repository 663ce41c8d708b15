// The contacts service's write operations against the simulated agent: what
// travels for new, equal and changed contacts, groups and pictures, a write
// read back by a fresh service, and writes that fail, are cancelled or lose
// the link half-way.

#include "ContactsPhoneStore.h"
#include "n7650pbkReadRig.h"

#include "contacts/files/ContactVCards.h"
#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/Converters.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/media/BitmapImage.h"
#include "link/transport/BasicReader.h"
#include "support/HandTickClock.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using namespace AgentRequest;

const QString kAgentFolder = QStringLiteral("C:\\System\\Apps\\ZDLAgent\\");

// The contacts requests of the log, without the file transfers between them.
QList<TAgentRequest> ContactRequests(const QList<SimFrame> &frames)
{
    QList<TAgentRequest> keys;
    for (const SimFrame &f : frames) {
        if (f.Request().Group == 3)
            keys.append(f.Request());
    }
    return keys;
}

// A picture of the size, of random pixels so that JPEG cannot squeeze it.
QByteArray NoisyJpeg(int width, int height, int quality)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    const TBitmap bitmap = ImageToBitmap(image);
    return SaveBitmapToData(&bitmap, quality);
}

TBitmap Picture(const QByteArray &jpeg)
{
    TBitmap bitmap;
    LoadBitmapFromData(jpeg, &bitmap);
    return bitmap;
}

struct WriteLog
{
    QList<QList<qint32>> progress;  // {total, index, written}
    QList<qint32> finishes;
    int cancelAt = 0;

    TPBCallbacks Callbacks()
    {
        TPBCallbacks cb;
        cb.OnStart = [](IPhone *, int, int operation, bool &go) {
            EXPECT_EQ(operation, pbOpWrite);
            go = true;
        };
        cb.OnProgress = [this](IPhone *, int, int operation, qint32 total, qint32 index, qint32 written,
                               bool &cancel) {
            EXPECT_EQ(operation, pbOpWrite);
            progress.append({total, index, written});
            cancel = index == cancelAt;
        };
        cb.OnFinish = [this](IPhone *, int, int operation, qint32 &result) {
            EXPECT_EQ(operation, pbOpWrite);
            finishes.append(result);
        };
        return cb;
    }
};

class PhonebookWriteTest : public PhonebookRig
{
public:
    void SetUp() override { Start(ContactsPhone()); }

    // The simulator on the phone, the service's pauses off, the phone's
    // contacts read.
    void Start(PhoneDescription phone)
    {
        Begin(std::move(phone));
        book.WritePauses.AfterContactMs = 0;
        book.WritePauses.AfterBatchMs = 0;
        ASSERT_EQ(book.ReadFromPhone(0, false), 0);
        sim->ClearRequests();
    }

    // Another phone, or the same one afresh, with nothing left of the last.
    void Restart(PhoneDescription phone)
    {
        TearDown();
        sim.reset();
        link.reset();
        book.DetachTransport();
        while (book.Count() > 0)
            book.DeleteEntry(0);
        book.TakeDeletedEntries();
        book.CallerGroupList().Clear();
        book.RebuildSpeedDials(true);
        Start(std::move(phone));
    }

    // The phone plugged in again after a broken line, on a new link.
    void Reconnect()
    {
        link->OnDisconnect = nullptr;
        link->Close();
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        sys.Attach(link.get());
        book.AttachTransport(link.get(), book.ModelNumber());
        ASSERT_TRUE(sim->WaitForIdle(3000));
        sim->ClearRequests();
    }

    // A group made here that is to go to the phone.
    qint32 NewGroup(const QString &name)
    {
        TSymbianCallerGroupList &groups = book.CallerGroupList();
        TSymbianCallerGroup *group = groups.GetGroup(groups.NewGroup(0, name, false));
        group->SetStorage(TSymbianCallerGroup::StoragePhone);
        return group->ID();
    }

    TSymbianPhonebookEntry *Entry(qint32 id) const { return book.GetEntry(book.IndexOfID(id)); }

    // A contact made here, with the names given and in the groups.
    TSymbianPhonebookEntry *NewContact(const QString &first, const QString &last, const QList<qint32> &groups = {})
    {
        TSymbianPhonebookEntry *held = book.AddEntry(std::make_unique<TSymbianPhonebookEntry>(), false);
        held->SetFirstName(first);
        held->SetLastName(last);
        for (const qint32 group : groups)
            held->Groups.Add(group);
        held->Changed = true;
        return held;
    }

    QList<QByteArray> PayloadsOf(TAgentRequest request) const
    {
        QList<QByteArray> payloads;
        for (const SimFrame &f : sim->Requests()) {
            if (f.Request() == request)
                payloads.append(f.payload);
        }
        return payloads;
    }

    bool DatabaseOpenOnPhone() const
    {
        return sim->WithPhone([](PhoneDescription &p) { return p.contacts.databaseOpen; });
    }

    QList<quint32> PhoneGroupsOf(quint32 id) const
    {
        return sim->WithPhone([id](PhoneDescription &p) {
            const SimContact *c = p.contacts.Find(id);
            return c ? c->groups : QList<quint32>();
        });
    }

    // A second service that reads the same phone afresh.
    std::unique_ptr<T7650Phonebook> ReadAgain()
    {
        auto fresh = std::make_unique<T7650Phonebook>();
        fresh->SetOwner(nullptr, &sys);
        fresh->AttachTransport(link.get(), book.ModelNumber());
        EXPECT_EQ(fresh->ReadFromPhone(0, false), 0);
        return fresh;
    }

    WriteLog log;
};

// ---- what travels ----------------------------------------------------------

TEST_F(PhonebookWriteTest, ANewContactIsCreatedFilledCommittedAndPutInItsPhoneGroups)
{
    const qint32 localGroup = NewGroup(QStringLiteral("Nur hier"));
    ASSERT_LE(localGroup, 0);
    TSymbianPhonebookEntry *added = NewContact(QStringLiteral("Neu"), QStringLiteral("Kontakt"), {101, localGroup});

    EXPECT_EQ(book.WriteContacts(true, 0, true, log.Callbacks()), 1);
    EXPECT_EQ(ContactRequests(sim->Requests()),
              (QList<TAgentRequest>{OpenContactsDatabase, ReadContactIDs, CreateContact, ReadContactHeader,
                                    EndReadContact, OpenContactForEdit, AddContactField, AddContactField,
                                    CommitContact, AddContactToGroup, CloseContactsDatabase}));
    ASSERT_GE(added->ID(), 1);
    EXPECT_EQ(PayloadsOf(AddContactToGroup), QList<QByteArray>{BE32ToBytes(quint32(added->ID())) + H("00000065")});
    EXPECT_FALSE(added->Changed);
    EXPECT_FALSE(added->StringUid.isEmpty());
    EXPECT_NE(added->LastModified, 0);
    EXPECT_EQ(log.progress, (QList<QList<qint32>>{{1, 1, 0}}));
    EXPECT_EQ(log.finishes, QList<qint32>{1});
    EXPECT_FALSE(link->Busy);
    EXPECT_FALSE(DatabaseOpenOnPhone());
}

TEST_F(PhonebookWriteTest, AContactEqualToThePhonesIsReadButNotCommitted)
{
    TSymbianPhonebookEntry *hanako = Entry(13);
    hanako->Changed = true;
    EXPECT_EQ(book.WriteContacts(true, 0, true, log.Callbacks()), 0);

    QList<TAgentRequest> expected{OpenContactsDatabase, ReadContactIDs, ReadContactHeader};
    for (int i = 0; i < 4; ++i)
        expected += ReadContactField;
    expected += {EndReadContact, OpenContactForEdit, CloseContactsDatabase};
    EXPECT_EQ(ContactRequests(sim->Requests()), expected);
    EXPECT_FALSE(hanako->Changed);
    EXPECT_EQ(log.finishes, QList<qint32>{0});
}

TEST_F(PhonebookWriteTest, ADefaultMarkAloneTravelsAsItsUidInAFieldUpdate)
{
    // A model with messaging marks.
    PhoneDescription phone = ContactsPhone();
    phone.identity.machineUid = 0x101FBB55;  // 6630
    Restart(phone);
    ASSERT_EQ(book.ModelNumber(), 6630);
    TSymbianPhoneNumber *mobile = Entry(11)->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any);
    ASSERT_NE(mobile, nullptr);
    ASSERT_EQ(mobile->ID(), 2);

    struct MarkCase
    {
        const char *what;
        bool on;
        QByteArray presence;  // label, text, date, add, remove, vCard, A, B, C, D, data
        QByteArray uids;
    };
    const QList<MarkCase> cases = {
        {"set", true, H("00 01 00 01 00 00 01 01 00 00 00"), H("0001 101f4cf1")},
        {"cleared", false, H("00 01 00 00 01 00 01 01 00 00 00"), H("0001 101f4cf1")},
    };
    for (const MarkCase &c : cases) {
        SCOPED_TRACE(c.what);
        mobile->SetDefaultSMS(c.on);
        ASSERT_EQ(mobile->GetDefaultSMS(), c.on);
        Entry(11)->Changed = true;
        sim->ClearRequests();
        EXPECT_EQ(book.WriteContacts(true, 0, true), 1);
        const QByteArray expected =
            H("0002 00") + c.presence + CountedU(QStringLiteral("+491701234567")) + c.uids + H("00 00");
        EXPECT_EQ(PayloadsOf(UpdateContactField), QList<QByteArray>{expected});
        EXPECT_EQ(CountOf(CommitContact), 1);
        EXPECT_EQ(CountOf(AddContactField) + CountOf(DeleteContactField), 0);
    }
}

TEST_F(PhonebookWriteTest, ANewPictureGoesUpAsAFileInTheAgentsFolder)
{
    const QByteArray jpeg = NoisyJpeg(40, 48, 90);
    const TBitmap picture = Picture(jpeg);
    TSymbianPhonebookEntry *hanako = Entry(13);
    hanako->SetPicture(&picture);
    const QByteArray stored = hanako->Fields().FindKind(FieldKind::Picture, FieldLocation::Any)->ValueData();
    ASSERT_FALSE(stored.isEmpty());

    EXPECT_EQ(book.WriteContacts(true, 0, true), 1);
    const QByteArray path = CountedU(kAgentFolder + QStringLiteral("TempPic.jpg"));
    const QList<QByteArray> adds = PayloadsOf(AddContactField);
    ASSERT_EQ(adds.size(), 1);
    EXPECT_TRUE(adds.first().startsWith(H("0005 0000") + path));
    const QList<TAgentRequest> keys = RequestKeys();
    const qsizetype upload = keys.indexOf(CreateFileForWrite);
    ASSERT_GE(upload, 0);
    EXPECT_LT(upload, keys.indexOf(AddContactField));

    std::unique_ptr<T7650Phonebook> fresh = ReadAgain();
    const TSymbianPhonebookEntry *again = fresh->GetEntry(fresh->IndexOfID(13));
    ASSERT_NE(again, nullptr);
    const TSymbianPhoneNumber *read = again->Fields().FindKind(FieldKind::Picture, FieldLocation::Any);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ValueData(), stored);
}

struct PictureCase
{
    const char *what;
    qint32 contact;
    bool remove;          // the picture field is deleted rather than changed
    QString file;         // the phone file the field refers to
    bool fileReplaced;    // that file holds the new picture afterwards
    bool fileKept;        // that file is still on the phone
    int updates;          // 3/63 sent
};

TEST_F(PhonebookWriteTest, OnlyOurOwnPictureFilesAreReplacedOrRemoved)
{
    // Contact 15's picture is a file the program put in the agent's folder;
    // 11's is the user's, in the gallery.
    const QString own = kAgentFolder + QStringLiteral("pb_own_15.jpg");
    const QByteArray ownBytes = NoisyJpeg(8, 8, 50);
    PhoneDescription phone = ContactsPhone();
    phone.files.append({own, ownBytes, QString(), QDateTime::currentDateTime(), 0});
    SimContact owner;
    owner.id = 15;
    owner.modified = QDateTime(QDate(2007, 5, 1), QTime(10, 0));
    owner.fields = {
        SimContactField::Text({0x1000137c}, 0x1000402e, QStringLiteral("Vorname"), QStringLiteral("Own")),
        SimContactField::Text({0x10005dd1, 0x10004027}, 0x10004027, QString(), QStringLiteral("file://") + own)};
    phone.contacts.entries.append(owner);
    const QString gallery = QStringLiteral("C:\\Data\\Images\\anna.jpg");

    const QList<PictureCase> cases = {
        {"our own file, changed", 15, false, own, true, true, 0},
        {"our own file, deleted", 15, true, own, false, false, 0},
        {"a gallery file, changed", 11, false, gallery, false, true, 1},
        {"a gallery file, deleted", 11, true, gallery, false, true, 0},
    };
    for (const PictureCase &c : cases) {
        SCOPED_TRACE(c.what);
        Restart(phone);
        const QByteArray before = FileOnPhone(c.file);
        ASSERT_FALSE(before.isEmpty());
        TSymbianPhonebookEntry *entry = Entry(c.contact);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->GetPicture(), nullptr);
        const QByteArray jpeg = NoisyJpeg(20, 24, 80);
        const TBitmap changed = Picture(jpeg);
        entry->SetPicture(c.remove ? nullptr : &changed);

        EXPECT_EQ(book.WriteContacts(true, 0, true), 1);
        EXPECT_EQ(CountOf(UpdateContactField), c.updates);
        EXPECT_EQ(CountOf(DeleteContactField), c.remove ? 1 : 0);
        EXPECT_EQ(CountOf(CommitContact), 1);
        const QByteArray after = FileOnPhone(c.file);
        EXPECT_EQ(!after.isEmpty(), c.fileKept);
        if (c.fileReplaced) {
            EXPECT_EQ(after, entry->Fields().FindKind(FieldKind::Picture, FieldLocation::Any)->ValueData());
        } else if (c.fileKept) {
            EXPECT_EQ(after, before);
        }
        if (c.updates > 0) {
            // The field takes a copy in the agent's folder instead.
            const QByteArray update = PayloadsOf(UpdateContactField).first();
            EXPECT_EQ(update.mid(13, 1), H("01"));  // the data part
            EXPECT_TRUE(update.contains(CountedU(kAgentFolder + QStringLiteral("TempPic.jpg"))));
        }
        if (!c.remove) {
            std::unique_ptr<T7650Phonebook> fresh = ReadAgain();
            const TSymbianPhonebookEntry *again = fresh->GetEntry(fresh->IndexOfID(c.contact));
            ASSERT_NE(again, nullptr);
            const TBitmap *read = again->GetPicture();
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->width(), 20);
        }
    }
}

TEST_F(PhonebookWriteTest, APictureTooLargeForOneFieldArrivesScaledAndOtherDataIsRefused)
{
    const QByteArray huge = NoisyJpeg(900, 900, 100);
    ASSERT_GT(huge.size(), T7650Phonebook::MaxFieldData);
    const TBitmap picture = Picture(huge);
    Entry(13)->SetPicture(&picture);
    EXPECT_EQ(book.WriteContacts(true, 0, true), 1);

    std::unique_ptr<T7650Phonebook> fresh = ReadAgain();
    const TSymbianPhoneNumber *read =
        fresh->GetEntry(fresh->IndexOfID(13))->Fields().FindKind(FieldKind::Picture, FieldLocation::Any);
    ASSERT_NE(read, nullptr);
    EXPECT_LE(read->ValueData().size(), T7650Phonebook::MaxFieldData);
    TBitmap decoded;
    ASSERT_TRUE(LoadBitmapFromData(read->ValueData(), &decoded));
    EXPECT_LE(decoded.width(), GetContactPictureWidth(book.ModelNumber()));
    EXPECT_LE(decoded.height(), GetContactPictureHeight(book.ModelNumber()));

    // A note of bytes has no smaller form: refused, so the contact is
    // dropped uncommitted on the phone and waits for the next write.
    auto note = std::make_unique<TSymbianPhoneNumber>();
    SetFieldKind(note->FieldTypes(), FieldKind::Note);
    note->SetValueData(QByteArray(T7650Phonebook::MaxFieldData + 1, 'n'));
    TSymbianPhonebookEntry *petr = Entry(12);
    petr->Fields().AddField(std::move(note), TSymbianPhoneNumberList::Append);
    sim->ClearRequests();
    EXPECT_EQ(book.WriteContacts(true, 0, true), pbSaveContactError);
    EXPECT_EQ(CountOf(AddContactField), 0);
    EXPECT_EQ(CountOf(CommitContact), 0);
    EXPECT_TRUE(petr->Changed);
    EXPECT_EQ(RequestKeys().last(), CloseContactsDatabase);
}

struct AddressCase
{
    const char *what;
    TAgentRequest refused;  // answered with a refusal; none: the write goes through
    qint32 result;
};

TEST_F(PhonebookWriteTest, AnAddressIsCompletedOnlyForTheWriteWhateverWayItEnds)
{
    const QList<AddressCase> cases = {
        {"written", TAgentRequest{}, 1},
        {"the field refused", AddContactField, pbSaveContactError},
        {"the commit refused", CommitContact, pbSaveContactError},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.what);
        Restart(ContactsPhone());
        TSymbianPhonebookEntry *hanako = Entry(13);
        hanako->Fields().AddNewField(0, QString(), QStringLiteral("Berlin"), 0, FieldKind::City,
                                     FieldLocation::Business, false, TSymbianPhoneNumberList::Append);
        QStringList before;
        for (int i = 0; i < hanako->Fields().Count(); ++i)
            before.append(hanako->Fields().GetField(i)->GetValueText());
        if (c.refused.Group != 0)
            Answer(c.refused, H("ffec"));

        EXPECT_EQ(book.WriteContacts(true, 0, true), c.result);
        // The city alone went to the phone: an empty part pairs with the
        // phone's part, it is never added there ...
        EXPECT_EQ(CountOf(AddContactField), 1);
        // ... and the empty parts are gone here again.
        QStringList after;
        for (int i = 0; i < hanako->Fields().Count(); ++i)
            after.append(hanako->Fields().GetField(i)->GetValueText());
        EXPECT_EQ(after, before);
    }
}

TEST_F(PhonebookWriteTest, AFieldWithoutAValueIsNotAddedOnThePhone)
{
    TSymbianPhonebookEntry *hanako = Entry(13);
    TSymbianPhoneNumberList &fields = hanako->Fields();
    fields.AddNewField(0, QString(), QString(), 0, FieldKind::Fax, FieldLocation::General, false,
                       TSymbianPhoneNumberList::Append);
    fields.AddNewField(0, QString(), QStringLiteral("hanako@example.jp"), 0, FieldKind::Email,
                       FieldLocation::General, false, TSymbianPhoneNumberList::Append);
    EXPECT_EQ(book.WriteContacts(true, 0, true), 1);
    EXPECT_EQ(CountOf(AddContactField), 1);
    std::unique_ptr<T7650Phonebook> fresh = ReadAgain();
    const TSymbianPhonebookEntry *read = fresh->GetEntry(fresh->IndexOfID(13));
    EXPECT_EQ(read->Fields().FindKind(FieldKind::Fax, FieldLocation::Any), nullptr);
    EXPECT_NE(read->Fields().FindKind(FieldKind::Email, FieldLocation::Any), nullptr);
}

// ---- caller groups ---------------------------------------------------------

struct GroupWriteCase
{
    const char *what;
    bool changedOnly;
    QString renameLocally;  // the new name of group 102, if any
    QList<qint32> renamed;  // the groups 3/35 names
};

TEST_F(PhonebookWriteTest, GroupsAreRenamedOnlyWhenChangedOrAllAreAsked)
{
    const QList<GroupWriteCase> cases = {
        {"nothing changed", true, QString(), {}},
        {"one renamed", true, QStringLiteral("Kollegen"), {102}},
        {"all, changed or not", false, QString(), {101, 102}},
    };
    for (const GroupWriteCase &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.renameLocally.isEmpty())
            book.CallerGroupList().GetGroup(book.CallerGroupList().IndexOfID(102))->SetName(c.renameLocally);
        sim->ClearRequests();
        EXPECT_EQ(book.WriteCallerGroups(c.changedOnly, true), 0);
        EXPECT_EQ(CountOf(ReadCallerGroupName), 4);
        QList<qint32> renamed;
        for (const QByteArray &payload : PayloadsOf(RenameCallerGroup))
            renamed.append(GetBE32(payload, 1));
        EXPECT_EQ(renamed, c.renamed);
        EXPECT_EQ(CountOf(CreateCallerGroup), 0);
        EXPECT_FALSE(book.CallerGroupList().IsModified());
    }
    std::unique_ptr<T7650Phonebook> fresh = ReadAgain();
    EXPECT_EQ(fresh->CallerGroupList().GetGroup(fresh->CallerGroupList().IndexOfID(102))->Name(),
              QStringLiteral("Kollegen"));
}

TEST_F(PhonebookWriteTest, ALocalGroupNamedLikeAPhoneGroupBecomesThatGroup)
{
    T7650Phonebook local;
    local.SetOwner(nullptr, &sys);
    local.AttachTransport(link.get(), book.ModelNumber());
    TSymbianCallerGroupList &localGroups = local.CallerGroupList();
    const qint32 localId = localGroups.GetGroup(localGroups.NewGroup(0, QStringLiteral("FAMILY"), false))->ID();
    ASSERT_LE(localId, 0);
    TSymbianPhonebookEntry *member = local.AddEntry(std::make_unique<TSymbianPhonebookEntry>(), false);
    member->SetFirstName(QStringLiteral("Member"));
    member->Groups.Add(localId);

    EXPECT_EQ(local.WriteCallerGroups(true, true), 0);
    EXPECT_EQ(CountOf(CreateCallerGroup), 0);
    const TSymbianCallerGroupList &groups = local.CallerGroupList();
    ASSERT_EQ(groups.Count(), 2);
    EXPECT_EQ(groups.IndexOfID(localId), -1);
    ASSERT_GE(groups.IndexOfID(101), 0);
    EXPECT_EQ(groups.GetGroup(groups.IndexOfID(101))->Name(), QStringLiteral("FAMILY"));
    EXPECT_GE(groups.IndexOfID(102), 0);
    EXPECT_EQ(member->Groups.Values(), QList<qint32>{101});
}

TEST_F(PhonebookWriteTest, OnASonyEricssonPhoneTheGroupsItManagesStay)
{
    PhoneDescription phone = ContactsPhone();
    phone.identity.machineUid = 0x101F408B;  // P800
    phone.contacts.groups.append({2, QStringLiteral("VIP")});
    for (SimContact &c : phone.contacts.entries) {
        if (c.id == 11)
            c.groups = {2, 101};
    }
    Restart(phone);
    ASSERT_TRUE(IsSonyEricssonModel(book.ModelNumber()));

    TSymbianPhonebookEntry *anna = Entry(11);
    // The phone's own group is not among those the program keeps.
    EXPECT_EQ(anna->Groups.Values(), QList<qint32>{101});
    anna->Groups.Clear();
    anna->Changed = true;
    EXPECT_GE(book.WriteContacts(true, 0, true), 0);
    QList<qint32> left;
    for (const QByteArray &payload : PayloadsOf(RemoveContactFromGroup))
        left.append(GetBE32(payload, 5));
    EXPECT_EQ(left, QList<qint32>{101});
    EXPECT_EQ(PhoneGroupsOf(11), QList<quint32>{2});
}

// ---- a write read back -----------------------------------------------------

TEST_F(PhonebookWriteTest, AFreshReadAfterAWriteEqualsTheEditedContacts)
{
    TSymbianPhonebookEntry *anna = Entry(11);
    TSymbianPhonebookEntry *petr = Entry(12);
    TSymbianPhonebookEntry *hanako = Entry(13);
    petr->SetLastName(QStringLiteral("Петров"));
    TSymbianPhoneNumber *office = anna->Fields().AddNewField(0, QString(), QStringLiteral("+4930123456"), 0,
                                                             FieldKind::Telephone, FieldLocation::Business, false,
                                                             TSymbianPhoneNumberList::Append);
    ASSERT_NE(office, nullptr);
    const int home = hanako->Fields().IndexOf(hanako->Fields().FindKind(FieldKind::Telephone, FieldLocation::Any));
    ASSERT_GE(home, 0);
    hanako->Fields().DeleteField(home);
    anna->Groups.Clear();
    anna->Groups.Add(102);
    const qint32 localGroup = NewGroup(QStringLiteral("Freunde"));
    TSymbianPhonebookEntry *fresh = NewContact(QStringLiteral("Jan"), QStringLiteral("Novák"), {localGroup, 101});
    TSymbianPhoneNumber *mobile = fresh->Fields().AddNewField(0, QString(), QStringLiteral("+420601234567"), 0,
                                                              FieldKind::Mobile, FieldLocation::General, false,
                                                              TSymbianPhoneNumberList::Append);
    // Speed dials on a field added in this very write, on one of a new
    // contact, on a field already there (taking a position that another
    // contact holds), and a position emptied.
    book.SetSpeedDial(7, office);
    book.SetSpeedDial(8, mobile);
    book.SetSpeedDial(5, anna->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any));
    book.SetSpeedDial(2, nullptr);
    for (TSymbianPhonebookEntry *e : {anna, petr, hanako})
        e->Changed = true;

    const qint32 written = book.WriteToPhone(true, 0, false, log.Callbacks());
    EXPECT_EQ(written, 4);
    EXPECT_EQ(log.finishes, QList<qint32>{4});
    EXPECT_EQ(RequestKeys().last(), CloseContactsDatabase);
    EXPECT_FALSE(link->Busy);
    EXPECT_FALSE(book.IsModified());
    EXPECT_FALSE(book.CallerGroupList().IsModified());
    // Position 5 was 12's: freed for its holder before 11 takes it.
    const QList<QByteArray> clears = PayloadsOf(ClearSpeedDial);
    EXPECT_TRUE(clears.contains(H("0000000c 0005")));

    // Contact data stay out of the trace.
    for (const QByteArray &line : CallLogger.Lines()) {
        EXPECT_FALSE(line.contains("+420601234567")) << line.constData();
        EXPECT_FALSE(line.contains("+4930123456")) << line.constData();
    }

    std::unique_ptr<T7650Phonebook> again = ReadAgain();
    ASSERT_EQ(again->Count(), book.Count());
    for (int i = 0; i < book.Count(); ++i) {
        const TSymbianPhonebookEntry *mine = book.GetEntry(i);
        SCOPED_TRACE(mine->GetDisplayName().toStdString());
        const TSymbianPhonebookEntry *read = again->GetEntry(again->IndexOfID(mine->ID()));
        ASSERT_NE(read, nullptr);
        QList<qint32> readGroups = read->Groups.Values();
        QList<qint32> myGroups = mine->Groups.Values();
        std::sort(readGroups.begin(), readGroups.end());
        std::sort(myGroups.begin(), myGroups.end());
        EXPECT_EQ(readGroups, myGroups);
        EXPECT_EQ(read->StringUid, mine->StringUid);
        ASSERT_EQ(read->Fields().Count(), mine->Fields().Count());
        for (int f = 0; f < mine->Fields().Count(); ++f) {
            const TSymbianPhoneNumber *a = mine->Fields().GetField(f);
            const TSymbianPhoneNumber *b = read->Fields().GetField(f);
            EXPECT_EQ(b->GetKind(), a->GetKind()) << f;
            EXPECT_EQ(b->GetLocation(), a->GetLocation()) << f;
            EXPECT_EQ(b->GetValueText(), a->GetValueText()) << f;
            // A field without a label of its own has the phone's.
            const QString label = a->FieldLabel().isEmpty()
                                      ? again->FieldLabelList().GetFieldLabel(a->GetKind(), a->GetLocation())
                                      : a->FieldLabel();
            EXPECT_EQ(b->FieldLabel(), label) << f;
            EXPECT_EQ(b->ID(), a->ID()) << f;
        }
    }
    const TSymbianCallerGroupList &groups = again->CallerGroupList();
    ASSERT_EQ(groups.Count(), book.CallerGroupList().Count());
    for (int g = 0; g < groups.Count(); ++g) {
        const TSymbianCallerGroup *mine = book.CallerGroupList().GetGroup(g);
        ASSERT_GE(groups.IndexOfID(mine->ID()), 0) << mine->Name().toStdString();
        EXPECT_EQ(groups.GetGroup(groups.IndexOfID(mine->ID()))->Name(), mine->Name());
    }
    for (int position = 2; position <= 9; ++position) {
        SCOPED_TRACE(position);
        const TSymbianPhoneNumber *mine = book.GetSpeedDial(position);
        const TSymbianPhoneNumber *read = again->GetSpeedDial(position);
        ASSERT_EQ(read == nullptr, mine == nullptr);
        if (mine) {
            EXPECT_EQ(read->Entry()->ID(), mine->Entry()->ID());
            EXPECT_EQ(read->ValueText(), mine->ValueText());
        }
    }
    EXPECT_EQ(again->GetSpeedDial(8)->ValueText(), QStringLiteral("+420601234567"));
    EXPECT_EQ(again->GetSpeedDial(7)->ValueText(), QStringLiteral("+4930123456"));
}

// ---- failures --------------------------------------------------------------

struct RefusalCase
{
    const char *what;
    TAgentRequest refused;
    // Which of those requests the phone refuses (1: the first).
    int occurrence;
    // Makes the change that meets the refusal; the contact it changed.
    std::function<TSymbianPhonebookEntry *(PhonebookWriteTest &)> change;
};

TEST_F(PhonebookWriteTest, ARefusedFieldLeavesThePhonesContactAsItWasAndTheContactChanged)
{
    const QList<RefusalCase> cases = {
        {"an added field", AddContactField, 1,
         [](PhonebookWriteTest &t) { return t.NewContact(QStringLiteral("Voll"), QStringLiteral("Speicher")); }},
        // The first update would go through: a commit would keep the new
        // last name beside the old number.
        {"the second of two updates", UpdateContactField, 2,
         [](PhonebookWriteTest &t) {
             t.Entry(12)->SetLastName(QStringLiteral("Petrov"));
             t.Entry(12)->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any)->SetValueText(
                 QStringLiteral("+74950000000"));
             return t.Entry(12);
         }},
        {"a deleted field", DeleteContactField, 1,
         [](PhonebookWriteTest &t) {
             t.Entry(13)->SetFirstName(QStringLiteral("Hanako"));
             TSymbianPhoneNumberList &fields = t.Entry(13)->Fields();
             fields.DeleteField(fields.IndexOf(fields.FindKind(FieldKind::Telephone, FieldLocation::Any)));
             return t.Entry(13);
         }},
        {"a picture's upload", CreateFileForWrite, 1,
         [](PhonebookWriteTest &t) {
             const TBitmap picture = Picture(NoisyJpeg(16, 16, 80));
             t.Entry(13)->SetPicture(&picture);
             return t.Entry(13);
         }},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.what);
        Restart(ContactsPhone());
        TSymbianPhonebookEntry *entry = c.change(*this);
        const qint32 id = entry->ID();
        const std::unique_ptr<T7650Phonebook> before = id > 0 ? ReadAgain() : nullptr;
        sim->ClearRequests();
        sim->RefuseRequest(c.refused, H("ffec"), c.occurrence);
        WriteLog calls;
        EXPECT_EQ(book.WriteToPhone(true, 0, false, calls.Callbacks()), pbSaveContactError);
        EXPECT_EQ(calls.finishes, QList<qint32>{pbSaveContactError});
        EXPECT_GE(CountOf(c.refused), 1);
        EXPECT_EQ(CountOf(CommitContact), 0);
        EXPECT_TRUE(entry->Changed);
        EXPECT_EQ(RequestKeys().last(), CloseContactsDatabase);
        EXPECT_FALSE(DatabaseOpenOnPhone());
        EXPECT_FALSE(link->Busy);
        if (before) {
            // Not one of the changes reached the phone's copy.
            const std::unique_ptr<T7650Phonebook> after = ReadAgain();
            const TSymbianPhonebookEntry *was = before->GetEntry(before->IndexOfID(id));
            const TSymbianPhonebookEntry *is = after->GetEntry(after->IndexOfID(id));
            ASSERT_NE(is, nullptr);
            EXPECT_TRUE(SameFields(was, is));
        }
    }
}

TEST_F(PhonebookWriteTest, ACancelKeepsTheContactsCommittedBeforeIt)
{
    Entry(11)->SetLastName(QStringLiteral("Beispiel"));
    Entry(12)->SetLastName(QStringLiteral("Petrov"));
    Entry(13)->SetFirstName(QStringLiteral("Hanako"));
    log.cancelAt = 2;
    EXPECT_EQ(book.WriteToPhone(true, 0, false, log.Callbacks()), pbInterrupted);
    EXPECT_EQ(log.finishes, QList<qint32>{pbInterrupted});
    EXPECT_EQ(CountOf(CommitContact), 1);
    EXPECT_FALSE(Entry(11)->Changed);
    EXPECT_TRUE(Entry(12)->Changed);
    EXPECT_TRUE(Entry(13)->Changed);
    EXPECT_EQ(RequestKeys().last(), CloseContactsDatabase);
    EXPECT_FALSE(link->Busy);

    std::unique_ptr<T7650Phonebook> again = ReadAgain();
    EXPECT_EQ(again->GetEntry(again->IndexOfID(11))->GetLastName(), QStringLiteral("Beispiel"));
    EXPECT_EQ(again->GetEntry(again->IndexOfID(12))->GetLastName(), QStringLiteral("Иванов"));
}

// The program is told to end (a log-out) while the write pauses between
// contacts: the pause ends at once, the write stops before the next
// contact, and what the phone stored is kept as agreed.
TEST_F(PhonebookWriteTest, AStopDuringAPauseBetweenContactsEndsThePause)
{
    Entry(11)->SetLastName(QStringLiteral("Beispiel"));
    Entry(12)->SetLastName(QStringLiteral("Petrov"));
    // An hour: a pause that did not read the stop would hold the write past
    // any run's time-out, so the test asserts no time of its own.
    book.WritePauses.AfterContactMs = 3600 * 1000;
    TPBCallbacks callbacks = log.Callbacks();
    // The stop is asked by an event, which only the pause after the first
    // contact stored gives a chance to run.
    bool stop = false;
    bool stopQueued = false;
    // Gone with the test, should the event never have run.
    QObject stopContext;
    callbacks.OnProgress = [&](IPhone *, int, int, qint32, qint32, qint32 written, bool &cancel) {
        if (written >= 1 && !stopQueued) {
            stopQueued = true;
            QTimer::singleShot(0, &stopContext, [&stop] { stop = true; });
        }
        cancel = stop;
    };

    EXPECT_EQ(book.WriteToPhone(true, 0, false, callbacks), pbInterrupted);

    EXPECT_TRUE(stop);
    EXPECT_EQ(CountOf(CommitContact), 1);
    EXPECT_FALSE(Entry(11)->Changed);
    EXPECT_TRUE(Entry(12)->Changed);
    EXPECT_EQ(RequestKeys().last(), CloseContactsDatabase);
    std::unique_ptr<T7650Phonebook> again = ReadAgain();
    EXPECT_EQ(again->GetEntry(again->IndexOfID(11))->GetLastName(), QStringLiteral("Beispiel"));
    EXPECT_EQ(again->GetEntry(again->IndexOfID(12))->GetLastName(), QStringLiteral("Иванов"));
}

struct EarlyFailure
{
    const char *what;
    TAgentRequest request;
    QByteArray answer;
    qint32 result;
};

TEST_F(PhonebookWriteTest, AFailedStepEndsTheWriteWithItsCodeAndClosesTheDatabase)
{
    const QList<EarlyFailure> cases = {
        {"the group list", ReadCallerGroupIDs, H("ffee"), pbReadCallerGroupsError},
        {"a group's name", ReadCallerGroupName, H("ffff"), pbReadCallerGroupNameError},
        {"the contact list", ReadContactIDs, H("ffee"), pbReadContactsListError},
        {"a new contact", CreateContact, H("00000000"), pbCreateContactError},
        {"opening a contact", OpenContactForEdit, H("ffff"), pbModifyContactError},
        {"a commit", CommitContact, H("ffec"), pbSaveContactError},
        {"a speed dial", AgentRequest::SetSpeedDial, H("fffa"), pbWriteSpeedDialError},
        {"reading a position to free", ReadSpeedDial, QByteArray(), pbReadSpeedDialError},
        {"freeing a position", ClearSpeedDial, H("ffff"), pbDeleteSpeedDialError},
    };
    for (const EarlyFailure &c : cases) {
        SCOPED_TRACE(c.what);
        Restart(ContactsPhone());
        Entry(12)->SetLastName(QStringLiteral("Petrov"));
        NewContact(QStringLiteral("Neu"), QStringLiteral("Kontakt"));
        book.SetSpeedDial(3, Entry(12)->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any));
        book.SetSpeedDial(2, nullptr);
        Answer(c.request, c.answer);
        WriteLog calls;
        EXPECT_EQ(book.WriteToPhone(true, 0, false, calls.Callbacks()), c.result);
        EXPECT_EQ(RequestKeys().last(), CloseContactsDatabase);
        EXPECT_FALSE(DatabaseOpenOnPhone());
        EXPECT_FALSE(link->Busy);
        // The finish callback hears only of the contacts and speed dials.
        const bool groupStep = c.request == ReadCallerGroupIDs || c.request == ReadCallerGroupName;
        EXPECT_EQ(calls.finishes, groupStep ? QList<qint32>{} : QList<qint32>{c.result});
    }
}

TEST_F(PhonebookWriteTest, ABusyLinkIsRefusedBeforeAnyRequest)
{
    link->Busy = true;
    EXPECT_EQ(book.WriteToPhone(false, 0, false, log.Callbacks()), pbOpenDatabaseError);
    EXPECT_EQ(book.PackDatabase(), pbOpenDatabaseError);
    EXPECT_EQ(book.WriteCallerGroups(false, true), pbOpenDatabaseError);
    EXPECT_EQ(book.WriteSpeedDials(true), pbAccessError);
    EXPECT_EQ(sim->RequestCount(), 0);
    EXPECT_TRUE(log.finishes.isEmpty());
    EXPECT_TRUE(link->Busy);
    link->Busy = false;

    // A pack the phone found not needed reads no size.
    const qint32 packed = book.PackDatabase();
    ASSERT_TRUE(packed == 0 || packed == -1) << packed;
    QList<TAgentRequest> expected{OpenContactsDatabase, CompactContactsDatabase};
    if (packed == 0)
        expected += ReadContactsDatabaseSize;
    expected += CloseContactsDatabase;
    EXPECT_EQ(RequestKeys(), expected);
}

struct HangUpCase
{
    const char *what;
    TAgentRequest at;
};

TEST_F(PhonebookWriteTest, AHangUpMidWriteEndsWithAFailureAndRestoresBusy)
{
    const QList<HangUpCase> cases = {
        {"at a new contact", CreateContact},
        {"at a field", AddContactField},
        {"at a commit", CommitContact},
        {"at a group", AddContactToGroup},
        {"at a speed dial", AgentRequest::SetSpeedDial},
    };
    for (const HangUpCase &c : cases) {
        SCOPED_TRACE(c.what);
        Restart(ContactsPhone());
        book.Timeout = 500;
        NewContact(QStringLiteral("Neu"), QStringLiteral("Kontakt"), {101});
        book.SetSpeedDial(3, Entry(12)->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any));
        sim->HangUpAt(c.at, 1);
        EXPECT_LT(book.WriteToPhone(true, 0, false, log.Callbacks()), 0);
        EXPECT_FALSE(link->Busy);
        EXPECT_EQ(book.Transport(), nullptr);
    }
}

TEST_F(PhonebookWriteTest, AContactDeletedInBothStagesDoesNotComeBackWithTheNextRead)
{
    TSymbianPhonebookEntry *petr = Entry(12);
    book.MarkDeleted(petr);
    book.RemoveEntry(petr);
    EXPECT_TRUE(book.IsModified());

    EXPECT_GE(book.WriteToPhone(true, 0, false), 0);
    // No request of the agent deletes a contact: the phone keeps it, and
    // the write has met the removal.
    EXPECT_EQ(book.DeletedCount(), 1);
    EXPECT_FALSE(book.IsModified());
    EXPECT_FALSE(book.IsGroupInUse(102));

    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    EXPECT_EQ(book.IndexOfID(12), -1);
    EXPECT_EQ(book.DeletedCount(), 1);
    ASSERT_EQ(book.ReadFromPhone(0, true), 0);
    EXPECT_EQ(book.IndexOfID(12), -1);

    // Deleted on the phone itself, it is forgotten here too.
    sim->WithPhone([](PhoneDescription &p) {
        p.contacts.entries.removeIf([](const SimContact &c) { return c.id == 12; });
    });
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    EXPECT_EQ(book.DeletedCount(), 0);
    EXPECT_EQ(book.IndexOfID(12), -1);
}

// The phone's own user changes Anna (another first name, a new number)
// after the computer's read, with the time of that change.
void ChangeAnnaOnPhone(PhoneDescription &phone)
{
    for (SimContact &contact : phone.contacts.entries) {
        if (contact.id != 11)
            continue;
        contact.modified = contact.modified.addDays(2);
        for (qsizetype f = 0; f < contact.fields.size(); ++f) {
            if (contact.fields[f].label == QLatin1String("Vorname"))
                contact.fields[f].value = U(QStringLiteral("Anna-P"));
            if (contact.fields[f].label == QLatin1String("Mobil")) {
                SimContactField business = contact.fields[f];
                business.label = QStringLiteral("Mobil (geschäftlich)");
                business.value = U(QStringLiteral("+447700900077"));
                contact.fields.append(business);
                break;
            }
        }
    }
}

struct UnagreedWriteCase
{
    const char *what;
    // The user's unwritten edit of Anna's last name.
    bool edit;
    // "Changed data only", else "All contacts".
    bool changedOnly;
};

TEST_F(PhonebookWriteTest, AWritePutsNothingOverAContactTheHandsetChangedWhileUnplugged)
{
    const UnagreedWriteCase cases[] = {
        {"the user's edit, changed data only", true, true},
        {"the user's edit, all contacts", true, false},
        {"no edit, all contacts", false, false},
    };
    for (const UnagreedWriteCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Restart(ContactsPhone()));
        TSymbianPhonebookEntry *anna = Entry(11);
        ASSERT_NE(anna, nullptr);
        if (c.edit) {
            anna->SetLastName(QStringLiteral("Edited"));
            ASSERT_TRUE(anna->Changed);
        }
        // Unplugged, changed on the handset, plugged back in the same session.
        link->OnDisconnect = nullptr;
        link->Close();
        sim->WithPhone([](PhoneDescription &p) { ChangeAnnaOnPhone(p); });
        ASSERT_NO_FATAL_FAILURE(Reconnect());
        const QStringList annaOnPhone = StoreOf(sim->Phone()).value(QStringLiteral("11"));
        const int held = book.Count();

        EXPECT_EQ(book.WriteToPhone(c.changedOnly, 0, false), 0);
        // The phone keeps its own change, and the write went no further
        // into Anna than its read of her copy.
        EXPECT_EQ(StoreOf(sim->Phone()).value(QStringLiteral("11")), annaOnPhone);
        QList<quint32> opened;
        for (const QByteArray &payload : PayloadsOf(OpenContactForEdit))
            opened.append(GetBE32(payload, 1));
        EXPECT_FALSE(opened.contains(11u));
        // The look costs no request: one header a contact written, as ever.
        EXPECT_EQ(CountOf(ReadContactHeader), c.changedOnly ? 1 : held);

        if (c.edit) {
            // Settled as a read settles it: the phone's copy comes in, the
            // user's stays beside it, on the computer only and marked, and
            // is named.
            const TSymbianPhonebookEntry *phoneCopy = Entry(11);
            ASSERT_NE(phoneCopy, nullptr);
            EXPECT_NE(phoneCopy, anna);
            EXPECT_EQ(phoneCopy->GetFirstName(), QStringLiteral("Anna-P"));
            EXPECT_GE(phoneCopy->Fields().FindNumber(QStringLiteral("+447700900077"), true, -1), 0);
            EXPECT_FALSE(phoneCopy->Changed);
            ASSERT_GE(book.IndexOf(anna), 0);
            EXPECT_LT(anna->ID(), 1);
            EXPECT_EQ(anna->PhoneStorage(), 1);
            EXPECT_TRUE(anna->Changed);
            EXPECT_EQ(anna->GetLastName(), QStringLiteral("Edited"));
            EXPECT_EQ(KeptBesideByWrite(book), QStringList{anna->GetDisplayName()});
        } else {
            // Nothing of the user's to keep: the computer's copy waits, as it
            // was, for the next read to take the phone's.
            EXPECT_EQ(Entry(11), anna);
            EXPECT_FALSE(anna->Changed);
            EXPECT_TRUE(KeptBesideByWrite(book).isEmpty());
            ASSERT_EQ(book.ReadFromPhone(0, true), 0);
            EXPECT_EQ(Entry(11)->GetFirstName(), QStringLiteral("Anna-P"));
        }
        EXPECT_EQ(book.Count(), held + (c.edit ? 1 : 0));
        EXPECT_EQ(book.ContactsWriteReport.Count(TCopyDone::NotMadeAgain), 0);
    }
}

TEST_F(PhonebookWriteTest, TheAdviceOfAContactKeptBesideTheTwoSidedNoticePutsTheUsersValuesOnThePhoneOnce)
{
    // The user's edit kept beside the phone's change of Anna.
    TSymbianPhonebookEntry *anna = Entry(11);
    anna->SetLastName(QStringLiteral("Edited"));
    link->OnDisconnect = nullptr;
    link->Close();
    sim->WithPhone([](PhoneDescription &p) { ChangeAnnaOnPhone(p); });
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    ASSERT_EQ(book.WriteToPhone(true, 0, false), 0);
    ASSERT_EQ(KeptBesideByWrite(book).size(), 1);
    const int phoneContacts = sim->WithPhone([](PhoneDescription &p) { return int(p.contacts.entries.size()); });

    // As the notice says: what the user wants into the phone's copy, a
    // write, then the user's copy deleted.
    TSymbianPhonebookEntry *phoneCopy = Entry(11);
    ASSERT_NE(phoneCopy, anna);
    phoneCopy->SetLastName(anna->GetLastName());
    book.RemoveEntry(anna);
    EXPECT_EQ(book.WriteToPhone(true, 0, false), 1);
    EXPECT_TRUE(KeptBesideByWrite(book).isEmpty());

    EXPECT_EQ(sim->WithPhone([](PhoneDescription &p) { return int(p.contacts.entries.size()); }), phoneContacts);
    const std::unique_ptr<T7650Phonebook> fresh = ReadAgain();
    ASSERT_GE(fresh->IndexOfID(11), 0);
    EXPECT_EQ(fresh->GetEntry(fresh->IndexOfID(11))->GetLastName(), QStringLiteral("Edited"));
    EXPECT_EQ(fresh->GetEntry(fresh->IndexOfID(11))->GetFirstName(), QStringLiteral("Anna-P"));
    EXPECT_EQ(fresh->Count(), book.Count());
}

TEST_F(PhonebookWriteTest, TheCopyAWriteLeavesOnThePhoneIsTheAgreedOneForTheNextWrite)
{
    // The time the commit answers is the one the phone's header gives: a
    // second edit after a write goes out like the first.
    TSymbianPhonebookEntry *anna = Entry(11);
    for (const QString &company : {QStringLiteral("First"), QStringLiteral("Second")}) {
        SCOPED_TRACE(company.toStdString());
        anna->SetCompany(company);
        ASSERT_EQ(book.WriteToPhone(true, 0, false), 1);
        EXPECT_EQ(Entry(11), anna);
        EXPECT_FALSE(anna->Changed);
        EXPECT_TRUE(KeptBesideByWrite(book).isEmpty());
        const std::unique_ptr<T7650Phonebook> fresh = ReadAgain();
        ASSERT_GE(fresh->IndexOfID(11), 0);
        EXPECT_EQ(fresh->GetEntry(fresh->IndexOfID(11))->GetCompany(), company);
    }
}

// A birthday the computer keeps without a year (a card's "--0315") goes to
// no phone, which would show it in a year nobody gave; the write says so.
// The phone's lack of it is no deletion, and the computer's copy no change:
// it stays through a read, a read after the handset changed the contact,
// and the writes after them. A dated birthday the user made yearless
// leaves the phone rather than stay there wrong.
TEST_F(PhonebookWriteTest, ABirthdayWithoutAYearStaysOnTheComputerAndIsNoDeletion)
{
    const auto datesOnPhone = [this] {
        return sim->WithPhone([](PhoneDescription &p) {
            int dates = 0;
            for (const SimContactField &f : p.contacts.Find(11)->fields)
                dates += f.kind == SimValueDateTime ? 1 : 0;
            return dates;
        });
    };
    const QDate yearless(UnknownBirthYear, 3, 15);
    const auto birthdayHeld = [&] {
        const TSymbianPhonebookEntry *anna = Entry(11);
        return anna ? DatePart(anna->GetBirthday()) : QDate();
    };
    for (const bool datedBefore : {false, true}) {
        SCOPED_TRACE(datedBefore ? "dated on the phone before" : "none on the phone before");
        PhoneDescription phone = ContactsPhone();
        if (!datedBefore)
            phone.contacts.Find(11)->fields.removeIf([](const SimContactField &f) { return f.kind == SimValueDateTime; });
        Restart(phone);
        ASSERT_EQ(datesOnPhone(), datedBefore ? 1 : 0);
        TSymbianPhonebookEntry *anna = Entry(11);
        anna->SetBirthday(EncodeDateTime(yearless, QTime(0, 0)));
        anna->Changed = true;
        book.WriteToPhone(true, 0, false);
        EXPECT_EQ(datesOnPhone(), 0);
        EXPECT_EQ(book.DatesKeptHere, QStringList{anna->GetDisplayName()});
        EXPECT_FALSE(anna->Changed);

        ASSERT_EQ(book.ReadFromPhone(0, false), 0);
        EXPECT_EQ(birthdayHeld(), yearless) << "a read";
        EXPECT_FALSE(Entry(11)->Changed);
        EXPECT_EQ(book.WriteToPhone(true, 0, false), 0);

        // The handset changes the contact: its copy comes in, the birthday
        // it never held stays.
        sim->WithPhone([](PhoneDescription &p) {
            SimContact *contact = p.contacts.Find(11);
            for (SimContactField &f : contact->fields)
                if (f.label == QLatin1String("E-Mail"))
                    f.value = WideStrToUCS2(QStringLiteral("anna@handset.example"));
            contact->modified = contact->modified.addDays(2);
            return 0;
        });
        ASSERT_EQ(book.ReadFromPhone(0, false), 0);
        EXPECT_EQ(birthdayHeld(), yearless) << "a read of the handset's change";
        EXPECT_FALSE(Entry(11)->Changed);
        EXPECT_EQ(datesOnPhone(), 0);
    }
}

TEST_F(PhonebookWriteTest, ASpeedDialOnAContactKeptOnTheComputerIsLeftOutAndTheOthersGo)
{
    TSymbianPhonebookEntry *local = NewContact(QStringLiteral("Nur"), QStringLiteral("Lokal"));
    TSymbianPhoneNumber *number = local->Fields().AddNewField(
        0, QString(), QStringLiteral("+4930999"), 0, FieldKind::Mobile, FieldLocation::General, false,
        TSymbianPhoneNumberList::Append);
    local->SetStorage(1);
    book.SetSpeedDial(4, number);
    book.SetSpeedDial(3, Entry(12)->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any));

    EXPECT_GE(book.WriteToPhone(true, 0, false), 0);
    EXPECT_EQ(PayloadsOf(AgentRequest::SetSpeedDial).size(), 1);
    EXPECT_EQ(book.SpeedDialsLeftOut, QList<int>{4});
    EXPECT_FALSE(book.SpeedDialChanged(3));
    EXPECT_TRUE(book.SpeedDialChanged(4));
    EXPECT_EQ(sim->WithPhone([](PhoneDescription &p) {
        for (const auto &dial : p.contacts.speedDials)
            if (dial.position == 3)
                return dial.contact;
        return 0u;
    }),
              12u);
}

TEST_F(PhonebookWriteTest, TheEmptyContactOfACreateWhoseReplyWasLostIsFilledByTheNextWrite)
{
    const auto phoneContacts = [this] {
        return sim->WithPhone([](PhoneDescription &p) {
            QStringList contacts;
            for (const SimContact &c : p.contacts.entries)
                contacts.append(QString::number(c.id) + QLatin1Char(':') + QString::number(c.fields.size()));
            return contacts;
        });
    };
    const QStringList before = phoneContacts();
    NewContact(QStringLiteral("Neu"), QStringLiteral("Kontakt"));
    // The phone makes the contact; its answer never arrives.
    sim->DropReplyAt(CreateContact, 1);
    EXPECT_EQ(book.WriteToPhone(true, 0, false), pbCreateContactError);
    EXPECT_EQ(book.Transport(), nullptr);
    const QStringList orphaned = phoneContacts();
    ASSERT_EQ(orphaned.size(), before.size() + 1);
    EXPECT_TRUE(orphaned.last().endsWith(QLatin1String(":0"))) << orphaned.last().toStdString();

    Reconnect();
    EXPECT_EQ(book.WriteToPhone(true, 0, false), 1);
    EXPECT_EQ(CountOf(CreateContact), 0);
    const QStringList after = phoneContacts();
    ASSERT_EQ(after.size(), orphaned.size());
    const QString newId = orphaned.last().section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(book.GetEntry(book.IndexOfID(newId.toInt()))->GetLastName(), QStringLiteral("Kontakt"));
    EXPECT_FALSE(after.last().endsWith(QLatin1String(":0")));

    // The next write finds nothing more to fill and creates as usual.
    NewContact(QStringLiteral("Noch"), QStringLiteral("Einer"));
    sim->ClearRequests();
    EXPECT_EQ(book.WriteToPhone(true, 0, false), 1);
    EXPECT_EQ(CountOf(CreateContact), 1);
    EXPECT_EQ(CountOf(ReadContactHeader), 1);
}

// ---- pauses ----------------------------------------------------------------

TEST_F(PhonebookWriteTest, TheEventQueueRunsThroughTheLongPauses)
{
    book.WritePauses = TPBWritePauses();
    for (int i = 0; i < 21; ++i)
        NewContact(QStringLiteral("Kontakt"), QString::number(i));

    // The tick clock the pauses count on moves only when the event queue
    // runs outside a request: 10 ms for every pass of the queue. A pause that
    // slept instead would see it stand still.
    THandTickClock clock(1000000);
    const quint32 start = clock.Now();
    // The long pause lies between the twentieth contact's creation and the
    // last one's: the passes there are counted.
    int passesInLongPause = 0;
    QTimer pass;
    pass.setInterval(0);
    QObject::connect(&pass, &QTimer::timeout, [&] {
        if (link->InTransaction)
            return;
        clock.Advance(10);
        passesInLongPause += CountOf(CreateContact) == 20 ? 1 : 0;
    });
    pass.start();
    EXPECT_EQ(book.WriteToPhone(true, 0, false), 21);
    pass.stop();

    // 20 short pauses (a pause lasts whole 55 ms ticks) and one long one.
    EXPECT_GE(clock.Now() - start, quint32(20 * 55 + 5000));
    // The queue ran through the 5000 ms pause some 500 times. Had the pause
    // slept, only the short pause beside it would have served the queue,
    // some ten times.
    EXPECT_GE(passesInLongPause, 50);
    // The tenth and twentieth written contacts packed the database, and so
    // did the end of a write of more than 15.
    EXPECT_EQ(CountOf(CompactContactsDatabase), 3);
}

struct PausesCase
{
    const char *what;
    // New contacts made here, written after those kept beside.
    int made;
    // Written contacts another contact follows: each is given its pause.
    int pauses;
};

TEST_F(PhonebookWriteTest, AWritePausesOnlyAfterTheContactsItWrote)
{
    const PausesCase cases[] = {
        {"every due contact changed on the phone too", 0, 0},
        {"two new contacts after those kept beside", 2, 1},
    };
    for (const PausesCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Restart(ContactsPhone()));
        // Each of the phone's contacts edited here and, while unplugged, on
        // the handset too: none of them is written.
        const QList<qint32> ids = {11, 12, 13, 14};
        for (const qint32 id : ids) {
            ASSERT_NE(Entry(id), nullptr);
            Entry(id)->SetCompany(QStringLiteral("Edited"));
        }
        link->OnDisconnect = nullptr;
        link->Close();
        sim->WithPhone([](PhoneDescription &p) {
            for (SimContact &contact : p.contacts.entries)
                contact.modified = contact.modified.addDays(2);
        });
        ASSERT_NO_FATAL_FAILURE(Reconnect());
        for (int i = 0; i < c.made; ++i)
            NewContact(QStringLiteral("Neu"), QString::number(i));

        // The tick clock moves 10 ms for every pass of the event queue outside
        // a request, so the time it moved counts the pauses taken.
        const qint32 pauseMs = 10000;
        book.WritePauses.AfterContactMs = pauseMs;
        THandTickClock clock(1000000);
        const quint32 start = clock.Now();
        QTimer pass;
        pass.setInterval(0);
        QObject::connect(&pass, &QTimer::timeout, [&] {
            if (!link->InTransaction)
                clock.Advance(10);
        });
        pass.start();
        EXPECT_EQ(book.WriteToPhone(true, 0, false), c.made);
        pass.stop();

        EXPECT_EQ(KeptBesideByWrite(book).size(), ids.size());
        EXPECT_EQ((clock.Now() - start) / quint32(pauseMs), quint32(c.pauses));
    }
}

} // namespace
