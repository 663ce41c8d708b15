// Whole contacts through the clipboard on a stand-in for the contacts
// window: the rows are a real grid model over real contacts, no window
// exists.

#include "GridTestContacts.h"
#include "RecordingPhonebookContext.h"

#include "contacts/CallerGroups.h"
#include "support/shell/FakeShellHost.h"
#include "windows/phonebook/commands/PhonebookContactClipboard.h"

#include <gtest/gtest.h>

namespace {

constexpr int Friends = 7;

} // namespace

TEST(PhonebookContactClipboardTest, PastedContactsJoinTheGroupShownKeptOnTheComputerTheLastFocused)
{
    T7650Phonebook book;
    book.CallerGroupList().NewGroup(Friends, QStringLiteral("Friends"), true);
    GridTest::AddContacts(book, {{.First = "Anna"}, {.First = "Boris"}});
    TPhonebookGridModel rows;
    rows.SetPhonebook(&book);
    rows.FillGrid();
    TFakeShellHost shell;
    TRecordingContext context(shell, rows);
    context.Contacts = &book;
    context.Group = book.CallerGroupList().GetGroup(book.CallerGroupList().IndexOfID(Friends));
    const QStringList shown = GridTest::ShownFirstNames(rows);
    context.Selected = {int(shown.indexOf(QStringLiteral("Anna"))), int(shown.indexOf(QStringLiteral("Boris")))};
    TPhonebookContactClipboard clipboard(context);

    clipboard.CopyContactItemClick();
    clipboard.PasteContactItemClick();

    EXPECT_TRUE(shell.Boxes.isEmpty()) << shell.Boxes.join(u'|').toStdString();
    ASSERT_EQ(book.Count(), 4);
    for (const char *name : {"Copy of Anna", "Copy of Boris"}) {
        SCOPED_TRACE(name);
        const TSymbianPhonebookEntry *copy = nullptr;
        for (int i = 0; i < book.Count(); ++i)
            if (book.GetEntry(i)->GetFirstName() == QLatin1String(name))
                copy = book.GetEntry(i);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->PhoneStorage(), 1);
        EXPECT_EQ(copy->Groups.Count(), 1);
        EXPECT_EQ(copy->Groups.Get(0), Friends);
    }
    EXPECT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(context.Focused, QStringLiteral("Copy of Boris"));
    EXPECT_EQ(shell.Busy, 0);
}
