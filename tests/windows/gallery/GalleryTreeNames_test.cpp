// The folder tree's naming commands on a fake window context: no gallery
// window is made.

#include "FakeGalleryContext.h"
#include "GalleryPhone.h"

#include "support/shell/ModalDialogs.h"
#include "windows/gallery/GalleryTreeNames.h"
#include "shell/RenameFolderUnit.h"

#include <gtest/gtest.h>

namespace {

const QString HolidayPath = QStringLiteral("c:\\Nokia\\Images\\Holiday\\");

} // namespace

TEST(GalleryTreeNamesTest, ARefusedFolderNameIsToldWhileTheTreeHoldsItsPaintingAndThePathStays)
{
    const TGalleryPhone phone(QStringLiteral("352099001761922"));
    TFakeGalleryContext context;
    context.FileTree = phone.Files;
    context.PhoneShown = phone.Phone.get();
    context.Connected = true;
    // A name the file service refuses before any word with the phone.
    OnModal([](QDialog &dialog) {
        auto *rename = qobject_cast<TRenameFolderForm *>(&dialog);
        ASSERT_NE(rename, nullptr);
        rename->SetItemName(QStringLiteral("Tr:ip"));
        dialog.accept();
    });
    TGalleryTreeNames names(context, context);

    const QString after = names.RenameFolderItem(HolidayPath);

    EXPECT_EQ(after, HolidayPath);
    EXPECT_NE(phone.Files->FindItem(HolidayPath), nullptr);
    // The reason is the phone's own for such a name.
    EXPECT_EQ(context.Shell.Boxes,
              QStringList{QStringLiteral("A filename cannot contain any of the following characters: \\ / : * ? \" < > |")});
    // Held for the rename, painting again before the box; held for the box,
    // painting again after it.
    const QList<std::pair<bool, qsizetype>> painting{{true, 0}, {false, 0}, {true, 0}, {false, 1}};
    EXPECT_EQ(context.PaintingChanges, painting);
    EXPECT_EQ(context.TreeRefreshes, 0);
}
