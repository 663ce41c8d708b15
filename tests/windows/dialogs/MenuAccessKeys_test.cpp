// The main menu with every section's menus on its bar, in English and in
// German: each menu of the bar opens with an Alt key of its own.

#include "shell/Main.h"
#include "support/shell/ShellFakes.h"
#include "windows/calendar/Calendar.h"
#include "windows/messages/Messages.h"
#include "windows/phonebook/Phonebook.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

class MenuAccessKeysIn : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        const QString language = QString::fromLatin1(GetParam());
        if (!language.isEmpty()) {
#ifdef ZANDREL_LANGUAGES_DIR
            const QString file = QStringLiteral(ZANDREL_LANGUAGES_DIR "/") + language + QStringLiteral(".qm");
            ASSERT_TRUE(translator.load(file)) << file.toStdString();
            QCoreApplication::installTranslator(&translator);
#else
            GTEST_SKIP() << "the build has no language files";
#endif
        }
        ClearProgramSettings();
        RegisterPhonebookWindow();
        RegisterMessagesWindow();
        RegisterCalendarWindow();
    }

    void TearDown() override { QCoreApplication::removeTranslator(&translator); }

    QTranslator translator;
    TFakeShell shell;
};

TEST_P(MenuAccessKeysIn, EveryMenuOfTheBarHasAnAccessKeyOfItsOwn)
{
    TMainForm form(shell.Services);
    form.Complete();
    QStringList keys;
    int menus = 0;
    for (QAction *action : form.menuBar()->actions()) {
        if (!action->menu())
            continue;
        ++menus;
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        EXPECT_FALSE(key.isEmpty()) << action->text().toStdString();
        const QString name = key.toString();
        EXPECT_FALSE(keys.contains(name)) << action->text().toStdString() << " shares " << name.toStdString();
        keys << name;
    }
    // Phone, Phonebook, Calendar, SMS, Tools and Help.
    EXPECT_EQ(menus, 6);
    // Alt+P is the Phone menu, the first on the bar, in English.
    if (!*GetParam()) {
        EXPECT_EQ(QKeySequence::mnemonic(form.Menu("PhoneMenu")->title()), QKeySequence(Qt::ALT | Qt::Key_P));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuAccessKeysIn, ::testing::Values("", "de"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param ? info.param : "en");
                         });

} // namespace
