// The contact editor reopens where the user left it, as far as the screen
// lets it: a place left by the narrower English editor near the right edge
// of a 1,024×768 screen keeps the wider German one, buttons and all, on the
// screen.

#include "contacts/phone/n7650pbk.h"
#include "support/shell/FakeShellHost.h"
#include "windows/phonebook/editor/VCardEdit.h"

#include <QApplication>
#include <QComboBox>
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

// A phone's ringing tones and pictures may have long names in deep folders:
// the lists show them when they drop down, but the editor keeps the width
// it has without them, so that it fits a 1,024-pixel screen in either
// language, at the place left in English.
TEST(ContactEditorPlace, LongFileNamesInTheMediaListsLeaveTheEditorsWidthAlone)
{
#ifndef ZANDREL_LANGUAGES_DIR
    GTEST_SKIP() << "the build has no language files";
#else
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.width(), 1024) << "the test program's screen";
    TFakeShellHost host;
    T7650Phonebook phonebook;
    // As the lists name a phone's files: the name, then its folder.
    const QString longNames[] = {
        QStringLiteral("Sunset over the lake at Midsummer with the whole family.jpg <C:\\Nokia\\Images\\Holiday pictures>"),
        QStringLiteral("Nokia tune, remixed for the new year's eve party.mp3 <C:\\Nokia\\Sounds\\Digital\\Downloads>")};
    const auto open = [&](bool withFiles) {
        auto editor = std::make_unique<TVCardEditForm>(host);
        editor->Phonebook = &phonebook;
        editor->SetContact(nullptr);
        editor->FillRingtoneCombo();
        editor->FillPictureCombo();
        if (withFiles) {
            for (const char *name : {"RingtoneCombo", "BigPictureCombo"}) {
                auto *list = editor->findChild<QComboBox *>(QString::fromLatin1(name));
                EXPECT_NE(list, nullptr);
                if (list) {
                    for (const QString &file : longNames)
                        list->addItem(file, file);
                }
            }
        }
        editor->show();
        QApplication::processEvents();
        return editor;
    };

    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(ZANDREL_LANGUAGES_DIR "/de.qm")));
    for (const bool inGerman : {false, true}) {
        SCOPED_TRACE(inGerman ? "German" : "English");
        if (inGerman)
            QCoreApplication::installTranslator(&german);
        int plain = 0;
        for (const bool withFiles : {false, true}) {
            SCOPED_TRACE(withFiles ? "with long file names" : "with no files");
            auto editor = open(withFiles);
            const QRect frame = editor->frameGeometry();
            if (!withFiles) {
                plain = frame.width();
                // Left by the user at the right edge of the screen.
                editor->move(area.right() + 1 - frame.width(), area.top() + 40);
                QApplication::processEvents();
            } else {
                EXPECT_EQ(frame.width(), plain);
                EXPECT_TRUE(area.contains(frame)) << frame.x() << "+" << frame.width();
            }
            editor->reject();
        }
        if (inGerman)
            QCoreApplication::removeTranslator(&german);
    }
#endif
}
