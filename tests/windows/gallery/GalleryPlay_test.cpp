// Playing a melody of the gallery through the desktop handoff, end to end
// against the simulated agent, with a stand-in opener.

#include "GalleryTransferRig.h"

#include "shell/DesktopHandoff.h"
#include "windows/gallery/GalleryFilesGrid.h"

#include <QAction>
#include <QMessageBox>

namespace {

class GalleryPlayTest : public GalleryTransferRig
{
protected:
    void TearDown() override
    {
        SetURLOpener({});
        GalleryTransferRig::TearDown();
    }

    // The melodies of C:\Nokia\Sounds\Digital\ with a real AMR and one that
    // only says so by its name.
    TGalleryForm *OpenDigital()
    {
        Connect([](PhoneDescription &phone) {
            PhoneFile amr;
            amr.path = S("C:\\Nokia\\Sounds\\Digital\\tone.amr");
            amr.data = QByteArray("#!AMR\n") + QByteArray(64, '\x3c');
            phone.files << amr;
            PhoneFile fake;
            fake.path = S("C:\\Nokia\\Sounds\\Digital\\fake.amr");
            fake.data = QByteArray("@echo off\r\nformat c:\r\n");
            phone.files << fake;
        });
        if (HasFatalFailure())
            return nullptr;
        TTreeNode *digital = FindNode(phone->Nodes().SoundsNode, S("Digital"));
        EXPECT_NE(digital, nullptr);
        TGalleryForm *window = digital ? Select(digital) : nullptr;
        if (window)
            window->HasSoundOutput = [this] { return soundOutput; };
        SetURLOpener([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        return window;
    }

    static TTreeNode *FindNode(TTreeNode *parent, const QString &caption)
    {
        for (int i = 0; parent && i < parent->ChildCount(); ++i) {
            TTreeNode *child = parent->Child(i);
            if (child->Data().Caption.compare(caption, Qt::CaseInsensitive) == 0)
                return child;
            if (TTreeNode *found = FindNode(child, caption))
                return found;
        }
        return nullptr;
    }

    void FocusFile(TGalleryForm &window, const char *name)
    {
        for (int row = 0; row < window.FilesRows->RowCount(); ++row)
            if (const TMobileFile *file = window.FilesRows->FileAt(row); file && file->GetName() == S(name)) {
                window.FilesGrid->selectionModel()->setCurrentIndex(
                    window.FilesRows->index(row, gcName),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return;
            }
        ADD_FAILURE() << "no row " << name;
    }

    bool soundOutput = true;
    QStringList opened;
    const QString readFirst = S("To playback the melody you need read it from the phone. Proceed?");
};

} // namespace

TEST_F(GalleryPlayTest, AnUnreadMelodyIsReadOnYesAndItsLocalCopyOpened)
{
    TGalleryForm *window = OpenDigital();
    ASSERT_NE(window, nullptr);
    FocusFile(*window, "tone.amr");
    boxAnswer = QMessageBox::No;
    window->PlayItemClick();
    EXPECT_EQ(boxes, QStringList{readFirst});
    EXPECT_TRUE(opened.isEmpty());

    boxes.clear();
    boxAnswer = QMessageBox::Yes;
    window->PlayItemClick();
    EXPECT_EQ(boxes, QStringList{readFirst});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().endsWith(S("tone.amr"))) << opened.first().toStdString();
    EXPECT_FALSE(QFileInfo(opened.first()).isExecutable());
}

TEST_F(GalleryPlayTest, ALocalCopyThatIsNoMediaIsRefused)
{
    TGalleryForm *window = OpenDigital();
    ASSERT_NE(window, nullptr);
    FocusFile(*window, "fake.amr");
    boxAnswer = QMessageBox::Yes;
    window->PlayItemClick();
    EXPECT_EQ(boxes, QStringList{readFirst});
    EXPECT_TRUE(opened.isEmpty()) << opened.join(S(",")).toStdString();
}

TEST_F(GalleryPlayTest, WithoutASoundOutputNothingPlays)
{
    TGalleryForm *window = OpenDigital();
    ASSERT_NE(window, nullptr);
    soundOutput = false;
    FocusFile(*window, "tone.amr");
    window->PlayItemClick();
    EXPECT_EQ(boxes, QStringList{S("No sound devices are present in the system!")});
    EXPECT_TRUE(opened.isEmpty());
}
