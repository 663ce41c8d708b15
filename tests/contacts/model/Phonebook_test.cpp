#include "contacts/model/Phonebook.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhonebookPhone.h"
#include "contacts/exchange/DesktopContactExchange.h"
#include "link/compress/compress.h"
#include "link/core/RecordText.h"
#include "link/store/CacheFile.h"
#include "options/OptionsModel.h"
#include "support/NoRoomToSetAside.h"
#include "support/TestFiles.h"
#include "support/FailDevice.h"
#include "support/PoolThreads.h"

#include "PhonebookTestContacts.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QCoreApplication>
#include <QSet>

#include <functional>
#include <future>
#include <map>

using namespace PhonebookTest;

namespace {


// The container's contacts in order, then "| deleted:" and the deleted ones.
QString Contents(const TSymbianPhonebook &book)
{
    QStringList parts;
    for (int i = 0; i < book.Count(); ++i)
        parts << PhonebookTest::Describe(book.GetEntry(i));
    QString text = parts.join(QStringLiteral("; "));
    if (book.DeletedCount() > 0) {
        QStringList deleted;
        for (int i = 0; i < book.DeletedCount(); ++i)
            deleted << PhonebookTest::Describe(book.GetDeletedEntry(i));
        text += QStringLiteral(" | deleted: ") + deleted.join(QStringLiteral("; "));
    }
    return text;
}

// Holds `factsList` as the phone's cache would give them, each then marked as
// its facts says.
std::vector<TSymbianPhonebookEntry *> Hold(TSymbianPhonebook &book, std::initializer_list<TContactFacts> factsList)
{
    std::vector<TSymbianPhonebookEntry *> held;
    for (const TContactFacts &facts : factsList) {
        TSymbianPhonebookEntry *entry = book.AddEntry(MakeContact(facts), true);
        entry->Changed = facts.changed;
        held.push_back(entry);
    }
    return held;
}

TSymbianPhoneNumber *AddNumber(TSymbianPhonebookEntry *entry, TFieldKind kind, const QString &value)
{
    return entry->Fields().AddNewField(-1, QString(), value, 0, kind, FieldLocation::General, false, 0);
}

} // namespace

// Adding a contact: held contacts, the incoming one and its trust, against
// the contacts afterwards, the contact that holds the data and which held
// contacts still exist (the others were freed).
TEST(PhonebookAddEntry, AddsMergesAndReplacesAsTheRulesSay)
{
    const struct {
        const char *name;
        std::initializer_list<TContactFacts> held;
        TContactFacts incoming;
        bool trusted;
        const char *contents;
        int resultHeld; // the held contact that took the data; -1: the new one
        std::vector<int> survivors;
    } cases[] = {
        {"untrusted after -1 and -2 gets -3",
         {{-1, 0, "Ann", "Lee"}, {-2, 0, "Bob", "Ray"}},
         {0, 0, "Eve", "Fox"},
         false,
         "-1/0 Ann Lee; -2/0 Bob Ray; -3/0 Eve Fox *",
         -1,
         {0, 1}},
        {"trusted same person under the same phone id replaces it",
         {{12, 0, "Ann", "Lee", "", "Old"}},
         {12, 0, "Ann", "Lee", "", "New"},
         true,
         "12/0 Ann Lee [New]",
         -1,
         {}},
        {"trusted same person under the same phone id leaves the user's unwritten edit beside it",
         {{12, 0, "Ann", "Lee", "", "Old", true}},
         {12, 0, "Ann", "Lee", "", "New"},
         true,
         "-1/1 Ann Lee [Old] *; 12/0 Ann Lee [New]",
         -1,
         {0}},
        {"trusted same person with a local id takes the phone's id and values",
         {{-1, 1, "Ann", "Lee", "", "Old"}},
         {12, 0, "Ann", "Lee", "", "New"},
         true,
         "12/0 Ann Lee [New]",
         0,
         {0}},
        {"trusted same person as the user's new unwritten contact leaves it the user's",
         {{-1, 0, "Ann", "Lee", "", "Old", true}},
         {12, 0, "Ann", "Lee", "", "New"},
         true,
         "-1/0 Ann Lee [Old] *; 12/0 Ann Lee [New]",
         -1,
         {0}},
        {"untrusted same person keeps the held values and, unchanged, is not marked",
         {{5, 0, "Ann", "Lee", "", "Old"}},
         {0, 0, "Ann", "Lee", "", "New"},
         false,
         "5/0 Ann Lee [Old]",
         0,
         {0}},
        {"untrusted same person fills an empty value",
         {{5, 0, "Ann", "Lee", "X"}},
         {0, 0, "Ann", "Lee", "", "New"},
         false,
         "5/0 Ann Lee (X) [New] *",
         0,
         {0}},
        // Giving up the id and the storage is the program's move, no edit.
        {"trusted other person under the phone id moves that one to the computer",
         {{12, 0, "Bob", "Ray"}},
         {12, 0, "Ann", "Lee"},
         true,
         "-1/1 Bob Ray; 12/0 Ann Lee",
         -1,
         {0}},
        {"a computer-only namesake under the id is freed",
         {{4, 1, "Ann", "Lee"}},
         {4, 0, "Ann", "Lee"},
         true,
         "4/0 Ann Lee",
         -1,
         {}},
        {"a computer-only namesake the user changed under the id stays beside it",
         {{4, 1, "Ann", "Lee", "", "Old", true}},
         {4, 0, "Ann", "Lee", "", "New"},
         true,
         "-1/1 Ann Lee [Old] *; 4/0 Ann Lee [New]",
         -1,
         {0}},
        {"a computer-only other person under the id gets a local id",
         {{4, 1, "Bob", "Ray"}},
         {4, 0, "Ann", "Lee"},
         true,
         "-1/1 Bob Ray; 4/0 Ann Lee",
         -1,
         {0}},
        {"two phone contacts of one name stay two",
         {{7, 0, "Ann", "Lee"}},
         {8, 0, "Ann", "Lee"},
         true,
         "7/0 Ann Lee; 8/0 Ann Lee",
         -1,
         {0}},
        {"an empty middle name matches any; the first match in list order wins",
         {{1, 0, "Ann", "Lee", "Q"}, {2, 0, "Ann", "Lee"}, {3, 0, "Ann", "Lee", "X"}},
         {0, 0, "Ann", "Lee", "X", "Acme"},
         false,
         // The merged contact now equals the incoming one: no mark.
         "1/0 Ann Lee (Q); 2/0 Ann Lee (X) [Acme]; 3/0 Ann Lee (X)",
         1,
         {0, 1, 2}},
        {"nameless contacts match by a non-empty company only",
         {{-1, 0, "", "", "", "Acme"}, {-2, 0}},
         {0, 0},
         false,
         "-1/0 [Acme]; -2/0; -3/0 *",
         -1,
         {0, 1}},
        {"nameless contacts of one company merge",
         {{-1, 0, "", "", "", "Acme"}},
         {0, 0, "", "", "X", "Acme"},
         false,
         "-1/0 (X) [Acme]",
         0,
         {0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSymbianPhonebook book;
        const std::vector<TSymbianPhonebookEntry *> held = Hold(book, c.held);
        TSymbianPhonebookEntry *result = book.AddEntry(MakeContact(c.incoming), c.trusted);
        EXPECT_EQ(Contents(book), S(c.contents));
        if (c.resultHeld >= 0) {
            EXPECT_EQ(result, held[size_t(c.resultHeld)]);
        } else {
            EXPECT_EQ(result, book.GetEntry(book.Count() - 1));
            for (TSymbianPhonebookEntry *entry : held)
                EXPECT_NE(result, entry);
        }
        std::vector<int> survivors;
        for (size_t i = 0; i < held.size(); ++i)
            if (book.IndexOf(held[i]) >= 0)
                survivors.push_back(int(i));
        EXPECT_EQ(survivors, c.survivors);
        EXPECT_EQ(result->Phonebook(), &book);
    }
}

// A contact read back from a file (one's own export) merges into the held
// one: every held field stays the same object with its location, marks,
// voice dial and speed dial; only a value the contact lacks is added.
TEST(PhonebookAddEntry, AnUntrustedMergeKeepsTheHeldFieldsAndAddsOnlyNewValues)
{
    TSymbianPhonebook book;
    book.SetModelNumber(NokiaModel);
    TSymbianPhonebookEntry *held = Hold(book, {{5, 0, "Ann", "Lee"}}).front();
    TSymbianPhoneNumber *mobile = AddField(held, FieldKind::Mobile, S("+111"), FieldLocation::Home);
    TSymbianPhoneNumber *office = AddField(held, FieldKind::Telephone, S("555"), FieldLocation::Business);
    TSymbianPhoneNumber *mail = AddField(held, FieldKind::Email, S("ann@x.org"));
    TSymbianPhoneNumber *note = AddField(held, FieldKind::Note, S("Met at the fair.\nCall after 6 pm."));
    TSymbianPhoneNumber *street = AddField(held, FieldKind::Street, S("Main St 1"), FieldLocation::Home);
    mobile->SetDefaultCall(true);
    mobile->SetVoiceDial(true);
    mobile->SetSpeedDial(2);
    office->SetSpeedDial(3);
    mail->SetDefaultEmail(true);
    book.RebuildSpeedDials(true);
    held->Changed = false;
    const std::string before = FieldsOf(held);
    const QList<TSymbianPhoneNumber *> fields = {mobile, office, mail, note, street};
    const int first = held->Fields().IndexOf(mobile);

    // The values as a file gives them back: each at the general location,
    // the note's lines ended by CR LF, the home address as one line.
    const auto incoming = [](std::initializer_list<std::pair<TFieldKind, const char *>> values) {
        auto entry = MakeContact({0, 0, "Ann", "Lee"});
        for (const auto &[kind, value] : values)
            AddNumber(entry.get(), kind, S(value));
        return entry;
    };
    const std::initializer_list<std::pair<TFieldKind, const char *>> same = {
        {FieldKind::Mobile, "+111"},
        {FieldKind::Telephone, "555"},
        {FieldKind::Email, "ann@x.org"},
        {FieldKind::Note, "Met at the fair.\r\nCall after 6 pm."},
        {FieldKind::OneLineAddress, "Main St 1"},
    };
    const auto keptAsTheyWere = [&] {
        for (int i = 0; i < fields.size(); ++i)
            EXPECT_EQ(held->Fields().GetField(first + i), fields.at(i)) << i;
        EXPECT_TRUE(mobile->GetDefaultCall());
        EXPECT_TRUE(mobile->VoiceDial());
        EXPECT_TRUE(mail->GetDefaultEmail());
        EXPECT_EQ(book.GetSpeedDial(2), mobile);
        EXPECT_EQ(book.GetSpeedDial(3), office);
    };

    EXPECT_EQ(book.AddEntry(incoming(same), false), held);
    EXPECT_EQ(book.Count(), 1);
    EXPECT_EQ(FieldsOf(held), before);
    keptAsTheyWere();
    EXPECT_FALSE(held->Changed);

    auto more = incoming(same);
    AddNumber(more.get(), FieldKind::Mobile, S("+999"));
    EXPECT_EQ(book.AddEntry(std::move(more), false), held);
    EXPECT_EQ(FieldsOf(held), before + "; 2/0 +999");
    keptAsTheyWere();
    EXPECT_TRUE(held->Changed);
}

// A contact brought in from a file or the clipboard revives the same
// contact marked for deletion (the phone keeps it under its id) rather than
// joining a contact the next write deletes.
TEST(PhonebookAddEntry, AnUntrustedContactRevivesTheSameContactMarkedForDeletion)
{
    TSymbianPhonebook book;
    const std::vector<TSymbianPhonebookEntry *> held = Hold(book, {{5, 0, "Ann", "Lee"}, {6, 0, "Bob", "Ray"}});
    book.MarkDeleted(held[0]);
    book.MarkDeleted(held[1]);
    held[0]->Changed = false;
    auto incoming = MakeContact({0, 0, "Ann", "Lee"});
    AddNumber(incoming.get(), FieldKind::Mobile, S("+111"));

    EXPECT_EQ(book.AddEntry(std::move(incoming), false), held[0]);
    EXPECT_FALSE(held[0]->Deleted);
    EXPECT_TRUE(held[1]->Deleted);
    EXPECT_EQ(Contents(book), S("5/0 Ann Lee *; 6/0 Bob Ray *"));
    EXPECT_EQ(FieldsOf(held[0]), "9/0 Ann; 10/0 Lee; 2/0 +111");
}

TEST(PhonebookAddEntry, AnUntrustedContactFindsItsFilesOnThisPhoneAndLosesVoiceDials)
{
    // The phone's files: one ringing tone, found by name from another
    // phone's path; a picture file that the phone does not have.
    struct TPhoneFiles : IPhonebookPhone
    {
        QString FullPhonePath(const QString &value) const override
        {
            return value.endsWith(QLatin1String("tone.mp3")) ? S("c:\\Sounds\\tone.mp3") : QString();
        }
    } phone;

    const auto incoming = [] {
        auto entry = MakeContact({0, 0, "Ann", "Lee"});
        AddNumber(entry.get(), FieldKind::RingingTone, S("e:\\Other\\tone.mp3"));
        AddNumber(entry.get(), FieldKind::PictureFile, S("e:\\Images\\me.jpg"));
        AddNumber(entry.get(), FieldKind::Mobile, S("+4917012345"))->SetVoiceDial(true);
        return entry;
    };
    const auto value = [](const TSymbianPhonebookEntry *entry, TFieldKind kind) {
        const TSymbianPhoneNumber *field = entry->Fields().FindKind(kind, FieldLocation::Any);
        return field ? field->ValueText() : S("(none)");
    };

    TSymbianPhonebook book;
    book.SetPhone(&phone);
    TSymbianPhonebookEntry *added = book.AddEntry(incoming(), false);
    EXPECT_EQ(value(added, FieldKind::RingingTone), S("c:\\Sounds\\tone.mp3"));
    EXPECT_EQ(value(added, FieldKind::PictureFile), QString());
    EXPECT_FALSE(added->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any)->VoiceDial());

    // Without a file tree neither file can be named; trusted contacts keep
    // what they have.
    TSymbianPhonebook noPhone;
    added = noPhone.AddEntry(incoming(), false);
    EXPECT_EQ(value(added, FieldKind::RingingTone), QString());
    TSymbianPhonebook trusting;
    added = trusting.AddEntry(incoming(), true);
    EXPECT_EQ(value(added, FieldKind::RingingTone), S("e:\\Other\\tone.mp3"));
    EXPECT_TRUE(added->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any)->VoiceDial());
}

TEST(PhonebookSameContact, ComparesNamesThenCompany)
{
    const struct {
        TContactFacts a, b;
        bool same;
    } cases[] = {
        {{0, 0, "Ann", "Lee"}, {0, 0, "Ann", "Lee"}, true},
        {{0, 0, "Ann", "Lee"}, {0, 0, "ann", "Lee"}, false},
        {{0, 0, "Ann", ""}, {0, 0, "Ann", ""}, true},
        {{0, 0, "", "Lee"}, {0, 0, "Ann", "Lee"}, false},
        {{0, 0, "Ann", "Lee", "M"}, {0, 0, "Ann", "Lee", ""}, true},
        {{0, 0, "Ann", "Lee", "M"}, {0, 0, "Ann", "Lee", "N"}, false},
        {{0, 0, "Ann", "Lee", "", "Acme"}, {0, 0, "Ann", "Lee", "", "Zeta"}, true},
        {{0, 0, "", "", "", "Acme"}, {0, 0, "", "", "", "Acme"}, true},
        {{0, 0, "", "", "", "Acme"}, {0, 0, "", "", "", "acme"}, false},
        {{0, 0, "", "", "", ""}, {0, 0, "", "", "", ""}, false},
        {{0, 0, "", "", "M", "Acme"}, {0, 0, "", "", "N", "Acme"}, false},
        {{0, 0, "Анна", "Ли"}, {0, 0, "Анна", "Ли"}, true},
    };
    for (const auto &c : cases) {
        const auto a = MakeContact(c.a);
        const auto b = MakeContact(c.b);
        EXPECT_EQ(TSymbianPhonebook::SameContact(a.get(), b.get()), c.same)
            << Describe(a.get()).toStdString() << " vs " << Describe(b.get()).toStdString();
        EXPECT_EQ(TSymbianPhonebook::SameContact(b.get(), a.get()), c.same);
    }
}

TEST(PhonebookNewLocalID, GoesBelowEveryHeldID)
{
    const struct {
        std::vector<qint32> ids;
        qint32 expected;
    } cases[] = {
        {{}, -1},
        {{5, 9}, -1},
        {{0}, -1},
        {{-1, -2}, -3}, // the rule as first written gave -3 here too
        {{-2}, -3},     // ... but -2 here
        {{-1, -3, -2}, -4},
        {{7, -5, 3}, -6},
    };
    for (const auto &c : cases) {
        TSymbianPhonebook book;
        for (qint32 id : c.ids)
            book.AddEntry(MakeContact({id, 1, "N", QByteArray::number(id).constData()}), true);
        ASSERT_EQ(book.Count(), int(c.ids.size()));
        EXPECT_EQ(book.NewLocalID(), c.expected) << ::testing::PrintToString(c.ids);
    }
}

TEST(PhonebookDelete, PhoneContactsWaitLocalOnesGo)
{
    TSymbianPhonebook book;
    const auto held = Hold(book, {{5, 0, "Ann", "Lee"}, {-4, 1, "Bob", "Ray"}, {6, 0, "Cy", "Doe"}});
    QStringList told;
    book.OnDelete = [&](TSymbianPhonebook *sender, TSymbianPhonebookEntry *entry) {
        EXPECT_EQ(sender, &book);
        EXPECT_GE(book.IndexOf(entry), 0); // told before it goes
        told << entry->GetLastName();
        throw std::runtime_error("a handler's error must not stop the delete");
    };
    EXPECT_TRUE(book.IsSaved());
    EXPECT_FALSE(book.IsModified());

    book.RemoveEntry(held[0]);
    EXPECT_EQ(Contents(book), S("-4/1 Bob Ray; 6/0 Cy Doe | deleted: 5/0 Ann Lee *"));
    EXPECT_TRUE(book.IsModified());
    EXPECT_TRUE(book.Saved());
    EXPECT_FALSE(book.IsSaved());

    TSymbianPhonebook local;
    const auto gone = Hold(local, {{-4, 1, "Bob", "Ray"}});
    local.RemoveEntry(gone[0]);
    EXPECT_EQ(local.Count(), 0);
    EXPECT_EQ(local.DeletedCount(), 0);
    EXPECT_FALSE(local.Saved());

    book.DeleteEntry(1);
    book.DeleteEntry(7);  // no contact there
    book.DeleteEntry(-1); // nor here
    EXPECT_EQ(Contents(book), S("-4/1 Bob Ray | deleted: 5/0 Ann Lee *; 6/0 Cy Doe *"));
    EXPECT_EQ(told, (QStringList{S("Lee"), S("Doe")}));

    try {
        book.RemoveEntry(nullptr);
        ADD_FAILURE() << "no error for a null contact";
    } catch (const EPhonebookError &error) {
        EXPECT_EQ(error.Message(), S("Trying to kill empty contact!"));
    }
    // A contact the container does not hold is left alone.
    const auto stranger = MakeContact({9, 0, "Zed", "Zo"});
    book.RemoveEntry(stranger.get());
    EXPECT_EQ(book.Count(), 1);

    const auto taken = book.TakeDeletedEntries();
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_EQ(book.DeletedCount(), 0);
}

// A contact bound to a desktop card leaves what the two agreed on when it
// goes; one replaced by the same person hands its card on and leaves none.
TEST(PhonebookDelete, AContactGoneLeavesItsCardsTombstoneUnlessTheSamePersonTakesItsPlace)
{
    const auto bind = [](TSymbianPhonebookEntry *entry, const char *uid) {
        entry->Desktop.Uid = QString::fromLatin1(uid);
        entry->Desktop.Digest = "d";
        entry->Desktop.ItemDigest = "i";
    };
    TSymbianPhonebook book;
    const auto held = Hold(book, {{5, 0, "Ann", "Lee"}, {-4, 1, "Bob", "Ray"}, {12, 1, "Cy", "Doe"}});
    bind(held[0], "ann");
    bind(held[1], "bob");
    bind(held[2], "cy");
    book.RemoveEntry(held[0]);
    book.RemoveEntry(held[1]);
    ASSERT_NE(book.DesktopTombstone(S("ann")), nullptr);
    EXPECT_EQ(book.DesktopTombstone(S("ann"))->Desktop.ItemDigest, QByteArray("i"));
    EXPECT_NE(book.DesktopTombstone(S("bob")), nullptr);

    TSymbianPhonebookEntry *cy = book.AddEntry(MakeContact({12, 0, "Cy", "Doe"}), true);
    EXPECT_EQ(book.DesktopTombstone(S("cy")), nullptr);
    EXPECT_EQ(cy->Desktop.Uid, S("cy"));
    EXPECT_EQ(book.DesktopTombstones().size(), 2u);
}

TEST(PhonebookDelete, MarkDeletedAndUndeleteTellTheContactOnce)
{
    TSymbianPhonebook book;
    TSymbianPhonebookEntry *entry = Hold(book, {{5, 0, "Ann", "Lee"}})[0];
    int told = 0;
    entry->OnChange = [&told](TSymbianPhonebookEntry *) { ++told; };
    book.MarkDeleted(entry);
    book.MarkDeleted(entry);
    EXPECT_TRUE(entry->Deleted);
    EXPECT_TRUE(entry->Changed);
    EXPECT_EQ(told, 1);
    entry->Changed = false;
    book.Undelete(entry);
    book.Undelete(entry);
    EXPECT_FALSE(entry->Deleted);
    EXPECT_TRUE(entry->Changed);
    EXPECT_EQ(told, 2);
}

TEST(PhonebookSpeedDials, PositionsFollowTheRules)
{
    TSymbianPhonebook book;
    const auto held = Hold(book, {{1, 0, "Ann", "Lee"}, {2, 0, "Bob", "Ray"}});
    TSymbianPhoneNumber *ann1 = AddNumber(held[0], FieldKind::Mobile, S("+1"));
    TSymbianPhoneNumber *ann2 = AddNumber(held[0], FieldKind::Telephone, S("+2"));
    TSymbianPhoneNumber *bob = AddNumber(held[1], FieldKind::Mobile, S("+3"));
    ann1->SetSpeedDial(3);
    ann2->SetSpeedDial(12); // no such position
    bob->SetSpeedDial(3);   // a later field wins
    for (TSymbianPhonebookEntry *entry : held)
        entry->Changed = false;

    book.RebuildSpeedDials(true);
    EXPECT_EQ(book.GetSpeedDial(3), bob);
    for (int position : {0, 1, 2, 4, 9, 10, 12})
        EXPECT_EQ(book.GetSpeedDial(position), nullptr) << position;

    // The field bound already: nothing changes, no mark.
    book.SetSpeedDial(3, bob);
    EXPECT_FALSE(book.SpeedDialChanged(3));
    EXPECT_FALSE(book.IsModified());

    // Another field: every other field on the position leaves it.
    book.SetSpeedDial(3, ann2);
    EXPECT_EQ(book.GetSpeedDial(3), ann2);
    EXPECT_EQ(ann2->SpeedDial(), 3);
    EXPECT_EQ(ann1->SpeedDial(), 0);
    EXPECT_EQ(bob->SpeedDial(), 0);
    EXPECT_TRUE(book.SpeedDialChanged(3));
    EXPECT_TRUE(book.IsModified());
    book.SetSpeedDial(10, bob); // outside 1 to 9
    EXPECT_EQ(bob->SpeedDial(), 0);

    // A field moved to another position leaves the one it had, and the
    // phone must free that one too.
    book.RebuildSpeedDials(true);
    book.SetSpeedDial(6, ann2);
    EXPECT_EQ(book.GetSpeedDial(6), ann2);
    EXPECT_EQ(book.GetSpeedDial(3), nullptr);
    EXPECT_EQ(ann2->SpeedDial(), 6);
    EXPECT_TRUE(book.SpeedDialChanged(3));
    EXPECT_TRUE(book.SpeedDialChanged(6));
    book.SetSpeedDial(3, ann2);

    // A rebuild that keeps the marks, one that clears them.
    book.RebuildSpeedDials(false);
    EXPECT_TRUE(book.SpeedDialChanged(3));
    book.RebuildSpeedDials(true);
    EXPECT_FALSE(book.SpeedDialChanged(3));

    // A field deleted from its contact leaves the position at validation.
    book.SetSpeedDial(5, bob);
    held[1]->Fields().DeleteField(held[1]->Fields().IndexOf(bob));
    book.ValidateSpeedDials();
    EXPECT_EQ(book.GetSpeedDial(5), nullptr);
    EXPECT_EQ(book.GetSpeedDial(3), ann2);

    // Taking the contact out frees its positions.
    book.RemoveEntry(held[0]);
    EXPECT_EQ(book.GetSpeedDial(3), nullptr);
}

TEST(PhonebookGroups, GroupInUseByChangedDeletedAndSpeedDialContacts)
{
    TSymbianPhonebook book;
    const auto held = Hold(book, {{1, 0, "Ann", "Lee", "", "", true},
                                  {2, 0, "Bob", "Ray"},
                                  {3, 0, "Cy", "Doe"},
                                  {4, 0, "Di", "Eck", "", "", true}});
    held[0]->Groups.Add(7);
    held[1]->Groups.Add(8);
    held[2]->Groups.Add(9);
    held[3]->Groups.Add(6);
    TSymbianPhoneNumber *speedDial = AddNumber(held[1], FieldKind::Mobile, S("+1"));
    held[1]->Changed = false;
    book.SetSpeedDial(2, speedDial);
    book.RemoveEntry(held[2]);

    const struct {
        int group;
        bool inUse;
    } cases[] = {{7, true}, {8, true}, {9, true}, {6, true}, {5, false}, {TSymbianPhonebook::NoGroup, false}};
    for (const auto &c : cases)
        EXPECT_EQ(book.IsGroupInUse(c.group), c.inUse) << c.group;

    // A changed contact in no group.
    held[3]->Groups.Clear();
    EXPECT_TRUE(book.IsGroupInUse(TSymbianPhonebook::NoGroup));
    EXPECT_FALSE(book.IsGroupInUse(6));
}

TEST(PhonebookGroups, GroupIdsTheCallerGroupsDoNotKnowAreDropped)
{
    TSymbianCallerGroupList groups;
    groups.NewGroup(3, S("Family"), true);
    groups.NewGroup(5, S("Work"), true);
    const auto grouped = [](TContactFacts facts, std::initializer_list<qint32> ids) {
        auto entry = MakeContact(facts);
        for (qint32 id : ids)
            entry->Groups.Add(id);
        return entry;
    };

    TSymbianPhonebook book;
    book.SetCallerGroups(&groups);
    TSymbianPhonebookEntry *added = book.AddEntry(grouped({1, 0, "Ann", "Lee"}, {9, 3, 4, 5, 3, 9}), true);
    EXPECT_EQ(added->Groups.Values(), (QList<qint32>{3, 5, 3}));
    // A merge keeps the held contact's groups; the rule runs on the result.
    added->Groups.Add(7);
    EXPECT_EQ(book.AddEntry(grouped({0, 0, "Ann", "Lee"}, {5}), false), added);
    EXPECT_EQ(added->Groups.Values(), (QList<qint32>{3, 5, 3}));

    // A container without caller groups has nothing to judge by.
    TSymbianPhonebook plain;
    added = plain.AddEntry(grouped({1, 0, "Ann", "Lee"}, {9, 3}), true);
    EXPECT_EQ(added->Groups.Values(), (QList<qint32>{9, 3}));
    // Once the groups are known, every contact is cleaned up.
    plain.SetCallerGroups(&groups);
    plain.AddEntry(grouped({2, 0, "Bob", "Ray"}, {4, 5}), true)->Groups.Add(8);
    plain.RemoveUnknownGroups();
    EXPECT_EQ(plain.GetEntry(0)->Groups.Values(), QList<qint32>{3});
    EXPECT_EQ(plain.GetEntry(1)->Groups.Values(), QList<qint32>{5});
}

TEST(PhonebookEdits, ReplacePrefixTouchesNumbersOnly)
{
    TSymbianPhonebook book;
    TSymbianPhonebookEntry *entry = Hold(book, {{1, 0, "Ann", "Lee"}})[0];
    const struct {
        TFieldKind kind;
        const char *value;
        const char *after;
    } fields[] = {
        {FieldKind::Telephone, "0049301", "+49301"}, {FieldKind::Mobile, "0049170", "+49170"},
        {FieldKind::Fax, "0049302", "+49302"},       {FieldKind::Pager, "0049303", "+49303"},
        {FieldKind::VideoCall, "0049304", "+49304"}, {FieldKind::Email, "0049@x", "0049@x"},
        {FieldKind::Note, "0049 note", "0049 note"},
        {FieldKind::Mobile, "10049", "10049"},       {FieldKind::Mobile, "0048", "0048"},
    };
    for (const auto &f : fields)
        AddNumber(entry, f.kind, S(f.value));
    entry->Changed = false;

    EXPECT_EQ(book.ReplacePrefix(QString(), S("+")), 0);
    EXPECT_FALSE(entry->Changed);
    EXPECT_EQ(book.ReplacePrefix(S("0049"), S("+49")), 5);
    EXPECT_TRUE(entry->Changed);
    int i = 0;
    for (const auto &f : fields)
        EXPECT_EQ(entry->Fields().GetField(2 + i++)->ValueText(), S(f.after)) << f.value;
}

TEST(PhonebookEdits, AddressFormatNeedsCountryCityAndStreet)
{
    TSymbianPhonebook book;
    EXPECT_EQ(book.AddressFormat(), ::AddressFormat);
    const QString before = book.AddressFormat();
    EXPECT_FALSE(book.SetAddressFormat(S("%City, %Street")));
    EXPECT_EQ(book.AddressFormat(), before);
    EXPECT_TRUE(book.SetAddressFormat(S("%Street, %City, %Country")));
    EXPECT_EQ(book.AddressFormat(), S("%Street, %City, %Country"));
}

// The look-up indexes follow contacts edited after they were added.
TEST(PhonebookEdits, ContactsEditedInPlaceAreFoundUnderTheirNewNames)
{
    TSymbianPhonebook book;
    const auto held = Hold(book, {{1, 0, "Ann", "Lee"}, {2, 0, "", "", "", "Acme"}});
    int windowTold = 0;
    // A window listens too, replacing whatever handler was there.
    held[0]->OnChange = [&windowTold](TSymbianPhonebookEntry *) { ++windowTold; };
    held[0]->SetLastName(S("Kim"));
    held[1]->SetCompany(S("Zeta"));
    held[1]->SetID(3);

    EXPECT_EQ(book.FindSameContact(MakeContact({0, 0, "Ann", "Lee"}).get()), nullptr);
    EXPECT_EQ(book.FindSameContact(MakeContact({0, 0, "Ann", "Kim"}).get()), held[0]);
    EXPECT_EQ(book.FindSameContact(MakeContact({0, 0, "", "", "", "Acme"}).get()), nullptr);
    EXPECT_EQ(book.FindSameContact(MakeContact({0, 0, "", "", "", "Zeta"}).get()), held[1]);
    EXPECT_EQ(book.FindEntry(0, 2), nullptr);
    EXPECT_EQ(book.FindEntry(0, 3), held[1]);
    EXPECT_EQ(book.FindEntry(1, 3), nullptr);
    EXPECT_EQ(book.IndexOfID(3), 1);
    EXPECT_EQ(book.AddEntry(MakeContact({0, 0, "Ann", "Kim"}), false), held[0]);
    EXPECT_GE(windowTold, 1);
}

// "PB.dat" and the ".spb" files.
class PhonebookFile : public ::testing::Test
{
protected:
    QTemporaryDir dir_;
    QString Folder() const { return dir_.path() + QStringLiteral("/phone"); }
    QString Path() const { return Folder() + QStringLiteral("/PB.dat"); }
    QByteArray Bytes() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // Three contacts as a phone cache holds them, marks included.
    static void Fill(TSymbianPhonebook &book)
    {
        const auto held = Hold(book, {{5, 0, "Ann", "Lee", "", "", true},
                                      {-1, 1, "Бора", "Рай", "", "", true},
                                      {7, 0, "", "", "", "Acme"}});
        AddNumber(held[0], FieldKind::Mobile, S("+4917012345"))->SetSpeedDial(2);
        held[0]->Groups.Add(3);
        held[0]->Changed = true;
        held[2]->Changed = false;
    }
};

TEST_F(PhonebookFile, RoundTripsWithAndWithoutAKey)
{
    for (const QByteArray &key : {QByteArray(), QByteArray("0123456789ABCDEF0123456789ABCDEF")}) {
        SCOPED_TRACE(key.constData());
        TSymbianPhonebook book;
        book.SetKeyText(key);
        Fill(book);
        QString error;
        ASSERT_TRUE(book.SaveToFolder(Folder(), &error)) << error.toStdString();

        TSymbianPhonebook back;
        back.SetKeyText(key);
        ASSERT_TRUE(back.LoadFromFolder(Folder(), true));
        // Trusted: the contacts changed and not yet written stay marked.
        EXPECT_EQ(Contents(back), S("5/0 Ann Lee *; -1/1 Бора Рай *; 7/0 [Acme]"));
        EXPECT_TRUE(back.Saved());
        EXPECT_EQ(back.GetEntry(0)->Groups.Values(), QList<qint32>{3});
        ASSERT_NE(back.GetSpeedDial(2), nullptr);
        EXPECT_EQ(back.GetSpeedDial(2)->ValueText(), S("+4917012345"));
        EXPECT_FALSE(back.SpeedDialChanged(2));

        // The same file from outside: new ids, merged by name, marked.
        TSymbianPhonebook other;
        Hold(other, {{9, 0, "Ann", "Lee"}});
        ASSERT_TRUE(other.LoadFromFile(Path(), false, key));
        // Ann gained nothing the record lacks, so she stays unmarked.
        EXPECT_EQ(Contents(other), S("9/0 Ann Lee; -1/1 Бора Рай *; -2/0 [Acme] *"));
        EXPECT_NE(other.GetEntry(0)->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any), nullptr);
    }
}

TEST_F(PhonebookFile, TheBytesInMemoryAreTheFilesMadeOnTheSaveWorker)
{
    // Compressing thousands of contacts takes long: it must not stop the
    // user interface.
    class TThreadSeenBook : public TSymbianPhonebook
    {
    public:
        std::shared_ptr<QThread *> WrittenOn = std::make_shared<QThread *>(nullptr);

    protected:
        Zandrel::DeviceWriter RecordsWriter(TRecordsText text, const QByteArray &keyText) const override
        {
            Zandrel::DeviceWriter write = TSymbianPhonebook::RecordsWriter(std::move(text), keyText);
            return [write, seen = WrittenOn](QIODevice &device, QString *error) {
                *seen = QThread::currentThread();
                return write(device, error);
            };
        }
    };

    TThreadSeenBook book;
    book.SetKeyText("0123456789ABCDEF0123456789ABCDEF");
    Fill(book);
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    ASSERT_TRUE(book.SaveToDevice(device, book.KeyText()));

    QByteArray bytes;
    QString error;
    ASSERT_TRUE(book.SaveToBytes(bytes, &error)) << error.toStdString();
    EXPECT_EQ(bytes, device.data());
    ASSERT_NE(*book.WrittenOn, nullptr);
    EXPECT_NE(*book.WrittenOn, QThread::currentThread());
}

TEST_F(PhonebookFile, ARemovedPhoneContactStaysRemovedOverARestart)
{
    TSymbianPhonebook book;
    Fill(book);
    book.RemoveEntry(book.GetEntry(book.IndexOfID(7)));
    ASSERT_EQ(book.DeletedCount(), 1);
    ASSERT_TRUE(book.SaveToFolder(Folder()));

    TSymbianPhonebook back;
    ASSERT_TRUE(back.LoadFromFolder(Folder(), true));
    // Still out of the list, still to be met by a write.
    EXPECT_EQ(Contents(back), S("5/0 Ann Lee *; -1/1 Бора Рай * | deleted: 7/0 [Acme] *"));
    EXPECT_TRUE(back.IsRemoved(7));
    EXPECT_TRUE(back.IsModified());

    // A file from outside adds no removed contact.
    TSymbianPhonebook other;
    ASSERT_TRUE(other.LoadFromFile(Path(), false));
    EXPECT_EQ(other.Count(), 2);
    EXPECT_EQ(other.DeletedCount(), 0);

    // The phone lost it: the deletion is done.
    EXPECT_EQ(back.ForgetRemovedNotOnPhone({5, 8}), 0);
    EXPECT_FALSE(back.IsRemoved(7));
}

// The records are taken in batches on the pool's threads (a slice of
// records per thread); each record must land in its own place, the removed
// contacts the phone holds last.
TEST_F(PhonebookFile, ContactsOfManyBatchesKeepTheirOrder)
{
    const TPoolThreadsAtMost twoThreads(2);

    TSymbianPhonebook book;
    QList<qint32> held;
    for (qint32 id = 1; id <= 1300; ++id) {
        book.AddEntry(MakeContact({id, 0, "N", QByteArray::number(id).constData()}), true);
        held << id;
    }
    const QList<qint32> removed{1200, 3, 700};
    for (qint32 id : removed) {
        book.RemoveEntry(book.GetEntry(book.IndexOfID(id)));
        held.removeOne(id);
    }
    ASSERT_TRUE(book.SaveToFolder(Folder()));

    TSymbianPhonebook back;
    ASSERT_TRUE(back.LoadFromFolder(Folder(), true));
    QList<qint32> ids;
    for (int i = 0; i < back.Count(); ++i)
        ids << back.GetEntry(i)->ID();
    EXPECT_EQ(ids, held);
    for (qint32 id : removed)
        EXPECT_TRUE(back.IsRemoved(id)) << id;
    EXPECT_EQ(back.DeletedCount(), int(removed.size()));
}

// What each contact and the phone's copy last agreed on outlives a restart,
// from a file as saves write it now (each record keeps it, so the load
// need not digest every contact) and as older saves wrote it.
TEST_F(PhonebookFile, TheAgreedCopyOfEachContactOutlivesARestart)
{
    TSymbianPhonebook book;
    const auto held = Hold(book, {{5, 0, "Ann", "Lee"}, {6, 0, "Bo", "Rai"}, {7, 0, "", "", "", "Acme"}});
    AddNumber(held[0], FieldKind::Mobile, S("+4917012345"));
    std::map<qint32, QByteArray> agreed;
    for (TSymbianPhonebookEntry *entry : held) {
        entry->Changed = false;
        entry->RecordAgreed();
        agreed[entry->ID()] = entry->AgreedDigest;
    }
    // Bo edited and not written yet.
    held[1]->SetCompany(S("Edited"));
    ASSERT_TRUE(held[1]->ChangedSinceAgreed());
    ASSERT_TRUE(book.SaveToFile(Path()));
    const QByteArray savedNow = Bytes();

    // The record of each contact keeps the digest, the unchanged ones' too.
    for (const QByteArray &line : ReadCacheFileBytes(savedNow, QByteArray())) {
        const TRecordText record = TRecordText::FromBase64(line);
        const qint32 id = record.Value("ID").toInt();
        EXPECT_EQ(record.Value(id == 6 ? "AgreedDigest" : "UnchangedDigest"), agreed[id]) << id;
    }

    QByteArrayList older;
    for (int i = 0; i < book.Count(); ++i)
        older.append(book.GetEntry(i)->SaveToString());
    struct
    {
        const char *what;
        QByteArray file;
    } const files[] = {{"as saves write it now", savedNow}, {"as older saves wrote it", MakeCacheFileBytes(older, {})}};
    for (const auto &file : files) {
        SCOPED_TRACE(file.what);
        {
            QFile out(Path());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(file.file);
        }
        TSymbianPhonebook back;
        ASSERT_TRUE(back.LoadFromFile(Path(), true));
        ASSERT_EQ(back.Count(), 3);
        for (int i = 0; i < back.Count(); ++i)
            EXPECT_EQ(back.GetEntry(i)->AgreedDigest, agreed[back.GetEntry(i)->ID()]) << back.GetEntry(i)->ID();
        TSymbianPhonebookEntry *ann = back.GetEntry(back.IndexOfID(5));
        EXPECT_FALSE(ann->ChangedSinceAgreed());
        EXPECT_TRUE(back.GetEntry(back.IndexOfID(6))->ChangedSinceAgreed());
        // An edit after the load is a change; undone, it is none.
        ann->SetLastName(S("Other"));
        EXPECT_TRUE(ann->ChangedSinceAgreed());
        ann->SetLastName(S("Lee"));
        EXPECT_FALSE(ann->ChangedSinceAgreed());

        // From outside, what this phone agreed on is nothing to the book.
        TSymbianPhonebook other;
        ASSERT_TRUE(other.LoadFromFile(Path(), false));
        ASSERT_EQ(other.Count(), 3);
        for (int i = 0; i < other.Count(); ++i) {
            if (other.GetEntry(i)->GetLastName() != S("Rai")) {
                EXPECT_TRUE(other.GetEntry(i)->AgreedDigest.isEmpty()) << i;
            }
        }
    }
}

TEST_F(PhonebookFile, AWrongKeyReachesTheCallerOfLoadFromFile)
{
    TSymbianPhonebook book;
    book.SetKeyText("right");
    Fill(book);
    ASSERT_TRUE(book.SaveToFile(Path()));

    TSymbianPhonebook back;
    back.SetKeyText("wrong");
    try {
        back.LoadFromFile(Path(), true);
        ADD_FAILURE() << "a wrong key went unnoticed";
    } catch (const ECompressError &error) {
        EXPECT_EQ(error.Message(), S("File locked -- valid key required"));
    }
    EXPECT_THROW(back.LoadFromFile(Path(), true, QByteArray()), Zandrel::Exception);
    EXPECT_EQ(back.Count(), 0);
    EXPECT_TRUE(back.LoadFromFile(Path(), true, QByteArray("right")));
    EXPECT_EQ(back.Count(), 3);
    EXPECT_FALSE(back.LoadFromFile(dir_.path() + QStringLiteral("/none.spb"), true));
}

TEST_F(PhonebookFile, AnUnreadableCacheIsSetAsideNotOverwritten)
{
    TSymbianPhonebook book;
    book.SetKeyText("right");
    Fill(book);
    ASSERT_TRUE(book.SaveToFolder(Folder()));
    const QByteArray locked = Bytes();

    const struct {
        const char *name;
        QByteArray bytes;
        QByteArray key;
    } cases[] = {
        {"wrong key", locked, "wrong"},
        {"truncated", locked.left(locked.size() / 2), "right"},
        {"bad checksum",
         [&locked] {
             QByteArray damaged = locked;
             damaged[damaged.size() - 3] = char(damaged[damaged.size() - 3] ^ 0x55);
             return damaged;
         }(),
         "right"},
        {"no tag", QByteArray("PK\x03\x04 not a cache file"), "right"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Folder()).removeRecursively();
        QDir().mkpath(Folder());
        {
            QFile file(Path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        TSymbianPhonebook back;
        back.SetKeyText(c.key);
        EXPECT_FALSE(back.LoadFromFolder(Folder(), true));
        EXPECT_EQ(back.Count(), 0);
        EXPECT_FALSE(QFile::exists(Path()));
        const QStringList aside = QDir(Folder()).entryList({QStringLiteral("PB.dat*.err")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << aside.join(QLatin1Char(' ')).toStdString();
        QFile kept(QDir(Folder()).filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);

        // The next save writes a fresh file beside it.
        ASSERT_TRUE(back.SaveToFolder(Folder()));
        EXPECT_TRUE(QFile::exists(Path()));
    }

    // A folder without "PB.dat" is no failure.
    TSymbianPhonebook empty;
    EXPECT_TRUE(empty.LoadFromFolder(dir_.path() + QStringLiteral("/nothing"), true));
    EXPECT_TRUE(empty.Saved());
    EXPECT_TRUE(empty.LoadFromFolder(dir_.path() + QStringLiteral("/nothing"), false));
    EXPECT_FALSE(empty.Saved());
}

// A damaged "PB.dat" that cannot be set aside is never written over: each
// save is refused with a reason naming the file, which stays as it was.
TEST_F(PhonebookFile, AnUnreadableCacheThatCannotBeSetAsideIsNotWrittenOver)
{
    const QString folder = FolderLeavingNoRoomToSetAside(dir_.path(), QStringLiteral("PB.dat"));
    ASSERT_FALSE(folder.isEmpty());
    const QString path = folder + QStringLiteral("/PB.dat");
    const QByteArray damaged("PK\x03\x04 not a cache file");
    WriteFile(path, damaged);

    TSymbianPhonebook book;
    EXPECT_FALSE(book.LoadFromFolder(folder, true));
    EXPECT_EQ(ReadFile(path), damaged);
    Fill(book);
    for (int save = 0; save < 2; ++save) {
        QString error;
        EXPECT_FALSE(book.SaveToFolder(folder, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("PB.dat"))) << error.toStdString();
        EXPECT_EQ(ReadFile(path), damaged);
        EXPECT_FALSE(book.IsSaved());
    }
}

TEST_F(PhonebookFile, AFailedSaveKeepsTheOldFileAndTheMarks)
{
    // The disk fills after a few bytes of the new file (which the save
    // worker writes).
    class TFullDiskBook : public TSymbianPhonebook
    {
    public:
        bool Full = false;

    protected:
        Zandrel::DeviceWriter RecordsWriter(TRecordsText text, const QByteArray &keyText) const override
        {
            Zandrel::DeviceWriter write = TSymbianPhonebook::RecordsWriter(std::move(text), keyText);
            if (!Full)
                return write;
            return [write](QIODevice &device, QString *error) {
                FailDevice disk(16, &device);
                return write(disk, error);
            };
        }
    };

    TFullDiskBook book;
    Fill(book);
    ASSERT_TRUE(book.SaveToFolder(Folder()));
    const QByteArray old = Bytes();

    // A computer-only contact that was never on the phone, and one that was.
    TSymbianPhonebookEntry *local = book.AddEntry(MakeContact({0, 1, "Loc", "Al"}), false);
    TSymbianPhonebookEntry *former = book.GetEntry(0);
    former->SetStorage(1);
    ASSERT_EQ(former->PreviousStorage, 0);
    ASSERT_EQ(local->PreviousStorage, 3);
    ASSERT_TRUE(local->Changed);
    book.SetSaved(false);

    book.Full = true;
    QString error;
    EXPECT_FALSE(book.SaveToFolder(Folder(), &error));
    EXPECT_TRUE(error.contains(S("No space left on device"))) << error.toStdString();
    EXPECT_FALSE(book.Saved());
    EXPECT_TRUE(local->Changed);
    EXPECT_EQ(Bytes(), old);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{S("PB.dat")});

    book.Full = false;
    ASSERT_TRUE(book.SaveToFolder(Folder(), &error)) << error.toStdString();
    EXPECT_TRUE(book.Saved());
    EXPECT_FALSE(local->Changed);
    EXPECT_TRUE(former->Changed);
    EXPECT_NE(Bytes(), old);

    // A folder that cannot be made: nothing written, a reason given.
    QFile blocker(dir_.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    error.clear();
    EXPECT_FALSE(book.SaveToFolder(dir_.path() + QStringLiteral("/file/sub"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// "Last First Middle" of each contact with a picture, in index order.
QStringList NameIndexKeys(const TSymbianPhonebook &book)
{
    QStringList keys;
    for (const auto &item : book.NameIndex())
        keys.append(item.Key);
    return keys;
}

TEST_F(PhonebookFile, ASaveFilesChangedContactsInTheNameIndexAndKeepsAnIndexNothingChanged)
{
    struct Case
    {
        const char *name;
        std::function<void(TSymbianPhonebook &)> change;
        QStringList keys;
        // Nothing to file: the index is kept, not built again.
        bool kept = false;
    };
    const QByteArray photo = QByteArrayLiteral("\xFF\xD8\xFF\xE0 a picture");
    const std::vector<Case> cases = {
        {"nothing changed", [](TSymbianPhonebook &) {}, {S("Lee Ann ")}, true},
        {"a contact renamed", [](TSymbianPhonebook &book) { book.GetEntry(0)->SetLastName(S("Kim")); },
         {S("Kim Ann ")}},
        {"a picture given",
         [&photo](TSymbianPhonebook &book) {
             AddField(book.GetEntry(1), FieldKind::Picture, QString())->SetValueData(photo);
         },
         {S("Lee Ann "), S("Рай Бора ")}},
        {"a contact with a picture removed", [](TSymbianPhonebook &book) { book.DeleteEntry(0); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSymbianPhonebook book;
        Fill(book);
        AddField(book.GetEntry(0), FieldKind::Picture, QString())->SetValueData(photo);
        QString error;
        ASSERT_TRUE(book.SaveToFolder(Folder(), &error)) << error.toStdString();
        ASSERT_EQ(NameIndexKeys(book), QStringList{S("Lee Ann ")});
        const quint64 builds = book.NameIndexBuilds();

        c.change(book);
        ASSERT_TRUE(book.SaveToFolder(Folder(), &error)) << error.toStdString();
        EXPECT_EQ(NameIndexKeys(book), c.keys);
        if (c.kept) {
            EXPECT_EQ(book.NameIndexBuilds(), builds);
        }
    }
}

TEST_F(PhonebookFile, AChangeMadeWhileTheFileIsWrittenIsStillToBeSaved)
{
    // The file is written on the save worker while the event loop runs: the
    // writer hands the user's edit to the UI thread and holds until it is
    // made.
    class TSlowDiskBook : public TSymbianPhonebook
    {
    public:
        std::function<void()> WhileWriting;
        std::shared_future<void> Edited;

    protected:
        Zandrel::DeviceWriter RecordsWriter(TRecordsText text, const QByteArray &keyText) const override
        {
            Zandrel::DeviceWriter write = TSymbianPhonebook::RecordsWriter(std::move(text), keyText);
            if (!WhileWriting)
                return write;
            return [write, edit = WhileWriting, edited = Edited](QIODevice &device, QString *error) {
                QMetaObject::invokeMethod(QCoreApplication::instance(), edit, Qt::QueuedConnection);
                if (edited.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
                    return false;
                return write(device, error);
            };
        }
    };

    TSlowDiskBook book;
    Fill(book);
    std::promise<void> edited;
    book.Edited = edited.get_future().share();
    book.WhileWriting = [&] {
        book.GetEntry(2)->SetCompany(S("Acme Ltd"));
        edited.set_value();
    };
    book.SetSaved(false);
    QString error;
    ASSERT_TRUE(book.SaveToFolder(Folder(), &error)) << error.toStdString();
    EXPECT_EQ(book.GetEntry(2)->GetCompany(), S("Acme Ltd"));
    EXPECT_FALSE(book.Saved());
    {
        // The file holds the contacts as they were when the save began.
        TSymbianPhonebook written;
        ASSERT_TRUE(written.LoadFromFile(Path(), true));
        ASSERT_EQ(written.Count(), 3);
        EXPECT_EQ(written.GetEntry(2)->GetCompany(), S("Acme"));
    }

    book.WhileWriting = nullptr;
    ASSERT_TRUE(book.SaveToFolder(Folder(), &error)) << error.toStdString();
    EXPECT_TRUE(book.Saved());
    TSymbianPhonebook written;
    ASSERT_TRUE(written.LoadFromFile(Path(), true));
    EXPECT_EQ(written.GetEntry(2)->GetCompany(), S("Acme Ltd"));
}

// Every way a number leaves its contact empties the position bound to it at
// once, marked as the user's change, and leaves the other positions alone:
// no later field, wherever its memory lies, is taken for the freed one.
TEST(PhonebookSpeedDials, ANumberLeavingItsContactEmptiesItsPositionAtOnce)
{
    using TFree = std::function<void(TSymbianPhonebookEntry *ann, TSymbianPhoneNumber *dialled,
                                     TSymbianPhonebookEntry *bob)>;
    const std::map<std::string, TFree> ways = {
        {"DeleteField",
         [](TSymbianPhonebookEntry *ann, TSymbianPhoneNumber *dialled, TSymbianPhonebookEntry *) {
             ann->Fields().DeleteField(ann->Fields().IndexOf(dialled));
         }},
        {"DeleteKind",
         [](TSymbianPhonebookEntry *ann, TSymbianPhoneNumber *, TSymbianPhonebookEntry *) {
             ann->Fields().DeleteKind(FieldKind::Mobile, FieldLocation::Any);
         }},
        {"Clear", [](TSymbianPhonebookEntry *ann, TSymbianPhoneNumber *,
                     TSymbianPhonebookEntry *) { ann->Fields().Clear(); }},
        {"a record loaded over the contact",
         [](TSymbianPhonebookEntry *ann, TSymbianPhoneNumber *, TSymbianPhonebookEntry *bob) {
             ann->LoadFromString(bob->SaveToString());
         }},
        {"MoveTo another contact",
         [](TSymbianPhonebookEntry *, TSymbianPhoneNumber *dialled, TSymbianPhonebookEntry *bob) {
             dialled->MoveTo(bob);
         }},
    };
    for (const auto &[name, free] : ways) {
        SCOPED_TRACE(name);
        TSymbianPhonebook book;
        const auto held = Hold(book, {{1, 0, "Ann", "Lee"}, {2, 0, "Bob", "Ray"}});
        TSymbianPhoneNumber *dialled = AddNumber(held[0], FieldKind::Mobile, S("+4420"));
        TSymbianPhoneNumber *bobs = AddNumber(held[1], FieldKind::Telephone, S("+4430"));
        book.SetSpeedDial(2, dialled);
        book.SetSpeedDial(3, bobs);
        book.ClearSpeedDialMark(2);
        book.ClearSpeedDialMark(3);

        free(held[0], dialled, held[1]);
        // Fields made afterwards may lie where the freed one did.
        for (int i = 0; i < 8; ++i)
            AddNumber(held[1], FieldKind::Mobile, S("+4490") + QString::number(i));

        EXPECT_EQ(book.GetSpeedDial(2), nullptr);
        EXPECT_TRUE(book.SpeedDialChanged(2));
        EXPECT_EQ(book.GetSpeedDial(3), bobs);
        EXPECT_FALSE(book.SpeedDialChanged(3));
    }
}

// A desktop card brought in without a number the phone speed-dials takes
// the number out of its contact, and its position with it: the position
// names no number the next contact gains.
TEST(PhonebookSpeedDials, AnImportDroppingADialledNumberFreesItsPosition)
{
    TSymbianPhonebook book;
    const auto held = Hold(book, {{1, 0, "Ann", "Lee"}, {2, 0, "Bob", "Ray"}});
    book.SetSpeedDial(2, AddNumber(held[0], FieldKind::Mobile, S("+4420")));
    book.ClearSpeedDialMark(2);
    // The card held the number when the two last agreed: taking it out there
    // is a deletion.
    TSymbianPhonebookEntry then;
    then.SetFirstName(S("Ann"));
    then.SetLastName(S("Lee"));
    AddNumber(&then, FieldKind::Mobile, S("+4420"));
    held[0]->Desktop.Owned.insert(kDesktopContactValues, DesktopContactValues(then));
    auto card = std::make_unique<TSymbianPhonebookEntry>();
    card->SetFirstName(S("Ann"));
    card->SetLastName(S("Lee"));

    TDesktopContactBindings::BringIn(book, held[0], std::move(card),
                                     {DesktopContactFieldKey(FieldKind::Mobile, FieldLocation::General)});
    AddNumber(held[1], FieldKind::Mobile, S("+4430"));

    EXPECT_EQ(held[0]->Fields().FindValue(S("+4420")), nullptr);
    EXPECT_EQ(book.GetSpeedDial(2), nullptr);
    EXPECT_TRUE(book.SpeedDialChanged(2));
}

// The speed-dial table names fields the container holds, however a field
// goes: whatever the way, the position of the freed number is empty and
// marked as the user's change, the other position is left as it was, and
// no position names a field no held contact has.
TEST(PhonebookSpeedDials, AFieldFreedAnyWayLeavesNoPositionNamingIt)
{
    using TFree = std::function<void(TSymbianPhonebook &book, TSymbianPhonebookEntry *ann)>;
    // Ann as the phone's copy gives her, without the dialled number.
    const auto phoneCopyOfAnn = [] {
        auto copy = MakeContact({1, 0, "Ann", "Lee"});
        AddNumber(copy.get(), FieldKind::Telephone, S("+4421"));
        return copy;
    };
    const std::map<std::string, TFree> ways = {
        {"the editor clears the number",
         [](TSymbianPhonebook &, TSymbianPhonebookEntry *ann) {
             ann->Fields().DeleteKind(FieldKind::Mobile, FieldLocation::Any);
         }},
        {"a read replaces the contact's fields",
         [&](TSymbianPhonebook &, TSymbianPhonebookEntry *ann) {
             ann->LoadFromString(phoneCopyOfAnn()->SaveToString());
         }},
        {"a read puts the phone's copy in the place of ours",
         [&](TSymbianPhonebook &book, TSymbianPhonebookEntry *ann) {
             ann->RebindID(book.NewLocalID());
             book.AddPhoneCopy(phoneCopyOfAnn());
             book.RemoveEntry(ann);
         }},
        {"an import brings the same person in over a computer-only contact",
         [&](TSymbianPhonebook &book, TSymbianPhonebookEntry *ann) {
             ann->MoveStorage(1);
             ann->Changed = false;
             book.AddEntry(phoneCopyOfAnn(), true);
         }},
        {"an import merge takes the card's values over it",
         [&](TSymbianPhonebook &book, TSymbianPhonebookEntry *ann) {
             TSymbianPhonebookEntry then;
             then.SetFirstName(S("Ann"));
             then.SetLastName(S("Lee"));
             AddNumber(&then, FieldKind::Mobile, S("+4420"));
             ann->Desktop.Owned.insert(kDesktopContactValues, DesktopContactValues(then));
             TDesktopContactBindings::BringIn(book, ann, phoneCopyOfAnn(),
                                              {DesktopContactFieldKey(FieldKind::Mobile, FieldLocation::General)});
         }},
        {"the contact deleted, then deleted on the phone",
         [](TSymbianPhonebook &book, TSymbianPhonebookEntry *ann) {
             book.RemoveEntry(ann);
             book.TakeDeletedEntries();
         }},
        {"a computer-only contact deleted",
         [](TSymbianPhonebook &book, TSymbianPhonebookEntry *ann) {
             ann->RebindID(book.NewLocalID());
             book.DeleteEntry(book.IndexOf(ann));
         }},
    };
    for (const auto &[name, free] : ways) {
        SCOPED_TRACE(name);
        TSymbianPhonebook book;
        const auto held = Hold(book, {{1, 0, "Ann", "Lee"}, {2, 0, "Bob", "Ray"}});
        book.SetSpeedDial(2, AddNumber(held[0], FieldKind::Mobile, S("+4420")));
        TSymbianPhoneNumber *bobs = AddNumber(held[1], FieldKind::Telephone, S("+4430"));
        book.SetSpeedDial(3, bobs);
        book.ClearSpeedDialMark(2);
        book.ClearSpeedDialMark(3);

        free(book, held[0]);
        // Fields made afterwards may lie where the freed one did.
        for (int i = 0; i < 8; ++i)
            AddNumber(held[1], FieldKind::Mobile, S("+4490") + QString::number(i));

        QSet<const TSymbianPhoneNumber *> heldFields;
        for (int i = 0; i < book.Count(); ++i)
            for (int f = 0; f < book.GetEntry(i)->Fields().Count(); ++f)
                heldFields.insert(book.GetEntry(i)->Fields().GetField(f));
        for (int position = 1; position <= TSymbianPhonebook::SpeedDialCount; ++position) {
            const TSymbianPhoneNumber *bound = book.GetSpeedDial(position);
            EXPECT_TRUE(!bound || heldFields.contains(bound)) << position;
        }
        EXPECT_EQ(book.GetSpeedDial(2), nullptr);
        EXPECT_TRUE(book.SpeedDialChanged(2));
        EXPECT_EQ(book.GetSpeedDial(3), bobs);
        EXPECT_FALSE(book.SpeedDialChanged(3));
    }
}

// A field the container does not hold (its contact was never added, or went
// to the deleted ones) is bound to no position: nothing would tell the
// table when that contact is freed.
TEST(PhonebookSpeedDials, OnlyAFieldOfAHeldContactIsBound)
{
    TSymbianPhonebook book;
    const auto held = Hold(book, {{1, 0, "Ann", "Lee"}, {2, 0, "Bob", "Ray"}});
    TSymbianPhoneNumber *bobs = AddNumber(held[1], FieldKind::Mobile, S("+4430"));
    auto outside = MakeContact({3, 0, "Cy", "Doe"});
    TSymbianPhoneNumber *outsiders = AddNumber(outside.get(), FieldKind::Mobile, S("+4440"));
    book.SetSpeedDial(4, bobs);
    book.RemoveEntry(held[1]);
    ASSERT_EQ(book.DeletedCount(), 1);

    const struct {
        const char *name;
        TSymbianPhoneNumber *field;
    } cases[] = {{"a contact never added", outsiders}, {"a deleted contact", bobs}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        book.SetSpeedDial(5, c.field);
        EXPECT_EQ(book.GetSpeedDial(5), nullptr);
        EXPECT_NE(c.field->SpeedDial(), 5);
    }
    outside.reset();
    book.TakeDeletedEntries();
    for (int position = 1; position <= TSymbianPhonebook::SpeedDialCount; ++position)
        EXPECT_EQ(book.GetSpeedDial(position), nullptr) << position;
}

// A number merged over the same number of a contact stays dialled from its
// position, unmarked: the value there is unchanged.
TEST(PhonebookSpeedDials, ANumberMergedOverTheSameNumberKeepsItsPosition)
{
    TSymbianPhonebook book;
    const auto held = Hold(book, {{1, 0, "Ann", "Lee"}});
    book.SetSpeedDial(2, AddNumber(held[0], FieldKind::Mobile, S("+4420")));
    book.ClearSpeedDialMark(2);
    TSymbianPhoneNumber same;
    same.SetKind(FieldKind::Mobile);
    same.SetValueText(S("+4420"));

    held[0]->Fields().AddField(&same, TSymbianPhoneNumberList::CopyReplace);

    ASSERT_EQ(held[0]->Fields().ListKind(FieldKind::Mobile, FieldLocation::Any).size(), 1);
    const TSymbianPhoneNumber *dialled = book.GetSpeedDial(2);
    ASSERT_NE(dialled, nullptr);
    EXPECT_EQ(dialled, held[0]->Fields().FindValue(S("+4420")));
    EXPECT_FALSE(book.SpeedDialChanged(2));
}
