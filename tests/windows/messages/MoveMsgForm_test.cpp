// The folder picker: each folder drawn with its kind's picture, and OK
// enabled by a tick, or by a change of focus unless the picker chooses
// folders for a restore.

#include "services/messages/MessagesPhoneService.h"
#include "support/TestText.h"
#include "windows/messages/MoveMsgUnit.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

struct PickerCase
{
    const char *Name;
    bool Restore;
    bool Tick;
    bool Enabled;
};

} // namespace

TEST(MoveMsgForm, OkFollowsTicksAndFocusUnlessRestoring)
{
    T7650Messages messages;
    messages.CreateStandardFolders();
    // Focus alone enables OK for a move but not for a restore, where a tick is needed.
    const PickerCase cases[] = {
        {"move, focus", false, false, true},
        {"restore, focus", true, false, false},
        {"restore, tick", true, true, true},
    };
    for (const PickerCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new picker for each case keeps ticks, focus and caption from carrying over. It refers
        // to entries owned by messages, which is declared earlier and so outlives it.
        TMoveMsgForm picker;
        if (c.Restore)
            picker.SetCaption(TMoveMsgForm::RestoreCaption());
        QTreeWidgetItem *inbox = picker.AddFolder(nullptr, *messages.FindEntry(msgInboxId), &messages, c.Restore);
        QTreeWidgetItem *drafts = picker.AddFolder(nullptr, *messages.FindEntry(msgDraftsId), &messages, c.Restore);
        EXPECT_EQ(inbox->text(0), messages.FindEntry(msgInboxId)->Message.Details);
        picker.show();
        auto *ok = picker.findChild<QPushButton *>(S("btnOK"));
        // Adding folders and showing the picker may already have changed the button, so it is
        // switched off here and only the step below can enable it.
        ok->setEnabled(false);
        if (c.Tick)
            inbox->setCheckState(0, Qt::Checked);
        else
            picker.FoldersTree()->setCurrentItem(drafts);
        EXPECT_EQ(ok->isEnabled(), c.Enabled);
        // The pointers are compared, so the item must lead back to the service's own entry and not
        // to a copy.
        EXPECT_EQ(TMoveMsgForm::FolderOf(drafts), messages.FindEntry(msgDraftsId));
    }
}

// A screen reader names the tree by the caption over it, whichever command
// the picker serves.
TEST(MoveMsgForm, TheTreeIsNamedByItsCaption)
{
    const struct
    {
        const char *Name;
        bool Restore;
        const char *Caption;
    } cases[] = {
        {"move", false, "Select folder to move current message"},
        {"restore", true, "Check folders for restore"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TMoveMsgForm picker;
        // The move case sets no caption, so it checks the one a new picker starts with.
        if (c.Restore)
            picker.SetCaption(TMoveMsgForm::RestoreCaption());
        // Qt owns the returned interface, so the test must not delete it.
        QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(picker.FoldersTree());
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->text(QAccessible::Name), S(c.Caption));
        EXPECT_EQ(picker.lblCaption()->text(), S(c.Caption));
    }
}

TEST(MoveMsgForm, FoldersTakeTheirKindsPicture)
{
    T7650Messages messages;
    messages.CreateStandardFolders();
    EXPECT_EQ(TMoveMsgForm::FolderImageIndex(*messages.FindEntry(msgInboxId), &messages, false), 23);
    EXPECT_EQ(TMoveMsgForm::FolderImageIndex(*messages.FindEntry(msgSentId), &messages, false), 25);
    TMessageData *myFolders = messages.FindEntry(msgMyFoldersId);
    ASSERT_NE(myFolders, nullptr);
    // Without children "My folders" is drawn as any empty folder.
    myFolders->Children.Clear();
    EXPECT_EQ(TMoveMsgForm::FolderImageIndex(*myFolders, &messages, true), 307);
    // No entry with this id is added to the service; its presence in Children is enough to change
    // the picture from 307 to 316.
    myFolders->Children.Add(0x5000);
    EXPECT_EQ(TMoveMsgForm::FolderImageIndex(*myFolders, &messages, true), 316);
    // With the same child, the last argument alone decides between 316 and 305.
    EXPECT_EQ(TMoveMsgForm::FolderImageIndex(*myFolders, &messages, false), 305);
}
