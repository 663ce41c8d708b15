// The save commands on a fake window context: no gallery window is made.

#include "GalleryPhone.h"

#include "FakeGalleryContext.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "windows/gallery/GalleryContext.h"
#include "windows/gallery/GallerySaveCommands.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the save commands on a fake context, so the name edit, the selection, the writes and the
// closing box can be checked without a window. SetUp saves two pictures to disk, links them to the
// phone's files and appends them as rows. The dialog stub answers with the target folder, and the
// writer stub only notes file names in the shared list that both tests compare. The context has to
// be declared before the commands, because members are built in that order and the commands take
// it in their constructor.
class GallerySaveCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearProgramSettings();
        phone = std::make_unique<TGalleryPhone>(QStringLiteral("352099001761922"));
        context.FileTree = phone->Files;
        context.Rows.SetFiles(phone->Files);
        // Two read pictures whose local copies are on disk, shown as rows.
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        for (const char *path : {"c:\\Nokia\\Images\\a.jpg", "c:\\Nokia\\Images\\B.jpg"}) {
            // The part after the last backslash names the local copy, so c:\Nokia\Images\B.jpg
            // becomes B.jpg inside the copies folder.
            const QString local = copies.filePath(QString::fromLatin1(path).section(u'\\', -1));
            ASSERT_TRUE(picture.save(local, "JPG"));
            phone->Item(path)->Entry()->LocalPath = local;
            TFileRec rec;
            rec.Path = QString::fromLatin1(path);
            rec.Picture = picture;
            context.Rows.AppendRow(rec);
        }
        context.Shell.ShellServices.FileDialog = [this](QWidget *, const TFileDialogSetup &) {
            return QStringList{target.path()};
        };
        // Reports success without touching the disk, so each write counts as saved and the order
        // of the names shows the order of the writes.
        commands.WriteSavedData = [this](const QByteArray &, const QString &to, QString *) {
            written << QFileInfo(to).fileName();
            return true;
        };
    }

    void TearDown() override
    {
        phone.reset();
        ClearProgramSettings();
    }

    QTemporaryDir copies;
    QTemporaryDir target;
    std::unique_ptr<TGalleryPhone> phone;
    TFakeGalleryContext context;
    TGallerySaveCommands commands{context};
    QStringList written;
};

} // namespace

TEST_F(GallerySaveCommandsTest, TheTypedNameIsStoredFirstThenTheSelectedFilesAreSaved)
{
    context.Selected = {0, 1};
    commands.SaveFiles(false);
    EXPECT_EQ(context.NameEdits, 1);
    EXPECT_EQ(written, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("B.jpg")}));
    EXPECT_EQ(context.Shell.Boxes, QStringList{QStringLiteral("2 of 2 images saved successfully.")});
}

// Nothing to save, a command running, or the window gone while the typed
// name reached the phone: nothing is written and nothing is told.
TEST_F(GallerySaveCommandsTest, NothingIsSavedWithoutSelectionWhileBusyOrOnceTheWindowWent)
{
    struct TCase
    {
        const char *name;
        std::function<void(TFakeGalleryContext &)> arrange;
    };
    const TCase cases[] = {
        {"no selection", [](TFakeGalleryContext &) {}},
        {"busy",
         [](TFakeGalleryContext &c) {
             c.Selected = {0};
             c.Busy = true;
         }},
        {"window gone",
         [](TFakeGalleryContext &c) {
             // Both rows are selected, so an empty selection can't be what stops this save. The
             // window goes away in the middle of the command, during the name edit, which a check
             // made only at the start would miss.
             c.Selected = {0, 1};
             c.OnNameEdit = [&c] { c.Window.reset(); };
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's context on purpose. Each case gets a fresh one, so a busy flag or a
        // lost window does not reach the next case.
        TFakeGalleryContext context;
        context.FileTree = phone->Files;
        context.Rows.SetFiles(phone->Files);
        for (int row = 0; row < this->context.Rows.RowCount(); ++row)
            context.Rows.AppendRow(*this->context.Rows.Row(row));
        context.Shell.ShellServices.FileDialog = this->context.Shell.ShellServices.FileDialog;
        TGallerySaveCommands commands(context);
        // The cases share the fixture's recorder, so the list has to stay empty through the whole
        // loop.
        commands.WriteSavedData = this->commands.WriteSavedData;
        c.arrange(context);
        commands.SaveFiles(false);
        EXPECT_TRUE(written.isEmpty()) << written.join(u' ').toStdString();
        EXPECT_TRUE(context.Shell.Boxes.isEmpty()) << context.Shell.Boxes.join(u' ').toStdString();
    }
}
