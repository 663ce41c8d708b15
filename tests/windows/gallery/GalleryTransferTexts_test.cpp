// The transfers' texts and the name a rename gives, without a window.

#include "windows/gallery/GalleryTransfers.h"

#include "windows/gallery/GalleryOpenDialogs.h"

#include "link/core/DisplayTexts.h"
#include "support/TestText.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

// Pins down, by whole expected strings, what the gallery's transfers and rename errors tell the
// user, along with the name a rename ends in, the setup of the open dialogs and the pacing of
// repaints. The text cases call free functions with plain values, so a change of one word or mark
// fails them. The dialog case passes in a function that plays the dialog, and the pacer case
// counts the paints of a small shown widget. The cases share no state and can run in any order.
TEST(GalleryTransferTexts, PartTextsByOperationAndKind)
{
    const QString shortName = S("C:\\Nokia\\Images\\a.jpg");
    struct Row
    {
        int operation;
        int kind;
        const char *text;
    };
    const Row rows[] = {
        {gtoRead, 1, "Reading image \"C:\\Nokia\\Images\\a.jpg\", part 2 of 7"},
        {gtoRead, 2, "Reading melody \"C:\\Nokia\\Images\\a.jpg\", part 2 of 7"},
        {gtoRead, 3, "Reading video \"C:\\Nokia\\Images\\a.jpg\", part 2 of 7"},
        {gtoWrite, 1, "Writing image \"C:\\Nokia\\Images\\a.jpg\", part 2 of 7"},
        {gtoWrite, 2, "Writing melody \"C:\\Nokia\\Images\\a.jpg\", part 2 of 7"},
        {gtoWrite, 3, "Writing video \"C:\\Nokia\\Images\\a.jpg\", part 2 of 7"},
        {gtoDelete, 1, "Deleting image \"C:\\Nokia\\Images\\a.jpg\", part 2 of 7"},
        {gtoDelete, 2, "Deleting melody \"C:\\Nokia\\Images\\a.jpg\", part 2 of 7"},
        {gtoDelete, 3, "Deleting video \"C:\\Nokia\\Images\\a.jpg\", part 2 of 7"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(GalleryPartText(row.operation, row.kind, shortName, 2, 7), S(row.text))
            << row.operation << ' ' << row.kind;
}

TEST(GalleryTransferTexts, LongNamesShrinkToFiftyAndNegativeCountsAreMended)
{
    // The folder gives 16 characters, the filler 34 and the file name with its backslash 10: 60 in
    // all, ten over the limit of 50.
    const QString longName = S("C:\\Nokia\\Images\\") + QString(34, u'x') + S("\\photo.jpg");
    ASSERT_EQ(longName.size(), 60);
    // The expected text is built with ShrinkPath itself, so this case holds the limit of 50 and
    // its use in the part text, not the way a shortened path looks.
    const QString shrunk = ShrinkPath(longName, 50);
    ASSERT_LE(shrunk.size(), 50);
    // A negative part number is raised to 0 and a negative total to 1, so -3 of -1 reads "part 0
    // of 1".
    EXPECT_EQ(GalleryPartText(gtoRead, 1, longName, -3, -1),
              S("Reading image \"%1\", part 0 of 1").arg(shrunk));
}

TEST(GalleryTransferTexts, OverallTexts)
{
    EXPECT_EQ(GalleryOverallText(gtoRead, 1, 1, 10), S("Reading images (1 of 10)"));
    // The kind comes before the two counts: here kind 2 picks "melodies", and the 2 and 3 after it
    // give "(2 of 3)".
    EXPECT_EQ(GalleryOverallText(gtoRead, 2, 2, 3), S("Reading melodies (2 of 3)"));
    EXPECT_EQ(GalleryOverallText(gtoRead, 3, 3, 3), S("Reading videos (3 of 3)"));
    EXPECT_EQ(GalleryOverallText(gtoWrite, 1, 1, 2), S("Writing images (1 of 2)"));
    EXPECT_EQ(GalleryOverallText(gtoWrite, 2, 1, 2), S("Writing melodies (1 of 2)"));
    EXPECT_EQ(GalleryOverallText(gtoWrite, 3, 1, 2), S("Writing videos (1 of 2)"));
}

TEST(GalleryTransferTexts, RenameKeepsTheOldExtension)
{
    // The old extension is added unless the new name already ends in it, and letter case counts:
    // "b.JPG" becomes "b.JPG.jpg", while "b.jpg" stays. An old name without an extension adds
    // nothing, so "Summer.old" is kept whole.
    const struct
    {
        const char *oldName, *newName, *result;
    } rows[] = {
        {"a.jpg", "b", "b.jpg"},
        {"a.jpg", "b.png", "b.png.jpg"},
        {"a.jpg", "b.JPG", "b.JPG.jpg"},
        {"a.jpg", "b.jpg", "b.jpg"},
        {"Holiday", "Summer", "Summer"},
        {"Holiday", "Summer.old", "Summer.old"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(AdjustRenameTarget(S(row.newName), S(row.oldName)), S(row.result)) << row.oldName;
}

TEST(GalleryTransferTexts, RenameErrors)
{
    // Codes 0 and 1 both mean there is nothing to tell. A null and an empty QString compare equal,
    // so either passes.
    EXPECT_EQ(RenameErrorText(0, S("a.jpg")), QString());
    EXPECT_EQ(RenameErrorText(1, S("a.jpg")), QString());
    EXPECT_EQ(RenameErrorText(11, S("a.jpg")),
              S("Cannot rename \"a.jpg\": A file with the name you specified already exists. Specify a different "
                "filename."));
    // This text is a general rule about names, so unlike the others it leaves out the file's name.
    EXPECT_EQ(RenameErrorText(28, S("a.jpg")),
              S("A filename cannot contain any of the following characters: \\ / : * ? \" < > |"));
    EXPECT_EQ(RenameErrorText(255, S("a.jpg")), S("Cannot rename \"a.jpg\": Unknown error."));
    // A small code gets the same general text as 255, so the fallback is not tied to one value.
    EXPECT_EQ(RenameErrorText(7, S("a.jpg")), S("Cannot rename \"a.jpg\": Unknown error."));
}

TEST(GalleryTransferTexts, OpenDialogsByKindKeepTheirChoice)
{
    const struct
    {
        int kind;
        const char *title, *ext, *firstPatterns;
        // The entry the dialog starts on, from 1.
        int filterIndex;
    } rows[] = {
        {1, "Open image file", "jpg", "All Files (*.*)|*.*|All Picture Files", 2},
        {2, "Open melody file", "mid", "All Files (*.*)|*.*|All Sounds", 1},
        {3, "Open video file", "3gp", "All Files (*.*)|*.*|All Videos", 1},
    };
    for (const auto &row : rows) {
        TGalleryOpenDialog dialog = GalleryOpenDialog(row.kind);
        EXPECT_EQ(dialog.Setup.Title, S(row.title));
        // Filter entries are pairs of caption and pattern counted from 1: index 2 starts images on
        // "All Picture Files", while index 1 starts the other kinds on "All Files".
        EXPECT_EQ(dialog.Setup.FilterIndex, row.filterIndex) << row.kind;
        EXPECT_EQ(dialog.Setup.DefaultExt, S(row.ext));
        EXPECT_TRUE(dialog.Setup.Filter.startsWith(S(row.firstPatterns))) << row.kind;
        EXPECT_TRUE(dialog.Setup.MultiSelect && dialog.Setup.MustExist);
        QString asked;
        // The function stands in for the system's dialog: it receives the setup and returns the
        // chosen paths. Their odd extension shows that the paths reach Files as given, without a
        // check against the filter.
        EXPECT_TRUE(dialog.Execute(nullptr, [&](QWidget *, const TFileDialogSetup &setup) {
            asked = setup.Title;
            return QStringList{S("/tmp/a.x"), S("/tmp/b.x")};
        }));
        EXPECT_EQ(asked, S(row.title));
        EXPECT_EQ(dialog.Files, (QStringList{S("/tmp/a.x"), S("/tmp/b.x")}));
        // An empty list counts as a cancel. It must also clear the two files of the run before, or
        // a caller could take up an old choice.
        EXPECT_FALSE(dialog.Execute(nullptr, [](QWidget *, const TFileDialogSetup &) { return QStringList(); }));
        EXPECT_TRUE(dialog.Files.isEmpty());
    }
}

namespace {

class TPacedWidget : public QWidget
{
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++Paints; }
};

} // namespace

TEST(GalleryTransferPaintPacer, PaintsOnlyOnceTheIntervalPassedAndRestoresUpdates)
{
    TPacedWidget view;
    view.resize(50, 50);
    view.show();
    // Lets the paints caused by showing the widget arrive before the starting count is taken.
    QCoreApplication::processEvents();
    const int before = view.Paints;
    {
        // The interval is far longer than the block runs, so the step must not paint. With updates
        // off, Qt also ignores the update() call, and the count stays put.
        TTransferPaintPacer slow(&view, 60000);
        EXPECT_FALSE(view.updatesEnabled());
        slow.Step();
        view.update();
        QCoreApplication::processEvents();
        EXPECT_EQ(view.Paints, before);
    }
    // The pacer's destructor turns updates on again, which is why each pacer lives in its own
    // block.
    EXPECT_TRUE(view.updatesEnabled());
    {
        TTransferPaintPacer every(&view, 0);
        const int painted = view.Paints;
        // With an interval of 0 each step is due. No event loop runs between the steps and the
        // check, so the two paints must happen inside Step itself.
        every.Step();
        every.Step();
        EXPECT_EQ(view.Paints, painted + 2);
        EXPECT_FALSE(view.updatesEnabled());
    }
    EXPECT_TRUE(view.updatesEnabled());
}
