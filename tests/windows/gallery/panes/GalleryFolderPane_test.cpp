// The folder page's pane on its own: its links ask by signals, the small
// preview shows only where the focus rests while the pane is on screen,
// and a listing's progress takes its kind's page for the read's length.

#include "windows/gallery/GalleryFilesFixture.h"

#include "support/TestText.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/panes/GalleryFolderPane.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

namespace {

class GalleryFolderPaneTest : public TGalleryFilesFixture
{
protected:
    void SetUp() override
    {
        TGalleryFilesFixture::SetUp();
        pane = std::make_unique<TGalleryFolderPane>();
        pane->resize(300, 500);
        pane->SetFiles(phone->Files);
    }
    void TearDown() override
    {
        pane.reset();
        TGalleryFilesFixture::TearDown();
    }
    QLabel *Label(const char *name) const { return FormControl<QLabel>(*pane, name); }

    std::unique_ptr<TGalleryFolderPane> pane;
};

TEST_F(GalleryFolderPaneTest, EachLinkAsksItsOwnAndAUsedOneTurnsNavy)
{
    QSignalSpy listing(pane.get(), &TGalleryFolderPane::ListingRequested);
    QSignalSpy allFiles(pane.get(), &TGalleryFolderPane::AllFilesRequested);
    QSignalSpy kind(pane.get(), &TGalleryFolderPane::KindRequested);
    const struct {
        const char *Link;
        const char *Target;
        int Listing; // the file-model kind asked, 0 none
        int AllFiles;
        int Kind; // the media kind asked, -1 none
        bool MarkedUsed;
    } cases[] = {
        {"lbReadImages", "#", 1, 0, -1, true},      {"lbUpdateMelodies", "#", 2, 0, -1, true},
        {"lbUpdateVideos", "#", 3, 0, -1, true},    {"lbReadAllFiles", "#", 0, 1, -1, true},
        {"lbReadVedeos", "#", 0, 1, -1, true},      {"lbSeeAlsoImages", "2", 0, 0, 2, false},
        {"lbSeeAlsoVideos", "1", 0, 0, 1, false},
    };
    for (const auto &c : cases) {
        listing.clear();
        allFiles.clear();
        kind.clear();
        QLabel *link = Label(c.Link);
        const QColor before = link->palette().color(QPalette::Link);
        Q_EMIT link->linkActivated(S(c.Target));
        EXPECT_EQ(listing.size(), c.Listing ? 1 : 0) << c.Link;
        if (c.Listing && !listing.isEmpty()) {
            EXPECT_EQ(listing.first().first().toInt(), c.Listing) << c.Link;
        }
        EXPECT_EQ(allFiles.size(), c.AllFiles) << c.Link;
        EXPECT_EQ(kind.size(), c.Kind >= 0 ? 1 : 0) << c.Link;
        if (c.Kind >= 0 && !kind.isEmpty()) {
            EXPECT_EQ(kind.first().first().toInt(), c.Kind) << c.Link;
        }
        EXPECT_EQ(link->palette().color(QPalette::Link),
                  c.MarkedUsed ? QColor(0, 0, 128) : before) << c.Link;
    }
}

// Only the last node focused shows, once the delay ends; a delay that
// ends while the pane is off screen shows nothing, and a node that is no
// read picture hides the small preview.
TEST_F(GalleryFolderPaneTest, TheSmallPreviewShowsTheRestingFocusWhileThePaneShows)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 2, {40, 30});
    // A picture of its own size, told apart from the others.
    QImage wide(64, 16, QImage::Format_RGB32);
    wide.fill(Qt::darkRed);
    const QString widePath = copies.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(widePath));
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Wide\\"));
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Wide\\p0000.png"), 1536)->Entry()->LocalPath = widePath;
    QTimer *delay = FormControl<QTimer>(*pane, "PreviewSmallTimer");
    QWidget *panel = FormControl<QWidget>(*pane, "SmallImagePanel");
    pane->show();
    pane->Schedule(S("c:\\Nokia\\Images\\Wide\\p0000.png"));
    pane->Schedule(S("c:\\Nokia\\Images\\Roll\\p0000.png"));
    EXPECT_TRUE(panel->isHidden()) << "nothing shows before the focus rests";
    WaitForTimer(delay);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(Label("lbSmallDimensions")->text(), S("Dimensions: 40 x 30"));

    pane->Schedule(S("c:\\Nokia\\Images\\Wide\\p0000.png"));
    pane->hide();
    WaitForTimer(delay);
    EXPECT_EQ(Label("lbSmallDimensions")->text(), S("Dimensions: 40 x 30"));

    pane->show();
    pane->Schedule(S("c:\\Nokia\\Images\\a.jpg"));
    WaitForTimer(delay);
    EXPECT_TRUE(panel->isHidden());
    pane->ShowPicture(S("c:\\Nokia\\Images\\Wide\\p0000.png"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Label("lbSmallDimensions")->text(), S("Dimensions: 64 x 16"));
    pane->ShowKind(1);
    EXPECT_TRUE(panel->isHidden()) << "another kind's page starts without a picture";
}

TEST_F(GalleryFolderPaneTest, AListingTakesItsKindsPageUntilItEnds)
{
    pane->ShowKind(1);
    pane->ShowTotals(1, 12, 4096);
    auto *melodies = FormControl<QStackedWidget>(*pane, "NBMelodiesInfo");
    auto *images = FormControl<QStackedWidget>(*pane, "NBImagesInfo");
    pane->BeginScan(2);
    EXPECT_EQ(melodies->currentIndex(), 1);
    pane->ShowScan(2, S("C:\\Nokia\\Sounds\\"), 3, 12);
    EXPECT_EQ(Label("lbMelodyDirName")->text(), S("C:\\Nokia\\Sounds\\"));
    EXPECT_EQ(Label("lbMelodyDirsCount")->text(), S("3"));
    EXPECT_EQ(Label("lbMelodyFilesCount")->text(), S("12"));
    EXPECT_EQ(images->currentIndex(), 0);
    EXPECT_EQ(Label("lbImageDirsCount")->text(), QString());
    pane->EndScan(2);
    EXPECT_EQ(melodies->currentIndex(), 0);

    // The pane's captions put back in another language keep its totals.
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(pane.get(), &languageChange);
    EXPECT_EQ(Label("lbMelodiesTotalFiles")->text(), S("Total melodies: 12"));
    EXPECT_EQ(Label("lbMelodiesTotalSize")->text(), S("Total size: 4 KB"));
}

} // namespace
