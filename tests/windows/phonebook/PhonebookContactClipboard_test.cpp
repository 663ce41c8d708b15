// Whole contacts through the clipboard on a stand-in for the contacts
// window: the rows are a real grid model over real contacts, no window
// exists.

#include "GridTestContacts.h"
#include "RecordingPhonebookContext.h"

#include "contacts/model/CallerGroups.h"
#include "link/phone/n7650Phone.h"
#include "shell/ZDLSClipboards.h"
#include "support/shell/FakeShellHost.h"
#include "windows/phonebook/commands/PhonebookContactClipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

namespace {

// One phone's contacts as the window shows them, with no group shown.
struct TShownPhone
{
    TShownPhone(const QString &imei, const std::vector<std::pair<int, const char *>> &groups)
    {
        phone.SetIMEI(imei);
        for (const auto &[id, name] : groups)
            book.CallerGroupList().NewGroup(id, QString::fromUtf8(name), true);
        rows.SetPhonebook(&book);
        context.Phone = &phone;
        context.Contacts = &book;
    }

    const TSymbianPhonebookEntry *Find(const QString &first) const
    {
        for (int i = 0; i < book.Count(); ++i)
            if (book.GetEntry(i)->GetFirstName() == first)
                return book.GetEntry(i);
        return nullptr;
    }

    TSymbianPhone phone;
    T7650Phonebook book;
    TPhonebookGridModel rows;
    TFakeShellHost shell;
    TRecordingContext context{shell, rows};
};

} // namespace

// The contact's caller groups are ids of the phone it was copied from; the
// phone it is pasted onto has other groups under those ids. Each group is
// found there by name (case ignored); one it has not is left out and told,
// and so is every group of a clipboard that does not say where its contacts
// came from.
TEST(PhonebookContactClipboardTest, PastedContactsJoinTheGroupsOfTheSameNameOnTheirPhone)
{
    constexpr int Work = 3;
    const QString firstIMEI = QStringLiteral("352099001761483");
    const struct
    {
        const char *Title;
        bool OtherPhone;
        bool Origin;
        QList<qint32> Groups;
        const char *Told;
    } cases[] = {
        {"onto another phone", true, true, {2}, "Work"},
        {"back onto the same phone", false, true, {Friends, Work}, nullptr},
        {"without an origin onto another phone", true, false, {}, "which caller groups"},
        {"without an origin onto the same phone", false, false, {}, "which caller groups"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Title);
        TShownPhone from(firstIMEI, {{Friends, "Friends"}, {Work, "Work"}});
        GridTest::AddContacts(from.book, {{.First = "Anna", .Groups = {Friends, Work}}});
        from.rows.FillGrid();
        from.context.Selected = {0};
        TPhonebookContactClipboard(from.context).CopyContactItemClick();
        ASSERT_TRUE(from.shell.Boxes.isEmpty());
        if (!c.Origin) {
            // As an older copy of the program leaves it: the contacts alone.
            QByteArray block;
            ASSERT_TRUE(ZDLSClipboards().GetData(ZDLSClipboards().PhonebookContactFormat(), &block));
            ASSERT_TRUE(ZDLSClipboards().PutData(ZDLSClipboards().PhonebookContactFormat(), block,
                                                 QStringLiteral("Anna")));
        }

        // The other phone keeps another group under Friends' id, and its
        // own Friends under another id.
        TShownPhone other(QStringLiteral("357000000000001"), {{Friends, "Family"}, {2, "FRIENDS"}});
        TShownPhone &to = c.OtherPhone ? other : from;
        TPhonebookContactClipboard(to.context).PasteContactItemClick();

        const TSymbianPhonebookEntry *pasted =
            to.Find(c.OtherPhone ? QStringLiteral("Anna") : QStringLiteral("Copy of Anna"));
        ASSERT_NE(pasted, nullptr);
        QList<qint32> groups = pasted->Groups.Values();
        std::sort(groups.begin(), groups.end());
        QList<qint32> expected = c.Groups;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(groups, expected);
        if (c.Told) {
            ASSERT_EQ(to.shell.Boxes.size(), 1);
            EXPECT_TRUE(to.shell.Boxes[0].contains(QLatin1String(c.Told))) << to.shell.Boxes[0].toStdString();
        } else {
            EXPECT_TRUE(to.shell.Boxes.isEmpty()) << to.shell.Boxes.join(u'|').toStdString();
        }
    }
}
