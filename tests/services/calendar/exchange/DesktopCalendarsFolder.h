#pragma once
// A test whose desktop calendar store is a folder of its own: "calendars" in
// a temporary folder, named by the registry value the store reads, and
// forgotten again when the test ends.

#include "platform/Registry.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace CalendarTest {

template <class TBase = ::testing::Test>
class TWithDesktopCalendars : public TBase
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Zandrel::Registry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
        registry.WriteString(QStringLiteral("CalendarsFolder"), dir.filePath(QStringLiteral("calendars")));
    }
    void TearDown() override
    {
        Zandrel::Registry registry;
        registry.DeleteKey(QStringLiteral("Software\\Zandrel\\Desktop"));
    }

    QTemporaryDir dir;
};

} // namespace CalendarTest
