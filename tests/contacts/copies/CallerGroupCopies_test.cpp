// Caller groups between the phone's copy and the computer's, against the
// simulated agent: the handset renames or deletes a group, the user renames
// one or makes one with members, and a read or a write meets both; the
// phone's store is read back.

#include "PhonebookCopiesRig.h"

#include "contacts/copies/CallerGroupCopies.h"
#include "contacts/copies/GroupAndDialNotices.h"

#include <QMap>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TGroupNames = QMap<qint32, QString>;

class CallerGroupCopiesTest : public PhonebookCopiesRig
{
public:
    TGroupNames PhoneGroups() const
    {
        return sim->WithPhone([](PhoneDescription &p) {
            TGroupNames names;
            for (const SimCallerGroup &group : p.contacts.groups)
                names.insert(qint32(group.id), group.name);
            return names;
        });
    }

    TGroupNames ListGroups() const
    {
        TGroupNames names;
        const TSymbianCallerGroupList &groups = book.CallerGroupList();
        for (int i = 0; i < groups.Count(); ++i)
            names.insert(groups.GetGroup(i)->ID(), groups.GetGroup(i)->Name());
        return names;
    }

    TSymbianCallerGroup *Group(qint32 id)
    {
        TSymbianCallerGroupList &groups = book.CallerGroupList();
        const int at = groups.IndexOfID(id);
        return at >= 0 ? groups.GetGroup(at) : nullptr;
    }

    // The handset renames a group, or deletes it (and every contact leaves it).
    void OnHandset(qint32 id, const std::optional<QString> &name)
    {
        sim->WithPhone([&](PhoneDescription &p) {
            for (qsizetype g = 0; g < p.contacts.groups.size(); ++g) {
                if (qint32(p.contacts.groups[g].id) != id)
                    continue;
                if (name) {
                    p.contacts.groups[g].name = *name;
                } else {
                    p.contacts.groups.removeAt(g);
                    for (SimContact &contact : p.contacts.entries)
                        contact.groups.removeAll(quint32(id));
                }
                return;
            }
        });
    }
};

const QString kFamily = QStringLiteral("Family");
const QString kColleagues = QStringLiteral("Коллеги");

// The user's edit and the handset's change, each before the operations
// (a read, a write of the changes, or both in that order). The phone's
// groups are read back after them, and the list's.
TEST_F(CallerGroupCopiesTest, ReadsAndWritesSettleTheGroupsByTheRuleBetweenCopies)
{
    struct Case
    {
        const char *what;
        std::function<void(CallerGroupCopiesTest &)> edits;
        bool readFirst;
        TGroupNames phone;
        TGroupNames list;
        QStringList keptBoth;
    };
    const QString team = QStringLiteral("Team");
    const QString familie = QStringLiteral("Familie");
    const QList<Case> cases = {
        {"the handset renames Family, the user Коллеги; a write",
         [&](CallerGroupCopiesTest &t) {
             t.OnHandset(101, familie);
             t.Group(102)->SetName(team);
         },
         false, {{101, familie}, {102, team}}, {{101, familie}, {102, team}}, {}},
        {"the same; a read, then a write",
         [&](CallerGroupCopiesTest &t) {
             t.OnHandset(101, familie);
             t.Group(102)->SetName(team);
         },
         true, {{101, familie}, {102, team}}, {{101, familie}, {102, team}}, {}},
        {"the handset deletes Family; a write", [](CallerGroupCopiesTest &t) { t.OnHandset(101, std::nullopt); },
         false, {{102, kColleagues}}, {{102, kColleagues}}, {}},
        {"the handset deletes Family; a read, then a write",
         [](CallerGroupCopiesTest &t) { t.OnHandset(101, std::nullopt); }, true, {{102, kColleagues}},
         {{102, kColleagues}}, {}},
        {"both rename Коллеги; a write",
         [&](CallerGroupCopiesTest &t) {
             t.OnHandset(102, QStringLiteral("Kollegen"));
             t.Group(102)->SetName(team);
         },
         false, {{101, kFamily}, {102, QStringLiteral("Kollegen")}}, {{101, kFamily}, {102, team}}, {team}},
        {"both rename Коллеги; a read, then a write",
         [&](CallerGroupCopiesTest &t) {
             t.OnHandset(102, QStringLiteral("Kollegen"));
             t.Group(102)->SetName(team);
         },
         true, {{101, kFamily}, {102, team}}, {{101, kFamily}, {102, team}}, {team}},
        {"the user renames Коллеги back; a read, then a write",
         [&](CallerGroupCopiesTest &t) {
             t.OnHandset(102, QStringLiteral("Kollegen"));
             t.Group(102)->SetName(team);
             t.Group(102)->SetName(kColleagues);
         },
         true, {{101, kFamily}, {102, QStringLiteral("Kollegen")}},
         {{101, kFamily}, {102, QStringLiteral("Kollegen")}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.edits(*this);
        if (c.readFirst) {
            ASSERT_EQ(book.ReadFromPhone(0, false), 0);
            EXPECT_EQ(book.GroupsReport.Names(TCopyDone::KeptBeside), c.keptBoth);
        }
        ASSERT_GE(book.WriteToPhone(true, 0, false), 0);
        // A two-sided rename is settled by the read before the write (told
        // there, the user's name is then written), else by the write, which
        // puts nothing over the phone's name.
        const QStringList keptByWrite = c.readFirst ? QStringList() : c.keptBoth;
        EXPECT_EQ(book.GroupsReport.Names(TCopyDone::KeptBeside), keptByWrite);
        // The write's result text names the group kept.
        EXPECT_EQ(WithGroupAndDialNotices(QString(), book).contains(team), !keptByWrite.isEmpty());
        EXPECT_EQ(PhoneGroups(), c.phone);
        EXPECT_EQ(ListGroups(), c.list);
        for (const qint32 id : c.list.keys())
            EXPECT_EQ(Group(id)->Changed(), keptByWrite.contains(c.list.value(id))) << id;
        if (!keptByWrite.isEmpty()) {
            // Told, the user's name goes with the next write.
            ASSERT_GE(book.WriteToPhone(true, 0, false), 0);
            EXPECT_EQ(PhoneGroups(), c.list);
        }
        TearDown();
        SetUp();
    }
}

// A group the user made, with a member, survives a read and is made on the
// phone by the next write of the changes, member and all.
TEST_F(CallerGroupCopiesTest, ANewGroupWithItsMembersSurvivesARead)
{
    TSymbianCallerGroupList &groups = book.CallerGroupList();
    const qint32 local = groups.GetGroup(groups.NewGroup(0, QStringLiteral("Friends"), true))->ID();
    ASSERT_LT(local, 0);
    TSymbianPhonebookEntry *anna = book.GetEntry(book.IndexOfID(11));
    anna->Groups.Add(local);
    anna->Changed = true;

    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    ASSERT_GE(groups.IndexOfID(local), 0);
    anna = book.GetEntry(book.IndexOfID(11));
    EXPECT_EQ(anna->Groups.Values(), (QList<qint32>{101, local}));

    ASSERT_EQ(book.WriteToPhone(true, 0, false), 1);
    const TGroupNames phone = PhoneGroups();
    const qint32 made = phone.key(QStringLiteral("Friends"), 0);
    ASSERT_GT(made, 0);
    EXPECT_EQ(sim->WithPhone([](PhoneDescription &p) { return p.contacts.Find(11)->groups; }),
              (QList<quint32>{101, quint32(made)}));
    EXPECT_EQ(ListGroups().value(made), QStringLiteral("Friends"));
}

// The handset deletes a group the user renamed: a read keeps it as the
// computer's own group, tells, and the next write makes it again.
TEST_F(CallerGroupCopiesTest, AGroupTheUserRenamedIsKeptWhenTheHandsetDeletesIt)
{
    Group(101)->SetName(QStringLiteral("Fam"));
    OnHandset(101, std::nullopt);
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    EXPECT_EQ(book.GroupsReport.Names(TCopyDone::KeptOnly), QStringList{QStringLiteral("Fam")});
    EXPECT_EQ(Group(101), nullptr);
    EXPECT_LT(book.CallerGroupList().GetGroup(book.CallerGroupList().IndexOfName(QStringLiteral("Fam")))->ID(), 0);
    ASSERT_GE(book.WriteToPhone(true, 0, false), 0);
    EXPECT_GT(PhoneGroups().key(QStringLiteral("Fam"), 0), 0);
}

} // namespace
