// What the message view shows, worked out without a window: the content
// page of each kind of part, the content bar's buttons, the header lines,
// the information panel and the sender's photo.

#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "link/media/GifWriter.h"
#include "services/messages/files/MessageSaveText.h"
#include "services/messages/phone/n7650msg.h"
#include "support/TestText.h"
#include "windows/messages/MessageContentRules.h"
#include "windows/messages/MessageHeaderLines.h"
#include "windows/messages/MessagePartContent.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// These tests call the functions that decide what the message view shows and compare their plain
// results, with no window involved. The helpers build small pictures and sounds in memory and put
// entries into a message store. Page and button rules are checked from tables whose rows carry a
// name for the failure trace. Header, information and photo tests fill a store or phonebook first
// and then ask for the finished texts or picture.
QByteArray ViewBytes(const char *bytes, int size)
{
    return QByteArray(bytes, size);
}

// Two frames of one pixel each on a 4 x 3 screen.
QByteArray AnimatedGif()
{
    // The lengths here are counted by hand because the bytes contain zeros; a length found by
    // looking for the terminator would cut the data short.
    const QByteArray frame = ViewBytes("\x21\xF9\x04\x00\x0A\x00\x00\x00"
                                       "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                                       "\x02\x02\x44\x01\x00",
                                       23);
    // The same frame is added twice: it is the second frame that makes the file an animation and
    // not a still picture.
    return ViewBytes("GIF89a\x04\x00\x03\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00", 19) + frame + frame + "\x3B";
}

// A GIF of a single frame, the counterpart to AnimatedGif: the same kind of part has to land on
// the plain image page.
QByteArray StillGif()
{
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return EncodeGif(picture);
}

QByteArray Jpeg()
{
    QImage picture(6, 5, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes and must be open before the save. Without JPEG support
    // in Qt nothing would be written, and the JPEG row of the page table would fail.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

QByteArray Wave()
{
    // The 16 bytes and the 28 of filler make 44, the length of a plain WAVE header. The filler
    // describes no real sound, so the sound page has to be chosen without decoding it.
    QByteArray bytes("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
    bytes.append(QByteArray(28, '\x01'));
    return bytes;
}

// The store takes the entry over and the caller gets a reference to fill in the remaining fields.
// Tests hold one such reference while adding further entries, so entries must stay in place as the
// store grows.
TMessageData &AddViewEntry(T7650Messages &messages, qint32 id, qint32 parent, int kind, int mtm)
{
    auto entry = std::make_unique<TMessageData>();
    entry->Message.Id = id;
    entry->ParentId = parent;
    entry->Message.SetEntryKind(kind);
    entry->Message.SetMtmKind(mtm);
    return *messages.GetEntry(messages.AddOrUpdateEntry(std::move(entry), false));
}

} // namespace

// The kind alone does not settle the page. GIF bytes go to the animation or the image page by
// their frames, and a JPEG with nothing but its opening bytes falls back to the unknown page with
// the text "Empty".
TEST(MessageView, EachKindOfPartGoesToItsPage)
{
    // In the UTF-16 row the text ends at the first zero character: after the byte order mark come
    // A, Ж, a zero and Z, and only the first two are expected. The HTML row expects the blanks and
    // the line break around the markup to be trimmed.
    const struct
    {
        const char *Name;
        int Kind;
        QByteArray Bytes;
        TContentPage Page;
        QString Text;
    } rows[] = {
        {"UTF-16 text", mpkText, QByteArray("\xFF\xFE" "A\x00\x16\x04\x00\x00Z\x00", 10), cpText, S("AЖ")},
        {"UTF-8 text", mpkText, S("Привет").toUtf8(), cpText, S("Привет")},
        {"text without bytes", mpkText, QByteArray(), cpUnknown, S("Empty")},
        {"HTML", mpkHTML, QByteArray("  <p>Hi</p>\n"), cpHTML, S("<p>Hi</p>")},
        {"animated GIF", mpkGIF, AnimatedGif(), cpGifAnimation, QString()},
        {"still GIF", mpkGIF, StillGif(), cpImage, QString()},
        {"JPEG", mpkJPEG, Jpeg(), cpImage, QString()},
        {"broken JPEG", mpkJPEG, ViewBytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11), cpUnknown, S("Empty")},
        {"WAVE", mpkWave, Wave(), cpSound, QString()},
        {"AMR without bytes", mpkAMR, QByteArray(), cpUnknown, S("Empty")},
        {"installation file", mpkInstallation, QByteArray("SIS"), cpUnknown, S("Installation file")},
        {"other kind", 0, QByteArray("data"), cpUnknown, S("Unknown format")},
        {"other kind without bytes", 0, QByteArray(), cpUnknown, S("Empty")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        const TPartContent content = PartContentOf(row.Kind, row.Bytes);
        EXPECT_EQ(content.Page, row.Page);
        // A null text marks a row whose text is not compared; an empty string that is not null
        // would be.
        if (!row.Text.isNull()) {
            EXPECT_EQ(content.Text, row.Text);
        }
        // Checked in both directions: the two picture pages must have a picture, and the others,
        // the broken JPEG's included, must have none.
        EXPECT_EQ(!content.Picture.isNull(), row.Page == cpImage || row.Page == cpGifAnimation);
    }
}

TEST(MessageView, ContentButtonsFollowPageAndPart)
{
    // The starting point of the table: a fetched part of a multimedia message, focused in a filled
    // list with the phone connected. A row states only how it differs from this.
    TContentSnapshot loadedPart;
    loadedPart.ListHasRows = true;
    loadedPart.Connected = true;
    loadedPart.PartRows = 2;
    loadedPart.PartsGridShown = true;
    loadedPart.HasCurrent = true;
    loadedPart.CurrentIsPart = true;
    loadedPart.Category = mcMultimedia;
    loadedPart.PartLoaded = true;
    // Each row changes its own copy, so nothing carries over to the next one. The button states
    // are worked out while the table is being built, before the loop runs.
    const auto with = [&](auto change) {
        TContentSnapshot s = loadedPart;
        change(s);
        return ContentButtonStates(s);
    };
    struct Row
    {
        const char *Name;
        TContentButtons Buttons;
        // Buttons not named in a row keep their default value, so empty braces expect none of
        // them.
        TContentButtons Expected;
    };
    // Read goes with the connection and Save with content at hand: offline keeps Save and Play but
    // loses Read and the copy to the phone, while a sound not yet fetched offers Read alone. Play
    // and Stop exclude each other. Of the two smart messages with data, kind 6 can be saved and
    // kind 4 cannot.
    const Row rows[] = {
        {"empty list", with([](TContentSnapshot &s) { s.ListHasRows = false; }), {}},
        {"sound part", with([](TContentSnapshot &s) { s.Page = cpSound; s.PartKind = mpkWave; }),
         {.Read = true, .Save = true, .Play = true, .CopyToMelodies = true}},
        {"sound playing", with([](TContentSnapshot &s) { s.Page = cpSound; s.PartKind = mpkAMR; s.Playing = true; }),
         {.Read = true, .Save = true, .Stop = true, .CopyToMelodies = true}},
        {"sound not fetched", with([](TContentSnapshot &s) { s.Page = cpSound; s.PartLoaded = false; }),
         {.Read = true}},
        {"offline", with([](TContentSnapshot &s) { s.Page = cpSound; s.Connected = false; }),
         {.Save = true, .Play = true}},
        {"picture", with([](TContentSnapshot &s) { s.Page = cpImage; }),
         {.Read = true, .Save = true, .CopyToImages = true}},
        {"animation running", with([](TContentSnapshot &s) { s.Page = cpGifAnimation; s.Animating = true; }),
         {.Read = true, .Save = true, .Stop = true, .CopyToImages = true}},
        {"animation stopped", with([](TContentSnapshot &s) { s.Page = cpGifAnimation; }),
         {.Read = true, .Save = true, .Play = true, .CopyToImages = true}},
        {"text", with([](TContentSnapshot &s) { s.Page = cpText; }), {.Read = true, .Save = true}},
        {"short message", with([](TContentSnapshot &s) {
             s.CurrentIsPart = false; s.PartRows = 0; s.Category = mcShortMessage; s.HasBody = true;
             s.PartsGridShown = false; s.MarkedDeleted = true; }),
         {.Save = true}},
        {"vCard", with([](TContentSnapshot &s) {
             s.CurrentIsPart = false; s.Category = mcBio; s.BioKind = 6; s.HasBioData = true; }),
         {.Read = true, .Save = true}},
        {"settings", with([](TContentSnapshot &s) {
             s.CurrentIsPart = false; s.Category = mcBio; s.BioKind = 4; s.HasBioData = true; }),
         {.Read = true}},
        {"deleted part", with([](TContentSnapshot &s) { s.MarkedDeleted = true; }),
         {.Read = true, .Save = true, .RestoreVisible = true}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        const TContentButtons &b = row.Buttons;
        const TContentButtons &e = row.Expected;
        // The buttons are compared one by one so that a failure names the one that differs.
        EXPECT_EQ(b.Read, e.Read);
        EXPECT_EQ(b.Save, e.Save);
        EXPECT_EQ(b.RestoreVisible, e.RestoreVisible);
        EXPECT_EQ(b.Play, e.Play);
        EXPECT_EQ(b.Stop, e.Stop);
        EXPECT_EQ(b.CopyToImages, e.CopyToImages);
        EXPECT_EQ(b.CopyToMelodies, e.CopyToMelodies);
    }
}

TEST(MessageView, HeaderLinesNameSenderAndRecipients)
{
    T7650Messages messages;
    messages.CreateStandardFolders();
    TMessageData &inbox = AddViewEntry(messages, 0x4001, msgInboxId, mekMessage, mmkSms);
    // The address in angle brackets comes out in round ones after two blanks. Recipients are
    // joined with a semicolon, each line closes with a tab, and the subject's angle bracket is
    // escaped because the line is rich text.
    inbox.Message.From = S("Ann <12345>");
    inbox.Message.ToList = {S("+358401"), S("+358402")};
    inbox.Message.Subject = S("a < b");
    const TMessageHeaderLines lines = MessageHeaderLinesOf(&inbox);
    EXPECT_EQ(lines.FromToCc, S("<B>From:</B> Ann  (12345)\t<B>To:</B> +358401; +358402\t"));
    EXPECT_EQ(lines.Subject, S("<B>Subject:</B> a &lt; b"));

    // The sender of what goes out, went out or waits as a draft is the
    // phone itself; the details name the recipient.
    qint32 id = 0x4010;
    for (const qint32 folder : {msgOutboxId, msgSentId, msgDraftsId}) {
        SCOPED_TRACE(folder);
        // The id is raised before use, giving 0x4011 to 0x4013, clear of the other entries in this
        // store.
        TMessageData &outgoing = AddViewEntry(messages, ++id, folder, mekMessage, mmkSms);
        outgoing.Message.Details = S("Bob");
        outgoing.Message.ToList = {S("Bob <777>")};
        EXPECT_EQ(MessageHeaderLinesOf(&outgoing).FromToCc, S("<B>To:</B> Bob  (777)\t"));
    }

    // A smart message is from its details; without sender and recipients
    // there is no subject line either.
    TMessageData &smart = AddViewEntry(messages, 0x4003, msgInboxId, mekMessage, mmkBio);
    smart.Message.Details = S("+3584000");
    // A sender is set as well, to show that the details win over it for a smart message.
    smart.Message.From = S("ignored");
    EXPECT_EQ(MessageHeaderLinesOf(&smart).FromToCc, S("<B>From:</B> +3584000\t"));
    TMessageData &bare = AddViewEntry(messages, 0x4004, msgSentId, mekMessage, mmkSms);
    bare.Message.Subject = S("never shown");
    EXPECT_TRUE(MessageHeaderLinesOf(&bare).FromToCc.isEmpty());
    EXPECT_TRUE(MessageHeaderLinesOf(&bare).Subject.isEmpty());
    // No message at all is accepted and gives empty lines.
    EXPECT_TRUE(MessageHeaderLinesOf(nullptr).FromToCc.isEmpty());
}

TEST(MessageView, InformationSumsTheJoinedMessages)
{
    T7650Messages messages;
    messages.CreateStandardFolders();
    TMessageData &head = AddViewEntry(messages, 0x4101, msgInboxId, mekMessage, mmkSms);
    head.Message.Size = 140;
    // The blank at the end matters: the bodies are joined with nothing between them, as the full
    // text below shows. Sizes add up to 140 + 60 = 200 bytes and the texts to 6 + 6 = 12 symbols.
    head.Message.Body = S("first ");
    TMessageData &tail = AddViewEntry(messages, 0x4102, msgInboxId, mekMessage, mmkSms);
    tail.Message.Size = 60;
    tail.Message.Body = S("second");
    head.LinkedIds.Add(0x4102);
    // An id whose message has gone counts nothing.
    head.LinkedIds.Add(0x4999);
    const TMessageInfoTexts texts = MessageInfoTextsOf(head, messages);
    EXPECT_EQ(texts.Size, S("200 bytes  (12 symbols)"));
    EXPECT_EQ(texts.Location, S("Inbox"));
    EXPECT_EQ(texts.Type, S("Short message"));
    EXPECT_EQ(GetFullText(head, messages), S("first second"));
}

// A smart message keeps its text in its BIO data and has no body: its
// symbols are the characters of that data.
TEST(MessageView, ASmartMessageCountsTheSymbolsOfItsData)
{
    T7650Messages messages;
    messages.CreateStandardFolders();
    TMessageData &smart = AddViewEntry(messages, 0x4301, msgInboxId, mekMessage, mmkBio);
    // The lines count 13, 12 and 11 characters with their line ends, 36 together. The byte figure
    // comes from the message's Size, set to a different number so that the two cannot be confused.
    smart.Message.Bio.BioData = QByteArray("BEGIN:VCARD\r\nN:Doe;John\r\nEND:VCARD\r\n");
    smart.Message.Size = 222;
    EXPECT_EQ(MessageInfoTextsOf(smart, messages).Size, S("222 bytes  (36 symbols)"));
}

// The phone names the standard folders in English; the location line gives
// the program's name in the language chosen.
TEST(MessageView, TheLocationOfAMessageInAStandardFolderFollowsTheLanguage)
{
    class InboxTranslator : public QTranslator
    {
    public:
        QString translate(const char *context, const char *sourceText, const char *, int) const override
        {
            // Only this one text is translated; for others the null string makes Qt look further
            // or keep the source text.
            return QByteArray(context) == "T7650Messages" && QByteArray(sourceText) == "Inbox" ? S("Eingang")
                                                                                                  : QString();
        }
        // A translator with no file loaded reports itself empty, and installTranslator returns
        // false for an empty one, which would stop the test.
        bool isEmpty() const override { return false; }
    };
    T7650Messages messages;
    messages.CreateStandardFolders();
    messages.FindEntry(msgInboxId)->Message.Details = S("Inbox");
    TMessageData &message = AddViewEntry(messages, 0x4201, msgInboxId, mekMessage, mmkSms);
    InboxTranslator german;
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    // The text is kept in a variable because the name is looked up during the call, which has to
    // happen while the translator is installed.
    const QString location = MessageInfoTextsOf(message, messages).Location;
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(location, S("Eingang"));
}

TEST(MessageView, SenderPhotoIsTheLastMatchingContacts)
{
    T7650Phonebook contacts;
    const auto add = [&](const QString &first, const QString &last, QColor colour) {
        auto contact = std::make_unique<TSymbianPhonebookEntry>();
        contact->SetFirstName(first);
        contact->SetLastName(last);
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(colour);
        const TBitmap bitmap = ImageToBitmap(picture);
        contact->SetPicture(&bitmap);
        contacts.AddEntry(std::move(contact), true);
    };
    add(S("Ann"), S("Lee"), Qt::red);
    add(S("Bob"), QString(), Qt::green);
    // Same name as the first contact but another colour, so the colour found tells which of the
    // two was taken.
    add(S("Ann"), S("Lee"), Qt::blue);
    // The names in the other order, blanks around them, match too.
    // The contacts keep their pictures in their own form: near enough.
    const QColor ann = FindContactPicture(&contacts, S(" Lee Ann ")).pixelColor(0, 0);
    // The wide limits allow for the changed colours yet still tell the contacts apart: the red
    // picture of the first Ann Lee would fail both halves.
    EXPECT_TRUE(ann.blue() > 200 && ann.red() < 60) << ann.name().toStdString();
    const QColor bob = FindContactPicture(&contacts, S("Bob")).pixelColor(0, 0);
    EXPECT_TRUE(bob.green() > 200 && bob.red() < 60) << bob.name().toStdString();
    // All words have to match: a third one finds nobody, even though the first two are a contact's
    // name. A bare number or a missing phonebook gives a null picture as well.
    EXPECT_TRUE(FindContactPicture(&contacts, S("Ann Lee Jr")).isNull());
    EXPECT_TRUE(FindContactPicture(&contacts, S("+358401")).isNull());
    EXPECT_TRUE(FindContactPicture(nullptr, S("Bob")).isNull());
}
