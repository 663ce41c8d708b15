// The message view in the real window, offscreen: which part shows when a
// message is focused, that an HTML part reaches nothing, and playing sounds
// (through stand-ins for the sound output and the desktop's opener).

#include "options/OptionsModel.h"
#include "shell/DesktopHandoff.h"
#include "shell/controls/ANImgViewer.h"
#include "shell/controls/WavPlayer.h"
#include "support/TestText.h"
#include "windows/messages/MessageHTMLViewer.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessagePartsModel.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/MessagesSettings.h"
#include "MessagesWindowRig.h"

#include <QAccessible>
#include <QAction>
#include <QToolBar>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTextEdit>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// The tests here run the real messages window over a small message store whose parts are files in
// a temporary directory. SetUp adds the entries, builds the tree, shows the Inbox and only then
// takes the view from the window. A test moves the list's focus to a message, which fills the view
// and its parts grid, and may then focus one part. Sounds end in a recorder that notes the bytes
// played and counts the stops in the test's own variables, or in a replaced URL opener.
class TRecordingWavOutput final : public IWavOutput
{
public:
    explicit TRecordingWavOutput(QList<QByteArray> &played, int &stops) : played_(played), stops_(stops) {}
    void Play(const QByteArray &wave) override { played_.append(wave); }
    void Stop() override { ++stops_; }

private:
    QList<QByteArray> &played_;
    int &stops_;
};

// Builds a complete WAVE file, header and samples, so that the bytes reaching the sound output can
// be compared as a whole.
QByteArray ToneWave()
{
    // 8 kHz, 8 bits, mono: 8000 bytes a second, a tenth of a second.
    QByteArray wave("RIFF", 4);
    // WAVE numbers are stored low byte first whatever the machine's own order: 8000 is 0x1F40 and
    // goes out as 40 1F 00 00.
    const auto le32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wave.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto le16 = [&](quint16 v) {
        wave.append(char(v & 0xFF));
        wave.append(char(v >> 8));
    };
    // The RIFF length leaves out its own eight bytes: 4 for the form name, 24 for the format chunk
    // and 8 for the data chunk's header make 36, and the 800 samples follow.
    le32(36 + 800);
    wave.append("WAVEfmt ", 8);
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    // Bytes per second: 8000 samples of one channel at one byte each, hence the same number twice.
    le32(8000);
    le16(1);
    le16(8);
    wave.append("data", 4);
    le32(800);
    // In unsigned 8-bit sound 0x80 is the middle level, so the samples are silence.
    wave.append(QByteArray(800, '\x80'));
    return wave;
}

class MessageViewWindowTest : public MessagesWindowRig
{
protected:
    void SetUp() override
    {
        // The rig comes first because the entries below are added to its store; they must all be
        // there before BuildTree and Show.
        MessagesWindowRig::SetUp();
        ASSERT_TRUE(dir.isValid());
        TMessageData *mms = Add(MakeMessagesEntry(0x5001, msgInboxId, mekMessage, mmkMms, S("+358405555555")));
        mms->Message.Date = 45001;
        // The multimedia message keeps its parts one level down, in a folder entry, while the
        // e-mail's attachment hangs directly under the message. The view has to find both.
        Add(MakeMessagesEntry(0x5010, 0x5001, mekFolder, mmkMms));
        // The page names a local picture and a web link, the two things an HTML part could reach
        // out to.
        html = Part(0x5011, 0x5010, S("page.html"), S("text/html"),
                    "<p>Hi</p><img src=\"file://" + dir.filePath(S("secret.png")).toUtf8()
                        + "\"><a href=\"http://example.com/\">link</a>");
        wave = Part(0x5012, 0x5010, S("sound.wav"), S("audio/wav"), ToneWave());
        // The bytes after the AMR signature are filler; this part is handed on whole and never
        // decoded here.
        amr = Part(0x5013, 0x5010, S("voice.amr"), S("audio/amr"), QByteArray("#!AMR\n") + QByteArray(64, '\x3C'));
        TMessageData *mail =
            Add(MakeMessagesEntry(0x5002, msgInboxId, mekMessage, mmkImap4, S("boss@example.com")));
        mail->Message.Body = S("See the file.");
        mail->Message.Date = 45000;
        Part(0x5020, 0x5002, S("notes.txt"), S("text/plain"), "notes");
        TMessageData *sms = Add(MakeMessagesEntry(0x5003, msgInboxId, mekMessage, mmkSms, S("Ann <12345>")));
        sms->Message.From = S("Ann <12345>");
        sms->Message.Body = S("Hello");
        sms->Message.Date = 44000;
        BuildTree();
        Show(Node(S("Inbox")));
        // The view belongs to the window, which has to be shown first.
        view = form->View();
        ASSERT_NE(view, nullptr);
    }

    void TearDown() override
    {
        // An opener set by a test refers to that test's local variables, so it must not outlast
        // the test. Clearing it is done for tests that set none as well.
        SetURLOpener({});
        MessagesWindowRig::TearDown();
    }

    // Adds an attachment entry and writes its bytes to the file it names, as if the part had
    // already been fetched.
    TMessageData *Part(qint32 id, qint32 parent, const QString &name, const QString &mime, const QByteArray &bytes)
    {
        TMessageData *part = Add(MakeMessagesEntry(id, parent, mekAttachment, mmkMms, name));
        part->Message.MimeType = mime;
        part->Message.Size = qint32(bytes.size());
        // The file is named by the id in hexadecimal, such as 5013, and has no extension.
        part->Message.LocalFile = dir.filePath(QString::number(id, 16));
        QFile file(part->Message.LocalFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed as the function returns, so the view later finds all the bytes on
        // disk.
        file.write(bytes);
        return part;
    }

    void Focus(qint32 messageId)
    {
        // Moving the current row is what makes the window show the message. The message must be in
        // the folder listed, or the row is not valid.
        const QModelIndex row = form->FindListNode(messages->FindEntry(messageId));
        ASSERT_TRUE(row.isValid());
        form->MessageList()->setCurrentIndex(row);
    }

    // Works only after Focus on the part's message, as the parts model holds the rows of the
    // message shown.
    void FocusPart(const TMessageData *part)
    {
        const int row = view->Parts().RowOfEntry(part);
        ASSERT_GE(row, 0);
        view->PartsGrid()->setCurrentIndex(view->Parts().index(row, TMessagePartsModel::ColumnDetails));
    }

    QTemporaryDir dir;
    // None of these pointers own anything. The view goes with the window, so after form.reset() it
    // has to be fetched again from the new one.
    TMessageView *view = nullptr;
    TMessageData *html = nullptr;
    TMessageData *wave = nullptr;
    TMessageData *amr = nullptr;
};

} // namespace

TEST_F(MessageViewWindowTest, FocusedMessageShowsItsFirstPartButAnEmailNone)
{
    Focus(0x5001);
    EXPECT_EQ(view->ShownMessage(), messages->FindEntry(0x5001));
    EXPECT_EQ(view->Parts().rowCount(), 3);
    // The first of the three parts is focused without a click, and its kind decides the content
    // page.
    EXPECT_EQ(view->FocusedPart(), html);
    EXPECT_EQ(view->ContentPage(), cpHTML);
    EXPECT_EQ(view->GridTextPage(), 0);
    EXPECT_TRUE(view->SubjectText().startsWith(S("<B>Subject:</B>")));

    // The message shown counts as read after the options' time.
    EXPECT_TRUE(form->ReadMsgTimer->isActive());
    // The option is in seconds and the timer in milliseconds.
    EXPECT_EQ(form->ReadMsgTimer->interval(), OptionsModel().MarkReadTime * 1000);

    Focus(0x5002);
    // Going to the e-mail must also end the wait begun for the message before it.
    EXPECT_FALSE(form->ReadMsgTimer->isActive());
    EXPECT_EQ(view->Parts().rowCount(), 1);
    // The e-mail has an attachment, yet none is focused, so its own text stays in view.
    EXPECT_EQ(view->FocusedPart(), nullptr);
    EXPECT_EQ(view->ContentPage(), cpText);
    EXPECT_EQ(view->PlainText(), S("See the file."));

    Focus(0x5003);
    // A message without parts gets another page than the one with three parts above.
    EXPECT_EQ(view->GridTextPage(), 2);
    EXPECT_EQ(view->PlainText(), S("Hello"));
    EXPECT_TRUE(view->FromToCcText().contains(S("Ann  (12345)")));
    // A screen reader reads the header line as it is drawn.
    QWidget *fromLine = view->findChild<QWidget *>(S("FromToCcLabel"));
    ASSERT_NE(fromLine, nullptr);
    const QString spoken = QAccessible::queryAccessibleInterface(fromLine)->text(QAccessible::Name);
    EXPECT_TRUE(spoken.contains(S("From: Ann")) && spoken.contains(S("(12345)"))) << spoken.toStdString();
}

TEST_F(MessageViewWindowTest, HtmlPartLoadsNothingAndFollowsNoLink)
{
    QFile secret(dir.filePath(S("secret.png")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    // The picture exists before the message is shown, so a refusal cannot be mistaken for a
    // missing file.
    secret.write(QByteArray::fromHex("8986bdfab1a32f9b"));
    secret.close();
    Focus(0x5001);
    ASSERT_EQ(view->ContentPage(), cpHTML);
    TMessageHTMLViewer *viewer = view->HTMLViewer();
    // Painting the page makes the document ask for its picture; the refusals are counted after
    // that.
    viewer->grab();
    EXPECT_GT(viewer->RefusedResources(), 0);
    // The document is asked for the picture directly too, and must have nothing stored under its
    // address.
    EXPECT_TRUE(viewer->document()
                    ->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(dir.filePath(S("secret.png"))))
                    .isNull());
    EXPECT_FALSE(viewer->openLinks());
    EXPECT_FALSE(viewer->openExternalLinks());
}

TEST_F(MessageViewWindowTest, PlayWithoutASoundDeviceWarns)
{
    QList<QByteArray> played;
    int stops = 0;
    view->SetWavOutput(std::make_unique<TRecordingWavOutput>(played, stops));
    // Replacing the check for a sound device makes the result the same on machines with and
    // without one.
    view->HasSoundOutput = [] { return false; };
    Focus(0x5001);
    FocusPart(wave);
    ASSERT_EQ(view->ContentPage(), cpSound);
    view->PlayClick();
    EXPECT_EQ(host.Boxes, QStringList{S("No sound devices are present in the system!")});
    // The warning replaces the playing: no bytes reach the output.
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(MessageViewWindowTest, WavePlaysAndTheButtonsFollow)
{
    QList<QByteArray> played;
    int stops = 0;
    view->SetWavOutput(std::make_unique<TRecordingWavOutput>(played, stops));
    view->HasSoundOutput = [] { return true; };
    Focus(0x5001);
    FocusPart(wave);
    ASSERT_EQ(view->ContentPage(), cpSound);
    EXPECT_TRUE(view->Action("btnPlay")->isEnabled());
    EXPECT_FALSE(view->Action("btnStopPlay")->isEnabled());

    view->Action("btnPlay")->trigger();
    ASSERT_EQ(played.size(), 1);
    // The output gets the part's file unchanged, header included.
    EXPECT_EQ(played.first(), ToneWave());
    // The recorder returns at once and reports no end, so the view counts as playing until Stop is
    // triggered.
    EXPECT_FALSE(view->Action("btnPlay")->isEnabled());
    EXPECT_TRUE(view->Action("btnStopPlay")->isEnabled());

    view->Action("btnStopPlay")->trigger();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(view->Action("btnPlay")->isEnabled());
    EXPECT_FALSE(view->Action("btnStopPlay")->isEnabled());
}

TEST_F(MessageViewWindowTest, AmrGoesToTheDesktopAsATemporaryAmrCopy)
{
    QList<QUrl> opened;
    QByteArray openedBytes;
    SetURLOpener([&](const QUrl &url) {
        opened.append(url);
        // The file is read while the opener runs, so the test does not depend on how long the
        // temporary copy is kept.
        QFile file(url.toLocalFile());
        if (file.open(QIODevice::ReadOnly))
            openedBytes = file.readAll();
        // Reports to the caller that the address was opened.
        return true;
    });
    view->HasSoundOutput = [] { return true; };
    Focus(0x5001);
    FocusPart(amr);
    ASSERT_EQ(view->ContentPage(), cpSound);
    view->PlayClick();
    ASSERT_EQ(opened.size(), 1);
    const QString path = opened.first().toLocalFile();
    // The stored file has no extension, so the ending must come from the copy; the bytes have to
    // be the same in both.
    EXPECT_TRUE(path.endsWith(S(".amr"))) << path.toStdString();
    EXPECT_NE(path, amr->Message.LocalFile);
    QFile original(amr->Message.LocalFile);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(openedBytes, original.readAll());
}

TEST_F(MessageViewWindowTest, PictureMenuChoosesTheStretchModesInOrder)
{
    auto *viewer = view->findChild<TANImgViewer *>(S("ImageViewer"));
    ASSERT_NE(viewer, nullptr);
    // It shrinks large pictures and never enlarges small ones at first.
    EXPECT_EQ(viewer->StretchMode(), smOnlyDown);
    const std::pair<const char *, TStretchMode> items[] = {
        {"ItmNoStretch", smNone},     {"ItmShrink", smOnlyDown},     {"ItmScale", smUpAndDown},
        {"ItmFitWidth", smFitWidth}, {"ItmFitHeight", smFitHeight}, {"ItmFitWindow", smAsIs}};
    // Neighbouring entries have different modes, so each trigger has to change the mode. The
    // shrinking mode set at the start is left by the first entry and must be brought back by the
    // second.
    for (const auto &[name, mode] : items) {
        view->Action(name)->trigger();
        EXPECT_EQ(viewer->StretchMode(), mode) << name;
    }
}

TEST_F(MessageViewWindowTest, EveryControlOfTheViewHasAnAccessibleName)
{
    Focus(0x5001);
    const QToolBar *bar = view->findChild<QToolBar *>(S("ContentTextToolBar"));
    ASSERT_NE(bar, nullptr);
    for (QAction *action : bar->actions()) {
        const QWidget *button = bar->widgetForAction(action);
        // Separators and actions without a widget in the bar have no name to give.
        if (button && !action->isSeparator()) {
            EXPECT_FALSE(button->accessibleName().isEmpty()) << action->objectName().toStdString();
        }
    }
    // These controls sit on different pages, and findChild finds them whether or not their page is
    // showing.
    for (const char *name : {"MsgItemsGrid", "edPlainText", "HTMLViewer", "ImageViewer", "GIFAnimator",
                             "lblDescription", "lblDetails", "MemoBIO", "edRichText"}) {
        const QWidget *control = view->findChild<QWidget *>(QString::fromLatin1(name));
        // The accessibility query takes a pointer that is not const; nothing is changed through
        // it.
        ASSERT_NE(control, nullptr) << name;
        // Its own name, or its label's caption through the label's buddy.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(control));
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << name;
    }
    // What the parts list paints is also read out.
    EXPECT_EQ(view->Parts().index(0, TMessagePartsModel::ColumnState).data(Qt::AccessibleTextRole).toString(),
              S("Read"));
}

TEST_F(MessageViewWindowTest, TheTextBesideThePartsKeepsHalfTheView)
{
    auto *beside = view->findChild<QSplitter *>(S("MsgContentSplitter"));
    ASSERT_NE(beside, nullptr);
    // The size checks mean something only with the splitter on screen and the designed width too
    // large for its half; the next check makes sure of the latter.
    ASSERT_TRUE(beside->isVisible());
    // The parts' designed width is more than half a window of this size.
    ASSERT_GT(TMessagesLayout().PagesGridWidth, beside->width() / 2);
    const QList<int> panes = beside->sizes();
    // One pixel is allowed because an odd width cannot be halved evenly.
    EXPECT_LE(panes.at(0), panes.at(1) + 1);
    EXPECT_EQ(panes.at(0) + panes.at(1) + beside->handleWidth(), beside->width());

    // A wider window gives the text the room.
    form->resize(form->width() + 400, form->height());
    // The resize reaches the splitter through the event loop. The parts then get their designed
    // width back, so the narrower one was only for lack of room.
    QApplication::processEvents();
    EXPECT_EQ(beside->sizes().at(0), TMessagesLayout().PagesGridWidth);
    EXPECT_GT(beside->sizes().at(1), TMessagesLayout().PagesGridWidth / 2);
}

TEST_F(MessageViewWindowTest, PartsColumnsAndWidthAreKeptBetweenRuns)
{
    view->PartsGrid()->header()->resizeSection(TMessagePartsModel::ColumnDetails, 150);
    auto *beside = view->findChild<QSplitter *>(S("MsgContentSplitter"));
    ASSERT_NE(beside, nullptr);
    beside->setSizes({300, beside->width() - 300});
    // The width is read back because the splitter may adjust what it was asked for, for example to
    // the panes' minimum sizes.
    const int kept = beside->sizes().at(0);
    // Destroying the window is what stores the layout, so the settings are read only after this.
    form.reset();
    const TMessagesLayout stored = LoadMessagesLayout(TMessagesLayout());
    EXPECT_EQ(stored.ItemsColumns[2], 150);
    EXPECT_EQ(stored.PagesGridWidth, kept);

    // Opens a second window, which must take the column width from the stored settings; the view
    // is asked of the form anew because the old one is gone.
    Show(Node(S("Inbox")));
    EXPECT_EQ(form->View()->PartsGrid()->header()->sectionSize(TMessagePartsModel::ColumnDetails), 150);
}

// The text view's and the parts list's menus offer, as they open, what the
// message shown allows.
TEST_F(MessageViewWindowTest, TheMenusOfferWhatTheShownMessageAllows)
{
    // Sends the signal a right click would cause, as the menu's items are set when it opens, and
    // hides the menu again. The result is the names of the enabled items in menu order.
    const auto enabledAfter = [&](QWidget *opened, const char *menu) {
        Q_EMIT opened->customContextMenuRequested(QPoint());
        view->Menu(menu)->hide();
        QStringList enabled;
        for (QAction *item : view->Menu(menu)->actions()) {
            if (item->isEnabled())
                enabled << item->objectName();
        }
        return enabled;
    };
    auto *text = view->findChild<QTextEdit *>(S("edPlainText"));
    ASSERT_NE(text, nullptr);

    Focus(0x5003);
    EXPECT_EQ(enabledAfter(text, "ContentMenu"), QStringList({"SaveTextItem", "SelectAllItem"}));
    // Copying needs a selection, the only thing that changes between these two checks.
    text->selectAll();
    EXPECT_EQ(enabledAfter(text, "ContentMenu"), QStringList({"CopyTextItem", "SaveTextItem", "SelectAllItem"}));
    // Without a link nothing is read from the phone; what was read is saved.
    Focus(0x5001);
    EXPECT_EQ(enabledAfter(view->PartsGrid(), "FilesPopupMenu"), QStringList({"SaveAsFileItem"}));
    FocusPart(wave);
    EXPECT_EQ(enabledAfter(view->PartsGrid(), "FilesPopupMenu"), QStringList({"SaveAsFileItem"}));
    Focus(0x5002);
    // With no part of the e-mail focused the parts menu offers nothing, while its body can still
    // be saved. Copy is off again because the new text has no selection.
    EXPECT_EQ(enabledAfter(view->PartsGrid(), "FilesPopupMenu"), QStringList({}));
    EXPECT_EQ(enabledAfter(text, "ContentMenu"), QStringList({"SaveTextItem", "SelectAllItem"}));
}
