// The contact editor's ringing-tone and picture lists read to a screen
// reader by their labels, as the edits beside them do; the file a list
// shows is its value. Its captions take the keyboard to their fields by
// their Alt keys, in either language.

#include "TranslatedIn.h"
#include "contacts/phone/n7650pbk.h"
#include "support/shell/FakeShellHost.h"
#include "windows/phonebook/editor/VCardEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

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

namespace {

// The language the editor is opened in: the program's own English, or a
// translation built beside the program.
class ContactEditorKeysIn : public TTranslatedIn
{
};

// The key a caption marks with "&"; null for none.
QChar AccessKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toLower();
        ++i;
    }
    return QChar();
}

} // namespace

// Every caption of a field on each page of the contact editor, as a phone's
// labels leave it, has a key of its own on that page; Alt and the key take
// the keyboard to the field and type nothing into it.
TEST_P(ContactEditorKeysIn, EachCaptionsAltKeyMovesToItsField)
{
    TFakeShellHost host;
    T7650Phonebook phonebook;
    TVCardEditForm editor(host);
    editor.Phonebook = &phonebook;
    editor.SetContact(nullptr);
    editor.show();
    QApplication::setActiveWindow(&editor);
    QApplication::processEvents();

    auto *pages = editor.findChild<QTabWidget *>(QStringLiteral("ContactPageControl"));
    ASSERT_NE(pages, nullptr);
    int tried = 0;
    for (int index = 0; index < pages->count(); ++index) {
        if (!pages->isTabVisible(index))
            continue;
        pages->setCurrentIndex(index);
        QApplication::processEvents();
        QWidget *page = pages->widget(index);
        SCOPED_TRACE(pages->tabText(index).toStdString());
        QHash<QChar, QString> keys;
        for (QLabel *label : page->findChildren<QLabel *>()) {
            QWidget *field = label->buddy();
            if (!field || !label->isVisible() || !field->isEnabled())
                continue;
            SCOPED_TRACE(label->objectName().toStdString());
            const QChar key = AccessKey(label->text());
            ASSERT_FALSE(key.isNull()) << label->text().toStdString();
            EXPECT_FALSE(keys.contains(key)) << "also " << keys.value(key).toStdString();
            keys.insert(key, label->objectName());
            auto *edit = qobject_cast<QLineEdit *>(field);
            const QString before = edit ? edit->text() : QString();
            pages->setFocus();
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1() ? key.toLatin1() : 'x', Qt::AltModifier);
            QApplication::processEvents();
            QWidget *focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == field || field->isAncestorOf(focus))
                << (focus ? focus->objectName().toStdString() : "none");
            if (edit) {
                EXPECT_EQ(edit->text(), before);
            }
            ++tried;
        }
    }
    EXPECT_GT(tried, 20);
    editor.reject();
}

INSTANTIATE_TEST_SUITE_P(Languages, ContactEditorKeysIn, ::testing::Values("", "de"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param ? info.param : "en");
                         });
