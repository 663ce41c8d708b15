// Saving against the simulated agent: a folder's messages read from the
// phone saved into one file and into one file each, and a multimedia
// message's picture, fetched from the phone, saved as it came.

#include "MessagesSimWindowRig.h"

#include "shell/FileDialogs.h"
#include "support/TestFiles.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessagePartsModel.h"
#include "windows/messages/MessageSaveCommands.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/Messages.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The rig below already connects the phone and records the message boxes; this fixture adds the
// answers to the file dialogs. A test queues paths in answers, triggers a command, then compares
// what was written under dir with the boxes that came up.
class MessagesSaveLinkTest : public MessagesSimWindowRig
{
protected:
    void SetUp() override
    {
        MessagesSimWindowRig::SetUp();
        ASSERT_TRUE(dir.isValid());
        boxAnswer = QMessageBox::Ok;
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &) {
            // Each dialog uses up one queued path. With none queued it returns no file at all,
            // since takeFirst must not be called on an empty list.
            return answers.isEmpty() ? QStringList() : QStringList{answers.takeFirst()};
        };
        ASSERT_TRUE(Arrive("messageparts.json"));
    }

    QTemporaryDir dir;
    QStringList answers;
};

} // namespace

TEST_F(MessagesSaveLinkTest, AFolderSavedToOneFileAndToSeparateFilesAndAPictureAsItCame)
{
    // InboxList reads the folders from the phone before it shows the Inbox, so the rows counted
    // next came over the link.
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    const int listed = window->MessageRows()->rowCount();
    // With a single message, one file for all and one file each would look the same.
    ASSERT_GT(listed, 1);
    window->MessageList()->selectAll();

    const QString single = dir.filePath(QStringLiteral("inbox.txt"));
    answers = {single};
    window->Action("SaveAllSingleItem")->trigger();
    // Comparing the whole list also proves that exactly one box came up, however many messages
    // went into the file.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("File inbox.txt is saved successfully")});
    EXPECT_TRUE(ReadFile(single).contains("Message type:\t"));

    boxes.clear();
    const QString folder = dir.filePath(QStringLiteral("each"));
    ASSERT_TRUE(QDir().mkpath(folder));
    answers = {folder};
    window->Action("SaveAllSeparateItem")->trigger();
    // Smart messages of a kind without a decoder have nothing to write: each
    // is told, and the rest are still written.
    for (const QString &box : std::as_const(boxes)) {
        EXPECT_TRUE(box.startsWith(QStringLiteral("Error saving ")) && box.endsWith(QStringLiteral(".txt :")))
            << box.toStdString();
    }
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // Each listed message must end either as a file or as an error box: with five listed and one
    // that cannot be written, four files and one box. Hidden files are counted too, as a name may
    // begin with a dot.
    EXPECT_EQ(files.size() + boxes.size(), listed) << files.join(u'|').toStdString();
    QByteArray texts;
    for (const QString &name : files)
        texts += ReadFile(QDir(folder).filePath(name));
    EXPECT_TRUE(texts.contains("Message type:\t"));

    // The picture, fetched from the phone with its message.
    const QModelIndex row = window->FindListNode(PhoneMessages(*phone)->FindEntry(0x100301));
    ASSERT_TRUE(row.isValid());
    window->MessageList()->setCurrentIndex(row);
    window->Action("ReadCurrentMessageItem")->trigger();
    TMessageView *view = window->View();
    int photoRow = -1;
    for (int i = 0; i < view->Parts().rowCount(); ++i) {
        if (view->Parts().EntryAt(i)->Message.Details == QStringLiteral("photo.jpg"))
            photoRow = i;
    }
    // The row stays -1 when no part has that name; stopping here keeps it from being used as an
    // index.
    ASSERT_GE(photoRow, 0);
    view->PartsGrid()->setCurrentIndex(view->Parts().index(photoRow, TMessagePartsModel::ColumnDetails));
    boxes.clear();
    const QString picture = dir.filePath(QStringLiteral("photo.jpg"));
    answers = {picture};
    window->SaveCommands().BtnSaveContentItemClick();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("File %1 is saved successfully").arg(picture)});
    const QByteArray saved = ReadFile(picture);
    // A JPEG begins with the bytes FF D8 FF.
    EXPECT_TRUE(saved.startsWith("\xFF\xD8\xFF")) << saved.size();
    // The opening bytes alone would also pass for a file cut short, so the whole content is
    // compared with what the view holds for the part.
    EXPECT_EQ(saved, view->Parts().Content(view->Parts().EntryAt(photoRow)->Message.Id));
}
