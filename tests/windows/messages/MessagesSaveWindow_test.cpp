// Saving from the real messages window: the focused message through the
// save dialog, several messages into one file or one file each, and a
// multimedia message's parts; the dialogs are answered by the test.

#include "MessagesWindowRig.h"

#include "support/TestFiles.h"
#include "support/TestText.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessagePartsModel.h"
#include "windows/messages/MessageSaveCommands.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Text without a zone is read as local time, so its figures reappear unchanged in the proposed
// file names: 2007-05-01T13:45:10 becomes {2007-05-01-13-45-10}.
TDateTime SaveWindowDate(const char *iso)
{
    return EncodeDateTime(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate));
}

// The tests here follow one order: entries are added to the store, Inbox builds the tree and shows
// the list, Select marks rows, answers is filled, and a command is triggered. The checks then read
// dialogs for what the command proposed, host.Boxes for what the user was told, and the files
// under dir for what was written.
class MessagesSaveWindowTest : public MessagesWindowRig
{
protected:
    void SetUp() override
    {
        MessagesWindowRig::SetUp();
        ASSERT_TRUE(dir.isValid());
        host.ShellServices.FileDialog = [this](QWidget *, const TFileDialogSetup &dialog) {
            // Recorded before the answer is taken, so a test can check the proposed name, filter,
            // title and folder whatever the answer is. An empty queue returns no file.
            dialogs.append(dialog);
            return answers.isEmpty() ? QStringList() : QStringList{answers.takeFirst()};
        };
    }

    // Places a short message in the Inbox. Sender, recipient and size are the same for each one,
    // and the expected header lines and the joined size of 150 bytes in the editor test depend on
    // them.
    TMessageData *Sms(qint32 id, const QString &details, const char *date, const QString &body)
    {
        TMessageData *sms = Add(MakeMessagesEntry(id, msgInboxId, mekMessage, mmkSms, details));
        sms->Message.Date = SaveWindowDate(date);
        sms->Message.Body = body;
        sms->Message.From = S("+441234");
        sms->Message.ToList = {S("Ann Lee <123>")};
        sms->Message.Size = 120;
        return sms;
    }

    // Adds an attachment whose bytes lie in a file of their own, named after the id in hex: part
    // 0x5011 gets cache-5011. These files sit directly in dir, so a test that expects dir to hold
    // no files must not add parts.
    TMessageData *Part(qint32 id, qint32 parent, const QString &name, const QString &mime, const QByteArray &bytes)
    {
        TMessageData *part = Add(MakeMessagesEntry(id, parent, mekAttachment, mmkMms, name));
        part->Message.MimeType = mime;
        part->Message.Date = SaveWindowDate("2007-05-02T08:00:00");
        part->Message.LocalFile = dir.filePath(S("cache-") + QString::number(id, 16));
        WriteFile(part->Message.LocalFile, bytes);
        return part;
    }

    // Call this after the entries are added, because the tree is built from the store here.
    TMessagesForm &Inbox()
    {
        BuildTree();
        return Show(Node(S("Inbox")));
    }

    // Replaces the selection with the rows of the given entries; the last one also becomes the
    // current row. It returns void because ASSERT_TRUE needs that, so an entry without a row ends
    // only this helper and not the calling test.
    void Select(TMessagesForm &window, const QList<const TMessageData *> &entries)
    {
        QItemSelectionModel *selection = window.MessageList()->selectionModel();
        selection->clearSelection();
        for (const TMessageData *entry : entries) {
            const QModelIndex row = window.FindListNode(entry);
            ASSERT_TRUE(row.isValid());
            // No Clear flag is given, so each row joins those already selected.
            selection->setCurrentIndex(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Names of the files directly in the folder, in name order. Subfolders are left out, while
    // hidden files count, so a saved name that begins with a dot is not missed.
    QStringList Saved(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
    QList<TFileDialogSetup> dialogs;
    QStringList answers;
};

TEST_F(MessagesSaveWindowTest, SavesTheFocusedMessageUnderItsDetailsAndDate)
{
    TMessageData *sms = Sms(0x3001, S("a/b:c"), "2007-05-01T13:45:10", S("Hello"));
    TMessagesForm &window = Inbox();
    Select(window, {sms});
    const QString path = dir.filePath(S("saved.txt"));
    answers = {path};
    window.Action("SaveItem")->trigger();

    ASSERT_EQ(dialogs.size(), 1);
    // The slash and the colon cannot stand in a file name and each turn into an underscore; the
    // message's date follows in braces.
    EXPECT_EQ(dialogs.first().FileName, S("a_b_c {2007-05-01-13-45-10}.txt"));
    EXPECT_EQ(dialogs.first().Filter, S("Text Documents (*.txt)|*.txt"));
    EXPECT_EQ(dialogs.first().Title, S("Save to file"));
    EXPECT_EQ(host.Boxes, QStringList{S("File %1 is saved successfully").arg(path)});
    const QByteArray bytes = ReadFile(path);
    EXPECT_TRUE(bytes.startsWith("Message type:\tShort message\r\nFrom:\t+441234\r\nTo:\t\"Ann Lee <123>\"\r\n"));
    // The text comes last in the block, so checking the end also proves that nothing is written
    // after it.
    EXPECT_TRUE(bytes.endsWith("Size:\t120 bytes\r\nText:\tHello\r\n"));
    // The saved file carries the message's date as its modification time, not the moment of
    // saving. The test date has whole seconds, so coarse file times do not upset the comparison.
    EXPECT_EQ(QFileInfo(path).lastModified(), DecodeDateTime(sms->Message.Date));
}

TEST_F(MessagesSaveWindowTest, SingleFileTellsAWriteFailureApartFromNoTextMessages)
{
    TMessageData *sms = Sms(0x3001, S("Ann"), "2007-05-01T13:45:10", S("one"));
    // This entry has no smart data and no text, so it adds nothing that could be written as a
    // message.
    TMessageData *bio = Add(MakeMessagesEntry(0x3002, msgInboxId, mekMessage, mmkBio, S("Card")));
    TMessagesForm &window = Inbox();

    // Only a smart message: nothing to write.
    Select(window, {bio});
    answers = {dir.filePath(S("none.txt"))};
    window.Action("SaveSelectedSingleItem")->trigger();
    EXPECT_EQ(host.Boxes, QStringList{S("Error saving none.txt : No text messages were selected")});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(S("none.txt"))));

    // A file that cannot be written says why, and nothing is left.
    host.Boxes.clear();
    // With the short message selected there is text to write, so the failure can only come from
    // the file.
    Select(window, {sms, bio});
    // The folder "missing" is never created, so the file cannot be opened.
    const QString missing = dir.filePath(S("missing/all.txt"));
    answers = {missing};
    window.Action("SaveSelectedSingleItem")->trigger();
    ASSERT_EQ(host.Boxes.size(), 1);
    EXPECT_TRUE(host.Boxes.first().startsWith(S("Error saving all.txt : "))) << host.Boxes.first().toStdString();
    EXPECT_FALSE(host.Boxes.first().contains(S("No text messages")));
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The busy state must be released on the failure path as well.
    EXPECT_EQ(host.Busy, 0);

    // Written: the folder's name proposed, ".txt" added to another extension.
    host.Boxes.clear();
    // The selection from the step before still stands: the short message, then the smart one.
    answers = {dir.filePath(S("inbox.log"))};
    window.Action("SaveSelectedSingleItem")->trigger();
    EXPECT_EQ(dialogs.last().FileName, S("Inbox"));
    EXPECT_EQ(host.Boxes, QStringList{S("File inbox.log.txt is saved successfully")});
    // The smart message after the block still gets its separator.
    EXPECT_TRUE(
        ReadFile(dir.filePath(S("inbox.log.txt"))).endsWith("Text:\tone\r\n\r\n" + QByteArray(78, '=') + "\r\n"));
}

TEST_F(MessagesSaveWindowTest, SeparateFilesStayInTheFolderAndNeverOverwriteEachOther)
{
    const TMessageData *a = Sms(0x3001, S("Ann"), "2007-05-01T13:45:10", S("first"));
    // Same details and same second as the message before, so both would get the name "Ann
    // {2007-05-01-13-45-10}.txt" and one has to give way.
    const TMessageData *b = Sms(0x3002, S("Ann"), "2007-05-01T13:45:10", S("second"));
    // Taken as a path, these details would lead out of the chosen folder.
    const TMessageData *c = Sms(0x3003, S("../../evil"), "2007-05-01T13:45:11", S("third"));
    TMessagesForm &window = Inbox();
    Select(window, {a, b, c});
    // The folder dialog is expected to open where the last file was saved, so an earlier save is
    // imitated by setting its name. The folder "last" itself is never created.
    window.SaveCommands().SaveItemDialog.FileName = dir.filePath(S("last/x.txt"));
    const QString folder = dir.filePath(S("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    answers = {folder};
    window.Action("SaveSelectedSeparateItem")->trigger();

    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first().Kind, TFileDialogSetup::Folder);
    EXPECT_EQ(dialogs.first().Title, S("Select directory to save messages"));
    EXPECT_EQ(dialogs.first().InitialDir, dir.filePath(S("last")));
    // Three files prove two things at once: the messages of the same name did not overwrite each
    // other, and the one with a path in its details stayed inside.
    EXPECT_EQ(Saved(folder).size(), 3) << Saved(folder).join(S(", ")).toStdString();
    // The folder "out" lies in here too but is not a file, so the list must be empty.
    EXPECT_EQ(Saved(dir.path()), QStringList{});
    QByteArray texts;
    for (const QString &name : Saved(folder))
        texts += ReadFile(QDir(folder).filePath(name));
    for (const char *body : {"first", "second", "third"})
        EXPECT_TRUE(texts.contains(QByteArray("Text:\t") + body)) << body;
    // Separate files that all succeed are not announced, unlike a save into a single file.
    EXPECT_TRUE(host.Boxes.isEmpty());
}

TEST_F(MessagesSaveWindowTest, SelectedPartsLandInTheChosenFolderEachUnderItsOwnName)
{
    TMessageData *mms = Add(MakeMessagesEntry(0x5001, msgInboxId, mekMessage, mmkMms, S("Ann")));
    mms->Message.Date = SaveWindowDate("2007-05-02T08:00:00");
    // The parts hang below a folder inside the message, not directly below the message, so the
    // view has to look one level deeper.
    Add(MakeMessagesEntry(0x5010, 0x5001, mekFolder, mmkMms));
    // Two names carry a path, one relative and one absolute, and two are identical. Each content
    // differs, so a lost or overwritten part shows up.
    const QList<TMessageData *> parts = {
        Part(0x5011, 0x5010, S("../../evil.jpg"), S("image/jpeg"), "one"),
        Part(0x5012, 0x5010, S("/tmp/x"), S("image/jpeg"), "two"),
        Part(0x5013, 0x5010, S("image.jpg"), S("image/jpeg"), "three"),
        Part(0x5014, 0x5010, S("image.jpg"), S("image/jpeg"), "four"),
    };
    TMessagesForm &window = Inbox();
    Select(window, {mms});
    QTreeView *grid = window.View()->PartsGrid();
    // Four rows, so the folder between the message and its parts is not listed as a part.
    ASSERT_EQ(window.View()->Parts().rowCount(), 4);
    grid->selectAll();
    const QString folder = dir.filePath(S("parts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // With several parts selected the dialog's answer is a folder; a single part takes a file path
    // instead.
    answers = {folder};
    window.SaveCommands().BtnSaveContentItemClick();

    EXPECT_EQ(host.Boxes, QStringList{S("4 attachments saved successfully")});
    const QStringList saved = Saved(folder);
    ASSERT_EQ(saved.size(), 4) << saved.join(S(", ")).toStdString();
    QByteArrayList contents;
    for (const QString &name : saved)
        contents.append(ReadFile(QDir(folder).filePath(name)));
    // The names given to the changed files are not fixed here, so the contents are compared in
    // sorted order and not by file.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (QByteArrayList{"four", "one", "three", "two"}));
    // One of the two parts of the same name keeps it unchanged; only the other has to be renamed.
    EXPECT_TRUE(saved.contains(S("image.jpg")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(S("evil.jpg"))));
}

// Ctrl+S in the parts list saves the focused part; the list never sees it.
TEST_F(MessagesSaveWindowTest, CtrlSInThePartsListSavesTheFocusedPart)
{
    TMessageData *mms = Add(MakeMessagesEntry(0x5001, msgInboxId, mekMessage, mmkMms, S("Ann")));
    // This part hangs directly below the message, without a folder between them.
    TMessageData *photo = Part(0x5011, 0x5001, S("photo.jpg"), S("image/jpeg"), "jpeg");
    TMessagesForm &window = Inbox();
    Select(window, {mms});
    TMessageView *view = window.View();
    view->PartsGrid()->setCurrentIndex(
        view->Parts().index(view->Parts().RowOfEntry(photo), TMessagePartsModel::ColumnDetails));
    // Refreshed by hand, so that the check on the button speaks of the part just focused.
    view->UpdateContentButtons();
    ASSERT_TRUE(view->Action("btnSaveContentItem")->isEnabled());
    answers = {dir.filePath(S("keyed.jpg"))};
    QTest::keyClick(view->PartsGrid(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.size(), 1);
    // The part's own name is proposed. Saving the message would have proposed its details with a
    // date and ".txt", so this tells which of the two saves the key reached.
    EXPECT_EQ(dialogs.first().FileName, S("photo.jpg"));
    EXPECT_EQ(ReadFile(dir.filePath(S("keyed.jpg"))), QByteArray("jpeg"));
}

TEST_F(MessagesSaveWindowTest, SmartDataGetsItsTypeAndAPartKeepsTheNameAsTyped)
{
    TMessageData *card = Add(MakeMessagesEntry(0x3002, msgInboxId, mekMessage, mmkBio, S("Card")));
    card->Message.Bio.BioUid = 0x10005534;
    // The phone stores the card's text as 16-bit units, the byte in the low half.
    for (char c : QByteArray("BEGIN:VCARD\r\nN:Lee;Ann\r\nEND:VCARD\r\n")) {
        // The high byte goes first, so 'B' is stored as 00 42.
        card->Message.Bio.BioData.append('\0');
        card->Message.Bio.BioData.append(c);
    }
    Add(MakeMessagesEntry(0x5001, msgInboxId, mekMessage, mmkMms, S("Ann")));
    TMessageData *photo = Part(0x5011, 0x5001, S("photo.jpg"), S("image/jpeg"), "jpeg");
    TMessagesForm &window = Inbox();
    TMessageSaveCommands &commands = window.SaveCommands();

    // Typed without an extension, or with another one: the file is a card.
    for (const char *typed : {"card", "card.txt"}) {
        answers = {dir.filePath(S(typed))};
        // The content passed in is empty, so the card's text has to come from its smart data. It
        // must reach the file as single bytes, or the file would not start with "BEGIN:VCARD".
        EXPECT_TRUE(commands.SaveContentToFile(*card, QByteArray()));
        EXPECT_EQ(dialogs.last().Filter, S("vCard files (*.vcf)|*.vcf"));
        EXPECT_TRUE(ReadFile(dir.filePath(S(typed) + S(".vcf"))).startsWith("BEGIN:VCARD")) << typed;
    }

    // The filter's extension is .jpg, yet a part's typed name is kept: "holiday.jpeg" does not
    // become "holiday.jpeg.jpg", whereas "card.txt" above became "card.txt.vcf".
    answers = {dir.filePath(S("holiday.jpeg"))};
    EXPECT_TRUE(commands.SaveContentToFile(*photo, "jpeg"));
    EXPECT_EQ(dialogs.last().Filter, S("JPEG (*.jpg)|*.jpg"));
    EXPECT_EQ(dialogs.last().FileName, S("photo.jpg"));
    EXPECT_EQ(ReadFile(dir.filePath(S("holiday.jpeg"))), QByteArray("jpeg"));
}

// The editor's "Save to file" writes the same block, its size counting the
// joined messages.
TEST_F(MessagesSaveWindowTest, EditorSavesTheShownMessageWithTheJoinedSizes)
{
    TMessageData *sms = Sms(0x3001, S("Ann"), "2006-03-05T14:07:09", S("Hello, "));
    TMessageData *part = Add(MakeMessagesEntry(0x3002, msgInboxId, mekMessage, mmkSms, S("Ann")));
    part->Message.Body = S("world");
    // Added to the first message's 120 bytes, this gives the 150 bytes expected in the saved
    // block.
    part->Message.Size = 30;
    // The link is set on both sides: the second message names the first, and the first lists the
    // second.
    part->LinkedTo = sms->Message.Id;
    sms->LinkedIds.Add(part->Message.Id);
    TMessagesForm &window = Inbox();
    window.MessageList()->setCurrentIndex(window.FindListNode(sms));
    // Return in the list opens the editor on the current row, which is why the row is set first.
    QTest::keyClick(window.MessageList(), Qt::Key_Return);
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    ASSERT_NE(editor, nullptr);
    const QString path = dir.filePath(S("editor.txt"));
    answers = {path};
    editor->Action("btnSaveToFile")->trigger();
    // The editor is removed before the checks, since a failed ASSERT would leave the test early
    // with it still open.
    delete TShortMessageEditForm::Instance();

    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first().FileName, S("Ann {2006-03-05-14-07-09}.txt"));
    // The editor also offers all files, which the window's own save dialog does not.
    EXPECT_EQ(dialogs.first().Filter, S("Text Documents (*.txt)|*.txt|All files (*.*)|*.*"));
    EXPECT_EQ(host.Boxes, QStringList{S("File %1 is saved successfully").arg(path)});
    const QByteArray bytes = ReadFile(path);
    // The two bodies are joined without anything between them; the space comes from the end of
    // "Hello, ".
    EXPECT_TRUE(bytes.contains("Size:\t150 bytes\r\nText:\tHello, world\r\n")) << bytes.constData();
    // The date is that of the first message; the joined one was given none.
    EXPECT_EQ(QFileInfo(path).lastModified(), DecodeDateTime(sms->Message.Date));
}

} // namespace
