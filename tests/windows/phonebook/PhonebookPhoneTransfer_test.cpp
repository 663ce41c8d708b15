// Copying and moving contacts to another phone on a stand-in for the
// contacts window: the rows are a real grid model over real contacts, the
// target a stand-in phone with a real contacts book; no window exists.

#include "GridTestContacts.h"
#include "RecordingPhonebookContext.h"

#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "windows/phonebook/commands/PhonebookPhoneTransfer.h"

#include <gtest/gtest.h>

namespace {

// A known phone that is not connected, its contacts in memory.
class TContactsPhone : public TFakePhone
{
public:
    using TFakePhone::TFakePhone;
    int ServiceCount() const override { return 1; }
    TPhoneService *ServiceAt(int index) const override { return index == 0 ? &Book : nullptr; }
    mutable T7650Phonebook Book;
};

} // namespace

TEST(PhonebookPhoneTransferTest, AMoveTakesTheSelectedContactsOutOnlyOnceSomethingWasCopied)
{
    const struct
    {
        const char *name;
        QStringList selected;
        QStringList copied;
        QList<bool> deletes;
        QString told;
    } cases[] = {
        // A contact marked deleted is not copied.
        {"two and a deleted one", {"Anna", "Boris", "Gina"}, {"Anna", "Boris"}, {true}, "2 entries were moved"},
        {"only a deleted one", {"Gina"}, {}, {}, "0 entries were moved"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        T7650Phonebook book;
        GridTest::AddContacts(book, {{.First = "Anna"}, {.First = "Boris"}, {.First = "Gina", .Deleted = true}});
        TPhonebookGridModel rows;
        rows.SetPhonebook(&book);
        rows.FillGrid();
        rows.SetFilter({.ShowDeleted = true});
        rows.ApplyFilter();
        TFakeShellHost shell;
        TRecordingContext context(shell, rows);
        context.Contacts = &book;
        const QStringList shown = GridTest::ShownFirstNames(rows);
        for (const QString &name : c.selected) {
            ASSERT_GE(shown.indexOf(name), 0) << name.toStdString();
            context.Selected << int(shown.indexOf(name));
        }
        TEventLog log;
        TContactsPhone target(log, QStringLiteral("352099001761923"));
        TPhonebookPhoneTransfer transfer(context);

        transfer.MoveToPhone(&target);

        QStringList copied;
        for (int i = 0; i < target.Book.Count(); ++i)
            copied << target.Book.GetEntry(i)->GetFirstName();
        EXPECT_EQ(copied, c.copied);
        EXPECT_EQ(context.Deletes, c.deletes);
        EXPECT_EQ(shell.Boxes, QStringList{c.told});
    }
}

TEST(PhonebookPhoneTransferTest, ACopyJoinsTheOtherPhonesGroupsOfTheSameNamesAndTellsOfThoseItHasNot)
{
    // The other phone holds id 101 for another group, and "Family" under
    // an id of its own.
    T7650Phonebook book;
    book.CallerGroupList().NewGroup(101, QStringLiteral("Family"), true);
    book.CallerGroupList().NewGroup(102, QStringLiteral("Work"), true);
    GridTest::AddContacts(book, {{.First = "Anna"}});
    book.GetEntry(0)->Groups.Add(101);
    book.GetEntry(0)->Groups.Add(102);
    TPhonebookGridModel rows;
    rows.SetPhonebook(&book);
    rows.FillGrid();
    TFakeShellHost shell;
    TRecordingContext context(shell, rows);
    context.Contacts = &book;
    context.Selected << 0;
    TEventLog log;
    TContactsPhone target(log, QStringLiteral("352099001761923"));
    target.Book.CallerGroupList().NewGroup(101, QStringLiteral("Colleagues"), true);
    target.Book.CallerGroupList().NewGroup(205, QStringLiteral("family"), true);
    TPhonebookPhoneTransfer transfer(context);

    transfer.CopyToPhone(&target);

    ASSERT_EQ(target.Book.Count(), 1);
    EXPECT_EQ(target.Book.GetEntry(0)->Groups.Values(), QList<qint32>{205});
    EXPECT_EQ(transfer.LeftOutGroups(), QStringList{"Work"});
    ASSERT_EQ(shell.Boxes.size(), 1);
    EXPECT_TRUE(shell.Boxes.first().startsWith("One entry was copied"));
    EXPECT_TRUE(shell.Boxes.first().contains("Work"));
    // The copied contact keeps its own groups on its phone.
    EXPECT_EQ(book.GetEntry(0)->Groups.Values(), (QList<qint32>{101, 102}));
}
