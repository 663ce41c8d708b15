// The folder properties dialog driven offscreen: the picture of each
// folder kind.

#include "support/TestText.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "windows/messages/MsgProperties.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

// Shows a fresh dialog for each folder kind and compares its picture with a blank button-coloured
// square: the deleted kind must match it, the others must differ.
TEST(MsgPropertiesDialog, ShowsTheFolderKindsPicture)
{
    struct Case
    {
        int Kind;
        bool Drawn;
    };
    for (const Case &c : {Case{mfkInbox, true}, Case{mfkSent, true}, Case{mfkService, true}, Case{mfkDeleted, false}}) {
        SCOPED_TRACE(c.Kind);
        TMsgPropertiesForm dialog;
        dialog.FolderKind = c.Kind;
        dialog.edFolderName()->setText(S("Inbox"));
        dialog.show();
        const QImage shown = dialog.FolderImage()->pixmap().toImage();
        // Images of different sizes compare unequal, so without this stop a missing picture would
        // pass as drawn.
        ASSERT_EQ(shown.size(), QSize(40, 40));
        // Takes the picture's own format, since a format difference alone can make equal-looking
        // images unequal.
        QImage plain(40, 40, shown.format());
        plain.fill(dialog.palette().color(QPalette::Button));
        EXPECT_EQ(shown != plain, c.Drawn);
        EXPECT_EQ(dialog.edFolderName()->height(), 25);
    }
}
