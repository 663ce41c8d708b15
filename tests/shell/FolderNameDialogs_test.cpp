// The folder name dialogs driven offscreen: the 20-character limit while
// typing and after a paste, the new-folder dialog's OK for blank names, and
// the picture of the rename dialog.

#include "support/TestText.h"
#include "shell/NewFolderUnit.h"
#include "shell/RenameFolderUnit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Lets both dialogs go through the same steps by way of a plain QDialog pointer.
struct NameDialogCase
{
    const char *Name;
    // A function and not a finished dialog, because this table is set up before main runs and a
    // widget may be created only once there is a QApplication. It also gives each use a new
    // dialog.
    std::function<std::unique_ptr<QDialog>()> Make;
    // Object name under which findChild looks for the line edit.
    const char *Edit;
};

const NameDialogCase NameDialogCases[] = {
    {"new folder", [] { return std::make_unique<TNewFolderForm>(); }, "edFolderName"},
    {"rename folder", [] { return std::make_unique<TRenameFolderForm>(); }, "ItemNameEdit"},
};

// Delivers the focus-out event directly, so the result does not depend on which window is active
// offscreen.
void LeaveEdit(QLineEdit *edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

} // namespace

TEST(FolderNameDialogs, NamesStopAtTwentyCharacters)
{
    for (const NameDialogCase &c : NameDialogCases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<QDialog> dialog = c.Make();
        auto *edit = dialog->findChild<QLineEdit *>(QString::fromLatin1(c.Edit));
        ASSERT_NE(edit, nullptr);
        EXPECT_FALSE(edit->accessibleName().isEmpty());
        dialog->show();
        // Twenty-one letters are typed, and the last one, "u", must not arrive.
        QTest::keyClicks(edit, QStringLiteral("abcdefghijklmnopqrstu"));
        EXPECT_EQ(edit->text(), S("abcdefghijklmnopqrst"));
        // Deleting still works at the limit.
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text().size(), 19);

        // A paste is cut when the edit is left.
        const QString cyrillic = QString(30, QChar(0x0416));
        edit->clear();
        // Puts the text in without key events, as a paste does, so all 30 characters stay until
        // the edit is left. The letter takes two bytes in UTF-8, which shows that the limit of 20
        // counts characters and not bytes.
        edit->insert(cyrillic);
        EXPECT_EQ(edit->text(), cyrillic);
        LeaveEdit(edit);
        EXPECT_EQ(edit->text(), QString(20, QChar(0x0416)));
    }
}

TEST(FolderNameDialogs, NewFolderTakesNoBlankName)
{
    TNewFolderForm dialog;
    dialog.show();
    EXPECT_FALSE(dialog.btnOK()->isEnabled());
    QTest::keyClicks(dialog.edFolderName(), QStringLiteral("   "));
    EXPECT_FALSE(dialog.btnOK()->isEnabled());
    // The text is now three blanks and a "W": one visible character is enough, and the blanks
    // before it do not matter.
    QTest::keyClicks(dialog.edFolderName(), QStringLiteral("W"));
    EXPECT_TRUE(dialog.btnOK()->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), S("Create Folder"));
}

TEST(FolderNameDialogs, RenameShowsTheCallersPictureOnlyWhenAsked)
{
    for (bool show : {false, true}) {
        TRenameFolderForm dialog;
        dialog.SetItemName(S("Work"));
        dialog.SetFolderLabel(S("Type new name for this album:"));
        // The picture is set in both rounds, so that ShowPicture alone decides whether the label
        // gets it.
        dialog.Picture = QPixmap(16, 16);
        dialog.Picture.fill(Qt::red);
        dialog.ShowPicture = show;
        dialog.show();
        auto *image = dialog.findChild<QLabel *>(S("Image"));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(!image->pixmap().isNull(), show);
        EXPECT_EQ(dialog.GetItemName(), S("Work"));
        // The caller's label text also names the edit for screen readers.
        EXPECT_EQ(dialog.ItemNameEdit()->accessibleName(), S("Type new name for this album:"));
    }
}
