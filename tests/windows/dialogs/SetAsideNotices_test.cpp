// The notices of files set aside at start fit the smallest screen the
// program is made for, whatever the paths they name: a long data folder
// wraps after its separators instead of widening the box past the screen.

#include "TranslatedIn.h"
#include "platform/UnreadableFiles.h"
#include "shell/Main.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

namespace {

class SetAsideNoticeIn : public TTranslatedIn
{
};

// A data folder of 76 characters and more, as a user's home may hold.
const QString LongFolder = QStringLiteral("/home/a.user.with.a.long.name/.local/share/Kestar/Zandrel II for "
                                          "Symbian phones/Data/Phones/Symbian/356789012345678");

} // namespace

TEST_P(SetAsideNoticeIn, FitsASmallScreenWithALongPath)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->size(), QSize(1024, 768)) << "the test program's screen";
    const QRect area = screen->availableGeometry();
    const auto file = [](const QString &name, const QString &keptAs) {
        return TSetAsideFile{LongFolder + name, keptAs.isEmpty() ? QString() : LongFolder + keptAs, QString()};
    };
    const struct
    {
        const char *Name;
        QString Text;
    } notices[] = {
        {"settings kept", TMainForm::SetAsideSettingsText({file(QStringLiteral("/Registry.ini"),
                                                                QStringLiteral("/Registry.ini.damaged"))})},
        {"settings left", TMainForm::SetAsideSettingsText({file(QStringLiteral("/Registry.ini"), QString())})},
        {"caches", TMainForm::SetAsideCachesText({file(QStringLiteral("/PB.dat"),
                                                       QStringLiteral("/PB.dat.20300102-030405.err")),
                                                  file(QStringLiteral("/Messages/Messages.dat"), QString())})},
    };
    for (const auto &notice : notices) {
        SCOPED_TRACE(notice.Name);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Zandrel II"), notice.Text, QMessageBox::Ok);
        box.show();
        QApplication::processEvents();
        const QSize hint = box.sizeHint();
        EXPECT_LE(hint.width(), area.width()) << hint.width() << "x" << hint.height();
        EXPECT_LE(hint.height(), area.height()) << hint.width() << "x" << hint.height();
        const QRect frame = box.frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        // Wrapped, the folder is still told whole.
        QString shown = box.text();
        shown.remove(QChar(0x200B));
        EXPECT_TRUE(shown.replace(QChar(0x00A0), QLatin1Char(' ')).contains(LongFolder)) << shown.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SetAsideNoticeIn, ::testing::Values("", "de"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param ? info.param : "en");
                         });
