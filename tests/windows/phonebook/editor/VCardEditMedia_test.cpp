// The contact editor's photo (its panels, notes, buttons and the clipboard),
// the ringing-tone and picture lists over a stand-in file service, and the
// picture path's menu that fetches the phone's picture.

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "GridTestContacts.h"
#include "link/media/BitmapImage.h"
#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "shell/controls/ExImage.h"
#include "shell/DesktopHandoff.h"
#include "shell/FileDialogs.h"
#include "shell/Main.h"
#include "support/shell/ShellFakes.h"
#include "windows/phonebook/editor/ContactMediaFiles.h"
#include "windows/phonebook/editor/VCardEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {


// Makes a picture of one colour. A new QImage holds undefined pixels, so it is filled. Its 32 bits
// a pixel let the paste test see that the editor turns a picture into 24.
QImage Picture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture;
}

// The phone's file service as the editor sees it: sound and image files a
// test adds, each with a local copy or none, and downloads that write a
// picture as the local copy (counted; failing when told to).
class TMediaFilesStandIn : public TFakePhoneService, public IContactMediaFiles
{
public:
    explicit TMediaFilesStandIn(QString folder)
        : TFakePhoneService(TPhoneServiceRole::Files), folder_(std::move(folder))
    {
    }

    // The tree under root_ owns the file's node; the list given, Sounds or Images, holds a plain
    // pointer to it. A file added without a local copy is one the phone has but this computer does
    // not.
    TFileTreeItem *Add(QList<TFileTreeItem *> &list, const char *path, const QString &localCopy = QString())
    {
        auto file = std::make_unique<TMobileFile>();
        file->Path = S(path);
        file->LocalPath = localCopy;
        TFileTreeItem *node = root_.AddChild(TFileTreeItem::CreateFromFile(std::move(file)));
        list << node;
        return node;
    }

    QList<TFileTreeItem *> GetSoundFiles() override { return Sounds; }
    QList<TFileTreeItem *> GetImageFiles() override { return Images; }
    // Looks only at the root's direct children, which is enough because Add puts each file there
    // without building its folders. SamePath does the comparing, so a path written in another case
    // is found as well.
    TFileTreeItem *FindItem(const QString &path) override
    {
        for (int i = 0; i < root_.GetChildCount(); ++i) {
            if (SamePath(root_.GetChild(i)->GetPath(), path))
                return root_.GetChild(i);
        }
        return nullptr;
    }
    bool DownloadFile(TFileTreeItem *node) override
    {
        // Counted before anything can fail, so failed tries use up a number too: after one failure
        // the next download is written as download2.png.
        ++Downloads;
        if (!DownloadWorks)
            return false;
        const QString local = folder_ + QStringLiteral("/download%1.png").arg(Downloads);
        if (!Picture(30, 20).save(local))
            return false;
        // Set only once the picture has been written, so a failed download leaves the file without
        // a local copy.
        node->Entry()->LocalPath = local;
        return true;
    }
    // A null node, or one without a file entry, counts as having no local copy.
    QString LocalCopyOf(const TFileTreeItem *node) const override
    {
        return node && node->Entry() ? node->Entry()->LocalPath : QString();
    }

    QList<TFileTreeItem *> Sounds;
    QList<TFileTreeItem *> Images;
    int Downloads = 0;
    bool DownloadWorks = true;

private:
    QString folder_;
    TFileTreeItem root_{QString()};
};

// A phone whose file service is the one a test gives (or none).
class TMediaPhone : public TFakePhone
{
public:
    TMediaPhone(TEventLog &log, TPhoneService *files) : TFakePhone(log, S("352099001761483")), Files(files) {}

    // The given service is counted after those of the base phone, and only when there is one.
    // Files can be changed during a test, so the count follows it at each call.
    int ServiceCount() const override { return TFakePhone::ServiceCount() + (Files ? 1 : 0); }
    TPhoneService *ServiceAt(int index) const override
    {
        // With n services in the base phone, indexes 0 to n - 1 go to it and n is the file
        // service. The count must be the base class's own: this class's would include the added
        // service and pass n on to the base.
        return index < TFakePhone::ServiceCount() ? TFakePhone::ServiceAt(index) : Files;
    }

    TPhoneService *Files;
};

// A file service that is a file manager and no more: its tree holds what a
// test puts there, and it records the downloads asked of it.
class TTreeFileService : public TFakePhoneService, public TAbstractFileManager
{
public:
    TTreeFileService() : TFakePhoneService(TPhoneServiceRole::Files) {}

    // Creates the folders on the way to the file and puts the file in the last of them. The volume
    // says which memory card the file is on, so that files of another card can stand in the same
    // tree.
    TFileTreeItem *Put(const char *path, quint32 volume = 0, const QString &localCopy = QString())
    {
        auto file = std::make_unique<TMobileFile>();
        file->Path = S(path);
        file->LocalPath = localCopy;
        TFileTreeItem *folder = Root()->AddPath(ExtractParentFolder(S(path)), volume);
        return folder->InsertFile(std::move(file), volume, true);
    }

    // From here on, an operation that the editor's lists and commands have no need of does nothing
    // and answers false, null, empty or 255.
    bool ScanDrives(bool) override { return false; }
    bool ReadFolder(TFileTreeItem *) override { return false; }
    bool ReadTree(TFileTreeItem *, int, bool, bool, const TReadTreeProgress &) override { return false; }
    TFileTreeItem *CreateFolder(TFileTreeItem *, const QString &, bool, int &) override { return nullptr; }
    int DeleteFolder(TFileTreeItem *, bool) override { return 255; }
    int RenameFolder(TFileTreeItem *, const QString &, bool) override { return 255; }
    int RenameFile(TFileTreeItem *, const QString &, bool) override { return 255; }
    int DeleteFile(TFileTreeItem *, bool) override { return 255; }
    // Records which file was asked for and whether the caller wanted the transport held, then
    // fails. No local copy ever comes from this service; a test that needs one gives it to Put.
    bool DownloadFile(TFileTreeItem *file, int &status, bool ownBusy, const TFilePartProgress &) override
    {
        Downloads << file->GetPath();
        HeldTransport = ownBusy;
        status = 255;
        return false;
    }
    TFileTreeItem *CopyFile(TFileTreeItem *, TFileTreeItem *, bool, const QString &, bool, int &) override
    {
        return nullptr;
    }
    TFileTreeItem *MoveFile(TFileTreeItem *, TFileTreeItem *, bool, const QString &, bool, int &) override
    {
        return nullptr;
    }
    TFileTreeItem *UploadFile(TFileTreeItem *, const QString &, bool, const TFilePartProgress &, int &,
                              const QString &) override
    {
        return nullptr;
    }
    // Paths on drive E, in either case, are on the memory card; all others count as phone memory.
    int GetDriveKind(const QString &path) override
    {
        return path.startsWith(u'E', Qt::CaseInsensitive) ? dkMemoryCard : dkPhoneMemory;
    }
    QString GetStandardFolder(int, int) override { return {}; }
    void InitSpecialFolders(quint32) override {}

    QStringList Downloads;
    bool HeldTransport = false;
};

// Builds an editor over a fake shell and phone in which nothing reaches the user: message texts,
// dialog titles and opened files go into lists that a test compares afterwards.
class VCardEditMediaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        ClearProgramSettings();
        shell.Services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return 0;
        };
        // The answer is read when the dialog is asked for. An empty one gives no file, which is
        // how the dialog reports Cancel.
        shell.Services.FileDialog = [this](QWidget *, const TFileDialogSetup &dialog) {
            dialogs << dialog.Title;
            return answer.isEmpty() ? QStringList() : QStringList{answer};
        };
        // Takes the place of the system's file opener and says that it worked, so no player or
        // viewer is started by a test.
        SetURLOpener([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        main = std::make_unique<TMainForm>(shell.Services);
        phone.Connected = true;
        form = std::make_unique<TVCardEditForm>(*main);
        // The form gets plain pointers to the fixture's phone and phonebook. A test may change
        // phone.Files or form->Phonebook later, but then has to fill the lists or show the contact
        // again to see the effect.
        form->Phone = &phone;
        form->Phonebook = &book;
    }

    void TearDown() override
    {
        if (form->PicturePopupMenu)
            form->PicturePopupMenu->hide();
        form.reset();
        main.reset();
        // The opener and the clipboard are shared by the whole process, so both are put back; the
        // opener's function also holds a pointer to this fixture, which is about to go.
        SetURLOpener({});
        QGuiApplication::clipboard()->clear();
    }

    template <class T>
    T *Child(const char *name)
    {
        T *child = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Qt's click() does nothing on a disabled button, so a button that is wrongly off shows up as
    // a missing effect. A hidden button still works.
    void Press(const char *button) { Child<QToolButton>(button)->click(); }

    // A new contact's editor, lists filled, with `photo` put in as the user
    // would (null: none).
    void ShowPhoto(const QImage &photo)
    {
        // The contact comes first and the photo last: showing a contact replaces the photo, so the
        // other order would lose it.
        form->SetContact(nullptr);
        form->FillRingtoneCombo();
        form->FillPictureCombo();
        if (!photo.isNull()) {
            // This bitmap ends with the block, so the form must not keep the pointer.
            const TBitmap bitmap = ImageToBitmap(photo);
            form->SetContactImage(&bitmap);
        }
    }

    QImage Shown() { return Child<TExImage>("PersPhotoImage")->Picture(); }

    // A file of this computer that holds `picture`.
    QString PictureFile(const char *name, const QImage &picture)
    {
        const QString path = temp.filePath(QLatin1String(name));
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    // Writes any bytes under any name, such as text under the name of a picture. The file is
    // closed on return, so its contents are on the disk when the caller passes the path on.
    QString TextFile(const char *name, const QByteArray &text)
    {
        const QString path = temp.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // The order of these members matters: files takes its folder from temp, and phone takes the
    // log from shell and the address of files, so each must be declared before the one that uses
    // it.
    QTemporaryDir temp;
    TFakeShell shell;
    TMediaFilesStandIn files{temp.path()};
    // Not connected to the phone at first; a test that wants it sets phone.Files to it.
    TTreeFileService tree;
    TMediaPhone phone{shell.Log, &files};
    T7650Phonebook book;
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TVCardEditForm> form;
    QStringList boxes;
    QStringList dialogs;
    QStringList opened;
    QString answer;
};

// ---- the photo ----

TEST_F(VCardEditMediaTest, APhotosSizeDecidesItsNotesAndTheStretchButton)
{
    // The phonebook's model is unknown: the standard photo is 80 x 96.
    const struct
    {
        int Width, Height;
        bool BigNote, Stretch;
    } cases[] = {
        {640, 480, true, true},
        {256, 384, false, true}, // 98304 pixels: the limit itself
        {257, 384, true, true},
        {80, 96, false, false},
        {81, 10, false, true},
        {10, 97, false, true},
    };
    // The note goes by the number of pixels: 256 x 384 is exactly 98304 and has none, 257 x 384 is
    // 98688 and has one. The stretch button goes by the sides: 81 x 10 is wider than 80 and 10 x
    // 97 is higher than 96, so one side over the standard size is enough.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        ShowPhoto(Picture(c.Width, c.Height));
        // The form is never shown in this test, so isVisible() would be false for all of its
        // controls. isHidden() tells whether the control itself was hidden.
        EXPECT_EQ(!Child<QLabel>("BigImageLabel")->isHidden(), c.BigNote);
        EXPECT_EQ(!Child<QToolButton>("StretchPhotoButton")->isHidden(), c.Stretch);
        const QString sizeText = QStringLiteral("%1 x %2 x ").arg(c.Width).arg(c.Height);
        EXPECT_TRUE(Child<QLabel>("ImageSizePanel")->text().startsWith(sizeText));
        EXPECT_FALSE(Child<QLabel>("ImageSizePanel")->isHidden());
        // The editor shows the photo in two places, and this is the second; both have to follow
        // each change.
        EXPECT_EQ(Child<TExImage>("PhotoImage")->Picture().size(), QSize(c.Width, c.Height));
        EXPECT_FALSE(Child<TExImage>("PhotoImage")->isHidden());
        for (const char *button : {"PhotoSaveButton", "PhotoCopyButton", "PhotoClearButton"})
            EXPECT_TRUE(Child<QToolButton>(button)->isEnabled()) << button;
        EXPECT_TRUE(form->Modified);
        EXPECT_TRUE(form->PictureChanged);
    }

    // The standard size comes from the phonebook. Without one even 640 x 480 gives no button.
    form->Phonebook = nullptr;
    ShowPhoto(Picture(640, 480));
    EXPECT_TRUE(Child<QToolButton>("StretchPhotoButton")->isHidden()) << "nothing to stretch to without a phonebook";

    // Clearing has to reverse all that the photo brought: both pictures, the notes, the size text
    // and the buttons that need a photo. Loading and pasting stay possible.
    Press("PhotoClearButton");
    EXPECT_TRUE(Shown().isNull());
    EXPECT_TRUE(Child<TExImage>("PhotoImage")->isHidden());
    EXPECT_FALSE(Child<QLabel>("NoImageLabel")->isHidden());
    EXPECT_TRUE(Child<QLabel>("ImageSizePanel")->isHidden());
    EXPECT_TRUE(Child<QLabel>("BigImageLabel")->isHidden());
    for (const char *button : {"PhotoSaveButton", "PhotoCopyButton", "PhotoClearButton"})
        EXPECT_FALSE(Child<QToolButton>(button)->isEnabled()) << button;
    EXPECT_TRUE(Child<QToolButton>("PhotoLoadButton")->isEnabled());
    EXPECT_TRUE(Child<QToolButton>("PhotoPasteButton")->isEnabled());
}

TEST_F(VCardEditMediaTest, APhotoLargerThanItsPanelIsFittedAndASmallerOneIsNot)
{
    form->resize(800, 600);
    // The panel has its real size only after the form is shown and the layout has run, hence the
    // events processed below before the size is read.
    form->show();
    ShowPhoto(Picture(20, 20));
    QApplication::processEvents();
    auto *panel = Child<TExImage>("PersPhotoImage");
    const QSize size = panel->size();
    // Small photos, so that no note comes or goes and the panel keeps its
    // size.
    const struct
    {
        QSize Photo;
        bool Fitted;
    } cases[] = {
        {{size.width() + 1, 10}, true},
        {{size.width(), 10}, false},
        {{10, size.height() + 1}, true},
        {{10, size.height()}, false},
        {size / 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Photo.width() << " x " << c.Photo.height());
        ShowPhoto(Picture(c.Photo.width(), c.Photo.height()));
        QApplication::processEvents();
        // The cases rest on the size measured at the start, so a panel that changed since would
        // make them meaningless.
        ASSERT_EQ(panel->size(), size);
        EXPECT_EQ(panel->AspectRatio, c.Fitted);
        if (!c.Fitted) {
            const QRect drawn = panel->PictureRect();
            EXPECT_TRUE(panel->rect().contains(drawn));
            EXPECT_EQ(drawn.size(), c.Photo) << "a photo that fits is not enlarged";
        }
    }
    form->hide();
}

TEST_F(VCardEditMediaTest, StretchKeepsTheProportionsAndTakesTheScaledSize)
{
    // The smaller of the two ratios to 80 x 96 decides. For 640 x 480 they are 0.125 and 0.2,
    // which gives 80 x 60; for 100 x 400 they are 0.8 and 0.24, which gives 24 x 96; for 800 x 960
    // both are 0.1, and the photo fills the whole size.
    const struct
    {
        QSize Photo, Stretched;
    } cases[] = {
        {{640, 480}, {80, 60}},
        {{100, 400}, {24, 96}},
        {{800, 960}, {80, 96}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Photo.width() << " x " << c.Photo.height());
        TSymbianPhonebookEntry *entry = GridTest::AddContact(book, {.First = "Anna", .Picture = c.Photo});
        form->SetContact(entry);
        ASSERT_EQ(Shown().size(), c.Photo);
        // Showing a stored photo is no edit, so the mark seen after the button is the button's
        // own.
        ASSERT_FALSE(form->Modified);

        Press("StretchPhotoButton");
        EXPECT_EQ(Shown().size(), c.Stretched);
        EXPECT_TRUE(form->Modified);
        // Neither side is over the standard size any more, so there is nothing left to stretch.
        EXPECT_TRUE(Child<QToolButton>("StretchPhotoButton")->isHidden());
        // The contact itself is read after this call, to see that the scaled pixels were stored
        // and not just drawn smaller.
        ASSERT_TRUE(form->ApplyChanges());
        ASSERT_NE(entry->GetPicture(), nullptr);
        EXPECT_EQ(BitmapToImage(*entry->GetPicture()).size(), c.Stretched) << "the contact keeps the stretched photo";
    }
}

// Text on the clipboard must leave the photo and both marks alone; only then is a picture offered,
// so the marks checked at the end come from the second paste.
TEST_F(VCardEditMediaTest, PasteTakesOnlyAPicture)
{
    ShowPhoto(QImage());
    QGuiApplication::clipboard()->setText(QStringLiteral("not a picture"));
    Press("PhotoPasteButton");
    EXPECT_TRUE(Shown().isNull());
    EXPECT_FALSE(form->Modified);
    EXPECT_FALSE(form->PictureChanged);

    QGuiApplication::clipboard()->setImage(Picture(50, 40));
    Press("PhotoPasteButton");
    EXPECT_EQ(Shown().size(), QSize(50, 40));
    // The picture went in with 32 bits a pixel; the editor holds it with 24.
    EXPECT_EQ(Shown().depth(), 24);
    EXPECT_TRUE(form->Modified);
    EXPECT_TRUE(form->PictureChanged);
}

TEST_F(VCardEditMediaTest, CopyPutsThePhotoOnTheClipboard)
{
    ShowPhoto(Picture(33, 44));
    // Older contents make sure that the picture found afterwards was put there by the button.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    Press("PhotoCopyButton");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(33, 44));
}

// One fixture goes through a good file, a bad one and Cancel. The photo of the good file has to
// outlast the other two.
TEST_F(VCardEditMediaTest, LoadShowsAPictureFileAndReportsAnUnreadableOne)
{
    ShowPhoto(QImage());
    answer = PictureFile("face.png", Picture(70, 90));
    Press("PhotoLoadButton");
    EXPECT_EQ(dialogs, QStringList{S("Open Image")});
    EXPECT_EQ(Shown().size(), QSize(70, 90));
    EXPECT_TRUE(form->PictureChanged);
    EXPECT_TRUE(boxes.isEmpty());

    // The name says picture but the contents are text, so the load fails on what is in the file.
    // One message tells the user.
    answer = TextFile("notes.jpg", "no picture here");
    Press("PhotoLoadButton");
    EXPECT_EQ(Shown().size(), QSize(70, 90)) << "the photo stays";
    EXPECT_EQ(boxes.size(), 1);

    boxes.clear();
    // Cancel is no failure: the photo stays and no message comes up.
    answer.clear(); // Cancel
    Press("PhotoLoadButton");
    EXPECT_EQ(Shown().size(), QSize(70, 90));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(VCardEditMediaTest, SaveWritesThePhotoAndReportsAFailedWrite)
{
    ShowPhoto(Picture(60, 30));
    // The extension chooses the format. The second case fails because the folder is not created
    // for the user, the third because there is no writer for the format.
    const struct
    {
        const char *Title;
        QString File;
        bool Written;
    } cases[] = {
        {"jpeg by its extension", temp.filePath(S("photo.jpeg")), true},
        {"a folder that does not exist", temp.filePath(S("missing/photo.jpg")), false},
        {"a format that cannot be written", temp.filePath(S("photo.wmf")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Title);
        boxes.clear();
        dialogs.clear();
        answer = c.File;
        Press("PhotoSaveButton");
        EXPECT_EQ(dialogs, QStringList{S("Save Image")});
        QImage saved;
        // Reading the file back proves the result: a save that failed must leave nothing that
        // loads as a picture.
        EXPECT_EQ(saved.load(c.File), c.Written);
        if (c.Written) {
            // JPEG does not keep the exact pixels, so the size alone is compared.
            EXPECT_EQ(saved.size(), QSize(60, 30));
        }
        // Success is silent, and a failure gives exactly one message.
        EXPECT_EQ(boxes.size(), c.Written ? 0 : 1);
    }
}

// ---- the lists ----

TEST_F(VCardEditMediaTest, TheListsHoldThePhonesFilesByNameAndFolder)
{
    files.Add(files.Sounds, "C:\\Sounds\\Bell.mid");
    files.Add(files.Sounds, "E:\\Music\\Rock\\Song.mp3");
    files.Add(files.Images, "C:\\Images\\Sea.jpg");
    form->FillRingtoneCombo();
    form->FillPictureCombo();
    auto *tones = Child<QComboBox>("RingtoneCombo");
    auto *pictures = Child<QComboBox>("BigPictureCombo");
    // Item 0 is the entry for no file at all, so the phone's files start at index 1.
    ASSERT_EQ(tones->count(), 3);
    EXPECT_EQ(tones->itemText(0), S("<No personal ringing tone>"));
    EXPECT_EQ(tones->itemText(1), S("Bell.mid <C:\\Sounds\\>"));
    EXPECT_EQ(tones->itemText(2), S("Song.mp3 <E:\\Music\\Rock\\>"));
    ASSERT_EQ(pictures->count(), 2);
    EXPECT_EQ(pictures->itemText(0), S("<No contact picture>"));
    EXPECT_EQ(pictures->itemText(1), S("Sea.jpg <C:\\Images\\>"));
    EXPECT_TRUE(tones->isEnabled());
    EXPECT_FALSE(form->Modified) << "filling changes nothing of the contact";

    const struct
    {
        const char *Path;
        int Index;
    } finds[] = {
        {"C:\\Sounds\\Bell.mid", 1}, {"c:\\sounds\\BELL.MID", 1}, {"e:\\music\\rock\\song.MP3", 2},
        {"C:\\Sounds\\Other.mid", -1}, {"", -1},
    };
    for (const auto &f : finds)
        EXPECT_EQ(TVCardEditForm::FindComboItem(tones, S(f.Path)), f.Index) << f.Path;

    // The contact's own tone is chosen whatever its case.
    TSymbianPhonebookEntry *entry =
        GridTest::AddContact(book, {.First = "Anna", .Ringtone = "c:\\SOUNDS\\bell.mid"});
    // The lists were filled before the contact is shown, so its tone can be found in them and
    // chosen.
    form->SetContact(entry);
    EXPECT_EQ(tones->currentIndex(), 1);

    // Without a file service only the entry for no tone is left, and the list is off because there
    // is nothing to choose.
    phone.Files = nullptr;
    form->FillRingtoneCombo();
    EXPECT_EQ(tones->count(), 1);
    EXPECT_FALSE(tones->isEnabled());
}

TEST_F(VCardEditMediaTest, AFileManagersTreeServesTheListsByExtension)
{
    // The card in the phone has volume 7 and letter E. Card.mp3 is on it and gets listed;
    // OtherCard.mp3 has the same drive letter but volume 9, so it is left out. ReadMe.txt is left
    // out for its extension, and Sea.jpg goes to the pictures.
    tree.CardVolumeId = 7;
    tree.CardLetter = u'E';
    const QString bell = TextFile("bell.mid", "MThd");
    tree.Put("C:\\Sounds\\Bell.mid", 0, bell);
    tree.Put("C:\\Sounds\\ReadMe.txt");
    tree.Put("C:\\Images\\Sea.jpg");
    tree.Put("E:\\Sounds\\Card.mp3", 7);
    tree.Put("E:\\Sounds\\OtherCard.mp3", 9);
    // The service is exchanged before the lists are filled, because filling is what reads it.
    phone.Files = &tree;
    ShowPhoto(QImage());

    auto *tones = Child<QComboBox>("RingtoneCombo");
    QStringList items;
    for (int i = 0; i < tones->count(); ++i)
        items << tones->itemText(i);
    EXPECT_EQ(items, (QStringList{S("<No personal ringing tone>"), S("Bell.mid <C:\\Sounds\\>"),
                                  S("Card.mp3 <E:\\Sounds\\>")}));
    auto *pictures = Child<QComboBox>("BigPictureCombo");
    ASSERT_EQ(pictures->count(), 2);
    EXPECT_EQ(pictures->itemText(1), S("Sea.jpg <C:\\Images\\>"));

    tones->setCurrentIndex(1);
    // Qt emits this signal when the user picks an item and not for setCurrentIndex, so the test
    // sends it itself.
    Q_EMIT tones->activated(1);
    EXPECT_TRUE(Child<QToolButton>("PlayMelodyButton")->isEnabled());

    // The picture path is found in any case and fetched with the transport
    // held for the command; the failed download ends it.
    TSymbianPhonebookEntry *entry = GridTest::AddContact(
        book, {.First = "Anna", .Fields = {{FieldKind::PictureFile, FieldLocation::General, "c:\\images\\SEA.JPG"}}});
    form->SetContact(entry);
    form->PictureSaveItem->trigger();
    // The contact wrote the path in another case, yet the download is asked for with the path of
    // the tree's own file.
    EXPECT_EQ(tree.Downloads, QStringList{S("C:\\Images\\Sea.jpg")});
    EXPECT_TRUE(tree.HeldTransport);
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(VCardEditMediaTest, PlayAndShowNeedTheChosenFilesLocalCopy)
{
    const QString bell = TextFile("bell.mid", "MThd");
    // A path to a file that is never created: the phone's file names a local copy, but it is no
    // longer there.
    const QString gone = temp.filePath(S("gone.mid"));
    const QString sea = PictureFile("sea.png", Picture(8, 8));
    files.Add(files.Sounds, "C:\\Sounds\\Bell.mid", bell);
    files.Add(files.Sounds, "C:\\Sounds\\Song.mid");
    files.Add(files.Sounds, "C:\\Sounds\\Gone.mid", gone);
    files.Add(files.Images, "C:\\Images\\Sea.png", sea);
    ShowPhoto(QImage());
    auto *tones = Child<QComboBox>("RingtoneCombo");
    auto *play = Child<QToolButton>("PlayMelodyButton");
    const struct
    {
        int Item;
        bool Play;
    } cases[] = {{1, true}, {0, false}, {2, false}, {3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(tones->itemText(c.Item).toStdString());
        tones->setCurrentIndex(c.Item);
        Q_EMIT tones->activated(c.Item);
        EXPECT_EQ(play->isEnabled(), c.Play);
        EXPECT_TRUE(form->Modified) << "a pick changes the contact";
    }

    auto *pictures = Child<QComboBox>("BigPictureCombo");
    pictures->setCurrentIndex(1);
    Q_EMIT pictures->activated(1);
    ASSERT_TRUE(Child<QToolButton>("ShowBigPictureButton")->isEnabled());
    Press("ShowBigPictureButton");
    // The picture is opened from this computer's copy, not by the path it has on the phone.
    EXPECT_EQ(opened, QStringList{sea});
}

TEST_F(VCardEditMediaTest, ALocalCopyThatIsNoMediaFileIsNotOpened)
{
    // The name is that of a sound file, but the contents are a shell script, and the next line
    // makes it executable.
    const QString script = TextFile("tone.mid", "#!/bin/sh\necho run\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    files.Add(files.Sounds, "C:\\Sounds\\Tone.mid", script);
    ShowPhoto(QImage());
    auto *tones = Child<QComboBox>("RingtoneCombo");
    tones->setCurrentIndex(1);
    Q_EMIT tones->activated(1);
    // Whether the button is off or its command declines, the opener must not be called.
    Press("PlayMelodyButton");
    EXPECT_TRUE(opened.isEmpty());
}

// ---- the picture path ----

class VCardEditPicturePathTest : public VCardEditMediaTest
{
protected:
    // Shows a contact whose picture path differs in case from the phone's file. The file has no
    // local copy, so a command that needs the picture must download it first.
    TSymbianPhonebookEntry *ShowContactWithPicturePath()
    {
        // A second call in the same test adds the file again; FindItem then takes the first of the
        // two.
        files.Add(files.Images, "C:\\Images\\Sea.png");
        form->FillRingtoneCombo();
        form->FillPictureCombo();
        TSymbianPhonebookEntry *entry = GridTest::AddContact(
            book,
            {.First = "Anna", .Fields = {{FieldKind::PictureFile, FieldLocation::General, "c:\\images\\sea.png"}}});
        form->SetContact(entry);
        return entry;
    }
};

TEST_F(VCardEditPicturePathTest, TheLabelIsALinkWithAMenuOnlyWhileConnected)
{
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "disconnected");
        // Set before the contact is shown, so that the label is made up for this state.
        phone.Connected = connected;
        ShowContactWithPicturePath();
        auto *label = Child<QLabel>("PicturePathLabel");
        EXPECT_EQ(label->text(), S("c:\\images\\sea.png"));
        EXPECT_EQ(label->font().underline(), connected);
        EXPECT_EQ(label->cursor().shape(), connected ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // With this policy Qt hands a right click to the label's own context menu handler.
        // Disconnected, the policy must be another one.
        EXPECT_EQ(label->contextMenuPolicy() == Qt::DefaultContextMenu, connected);

        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(form->PicturePopupMenu->isVisible(), connected);
        if (connected) {
            QStringList captions;
            for (const QAction *action : form->PicturePopupMenu->actions())
                captions << action->text();
            EXPECT_EQ(captions, (QStringList{S("Show"), S("Save to file...")}));
            EXPECT_EQ(form->PicturePopupMenu->defaultAction(), form->PictureShowItem);
        }
        // Closed before the right click, so that a menu seen after that was opened by it and not
        // by the left click.
        form->PicturePopupMenu->hide();

        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(1, 1), label->mapToGlobal(QPoint(1, 1)));
        // Sent directly to the label, past the policy checked above, so the handler itself must
        // also keep the menu away while disconnected.
        QCoreApplication::sendEvent(label, &rightClick);
        EXPECT_EQ(form->PicturePopupMenu->isVisible(), connected);
        form->PicturePopupMenu->hide();
    }
}

// The command runs four times on one contact: disconnected, with a failing download, with a
// working one, and with the local copy in place. The download counter tells which of them went to
// the phone.
TEST_F(VCardEditPicturePathTest, SaveToFileFetchesThePictureOnceAndOnlyWhileConnected)
{
    ShowContactWithPicturePath();
    answer = temp.filePath(S("fetched.bmp"));

    phone.Connected = false;
    form->PictureSaveItem->trigger();
    // Disconnected, the command ends before any download, dialog or message.
    EXPECT_EQ(files.Downloads, 0);
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(QFile::exists(answer));

    phone.Connected = true;
    files.DownloadWorks = false;
    form->PictureSaveItem->trigger();
    EXPECT_EQ(files.Downloads, 1);
    EXPECT_TRUE(dialogs.isEmpty()) << "a failed download ends the command";

    files.DownloadWorks = true;
    form->PictureSaveItem->trigger();
    EXPECT_EQ(files.Downloads, 2);
    EXPECT_EQ(dialogs, QStringList{S("Save Image")});
    EXPECT_EQ(QImage(answer).size(), QSize(30, 20));

    // The local copy serves from now on, and "Show" opens it.
    form->PictureSaveItem->trigger();
    EXPECT_EQ(files.Downloads, 2);
    form->PictureShowItem->trigger();
    ASSERT_EQ(opened.size(), 1);
    // The failed try took number 1, so the copy that is opened is the second download.
    EXPECT_TRUE(opened.first().endsWith(S("download2.png")));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(VCardEditPicturePathTest, SavingAFetchedPictureThatCannotBeWrittenIsReported)
{
    ShowContactWithPicturePath();
    answer = temp.filePath(S("missing/fetched.jpg"));
    // Here the download works and only the writing fails, as the chosen folder does not exist. One
    // message has to come up, although the picture was fetched.
    form->PictureSaveItem->trigger();
    EXPECT_EQ(files.Downloads, 1);
    EXPECT_EQ(boxes.size(), 1);
}

// Even while connected, "Show" opens a local copy that is already there. Without one it neither
// downloads nor opens anything.
TEST_F(VCardEditPicturePathTest, ShowFetchesNothing)
{
    ShowContactWithPicturePath();
    form->PictureShowItem->trigger();
    EXPECT_EQ(files.Downloads, 0);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
