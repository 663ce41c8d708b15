// Setting a read picture as the phone's wallpaper or operator logo: the
// phone side against the simulated agent by its request log.

#include "GalleryTransferRig.h"

#include "link/core/Converters.h"
#include "link/media/MbmReader.h"
#include "link/transport/BasicReader.h"
#include "platform/ProgramDir.h"
#include "services/files/n7650files.h"
#include "support/TestFiles.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"

#include <QMessageBox>

namespace {

const QString PhoneWallpaper = S("C:\\system\\Data\\backgroundimage.mbm");
const QString PhoneWallpaperUpload = S("C:\\system\\Data\\backgroundimage.mbm.new");

class GalleryWallpaperTest : public GalleryTransferRig
{
protected:
    // The grid of ten pictures with the first one read and focused; `change`
    // adjusts the phone first.
    TGalleryForm *OpenWithFirstRead(const std::function<void(PhoneDescription &)> &change = {})
    {
        Connect(change);
        if (HasFatalFailure())
            return nullptr;
        TGalleryForm *window = OpenTen();
        if (!window)
            return nullptr;
        window->ReadCurrentFile({0});
        EXPECT_TRUE(RowRead(*window, 0));
        FormControl<TGalleryFilesGrid>(*window, "FilesGrid")
            ->selectionModel()
            ->setCurrentIndex(window->FilesRows->index(0, gcName),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        sim->ClearRequests();
        boxes.clear();
        return window;
    }

    static void WithDataFolder(PhoneDescription &phone, const QByteArray &oldWallpaper)
    {
        PhoneFile folder;
        folder.path = S("C:\\system\\Data\\");
        phone.files << folder;
        PhoneFile old;
        old.path = PhoneWallpaper;
        old.data = oldWallpaper;
        phone.files << old;
    }

    // The phone file's content; empty when it is not there.
    QByteArray PhoneContent(const QString &path) const
    {
        for (const PhoneFile &file : sim->Phone().files)
            if (file.path.compare(path, Qt::CaseInsensitive) == 0)
                return file.Content();
        return {};
    }

    bool PhoneHas(const QString &path) const
    {
        for (const PhoneFile &file : sim->Phone().files)
            if (file.path.compare(path, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // The group-1 requests of the log as "1/nn", skipping the keep-alive's.
    QStringList FileRequests() const
    {
        QStringList requests;
        for (const SimFrame &frame : sim->Requests())
            if (frame.group == 1)
                requests << S("1/%1").arg(frame.command);
        requests.removeDuplicates();
        return requests;
    }

    const QString success = S("backgroundimage.mbm was set successfully as a wallpaper!");
};

} // namespace

TEST_F(GalleryWallpaperTest, TheWallpaperIsUploadedThenPutInPlaceAndTheUserTold)
{
    TGalleryForm *window = OpenWithFirstRead();
    ASSERT_NE(window, nullptr);
    QAction *item = window->Action("WallpaperItem");
    window->UpdateActionTexts();
    ASSERT_TRUE(item->isEnabled());

    item->trigger();

    EXPECT_EQ(boxes, QStringList{success});
    const QByteArray local = ReadFile(Zandrel::ProgramPath(S("Data/backgroundimage.mbm")));
    EXPECT_FALSE(local.isEmpty());
    EXPECT_EQ(PhoneContent(PhoneWallpaper), local);
    EXPECT_FALSE(PhoneHas(PhoneWallpaperUpload));
    // No folder yet: it is made; the new file goes up under a name the
    // phone does not hold and takes its own name only then. Its drive's
    // volume is read before the working name is kept for a cut (1/77).
    EXPECT_EQ(FileRequests(), (QStringList{S("1/97"), S("1/71"), S("1/85"), S("1/77"), S("1/67"), S("1/69"),
                                           S("1/61"), S("1/75"), S("1/163")}));
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryWallpaperTest, TheOperatorLogoKeepsItsOwnName)
{
    TGalleryForm *window = OpenWithFirstRead();
    ASSERT_NE(window, nullptr);

    window->WallpaperCommands().OperatorLogoItemClick();

    EXPECT_EQ(boxes, QStringList{S("operatorlogo.mbm was set successfully as a operator logo! Note, you should "
                                   "restart your phone to see new wallpaper.")});
    TMbmImage image;
    image.IsAifLayout = false;
    image.LoadFromBytes(PhoneContent(S("C:\\system\\Data\\operatorlogo.mbm")));
    ASSERT_EQ(image.GetFrameCount(), 2);
    EXPECT_EQ(image.Frames[0].Image.size(), QSize(8, 6));
}

TEST_F(GalleryWallpaperTest, AnExistingFolderIsNotMadeAgain)
{
    TGalleryForm *window = OpenWithFirstRead([](PhoneDescription &phone) { WithDataFolder(phone, "old"); });
    ASSERT_NE(window, nullptr);

    window->WallpaperCommands().WallpaperItemClick();

    EXPECT_EQ(boxes, QStringList{success});
    EXPECT_FALSE(FileRequests().contains(S("1/71")));
    EXPECT_NE(PhoneContent(PhoneWallpaper), QByteArray("old"));
}

TEST_F(GalleryWallpaperTest, AFolderThatAlreadyExistsWhenMadeLetsTheWriteGoOn)
{
    TGalleryForm *window = OpenWithFirstRead([](PhoneDescription &phone) { WithDataFolder(phone, "old"); });
    ASSERT_NE(window, nullptr);
    // The phone does not find the folder at first, then says it is there.
    sim->RefuseRequest(AgentRequest::FolderExists, BE16ToBytes(12));
    sim->RefuseRequest(AgentRequest::CreateFolder, BE16ToBytes(11));

    window->WallpaperCommands().WallpaperItemClick();

    EXPECT_EQ(boxes, QStringList{success});
    EXPECT_TRUE(FileRequests().contains(S("1/71")));
}

TEST_F(GalleryWallpaperTest, ARefusedUploadKeepsTheOldWallpaper)
{
    TGalleryForm *window = OpenWithFirstRead([](PhoneDescription &phone) { WithDataFolder(phone, "old"); });
    ASSERT_NE(window, nullptr);
    sim->RefuseRequest(AgentRequest::CreateFileForWrite, BE16ToBytes(14));

    window->WallpaperCommands().WallpaperItemClick();

    // The user reads what failed and that the old wallpaper stays.
    EXPECT_EQ(boxes, QStringList{S("Cannot write \"backgroundimage.mbm\": The file locked or already in use.\n"
                                   "Files already on the phone under these names were kept as they were.")});
    EXPECT_EQ(PhoneContent(PhoneWallpaper), QByteArray("old"));
    EXPECT_FALSE(PhoneHas(PhoneWallpaperUpload));
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryWallpaperTest, TheOldWallpaperGoesOnlyOnceTheNewOneHasItsName)
{
    TGalleryForm *window = OpenWithFirstRead([](PhoneDescription &phone) {
        phone.uploadsInPlace = true;
        WithDataFolder(phone, "old");
    });
    ASSERT_NE(window, nullptr);
    const QString aside = TFileManager::SetAsideName(PhoneWallpaper);

    // The phone will not give the new file the name (the old one in use).
    sim->RefuseRequest(AgentRequest::RenameFile, BE16ToBytes(quint16(-14)), 2);
    window->WallpaperCommands().WallpaperItemClick();
    EXPECT_EQ(boxes, QStringList{S("Cannot write \"backgroundimage.mbm\": The file locked or already in use.\n"
                                   "Files already on the phone under these names were kept as they were.")});
    EXPECT_EQ(PhoneContent(PhoneWallpaper), QByteArray("old"));
    EXPECT_FALSE(PhoneHas(PhoneWallpaperUpload));
    EXPECT_FALSE(PhoneHas(aside));

    // The cable goes as the new file is to take the name: both stay, listed
    // for the next connection, which puts the old one back. The program
    // cannot know the phone did not rename it.
    boxes.clear();
    sim->HangUpAt(AgentRequest::RenameFile, 2);
    window->WallpaperCommands().WallpaperItemClick();
    EXPECT_EQ(boxes, QStringList{S("Connection lost.\n\"backgroundimage.mbm\" may have been replaced: the phone's "
                                   "answer was lost as the new file took its name. At the next connection the old "
                                   "file goes if the new one has its name, else it takes its name again, and you are "
                                   "told which.")});
    EXPECT_EQ(PhoneContent(aside), QByteArray("old"));
    EXPECT_EQ(form->BusyCount(), 0);
    StartSim();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([&] { return Connected(TransferSimIMEI); }, kArrivalMs));
    ASSERT_TRUE(sim->WaitForIdle(3000));
    EXPECT_EQ(PhoneContent(PhoneWallpaper), QByteArray("old"));
    EXPECT_FALSE(PhoneHas(PhoneWallpaperUpload));
    EXPECT_FALSE(PhoneHas(aside));
}

// The phone refuses the new file and then, once, the old one's name back:
// the link is up, so the old wallpaper is given its name again at once
// rather than leaving the phone without it for the rest of the session.
TEST_F(GalleryWallpaperTest, AnOldWallpaperWhoseNameBackIsRefusedOnceIsPutBackAtOnce)
{
    TGalleryForm *window = OpenWithFirstRead([](PhoneDescription &phone) {
        phone.uploadsInPlace = true;
        WithDataFolder(phone, "old");
    });
    ASSERT_NE(window, nullptr);
    // The renames of a replace: the old file aside (1), the new one to the
    // name (2), the old one back (3 on). The phone refuses the second and
    // the first name back.
    sim->RefuseRequest(AgentRequest::RenameFile, BE16ToBytes(quint16(-14)), 2, 2);

    window->WallpaperCommands().WallpaperItemClick();

    EXPECT_EQ(boxes, QStringList{S("Cannot write \"backgroundimage.mbm\": The file locked or already in use.\n"
                                   "Files already on the phone under these names were kept as they were.")});
    EXPECT_EQ(PhoneContent(PhoneWallpaper), QByteArray("old"));
    EXPECT_FALSE(PhoneHas(TFileManager::SetAsideName(PhoneWallpaper)));
    EXPECT_FALSE(PhoneHas(PhoneWallpaperUpload));
    EXPECT_EQ(form->BusyCount(), 0);
}

// The phone keeps refusing the old wallpaper its name back: the user is told
// why the new one did not take it, and where the old one waits.
TEST_F(GalleryWallpaperTest, AnOldWallpaperWhoseNameBackIsAlwaysRefusedIsToldWithTheReason)
{
    TGalleryForm *window = OpenWithFirstRead([](PhoneDescription &phone) {
        phone.uploadsInPlace = true;
        WithDataFolder(phone, "old");
    });
    ASSERT_NE(window, nullptr);
    sim->RefuseRequest(AgentRequest::RenameFile, BE16ToBytes(quint16(-14)), 2, 0);

    window->WallpaperCommands().WallpaperItemClick();

    EXPECT_EQ(boxes, QStringList{S("Cannot write \"backgroundimage.mbm\": The file locked or already in use.\n"
                                   "\"backgroundimage.mbm\" could not be replaced to the end. The phone keeps its old "
                                   "file whole; at the next connection it goes if the new file took its name, else it "
                                   "takes its name again.")});
    EXPECT_EQ(PhoneContent(TFileManager::SetAsideName(PhoneWallpaper)), QByteArray("old"));
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryWallpaperTest, ANewWallpaperWhoseLastAnswerIsLostIsToldAsInPlace)
{
    TGalleryForm *window = OpenWithFirstRead([](PhoneDescription &phone) {
        phone.uploadsInPlace = true;
        WithDataFolder(phone, "old");
    });
    ASSERT_NE(window, nullptr);
    // The old wallpaper's delete is carried out; its answer goes with the
    // cable.
    sim->DropReplyAt(AgentRequest::DeleteFile);

    window->WallpaperCommands().WallpaperItemClick();

    EXPECT_EQ(boxes, QStringList{S("Connection lost.\n"
                                   "\"backgroundimage.mbm\" was replaced; the phone's last answer was lost.")});
    const QByteArray local = ReadFile(Zandrel::ProgramPath(S("Data/backgroundimage.mbm")));
    EXPECT_EQ(PhoneContent(PhoneWallpaper), local);
    EXPECT_FALSE(PhoneHas(PhoneWallpaperUpload));
    EXPECT_FALSE(PhoneHas(TFileManager::SetAsideName(PhoneWallpaper)));
}

TEST_F(GalleryWallpaperTest, ABusyPhoneIsLeftAloneWithAWarning)
{
    TGalleryForm *window = OpenWithFirstRead();
    ASSERT_NE(window, nullptr);
    TBasicReader *link = window->Files()->System()->Transport();
    {
        const TBusyGuard busy(link);
        window->WallpaperCommands().WallpaperItemClick();
    }
    EXPECT_EQ(boxes, QStringList{S("Phone is busy. Try again after a time.")});
    EXPECT_TRUE(FileRequests().isEmpty()) << FileRequests().join(S(" ")).toStdString();
}

TEST_F(GalleryWallpaperTest, AnEmptyFileChangesNothingOnThePhone)
{
    TGalleryForm *window = OpenWithFirstRead([](PhoneDescription &phone) { WithDataFolder(phone, "old"); });
    ASSERT_NE(window, nullptr);
    QTemporaryDir dir;
    const QString empty = dir.filePath(S("backgroundimage.mbm"));
    WriteFile(empty, {});

    EXPECT_FALSE(window->WallpaperCommands().WriteWallpaperFile(empty));

    EXPECT_TRUE(FileRequests().isEmpty()) << FileRequests().join(S(" ")).toStdString();
    EXPECT_EQ(PhoneContent(PhoneWallpaper), QByteArray("old"));
}

// The cable goes with the last answer of a wallpaper write, and the phone is
// plugged in again as soon as it is gone, so that its reconnection meets the
// write's end at a different moment each round (the rest the phone is given
// after a write, the report, the window's refresh). Each round must come
// back connected and ready for the next write.
TEST_F(GalleryWallpaperTest, TheReconnectionAfterAWallpaperWriteWhoseLastAnswerIsLostAlwaysEnds)
{
    TGalleryForm *window = OpenWithFirstRead([](PhoneDescription &phone) {
        phone.uploadsInPlace = true;
        WithDataFolder(phone, "old");
    });
    ASSERT_NE(window, nullptr);
    const QPointer<TGalleryForm> alive(window);
    QTimer plugIn;
    plugIn.setInterval(1);
    QObject::connect(&plugIn, &QTimer::timeout, [this] {
        if (sim->HungUp() && !sim->IsRunning())
            sim->Start(kCom);
    });
    // A user reads the box while the phone comes back.
    services.MessageBox = [this](QWidget *, int, const QString &text, int) {
        boxes << text;
        WaitFor([&] { return Connected(TransferSimIMEI); }, kArrivalMs);
        return boxAnswer;
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        boxes.clear();
        // The old wallpaper set aside is deleted once the new one has its
        // name: that answer goes with the cable.
        sim->DropReplyAt(AgentRequest::DeleteFile);
        plugIn.start();
        window->WallpaperCommands().WallpaperItemClick();
        ASSERT_TRUE(WaitFor([&] { return Connected(TransferSimIMEI) && !form->PhoneHandlerRunning; }, kArrivalMs));
        plugIn.stop();
        ASSERT_TRUE(alive);
        EXPECT_EQ(boxes, QStringList{S("Connection lost.\n"
                                       "\"backgroundimage.mbm\" was replaced; the phone's last answer was lost.")});
        EXPECT_EQ(form->BusyCount(), 0);
        ASSERT_TRUE(sim->WaitForIdle(30000));
        EXPECT_FALSE(PhoneHas(PhoneWallpaperUpload));
        EXPECT_FALSE(PhoneHas(TFileManager::SetAsideName(PhoneWallpaper)));
    }
}

// The phone gives the new file the name, and the answer goes with the
// cable: the phone holds the new wallpaper or logo, which is never told as
// not written.
TEST_F(GalleryWallpaperTest, ANewWallpaperOrLogoWhoseNamingAnswerIsLostIsToldAsMaybeReplaced)
{
    const struct
    {
        bool Logo;
        const char *Name;
    } writes[] = {{false, "backgroundimage.mbm"}, {true, "operatorlogo.mbm"}};
    TGalleryForm *window = OpenWithFirstRead([](PhoneDescription &phone) {
        phone.uploadsInPlace = true;
        WithDataFolder(phone, "old");
        PhoneFile logo;
        logo.path = S("C:\\system\\Data\\operatorlogo.mbm");
        logo.data = "old logo";
        phone.files << logo;
    });
    ASSERT_NE(window, nullptr);
    for (const auto &write : writes) {
        SCOPED_TRACE(write.Name);
        const QString phonePath = S("C:\\system\\Data\\") + S(write.Name);
        sim->DropReplyAt(AgentRequest::RenameFile, 2);
        boxes.clear();

        if (write.Logo)
            window->WallpaperCommands().OperatorLogoItemClick();
        else
            window->WallpaperCommands().WallpaperItemClick();

        EXPECT_EQ(boxes, QStringList{S("Connection lost.\n\"%1\" may have been replaced: the phone's answer was lost "
                                       "as the new file took its name. At the next connection the old file goes if "
                                       "the new one has its name, else it takes its name again, and you are told "
                                       "which.")
                                         .arg(S(write.Name))});
        EXPECT_EQ(PhoneContent(phonePath), ReadFile(Zandrel::ProgramPath(S("Data/") + S(write.Name))));
        EXPECT_EQ(form->BusyCount(), 0);
        boxes.clear();
        StartSim();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitFor([&] { return Connected(TransferSimIMEI); }, kArrivalMs));
        ASSERT_TRUE(sim->WaitForIdle(3000));
        EXPECT_FALSE(PhoneHas(TFileManager::SetAsideName(phonePath)));
        EXPECT_EQ(PhoneContent(phonePath), ReadFile(Zandrel::ProgramPath(S("Data/") + S(write.Name))));
        // The settle says what it found.
        EXPECT_TRUE(WaitFor([&] { return !boxes.isEmpty(); }, 5000));
        EXPECT_EQ(boxes, QStringList{S("Writes to the phone cut off earlier left files behind:\n\"%1\" was replaced: "
                                       "the new file had taken its name, and the old file set aside as \"%2\" was "
                                       "deleted.")
                                         .arg(phonePath, TFileManager::SetAsideName(phonePath))});
    }
}
