// The rules of a restore from a message backup file: unique folder names,
// recipient lines, the parent a restored folder gets, the folders offered,
// the duplicate keys, which must answer as FindDuplicate does, and the
// folder a restored folder joins.

#include "MessagesWindowRig.h"

#include "link/core/DateTimeValue.h"
#include "services/messages/phone/n7650msg.h"
#include "support/TestText.h"
#include "windows/messages/MessageBackupCommands.h"
#include "windows/messages/MessageRestoreRules.h"
#include "windows/messages/MoveMsgUnit.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

TEST(MessageRestoreRules, UniqueFolderNamesCountOnlyTheirOwnSuffix)
{
    const struct
    {
        QStringList siblings;
        // The number the search starts from, not the number to be used: with "Work" taken and 1
        // passed in, the first name tried is "Work (2)".
        int counter;
        QString name;
        // A number in brackets is replaced and not extended: "Work (10)" with counter 11 becomes
        // "Work (12)". Brackets that hold something else, as in "Notes (old)" or "Trip (x2)",
        // belong to the name and get a suffix after them.
        QString unique;
    } cases[] = {
        {{}, 1, S("Work"), S("Work")},
        {{S("Work"), S("Work (2)")}, 1, S("Work"), S("Work (3)")},
        {{S("Work (2)"), S("Work")}, 1, S("Work"), S("Work (3)")},
        {{S("Notes (old)")}, 1, S("Notes (old)"), S("Notes (old) (2)")},
        {{S("Work (10)")}, 11, S("Work (10)"), S("Work (12)")},
        {{S("Trip (x2)")}, 1, S("Trip (x2)"), S("Trip (x2) (2)")},
        {{S("work")}, 1, S("Work"), S("Work")},
    };
    // The order of the siblings makes no difference, as the second and third cases show, and the
    // last one shows that "work" does not clash with "Work".
    for (const auto &c : cases)
        EXPECT_EQ(MakeUniqueFolderName(c.siblings, c.counter, c.name), c.unique) << c.name.toStdString();
}

TEST(MessageRestoreRules, RecipientLinesSplitIntoNamesAndNumbers)
{
    const TRecipients r = SplitAddresses(
        {S("Ann Smith <+123>"), S("+456"), S(" Bob < >"), S("<+789>"), S("Eve <+1 2")});
    // The two lists run in parallel, one entry for each line, so a line without a name still takes
    // up a place with an empty string.
    EXPECT_EQ(r.Names, (QStringList{S("Ann Smith"), QString(), S("Bob"), QString(), S("Eve")}));
    // Where the brackets hold just a blank or are never closed, the whole line is kept as the
    // number, spaces and all, so nothing of the stored text is lost. The name before the bracket
    // is still taken.
    EXPECT_EQ(r.Numbers, (QStringList{S("+123"), S("+456"), S(" Bob < >"), S("+789"), S("Eve <+1 2")}));
}

TEST(MessageRestoreRules, RestoredFolderParentFollowsThePhone)
{
    const QList<QPair<qint32, qint32>> none;
    // Each pair is the folder's id in the backup and then its id after the restore, so a folder
    // stored under 0x500 belongs under 0x300001.
    const QList<QPair<qint32, qint32>> some{{msgInboxId, msgInboxId}, {0x500, 0x300001}};
    const struct
    {
        TRestoreTarget phone;
        qint32 storedParent;
        QList<QPair<qint32, qint32>> restored;
        qint32 parent;
    } cases[] = {
        {{2, false}, 0x500, some, msgMyFoldersId},
        {{3, true}, msgLocalServiceId, none, msgMyFoldersId},
        {{5, true}, msgMyFoldersId, some, msgLocalServiceId},
        {{5, false}, 0x500, some, 0x300001},
        {{5, false}, 0x600, some, msgLocalServiceId},
        {{5, false}, 0x600, none, 0x600},
    };
    // The first two phones get "My folders" whatever the stored parent. With 5, a parent already
    // restored is translated, 0x500 to 0x300001; an unlisted one such as 0x600 falls back to the
    // local service, but is kept when the list is empty. With 5 and true, "My folders" gives way
    // to the local service.
    for (const auto &c : cases)
        EXPECT_EQ(RestoreFolderParent(c.phone, c.storedParent, c.restored), c.parent) << c.storedParent;
}

// The iterator goes down the tree from parent to child before the next sibling, so positions in
// this list show both the sorting and the nesting.
QList<qint32> OfferedRestoreFolders(const TMoveMsgForm &picker)
{
    QList<qint32> ids;
    for (QTreeWidgetItemIterator it(picker.FoldersTree()); *it; ++it)
        ids.append(TMoveMsgForm::FolderOf(*it)->Message.Id);
    return ids;
}

TEST(MessageRestoreRules, PickerOffersStoredFoldersAndOnUiqOnlyTheFourStandardOnes)
{
    T7650Messages stored;
    stored.CreateStandardFolders();
    // Links the folder both ways, as the entry knows its parent and the parent lists the entry.
    // The parent must be added first because it is looked up and used unchecked, which is why
    // "Inner" comes after "Zeta".
    auto add = [&](qint32 id, qint32 parent, const QString &name) {
        stored.AddOrUpdateEntry(MakeMessagesEntry(id, parent, mekFolder, 0, name), false);
        TMessageData *above = stored.FindEntry(parent);
        above->Children.Add(id);
        above->ChildCount = quint16(above->Children.Count());
    };
    add(0x501, msgMyFoldersId, S("Zeta"));
    add(0x502, msgMyFoldersId, S("Alpha"));
    // A name of blanks alone would be an empty line in the picker, and the folder is expected to
    // be left out.
    add(0x503, msgMyFoldersId, S("  "));
    add(0x504, 0x501, S("Inner"));

    TMoveMsgForm picker;
    TMessageBackupCommands::FillRestoreFolderTree(picker, stored, false);
    const QList<qint32> all = OfferedRestoreFolders(picker);
    EXPECT_FALSE(all.contains(msgLocalServiceId));
    EXPECT_FALSE(all.contains(0x503));
    // "My folders" lists its folders by name; a child follows its parent.
    EXPECT_LT(all.indexOf(0x502), all.indexOf(0x501));
    // Directly after its parent, so "Inner" is nested in "Zeta" and not sorted among the folders
    // beside it.
    EXPECT_EQ(all.indexOf(0x504), all.indexOf(0x501) + 1);
    for (QTreeWidgetItemIterator it(picker.FoldersTree()); *it; ++it)
        EXPECT_EQ((*it)->checkState(0), Qt::Unchecked);

    TMessageBackupCommands::FillRestoreFolderTree(picker, stored, true);
    // The exact list also shows that filling the picker again replaces the earlier tree, since
    // none of the added folders is left over.
    EXPECT_EQ(OfferedRestoreFolders(picker), (QList<qint32>{msgInboxId, msgOutboxId, msgDraftsId, msgSentId}));

    // Ticking a folder makes its parent partly ticked: both are restored.
    TMessageBackupCommands::FillRestoreFolderTree(picker, stored, false);
    for (QTreeWidgetItemIterator it(picker.FoldersTree()); *it; ++it) {
        if (TMoveMsgForm::FolderOf(*it)->Message.Id == 0x504)
            (*it)->setCheckState(0, Qt::Checked);
    }
    QList<qint32> ticked;
    for (const TRestoreFolder &f : TMessageBackupCommands::CheckedRestoreFolders(picker))
        ticked.append(f.StoredId);
    // Ticking "Inner" brings in "Zeta" and "My folders" above it, parents first, so each folder's
    // parent is known by the time its turn comes. "Alpha" beside them stays out.
    EXPECT_EQ(ticked, (QList<qint32>{msgMyFoldersId, 0x501, 0x504}));
}

TEST(MessageRestoreRules, PickerShowsAFolderListedByTwoFoldersOnce)
{
    T7650Messages stored;
    stored.CreateStandardFolders();
    stored.AddOrUpdateEntry(MakeMessagesEntry(0x601, msgMyFoldersId, mekFolder, 0, S("Trips")), false);
    stored.FindEntry(msgMyFoldersId)->Children.Add(0x601);
    // The entry names "My folders" as its parent, but the inbox lists it as well, so a walk along
    // the children meets it twice.
    stored.FindEntry(msgInboxId)->Children.Add(0x601);

    TMoveMsgForm picker;
    TMessageBackupCommands::FillRestoreFolderTree(picker, stored, false);
    EXPECT_EQ(OfferedRestoreFolders(picker).count(0x601), 1);
}

TEST(MessageRestoreRules, DuplicateKeysAnswerAsFindDuplicate)
{
    T7650Messages phone;
    phone.CreateStandardFolders();
    // Dates are counted in days, so adding 0.5 means noon, well away from a change of day.
    const double date = DateToDays(QDate(2007, 5, 1)) + 0.5;
    auto message = [&](qint32 id, qint32 parent, const QString &text, double when, quint8 state,
                       const QString &path) {
        auto e = MakeMessagesEntry(id, parent, mekMessage, mmkSms);
        e->Message.Description = text;
        e->Message.Date = when;
        e->Message.PhoneFolder = path;
        e->State = state;
        return e;
    };
    // The phone's messages have other ids than the 9 used in most rows below, so a match there
    // must come from the contents and not from the id.
    phone.AddOrUpdateEntry(message(1, msgInboxId, S("Hello Ann"), date, 0, S("C:\\Mail\\")), false);
    phone.AddOrUpdateEntry(message(2, msgSentId, S("Straße"), date, 1, QString()), false);
    // Its folder is only on the computer: no duplicate for the phone.
    auto local = MakeMessagesEntry(0x600, msgMyFoldersId, mekFolder, 0, S("Old"));
    // State 1 marks the folder as being on the computer alone. The message put into it next has
    // State 0, so it is the folder that rules the match out.
    local->State = 1;
    phone.AddOrUpdateEntry(std::move(local), false);
    phone.AddOrUpdateEntry(message(3, 0x600, S("Kept away"), date, 0, QString()), false);
    // Written back by an earlier restore: a new id, and a store folder
    // named after it.
    const QString ownFolder = S("C:\\System\\Mail\\00001001_S\\4\\00300004_F\\");
    phone.AddOrUpdateEntry(message(0x300004, msgDraftsId, S("Written back"), date, 0, ownFolder), false);
    // Two people answer a group message alike in the same second: the
    // sender (or recipients) and the body tell the answers apart.
    const auto answer = [&](qint32 id, const QString &details, const QString &body) {
        auto e = message(id, msgOutboxId, S("OK"), date, 0, QString());
        e->Message.Details = details;
        e->Message.Body = body;
        return e;
    };
    phone.AddOrUpdateEntry(answer(4, S("Ann Lee"), S("OK")), false);

    // A day has 86400 seconds: this is a fifth of a second later and must still match, while one
    // whole second later must not.
    const double sameSecond = date + 0.2 / 86400;
    const double nextSecond = date + 1.0 / 86400;
    // The last folder is 00100063, the id 0x100063 in eight hex digits. A row with that id thus
    // has a path named after itself; a row with id 9 does not.
    const QString storedFolder = S("C:\\System\\Mail\\00001001_S\\3\\00100063_F\\");
    struct Row
    {
        const char *what;
        std::unique_ptr<TMessageData> stored;
        qint32 folder;
        bool duplicate;
    };
    // The path counts unless it is named after its own message's id, on either side, since a
    // restore gives a new id and with it a new folder. Text and sender ignore case, and a folder
    // not on the phone gives no match. The rows are a plain array because the entries they own
    // cannot be copied.
    Row rows[] = {
        {"same", message(9, msgInboxId, S("Hello Ann"), date, 0, S("C:\\Mail\\")), msgInboxId, true},
        {"other case", message(9, msgInboxId, S("HELLO ANN"), date, 0, S("C:\\Mail\\")), msgInboxId, true},
        {"other folder", message(9, msgInboxId, S("Hello Ann"), date, 0, S("C:\\Mail\\")), msgDraftsId, false},
        {"within the second", message(9, msgInboxId, S("Hello Ann"), sameSecond, 0, S("C:\\Mail\\")), msgInboxId,
         true},
        {"next second", message(9, msgInboxId, S("Hello Ann"), nextSecond, 0, S("C:\\Mail\\")), msgInboxId, false},
        {"other path", message(9, msgInboxId, S("Hello Ann"), date, 0, S("D:\\Mail\\")), msgInboxId, false},
        {"other state", message(9, msgInboxId, S("Hello Ann"), date, 1, S("C:\\Mail\\")), msgInboxId, false},
        {"local copy", message(9, msgSentId, S("straße"), date, 1, QString()), msgSentId, true},
        {"parent not on the phone", message(9, 0x600, S("Kept away"), date, 0, QString()), 0x600, false},
        {"stored path names its id", message(0x100063, msgDraftsId, S("Written back"), date, 0, storedFolder),
         msgDraftsId, true},
        {"phone path names its id", message(9, msgDraftsId, S("Written back"), date, 0, S("C:\\Mail\\")),
         msgDraftsId, true},
        {"stored path names its id, other path", message(0x100063, msgInboxId, S("Hello Ann"), date, 0, storedFolder),
         msgInboxId, true},
        {"path names another id", message(9, msgInboxId, S("Hello Ann"), date, 0, storedFolder), msgInboxId, false},
        {"same sender and body", answer(9, S("Ann Lee"), S("OK")), msgOutboxId, true},
        {"sender in other case", answer(9, S("ANN LEE"), S("OK")), msgOutboxId, true},
        {"other sender", answer(9, S("Bob Ray"), S("OK")), msgOutboxId, false},
        {"other body", answer(9, S("Ann Lee"), S("OK!")), msgOutboxId, false},
    };
    // Built after the last message was added, so the keys cover everything FindDuplicate can see.
    const TRestoreDuplicates duplicates(phone);
    for (const Row &row : rows) {
        EXPECT_EQ(duplicates.Contains(*row.stored, row.folder), row.duplicate) << row.what;
        // The slower search must give the same answer for each row; it returns a negative number
        // when there is no duplicate.
        EXPECT_EQ(phone.FindDuplicate(*row.stored, row.folder) >= 0, row.duplicate) << row.what;
    }
}

TEST(MessageRestoreRules, ARestoredFolderJoinsTheTwinThatHoldsItsMessages)
{
    const struct
    {
        const char *what;
        QStringList siblings;
        QString name;
        int holder;  // the sibling that holds every message; -1: none
        // The name the folder gets and the index of the sibling it joins; -1 means that a new
        // folder is made.
        TFolderPlace place;
    } cases[] = {
        {"no sibling of the name", {S("Trips")}, S("Work"), -1, {S("Work"), -1}},
        {"a twin with other messages", {S("Work"), S("Work (2)")}, S("Work"), -1, {S("Work (3)"), -1}},
        {"the twin holds them", {S("Work"), S("Work (2)")}, S("Work"), 0, {S("Work"), 0}},
        {"an earlier restore's twin holds them", {S("Work (2)"), S("Work")}, S("Work"), 0, {S("Work (2)"), 0}},
        {"a holder past the first free name", {S("Work (2)")}, S("Work"), 0, {S("Work"), -1}},
        {"a name with its own brackets", {S("Notes (old)")}, S("Notes (old)"), -1, {S("Notes (old) (2)"), -1}},
    };
    // Names are tried in turn, "Work", then "Work (2)", until one is free or its sibling holds the
    // messages. With "Work (2)" alone, "Work" is free at once, so the holder behind it is not
    // reached and a new folder is made.
    for (const auto &c : cases) {
        // The callback gets an index into siblings, not a number from the name: in the fourth case
        // the twin "Work (2)" is found at 0.
        const TFolderPlace place =
            PlaceRestoredFolder(c.siblings, c.name, [&](int sibling) { return sibling == c.holder; });
        EXPECT_EQ(place.Name, c.place.Name) << c.what;
        EXPECT_EQ(place.Sibling, c.place.Sibling) << c.what;
    }
}

} // namespace
