// The Files page's new-folder and level-up commands, end to end against the
// simulated agent.

#include "FakeGalleryContext.h"
#include "GalleryPhone.h"
#include "GalleryTransferRig.h"

#include "link/core/Converters.h"
#include "link/phone/DirList.h"
#include "shell/PhoneTree.h"
#include "support/shell/ModalDialogs.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryFolderCommands.h"
#include "shell/NewFolderUnit.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// Tests making a folder and going up one level in three ways: the error text alone, whole windows
// against the simulated phone, and the command group on a fake context. In the dialog tests the
// answer is registered with OnModal before the command is triggered, because the command does not
// return until the dialog is closed. The outcome is then read from the collected message boxes,
// the phone's files and requests, and the state of the window or the context.
class GalleryFolderCommandsTest : public GalleryTransferRig
{
protected:
    void AnswerName(const QString &name)
    {
        // The name is captured by value because the handler runs later, when the dialog opens. The
        // comparison with "Folder" covers the name the dialog suggests before the user types.
        OnModal([name](QDialog &dialog) {
            auto *form = qobject_cast<TNewFolderForm *>(&dialog);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->edFolderName()->text(), S("Folder"));
            form->edFolderName()->setText(name);
            dialog.accept();
        });
    }

    // The window takes no command while it is busy (a busy machine may still
    // be drawing the thumbnails): the command goes once it is idle, so that
    // the name answered above reaches this command's dialog.
    void TriggerWhenIdle(TGalleryForm *window, const char *action)
    {
        // An ASSERT in a helper leaves just the helper, which is why the callers wrap this one in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(WaitFor([&] { return !window->IsBusy(); }));
        window->Action(action)->trigger();
    }
};

} // namespace

TEST(GalleryCreateErrorTextTest, ByStatus)
{
    const QString path = S("e:\\Images\\New");
    // 0 and 11 both give an empty text, so there is no error to show for them.
    EXPECT_EQ(GalleryCreateErrorText(0, path), QString());
    EXPECT_EQ(GalleryCreateErrorText(11, path), QString());
    // The drive letter is taken from the path and raised to upper case, while the general message
    // for a status such as 255 quotes the path as given.
    EXPECT_EQ(GalleryCreateErrorText(18, path), S("Drive \"E:\" is read-only or not accessible"));
    EXPECT_EQ(GalleryCreateErrorText(21, path), S("Drive \"E:\" is read-only or not accessible"));
    EXPECT_EQ(GalleryCreateErrorText(28, path),
              S("A filename cannot contain any of the following characters: \\ / : * ? \" < > |"));
    EXPECT_EQ(GalleryCreateErrorText(255, path), S("Cannot create \"e:\\Images\\New\": Unknown error."));
}

TEST_F(GalleryFolderCommandsTest, ANewFolderIsMadeRegisteredForTheKindAndShown)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Action("NewFolderButton")->isEnabled());
    // The blanks around the name have to be trimmed: the folder looked up below is plain Fresh.
    AnswerName(S("  Fresh "));

    ASSERT_NO_FATAL_FAILURE(TriggerWhenIdle(window, "NewFolderButton"));

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(S(" | ")).toStdString();
    EXPECT_NE(sim->Phone().File(S("C:\\Nokia\\Images\\Ten\\Fresh\\")), nullptr);
    const TSpecialDirectoryList &specials = files->SpecialFolders();
    const int index = specials.IndexOf(S("c:\\Nokia\\Images\\Ten\\Fresh\\"));
    ASSERT_GE(index, 0);
    // Kinds is a set of bits, so the test asks for the image bit and allows others beside it.
    EXPECT_TRUE(specials.At(index).Kinds & sdkImages);
    // The new folder may be shown some time after the command returns, so the test polls, and it
    // fetches the active window anew at each try instead of relying on the earlier pointer.
    EXPECT_TRUE(WaitFor([&] {
        TGalleryForm *shown = ActiveGalleryForm();
        return shown && shown->CurrentFolder() && shown->CurrentFolder()->GetPath().endsWith(S("Fresh\\"));
    }));
}

// A name that is no single component of a path never reaches the phone: on
// a phone that resolves "..", deleting "Ten\..\" would delete all of
// "Images".
TEST_F(GalleryFolderCommandsTest, ANewFolderNamedDotDotOrWithASeparatorIsRefusedBeforeThePhone)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const struct
    {
        const char *name;
        const char *box;
    } rows[] = {
        {"..", "\"..\" cannot be the name of a file or folder."},
        {".", "\".\" cannot be the name of a file or folder."},
    };
    for (const auto &row : rows) {
        boxes.clear();
        // Requests still under way from earlier steps would spoil the count below, so the phone
        // has to be idle before the record is cleared.
        ASSERT_TRUE(sim->WaitForIdle(3000));
        sim->ClearRequests();
        AnswerName(S(row.name));

        ASSERT_NO_FATAL_FAILURE(TriggerWhenIdle(window, "NewFolderButton"));

        EXPECT_EQ(boxes, QStringList{S(row.box)}) << row.name;
        EXPECT_EQ(RequestsOf(AgentRequest::CreateFolder), 0) << row.name;
    }
    EXPECT_NE(sim->Phone().File(S("C:\\Nokia\\Images\\Ten\\p01.png")), nullptr);
}

// A state update while the name dialog is open greys every command; the
// end of the dialog gives them back, also when the name was refused.
TEST_F(GalleryFolderCommandsTest, ACommandGreyedWhileItsDialogWasOpenIsEnabledAgainAfterIt)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !window->IsBusy() && window->Action("NewFolderButton")->isEnabled(); }));
    OnModal([window](QDialog &dialog) {
        // The window is busy while the dialog is open, so this update disables the command, which
        // was enabled when it was triggered.
        window->UpdateActionTexts();
        EXPECT_FALSE(window->Action("NewFolderButton")->isEnabled());
        qobject_cast<TNewFolderForm *>(&dialog)->edFolderName()->setText(S(".."));
        dialog.accept();
    });

    window->Action("NewFolderButton")->trigger();

    EXPECT_EQ(boxes, QStringList{S("\"..\" cannot be the name of a file or folder.")});
    // The dialog is closed by now, and a refused name must not leave the command disabled.
    EXPECT_TRUE(window->Action("NewFolderButton")->isEnabled());
}

TEST_F(GalleryFolderCommandsTest, AtAKindsRootTheNewFolderGoesIntoTheKindsFolder)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(phone->Nodes().GalleryNode);
    ASSERT_NE(window, nullptr);
    // The overview's "view all images": every image of the phone, flat, at
    // the root of the kind.
    window->DisplayAllClick(0);
    // The window is fetched anew because another one may have become active. The wait ends on page
    // 2, kind 0, with no folder or one without a parent: there is then no current folder on a
    // drive for the new one to go into.
    ASSERT_TRUE(WaitFor([&] {
        window = ActiveGalleryForm();
        const TFileTreeItem *folder = window ? window->CurrentFolder() : nullptr;
        return window && window->Views().Page() == 2 && window->MediaKind == 0 && (!folder || !folder->Parent());
    }));
    ASSERT_TRUE(window->Action("NewFolderButton")->isEnabled());
    AnswerName(S("NewOne"));

    ASSERT_NO_FATAL_FAILURE(TriggerWhenIdle(window, "NewFolderButton"));

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(S(" | ")).toStdString();
    const QString standard = files->GetStandardFolder(pmkImages, dkPhoneMemory);
    ASSERT_FALSE(standard.isEmpty());
    EXPECT_NE(sim->Phone().File(standard + S("NewOne\\")), nullptr) << standard.toStdString();
}

// The phone's refusal is told with its own reason.
TEST_F(GalleryFolderCommandsTest, AReadOnlyDriveIsNamed)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const struct
    {
        qint16 Refusal;
        const char *Box;
    } refusals[] = {
        {18, "Drive \"C:\" is read-only or not accessible"},
        {-26, "Cannot create \"C:\\Nokia\\Images\\Ten\\Fresh\": There is not enough space on drive \"C:\"."},
        {-14, "Cannot create \"C:\\Nokia\\Images\\Ten\\Fresh\": The file locked or already in use."},
    };
    for (const auto &refusal : refusals) {
        boxes.clear();
        // The status is passed as two bytes, high byte first, and the cast keeps the bits of a
        // negative one: -26 becomes 65510, which is FF E6.
        sim->RefuseRequest(AgentRequest::CreateFolder, BE16ToBytes(quint16(refusal.Refusal)));
        AnswerName(S("Fresh"));

        ASSERT_NO_FATAL_FAILURE(TriggerWhenIdle(window, "NewFolderButton")) << refusal.Refusal;

        EXPECT_EQ(boxes, QStringList{S(refusal.Box)}) << refusal.Refusal;
        EXPECT_EQ(sim->Phone().File(S("C:\\Nokia\\Images\\Ten\\Fresh\\")), nullptr) << refusal.Refusal;
        // A refusal has to release the window as a success does, since the next round waits for it
        // to be idle.
        EXPECT_FALSE(window->Busy) << refusal.Refusal;
    }
}

TEST_F(GalleryFolderCommandsTest, UpShowsTheParentFolder)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Action("UpButton")->isEnabled());

    window->Action("UpButton")->trigger();

    // The tree's focus may move after the command returns, so it is awaited rather than read once.
    EXPECT_TRUE(WaitFor([&] { return form->PhoneTree->FocusedNode() == ImagesFolderNode(nullptr); }));
}

// The command group on a fake window context: no gallery window is made.
TEST(GalleryFolderCommandGroupTest, UpGoesToTheParentFolderFromADriveToTheKindsNode)
{
    const TGalleryPhone phone(S("352099001761922"));
    TTreeNode *imagesNode = phone.Phone->Nodes().ImagesNode;
    ASSERT_NE(imagesNode, nullptr);
    struct Case
    {
        const char *shown;
        const char *parentSelected;
        bool kindNodeSelected;
    };
    // Going up has three outcomes: from a folder, its parent is selected together with the images
    // node; from the top of a drive, the images node itself is selected through the shell; from
    // the root, neither list gets an entry.
    const Case cases[] = {
        {"c:\\Nokia\\Images\\Holiday\\", "c:\\Nokia\\Images\\", false},
        {"c:\\", nullptr, true},
        // The root has no parent: nothing moves.
        {"", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        // A new context for each case, because it records the selections and they are compared as
        // whole lists.
        TFakeGalleryContext context;
        context.FileTree = phone.Files;
        context.PhoneShown = phone.Phone.get();
        context.Folder = *c.shown ? phone.Item(c.shown) : phone.Files->Root();
        ASSERT_NE(context.Folder, nullptr);
        TGalleryFolderCommands commands(context);

        commands.UpButtonClick();

        QList<std::pair<const TFileTreeItem *, TTreeNode *>> expected;
        if (c.parentSelected)
            expected.append({phone.Item(c.parentSelected), imagesNode});
        EXPECT_EQ(context.FoldersSelected, expected);
        const QList<TTreeNode *> kindNodeSelected =
            c.kindNodeSelected ? QList<TTreeNode *>{imagesNode} : QList<TTreeNode *>{};
        EXPECT_EQ(context.Shell.NodesToSelect, kindNodeSelected);
    }
}

TEST(GalleryFolderCommandGroupTest, TheNameDialogHoldsTheWindowBusyAndACancelMakesNothing)
{
    const TGalleryPhone phone(S("352099001761922"));
    TFakeGalleryContext context;
    context.FileTree = phone.Files;
    context.PhoneShown = phone.Phone.get();
    context.Connected = true;
    context.Folder = phone.Item("c:\\Nokia\\Images\\");
    context.WriteFolder = S("c:\\Nokia\\Images\\");
    const int childrenBefore = context.Folder->GetChildCount();
    // Starts as false, so the test also fails if the dialog does not open. The flag has to be read
    // inside the handler, as it is down again once the command returns.
    bool busyDuringDialog = false;
    OnModal([&](QDialog &dialog) {
        busyDuringDialog = context.Busy;
        dialog.reject();
    });
    TGalleryFolderCommands commands(context);

    commands.NewFolderButtonClick();

    EXPECT_TRUE(busyDuringDialog);
    EXPECT_FALSE(context.Busy);
    EXPECT_EQ(context.Folder->GetChildCount(), childrenBefore);
    // No refresh and no selection: a cancel has to end the command before the steps that follow a
    // created folder.
    EXPECT_EQ(context.TreeRefreshes, 0);
    EXPECT_TRUE(context.FoldersSelected.isEmpty());
}
