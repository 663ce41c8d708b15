// The contact editor's ringing-tone and picture lists read to a screen
// reader by their labels, as the edits beside them do; the file a list
// shows is its value.

#include "contacts/n7650pbk.h"
#include "support/shell/FakeShellHost.h"
#include "windows/phonebook/VCardEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

TEST(ContactEditorAccess, TheMediaListsAreNamedByTheirLabelsAndReadTheirChoiceAsTheValue)
{
    TFakeShellHost host;
    T7650Phonebook phonebook;
    TVCardEditForm editor(host);
    editor.Phonebook = &phonebook;
    editor.SetContact(nullptr);
    editor.FillRingtoneCombo();
    editor.FillPictureCombo();
    editor.show();
    QApplication::processEvents();

    const struct
    {
        const char *list;
        const char *label;
    } cases[] = {{"RingtoneCombo", "sPersRingtoneLabel"}, {"BigPictureCombo", "BigPictureLabel"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        auto *combo = editor.findChild<QComboBox *>(QString::fromLatin1(c.list));
        const auto *label = editor.findChild<QLabel *>(QString::fromLatin1(c.label));
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->buddy(), combo);
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(combo);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), QAccessible::ComboBox);
        EXPECT_EQ(read->text(QAccessible::Name), QString(label->text()).remove(u'&'));
        EXPECT_FALSE(combo->currentText().isEmpty());
        EXPECT_EQ(read->text(QAccessible::Value), combo->currentText());
        // The list that drops down is still reached through it.
        ASSERT_EQ(read->childCount(), 1);
        ASSERT_NE(read->child(0), nullptr);
        EXPECT_EQ(read->child(0)->object(), combo->view());
        EXPECT_TRUE(read->actionInterface()
                    && read->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    }
    editor.reject();
}
