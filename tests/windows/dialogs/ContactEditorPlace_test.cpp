// The contact editor reopens where the user left it, as far as the screen
// lets it: a place left by the narrower English editor near the right edge
// of a 1,024×768 screen keeps the wider German one, buttons and all, on the
// screen.

#include "contacts/n7650pbk.h"
#include "support/shell/FakeShellHost.h"
#include "windows/phonebook/VCardEdit.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Opens an editor for a new contact as the contacts window does, with the
// program's own font, and returns it shown.
std::unique_ptr<TVCardEditForm> OpenEditor(TFakeShellHost &host, T7650Phonebook &phonebook)
{
    auto editor = std::make_unique<TVCardEditForm>(host);
    editor->Phonebook = &phonebook;
    editor->SetContact(nullptr);
    editor->FillRingtoneCombo();
    editor->FillPictureCombo();
    editor->show();
    QApplication::processEvents();
    return editor;
}

} // namespace

TEST(ContactEditorPlace, TheGermanEditorReopensInsideTheScreenAtThePlaceLeftInEnglish)
{
#ifndef ZANDREL_LANGUAGES_DIR
    GTEST_SKIP() << "the build has no language files";
#else
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->size(), QSize(1024, 768)) << "the test program's screen";
    const QRect area = screen->availableGeometry();
    TFakeShellHost host;
    // The main window's font, as the program hands it to its windows: one a
    // user chose a little larger than the desktop's.
    host.Font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    host.Font.setPointSizeF(QApplication::font().pointSizeF() + 2);
    T7650Phonebook phonebook;

    // The English editor, moved by the user as far right as it fits, then
    // closed: that place is kept.
    QRect english;
    {
        auto editor = OpenEditor(host, phonebook);
        const QRect frame = editor->frameGeometry();
        editor->move(area.right() + 1 - frame.width(), area.top() + 40);
        QApplication::processEvents();
        english = editor->frameGeometry();
        ASSERT_TRUE(area.contains(english));
        editor->reject();
    }

    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(ZANDREL_LANGUAGES_DIR "/de.qm")));
    QCoreApplication::installTranslator(&german);
    {
        auto editor = OpenEditor(host, phonebook);
        const QRect frame = editor->frameGeometry();
        EXPECT_GT(frame.width(), english.width()) << "the German editor is the wider one";
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        // Nothing but the screen's edge moved it.
        EXPECT_EQ(frame.top(), english.top());

        editor->reject();
    }
    QCoreApplication::removeTranslator(&german);
#endif
}
