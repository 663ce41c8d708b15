// Playing a melody of the gallery through the desktop handoff, end to end
// against the simulated agent, with a stand-in opener.

#include "GalleryTransferRig.h"

#include "link/core/TraceLog.h"
#include "platform/DesktopApplications.h"
#include "shell/DesktopHandoff.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QMessageBox>

namespace {

// A desktop where nothing declares any type; records what was asked.
class TNoPlayerApplications : public Zandrel::IDesktopApplications
{
public:
    QList<Zandrel::TDesktopApplication> ApplicationsFor(const QString &mimeType) override
    {
        asked << mimeType;
        return {};
    }
    bool Launch(const QString &, const QString &, QString &) override { return false; }
    QStringList asked;
};

// The sound check, the opener and the boxes are all replaced, so a test can follow one click from
// the first question to the file handed to the desktop without playing anything.
class GalleryPlayTest : public GalleryTransferRig
{
protected:
    void TearDown() override
    {
        // The opener is set for the whole program and holds a pointer to this fixture, so it has
        // to be taken back before the fixture goes.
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
            // The bytes begin with the header of an AMR file, which is what makes this one pass as
            // sound. The filler after it is never decoded here.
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
        // The member is read at each call, so a test can still switch the sound off after the
        // window is open.
        if (window)
            window->HasSoundOutput = [this] { return soundOutput; };
        // Returning true reports the file as opened. The recorded path is that of the copy on the
        // computer.
        SetURLOpener([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        return window;
    }

    // Searches depth first and ignores case. A null parent ends the loop at once and gives null,
    // so a missing branch needs no check by the caller.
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
                // The row becomes current as well as selected, and the earlier selection is
                // dropped, so the play command has exactly one file to work on.
                FormControl<TGalleryFilesGrid>(window, "FilesGrid")
                    ->selectionModel()
                    ->setCurrentIndex(window.FilesRows->index(row, gcName),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return;
            }
        // Reported without ending the test, which then goes on with whatever row was current
        // before.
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

    // After No nothing was read, so the same question must come again. The list is emptied to show
    // that it comes exactly once.
    boxes.clear();
    boxAnswer = QMessageBox::Yes;
    window->PlayItemClick();
    EXPECT_EQ(boxes, QStringList{readFirst});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().endsWith(S("tone.amr"))) << opened.first().toStdString();
    // The copy must not carry the right to be run, since it is passed to the desktop to open.
    EXPECT_FALSE(QFileInfo(opened.first()).isExecutable());
}

TEST_F(GalleryPlayTest, ALocalCopyThatIsNoMediaIsRefused)
{
    TGalleryForm *window = OpenDigital();
    ASSERT_NE(window, nullptr);
    FocusFile(*window, "fake.amr");
    boxAnswer = QMessageBox::Yes;
    window->PlayItemClick();
    // The file is read first and judged by its content afterwards, hence two boxes. The name
    // ending in .amr does not help it.
    EXPECT_EQ(boxes, (QStringList{readFirst, S("\"fake.amr\" was not opened: it holds no picture, sound or video.\n"
                                               "The file on the phone and its copy on the computer were kept.")}));
    EXPECT_TRUE(opened.isEmpty()) << opened.join(S(",")).toStdString();
}

TEST_F(GalleryPlayTest, WithoutASoundOutputNothingPlays)
{
    TGalleryForm *window = OpenDigital();
    ASSERT_NE(window, nullptr);
    soundOutput = false;
    FocusFile(*window, "tone.amr");
    window->PlayItemClick();
    // The only box is this one: the sound is checked before the user is asked to read the file
    // from the phone.
    EXPECT_EQ(boxes, QStringList{S("No sound devices are present in the system!")});
    EXPECT_TRUE(opened.isEmpty());
}

// The desktop has no player: "Open with" is tried for a real melody and its
// "not available" traced; a copy that is no media is never offered to any
// application, and its refusal is traced.
TEST_F(GalleryPlayTest, NoPlayerOrNoMediaIsTracedAndNothingRuns)
{
    TGalleryForm *window = OpenDigital();
    ASSERT_NE(window, nullptr);
    TNoPlayerApplications applications;
    window->DesktopApplications = &applications;
    // The desktop refuses to open the file, which sends the play command on to the list of
    // applications.
    SetURLOpener([](const QUrl &) { return false; });
    boxAnswer = QMessageBox::Yes;
    const auto traced = [] {
        QStringList lines;
        for (const QByteArray &line : CallLogger.Lines())
            if (line.contains("GalleryForm.PlayButton - "))
                lines << QString::fromUtf8(line);
        return lines;
    };
    // Old lines are dropped, so the counts below cover just the two clicks of this test.
    CallLogger.Clear();

    FocusFile(*window, "tone.amr");
    window->PlayItemClick();
    // Entry 0 is the question about reading, entry 1 the outcome. value() gives an empty text if
    // the box is missing, where plain indexing would go out of range.
    EXPECT_EQ(boxes.value(1), S("\"tone.amr\" was not opened: no program of this computer plays it.\n"
                                "The file on the phone and its copy on the computer were kept."));
    ASSERT_EQ(applications.asked.size(), 1);
    ASSERT_EQ(traced().size(), 1);
    EXPECT_TRUE(traced().first().contains(S("not available"))) << traced().first().toStdString();

    FocusFile(*window, "fake.amr");
    window->PlayItemClick();
    // Still one, from the first melody: the second copy was turned down before any application was
    // looked for.
    EXPECT_EQ(applications.asked.size(), 1);
    ASSERT_EQ(traced().size(), 2);
    EXPECT_TRUE(traced().last().contains(S("not a picture, sound or video"))) << traced().last().toStdString();
}
