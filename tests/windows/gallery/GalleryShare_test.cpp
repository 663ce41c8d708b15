// The gallery's clipboard and mail commands end to end against the
// simulated agent, with a stand-in mail program.

#include "GalleryTransferRig.h"

#include "support/StubMailCommand.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

namespace {

// Runs the copy, paste and mail commands on a real gallery window and looks for the outcome on the
// clipboard, on the simulated phone and in the arguments of the mail program. OpenBigRead connects
// with one large picture added, reads it and makes it current; the other tests connect first and
// then open the folder of ten small pictures. Focus replaces the selection and moves the current
// row, while SelectRows changes only the selection.
class GalleryShareTest : public GalleryTransferRig
{
protected:
    TGalleryForm *OpenBigRead()
    {
        // The picture is added before the simulator starts, so the media tree read during Connect
        // already contains it.
        Connect([](PhoneDescription &phone) {
            QImage picture(300, 200, QImage::Format_RGB32);
            picture.fill(QColor(30, 160, 220));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "JPG");
            PhoneFile file;
            file.path = S("C:\\Nokia\\Images\\Big\\big.jpg");
            file.data = bytes;
            phone.files << file;
        });
        if (HasFatalFailure())
            return nullptr;
        TGalleryForm *window = Select(Child(ImagesFolderNode(nullptr), "Big"));
        if (!window)
            return nullptr;
        window->ReadCurrentFile({0});
        Focus(*window, 0);
        return window;
    }

    static void Focus(TGalleryForm &window, int row)
    {
        FormControl<TGalleryFilesGrid>(window, "FilesGrid")
            ->selectionModel()
            ->setCurrentIndex(window.FilesRows->index(row, gcName),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    static void SelectRows(TGalleryForm &window, const QList<int> &rows)
    {
        // The rows are added one by one with Select, which keeps what is already selected, so the
        // old selection has to go first.
        FormControl<TGalleryFilesGrid>(window, "FilesGrid")->clearSelection();
        for (int row : rows)
            FormControl<TGalleryFilesGrid>(window, "FilesGrid")
                ->selectionModel()
                ->select(window.FilesRows->index(row, gcName), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    bool PhoneHas(const QString &path) const
    {
        // Case is ignored, so a path matches however the phone spells its letters.
        for (const PhoneFile &file : sim->Phone().files)
            if (file.path.compare(path, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

} // namespace

TEST_F(GalleryShareTest, CopyPutsTheWholeLocalPictureOnTheClipboard)
{
    TGalleryForm *window = OpenBigRead();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->FilesRows->Row(0)->Picture.isNull());
    // A picture left on the clipboard by something earlier could otherwise pass for the copied
    // one.
    QGuiApplication::clipboard()->clear();

    window->ShareCommands().CopyButtonClick();

    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(300, 200));
}

TEST_F(GalleryShareTest, PasteWritesTheClipboardPictureUnderAFreeName)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);

    window->ShareCommands().PasteButtonClick();
    // The clipboard still holds the same picture, but Picture.jpg is now taken, so the second
    // paste has to use "Picture (1).jpg". Ten rows and two pastes make the twelve below.
    window->ShareCommands().PasteButtonClick();

    EXPECT_TRUE(PhoneHas(S("C:\\Nokia\\Images\\Ten\\Picture.jpg")));
    EXPECT_TRUE(PhoneHas(S("C:\\Nokia\\Images\\Ten\\Picture (1).jpg")));
    EXPECT_EQ(window->FilesRows->RowCount(), 12);
}

TEST_F(GalleryShareTest, MailAttachesTheSelectedLocalCopiesInViewOrder)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    TStubMailCommand mail;
    SelectRows(*window, {3, 1});
    window->ShareCommands().EmailItemClick();
    // Rows 3 and 1 have no local copy yet, so there is nothing to attach and the mail program is
    // not started at all.
    EXPECT_FALSE(mail.Ran()) << "no selected file is read";

    // Both the reading order and the selection order differ from the view order, so neither can
    // produce the expected list by chance. Row 3 is selected but not read and drops out; rows 0, 2
    // and 5 are p01, p03 and p06, since the names count from 1.
    window->ReadCurrentFile({5, 2, 0});
    SelectRows(*window, {5, 3, 0, 2});
    window->ShareCommands().EmailItemClick();

    QStringList attached;
    const QStringList arguments = mail.Arguments();
    // The bound leaves room for the argument after --attach, so a last argument is never taken as
    // a switch with a file behind it.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == S("--attach"))
            attached << QFileInfo(arguments[i + 1]).fileName();
    EXPECT_EQ(attached, (QStringList{S("p01.png"), S("p03.png"), S("p06.png")}));
}
