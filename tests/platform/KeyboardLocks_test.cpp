// Scroll Lock from the keyboards' LEDs: lit on any keyboard is on, and a
// machine without a readable Scroll Lock LED gives no state.

#include "platform/KeyboardLocks.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(KeyboardLocks, ScrollLockFollowsTheLeds)
{
    const struct {
        QList<std::pair<const char *, const char *>> Leds; // folder, brightness
        std::optional<bool> Want;
    } cases[] = {
        {{}, std::nullopt},
        {{{"input3::capslock", "1"}}, std::nullopt},
        {{{"input3::scrolllock", "0\n"}}, false},
        {{{"input3::scrolllock", "1\n"}}, true},
        {{{"input3::scrolllock", "0"}, {"input7::scrolllock", "1"}}, true},
        {{{"input3::scrolllock", nullptr}}, std::nullopt}, // no brightness to read
    };
    for (const auto &c : cases) {
        QTemporaryDir leds;
        for (const auto &[folder, brightness] : c.Leds) {
            ASSERT_TRUE(QDir(leds.path()).mkdir(QString::fromLatin1(folder)));
            if (brightness)
                WriteFile(leds.filePath(QString::fromLatin1(folder) + QStringLiteral("/brightness")),
                          QByteArray(brightness));
        }
        EXPECT_EQ(ScrollLockFromLeds(leds.path()), c.Want) << c.Leds.size();
    }
}

} // namespace
