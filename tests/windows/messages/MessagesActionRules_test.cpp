// When the messages window's commands show and are enabled, from snapshots
// of the window: one table of situations and what each command does in it.

#include "services/messages/MessageFolderNodes.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "windows/messages/MessagesActionRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A short message focused and selected in the Inbox of a connected phone,
// on the list page.
TMessagesCommandState InboxMessageShown()
{
    // The first three tests start from this snapshot and change just the fields their case is
    // about, so altering a value here shifts the expected results of all three. Fields not set
    // below keep the defaults of TMessagesCommandState.
    TMessagesCommandState s;
    s.Connected = true;
    s.Page = 1;
    // The folder reaches the rules twice, as this filter and as FolderKind, and nothing here keeps
    // the two in step. The cases pair 4 with the Inbox, 16 with Drafts and 1024 with deleted
    // items.
    s.FolderFilter = 4;
    // One of three visible messages is selected. A case that sets Selected to 0 leaves Visible at
    // 3, and the table then expects SaveSelectedItem off but SaveAllMessagesItem still on.
    s.Selected = 1;
    s.Visible = 3;
    s.Focused = true;
    s.Category = mcShortMessage;
    s.MtmKind = mmkSms;
    s.FolderKind = mfkInbox;
    s.Unread = true;
    s.AllSelectedOnPhone = true;
    return s;
}

// A row pairs one change to the Inbox snapshot with one command, so a situation that matters to
// several commands is repeated under the same label.
struct TRuleCase
{
    const char *Situation;
    // A std::function rather than a plain function pointer, because some rows capture foldersPage
    // by reference. It is called for every row, and calling an empty one throws, so a row without
    // a change has to pass none.
    std::function<void(TMessagesCommandState &)> Change;
    const char *Action;
    // Visible and Enabled are judged apart. RestoreFromDeletedButton in the Inbox is expected
    // hidden yet enabled, since its rule need not switch off what it already hides.
    bool Visible;
    bool Enabled;
};

} // namespace

TEST(MessagesActionRules, EachSituationShowsAndEnablesItsCommands)
{
    const auto none = [](TMessagesCommandState &) {};
    const auto offline = [](TMessagesCommandState &s) { s.Connected = false; };
    // Turns the Inbox snapshot into the folders page. Selected, Visible and FolderKind keep their
    // list values, so the rows expecting ReplyButton hidden also prove that a leftover selection
    // does not bring message commands back on this page.
    const auto foldersPage = [](TMessagesCommandState &s) {
        s.Page = 0;
        s.FolderFilter = 0;
        s.Focused = true;
        s.MtmKind = 0;
        s.FolderEntryId = msgInboxId;
    };
    // Many rows work in pairs that differ in one field, which shows what decides the command. Keep
    // both halves when changing a rule: a lone row would also pass if the command were simply on
    // or off in general.
    const TRuleCase cases[] = {
        {"inbox", none, "ReplyButton", true, true},
        {"inbox", none, "ForwardButton", true, true},
        {"inbox", none, "SendButton", true, false},
        {"inbox", none, "EditButton", true, false},
        {"inbox", none, "AddToContactsItem", true, true},
        {"inbox", none, "DeleteButton", true, true},
        {"inbox", none, "MoveButton", true, true},
        {"inbox", none, "ReadSelectedBodyItem", true, true},
        {"inbox", none, "ReadFolderInfoItem", true, true},
        {"inbox", none, "NewFolderButton", false, false},
        {"inbox", none, "DeleteFolderButton", false, false},
        {"inbox", none, "RestoreFromDeletedButton", false, true},
        // Nothing here writes a multimedia message or gives messages a
        // place of their own: their rules keep them off.
        {"inbox", none, "NewMMSItem", true, false},
        {"inbox", none, "LocationMenu", true, false},
        {"offline", offline, "ReplyButton", true, false},
        {"offline", offline, "ReadButton", true, false},
        {"offline", offline, "ReadFolderInfoItem", false, true},
        {"offline", offline, "MoveButton", true, false},
        {"offline, a local message selected",
         [](TMessagesCommandState &s) {
             // Set against the plain offline row, where MoveButton is off: one local message in
             // the selection is enough to enable moving without a connection.
             s.Connected = false;
             s.AnyLocalSelected = true;
         },
         "MoveButton", true, true},
        {"sent", [](TMessagesCommandState &s) { s.FolderKind = mfkSent; }, "ReplyButton", true, false},
        {"sent", [](TMessagesCommandState &s) { s.FolderKind = mfkSent; }, "ForwardButton", true, true},
        {"drafts",
         [](TMessagesCommandState &s) {
             s.FolderKind = mfkDrafts;
             s.FolderFilter = 16;
         },
         "EditButton", true, true},
        {"drafts",
         [](TMessagesCommandState &s) {
             s.FolderKind = mfkDrafts;
             s.FolderFilter = 16;
         },
         "MoveButton", false, false},
        {"outbox", [](TMessagesCommandState &s) { s.FolderKind = mfkOutbox; }, "SendButton", true, true},
        {"multimedia", [](TMessagesCommandState &s) { s.MtmKind = mmkMms; }, "ReplyButton", true, false},
        {"sony ericsson", [](TMessagesCommandState &s) { s.SonyEricsson = true; }, "MoveButton", false, false},
        {"deleted items, marked message offline",
         [](TMessagesCommandState &s) {
             // Offline, a message in deleted items cannot be deleted while LocalOnly is unset. The
             // next case changes nothing but that flag and expects DeleteButton on.
             s.Connected = false;
             s.FolderFilter = 1024;
             s.FolderKind = mfkDeleted;
         },
         "DeleteButton", true, false},
        {"deleted items, marked local message offline",
         [](TMessagesCommandState &s) {
             s.Connected = false;
             s.FolderFilter = 1024;
             s.FolderKind = mfkDeleted;
             s.LocalOnly = true;
         },
         "DeleteButton", true, true},
        {"deleted items", [](TMessagesCommandState &s) {
             s.FolderFilter = 1024;
             s.FolderKind = mfkDeleted;
         },
         "ReadSelectedBodyItem", true, false},
        {"deleted items", [](TMessagesCommandState &s) {
             s.FolderFilter = 1024;
             s.FolderKind = mfkDeleted;
         },
         "RestoreFromDeletedButton", true, true},
        {"deleted items", [](TMessagesCommandState &s) {
             s.FolderFilter = 1024;
             s.FolderKind = mfkDeleted;
         },
         "ReadFolderInfoItem", false, true},
        {"nothing selected", [](TMessagesCommandState &s) { s.Selected = 0; }, "DeleteButton", true, false},
        {"inbox, one selected", none, "LinkMessagesItem", true, false},
        {"inbox, two selected", [](TMessagesCommandState &s) { s.Selected = 2; }, "LinkMessagesItem", true, true},
        {"user folder, two selected",
         [](TMessagesCommandState &s) {
             // Linking needs two messages: with one selected in the Inbox the command is off.
             // FolderKind stays mfkInbox here and in the sent case below, so it is FolderFilter
             // alone that makes a user folder pass and the sent folder fail.
             s.Selected = 2;
             s.FolderFilter = MessageFolderFilter(mfkUserFolder);
         },
         "LinkMessagesItem", true, true},
        {"sent, two selected",
         [](TMessagesCommandState &s) {
             s.Selected = 2;
             s.FolderFilter = MessageFolderFilter(mfkSent);
         },
         "LinkMessagesItem", true, false},
        {"inbox, not joined", none, "UnlinkMessagesItem", true, false},
        {"inbox, joined", [](TMessagesCommandState &s) { s.Joined = true; }, "UnlinkMessagesItem", true, true},
        {"inbox", none, "SaveItem", true, false},
        {"content savable", [](TMessagesCommandState &s) { s.SaveContentEnabled = true; }, "SaveItem", true, true},
        {"inbox", none, "SaveSelectedItem", true, true},
        {"nothing selected", [](TMessagesCommandState &s) { s.Selected = 0; }, "SaveSelectedItem", true, false},
        {"nothing selected", [](TMessagesCommandState &s) { s.Selected = 0; }, "SaveAllMessagesItem", true, true},
        {"folders page, Inbox", foldersPage, "NewFolderButton", true, true},
        {"folders page, Inbox", foldersPage, "DeleteFolderButton", true, false},
        {"folders page, Inbox", foldersPage, "ReplyButton", false, false},
        {"folders page, Inbox", foldersPage, "ReadSelectedBodyItem", false, false},
        {"folders page, Inbox", foldersPage, "SaveAllMessagesItem", true, false},
        {"folders page, user folder",
         [&](TMessagesCommandState &s) {
             foldersPage(s);
             // 0x2000 is 8192, outside the standard folder ids, so the folder counts as the user's
             // own and may be deleted. With msgInboxId in the same place DeleteFolderButton is
             // off.
             s.FolderEntryId = 0x2000;
         },
         "DeleteFolderButton", true, true},
        {"folders page, mailbox",
         [&](TMessagesCommandState &s) {
             foldersPage(s);
             // A mailbox cannot take a new folder even while connected. CanCreateSubfolder refuses
             // the same id and kind in the last test.
             s.FolderEntryId = 0x100100;
             s.MtmKind = mmkPop3;
         },
         "NewFolderButton", true, false},
        {"folders page, nothing focused",
         [&](TMessagesCommandState &s) {
             foldersPage(s);
             s.Focused = false;
         },
         "ReadFolderInfoItem", true, false},
        {"folders page, UIQ",
         [&](TMessagesCommandState &s) {
             foldersPage(s);
             // UIQ hides the button without disabling it, so the row expects false for Visible and
             // true for Enabled.
             s.UIQ = true;
         },
         "NewFolderButton", false, true},
    };
    for (const TRuleCase &c : cases) {
        // The checks in the loop do not stop the test, so this label is what tells which rows
        // failed.
        SCOPED_TRACE(testing::Message() << c.Situation << ": " << c.Action);
        // A fresh snapshot per row keeps one row's change from leaking into the next, and the rows
        // can stand in any order.
        TMessagesCommandState s = InboxMessageShown();
        c.Change(s);
        const TMessagesActionState state = MessagesActionStates(s).value(c.Action);
        // Both results are optional. An unset one means the rule has no say and counts as true
        // here, so a row expecting true does not tell a rule that says yes from one that stays
        // silent.
        EXPECT_EQ(state.Visible.value_or(true), c.Visible);
        EXPECT_EQ(state.Enabled.value_or(true), c.Enabled);
    }
}

// Unlike the table test, this one dereferences Enabled directly, so the rules for both marks must
// give a value in these states; reading an empty optional is undefined.
TEST(MessagesActionRules, ReadingMarksFollowTheSelection)
{
    TMessagesCommandState s = InboxMessageShown();
    EXPECT_TRUE(*MessagesActionStates(s)["MarkAsReadItem"].Enabled);
    EXPECT_FALSE(*MessagesActionStates(s)["MarkAsUnreadItem"].Enabled);
    // Unread is still true from the snapshot, so it is AllSelectedRead that switches the command
    // off.
    s.AllSelectedRead = true;
    EXPECT_FALSE(*MessagesActionStates(s)["MarkAsReadItem"].Enabled);
    // Starting over before each refusal leaves a single cause at a time: first a local message,
    // then an e-mail.
    s = InboxMessageShown();
    s.LocalOnly = true;
    EXPECT_FALSE(*MessagesActionStates(s)["MarkAsReadItem"].Enabled);
    s = InboxMessageShown();
    s.Category = mcEmail;
    EXPECT_FALSE(*MessagesActionStates(s)["MarkAsReadItem"].Enabled);
}

TEST(MessagesActionRules, LocationTicksOnlyWhenEverySelectedMessageAgrees)
{
    TMessagesCommandState s = InboxMessageShown();
    EXPECT_TRUE(*MessagesActionStates(s)["LocPhoneItem"].Checked);
    EXPECT_FALSE(*MessagesActionStates(s)["LocDiskItem"].Checked);
    // Clearing the flag does not move the tick to the disk item. With no common place known,
    // neither is ticked.
    s.AllSelectedOnPhone = false;
    EXPECT_FALSE(*MessagesActionStates(s)["LocPhoneItem"].Checked);
    EXPECT_FALSE(*MessagesActionStates(s)["LocDiskItem"].Checked);
    // Rules that speak only of enabling leave the design's hiding alone.
    EXPECT_FALSE(MessagesActionStates(s)["StorageFolderItem"].Visible.has_value());
}

TEST(MessagesActionRules, StandardFoldersAreTheServersOwn)
{
    // The ids are not one unbroken range: 4102 and 4103 are left out although 4104 belongs, so a
    // test between the lowest and highest id would be wrong.
    for (qint32 id : {4096, 4097, 4098, 4099, 4100, 4101, 4104})
        EXPECT_TRUE(IsStandardFolder(id)) << id;
    for (qint32 id : {4095, 4102, 4103, 4105, 0x2000})
        EXPECT_FALSE(IsStandardFolder(id)) << id;
}

TEST(MessagesActionRules, FoldersTheUserMayChangeOrFill)
{
    // The entry is owned by the returned pointer. Passing get() of that temporary is valid because
    // it lives until the end of the full expression, which includes the call.
    const auto folder = [](qint32 id, int mtmKind) {
        auto entry = std::make_unique<TMessageData>();
        entry->Message.Id = id;
        entry->Message.SetEntryKind(mekFolder);
        entry->Message.SetMtmKind(mtmKind);
        return entry;
    };
    // No folder at all cannot be changed, yet a subfolder can be created with none given.
    // msgMyFoldersId splits the same way: it is fixed itself but may be filled.
    EXPECT_FALSE(CanChangeFolder(nullptr));
    EXPECT_FALSE(CanChangeFolder(folder(msgInboxId, 0).get()));
    EXPECT_FALSE(CanChangeFolder(folder(msgMyFoldersId, 0).get()));
    // The id is the same as in the next line, where the change is allowed; the mtm kind of 17
    // alone makes the difference.
    EXPECT_FALSE(CanChangeFolder(folder(0x2000, 17).get()));
    EXPECT_TRUE(CanChangeFolder(folder(0x2000, 0).get()));
    EXPECT_TRUE(CanCreateSubfolder(nullptr));
    EXPECT_TRUE(CanCreateSubfolder(folder(msgMyFoldersId, 0).get()));
    for (int kind : {int(mmkPop3), int(mmkImap4), 17})
        EXPECT_FALSE(CanCreateSubfolder(folder(0x100100, kind).get())) << kind;
}
