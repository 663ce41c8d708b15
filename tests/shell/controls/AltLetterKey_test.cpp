#include "shell/controls/AltLetterKey.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

// Alt with a letter that no control claims leaves a selected text as it was;
// a key the window claims still reaches its command; AltGr (Control with
// Alt) and plain letters still type.
TEST(AltLetterKey, AnUnclaimedAltLetterTypesNothingOverTheSelection)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("&First name:"), &window);
    auto *edit = new QLineEdit(QStringLiteral("Rita"), &window);
    label->setBuddy(edit);
    auto *memo = new QPlainTextEdit(QStringLiteral("Note"), &window);
    // A key the window claims, as a form's access key or menu does.
    auto *save = new QAction(&window);
    save->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    window.addAction(save);
    int pressed = 0;
    QObject::connect(save, &QAction::triggered, [&pressed] { ++pressed; });
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(memo);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto typeOver = [&](QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        control->setFocus();
        if (control == edit)
            edit->selectAll();
        else
            memo->selectAll();
        QTest::keyClick(control, key, modifiers);
        return control == edit ? edit->text() : memo->toPlainText();
    };
    {
        TAltLetterKeyHook hook;
        EXPECT_EQ(typeOver(edit, Qt::Key_O, Qt::AltModifier), QStringLiteral("Rita"));
        EXPECT_EQ(typeOver(memo, Qt::Key_O, Qt::AltModifier), QStringLiteral("Note"));
        // A claimed key is no stray letter.
        EXPECT_EQ(typeOver(edit, Qt::Key_S, Qt::AltModifier), QStringLiteral("Rita"));
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(typeOver(edit, Qt::Key_O, Qt::NoModifier), QStringLiteral("o"));
        edit->setText(QStringLiteral("Rita"));
        EXPECT_FALSE(TAltLetterKeyHook::IsStrayAltLetter(
            edit, QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier | Qt::ControlModifier, QStringLiteral("@"))));
        edit->setReadOnly(true);
        EXPECT_FALSE(TAltLetterKeyHook::IsStrayAltLetter(
            edit, QKeyEvent(QEvent::KeyPress, Qt::Key_O, Qt::AltModifier, QStringLiteral("o"))));
        edit->setReadOnly(false);
    }
    // Without the hook, the toolkit types the letter: the fault it mends.
    EXPECT_EQ(typeOver(edit, Qt::Key_O, Qt::AltModifier), QStringLiteral("o"));
}
