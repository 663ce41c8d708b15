// Writing local files from the gallery window, end to end against the
// simulated agent: the low phone-memory question, cancel, a busy link, a
// refused file and the standard folder.

#include "GalleryTransferRig.h"

#include "link/core/Converters.h"
#include "phonesim/SimBytes.h"
#include "services/files/n7650files.h"
#include "support/TestFiles.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/ReplaceForm.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

// Runs the gallery window's write methods against the simulated phone and checks what they return,
// what the phone holds afterwards, which rows the window shows and which messages the user reads.
// A test connects, opens a folder or selects a node, makes local files, may arm the simulator to
// refuse, hang up or lose a reply, and then calls the write. The order matters: the phone is
// described before the connection, and failures are armed only once the window is open. Two shared
// helpers carry the replace tests, one for writes that must leave the old file alone, one for cuts
// that the next connection has to settle.
class GalleryWritesTest : public GalleryTransferRig
{
protected:
    // `count` small pictures (or other files) on the computer.
    QStringList LocalFiles(int count, const char *pattern = "new%1.png")
    {
        QStringList names;
        for (int i = 1; i <= count; ++i) {
            // Numbers start at 1, so a count of 3 with the default pattern gives new1.png,
            // new2.png and new3.png. The pattern needs a %1, or every round writes the same file.
            const QString name = local.filePath(QString::fromUtf8(pattern).arg(i));
            WriteFile(name, SmallPng(i * 30));
            names << name;
        }
        return names;
    }

    // The whole path is looked up, so a file under a temporary or set-aside name does not count.
    bool OnPhone(const QString &path) const { return sim->Phone().File(path) != nullptr; }

    // The row showing `name`, or -1 when none does. Rows without a file are passed over, and the
    // names compare with case.
    int RowOf(const TGalleryForm &window, const QString &name) const
    {
        for (int row = 0; row < window.FilesRows->RowCount(); ++row)
            if (const TMobileFile *file = window.FilesRows->FileAt(row); file && file->GetName() == name)
                return row;
        return -1;
    }

    // Drive C with `kb` KB free.
    static std::function<void(PhoneDescription &)> FreeOnC(quint64 kb)
    {
        // `kb` is captured by value because the function runs later, inside Connect. 150 becomes
        // 153600 bytes.
        return [kb](PhoneDescription &phone) { phone.Drive(QLatin1Char('C'))->freeSpace = kb * 1024; };
    }

    // Writes a picture of several blocks over "p01.png" after the user
    // agreed, `arm` making the write fail: the phone's file stays as it
    // was, its row stays, and the user reads `box`.
    void WriteOverAPhoneFileFailing(const std::function<void(PhoneSim &)> &arm, const QString &box)
    {
        // The agent writes into the file it creates, as the phone does.
        Connect([](PhoneDescription &phone) { phone.uploadsInPlace = true; });
        // A failed ASSERT inside Connect leaves only Connect, so the helper has to look for it and
        // stop by itself.
        ASSERT_FALSE(HasFatalFailure());
        TGalleryForm *window = OpenTen();
        ASSERT_NE(window, nullptr);
        const QString phonePath = S("C:\\Nokia\\Images\\Ten\\p01.png");
        // Kept as a value before the write, to compare with what the phone holds after the
        // failure.
        const QByteArray old = sim->Phone().File(phonePath)->Content();
        // The local file bears the name of one already in the open folder, which is what makes
        // this write a replace.
        const QString name = local.filePath(S("p01.png"));
        // Several blocks, whatever the model's block size.
        WriteFile(name, QByteArray(20000, 'n'));
        const QStringList names{name};
        // Agrees at once, so the write goes on to the step that `arm` breaks.
        window->AskReplaceHook = [](const QString &, const QString &, bool) { return int(raYes); };
        // Armed only now, so that connecting and opening the folder cannot run into the failure.
        arm(*sim);

        // The result counts files written, and the only one failed.
        EXPECT_EQ(window->WriteImages(1, &names), 0);

        const PhoneDescription after = sim->Phone();
        ASSERT_NE(after.File(phonePath), nullptr);
        // Compared inside EXPECT_TRUE so that a failure prints the short message instead of the
        // bytes of both files.
        EXPECT_TRUE(after.File(phonePath)->Content() == old) << "the phone's file changed";
        EXPECT_EQ(boxes, QStringList{box});
        // The row still shows the phone's file.
        const int row = RowOf(*window, S("p01.png"));
        // Has to stop the helper: a row of -1 must not reach FileAt below.
        ASSERT_GE(row, 0);
        EXPECT_NE(window->FilesRows->FileAt(row), nullptr);
        EXPECT_EQ(window->FilesRows->RowCount(), 10);
        // The old content must be back under its own name, not left under the set-aside one.
        EXPECT_EQ(after.File(TFileManager::SetAsideName(phonePath)), nullptr);
        // Failure paths have to give back the busy state and hide the wait form as success does,
        // or the window would stay blocked.
        EXPECT_EQ(form->BusyCount(), 0);
        EXPECT_FALSE(WaitForm2 && WaitForm2->isVisible());
    }

    // Writes a picture as "C:\Nokia\Images\Ten\<name>" (replacing a file
    // of that name), `arm` cutting the cable on the way: the user reads
    // `box`, and once the next connection settled what the cut left, the
    // phone holds the new file (`newFileStays`) or the old one, nothing
    // beside it, and the user reads `found` when that settle has news.
    void WriteCutAsTheNameIsTaken(const char *fileName, const std::function<void(PhoneSim &)> &arm, int written,
                                  const QString &box, bool newFileStays = true, const QString &found = {})
    {
        Connect([](PhoneDescription &phone) { phone.uploadsInPlace = true; });
        ASSERT_FALSE(HasFatalFailure());
        TGalleryForm *window = OpenTen();
        ASSERT_NE(window, nullptr);
        const QString phonePath = S("C:\\Nokia\\Images\\Ten\\") + QString::fromLatin1(fileName);
        const PhoneFile *before = sim->Phone().File(phonePath);
        // A name new to the phone has no old content. The empty array is then never compared, as
        // long as the caller leaves `newFileStays` true.
        const QByteArray old = before ? before->Content() : QByteArray();
        const QString name = local.filePath(QString::fromLatin1(fileName));
        const QByteArray bytes(20000, 'n');
        WriteFile(name, bytes);
        const QStringList names{name};
        window->AskReplaceHook = [](const QString &, const QString &, bool) { return int(raYes); };
        arm(*sim);

        // `written` is what the program can vouch for at the cut, which may be less than what the
        // phone did: a rename carried out without an answer still counts 0.
        EXPECT_EQ(window->WriteImages(1, &names), written);

        EXPECT_EQ(boxes, QStringList{box});
        // Emptied so that the check at the end sees only what the settle after the new connection
        // tells.
        boxes.clear();
        // The cut ended the first connection. Starting the simulator again gives the program the
        // connection on which it settles the leftovers.
        StartSim();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitFor([&] { return Connected(TransferSimIMEI); }, kArrivalMs));
        // The settle sends requests of its own after the connection is up. Reading the phone
        // before they end could catch it between two renames.
        ASSERT_TRUE(sim->WaitForIdle(3000));
        const PhoneDescription settled = sim->Phone();
        ASSERT_NE(settled.File(phonePath), nullptr);
        EXPECT_TRUE(settled.File(phonePath)->Content() == (newFileStays ? bytes : old));
        // Neither helper name may survive: the set-aside old file and the uploaded file waiting
        // for its name are both renamed or deleted by the settle.
        EXPECT_EQ(settled.File(TFileManager::SetAsideName(phonePath)), nullptr);
        EXPECT_EQ(settled.File(TFileManager::UploadTempName(phonePath)), nullptr);
        // With `found` left empty no message is expected or checked; the phone's files have been
        // checked either way.
        if (!found.isEmpty()) {
            // The window open on the phone tells what the settle found.
            EXPECT_TRUE(WaitFor([&] { return !boxes.isEmpty(); }, 5000));
            EXPECT_EQ(boxes, QStringList{S("Writes to the phone cut off earlier left files behind:\n") + found});
        }
    }

    QTemporaryDir local;
    // Shared by two tests with opposite outcomes on the phone, since at the moment of the cut the
    // program sees the same thing in both.
    const QString maybeReplaced = S("Connection lost.\n\"p01.png\" may have been replaced: the phone's answer was "
                                    "lost as the new file took its name. At the next connection the old file goes "
                                    "if the new one has its name, else it takes its name again, and you are told "
                                    "which.");
    // The question is whether to cancel, so Yes ends the write and No goes on.
    const QString lowMemory = S("Not enough phone memory space. Do you want to cancel writing process?");
};

} // namespace

TEST_F(GalleryWritesTest, LowPhoneMemoryAsksBeforeEachImageAndYesEndsTheWrite)
{
    Connect(FreeOnC(150));
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const QStringList names = LocalFiles(3);

    // No means do not cancel. The question comes again for each image, hence three equal boxes for
    // three files.
    boxAnswer = QMessageBox::No;
    EXPECT_EQ(window->WriteImages(1, &names), 3);
    EXPECT_EQ(boxes, QStringList(3, lowMemory));
    for (const char *name : {"new1.png", "new2.png", "new3.png"}) {
        EXPECT_TRUE(OnPhone(S("C:\\Nokia\\Images\\Ten\\") + S(name))) << name;
        EXPECT_GE(RowOf(*window, S(name)), 0) << name;
    }
    // The ten files of the folder and the three new ones.
    EXPECT_EQ(window->FilesRows->RowCount(), 13);

    boxes.clear();
    boxAnswer = QMessageBox::Yes;
    const QStringList more = LocalFiles(2, "more%1.png");
    // Yes at the first question ends the write before more1.png is sent, so the second file is
    // never asked about and one box is all there is.
    EXPECT_EQ(window->WriteImages(1, &more), 0);
    EXPECT_EQ(boxes, QStringList{lowMemory});
    EXPECT_FALSE(OnPhone(S("C:\\Nokia\\Images\\Ten\\more1.png")));
    // Stopping at the question must leave neither the window nor the phone marked busy.
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_FALSE(phone->IsBusy());
}

TEST_F(GalleryWritesTest, TheMemoryCardIsNotAskedAbout)
{
    // Drive C is as low as in the test before, so the missing question comes from the target, 3
    // instead of 1, and not from free space.
    Connect(FreeOnC(150));
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(phone->Nodes().ImagesNode);
    ASSERT_NE(window, nullptr);
    const QStringList names = LocalFiles(2);
    // No current folder: the files go to the kind's standard folder there.
    EXPECT_EQ(window->WriteImages(3, &names), 2);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    const QString folder = files->GetStandardFolder(pmkImages, 3);
    // With an empty folder the checks below would look for a bare file name, so the test stops
    // here. The folder has to end in a separator, as the name is simply appended.
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(OnPhone(folder + S("new1.png"))) << folder.toStdString();
    EXPECT_TRUE(OnPhone(folder + S("new2.png")));
}

TEST_F(GalleryWritesTest, WithoutAFolderMelodiesGoToTheStandardFolderOfThePhoneMemory)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(phone->Nodes().SoundsNode);
    ASSERT_NE(window, nullptr);
    // The dialog's choice is filled in beforehand; WriteMediaFiles takes its files from there and
    // not from an argument.
    window->OpenMelodyDialog.Files = LocalFiles(1, "tune%1.mid");
    EXPECT_EQ(window->WriteMediaFiles(1, pmkSounds), 1);
    const QString folder = files->GetStandardFolder(pmkSounds, 1);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(OnPhone(folder + S("tune1.mid"))) << folder.toStdString();
}

TEST_F(GalleryWritesTest, CancelKeepsTheWrittenFilesAndReturnsNothing)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const QStringList names = LocalFiles(5);
    // The overall text changes as each file's turn comes, which gives a fixed point to cancel at:
    // the third of five, with two files done.
    FollowOverallText([](const QString &text) {
        if (text == QStringLiteral("Writing images (3 of 5)"))
            WaitForm2->SetCancelled(true);
    });

    // A cancelled write returns 0 although two files reached the phone, unlike a hang-up, which
    // returns the files written.
    EXPECT_EQ(window->WriteImages(1, &names), 0);

    for (const char *name : {"new1.png", "new2.png"}) {
        EXPECT_TRUE(OnPhone(S("C:\\Nokia\\Images\\Ten\\") + S(name))) << name;
        EXPECT_GE(RowOf(*window, S(name)), 0) << name;
    }
    // new3.png is left out on purpose: the cancel comes during its turn, and the test does not fix
    // whether it still arrives.
    for (const char *name : {"new4.png", "new5.png"})
        EXPECT_FALSE(OnPhone(S("C:\\Nokia\\Images\\Ten\\") + S(name))) << name;
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_FALSE(phone->IsBusy());
}

TEST_F(GalleryWritesTest, ABusyLinkRefusesAMelodyWriteAndSendsNothing)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(phone->Nodes().SoundsNode);
    ASSERT_NE(window, nullptr);
    // A file is chosen, so the 0 below comes from the busy link and not from an empty choice.
    window->OpenMelodyDialog.Files = LocalFiles(1, "tune%1.mid");
    const qsizetype before = sim->RequestCount();
    {
        // Holds the transport busy for this block only; the guard gives it back at the closing
        // brace.
        TBusyGuard busy(files->System()->Transport());
        EXPECT_EQ(window->WriteMediaFiles(1, pmkSounds), 0);
    }
    EXPECT_EQ(boxes, QStringList{S("Phone is busy. Try again after a time.")});
    // Not one request may go out, not even a harmless query, while another task holds the link.
    EXPECT_EQ(sim->RequestCount(), before);
}

TEST_F(GalleryWritesTest, ARefusedImageIsSkippedAndTheRestCounted)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const QStringList names = LocalFiles(3);
    // Only the second create request is refused, so new1.png and new3.png pass and the result is
    // 2. The code -14 travels as the 16-bit value 0xFFF2 and is told as a locked file.
    sim->RefuseRequest(AgentRequest::CreateFileForWrite, BE16ToBytes(quint16(-14)), 2);

    EXPECT_EQ(window->WriteImages(1, &names), 2);

    EXPECT_TRUE(OnPhone(S("C:\\Nokia\\Images\\Ten\\new1.png")));
    EXPECT_FALSE(OnPhone(S("C:\\Nokia\\Images\\Ten\\new2.png")));
    EXPECT_TRUE(OnPhone(S("C:\\Nokia\\Images\\Ten\\new3.png")));
    EXPECT_EQ(RowOf(*window, S("new2.png")), -1);
    // Ten rows and the two files that got through; the refused one adds none.
    EXPECT_EQ(window->FilesRows->RowCount(), 12);
    EXPECT_EQ(boxes, QStringList{S("Cannot write \"new2.png\": The file locked or already in use.\n"
                                   "Files already on the phone under these names were kept as they were.")});
}

TEST_F(GalleryWritesTest, ANameThePhoneCannotTakeIsToldAndNothingSent)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const QStringList names = LocalFiles(1, "a:b%1.png");
    // Drops the requests of connecting and opening the folder, so that the loop below looks at
    // this write alone.
    sim->ClearRequests();

    EXPECT_EQ(window->WriteImages(1, &names), 0);

    EXPECT_EQ(boxes, QStringList{S("Cannot write \"a:b1.png\": A filename cannot contain any of the following "
                                   "characters: \\ / : * ? \" < > |\n"
                                   "Files already on the phone under these names were kept as they were.")});
    // Other requests may pass; what must not happen is that a file is created under a name the
    // phone cannot hold.
    for (const SimFrame &request : sim->Requests())
        EXPECT_NE(request.Request(), AgentRequest::CreateFileForWrite);
    EXPECT_EQ(window->FilesRows->RowCount(), 10);
}

TEST_F(GalleryWritesTest, AFileOfAPhoneNameIsWrittenOverItOnlyWhenTheUserAgrees)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const QString phonePath = S("C:\\Nokia\\Images\\Ten\\p01.png");
    const QByteArray old = sim->Phone().File(phonePath)->Content();
    const QString name = local.filePath(S("p01.png"));
    WriteFile(name, SmallPng(200));
    const QStringList names{name};
    QStringList asked;
    // Captured by reference, so one hook serves both rounds: first No, then Yes.
    int answer = raNo;
    window->AskReplaceHook = [&](const QString &existing, const QString &written, bool single) {
        // The phone's paths compare without case.
        asked << existing.toUpper() + S(" <- ") + written + (single ? S(" alone") : QString());
        return answer;
    };

    sim->ClearRequests();
    // With No, nothing is written and the count is 0. The refusal is the user's own, so no message
    // box follows.
    EXPECT_EQ(window->WriteImages(1, &names), 0);
    EXPECT_EQ(asked, QStringList{phonePath.toUpper() + S(" <- ") + name + S(" alone")});
    EXPECT_EQ(sim->Phone().File(phonePath)->Content(), old);
    for (const SimFrame &request : sim->Requests())
        EXPECT_NE(request.Request(), AgentRequest::CreateFileForWrite);

    answer = raYes;
    EXPECT_EQ(window->WriteImages(1, &names), 1);
    EXPECT_EQ(sim->Phone().File(phonePath)->Content(), SmallPng(200));
    // The replaced file keeps a single row: the count stays 10 instead of growing to 11.
    EXPECT_EQ(window->FilesRows->RowCount(), 10);
    EXPECT_GE(RowOf(*window, S("p01.png")), 0);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

TEST_F(GalleryWritesTest, ADiskFullWhileWritingOverAPhoneFileKeepsItAndTellsTheUser)
{
    // The third block is refused, so part of the new file is already on the phone. The old one
    // survives because the upload goes to a temporary name first. The code -26, sent as 0xFFE6, is
    // told as a full drive.
    WriteOverAPhoneFileFailing(
        [](PhoneSim &sim) { sim.RefuseRequest(AgentRequest::WriteFileBlock, BE16ToBytes(quint16(-26)), 3); },
        S("Cannot write \"p01.png\": There is not enough space on drive \"C:\".\n"
          "Files already on the phone under these names were kept as they were."));
}

TEST_F(GalleryWritesTest, ALinkCutWhileWritingOverAPhoneFileKeepsItAndTellsTheUser)
{
    // The same block as in the disk-full test, but the link dies instead of answering. The old
    // file must be intact without any clean-up, as no request can follow.
    WriteOverAPhoneFileFailing([](PhoneSim &sim) { sim.HangUpAt(AgentRequest::WriteFileBlock, 3); },
                               S("Connection lost. The files not written stay on the computer only.\n"
                                 "Files already on the phone under these names were kept as they were."));
}

// The first rename sets the old file aside, the second names the new one.
TEST_F(GalleryWritesTest, TheOldFileRefusingToBeSetAsideKeepsItAndTellsTheUser)
{
    // Nothing has moved when the first rename is refused, so the old file still has its name.
    WriteOverAPhoneFileFailing(
        [](PhoneSim &sim) { sim.RefuseRequest(AgentRequest::RenameFile, BE16ToBytes(quint16(-14)), 1); },
        S("Cannot write \"p01.png\": The file locked or already in use.\n"
          "Files already on the phone under these names were kept as they were."));
}

TEST_F(GalleryWritesTest, TheNewFileRefusingTheNameKeepsTheOldOneAndTellsTheUser)
{
    // By the second rename the old file is already set aside, so keeping it means giving its name
    // back. The helper checks both the content and that the set-aside name is gone.
    WriteOverAPhoneFileFailing(
        [](PhoneSim &sim) { sim.RefuseRequest(AgentRequest::RenameFile, BE16ToBytes(quint16(-14)), 2); },
        S("Cannot write \"p01.png\": The file locked or already in use.\n"
          "Files already on the phone under these names were kept as they were."));
    // The link still works after a refusal, so the uploaded file can be removed at once instead of
    // at the next connection.
    EXPECT_EQ(sim->Phone().File(TFileManager::UploadTempName(S("C:\\Nokia\\Images\\Ten\\p01.png"))), nullptr);
}

// The old file is aside and the new one is to take its name as the cable
// goes: the program cannot know whether the phone renamed it, so it says
// the file may have been replaced, and the next connection says which.
TEST_F(GalleryWritesTest, ACutBeforeTheNewFileTookTheNameIsToldAsMaybeReplacedAndTheOldFileComesBack)
{
    // HangUpAt cuts before the phone carries out the second rename. At the next connection the
    // name is free and the old file takes it back, so `newFileStays` is false.
    WriteCutAsTheNameIsTaken(
        "p01.png", [](PhoneSim &sim) { sim.HangUpAt(AgentRequest::RenameFile, 2); }, 0, maybeReplaced, false,
        S("\"C:\\Nokia\\Images\\Ten\\p01.png\" was not replaced: the new file had not taken its name, and the "
          "old file has it again."));
}

TEST_F(GalleryWritesTest, ACutAsTheNewFileTookTheNameIsToldAsMaybeReplacedAndTheNewFileStays)
{
    // DropReplyAt loses only the answer: the phone did rename. The message at the cut is the same
    // as in the test before, but the settle finds the new file in place and deletes the old one.
    WriteCutAsTheNameIsTaken(
        "p01.png", [](PhoneSim &sim) { sim.DropReplyAt(AgentRequest::RenameFile, 2); }, 0, maybeReplaced, true,
        S("\"C:\\Nokia\\Images\\Ten\\p01.png\" was replaced: the new file had taken its name, and the old "
          "file set aside as \"C:\\Nokia\\Images\\Ten\\p01.png.old\" was deleted."));
}

// The new file has the name; the set-aside old one's delete is cut.
TEST_F(GalleryWritesTest, AReplaceWhoseLastAnswerIsLostIsToldAsWritten)
{
    // Both renames were answered, so the file counts as written and the result is 1. Only the
    // delete of the old file is in doubt, and the user is not told to wait for the next
    // connection.
    WriteCutAsTheNameIsTaken("p01.png", [](PhoneSim &sim) { sim.DropReplyAt(AgentRequest::DeleteFile); }, 1,
                             S("Connection lost.\n\"p01.png\" was replaced; the phone's last answer was lost."));
}

// A new name: its rename went through as the cable went.
TEST_F(GalleryWritesTest, ANewFileWhoseRenameAnswerIsLostIsNotToldAsKept)
{
    // With no old file to set aside, the first rename is already the one that names the new file.
    // Its answer is lost, so the result is 0 although the file is there afterwards.
    WriteCutAsTheNameIsTaken("fresh.png", [](PhoneSim &sim) { sim.DropReplyAt(AgentRequest::RenameFile); }, 0,
                             S("Connection lost.\n\"fresh.png\" may not have taken its name: the phone's last "
                               "answer was lost. Read the folder again once the phone is connected."));
}

TEST_F(GalleryWritesTest, TheStandardFolderIsNamedAndWrittenAsThePhoneSpellsIt)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    // No folder chosen: the images go to the family's "c:\Nokia\Images\".
    TGalleryForm *window = Select(phone->Nodes().ImagesNode);
    ASSERT_NE(window, nullptr);
    // A picture of this name is already in the phone's folder, which is why the hook gets called
    // and can record the path.
    const QString name = local.filePath(S("beach.png"));
    WriteFile(name, SmallPng(90));
    const QStringList names{name};
    QStringList asked;
    window->AskReplaceHook = [&](const QString &existing, const QString &, bool) {
        asked << existing;
        return int(raYes);
    };
    sim->ClearRequests();

    EXPECT_EQ(window->WriteImages(1, &names), 1);

    // Compared with case: the path must carry the phone's capital C and not the family's small
    // one.
    EXPECT_EQ(asked, QStringList{S("C:\\Nokia\\Images\\beach.png")});
    QStringList written;
    // The payload of a create request is read as the file's path, from its first byte to its end.
    for (const SimFrame &request : sim->Requests())
        if (request.Request() == AgentRequest::CreateFileForWrite)
            written << SimBytes::GetUCS2(request.payload, 0, request.payload.size());
    // Without a create request the loop below would pass without checking anything.
    ASSERT_FALSE(written.isEmpty());
    // Only the folder is compared, as the upload is created under a temporary name and renamed
    // later.
    for (const QString &path : std::as_const(written))
        EXPECT_TRUE(path.startsWith(S("C:\\Nokia\\Images\\"))) << path.toStdString();
}

TEST_F(GalleryWritesTest, TheThumbnailWriterCaptionsWithoutExtensionAndSorts)
{
    TGalleryForm *window = OpenTenAsThumbnails();
    ASSERT_NE(window, nullptr);
    // The name that sorts last is written first, so the order found below cannot be the order of
    // writing.
    QStringList names = LocalFiles(1, "zz-a-picture-with-a-rather-long-name%1.png");
    names << LocalFiles(1, "a%1.png");

    EXPECT_EQ(window->WriteImagesToThumbnails(3, &names), 2);

    ASSERT_EQ(window->FilesRows->RowCount(), 12);
    QStringList order;
    for (int row = 0; row < 12; ++row)
        order << window->FilesRows->index(row, gcName).data(TGalleryFilesModel::CaptionRole).toString();
    // New files lose their extension in the caption, a1.png becoming a1, while the phone's own
    // p01.png keeps it. The long name is cut after 26 characters.
    EXPECT_EQ(order.first(), S("a1"));
    EXPECT_EQ(order.last(), S("zz-a-picture-with-a-rather"));
    EXPECT_EQ(order.at(1), S("p01.png"));
    const QModelIndexList selected =
        FormControl<TGalleryThumbsList>(*window, "ThumbsList")->selectionModel()->selectedIndexes();
    // As many thumbnails are selected as files were written.
    EXPECT_EQ(selected.size(), 2);
}

TEST_F(GalleryWritesTest, AHangUpEndsTheWriteWithTheFilesWrittenCounted)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const QStringList names = LocalFiles(5);
    // The first two files are complete when the third create request cuts the link, so the write
    // returns 2.
    sim->HangUpAt(AgentRequest::CreateFileForWrite, 3);

    EXPECT_EQ(window->WriteImages(1, &names), 2);

    EXPECT_TRUE(OnPhone(S("C:\\Nokia\\Images\\Ten\\new2.png")));
    EXPECT_FALSE(OnPhone(S("C:\\Nokia\\Images\\Ten\\new3.png")));
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_FALSE(WaitForm2 && WaitForm2->isVisible());
    // Null means no override cursor is left, so the wait cursor has been taken back after the cut
    // too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
