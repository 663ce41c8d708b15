// The short-message editor driven offscreen over a stored phone: what the
// status bar counts, the To field's keys, the Unicode box, what a message
// is prepared as, how a message of the tree fills it, its close query and
// its placement.

#include "link/phone/n7650Phone.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/SharedDialogs.h"
#include "shell/controls/HTMLStatusBar.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "support/widgets/CommandPictureChecks.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test here works one message editor through its own widgets and reads back what the editor
// shows, keeps or asks. The fixture first builds a stored phone with a message service and its
// standard folders, then opens the editor on it in NewMode. Tests that need another mode call Open
// again, which replaces the editor. A stored message is made by EditorEntry, handed to the tree by
// Add, and reaches the editor only through LoadMessage. Questions and refusals do not stop a test,
// because the fake host records them in Boxes and answers with BoxAnswer.
std::unique_ptr<TMessageData> EditorEntry(qint32 id, qint32 parent, const QString &body, int mtm = mmkSms)
{
    auto entry = std::make_unique<TMessageData>();
    entry->Message.Id = id;
    entry->ParentId = parent;
    entry->Message.SetEntryKind(mekMessage);
    entry->Message.SetMtmKind(mtm);
    entry->Message.Body = body;
    // Two bytes for each UTF-16 unit, so a ten-letter body gives 20.
    // JoinedMessageShowsEveryPartAndSumsItsSizes depends on this.
    entry->Message.Size = qint32(body.size() * 2);
    return entry;
}

class SMSEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An editor's placement outlives it, so settings are cleared on both sides of a test and
        // nothing one test leaves behind changes the next.
        ClearProgramSettings();
        phone.AddService(std::make_unique<TMessagesPhoneService>(phone));
        // The pointer is borrowed from the phone's service, so it can be fetched only once the
        // service has been added.
        messages = PhoneMessages(phone);
        messages->CreateStandardFolders();
        Open(TShortMessageEditForm::NewMode);
    }

    void TearDown() override
    {
        // The editor goes before the settings are cleared, because its placement is kept when it
        // is destroyed and would otherwise be left for the next test.
        editor.reset();
        ClearProgramSettings();
    }

    // The new editor is constructed before the assignment destroys the old one, so for a moment
    // both exist. A test that needs the old one gone first must call editor.reset() itself.
    void Open(int mode)
    {
        editor = std::make_unique<TShortMessageEditForm>(host);
        editor->SetPhone(&phone);
        editor->SetEditMode(mode);
        // The buttons depend on both the phone and the mode, so they are worked out after the two
        // are set.
        editor->UpdateButtons();
    }

    void Show()
    {
        editor->show();
        QApplication::processEvents();
    }

    // Ownership moves into the tree, and the entry is then looked up by the id the tree gives
    // back. Tests set further fields through the returned pointer, because the one passed in is
    // empty by then.
    TMessageData *Add(std::unique_ptr<TMessageData> entry)
    {
        return messages->GetEntry(messages->AddOrUpdateEntry(std::move(entry), false));
    }

    template <class T>
    T *Child(const char *name) const
    {
        T *child = editor->findChild<T *>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, because the ASSERT macros need a function returning void. The
        // name is printed so that a renamed widget shows up at once.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit *To() const { return Child<QLineEdit>("EditTo"); }
    QPlainTextEdit *Text() const { return Child<QPlainTextEdit>("MessageText"); }
    QCheckBox *UnicodeBox() const { return Child<QCheckBox>("cbUnicode"); }
    // Panel 0 counts recipients, panel 1 counts characters and panel 2 tells the length limit. The
    // text is HTML with the number just before a closing font tag, hence the search for pieces
    // such as ">1</font>".
    QString Panel(int index) const { return Child<THTMLStatusBar>("StatusBar")->PanelText(index); }

    // The editor keeps using the phone and the host, so both are declared before it and are
    // destroyed after it.
    TSymbianPhone phone;
    T7650Messages *messages = nullptr;
    TFakeShellHost host;
    std::unique_ptr<TShortMessageEditForm> editor;
};

TEST_F(SMSEditorTest, TheEditorsAndTheViewersCommandsEachShowAPictureOfTheirOwn)
{
    // Send is not Reply, Write is not Save: each command its own picture.
    Open(TShortMessageEditForm::EditMode);
    Show();
    // The count is compared as well, so a check that came across no bars at all could not pass.
    EXPECT_EQ(ExpectTablePicturesOnBars(editor.get()), 2);
}

TEST_F(SMSEditorTest, StatusBarCountsRecipientsAndCharacters)
{
    Show();
    To()->setText(S("123,456"));
    EXPECT_TRUE(Panel(0).contains(S(">1</font>"))) << Panel(0).toStdString();
    To()->setText(S("123;456"));
    EXPECT_TRUE(Panel(0).contains(S(">2</font>"))) << Panel(0).toStdString();
    // The line break counts as one character: 2 + 1 + 2 = 5.
    Text()->setPlainText(S("ab\ncd"));
    EXPECT_TRUE(Panel(1).contains(S(">5</font>"))) << Panel(1).toStdString();
    EXPECT_EQ(Panel(2), S("Max length unlimited"));
    // "123,456" is one recipient to the bar but two numbers to a send.
    To()->setText(S("123,456"));
    // The list is filled from the field only at this call, and here the comma separates too.
    editor->SyncRecipients();
    ASSERT_EQ(editor->Recipients().size(), 2);
    EXPECT_EQ(editor->Recipients()[1].Number, S("456"));
}

TEST_F(SMSEditorTest, ToFieldRefusesDoubledSeparatorsAndLosesPastedLetters)
{
    Show();
    To()->setFocus();
    // Three keys are refused one by one: the second space, the second semicolon and the letter x.
    QTest::keyClicks(To(), QStringLiteral("12  3;;4x"));
    EXPECT_EQ(To()->text(), S("12 3;4"));
    // insert() changes the text without a key press, as a paste does, so the key check does not
    // see it.
    To()->insert(S("Ann"));
    EXPECT_EQ(To()->text(), S("12 3;4Ann"));
    // The letters go when a key is released, and Control is the key let go after a paste by
    // keyboard.
    QTest::keyRelease(To(), Qt::Key_Control);
    EXPECT_EQ(To()->text(), S("12 3;4"));
}

TEST_F(SMSEditorTest, UnicodeBoxFollowsTheText)
{
    Show();
    Text()->setPlainText(S("plain"));
    EXPECT_FALSE(UnicodeBox()->isChecked());
    // The last two bytes are one UTF-8 character outside ASCII, which is enough to tick the box.
    Text()->setPlainText(S("caf\xc3\xa9"));
    EXPECT_TRUE(UnicodeBox()->isChecked());

    // Unticking an automatic tick stops the detection.
    UnicodeBox()->click();
    EXPECT_FALSE(UnicodeBox()->isChecked());
    // This text would tick the box if the detection were still running.
    Text()->setPlainText(S("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"));
    EXPECT_FALSE(UnicodeBox()->isChecked());
}

TEST_F(SMSEditorTest, UnicodeBoxTickedByTheUserKeepsTheDetection)
{
    Show();
    // The first click is the user's own tick and the second takes it back. No automatic tick was
    // overruled, so the detection goes on, unlike in UnicodeBoxFollowsTheText.
    UnicodeBox()->click();
    UnicodeBox()->click();
    EXPECT_FALSE(UnicodeBox()->isChecked());
    Text()->setPlainText(S("\xce\xb1\xce\xb2\xce\xb3"));
    EXPECT_TRUE(UnicodeBox()->isChecked());
}

TEST_F(SMSEditorTest, NewMessageTakesDefaultDetailsAndDescription)
{
    Show();
    To()->setText(S("555;12345"));
    // The number is cleaned to 555 and so matches the first one in the field. Ann becomes its name
    // and no third recipient appears.
    editor->AddRecipient(S("5-5-5"), S("Ann"));
    Text()->setPlainText(S("First line\nsecond line of a longer text"));
    ASSERT_TRUE(editor->PrepareMessage(false, msgDraftsId));
    // A recipient with a name is shown by it, one without by its number.
    EXPECT_EQ(editor->Details, S("Ann; 12345"));
    // The line break becomes a space and the text is cut after 32 characters, here in the middle
    // of "longer".
    EXPECT_EQ(editor->Description, S("First line second line of a long"));
    // The body keeps its full length, with the line break stored as the paragraph separator
    // U+2029.
    EXPECT_EQ(editor->Body, S("First line\u2029second line of a longer text"));
    EXPECT_EQ(editor->RecipientNumbers, QStringList({S("555"), S("12345")}));
    // The names run parallel to the numbers, so a recipient without one still takes a place with
    // an empty string.
    EXPECT_EQ(editor->RecipientNames, QStringList({S("Ann"), QString()}));
    EXPECT_EQ(editor->TargetFolder, msgDraftsId);
    EXPECT_TRUE(host.Boxes.isEmpty());
}

TEST_F(SMSEditorTest, EditedMessageKeepsItsFields)
{
    Open(TShortMessageEditForm::EditMode);
    Show();
    Child<QLineEdit>("EditDetails")->setText(S("kept details"));
    Child<QLineEdit>("EditDescription")->setText(S("kept description"));
    To()->setText(S("12345"));
    Text()->setPlainText(S("text"));
    // With true and in edit mode, the two fields are taken as they stand and are not made anew
    // from the recipients and the text.
    ASSERT_TRUE(editor->PrepareMessage(true, msgOutboxId));
    EXPECT_EQ(editor->Details, S("kept details"));
    EXPECT_EQ(editor->Description, S("kept description"));
}

TEST_F(SMSEditorTest, ClearedToFieldRefusesTheWrite)
{
    Show();
    QTest::keyClicks(To(), QStringLiteral("12345"));
    // This leaves one number in the editor's list, so the refusal below must come from the empty
    // field and not from an empty list.
    editor->SyncRecipients();
    To()->clear();
    EXPECT_FALSE(editor->PrepareMessage(false, msgDraftsId));
    ASSERT_EQ(host.Boxes.size(), 1);
    EXPECT_EQ(host.Boxes[0],
              S("The message could not be written.\r\n\r\nYou must specify some recipients for the message."));
    // A refused write leaves the list as it was: the number stays known although the field no
    // longer names it.
    EXPECT_EQ(editor->Recipients().size(), 1);
}

TEST_F(SMSEditorTest, ViewModeShowsToForOutgoingAndFromForIncoming)
{
    TMessageData *outgoing = Add(EditorEntry(200, msgOutboxId, S("out")));
    // The fields are filled in after the entry is in the tree, on the tree's own object, so
    // LoadMessage sees them.
    outgoing->Message.ToList = QStringList({S("111"), S("222")});
    TMessageData *incoming = Add(EditorEntry(201, msgInboxId, S("in")));
    incoming->Message.From = S("+358401234567");
    incoming->Message.Description = S("in description");

    Open(TShortMessageEditForm::ViewMode);
    Show();
    editor->LoadMessage(outgoing);
    EXPECT_EQ(Child<QLabel>("LabelFromTo")->text(), S("To"));
    EXPECT_EQ(Child<QLineEdit>("edFromTo")->text(), S("111; 222"));
    // Page 1 holds the viewer's headers.
    EXPECT_EQ(Child<QStackedWidget>("NBHeaders")->currentIndex(), 1);
    EXPECT_TRUE(Text()->isReadOnly());

    // The same editor takes a second message, so the label, the address and the title must all be
    // replaced and not left from the first.
    editor->LoadMessage(incoming);
    EXPECT_EQ(Child<QLabel>("LabelFromTo")->text(), S("From"));
    EXPECT_EQ(Child<QLineEdit>("edFromTo")->text(), S("+358401234567"));
    EXPECT_EQ(Child<QLineEdit>("edType")->text(), S("Short message"));
    EXPECT_EQ(editor->windowTitle(), S("in description"));
    EXPECT_EQ(editor->EntryId, 201);
}

TEST_F(SMSEditorTest, JoinedMessageShowsEveryPartAndSumsItsSizes)
{
    TMessageData *first = Add(EditorEntry(300, msgInboxId, S("Part one, ")));
    Add(EditorEntry(301, msgInboxId, S("part two.")));
    // The first part carries the ids of the others, so loading it alone brings in the whole text.
    first->LinkedIds.Add(301);
    first->LinkedIds.Add(999); // not in the tree: skipped
    Open(TShortMessageEditForm::ViewMode);
    Show();
    editor->LoadMessage(first);
    EXPECT_EQ(Text()->toPlainText(), S("Part one, part two."));
    // Ten and nine characters make 19 symbols, and their sizes of 20 and 18 bytes make 38.
    EXPECT_EQ(Child<QLineEdit>("edSize")->text(), S("38 bytes  (19 symbols)"));
}

TEST_F(SMSEditorTest, EditModeFillsTheEdits)
{
    TMessageData *draft = Add(EditorEntry(400, msgDraftsId, S("draft body")));
    draft->Message.Description = S("desc");
    draft->Message.Details = S("det");
    draft->Message.ToList = QStringList({S("111"), S("Paul <222>")});
    Open(TShortMessageEditForm::EditMode);
    editor->LoadMessage(draft);
    // Numbers only in the field; a name the phone keeps stays with its number.
    EXPECT_EQ(To()->text(), S("111;222"));
    // Only the entry with a name is listed. The plain 111 exists just as text in the field until a
    // sync.
    ASSERT_EQ(editor->Recipients().size(), 1);
    EXPECT_EQ(editor->Recipients().first().Number, S("222"));
    EXPECT_EQ(editor->Recipients().first().Name, S("Paul"));
    EXPECT_EQ(Child<QLineEdit>("EditDescription")->text(), S("desc"));
    EXPECT_EQ(Child<QLineEdit>("EditDetails")->text(), S("det"));
    EXPECT_EQ(Text()->toPlainText(), S("draft body"));
    EXPECT_EQ(editor->EntryId, 400);
}

TEST_F(SMSEditorTest, CloseQueryAsksOnlyAboutChanges)
{
    Show();
    EXPECT_TRUE(editor->close());
    EXPECT_TRUE(host.Boxes.isEmpty());

    Open(TShortMessageEditForm::NewMode);
    Show();
    Text()->setPlainText(S("changed"));
    // The answer is set before close(), because the fake host gives it at once instead of waiting
    // for a click.
    host.BoxAnswer = QMessageBox::No;
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(host.Boxes, QStringList({S("Do you want to cancel changes to the message?")}));
    EXPECT_TRUE(host.BoxButtons.first() & SafeDefaultButton) << "Enter keeps the message";
    // The refused close left the editor open with its change, so the same window can be asked
    // again.
    host.BoxAnswer = QMessageBox::Yes;
    EXPECT_TRUE(editor->close());
}

TEST_F(SMSEditorTest, NothingClosesWhileAMessageWithACheckBoxIsUp)
{
    Show();
    // The box has no tie to the editor; being visible is enough to hold the close back. The editor
    // has no changes, so nothing else could refuse it.
    TWMessageForm box;
    box.show();
    EXPECT_FALSE(editor->close());
    box.hide();
    // Nor while the recipients dialog is up.
    editor->RecipientsDialogOpen = true;
    EXPECT_FALSE(editor->close());
    editor->RecipientsDialogOpen = false;
    // The refusal does not stick: once both are gone, the editor closes as usual.
    EXPECT_TRUE(editor->close());
}

TEST_F(SMSEditorTest, PlacementSurvivesARestart)
{
    editor->setGeometry(40, 50, 600, 450);
    // The old editor must be gone before Open constructs the next one, or its placement might not
    // be there yet to be read.
    editor.reset();
    Open(TShortMessageEditForm::NewMode);
    EXPECT_EQ(editor->geometry(), QRect(40, 50, 600, 450));
}

TEST_F(SMSEditorTest, PasteTrimsTheWholeTextAndUndoClearsTheSelection)
{
    Show();
    Text()->setPlainText(S("  Hello "));
    // setPlainText leaves the caret at the start, so it is moved to make the paste land after
    // "Hello ".
    Text()->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(S("world  \n"));
    Text()->setFocus();
    QTest::keyClick(Text(), Qt::Key_V, Qt::ControlModifier);
    // The blanks at both ends go, including those typed before the paste, while the one between
    // the words stays. That leaves 11 characters with the caret behind the last.
    EXPECT_EQ(Text()->toPlainText(), S("Hello world"));
    EXPECT_EQ(Text()->textCursor().position(), 11);
    Text()->selectAll();
    editor->Action("btnUndo")->trigger();
    EXPECT_FALSE(Text()->textCursor().hasSelection());
}

TEST_F(SMSEditorTest, CtrlEnterRunsSendAndEscCloses)
{
    Show();
    int sends = 0;
    QObject::connect(editor->Action("btnSend"), &QAction::triggered, [&sends] { ++sends; });
    Text()->setFocus();
    // The editor takes the key before the text field can, so one send is counted and no line break
    // is typed.
    QTest::keyClick(Text(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(sends, 1);
    EXPECT_TRUE(Text()->toPlainText().isEmpty());
    // The text is still unchanged, so Escape closes without a question.
    QTest::keyClick(editor.get(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(SMSEditorTest, ToolbarsFollowTheMode)
{
    Show();
    EXPECT_TRUE(editor->Action("btnSend")->isVisible());
    EXPECT_FALSE(editor->Action("btnSave")->isVisible());
    // A phone without a link writes nothing.
    EXPECT_FALSE(editor->Action("btnSend")->isEnabled());
    // The mode changes on the open editor, so the bar has to swap its buttons without a new
    // window.
    editor->SetEditMode(TShortMessageEditForm::EditMode);
    EXPECT_FALSE(editor->Action("btnSend")->isVisible());
    EXPECT_TRUE(editor->Action("btnSave")->isVisible());
    EXPECT_EQ(editor->windowTitle(), S("Edit short message"));
    EXPECT_EQ(TShortMessageEditForm::Instance(), editor.get());
}

// What the editor's bar and its text menu offer, as the link, the text and
// the mode stand.
TEST_F(SMSEditorTest, CommandsFollowTheLinkTheTextAndTheMode)
{
    TEventLog log;
    TFakePhone linked(log, S("350000000000009"));
    linked.Connected = true;
    // One row of the table: the state to bring the editor into, then the commands expected to be
    // on in it.
    struct TCase
    {
        const char *Name;
        int Mode;
        bool Connected;
        bool Modified;
        bool Typed;
        bool Selected;
        bool Clipboard;
        // Listed in the order of names below, because the two lists are compared whole.
        QStringList Enabled;
    };
    const TCase cases[] = {
        {"new, no link, empty", TShortMessageEditForm::NewMode, false, false, false, false, false, {}},
        {"new, linked, typed", TShortMessageEditForm::NewMode, true, false, true, false, true,
         {"btnWrite", "btnSend", "btnPaste", "btnUndo", "PasteItem", "SelectAllItem"}},
        // Save is hidden while a new message is written, and so off.
        {"new, linked, selected", TShortMessageEditForm::NewMode, true, true, true, true, false,
         {"btnWrite", "btnSend", "btnCut", "btnCopy", "btnUndo", "CutItem", "CopyItem", "SelectAllItem"}},
        {"edit, no link, modified", TShortMessageEditForm::EditMode, false, true, true, true, true,
         {"btnCut", "btnCopy", "btnPaste", "btnUndo", "CutItem", "CopyItem", "PasteItem", "SelectAllItem"}},
        {"view, linked, selected", TShortMessageEditForm::ViewMode, true, false, true, true, true,
         {"btnWrite", "btnSend", "btnDelete", "btnCut", "btnCopy", "btnUndo", "CopyItem", "SelectAllItem"}},
    };
    const char *const names[] = {"btnSave", "btnWrite", "btnSend", "btnDelete", "btnCut", "btnCopy", "btnPaste",
                                 "btnUndo", "btnRedo", "CutItem", "CopyItem", "PasteItem", "SelectAllItem"};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Destroyed first, so that no two editors exist at once and each row starts with an unused
        // one.
        editor.reset();
        editor = std::make_unique<TShortMessageEditForm>(host);
        // The two arms are pointers to different classes, so one is cast to the common base to
        // give the expression a type.
        editor->SetPhone(c.Connected ? static_cast<IPhone *>(&linked) : &phone);
        editor->SetEditMode(c.Mode);
        Show();
        // An empty text leaves nothing to paste, which turns the paste commands off.
        QApplication::clipboard()->setText(c.Clipboard ? S("pasted") : QString());
        if (c.Typed) {
            Text()->setReadOnly(false);
            // Inserted as an edit, because setPlainText would clear the undo history and btnUndo
            // is expected in every row with typed text.
            Text()->insertPlainText(S("Hello"));
            Text()->setReadOnly(c.Mode == TShortMessageEditForm::ViewMode);
        }
        if (c.Selected)
            Text()->selectAll();
        // Set after the insertion so that the row decides: "new, linked, typed" has text but
        // counts as unmodified.
        editor->SetModified(c.Modified);
        editor->UpdateButtons();
        // Stands in for a right click, so that the menu's items are set for the text as it is now.
        // The menu is hidden at once to keep it from lying over the next row.
        Q_EMIT Text()->customContextMenuRequested(QPoint());
        editor->Menu("ShortMessagesPopupMenu")->hide();
        QStringList enabled;
        for (const char *name : names) {
            if (editor->Action(name)->isEnabled())
                enabled << QString::fromLatin1(name);
        }
        EXPECT_EQ(enabled, c.Enabled);
    }
}

} // namespace
